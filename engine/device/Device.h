// Device facts the game asks for: language, DPI, platform. Settable by the host and tests.
#pragma once

#include <string>

namespace engine {

enum class Language { English, Japanese, Other };
enum class Platform { Android, IPhone, IPad, Linux };

class Device {
 public:
  /// Asked on every call, so tests may switch it.
  static Language language();
  static void setLanguage(Language language);
  /// "ja" for Japanese, "en" for every other language.
  static std::string languageCode();

  static float dpi();
  static void setDpi(float dpi);

  /// Android on this build; the other values only switch branches.
  static Platform platform();
  static void setPlatform(Platform platform);
};

}  // namespace engine
