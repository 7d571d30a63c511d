// The host's command line: accepted forms and the clear errors for bad ones.
#include "host/HostOptions.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace host {
namespace {

// Feeds argument lists to parseHostOptions and script text to parseScript, then compares the
// fields, the events and the error text that come back. A good parse gives a result that tests
// true and can be dereferenced; a bad one tests false and leaves its reason in the string passed
// by pointer. Timed options and the lines of a --script file end up in one events list ordered by
// time, which several tests spell out in full. The tests for bad input go through tables of cases
// and look for a fragment of the message, so rewording an error can break them.
TEST(HostOptionsTest, ParsesEveryOption) {
  std::string error;
  auto o = parseHostOptions({"--assets", "a", "--settings", "s.json", "--writable", "/tmp/w", "--frame",
                             "768x1024", "--language", "ja", "--seconds", "0.5", "--fast"},
                            &error);
  // A fatal check, because the lines below dereference the result; the parser's message is printed
  // when it refuses.
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->assetRoot, "a");
  EXPECT_EQ(o->settingsFile, "s.json");
  EXPECT_EQ(o->writablePath, "/tmp/w");
  // Width comes first: "768x1024" gives Size(768, 1024).
  EXPECT_EQ(o->frameSize, engine::Size(768, 1024));
  EXPECT_EQ(o->language, "ja");
  EXPECT_DOUBLE_EQ(o->seconds, 0.5);
  EXPECT_TRUE(o->fast);
}

TEST(HostOptionsTest, RefusesBadArgumentsWithTheirName) {
  // `mentions` is the text the error has to hold. It is the option's name in these rows except for
  // the language, where the refused value "fr" itself must be quoted.
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--frame", "640"}, "--frame"},
      {{"--frame", "0x10"}, "--frame"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "x"}, "--seconds"},
      {{"--language", "fr"}, "fr"},
      {{"--assets"}, "--assets"},
      {{"--bogus"}, "--bogus"},
      {{"--background"}, "--background"},
      {{"--foreground", "soon"}, "--foreground"},
      {{"--background", "-2"}, "--background"},
      {{"--back"}, "--back"},
      {{"--back", "later"}, "--back"},
      {{"--back", "3601"}, "--back"},
  };
  for (const Case& c : cases) {
    // A new string for each case, so that the message of the case before cannot satisfy the
    // search.
    std::string error;
    EXPECT_FALSE(parseHostOptions(c.args, &error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(HostOptionsTest, LifecycleEventsAreKeptInTimeOrder) {
  std::string error;
  auto o = parseHostOptions(
      {"--foreground", "2", "--background", "1", "--background", "3", "--foreground", "3"}, &error);
  ASSERT_TRUE(o) << error;
  using Kind = HostEvent::Kind;
  // Sorted by time, not by place on the command line: the background at 1 comes before the
  // foreground at 2 that was given first. The two events at 3 stay in the order given.
  const std::vector<HostEvent> expected = {
      {Kind::Background, 1}, {Kind::Foreground, 2}, {Kind::Background, 3}, {Kind::Foreground, 3}};
  EXPECT_EQ(o->events, expected);
  // No arguments at all is a valid command line, so the result is dereferenced without a check: no
  // events and the default frame.
  EXPECT_TRUE(parseHostOptions({}, &error)->events.empty());
  EXPECT_EQ(parseHostOptions({}, &error)->frameSize, engine::Size(640, 1136));
}

TEST(HostOptionsTest, BackKeyPressesAreRepeatableEventsInTimeOrderWithTheOthers) {
  std::string error;
  auto o = parseHostOptions(
      {"--back", "2", "--background", "1", "--back", "0.5", "--back", "2", "--foreground", "2"}, &error);
  ASSERT_TRUE(o) << error;
  using Kind = HostEvent::Kind;
  // Equal events are not merged: both presses at 2 are kept, and the foreground at 2, given after
  // them, follows them.
  const std::vector<HostEvent> expected = {
      {Kind::Back, 0.5}, {Kind::Background, 1}, {Kind::Back, 2}, {Kind::Back, 2}, {Kind::Foreground, 2}};
  EXPECT_EQ(o->events, expected);
  EXPECT_NE(hostUsage().find("--back T"), std::string::npos);
}

TEST(HostOptionsTest, ScreenshotTakesAFileAndIsOffByDefault) {
  std::string error;
  auto none = parseHostOptions({}, &error);
  ASSERT_TRUE(none) << error;
  // An empty file name stands for no screenshot, which is why an empty value is refused below just
  // as a missing one is.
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

TEST(HostOptionsTest, WindowModeRunsUntilClosedUnlessSecondsAreGiven) {
  std::string error;
  auto headless = parseHostOptions({}, &error);
  ASSERT_TRUE(headless) << error;
  EXPECT_EQ(headless->mode, HostMode::Headless);
  // Whether --seconds was given is kept apart from its value, so a default length can be told from
  // one asked for.
  EXPECT_FALSE(headless->secondsGiven);
  auto window = parseHostOptions({"--window"}, &error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->mode, HostMode::Window);
  EXPECT_FALSE(window->secondsGiven);
  auto timed = parseHostOptions({"--window", "--seconds", "20"}, &error);
  ASSERT_TRUE(timed) << error;
  EXPECT_TRUE(timed->secondsGiven);
  EXPECT_DOUBLE_EQ(timed->seconds, 20);
}

// One scripted event as an option and as a script line: what each good form gives.
TEST(HostOptionsTest, ScriptedEventsReadTheSameAsOptionsAndAsScriptLines) {
  using Kind = HostEvent::Kind;
  struct Case {
    const char* name;
    const char* value;
    HostEvent expected;
  } cases[] = {
      {"tap", "320,568@1.5", {Kind::Tap, 1.5, {320, 568}, {320, 568}, 0}},
      {"tap", "-4.5,0@0+0.8", {Kind::Tap, 0, {-4.5f, 0}, {-4.5f, 0}, 0.8}},
      {"drag", "10,20:300,400@2", {Kind::Drag, 2, {10, 20}, {300, 400}, kDefaultDragSeconds}},
      {"drag", "10,20:10,20@2+0", {Kind::Drag, 2, {10, 20}, {10, 20}, 0}},
      {"drag", "0,0:1,1@3600+1.5", {Kind::Drag, 3600, {0, 0}, {1, 1}, 1.5}},
      {"back", "2", {Kind::Back, 2}},
      {"background", "0.25", {Kind::Background, 0.25}},
      {"foreground", "3", {Kind::Foreground, 3}},
      {"screenshot-at", "out/shot.png@1", {Kind::Screenshot, 1, {}, {}, 0, "out/shot.png"}},
      {"screenshot-at", "a@b.png@0.5", {Kind::Screenshot, 0.5, {}, {}, 0, "a@b.png"}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto o = parseHostOptions({std::string("--") + c.name, c.value}, &error);
    ASSERT_TRUE(o) << c.name << " " << c.value << ": " << error;
    EXPECT_EQ(o->events, std::vector<HostEvent>{c.expected}) << c.name << " " << c.value;

    std::vector<HostEvent> fromScript;
    // In a script the name has no dashes, and the line's end closes the event.
    ASSERT_TRUE(parseScript(std::string(c.name) + " " + c.value + "\n", "s.txt", &fromScript, &error))
        << error;
    EXPECT_EQ(fromScript, std::vector<HostEvent>{c.expected}) << c.name << " " << c.value;
  }
}

TEST(HostOptionsTest, BadScriptedEventOptionsSayWhatTheyWant) {
  // The first rows pin the whole message, the later ones often just its start. A length is refused
  // where the kind has none ("s.png@1+2"), and "--tapp" is unknown, not taken for --tap.
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--tap"}, "--tap needs a value"},
      {{"--tap", "320,568"}, "--tap wants X,Y@T or X,Y@T+HOLD, got \"320,568\""},
      {{"--tap", "320@1"}, "--tap wants X,Y@T"},
      {{"--tap", "a,b@1"}, "--tap wants"},
      {{"--tap", "1,2@-1"}, "--tap wants"},
      {{"--tap", "1,2@1+x"}, "--tap wants"},
      {{"--tap", "1,2,3@1"}, "--tap wants"},
      {{"--drag", "1,2@1"}, "--drag wants X1,Y1:X2,Y2@T or X1,Y1:X2,Y2@T+SECONDS"},
      {{"--drag", "1,2:3@1"}, "--drag wants"},
      {{"--drag", ":3,4@1"}, "--drag wants"},
      {{"--screenshot-at", "shot.png"}, "--screenshot-at wants FILE@T"},
      {{"--screenshot-at", "@1"}, "--screenshot-at wants FILE@T"},
      {{"--screenshot-at", "s.png@1+2"}, "--screenshot-at wants FILE@T"},
      {{"--script"}, "--script needs a value"},
      {{"--script", "/nonexistent/script.txt"}, "--script cannot read \"/nonexistent/script.txt\""},
      {{"--tapp", "1,2@1"}, "unknown argument \"--tapp\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseHostOptions(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(HostOptionsTest, ScriptLinesSkipCommentsAndNameTheBadLine) {
  using Kind = HostEvent::Kind;
  std::vector<HostEvent> events;
  std::string error;
  // One text holds what the reader has to pass over: a comment line, an empty line, leading spaces
  // and a tab, a comment after an event, a carriage return and a last line without a newline.
  ASSERT_TRUE(parseScript("# a script\n\n  tap 1,2@0.5   # the first tap\n\tback 1\r\nforeground 2", "ok.txt",
                          &events, &error))
      << error;
  EXPECT_EQ(events, (std::vector<HostEvent>{
                        {Kind::Tap, 0.5, {1, 2}, {1, 2}}, {Kind::Back, 1}, {Kind::Foreground, 2}}));

  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"tap 1,2@1\nwave 3", "bad.txt:2: unknown event \"wave\""},
      {"\n\nback", "bad.txt:3: back needs a value"},
      {"back 1 2", "bad.txt:1: one event a line, and no spaces inside its value: \"2\" is left over"},
      {"tap 1, 2@1", "bad.txt:1: one event a line"},
      {"# fine\ndrag 1,2@3", "bad.txt:2: drag wants X1,Y1:X2,Y2@T or X1,Y1:X2,Y2@T+SECONDS, got \"1,2@3\""},
      {"--tap 1,2@1", "bad.txt:1: unknown event \"--tap\""},
      {"background soon", "bad.txt:1: background wants a time in seconds from 0 to 3600, got \"soon\""},
  };
  for (const Case& c : cases) {
    std::vector<HostEvent> some;
    std::string why;
    EXPECT_FALSE(parseScript(c.text, "bad.txt", &some, &why)) << c.text;
    EXPECT_NE(why.find(c.error), std::string::npos) << why;
  }
}

TEST(HostOptionsTest, AScriptFileJoinsTheOptionsInTimeOrder) {
  engine::testsupport::TempFolder temp("host-options");
  temp.write("input.txt", "tap 100,200@2\nscreenshot-at later.png@3\nback 0.5\n");
  temp.write("broken.txt", "tap 100,200@2\ntap here\n");
  std::string error;
  // The script stands between two options and its own lines are out of order, so the result shows
  // one sort over both sources.
  auto o = parseHostOptions({"--background", "1", "--script", temp.file("input.txt"), "--foreground", "2"},
                            &error);
  ASSERT_TRUE(o) << error;
  using Kind = HostEvent::Kind;
  // The times are 0.5, 1, 2, 2 and 3. The tap and the foreground share 2, and the tap is first
  // because --script comes before --foreground.
  const std::vector<Kind> kinds = {Kind::Back, Kind::Background, Kind::Tap, Kind::Foreground,
                                   Kind::Screenshot};
  std::vector<Kind> got;
  for (const HostEvent& e : o->events) got.push_back(e.kind);
  EXPECT_EQ(got, kinds);

  EXPECT_FALSE(parseHostOptions({"--script", temp.file("broken.txt")}, &error));
  // The whole message is compared here: the script's path as given, the line number and the
  // reason, with no option name in front.
  EXPECT_EQ(error, temp.file("broken.txt") + ":2: tap wants X,Y@T or X,Y@T+HOLD, got \"here\"");
}

}  // namespace
}  // namespace host
