// Device facts kept in process; the host sets them from its command line, tests directly.
#include "engine/device/Device.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<Language> gLanguage{Language::English};
std::atomic<float> gDpi{320.0f};
std::atomic<Platform> gPlatform{Platform::Android};
}  // namespace

Language Device::language() {
  return gLanguage.load();
}
void Device::setLanguage(Language language) {
  gLanguage.store(language);
}
std::string Device::languageCode() {
  return language() == Language::Japanese ? "ja" : "en";
}

float Device::dpi() {
  return gDpi.load();
}
void Device::setDpi(float dpi) {
  gDpi.store(dpi);
}

Platform Device::platform() {
  return gPlatform.load();
}
void Device::setPlatform(Platform platform) {
  gPlatform.store(platform);
}

}  // namespace engine
