// The JSON node tree: structure, member order, values, lookups with defaults, and refusal of bad text.
#include "engine/json/JsonTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "support/LogCapture.h"

namespace {

using engine::JsonNode;
using engine::JsonTree;
using engine::JsonType;

using engine::testsupport::LogCapture;

// Parses short texts into a node tree and walks it by firstChild and nextSibling, which is also
// how this helper gathers names. The tests cover two ways to read a value: the accessors of a
// node, which convert, and the lookups by name, which give the caller's default when the member is
// missing or has another type. Failed parses are judged by the null root together with the log
// text.
std::vector<std::string> memberNames(const JsonNode& node) {
  std::vector<std::string> names;
  for (const JsonNode* child = node.firstChild(); child; child = child->nextSibling())
    names.push_back(child->name());
  return names;
}

TEST(JsonTreeTest, ObjectMembersKeepTheOrderAndDuplicatesOfTheText) {
  auto root =
      JsonTree::parse(R"({"zeta": 1, "alpha": {"inner": [true, false, null]}, "zeta": "two"})", "test text");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->type(), JsonType::Object);
  EXPECT_EQ(root->name(), "");
  EXPECT_EQ(root->size(), 3);
  EXPECT_EQ(memberNames(*root), (std::vector<std::string>{"zeta", "alpha", "zeta"}));
  EXPECT_EQ(root->child("zeta")->type(), JsonType::Number) << "the first member of a name answers";

  // jsonChild takes its parent as a pointer that may be null, so the two lookups chain without a
  // check between them.
  const JsonNode* inner = engine::jsonChild(root->child("alpha"), "inner");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->type(), JsonType::Array);
  std::vector<JsonType> types;
  for (const JsonNode* item = inner->firstChild(); item; item = item->nextSibling()) {
    EXPECT_EQ(item->name(), "");
    types.push_back(item->type());
  }
  EXPECT_EQ(types, (std::vector<JsonType>{JsonType::True, JsonType::False, JsonType::Null}));
  // Read directly, true converts to 1. The lookup getInt is stricter and answers its default for a
  // boolean.
  EXPECT_EQ(inner->firstChild()->intValue(), 1);
}

TEST(JsonTreeTest, ScalarDocuments) {
  struct Case {
    const char* text;
    JsonType type;
    int intValue;
    double doubleValue;
    const char* stringValue;
  };
  for (const Case& c : {
           Case{"null", JsonType::Null, 0, 0, ""},
           Case{"true", JsonType::True, 1, 1, ""},
           Case{"false", JsonType::False, 0, 0, ""},
           Case{" 12 ", JsonType::Number, 12, 12, ""},
           Case{"-3.75", JsonType::Number, -3, -3.75, ""},
           Case{"1e3", JsonType::Number, 1000, 1000, ""},
           Case{"\"42\"", JsonType::String, 0, 0, "42"},
           Case{R"("a\"b\\c\/d\n\u00e9\ud83d\ude00")", JsonType::String, 0, 0,
                "a\"b\\c/d\n\xC3\xA9\xF0\x9F\x98\x80"},
       }) {
    SCOPED_TRACE(c.text);
    auto root = JsonTree::parse(c.text, "test text");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->type(), c.type);
    EXPECT_EQ(root->intValue(), c.intValue);
    EXPECT_EQ(root->doubleValue(), c.doubleValue);
    EXPECT_EQ(root->stringValue(), c.stringValue);
    EXPECT_EQ(root->firstChild(), nullptr);
    EXPECT_EQ(root->size(), 0);
  }
}

TEST(JsonTreeTest, AnEmptyArrayIsATreeWithoutChildren) {
  auto root = JsonTree::parse("[]", "test text");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->type(), JsonType::Array);
  EXPECT_EQ(root->size(), 0);
  EXPECT_EQ(root->firstChild(), nullptr);
  auto empty = JsonTree::parse("{}", "test text");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->type(), JsonType::Object);
}

TEST(JsonTreeTest, NumbersReadAsIntTruncateAndClamp) {
  // 3.9 and -3.9 lose their fractions and give 3 and -3. 1e12 lies beyond the int range, so it
  // clamps to INT_MAX, and -1e12 to INT_MIN; a plain cast of such a double would be undefined
  // behaviour.
  auto root = JsonTree::parse(R"([3.9, -3.9, 1e12, -1e12, 2147483647, 0.1])", "test text");
  ASSERT_TRUE(root);
  std::vector<int> ints;
  for (const JsonNode* item = root->firstChild(); item; item = item->nextSibling())
    ints.push_back(item->intValue());
  EXPECT_EQ(ints, (std::vector<int>{3, -3, INT_MAX, INT_MIN, INT_MAX, 0}));
  // The array is known to be non-empty, so last is never null while it moves along to 0.1.
  const JsonNode* last = root->firstChild();
  while (last->nextSibling()) last = last->nextSibling();
  EXPECT_EQ(last->floatValue(), 0.1f);
  EXPECT_EQ(last->doubleValue(), 0.1);
}

TEST(JsonTreeTest, TypedLookupsAnswerTheDefaultForMissingOrOtherTypes) {
  auto root = JsonTree::parse(
      R"({"ret": 0, "time": 12.5, "name": "ann", "count": "7", "flag": true, "none": null})", "test text");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getInt("ret", -1), 0);
  // A fraction is no type mismatch: 12.5 is a number, so it is cut to 12 and the default stays
  // unused.
  EXPECT_EQ(root->getInt("time", -1), 12);
  EXPECT_EQ(root->getInt("count", -1), -1) << "a string is not a number";
  EXPECT_EQ(root->getInt("flag", -1), -1);
  EXPECT_EQ(root->getInt("missing", -1), -1);
  EXPECT_EQ(root->getDouble("time", 0), 12.5);
  // A member that is present but null counts as another type and gives the default.
  EXPECT_EQ(root->getDouble("none", -2), -2);
  EXPECT_EQ(root->getString("name", "?"), "ann");
  EXPECT_EQ(root->getString("ret", "?"), "?");
  EXPECT_EQ(root->child("missing"), nullptr);

  // The free functions accept a null node and then answer null or the default, so a failed parse
  // or lookup can be passed straight on.
  const JsonNode* nothing = nullptr;
  EXPECT_EQ(engine::jsonChild(nothing, "ret"), nullptr);
  EXPECT_EQ(engine::jsonGetInt(nothing, "ret", 5), 5);
  EXPECT_EQ(engine::jsonGetDouble(nothing, "ret", 2.5), 2.5);
  EXPECT_EQ(engine::jsonGetString(nothing, "ret", "d"), "d");
  // The stored 0 wins over the default 5, because presence and type decide, not whether the value
  // is zero.
  EXPECT_EQ(engine::jsonGetInt(root.get(), "ret", 5), 0);
}

TEST(JsonTreeTest, MalformedTextGivesNullAndALogLineWithoutTheContent) {
  // 101 levels are one more than the 100 accepted by the next test, and the brackets balance, so
  // depth is the sole reason for refusal.
  std::string deep(101, '[');
  deep += std::string(101, ']');
  for (const std::string& text : std::vector<std::string>{
           "", "   ", "{", "[1,]", "{\"a\":1,}", R"({"a":1} x)", "tru", "\"open", "01x", "1e999",
           "{'password':'hunter2'}", "[1 2]", "{\"a\" 1}", "\"tab\there\"", deep}) {
    SCOPED_TRACE(text);
    LogCapture logs;
    EXPECT_EQ(JsonTree::parse(text, "test text"), nullptr);
    std::string logged = logs.text();
    EXPECT_NE(logged.find("json: malformed JSON"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("hunter2"), std::string::npos) << logged;
  }
}

TEST(JsonTreeTest, NestingUpToTheLimitIsAccepted) {
  std::string deep = std::string(100, '[') + std::string(100, ']');
  EXPECT_NE(JsonTree::parse(deep, "test text"), nullptr);
  std::string objects;
  // The innermost value is the number 1, which adds no level, so the depth is exactly 100.
  for (int i = 0; i < 100; ++i) objects += "{\"a\":";
  objects += "1" + std::string(100, '}');
  EXPECT_NE(JsonTree::parse(objects, "test text"), nullptr);
}

// A hundred thousand siblings form one long chain. Freeing or walking it by recursion from sibling
// to sibling could exhaust the stack; the tree is freed when root leaves scope.
TEST(JsonTreeTest, LongArraysAreWalkedAndFreedWithoutTrouble) {
  std::string text = "[";
  for (int i = 0; i < 100000; ++i) text += (i ? "," : "") + std::to_string(i);
  text += "]";
  auto root = JsonTree::parse(text, "test text");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->size(), 100000);
  // The sum is 4999950000, more than a 32-bit int holds, so both the total and the expected
  // product use long long.
  long long sum = 0;
  for (const JsonNode* item = root->firstChild(); item; item = item->nextSibling()) sum += item->intValue();
  EXPECT_EQ(sum, 99999LL * 100000 / 2);
}

}  // namespace
