// The layout text format: what a good file parses into, and how each kind of mistake is named.
#include "engine/layout/LayoutParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Feeds JSON text straight to LayoutParser::parse and checks either the description it yields or
// the error it writes; no layout file is opened and no node is built. Good texts go through
// parseOk, and their values are then read from the typed properties of the NodeDesc tree. Bad
// texts come from a table, many of them wrapped by inRoot so that the faulty node sits at a known
// path. They must fail with a message that starts with the file name and contains the listed
// fragments.
std::optional<LayoutDesc> parseOk(const std::string& text) {
  // Starts out non-empty, so the check below proves that a successful parse clears the caller's
  // string.
  std::string error = "stale";
  std::optional<LayoutDesc> layout = LayoutParser::parse(text, "Good.ccbi", &error);
  // ASSERT cannot be used in a function that returns a value, so a failed parse is only recorded
  // here and callers must test the result before reading it.
  EXPECT_TRUE(layout.has_value()) << error;
  EXPECT_EQ(error, "");
  return layout;
}

TEST(LayoutParserTest, GoodFileGivesTheWholeDescription) {
  std::optional<LayoutDesc> layout = parseOk(R"({
    "version": 1,
    "sheets": ["b.plist", "a.plist"],
    "comment": "a note",
    "root": {
      "class": "Layer", "member": "rootLayer", "size": ["100%", 480],
      "children": [
        {"class": "Sprite", "frame": "card_back", "tag": 0, "position": ["50%", -12.5], "anchor": [0, 1],
         "color": "#7f00Ff", "opacity": 0, "visible": false, "rotation": 90, "scale": 2},
        {"class": "Menu", "children": [
          {"class": "ImageMenuEntry", "normal": "dot_off", "selected": "dot_on", "tag": 3,
           "onActivate": "onClickDot", "target": "root"}
        ]},
        {"class": "TextLabel", "text": "key\nsecond", "fontSize": 17.5, "hAlign": "right", "comment": "x"}
      ]
    }
  })");
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->version, 1);
  // The sheets keep the order of the file; sorted, a.plist would come first.
  EXPECT_EQ(layout->sheets, (std::vector<std::string>{"b.plist", "a.plist"}));

  const NodeDesc& root = layout->root;
  EXPECT_EQ(root.className, "Layer");
  EXPECT_EQ(root.path, "root");
  EXPECT_EQ(root.member, "rootLayer");
  ASSERT_TRUE(root.props.get<CoordPair>("size"));
  // A coordinate keeps its unit: "100%" becomes 100 with Unit::Percent, while the bare 480 is in
  // points. Percentages are still unresolved at this stage.
  EXPECT_EQ(*root.props.get<CoordPair>("size"), (CoordPair{{100, Unit::Percent}, {480, Unit::Points}}));
  ASSERT_EQ(root.children.size(), 3u);

  const NodeDesc& sprite = root.children[0];
  // Paths count children from 0 within their parent. The error messages use the same form, so a
  // description and a complaint about it point to the same node.
  EXPECT_EQ(sprite.path, "root.children[0]");
  EXPECT_EQ(sprite.member, "");
  EXPECT_EQ(sprite.props.getString("frame"), "card_back");
  ASSERT_TRUE(sprite.props.get<int>("tag"));  // 0 is a tag, not "no tag"
  EXPECT_EQ(*sprite.props.get<int>("tag"), 0);
  EXPECT_EQ(*sprite.props.get<CoordPair>("position"),
            (CoordPair{{50, Unit::Percent}, {-12.5f, Unit::Points}}));
  // The digits mix upper and lower case on purpose of coverage: 7f is red, 00 green and Ff blue,
  // giving 127, 0 and 255.
  EXPECT_EQ(sprite.props.getColor("color", Color3B::BLACK), Color3B(0x7f, 0x00, 0xff));
  // The fallbacks differ from the values in the file, so a property lost in parsing would show:
  // opacity would read 255, visible true and rotation 0.
  EXPECT_EQ(sprite.props.getInt("opacity", 255), 0);
  EXPECT_FALSE(sprite.props.getBool("visible", true));
  EXPECT_FLOAT_EQ(sprite.props.getFloat("rotation", 0), 90);

  const NodeDesc& entry = root.children[1].children[0];
  EXPECT_EQ(entry.path, "root.children[1].children[0]");
  EXPECT_EQ(entry.className, "ImageMenuEntry");
  // Targets and handler names stay plain text here; nothing is looked up while parsing.
  EXPECT_EQ(entry.props.getString("target"), "root");
  EXPECT_EQ(entry.props.getString("onActivate"), "onClickDot");

  const NodeDesc& label = root.children[2];
  // Inside the raw string, \n is a JSON escape of two characters. The parser turns it into the
  // single line break that this ordinary literal holds.
  EXPECT_EQ(label.props.getString("text"), "key\nsecond");
  EXPECT_FLOAT_EQ(label.props.getFloat("fontSize", 0), 17.5f);
  EXPECT_FALSE(label.props.has("font"));
  // The three are text, fontSize and hAlign; the class is kept in className and does not count
  // either.
  EXPECT_EQ(label.props.size(), 3u);  // the comment is not a property
}

TEST(LayoutParserTest, AbsentPropertiesStayAbsent) {
  std::optional<LayoutDesc> layout = parseOk(R"({"version": 1, "root": {"class": "Node"}})");
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->sheets.empty());
  EXPECT_EQ(layout->root.props.size(), 0u);
  // Together with the tag of 0 in the test above, this keeps "no tag" apart from a tag that
  // happens to be 0.
  EXPECT_FALSE(layout->root.props.has("tag"));
  EXPECT_TRUE(layout->root.children.empty());
}

// One row of the table of mistakes. The label in what shows up in the trace of a failure, and the
// mentions are looked up one by one, in no particular order.
struct BadFile {
  const char* what;
  std::string text;
  std::vector<std::string> mentions;  // each must appear in the error
};

// Splices the text in as the whole child list, so it may hold several nodes with commas between
// them. The unknown class row uses this: a good Node comes first, and the error must then point to
// root.children[1].
std::string inRoot(const std::string& child) {
  return R"({"version": 1, "root": {"class": "Layer", "children": [)" + child + "]}}";
}

// The rows list fragments and not whole messages, so the wording may change as long as the place,
// the key and the allowed values are still named.
std::vector<BadFile> badFiles() {
  // Two limits apply to numbers. 1e999 overflows a double and fails as invalid JSON, while 1e300
  // fits a double but not a float, whose largest value is about 3.4e38, so it is refused later
  // under the name of its property. The row with -1e999 has no root either, yet the number must be
  // what is reported.
  return {
      {"not JSON", R"({"version": 1,)", {"Bad.ccbi", "not valid JSON"}},
      {"not an object", "[1, 2]", {"Bad.ccbi", "JSON object"}},
      {"number beyond the double range",
       inRoot(R"({"class": "Node", "position": [1e999, 0]})"),
       {"Bad.ccbi", "not valid JSON", "number out of range"}},
      {"negative number beyond the double range",
       R"({"version": -1e999})",
       {"Bad.ccbi", "number out of range"}},
      {"no version", R"({"root": {"class": "Node"}})", {"\"version\""}},
      {"version not a number", R"({"version": "1", "root": {"class": "Node"}})", {"\"version\"", "integer"}},
      {"future version", R"({"version": 2, "root": {"class": "Node"}})", {"unsupported version 2"}},
      {"unknown top key",
       R"({"version": 1, "roots": {}, "root": {"class": "Node"}})",
       {"unknown key \"roots\""}},
      {"sheets not a list",
       R"({"version": 1, "sheets": "a.plist", "root": {"class": "Node"}})",
       {"\"sheets\""}},
      {"sheet not a name",
       R"({"version": 1, "sheets": ["a.plist", 3], "root": {"class": "Node"}})",
       {"sheets[1]"}},
      {"no root", R"({"version": 1})", {"missing \"root\""}},
      {"node not an object", inRoot("3"), {"root.children[0]", "JSON object"}},
      {"no class", inRoot(R"({"tag": 1})"), {"root.children[0]", "missing \"class\""}},
      {"class not a string", inRoot(R"({"class": 5})"), {"root.children[0]", "\"class\""}},
      {"unknown class",
       inRoot(R"({"class": "Node"}, {"class": "Sprit"})"),
       {"Bad.ccbi", "root.children[1]", "unknown class \"Sprit\""}},
      {"unknown property",
       inRoot(R"({"class": "Sprite", "colour": "#FFFFFF"})"),
       {"root.children[0]", "unknown property \"colour\"", "Sprite"}},
      {"another class's property",
       inRoot(R"({"class": "Sprite", "text": "hello"})"),
       {"unknown property \"text\"", "Sprite"}},
      {"deep in the tree",
       inRoot(R"({"class": "Node", "children": [{"class": "Node"}, {"class": "Node", "size": 4}]})"),
       {"root.children[0].children[1]", "\"size\""}},
      {"tag as text", inRoot(R"({"class": "Node", "tag": "3"})"), {"\"tag\"", "integer"}},
      {"tag with fraction", inRoot(R"({"class": "Node", "tag": 1.5})"), {"\"tag\"", "integer"}},
      {"opacity too large", inRoot(R"({"class": "Node", "opacity": 256})"), {"\"opacity\"", "0 to 255"}},
      {"opacity negative", inRoot(R"({"class": "Node", "opacity": -1})"), {"\"opacity\""}},
      {"colour too short", inRoot(R"({"class": "Node", "color": "#12345"})"), {"\"color\"", "#RRGGBB"}},
      {"colour by name", inRoot(R"({"class": "Node", "color": "red"})"), {"\"color\""}},
      {"colour not hex", inRoot(R"({"class": "Node", "color": "#12345G"})"), {"\"color\""}},
      {"position of one number", inRoot(R"({"class": "Node", "position": [1]})"), {"\"position\""}},
      {"position of three numbers", inRoot(R"({"class": "Node", "position": [1, 2, 3]})"), {"\"position\""}},
      {"bad percentage", inRoot(R"({"class": "Node", "position": ["abc%", 0]})"), {"\"position\""}},
      {"percentage without sign", inRoot(R"({"class": "Node", "position": ["50", 0]})"), {"\"position\""}},
      {"percentage in an anchor", inRoot(R"({"class": "Node", "anchor": ["50%", 0]})"), {"\"anchor\""}},
      {"visible as text", inRoot(R"({"class": "Node", "visible": "yes"})"), {"\"visible\"", "true or false"}},
      {"scale as text", inRoot(R"({"class": "Node", "scale": "2"})"), {"\"scale\"", "number"}},
      {"scale beyond a float", inRoot(R"({"class": "Node", "scale": 1e300})"), {"\"scale\"", "number"}},
      {"position beyond a float", inRoot(R"({"class": "Node", "position": [0, -1e300]})"), {"\"position\""}},
      {"percentage beyond a float", inRoot(R"({"class": "Node", "size": ["1e300%", 0]})"), {"\"size\""}},
      {"unknown alignment",
       inRoot(R"({"class": "TextLabel", "hAlign": "middle"})"),
       {"\"hAlign\"", "\"left\", \"center\", \"right\""}},
      {"unknown target",
       inRoot(R"({"class": "PushButton", "target": "parent"})"),
       {"\"target\"", "\"owner\""}},
      {"empty member", inRoot(R"({"class": "Node", "member": ""})"), {"\"member\""}},
      {"member not text", inRoot(R"({"class": "Node", "member": 4})"), {"\"member\""}},
      {"children not a list", inRoot(R"({"class": "Node", "children": {}})"), {"\"children\""}},
      {"menu holding a label",
       inRoot(R"({"class": "Menu", "children": [{"class": "TextLabel"}]})"),
       {"root.children[0].children[0]", "menu entries", "TextLabel"}},
      {"image entry without image",
       inRoot(R"({"class": "Menu", "children": [{"class": "ImageMenuEntry"}]})"),
       {"missing property \"normal\"", "ImageMenuEntry"}},
      {"sprite with frame and file",
       inRoot(R"({"class": "Sprite", "frame": "a", "file": "a.png"})"),
       {"\"frame\"", "\"file\"", "not both"}},
  };
}

TEST(LayoutParserTest, EachMistakeFailsTheFileAndIsNamed) {
  // The checks in this loop are EXPECTs, so one failing row does not hide those after it.
  for (const BadFile& bad : badFiles()) {
    SCOPED_TRACE(bad.what);
    std::string error;
    EXPECT_FALSE(LayoutParser::parse(bad.text, "Bad.ccbi", &error).has_value());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    EXPECT_EQ(error.rfind("Bad.ccbi: ", 0), 0u) << error;
    for (const std::string& mention : bad.mentions)
      EXPECT_NE(error.find(mention), std::string::npos) << error;
  }
}

TEST(LayoutParserTest, AcceptsEveryClassOfTheTable) {
  // These classes parse with no property at all. The two menu entry classes are tried inside a
  // Menu below, and ImageMenuEntry gets the "normal" image that it cannot do without.
  for (const char* cls : {"Node", "Layer", "SolidLayer", "Sprite", "TextLabel", "PushButton", "Menu"}) {
    SCOPED_TRACE(cls);
    std::string text = std::string(R"({"version": 1, "root": {"class": ")") + cls + R"("}})";
    EXPECT_TRUE(LayoutParser::parse(text, "Classes.ccbi").has_value());
  }
  EXPECT_TRUE(LayoutParser::parse(inRoot(R"({"class": "Menu", "children": [{"class": "MenuEntry"},
                                    {"class": "ImageMenuEntry", "normal": "a"}]})"),
                                  "Classes.ccbi")
                  .has_value());
}

// The text is well formed: 200 openings add an object and a list apiece, and 200 closings undo
// them. With the outer object and the innermost node that makes 402 levels of brackets, so depth
// is the only thing to refuse. The test asks for the file name in the error and leaves the rest of
// the wording open.
TEST(LayoutParserTest, DeepNestingFailsCleanly) {
  std::string text = R"({"version": 1, "root": )";
  for (int i = 0; i < 200; ++i) text += R"({"class": "Node", "children": [)";
  text += R"({"class": "Node"})";
  for (int i = 0; i < 200; ++i) text += "]}";
  text += "}";
  std::string error;
  EXPECT_FALSE(LayoutParser::parse(text, "Deep.ccbi", &error).has_value());
  EXPECT_NE(error.find("Deep.ccbi"), std::string::npos);
}

}  // namespace
}  // namespace engine
