// The host's command line: accepted forms and the clear errors for bad ones.
#include <gtest/gtest.h>

#include "host/HostOptions.h"

namespace host {
namespace {

TEST(HostOptionsTest, ParsesEveryOption) {
  std::string error;
  auto o = parseHostOptions({"--assets", "a", "--settings", "s.json", "--writable", "/tmp/w", "--frame",
                             "768x1024", "--language", "ja", "--seconds", "0.5", "--fast"},
                            &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->assetRoot, "a");
  EXPECT_EQ(o->settingsFile, "s.json");
  EXPECT_EQ(o->writablePath, "/tmp/w");
  EXPECT_EQ(o->frameSize, engine::Size(768, 1024));
  EXPECT_EQ(o->language, "ja");
  EXPECT_DOUBLE_EQ(o->seconds, 0.5);
  EXPECT_TRUE(o->fast);
}

TEST(HostOptionsTest, RefusesBadArgumentsWithTheirName) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--frame", "640"}, "--frame"},   {{"--frame", "0x10"}, "--frame"}, {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "x"}, "--seconds"}, {{"--language", "fr"}, "fr"},     {{"--assets"}, "--assets"},
      {{"--bogus"}, "--bogus"},          {{"--background"}, "--background"},
      {{"--foreground", "soon"}, "--foreground"}, {{"--background", "-2"}, "--background"},
      {{"--back"}, "--back"},            {{"--back", "later"}, "--back"},  {{"--back", "3601"}, "--back"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseHostOptions(c.args, &error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(HostOptionsTest, LifecycleEventsAreKeptInTimeOrder) {
  std::string error;
  auto o = parseHostOptions({"--foreground", "2", "--background", "1", "--background", "3", "--foreground", "3"}, &error);
  ASSERT_TRUE(o) << error;
  using Kind = HostEvent::Kind;
  const std::vector<HostEvent> expected = {
      {Kind::Background, 1}, {Kind::Foreground, 2}, {Kind::Background, 3}, {Kind::Foreground, 3}};
  EXPECT_EQ(o->events, expected);
  EXPECT_TRUE(parseHostOptions({}, &error)->events.empty());
  EXPECT_EQ(parseHostOptions({}, &error)->frameSize, engine::Size(640, 1136));
}

TEST(HostOptionsTest, BackKeyPressesAreRepeatableEventsInTimeOrderWithTheOthers) {
  std::string error;
  auto o = parseHostOptions({"--back", "2", "--background", "1", "--back", "0.5", "--back", "2", "--foreground", "2"},
                            &error);
  ASSERT_TRUE(o) << error;
  using Kind = HostEvent::Kind;
  const std::vector<HostEvent> expected = {
      {Kind::Back, 0.5}, {Kind::Background, 1}, {Kind::Back, 2}, {Kind::Back, 2}, {Kind::Foreground, 2}};
  EXPECT_EQ(o->events, expected);
  EXPECT_NE(hostUsage().find("--back T"), std::string::npos);
}

TEST(HostOptionsTest, ScreenshotTakesAFileAndIsOffByDefault) {
  std::string error;
  auto none = parseHostOptions({}, &error);
  ASSERT_TRUE(none) << error;
  EXPECT_EQ(none->screenshotFile, "");
  auto some = parseHostOptions({"--screenshot", "out/screen.png", "--fast"}, &error);
  ASSERT_TRUE(some) << error;
  EXPECT_EQ(some->screenshotFile, "out/screen.png");
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--screenshot"}, std::vector<std::string>{"--screenshot", ""}}) {
    EXPECT_FALSE(parseHostOptions(bad, &error));
    EXPECT_NE(error.find("--screenshot"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace host
