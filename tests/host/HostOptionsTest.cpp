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
      {{"--frame", "640"}, "--frame"},     {{"--frame", "0x10"}, "--frame"}, {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "x"}, "--seconds"},   {{"--language", "fr"}, "fr"},     {{"--assets"}, "--assets"},
      {{"--bogus"}, "--bogus"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseHostOptions(c.args, &error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace host
