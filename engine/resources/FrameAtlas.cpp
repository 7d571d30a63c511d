// FrameAtlas: sprite frames by name, loaded from sheets through the texture store.
#include "engine/resources/FrameAtlas.h"

#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/PngCodec.h"
#include "engine/resources/TextureStore.h"

namespace engine {
namespace {

// Keeps sprite frames by name and fills them from sheet files. addSheet() turns the name into a
// full-path key, parses the description, gets the image from TextureStore, checks the frames
// against its size and creates those whose names are still free. A sheet's complete flag lets a
// repeated addSheet() return early. Removing frames clears that flag on the sheets that remain, so
// the next addSheet() fills the gaps from the description kept in mSheets.
constexpr const char* kTag = "FrameAtlas";

// The parsed description of a sheet file and the full path of its image, or nullopt with a log line.
std::optional<std::pair<SheetDescription, std::string>> readSheetFile(const std::string& plistPath,
                                                                      LogPriority priority) {
  std::string error;
  std::optional<SheetDescription> sheet = parseSheet(Files::instance().readAll(plistPath), &error);
  if (!sheet) {
    logf(priority, kTag, "malformed sheet %s: %s", plistPath.c_str(), error.c_str());
    return std::nullopt;
  }
  std::string imagePath = sheetImagePath(plistPath, *sheet);
  if (imagePath.empty()) {
    logf(priority, kTag, "no image for sheet %s", plistPath.c_str());
    return std::nullopt;
  }
  return std::pair{std::move(*sheet), std::move(imagePath)};
}

}  // namespace

FrameAtlas& FrameAtlas::instance() {
  // Never destroyed: nodes torn down with the runtime at exit still give their sheets back here.
  static FrameAtlas* const atlas = new FrameAtlas();
  return *atlas;
}

std::string FrameAtlas::sheetKey(const std::string& plistName) const {
  std::string key = Files::instance().fullPath(plistName);
  // An absolute name whose file is gone is still used as the key, so a sheet loaded from it can be
  // found and removed after the file was deleted. A relative name that resolves to nothing gives
  // an empty key.
  if (key.empty() && !plistName.empty() && plistName.front() == '/') key = plistName;
  return key;
}

bool FrameAtlas::addSheet(const std::string& plistName) {
  const std::string key = sheetKey(plistName);
  if (key.empty()) {
    logf(LogPriority::Error, kTag, "no sheet %s", plistName.c_str());
    return false;
  }
  auto loaded = mSheets.find(key);
  if (loaded != mSheets.end()) {
    if (loaded->second.complete) return true;
    // Uses the description kept from the first load; the sheet file is parsed again only after
    // removeSheet() or removeAll().
    return addMissingFrames(loaded->second);
  }
  auto read = readSheetFile(key, LogPriority::Error);
  if (!read) return false;
  LoadedSheet sheet{std::move(read->first), std::move(read->second), false};
  // The sheet is stored only after its frames went in, so a failed load leaves no entry and the
  // next addSheet() starts afresh from the file.
  if (!addMissingFrames(sheet)) return false;
  mSheets.emplace(key, std::move(sheet));
  return true;
}

bool FrameAtlas::addMissingFrames(LoadedSheet& sheet) {
  Texture* texture = TextureStore::instance().add(sheet.imagePath);
  if (!texture) {
    logf(LogPriority::Error, kTag, "cannot load the sheet image %s", sheet.imagePath.c_str());
    return false;
  }
  std::string error;
  // Checked for the whole sheet before the first frame is created, so a bad sheet adds none.
  if (!framesFitImage(sheet.description, texture->pixelWidth(), texture->pixelHeight(), &error)) {
    logf(LogPriority::Error, kTag, "malformed sheet for %s: %s", sheet.imagePath.c_str(), error.c_str());
    return false;
  }
  // NOTE: a name another sheet already provides keeps that sheet's frame.
  for (const SheetFrame& entry : sheet.description.frames) {
    if (mFrames.count(entry.name)) continue;
    mFrames[entry.name] =
        SpriteFrame::create(entry.name, texture, entry.rect, entry.rotated, entry.offset, entry.originalSize);
  }
  // Complete means that each name of the sheet can be found, even if another sheet supplied the
  // frame.
  sheet.complete = true;
  return true;
}

SpriteFrame* FrameAtlas::frame(const std::string& name) const {
  auto it = mFrames.find(name);
  return it == mFrames.end() ? nullptr : it->second.get();
}

bool FrameAtlas::hasFrame(const std::string& name) const {
  return mFrames.count(name) > 0;
}

void FrameAtlas::addFrame(const std::string& name, SpriteFrame* frame) {
  if (!frame) {
    logf(LogPriority::Error, kTag, "refused a null frame for %s", name.c_str());
    return;
  }
  mFrames[name] = frame;
}

void FrameAtlas::removeFrame(const std::string& name) {
  // The atlas does not record which sheets list a name, so all are marked; for a sheet that lost
  // nothing this costs one pass over its names at the next addSheet().
  if (mFrames.erase(name) > 0) markSheetsIncomplete();
}

void FrameAtlas::removeSheet(const std::string& plistName) {
  auto sheet = mSheets.find(sheetKey(plistName));
  if (sheet == mSheets.end()) return;
  // A copy, because erasing the sheet destroys its own string while the texture store still needs
  // the path.
  const std::string imagePath = sheet->second.imagePath;
  for (const SheetFrame& entry : sheet->second.description.frames) {
    auto it = mFrames.find(entry.name);
    // Comparing texture keys spares a frame of the same name that came from another image.
    if (it != mFrames.end() && it->second->texture()->key() == imagePath) mFrames.erase(it);
  }
  mSheets.erase(sheet);
  TextureStore::instance().remove(imagePath);
  // Another sheet may list a name that this one had supplied. If A and B both list "card" and A
  // came first, removing A drops "card", and the next addSheet() of B creates it from B.
  markSheetsIncomplete();
}

void FrameAtlas::removeUnused() {
  bool removed = false;
  for (auto it = mFrames.begin(); it != mFrames.end();) {
    // A count of 1 is the reference held by mFrames itself, so nobody else uses the frame.
    if (it->second->referenceCount() == 1) {
      it = mFrames.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  if (removed) markSheetsIncomplete();
}

void FrameAtlas::removeAll() {
  // Unlike removeSheet(), this does not ask the texture store to drop the images.
  mFrames.clear();
  mSheets.clear();
}

void FrameAtlas::markSheetsIncomplete() {
  for (auto& [key, sheet] : mSheets) sheet.complete = false;
}

bool FrameAtlas::isSheetLoaded(const std::string& plistName) const {
  return mSheets.count(sheetKey(plistName)) > 0;
}

std::vector<std::string> FrameAtlas::frameNames() const {
  std::vector<std::string> names;
  names.reserve(mFrames.size());
  for (const auto& [name, frame] : mFrames) names.push_back(name);
  return names;
}

// Repeats the parse and size checks of addSheet(), but decodes the image directly, so no texture
// is made and neither the atlas nor the texture store changes. Problems are logged as warnings,
// not errors.
bool FrameAtlas::isUsableSheet(const std::string& plistPath) {
  const std::string full = Files::instance().fullPath(plistPath);
  if (full.empty()) return false;
  auto read = readSheetFile(full, LogPriority::Warn);
  if (!read) return false;
  png::Pixels pixels;
  std::string error;
  if (!png::decode(Files::instance().readAll(read->second), pixels, error)) {
    logf(LogPriority::Warn, kTag, "sheet image %s does not decode: %s", read->second.c_str(), error.c_str());
    return false;
  }
  if (!framesFitImage(read->first, pixels.width, pixels.height, &error)) {
    logf(LogPriority::Warn, kTag, "sheet %s: %s", full.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
