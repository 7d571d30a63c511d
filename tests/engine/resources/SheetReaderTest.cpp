// Sheet descriptions: the geometry texts and the three frame layouts of texture-packer sheets.
#include "engine/resources/SheetReader.h"

#include "ResourcesTestSupport.h"

namespace engine::resources_test {
namespace {

// Feeds short hand-written texts to the sheet parser and checks both the values it reads and the
// reasons it gives for refusing. Geometry texts such as {{1,2},{30,40}} come first, because frame
// entries carry their rectangles, offsets and sizes in that form. plist and framesOf wrap a
// fragment into a full document, so a case shows little more than the part it varies. A refusal is
// an empty optional, and parseSheet also fills an error text. The last test holds a parsed sheet
// against the size of its image.
TEST(SheetTextTest, RectanglesPointsAndSizes) {
  EXPECT_EQ(parseRectText("{{1,2},{30,40}}"), Rect(1, 2, 30, 40));
  // Spaces around braces, commas and numbers are allowed, as are signs and exponents: 3e1 reads as
  // 30.
  EXPECT_EQ(parseRectText(" { { 1.5 , -2 } , { 3e1 , 4 } } "), Rect(1.5f, -2, 30, 4));
  EXPECT_EQ(parsePointText("{-1,2.25}"), Vec2(-1, 2.25f));
  EXPECT_EQ(parseSizeText("{64, 32}"), Size(64, 32));
  // The whole text has to match: a missing brace or comma, or a third pair, is refused instead of
  // being read as far as it goes. A nan is refused too, though number parsers commonly accept it.
  for (const char* bad : {"", "{}", "{1,2}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{a,2},{3,4}}",
                          "{{1,2},{3,4},{5,6}}", "{{1,2}{3,4}}", "{{1,2},{3,nan}}"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseRectText(bad).has_value());
  }
  // Points and sizes share one form, so the same bad texts must fail for both.
  for (const char* bad : {"", "{1}", "{1,2,3}", "1,2", "{1,x}", "{{1,2}}", "{inf,1}"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parsePointText(bad).has_value());
    EXPECT_FALSE(parseSizeText(bad).has_value());
  }
}

std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
         "</dict></plist>";
}

// frames holds key and dict pairs, one per frame. The metadata dict is present even when nothing
// is passed for it.
std::string framesOf(const std::string& frames, const std::string& metadata = "") {
  return plist("<key>frames</key><dict>" + frames + "</dict><key>metadata</key><dict>" + metadata +
               "</dict>");
}

TEST(SheetParseTest, OldestFormatUsesPlainNumbers) {
  auto sheet = parseSheet(framesOf(
      "<key>a</key><dict><key>x</key><integer>2</integer><key>y</key><integer>3</integer>"
      "<key>width</key><integer>4</integer><key>height</key><integer>5</integer>"
      "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>"
      "<key>originalWidth</key><integer>6</integer><key>originalHeight</key><integer>-7</integer></dict>"));
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->frames.size(), 1u);
  const SheetFrame& a = sheet->frames[0];
  EXPECT_EQ(a.rect, Rect(2, 3, 4, 5));
  EXPECT_EQ(a.offset, Vec2(0.5f, -1));
  // The height is given as -7 and read as 7: the sign of an original size is dropped in this
  // format.
  EXPECT_EQ(a.originalSize, Size(6, 7));
  EXPECT_FALSE(a.rotated);
}

TEST(SheetParseTest, MissingOffsetAndSourceSizeTakeDefaults) {
  auto sheet = parseSheet(framesOf("<key>a</key><dict><key>frame</key><string>{{0,0},{3,4}}</string></dict>",
                                   "<key>textureFileName</key><string>x.png</string>"));
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->frames[0].offset, Vec2());
  // Without a source size the frame counts as untrimmed, so its own 3 x 4 is used.
  EXPECT_EQ(sheet->frames[0].originalSize, Size(3, 4));
  EXPECT_EQ(sheet->imageNames, std::vector<std::string>{"x.png"});
}

TEST(SheetParseTest, MalformedDescriptionsSayWhy) {
  struct Case {
    const char* label;
    std::string text;
    // A fragment the error must contain, not the full message. For faults inside a frame it
    // includes the frame's key, so the author of a sheet can find the entry.
    const char* reason;
  };
  // The truncated case keeps 60 characters, which is exactly the XML declaration and the opening
  // plist tag. The offset and source size cases have a valid rectangle, so only the named field
  // can cause the refusal. An empty frames dict fails just as a missing one does.
  const std::vector<Case> cases = {
      {"not xml", "{\"frames\": {}}", "not a property list"},
      {"truncated", framesOf("<key>a</key><dict>").substr(0, 60), "not a property list"},
      {"no frames", plist("<key>metadata</key><dict/>"), "frames"},
      {"empty frames", framesOf(""), "frames"},
      {"frames not a dict", plist("<key>frames</key><array/>"), "frames"},
      {"frame not a dict", framesOf("<key>a</key><string>{{0,0},{1,1}}</string>"), "frame a"},
      {"no rectangle", framesOf("<key>a</key><dict><key>offset</key><string>{0,0}</string></dict>"),
       "frame a"},
      {"bad rectangle", framesOf("<key>a</key><dict><key>frame</key><string>{{0,0},{1}}</string></dict>"),
       "frame a"},
      {"bad offset",
       framesOf("<key>b</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
                "<key>offset</key><string>zero</string></dict>"),
       "frame b"},
      {"bad source size",
       framesOf("<key>c</key><dict><key>textureRect</key><string>{{0,0},{1,1}}</string>"
                "<key>spriteSourceSize</key><string>{1}</string></dict>"),
       "frame c"},
      {"negative size", framesOf("<key>d</key><dict><key>frame</key><string>{{0,0},{-1,1}}</string></dict>"),
       "frame d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    EXPECT_FALSE(parseSheet(c.text, &error).has_value());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(SheetParseTest, FramesMustFitTheImage) {
  // The rectangle is stored as 12 x 4 but rotated, so it covers 4 x 12 in the image: x from 4 to 8
  // and y from 0 to 12, an exact fit for 8 x 12.
  auto sheet =
      parseSheet(framesOf("<key>wide</key><dict><key>frame</key><string>{{4,0},{12,4}}</string><key>rotated</"
                          "key><true/></dict>"));
  ASSERT_TRUE(sheet);
  std::string error;
  EXPECT_TRUE(framesFitImage(*sheet, 8, 12, &error)) << "rotated: 4 wide and 12 high in the image";
  // Ignoring the rotation would make this pass, since 4 + 12 = 16. Rotated, the frame needs a
  // height of 12 and has only 4.
  EXPECT_FALSE(framesFitImage(*sheet, 16, 4, &error));
  EXPECT_NE(error.find("wide"), std::string::npos);
  // A negative origin is refused however large the image is. The call below also shows that the
  // error argument can be left out.
  sheet->frames[0].rect.origin.x = -1;
  EXPECT_FALSE(framesFitImage(*sheet, 100, 100));
}

}  // namespace
}  // namespace engine::resources_test
