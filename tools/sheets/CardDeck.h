// Card pictures from an SVG card deck (the decks of Debian's kdegames-card-data-kf5: one element per card,
// "1_club" to "king_spade", and "back"), rendered with librsvg at the size a sheet needs.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Image;
}

namespace sheets {

/// Where the card-deck package puts its decks; a manifest names a deck relative to it.
inline constexpr const char* kCardDeckRoot = "/usr/share/carddecks";
/// The Debian package that ships the decks, named in the error when a deck is missing.
inline constexpr const char* kCardDeckPackage = "kdegames-card-data-kf5";

/// The deck's element of a card frame "crd_<s|h|c|d>_<1..13>" ("crd_h_12" is "queen_heart"); "" for other
/// names.
std::string cardElement(const std::string& frameName);

/// One opened SVG deck. Not copyable; opened decks are kept by path (open).
class CardDeck {
 public:
  /// The deck at a path (absolute, or relative to kCardDeckRoot), opened once and kept; null with a
  /// message naming the file (and the package, for the packaged root) in *error when it cannot be read.
  static std::shared_ptr<CardDeck> open(const std::string& path, std::string* error);
  /// The full path of a deck named in a manifest.
  static std::string resolve(const std::string& path);

  ~CardDeck();
  CardDeck(const CardDeck&) = delete;
  CardDeck& operator=(const CardDeck&) = delete;

  const std::string& path() const { return mPath; }
  bool has(const std::string& element) const;
  /// The element stretched to exactly width x height pixels, straight alpha; autoreleased. Null with a
  /// message naming the element and the deck in *error when the deck has no such element.
  engine::Image* render(const std::string& element, int width, int height, std::string* error) const;

 private:
  struct Handle;
  CardDeck(std::string path, std::unique_ptr<Handle> handle);
  std::string mPath;
  std::unique_ptr<Handle> mHandle;
};

}  // namespace sheets
