// The sheet tests' reading of the manifest files the build writes its sheets from.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/sheets/SheetManifest.h"

namespace sheetstest {

/// The manifest at a path; an empty one (and a test failure) when it does not read.
inline sheets::Manifest readManifest(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto manifest = sheets::parseManifest(text.str(), &error);
  EXPECT_TRUE(manifest.has_value()) << path << ": " << error;
  return manifest.value_or(sheets::Manifest{});
}

inline const sheets::SheetSpec* sheetNamed(const sheets::Manifest& manifest, const std::string& name) {
  for (const sheets::SheetSpec& sheet : manifest.sheets)
    if (sheet.name == name) return &sheet;
  return nullptr;
}

inline const sheets::FrameSpec* frameNamed(const sheets::SheetSpec& sheet, const std::string& name) {
  for (const sheets::FrameSpec& frame : sheet.frames)
    if (frame.name == name) return &frame;
  return nullptr;
}

}  // namespace sheetstest
