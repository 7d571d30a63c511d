// The list of generated sprite sheets and sounds: what each sheet holds, each frame's size in points
// and how it is painted, read from a small line-based text file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sheets {

/// How a frame is painted; each style has its own colours and text placement.
enum class FrameStyle {
  Panel,       // a light page with its text
  Caption,     // white words with a soft shadow on a clear ground: titles laid over a bar or the felt
  Button,      // a blue button showing its text
  Digit,       // one character on a transparent ground, for number rows
  CardFace,    // a card face from the manifest's card deck
  CardBack,    // the deck's card back, in the colour of its design
  Spot,        // an empty pile spot, a selection ring, a highlight or a glow, without words
  Background,  // a large table background: a plain felt, coloured by its design number
  Icon,        // a small icon with its text
  Clear,       // fully transparent: a picture that must not show
  Plate,       // a dark, half-transparent plate without text, under numbers drawn over it
  DealPage,    // a deal chooser's page picture "square_bg<kind>_<page>": a scene with its deal numbers
  DealSquare,  // a deal chooser's square: "square_close", "square_open1", "square_open2", "square_selected"
  Medal,       // a round badge in its metal's colours
  Tile,        // a plain tile: a calendar cell (today's marked), a text field, a bare button ground
  Dot,         // a page dot: a ring, or filled for the page shown
  Figure,      // a popup character: a round creature of its own by its design number
  Avatar,      // a user picture: a person of its own by its design number
  Symbol,      // a drawn sign (tick, arrow, speaker, ...) on a coloured or clear ground
  Switch,      // an on or off switch
  StockPosition,  // a small table with the stock in one corner
  Thumbnail,      // a design's thumbnail: another frame of the manifest, small on a tile
  Campaign,       // the autumn campaign's art: its top background, logo, button, table and card back
};

struct FrameSpec {
  std::string name;
  float width = 0;   // points
  float height = 0;  // points
  FrameStyle style = FrameStyle::Panel;
  std::string text;  // what the frame shows, or which picture for a picture style; the name when none
  std::string deck;  // card faces and backs: the SVG card deck they come from (see CardDeck)
  int design = 0;    // card backs: 0 the deck's own colours, 1 red, 2 green, 3 purple (then round again)
  std::shared_ptr<const FrameSpec> shows;  // a thumbnail's design frame
};

struct SheetSpec {
  std::string name;  // "02_Common": written as 02_Common.plist and 02_Common.png
  std::vector<FrameSpec> frames;
};

struct SoundSpec {
  std::string id;       // the sound id; the file is android/sound/<id>.ogg
  float seconds = 0;    // length
  float frequency = 0;  // tone in Hz; 0 is silence
};

struct Manifest {
  std::vector<SheetSpec> sheets;
  std::vector<SoundSpec> sounds;
};

/// Reads a manifest. Lines (words separated by blanks, "#" starts a comment):
///   sheet NAME                                  starts a sheet
///   frame NAME W H STYLE [TEXT...]              one frame ("\n" in TEXT breaks the line)
///   frames W H STYLE NAME...                    several frames of one size, each showing its name
///   range FORMAT FIRST LAST W H STYLE           FORMAT holds one %d (or %02d): a frame per number
///   digits PATTERN W H [MARK...]                PATTERN holds "%d": frames 0-9 and the marks
///                                               colon, period, sharp, slash, minus
///   deck PATH                                   the SVG card deck of the card faces and backs below
///                                               (relative to /usr/share/carddecks, or absolute)
///   cards W H                                   crd_<s|h|c|d>_<1..13> card faces
///   sound ID SECONDS FREQUENCY                  a tone (frequency 0: silence)
/// Styles: panel, caption, button, digit, card, back, spot, background, icon, clear, plate, dealpage, square,
/// medal, tile, dot, figure, avatar, symbol, switch, stock, thumb, campaign. Panels, captions, buttons and
/// icons show their TEXT; the picture styles take it as their variant (see PictureArt.cpp), e.g. "medal
/// gold", "spot redeal", "symbol tick disc green", "switch on", "stock 2"; a thumb's TEXT names the frame it
/// shows as SHEET/FRAME, anywhere in the manifest.
/// A back's, figure's or avatar's design is its number in a range (0 for a single frame). Card faces
/// and backs need a deck statement before them.
/// nullopt with "line N: ..." in *error on the first bad line; frame names must be unique per sheet.
std::optional<Manifest> parseManifest(const std::string& text, std::string* error = nullptr);

/// The style of a manifest word, or nullopt.
std::optional<FrameStyle> styleFromWord(const std::string& word);

}  // namespace sheets
