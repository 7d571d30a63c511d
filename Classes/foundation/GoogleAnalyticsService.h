// Screen views and campaign events for Google Analytics on the platform: fire and forget.
#pragma once

#include <string>

/// Static reports; a missing Java method sends nothing.
class GoogleAnalyticsService {
 public:
  static constexpr const char* EVENT_NAME_CATEGORY = "Campaign";
  static constexpr const char* EVENT_NAME_CPBTN = "CampButton";
  static constexpr const char* EVENT_NAME_CPBTN_SETTING = "CampButton_Setting";
  static constexpr const char* EVENT_NAME_OPENURL = "OpenURL";
  static constexpr const char* EVENT_NAME_CPDL = "CampDL";
  /// Label format of a campaign download, with the campaign key.
  static constexpr const char* EVENT_NAME_CPDL_KEY = "CampKey_%s";
  static constexpr const char* SCREEN_NAME_TOP = "Top";
  static constexpr const char* SCREEN_NAME_PLAY = "Game";
  static constexpr const char* SCREEN_NAME_PRE_PLAY = "PrePlay";
  static constexpr const char* SCREEN_NAME_PLAY_RESULT = "Result";
  static constexpr const char* SCREEN_NAME_SELECT_STAGE = "SelectDeal";
  static constexpr const char* SCREEN_NAME_CAMPAIGN = "Campaign";
  static constexpr const char* SCREEN_NAME_HELP = "Help";
  static constexpr const char* SCREEN_NAME_RULE = "Rule";
  static constexpr const char* SCREEN_NAME_INFO = "Info";

  static void sendEvent(const std::string& category, const std::string& action, const std::string& label);
  static void sendScreenName(const std::string& name);
  /// The label of a campaign download: "CampKey_" + key.
  static std::string downloadLabel(const std::string& campaignKey);

 private:
  GoogleAnalyticsService() = delete;
};
