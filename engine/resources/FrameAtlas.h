// The sprite-frame cache: frames by name, filled from sprite sheets (".plist" description + image).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/resources/SheetReader.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

/// One frame per name. Game thread only.
class FrameAtlas {
 public:
  static FrameAtlas& instance();

  /// Adds the frames of a sheet (name resolved through Files; its image is looked up beside it).
  /// Adding a loaded sheet again is cheap; frames purged since are added again. False with a log
  /// line when the sheet or its image is missing or malformed (no frame is added then).
  bool addSheet(const std::string& plistName);
  /// The frame of a name, or null.
  SpriteFrame* frame(const std::string& name) const;
  bool hasFrame(const std::string& name) const;
  /// Keeps a frame under a name, replacing any older one (a null frame is refused with a log line).
  void addFrame(const std::string& name, SpriteFrame* frame);
  void removeFrame(const std::string& name);
  /// Forgets a sheet and its frames, and drops its image from the texture store, so a later
  /// addSheet reads both files again.
  void removeSheet(const std::string& plistName);
  /// Forgets the frames that nothing but the atlas holds (loaded sheets re-add them on addSheet).
  /// NOTE: the release pool counts as a holder, so frames made this frame stay until it is drained.
  void removeUnused();
  /// Forgets every frame and sheet.
  void removeAll();

  /// True when the sheet is loaded (by full path or name).
  bool isSheetLoaded(const std::string& plistName) const;
  size_t frameCount() const { return mFrames.size(); }
  std::vector<std::string> frameNames() const;

  /// True when the sheet description parses and its image decodes; keeps nothing.
  static bool isUsableSheet(const std::string& plistPath);

 private:
  FrameAtlas() = default;
  struct LoadedSheet {
    SheetDescription description;
    std::string imagePath;
    bool complete = false;  // every frame of the sheet is in the atlas
  };

  std::string sheetKey(const std::string& plistName) const;
  bool addMissingFrames(LoadedSheet& sheet);
  void markSheetsIncomplete();

  std::map<std::string, Ref<SpriteFrame>> mFrames;
  std::map<std::string, LoadedSheet> mSheets;  // by the full path of the description
};

}  // namespace engine
