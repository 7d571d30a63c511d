// CardDeck: librsvg draws one element of the deck into a cairo picture, which becomes a straight-alpha
// engine image.
#include "CardDeck.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/resources/Image.h"

namespace sheets {

struct CardDeck::Handle {
  RsvgHandle* svg = nullptr;
  ~Handle() {
    if (svg != nullptr) g_object_unref(svg);
  }
};

namespace {

std::string takeMessage(GError* error) {
  std::string message = error != nullptr ? error->message : "unknown error";
  if (error != nullptr) g_error_free(error);
  return message;
}

// Cairo keeps premultiplied pixels in native-endian words (alpha in the top byte); images keep straight
// R, G, B, A bytes.
std::vector<uint8_t> straightRgba(cairo_surface_t* surface, int width, int height) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < width; ++x) {
      const uint32_t word = row[x], a = word >> 24;
      if (a == 0) continue;
      uint8_t* out = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      auto unmultiply = [a](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
      out[0] = unmultiply((word >> 16) & 0xFF);
      out[1] = unmultiply((word >> 8) & 0xFF);
      out[2] = unmultiply(word & 0xFF);
      out[3] = uint8_t(a);
    }
  }
  return rgba;
}

}  // namespace

std::string cardElement(const std::string& frameName) {
  static const char* kRanks[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king"};
  static const std::map<char, std::string> kSuits = {
      {'s', "spade"}, {'h', "heart"}, {'c', "club"}, {'d', "diamond"}};
  if (frameName.size() < 7 || frameName.compare(0, 4, "crd_") != 0 || frameName[5] != '_') return "";
  const auto suit = kSuits.find(frameName[4]);
  const std::string number = frameName.substr(6);
  for (int rank = 1; rank <= 13; ++rank) {
    if (suit != kSuits.end() && number == std::to_string(rank))
      return std::string(kRanks[rank - 1]) + "_" + suit->second;
  }
  return "";
}

std::string CardDeck::resolve(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  return std::string(kCardDeckRoot) + "/" + path;
}

std::shared_ptr<CardDeck> CardDeck::open(const std::string& path, std::string* error) {
  static std::map<std::string, std::shared_ptr<CardDeck>> opened;
  const std::string full = resolve(path);
  if (auto found = opened.find(full); found != opened.end()) return found->second;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) {
    if (error != nullptr) {
      *error = "card deck " + full + " is missing";
      if (full.rfind(kCardDeckRoot, 0) == 0)
        *error += " (install the Debian package " + std::string(kCardDeckPackage) + ")";
    }
    return nullptr;
  }
  GError* failure = nullptr;
  auto handle = std::make_unique<Handle>();
  handle->svg = rsvg_handle_new_from_file(full.c_str(), &failure);
  if (handle->svg == nullptr) {
    if (error != nullptr) *error = "cannot read card deck " + full + ": " + takeMessage(failure);
    return nullptr;
  }
  std::shared_ptr<CardDeck> deck(new CardDeck(full, std::move(handle)));
  opened.emplace(full, deck);
  return deck;
}

CardDeck::CardDeck(std::string path, std::unique_ptr<Handle> handle)
    : mPath(std::move(path)), mHandle(std::move(handle)) {}

CardDeck::~CardDeck() = default;

bool CardDeck::has(const std::string& element) const {
  return !element.empty() && rsvg_handle_has_sub(mHandle->svg, ("#" + element).c_str());
}

engine::Image* CardDeck::render(const std::string& element, int width, int height, std::string* error) const {
  const std::string id = "#" + element;
  RsvgRectangle ink{}, logical{};
  GError* failure = nullptr;
  if (!has(element) ||
      !rsvg_handle_get_geometry_for_element(mHandle->svg, id.c_str(), &ink, &logical, &failure) ||
      !(logical.width > 0) || !(logical.height > 0)) {
    if (failure != nullptr) g_error_free(failure);
    if (error != nullptr) *error = "card deck " + mPath + " has no element \"" + element + "\"";
    return nullptr;
  }
  // The card's box is its outline's path grown by half the outline's width, which is how far the ink
  // passes the path sideways. NOTE: not the ink box itself: some elements carry ink far outside the card
  // (the Standard deck's ace of spades paints a card's height above it).
  const double margin = std::max(0.0, (ink.width - logical.width) / 2);
  const RsvgRectangle card{logical.x - margin, logical.y - margin, logical.width + 2 * margin,
                           logical.height + 2 * margin};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // The card fills the picture; a deck's proportions differ a little from the frame's, so the card is
  // stretched rather than bordered.
  cairo_scale(cr, width / card.width, height / card.height);
  cairo_translate(cr, -card.x, -card.y);
  // A viewport the size of the ink box draws the element one to one in its own coordinates.
  const RsvgRectangle viewport{ink.x, ink.y, ink.width, ink.height};
  const bool drawn = rsvg_handle_render_element(mHandle->svg, cr, id.c_str(), &viewport, &failure);
  cairo_destroy(cr);
  engine::Image* image = nullptr;
  if (drawn) {
    image = engine::Image::createWithPixels(width, height, straightRgba(surface, width, height));
  } else if (error != nullptr) {
    *error = "cannot draw \"" + element + "\" of card deck " + mPath + ": " + takeMessage(failure);
    failure = nullptr;
  }
  if (failure != nullptr) g_error_free(failure);
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace sheets
