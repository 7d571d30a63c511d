// The sheet manifest: statements expand into the frame names the game asks for; bad lines name their line.
#include "tools/sheets/SheetManifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Keeps the manifest's order and any repeats, so comparing the result with a list also checks the
// order in which statements expand.
std::vector<std::string> frameNames(const sheets::SheetSpec& sheet) {
  std::vector<std::string> names;
  for (const auto& frame : sheet.frames) names.push_back(frame.name);
  return names;
}

// The result points into the manifest passed in and is valid only while that manifest lives; null
// means there is no such sheet.
const sheets::SheetSpec* findSheet(const sheets::Manifest& manifest, const std::string& name) {
  for (const auto& sheet : manifest.sheets) {
    if (sheet.name == name) return &sheet;
  }
  return nullptr;
}

TEST(SheetManifest, StatementsExpandIntoNamedFrames) {
  // One statement of each expanding kind. digits gives 0 to 9 and then the named marks, range
  // fills its pattern with each number from first to last, and frames gives one frame for each
  // trailing name. The comment after the sheet name must not become part of it.
  const auto manifest = sheets::parseManifest(
      "sheet S  # comment\n"
      "digits text2_l_%d 16 24 colon period\n"
      "range settings_themes_thumbnail_cardback_%02d 1 2 60 80 panel\n"
      "frames 10 10 spot a b\n"
      "frame btn_next_ja 120 40 button Next\\nPage\n");
  ASSERT_TRUE(manifest);
  ASSERT_EQ(manifest->sheets.size(), 1u);
  const std::vector<std::string> names = frameNames(manifest->sheets[0]);
  const std::vector<std::string> expected = {"text2_l_0",
                                             "text2_l_1",
                                             "text2_l_2",
                                             "text2_l_3",
                                             "text2_l_4",
                                             "text2_l_5",
                                             "text2_l_6",
                                             "text2_l_7",
                                             "text2_l_8",
                                             "text2_l_9",
                                             "text2_l_colon",
                                             "text2_l_period",
                                             "settings_themes_thumbnail_cardback_01",
                                             "settings_themes_thumbnail_cardback_02",
                                             "a",
                                             "b",
                                             "btn_next_ja"};
  EXPECT_EQ(names, expected);
  const auto& frames = manifest->sheets[0].frames;
  // The ten digits take indices 0 to 9, so index 10 is the first mark: its name ends in the word
  // "colon" while its text is the character itself.
  EXPECT_EQ(frames[10].text, ":");
  EXPECT_EQ(frames[3].text, "3");
  EXPECT_EQ(frames[14].text, "a");  // a frame without text shows its name
  // The manifest line holds a backslash and an n as two characters, and the parser turns them into
  // a real line break.
  EXPECT_EQ(frames.back().text, "Next\nPage");
  EXPECT_EQ(frames.back().style, sheets::FrameStyle::Button);
  EXPECT_FLOAT_EQ(frames.back().width, 120);
  EXPECT_FLOAT_EQ(frames.back().height, 40);
}

// One cards statement makes 52 frames, suit by suit with ranks 1 to 13, so a frame's index is suit
// * 13 + rank - 1. Index 13 + 11 = 24 is therefore rank 12 of the second suit, and 51 is the last
// rank of the last suit.
TEST(SheetManifest, CardsAreNamedBySuitLetterAndRankAndComeFromTheDeck) {
  const auto manifest = sheets::parseManifest("deck svg-standard/standard.svgz\nsheet card1\ncards 50 75\n");
  ASSERT_TRUE(manifest);
  const auto& frames = manifest->sheets[0].frames;
  ASSERT_EQ(frames.size(), 52u);
  EXPECT_EQ(frames[0].name, "crd_s_1");
  EXPECT_EQ(frames[13 + 11].name, "crd_h_12");
  EXPECT_EQ(frames[51].name, "crd_d_13");
  for (const auto& frame : frames) {
    EXPECT_EQ(frame.style, sheets::FrameStyle::CardFace) << frame.name;
    EXPECT_EQ(frame.deck, "svg-standard/standard.svgz") << frame.name;
  }
}

TEST(SheetManifest, BacksTakeTheLatestDeckAndTheirDesignFromTheirNumber) {
  // The deck changes in the middle of the sheet. Frames already read keep a.svg and only later
  // ones take b.svgz, so the order of statements matters in a manifest.
  const auto manifest = sheets::parseManifest(
      "deck a.svg\nsheet S\nrange card_back_%d 0 3 50 75 back\ndeck /decks/b.svgz\nframe one_back 50 75 "
      "back\n"
      "frame plain 10 10 panel\n");
  ASSERT_TRUE(manifest);
  const auto& frames = manifest->sheets[0].frames;
  ASSERT_EQ(frames.size(), 6u);
  // In a range the number put into the name is also the design, so card_back_2 has design 2.
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(frames[size_t(n)].design, n);
    EXPECT_EQ(frames[size_t(n)].deck, "a.svg");
  }
  // A back from a plain frame statement has no number to take, so its design stays 0.
  EXPECT_EQ(frames[4].design, 0);
  EXPECT_EQ(frames[4].deck, "/decks/b.svgz");
  EXPECT_EQ(frames[5].deck, "") << "only cards come from a deck";
}

// The fields are id, seconds and frequency. A frequency of 0 is accepted, whereas a length of 0 is
// refused in the bad-line cases below.
TEST(SheetManifest, SoundsAreRead) {
  const auto manifest = sheets::parseManifest("sound se_start 0.4 660\nsound bgm_02 2 0\n");
  ASSERT_TRUE(manifest);
  ASSERT_EQ(manifest->sounds.size(), 2u);
  EXPECT_EQ(manifest->sounds[0].id, "se_start");
  EXPECT_FLOAT_EQ(manifest->sounds[0].seconds, 0.4f);
  EXPECT_FLOAT_EQ(manifest->sounds[1].frequency, 0);
}

// Each text breaks one rule, and the fragment is the part of the message that must appear.
// Thumbnail targets may come later in the text, yet their errors must still give the line of the
// thumb statement, not the place where reading ended.
TEST(SheetManifest, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // Some fragments include the line number and others only the reason, so rewording a parser
  // message means changing its fragment here too.
  const Case cases[] = {
      {"frame a 1 1 panel\n", "line 1: \"frame\" before the first sheet"},
      {"sheet S\nframe a 1 1 plaid\n", "line 2: unknown style plaid"},
      {"sheet S\nframe a 0 10 panel\n", "line 2: bad frame size"},
      {"sheet S\nframe a x 10 panel\n", "line 2: bad frame size"},
      {"sheet S\nframe a 1 1 panel\nframe a 2 2 panel\n", "line 3: frame a twice"},
      {"sheet S\nsheet S\n", "line 2: sheet S twice"},
      {"sheet S\nrange name 1 3 1 1 panel\n", "has no %d"},
      {"sheet S\nrange n%d 3 1 1 1 panel\n", "bad range"},
      {"sheet S\ndigits n_%d 1 1 comma\n", "unknown digit mark comma"},
      {"sheet S\ndigits n 1 1\n", "has no %d"},
      {"sheet S\nwobble\n", "unknown statement \"wobble\""},
      {"sound ../x 1 1\n", "is not a plain id"},
      {"sound a 0 1\n", "bad sound a"},
      {"sheet S\ncards 50 75\n", "line 2: card frame crd_s_1 before a deck statement"},
      {"sheet S\nframe b 50 75 back\n", "line 2: card frame b before a deck statement"},
      {"deck\n", "line 1: deck needs one path"},
      {"deck a b\n", "line 1: deck needs one path"},
      {"sheet S\nframe t 60 80 thumb\n", "line 2: thumb t needs SHEET/FRAME"},
      {"sheet S\nframe x 1 1 clear\nframe t 60 80 thumb S/y\n", "line 3: thumb t shows S/y, which is not in"},
      {"sheet S\nframe t 60 80 thumb T/u\nsheet T\nframe u 60 80 thumb S/t\n",
       "line 2: thumb t shows another thumbnail"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left from an earlier one cannot satisfy the
    // search.
    std::string error;
    EXPECT_FALSE(sheets::parseManifest(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " gave: " << error;
  }
}

// Both thumbnails stand in the first sheet and name frames of sheets that follow, so targets can
// only be resolved once the later sheets have been read.
TEST(SheetManifest, AThumbnailShowsAFrameOfAnySheetEarlierOrLater) {
  const auto manifest = sheets::parseManifest(
      "sheet common\nframe thumb_back 60 80 thumb backs/card_back_2\nframe thumb_felt 60 80 thumb "
      "felts/pre_bg_3\n"
      "deck a.svg\nsheet backs\nrange card_back_%d 0 3 50 75 back\nsheet felts\nframe pre_bg_3 320 568 "
      "background\n");
  ASSERT_TRUE(manifest);
  const auto& thumbs = manifest->sheets[0].frames;
  // Checked with ASSERT because the next lines follow the pointer.
  ASSERT_TRUE(thumbs[0].shows);
  EXPECT_EQ(thumbs[0].shows->name, "card_back_2");
  EXPECT_EQ(thumbs[0].shows->design, 2) << "the back's colour comes along";
  EXPECT_EQ(thumbs[0].shows->deck, "a.svg");
  ASSERT_TRUE(thumbs[1].shows);
  EXPECT_EQ(thumbs[1].shows->style, sheets::FrameStyle::Background);
}

// The counterpart of the "frame a twice" case: names must be unique within a sheet, and lookups go
// by sheet first.
TEST(SheetManifest, FrameNamesMayRepeatOnlyAcrossSheets) {
  EXPECT_TRUE(sheets::parseManifest("sheet A\nframe x 1 1 panel\nsheet B\nframe x 1 1 panel\n"));
}

// The packaged manifest holds the sheets and frames the game and its layouts name.
TEST(PackagedManifest, HoldsTheNamedSheetsFramesAndSounds) {
  std::ifstream in(SHEETS_MANIFEST);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto manifest = sheets::parseManifest(text.str(), &error);
  // Stops here on a parse error, since everything below reads through the manifest.
  ASSERT_TRUE(manifest) << error;
  // Pairs of sheet and frame. This is a sample, not the full list: additional frames pass, while
  // renaming or dropping one of these fails.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"02_Common", "info_icon"},
      {"02_Common", "card_back_3"},
      {"02_Common", "crd_space_3_13"},
      {"02_Common", "s1crd_space_tableau"},
      {"02_Common", "text2_l_period"},
      {"02_Common", "textp_s_slash"},
      {"02_Common", "num_large_9"},
      {"02_Common", "icon_sound_off"},
      {"02_Common", "card_transparent"},
      {"02_Common", "settings_themes_thumbnail_background_04"},
      {"card1", "crd_s_1"},
      {"card2", "crd_d_13"},
      {"solitaire", "pause_btn_sound_on"},
      {"bg_common", "bg_common2"},
      {"bg_play04", "pre_bg_4_2"},
      {"png4444_2", "bg_result"},
      {"06_Deal_Select", "square_open2"},
      {"06_Deal_Select_b14", "square_bg02_04"},
      {"06_Deal_Select_b20", "square_bg02_10"},
      {"10_Walkthrough", "btn_next_en"},
      {"13_UserImage", "profile_userimage39"},
      {"tutorial2_en", "tutorial02b_en"},
  };
  for (const auto& [sheetName, frame] : expected) {
    const sheets::SheetSpec* sheet = findSheet(*manifest, sheetName);
    // A missing sheet ends the test because its frames are read next; a missing frame is only
    // recorded, so one run lists them all.
    ASSERT_NE(sheet, nullptr) << sheetName;
    const auto names = frameNames(*sheet);
    EXPECT_NE(std::find(names.begin(), names.end(), frame), names.end()) << sheetName << " lacks " << frame;
  }
  // Card faces and backs keep the sizes the game lays out, and come from one deck.
  for (const char* name : {"card1", "card2"}) {
    const sheets::SheetSpec* cards = findSheet(*manifest, name);
    ASSERT_NE(cards, nullptr) << name;
    ASSERT_EQ(cards->frames.size(), 52u) << name;
    // Size and deck are checked on every face, so a single frame that differs from the rest is
    // reported by its name.
    for (const auto& frame : cards->frames) {
      EXPECT_EQ(frame.style, sheets::FrameStyle::CardFace) << frame.name;
      EXPECT_EQ(frame.deck, "svg-standard/standard.svgz") << frame.name;
      EXPECT_FLOAT_EQ(frame.width, 50) << frame.name;
      EXPECT_FLOAT_EQ(frame.height, 75) << frame.name;
    }
  }
  const sheets::SheetSpec* common = findSheet(*manifest, "02_Common");
  ASSERT_NE(common, nullptr);
  int backs = 0;
  for (const auto& frame : common->frames) {
    if (frame.style != sheets::FrameStyle::CardBack) continue;
    // Ties the name to the design number the parser took from it: the frame with design 3 must be
    // card_back_3. Since names cannot repeat within a sheet, the backs also have different
    // designs.
    EXPECT_EQ(frame.name, "card_back_" + std::to_string(frame.design));
    EXPECT_EQ(frame.deck, "svg-standard/standard.svgz");
    EXPECT_FLOAT_EQ(frame.width, 50);
    EXPECT_FLOAT_EQ(frame.height, 75);
    ++backs;
  }
  // The loop passes without checking anything if the sheet has no backs, so the count is what
  // proves they are there.
  EXPECT_EQ(backs, 4) << "card_back_0 to card_back_3";
  const sheets::SheetSpec* users = findSheet(*manifest, "13_UserImage");
  ASSERT_NE(users, nullptr);
  // One picture plus the 36 numbered from 04 to 39 makes 37.
  EXPECT_EQ(users->frames.size(), 37u);  // "01", then "04" to "39"
  // Ids that must be present; further sounds in the manifest are allowed.
  const std::vector<std::string> sounds = {
      "se_bpop_2",     "se_bpop_1",         "se_start",     "se_result_clear", "se_soli_put_s",
      "se_soli_put_l", "se_soli_stockopen", "se_soli_move", "se_soli_cancel",  "se_soli_hint",
      "se_soli_undo",  "bgm_common",        "bgm_02"};
  for (const std::string& id : sounds) {
    // Only the id is looked for, so lengths and frequencies can change without touching this test.
    EXPECT_TRUE(std::any_of(manifest->sounds.begin(), manifest->sounds.end(),
                            [&](const sheets::SoundSpec& s) { return s.id == id; }))
        << id;
  }
}

}  // namespace
