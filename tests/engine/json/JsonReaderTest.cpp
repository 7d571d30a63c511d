// The one reader of stored and outside JSON: every bad document, through either form, is a failure with
// one log line that names the source and never the content; nothing is thrown.
#include <gtest/gtest.h>

#include <string>

#include "engine/json/JsonTree.h"
#include "engine/json/JsonValue.h"
#include "support/LogCapture.h"

namespace {

using engine::JsonTop;
using engine::testsupport::LogCapture;

// Feeds one table of bad documents to both JSON entry points, parseJsonValue and JsonTree::parse,
// and checks the result and the log after each. A row carries the text, the kind of top value
// demanded and a fragment of the expected reason. The same fragment is looked for in the returned
// error text and in the log line, so the two have to agree. A last test runs good documents and
// expects silence.
struct Document {
  const char* name;
  std::string text;
  JsonTop top;
  const char* reason;  // part of the logged reason
};

// "hunter2" stands for a secret next to the fault: it must never reach the log.
const Document kRefused[] = {
    {"overflowing number", R"({"password": "hunter2", "n": 1e999})", JsonTop::Any, "number out of range"},
    {"negative overflow", R"({"password": "hunter2", "n": -1e999})", JsonTop::Any, "number out of range"},
    {"bare overflow", "1e999", JsonTop::Any, "number out of range"},
    {"overflow in a list", "[1, 2, 1E+400]", JsonTop::Any, "number out of range"},
    {"truncated object", R"({"password": "hunter2", "n": )", JsonTop::Any, "syntax error"},
    {"truncated string", R"({"password": "hunter2)", JsonTop::Any, "syntax error"},
    {"empty text", "", JsonTop::Any, "empty text"},
    {"trailing text", R"({"a": 1} {"password": "hunter2"})", JsonTop::Any, "syntax error"},
    {"list where an object is needed", R"(["hunter2"])", JsonTop::Object, "not an object"},
    {"text where an object is needed", R"("hunter2")", JsonTop::Object, "not an object"},
    {"number where an object is needed", "12", JsonTop::Object, "not an object"},
};

// The count is asserted first because lines()[0] needs a line to exist. A failed ASSERT returns
// from this helper alone, so the caller's loop goes on with the next document.
void expectOneLineNaming(const LogCapture& logs, const std::string& what, const std::string& reason) {
  ASSERT_EQ(logs.lines().size(), 1u) << logs.text();
  const std::string line = logs.lines()[0].text;
  EXPECT_NE(line.find(what), std::string::npos) << line;
  EXPECT_NE(line.find(reason), std::string::npos) << line;
  EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST(JsonReaderTest, EveryRefusedDocumentIsAFailureWithALogLineNamingTheSource) {
  for (const Document& d : kRefused) {
    SCOPED_TRACE(d.name);
    // A fresh capture for each document keeps the count at one line; a shared one would add up
    // over the table.
    LogCapture logs;
    // Starts as a number, so finding null afterwards proves that the failed parse reset it.
    picojson::value value(3.0);
    std::string error;
    // Starts true, so that a refusal has to come from the parser's own answer.
    bool parsed = true;
    EXPECT_NO_THROW(parsed = engine::parseJsonValue(d.text, value, "settings file a.json", d.top, &error));
    EXPECT_FALSE(parsed);
    EXPECT_TRUE(value.is<picojson::null>());
    EXPECT_NE(error.find(d.reason), std::string::npos) << error;
    expectOneLineNaming(logs, "settings file a.json", d.reason);
  }
}

TEST(JsonReaderTest, TheTreeFormRefusesTheSameSyntaxAndNumbers) {
  for (const Document& d : kRefused) {
    // Three of the eleven rows demand an object and are skipped, which leaves eight for the tree.
    if (d.top == JsonTop::Object) continue;  // the tree takes any top value
    SCOPED_TRACE(d.name);
    LogCapture logs;
    std::unique_ptr<engine::JsonNode> root;
    EXPECT_NO_THROW(root = engine::JsonTree::parse(d.text, "the reply of https://example.com/api"));
    EXPECT_EQ(root, nullptr);
    expectOneLineNaming(logs, "the reply of https://example.com/api", d.reason);
  }
}

TEST(JsonReaderTest, AcceptedDocumentsLogNothing) {
  LogCapture logs;
  picojson::value value;
  // Too large is refused, too small is not: 1e308 still fits a double, whose limit is near
  // 1.8e308, and -1e-400 underflows towards zero and is accepted.
  EXPECT_TRUE(engine::parseJsonValue(R"({"n": 1e308, "m": -1e-400})", value, "x", JsonTop::Object));
  EXPECT_EQ(value.get("n").get<double>(), 1e308);
  EXPECT_TRUE(engine::parseJsonValue("[1]", value, "x", JsonTop::Any));
  EXPECT_NE(engine::JsonTree::parse("[1e308]", "x"), nullptr);
  EXPECT_TRUE(logs.lines().empty()) << logs.text();
}

}  // namespace
