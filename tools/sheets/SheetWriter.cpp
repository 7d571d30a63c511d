// SheetWriter: painting, packing and composing one sheet image, and its property list beside it.
#include "SheetWriter.h"

#include <cstring>
#include <filesystem>

#include "FramePainter.h"
#include "SheetPacker.h"
#include "SoundWriter.h"
#include "engine/base/Value.h"
#include "engine/resources/Files.h"
#include "engine/resources/Image.h"
#include "engine/storage/Plist.h"

namespace sheets {
namespace {

constexpr int kPadding = 2;
// In points; sheetPlist multiplies it by the scale, so at scale 2 a sheet may be 2048 pixels wide.
constexpr int kMaxSheetWidthPoints = 1024;

std::string pointText(int x, int y) {
  return "{" + std::to_string(x) + "," + std::to_string(y) + "}";
}

// Position and size as nested braces: "{{2,2},{40,30}}".
std::string rectText(int x, int y, int w, int h) {
  return "{" + pointText(x, y) + "," + pointText(w, h) + "}";
}

// Copies the pixels with their alpha, without blending or clipping, so the source has to lie fully
// inside the target. The places from pack() see to that.
void blit(engine::Image& target, const engine::Image& source, int x0, int y0) {
  std::vector<uint8_t>& dst = target.pixels();
  const std::vector<uint8_t>& src = source.rgba();
  const size_t rowBytes = size_t(source.width()) * 4;
  for (int row = 0; row < source.height(); ++row) {
    // Byte offset of the row's first pixel at 4 bytes a pixel: target width 100, x0 2, y0 3 and
    // row 1 give (4 * 100 + 2) * 4 = 1608.
    const size_t to = (size_t(y0 + row) * size_t(target.width()) + size_t(x0)) * 4;
    std::memcpy(dst.data() + to, src.data() + size_t(row) * rowBytes, rowBytes);
  }
}

// Writes the bytes unless the file already holds exactly them; answers 1 written, 0 unchanged, -1 failed.
int writeIfChanged(const std::string& path, const std::string& bytes) {
  engine::Files& files = engine::Files::instance();
  if (files.isFile(path) && files.readAll(path) == bytes) return 0;
  return files.writeAll(path, bytes) ? 1 : -1;
}

// A folder that already exists is no error, so this can run again for every sheet.
bool makeFolder(const std::string& folder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec) return true;
  if (error != nullptr) *error = "cannot create " + folder + ": " + ec.message();
  return false;
}

}  // namespace

// Paints all frames first, because packing needs their sizes, then copies them into one atlas and
// lists each place under its frame's name. An empty answer means failure. pngBytes may be null
// when just the list is wanted.
std::string sheetPlist(const SheetSpec& sheet, float scale, std::string* pngBytes, std::string* error) {
  std::vector<engine::Image*> pictures;
  std::vector<std::pair<int, int>> sizes;
  for (const FrameSpec& frame : sheet.frames) {
    std::string failure;
    engine::Image* picture = paintFrame(frame, scale, &failure);
    // The message decides, not the pointer: a null picture without a message is accepted.
    if (!failure.empty()) {
      if (error != nullptr) *error = "sheet " + sheet.name + ": " + failure;
      return "";
    }
    pictures.push_back(picture);
    // A null picture still gets a 1 x 1 place, so its name appears in the list; its pixel stays
    // transparent, as the atlas starts out all zero.
    sizes.emplace_back(picture ? picture->width() : 1, picture ? picture->height() : 1);
  }
  // A one-frame sheet is also handed out as a lone picture (a downloadable card back), which must be
  // exactly the frame's size.
  const int padding = sheet.frames.size() == 1 ? 0 : kPadding;
  const Packing packing = pack(sizes, static_cast<int>(kMaxSheetWidthPoints * scale), padding);
  engine::Image* atlas = engine::Image::createWithPixels(
      packing.width, packing.height,
      std::vector<uint8_t>(size_t(packing.width) * size_t(packing.height) * 4, 0));
  engine::VarMap frames;
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    const auto [w, h] = sizes[i];
    const Placement at = packing.places[i];
    if (pictures[i] != nullptr) blit(*atlas, *pictures[i], at.x, at.y);
    engine::VarMap entry;
    entry["frame"] = rectText(at.x, at.y, w, h);
    // Pictures are packed whole, neither trimmed nor turned, so the offset is zero and the source
    // size equals the frame size.
    entry["offset"] = pointText(0, 0);
    entry["rotated"] = false;
    entry["sourceColorRect"] = rectText(0, 0, w, h);
    entry["sourceSize"] = pointText(w, h);
    frames[sheet.frames[i].name] = std::move(entry);
  }
  engine::VarMap metadata;
  metadata["format"] = 2;
  metadata["size"] = pointText(packing.width, packing.height);
  metadata["textureFileName"] = sheet.name + ".png";
  metadata["realTextureFileName"] = sheet.name + ".png";
  engine::VarMap top;
  top["frames"] = std::move(frames);
  top["metadata"] = std::move(metadata);
  // A sheet of few colours is stored as a palette picture: the same pixels, inflated at a quarter of the
  // size.
  if (pngBytes != nullptr) {
    *pngBytes = atlas->encodePngIndexed();
    // An empty result from the palette encoder leads to the full-colour form, with alpha kept.
    if (pngBytes->empty()) *pngBytes = atlas->encodePng(engine::PngAlpha::Keep);
  }
  return engine::Plist::serialize(engine::Var(std::move(top)));
}

// Answers how many of the two files were written, 0 to 2, or -1 with a message.
int writeSheet(const SheetSpec& sheet, float scale, const std::string& folder, std::string* error) {
  if (!makeFolder(folder, error)) return -1;
  std::string png;
  const std::string plist = sheetPlist(sheet, scale, &png, error);
  if (plist.empty()) return -1;
  if (png.empty()) {
    if (error != nullptr) *error = "cannot encode " + sheet.name + ".png";
    return -1;
  }
  const int wrotePng = writeIfChanged(folder + "/" + sheet.name + ".png", png);
  // The list is not written once the picture has failed.
  const int wrotePlist = wrotePng < 0 ? -1 : writeIfChanged(folder + "/" + sheet.name + ".plist", plist);
  if (wrotePng < 0 || wrotePlist < 0) {
    if (error != nullptr) *error = "cannot write sheet " + sheet.name + " into " + folder;
    return -1;
  }
  return wrotePng + wrotePlist;
}

// Writes each sheet once per resolution, each in its own folder, and the sounds once. Answers the
// number of files changed, so a second run with the same output gives 0. It stops at the first
// failure, and files written before that stay.
int writeAll(const Manifest& manifest, const std::string& root, std::string* error) {
  int written = 0;
  for (const Resolution& resolution : kResolutions) {
    const std::string folder = root + "/" + resolution.folder;
    for (const SheetSpec& sheet : manifest.sheets) {
      const int n = writeSheet(sheet, resolution.scale, folder, error);
      if (n < 0) return -1;
      written += n;
      // Drained after each sheet, when its pictures and atlas are no longer used, so that they do
      // not pile up over the whole run.
      engine::ReleasePool::instance().drain();
    }
  }
  const std::string soundFolder = root + "/android/sound";
  if (!manifest.sounds.empty() && !makeFolder(soundFolder, error)) return -1;
  for (const SoundSpec& sound : manifest.sounds) {
    const int n = writeIfChanged(soundFolder + "/" + sound.id + ".ogg", soundBytes(sound));
    if (n < 0) {
      if (error != nullptr) *error = "cannot write sound " + sound.id;
      return -1;
    }
    written += n;
  }
  return written;
}

}  // namespace sheets
