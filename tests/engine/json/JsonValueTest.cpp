// picojson parsing with whole-text checks and last-error text.
#include "engine/json/JsonValue.h"

#include <gtest/gtest.h>

namespace {

// Checks how parseJsonValue reports through its three outputs: the returned bool, the value and
// the error text. picojson's last-error text is global state that outlives a call, so it is
// compared too: empty after success, equal to the caller's error after failure.
TEST(JsonValueTest, ParsesOneWholeValue) {
  picojson::value value;
  // Starts filled, so that an empty string afterwards proves success clears an old message.
  std::string error = "stale";
  ASSERT_TRUE(engine::parseJsonValue(R"({"user": {"User": {"id": 7}}, "list": []})", value, "test text",
                                     engine::JsonTop::Any, &error));
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(picojson::get_last_error().empty());
  ASSERT_TRUE(value.is<picojson::object>());
  EXPECT_TRUE(value.get("list").is<picojson::array>());
  EXPECT_EQ(value.get("user").get("User").get("id").get<double>(), 7);

  picojson::value empty;
  // Leaves out the last two arguments; the default still accepts an array at the top.
  ASSERT_TRUE(engine::parseJsonValue("[]", empty, "test text"));
  EXPECT_TRUE(empty.is<picojson::array>());
}

TEST(JsonValueTest, FailuresLeaveANullValueAndTheErrorText) {
  for (const char* text : {"", "{\"a\":", "[1] [2]", "1e999", "nul"}) {
    SCOPED_TRACE(text);
    picojson::value value(3.0);
    std::string error;
    EXPECT_FALSE(engine::parseJsonValue(text, value, "test text", engine::JsonTop::Any, &error));
    EXPECT_TRUE(value.is<picojson::null>());
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(picojson::get_last_error(), error);
  }
}

TEST(JsonValueTest, TheErrorTextNamesThePlaceNotTheContent) {
  picojson::value value;
  std::string error;
  EXPECT_FALSE(
      engine::parseJsonValue("{\n\"key\": secret-value}", value, "test text", engine::JsonTop::Any, &error));
  // The newline after the brace puts the bad token on the second line, so the reported line has to
  // be counted from the text.
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_EQ(error.find("secret"), std::string::npos) << error;
}

}  // namespace
