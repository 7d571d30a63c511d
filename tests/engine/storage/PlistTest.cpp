// Property lists: reading every element kind, XML details, malformed input, and writing back.
#include "engine/storage/Plist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Checks the property list reader and writer against each other and against fixed texts.
// Well-formed input goes through parseOk, which fails the test on an error and hands back the
// value to compare; short elements are first put in a full document by wrap. Malformed input goes
// straight to Plist::parse, because there the missing result and the error text are what is
// checked. The later tests start from a Var, serialize it and parse the text again, so they depend
// on the reader rules set by the earlier ones. No state is shared, so the tests may run in any
// order.
std::string wrap(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Falls back to a null Var when parsing fails, so the caller's comparison still runs instead of
// reading an empty optional. A valid empty plist is null too, so only the check on has_value()
// tells the two apart. A success must also leave the error text empty.
Var parseOk(const std::string& xml) {
  std::string error;
  std::optional<Var> result = Plist::parse(xml, &error);
  EXPECT_TRUE(result.has_value()) << error << "\n" << xml;
  EXPECT_EQ(error, "");
  return result.value_or(Var());
}

TEST(PlistTest, ReadsADocumentWithEveryKindNestedAndTheUsualPrologue) {
  // The DOCTYPE holds a '>' inside its square brackets, so a reader that stopped at the first '>'
  // would take " ]>" for content. The base64 text is split over two lines with indentation, which
  // must be skipped: "SGVs" gives "Hel" and "bG8=" gives "lo".
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- written by hand -->
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "PropertyList-1.0.dtd" [ <!ENTITY x "y"> ]>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <!-- one frame -->
    <key>card.png</key>
    <dict>
      <key>frame</key><string>{{2,2},{80,120}}</string>
      <key>rotated</key><false/>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>scale</key><real>0.5</real>
    <key>premultiplied</key><true/>
    <key>size</key><array><integer>-1</integer><real>2</real><string>three</string><array/></array>
    <key>created</key><date>2024-01-02T03:04:05Z</date>
    <key>blob</key><data>SGVs
      bG8=</data>
  </dict>
</dict>
</plist>
)";
  // Var equality is strict about types, so this also fixes the type of each element:
  // <real>2</real> must become Var(2.0), not Var(2). Dates and data have no type of their own
  // here; both arrive as strings, the date unchanged and the data decoded.
  const Var expected(VarMap{
      {"frames",
       Var(VarMap{{"card.png", Var(VarMap{{"frame", Var("{{2,2},{80,120}}")}, {"rotated", Var(false)}})}})},
      {"metadata", Var(VarMap{{"format", Var(2)},
                              {"scale", Var(0.5)},
                              {"premultiplied", Var(true)},
                              {"size", Var(VarList{Var(-1), Var(2.0), Var("three"), Var(VarList{})})},
                              {"created", Var("2024-01-02T03:04:05Z")},
                              {"blob", Var("Hello")}})},
  });
  EXPECT_EQ(parseOk(xml), expected);
}

TEST(PlistTest, TextDecodesEntitiesCdataAndLineEnds) {
  struct Case {
    const char* body;
    std::string text;
  };
  // Line ends are normalised only where they stand literally: "\r\n" and a lone "\r" become "\n",
  // but &#13; stays a carriage return. Character references become UTF-8, so U+263A takes three
  // bytes and U+1F600 four. The text with a nul needs its length of 2 given, or it would end at
  // the first byte. A comment inside a string vanishes and its two sides join up.
  const Case cases[] = {
      {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
      {"&#65;&#x42;&#X43;", "ABC"},
      {"&#x263A;", "\xE2\x98\xBA"},
      {"&#x1F600;", "\xF0\x9F\x98\x80"},
      {"&#233;", "\xC3\xA9"},
      {"a<![CDATA[<b> & ]]>c", "a<b> & c"},
      {"  kept  spaces\t", "  kept  spaces\t"},
      {"one\r\ntwo\rthree\n", "one\ntwo\nthree\n"},
      {"keep &#13; this", "keep \r this"},
      {"&#0;&#1;", std::string("\0\x01", 2)},
      {"before<!-- note -->after", "beforeafter"},
      {"caf\xC3\xA9 > ok", "caf\xC3\xA9 > ok"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseOk(wrap(std::string("<string>") + c.body + "</string>")), Var(c.text)) << c.body;
  }
  // Keys are decoded like string text, so the map holds "a&b" and a lookup with the escaped form
  // would miss.
  EXPECT_EQ(parseOk(wrap("<dict><key>a&amp;b</key><integer>1</integer></dict>")),
            Var(VarMap{{"a&b", Var(1)}}));
}

TEST(PlistTest, NumbersBoolsAndData) {
  struct Case {
    const char* body;
    Var value;
  };
  // An integer that doesn't fit an int is kept as a double rather than clamped: 2147483647 is
  // still an Int, while 4294967296, which is 2 to the power 32, becomes a Double. A real without a
  // fraction stays a Double. The data rows cover two, no and zero padding characters: four bytes,
  // six bytes and none.
  const Case cases[] = {
      {"<integer>42</integer>", Var(42)},
      {"<integer> -17 </integer>", Var(-17)},
      {"<integer>+5</integer>", Var(5)},
      {"<integer>2147483647</integer>", Var(2147483647)},
      {"<integer>4294967296</integer>", Var(4294967296.0)},
      {"<real>2.5</real>", Var(2.5)},
      {"<real>3</real>", Var(3.0)},
      {"<real>-1e-3</real>", Var(-0.001)},
      {"<real>+infinity</real>", Var(std::numeric_limits<double>::infinity())},
      {"<real>-inf</real>", Var(-std::numeric_limits<double>::infinity())},
      {"<true/>", Var(true)},
      {"<false></false>", Var(false)},
      {"<string/>", Var("")},
      {"<string></string>", Var("")},
      {"<dict/>", Var(VarMap{})},
      {"<array></array>", Var(VarList{})},
      {"<data>SGVsbA==</data>", Var("Hell")},
      {"<data>SGVsbG8h</data>", Var("Hello!")},
      {"<data></data>", Var("")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseOk(wrap(c.body)), c.value) << c.body;
  }
  // NaN is unequal to itself, so it can't be a row of the table and needs isnan.
  EXPECT_TRUE(std::isnan(parseOk(wrap("<real>nan</real>")).asDouble()));
}

TEST(PlistTest, RootForms) {
  // An empty plist is a success with a null value, not an error.
  EXPECT_TRUE(parseOk("<plist version=\"1.0\"/>").isNull());
  EXPECT_TRUE(parseOk("<plist></plist>").isNull());
  // A UTF-8 byte order mark before the root is skipped, and the next line shows that the <plist>
  // wrapper itself may be left out.
  EXPECT_EQ(parseOk("\xEF\xBB\xBF<plist><integer>1</integer></plist>"), Var(1));
  EXPECT_EQ(parseOk("<dict><key>a</key><true/></dict>"), Var(VarMap{{"a", Var(true)}}));
  // With a repeated key the last value wins, so the map ends with one entry, 2.
  EXPECT_EQ(parseOk(wrap("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>")),
            Var(VarMap{{"a", Var(2)}}));
}

TEST(PlistTest, MalformedInputGivesNothingAndSaysWhy) {
  struct Case {
    const char* name;
    std::string xml;
    const char* errorPart;
  };
  // Each row names a fragment of the message, not the whole, so wording around it may change. The
  // fragment still matters: it shows that the input was refused for the expected reason. In the
  // DOCTYPE row the '[' is never closed, so the '>' of <plist/> must not end the declaration. In
  // the CDATA row everything up to the end of the input belongs to the open section, including
  // </string>.
  const Case cases[] = {
      {"empty", "", "end of document"},
      {"only blanks", "  \n ", "end of document"},
      {"not xml", "hello", "expected an element"},
      {"key without value", wrap("<dict><key>a</key></dict>"), "has no value"},
      {"value without key", wrap("<dict><string>x</string></dict>"), "expected <key>"},
      {"key in array", wrap("<array><key>a</key></array>"), "unknown element <key>"},
      {"mismatched end", wrap("<array><string>x</array>"), "closes"},
      {"unclosed dict", "<plist><dict><key>a</key><true/>", "end of document"},
      {"unknown element", wrap("<float>1</float>"), "unknown element <float>"},
      {"unknown entity", wrap("<string>&nbsp;</string>"), "unknown entity"},
      {"bare ampersand", wrap("<string>a & b</string>"), "entity"},
      {"surrogate reference", wrap("<string>&#xD800;</string>"), "character reference"},
      {"reference beyond unicode", wrap("<string>&#x110000;</string>"), "character reference"},
      {"empty reference", wrap("<string>&#;</string>"), "character reference"},
      {"element inside string", wrap("<string>a<b/>c</string>"), "unexpected element"},
      {"unterminated comment", "<plist><!-- ", "unterminated comment"},
      {"unterminated cdata", wrap("<string><![CDATA[x</string>"), "unterminated CDATA"},
      {"unterminated string", "<plist><string>abc", "unterminated <string>"},
      {"bad integer", wrap("<integer>12a</integer>"), "bad integer"},
      {"empty integer", wrap("<integer></integer>"), "bad integer"},
      {"two signs", wrap("<integer>+-3</integer>"), "bad integer"},
      {"real integer", wrap("<integer>1.5</integer>"), "bad integer"},
      {"bad real", wrap("<real>abc</real>"), "bad real"},
      {"bad base64", wrap("<data>SG!s</data>"), "base64"},
      {"base64 after padding", wrap("<data>SG==bG8=</data>"), "base64"},
      {"text in bool", wrap("<true>yes</true>"), "expected </true>"},
      {"text at top", "<plist>hello</plist>", "expected an element"},
      {"two roots", wrap("<true/><false/>"), "expected </plist>"},
      {"content after root", "<plist><true/></plist><plist/>", "content after the root element"},
      {"unquoted attribute", "<plist version=1.0><true/></plist>", "unquoted attribute"},
      {"unterminated DOCTYPE", "<!DOCTYPE plist [ <plist/>", "unterminated DOCTYPE"},
      {"nesting too deep", std::string(1000, '\0'), "nesting deeper"},
  };
  for (const Case& c : cases) {
    std::string xml = c.xml;
    // The deep input is built here, as 1000 opening tags with no closing ones. It would also fail
    // for ending too early, so the expected message proves that the depth limit stops the reader
    // before it reaches the end.
    if (std::string(c.name) == "nesting too deep") {
      xml.clear();
      for (int i = 0; i < 1000; ++i) xml += "<array>";
    }
    std::string error;
    EXPECT_FALSE(Plist::parse(xml, &error).has_value()) << c.name;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
  }
  EXPECT_FALSE(Plist::parse("<plist><bad/></plist>").has_value());  // no error slot is fine
}

TEST(PlistTest, ErrorsNameTheLine) {
  std::string error;
  EXPECT_FALSE(Plist::parse("<plist>\n<dict>\n<key>a</key><oops/>\n</dict>\n</plist>", &error));
  EXPECT_EQ(error.rfind("line 3:", 0), 0u) << error;
}

TEST(PlistTest, WritesTheDocumentShapeWithTypedElements) {
  const Var root(VarMap{{"b", Var(true)},
                        {"i", Var(3)},
                        {"r", Var(3.0)},
                        {"s", Var("a<&>b")},
                        {"l", Var(VarList{Var(false), Var(VarMap{})})},
                        {"n", Var()}});
  // The text is compared byte for byte, so indentation and order count. Keys come out sorted, "l"
  // before "r" although it was added later, and the null entry "n" is absent. 3 and 3.0 have the
  // same digits, so only the element name keeps their types apart.
  EXPECT_EQ(Plist::serialize(root),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<plist version=\"1.0\">\n"
            "<dict>\n"
            "\t<key>b</key>\n"
            "\t<true/>\n"
            "\t<key>i</key>\n"
            "\t<integer>3</integer>\n"
            "\t<key>l</key>\n"
            "\t<array>\n"
            "\t\t<false/>\n"
            "\t\t<dict/>\n"
            "\t</array>\n"
            "\t<key>r</key>\n"
            "\t<real>3</real>\n"
            "\t<key>s</key>\n"
            "\t<string>a&lt;&amp;&gt;b</string>\n"
            "</dict>\n"
            "</plist>\n");
}

TEST(PlistTest, WrittenValuesReadBackEqual) {
  // These values strain the round trip. The smallest int has a magnitude one above the largest
  // int, so the sign must count in the range check. Raw carriage returns would be read back as
  // line feeds, so the writer has to carry them in another form. Invalid UTF-8 must return byte
  // for byte, and keys with control bytes must survive as well. Null appears only as the root,
  // since inside a list or map it doesn't come back as null.
  const Var values[] = {
      Var(),
      Var(0),
      Var(std::numeric_limits<int>::min()),
      Var(0.1),
      Var(-0.0),
      Var(1e-300),
      Var(123456789.123456789),
      Var(std::numeric_limits<double>::infinity()),
      Var(""),
      Var("  leading and trailing  "),
      Var("line\nbreaks\r\nand\rreturns\tand tabs"),
      Var(std::string("control\x01\x1f bytes and a nul \0", 27)),
      Var("not utf-8: \xFF\xFE \xC3"),
      Var("overlong \xC0\xAF and surrogate \xED\xA0\x80"),
      Var("]]> <![CDATA[ &amp; <!-- -->"),
      Var("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"),
      Var(VarList{Var(VarList{Var(VarList{Var(1)})}), Var(VarMap{{"deep", Var(VarList{Var(2.5)})}})}),
      Var(VarMap{{"", Var("empty key")}, {"k&<>", Var(VarMap{})}, {"z", Var(VarList{})}}),
      Var(VarMap{{std::string("key\x01with\0bytes\r", 15), Var(1)}}),
  };
  for (const Var& value : values) {
    const std::string xml = Plist::serialize(value);
    EXPECT_EQ(parseOk(xml), value) << xml;
  }
}

TEST(PlistTest, IntRealAndBoolStayApartThroughAWrite) {
  const Var root(VarList{Var(1), Var(1.0), Var(true), Var("1")});
  // The list is copied out, because the parsed Var is a temporary that ends with this statement.
  const VarList back = parseOk(Plist::serialize(root)).asList();
  // Stops the test on a wrong size, since the lines below index up to 3.
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[0].type(), Var::Type::Int);
  EXPECT_EQ(back[1].type(), Var::Type::Double);
  EXPECT_EQ(back[2].type(), Var::Type::Bool);
  EXPECT_EQ(back[3].type(), Var::Type::String);
}

TEST(PlistTest, NullsHaveNoElement) {
  // A null dict entry is left out (a lookup answers null anyway); a null list element keeps its slot.
  const Var root(VarMap{{"gone", Var()}, {"list", Var(VarList{Var(), Var(1)})}});
  const Var back = parseOk(Plist::serialize(root));
  // Counts the key instead of looking it up, because lookup gives null for a missing key and for a
  // stored null alike.
  EXPECT_EQ(back.asMap().count("gone"), 0u);
  // The null element comes back as an empty string, so Var(1) stays at index 1.
  EXPECT_EQ(lookup(back.asMap(), "list"), Var(VarList{Var(""), Var(1)}));
  EXPECT_TRUE(parseOk(Plist::serialize(Var())).isNull());
}

TEST(PlistTest, BytesXmlCannotCarryAreWrittenAsData) {
  // The length is given because the last of the 9 bytes is a nul. Nine bytes make exactly 12
  // base64 characters, so no padding is expected.
  const std::string bytes("\x89PNG\r\n\x1a\n\0", 9);
  const std::string xml = Plist::serialize(Var(bytes));
  EXPECT_NE(xml.find("<data>iVBORw0KGgoA</data>"), std::string::npos) << xml;
  EXPECT_EQ(parseOk(xml), Var(bytes));
  EXPECT_NE(Plist::serialize(Var("plain")).find("<string>plain</string>"), std::string::npos);
}

TEST(PlistTest, CutOrAlteredDocumentsNeverReadOutOfBounds) {
  const std::string xml = Plist::serialize(
      Var(VarMap{{"a", Var(VarList{Var(1), Var(2.5), Var(true), Var("x&y"), Var(std::string("\x01", 1))})},
                 {"b", Var(VarMap{{"c", Var(VarList{})}, {"d", Var(VarMap{})}})}}));
  // Cut lengths run from 0 to size - 2, so even the longest piece lacks the '>' of </plist>. A cut
  // at size - 1 would drop just the line feed and leave a complete document, which must parse.
  for (size_t cut = 0; cut + 1 < xml.size(); ++cut) {  // the last byte is the final line feed
    std::string error;
    EXPECT_FALSE(Plist::parse(xml.substr(0, cut), &error).has_value()) << cut;
    EXPECT_FALSE(error.empty()) << cut;
  }
  // Mostly characters with a meaning in markup, plus a nul and a plain letter, each tried at every
  // position.
  const char replacements[] = {'<', '>', '&', '/', '"', ';', '\0', 'x'};
  for (size_t at = 0; at < xml.size(); ++at) {
    for (const char c : replacements) {
      std::string altered = xml;
      altered[at] = c;
      std::string error;
      const std::optional<Var> result = Plist::parse(altered, &error);
      // An altered document may still be valid, for example when a letter inside a key changes, so
      // success isn't fixed. What must hold is that a result comes with no error text and a
      // failure comes with one.
      EXPECT_EQ(result.has_value(), error.empty()) << at;
    }
  }
}

}  // namespace
}  // namespace engine
