// The result screen's online ranking against scripted replies of the local service: the time posted
// once with its figures, the player's place and the ranked count, the board's leader, both profile
// pictures, the ranking option, and every failed or malformed reply (the screen still shows).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture.h"
#include "engine/scene/TextLabel.h"
#include "screens/ResultOnlineFixture.h"
#include "support/LogCapture.h"
#include "support/Screenshots.h"

namespace result_test {
namespace {

using engine::testsupport::LogCapture;

// One element of the reply's "rankings" array. Place 1, value 980 and value2 52 are fixed here,
// and the leader rows checked further down expect exactly these figures; the score goes in as
// quoted text without any check, so a caller can pass "0" as well as a time.
std::string entry(const std::string& score, const std::string& image) {
  return R"({"ranks":{"ranking":1,"user_nickname":"Ace","score":")" + score +
         R"(","value":"980","value2":"52","image_url":")" + image + R"("}})";
}

/// A board reply: the player's entry (place, score) and the leader's.
std::string boardReply(int place, const std::string& myScore, int count, const std::string& leaderScore,
                       const std::string& myImage = "/img/me.png",
                       const std::string& leaderImage = Constant::RANKING::USER_DEF_IMAGE) {
  // The player's own value and value2 are fixed at 120 and 45, and the count is written as a bare
  // number. The leader is the sole element of "rankings", so it is also the first.
  return R"({"myBest":{"ranks":{"ranking":)" + std::to_string(place) + R"(,"score":")" + myScore +
         R"(","value":"120","value2":"45","image_url":")" + myImage + R"("}},"count":{"count":)" +
         std::to_string(count) + R"(},"rankings":[)" + entry(leaderScore, leaderImage) + "]}";
}

class RankingViewTest : public ResultOnlineTest {
 protected:
  // The body is sent as given whatever the status, and the content type stays image/png even for a
  // body that is no picture. That way a case can go wrong in just one respect: a valid PNG under
  // status 404, or HTML announced as a PNG.
  void scriptPicture(const std::string& path, const std::string& body, int status = 200) {
    fixtures::ScriptedReply picture;
    picture.status = status;
    picture.body = body;
    picture.contentType = "image/png";
    reply(path, picture);
  }
  /// Shows the result and lets the ranking exchange and the picture downloads finish.
  PlayResultScene* showAndSettle(const PlayResultScene::Figures& figures) {
    PlayResultScene* screen = show(figures);
    // The picture paths arrive inside the board reply, so a download can begin only after that
    // reply has been handled; several rounds cover these steps one after the other.
    for (int i = 0; i < 3; ++i) settle();
    return screen;
  }
  // Looks for the file name anywhere in the texture key, because the key may carry a folder in
  // front of it. A sprite without a texture counts as not showing the file.
  static bool showsFile(engine::Sprite* sprite, const std::string& file) {
    return sprite->getTexture() != nullptr && sprite->getTexture()->key().find(file) != std::string::npos;
  }
};

TEST_F(RankingViewTest, AClearIsPostedOnceAndShowsThePlaceTheCountAndTheLeader) {
  // The board's score 00:01:23.45 is 60 + 23.45 = 83.45 s, the very time of this clear. That match
  // is what lets place 12 appear; the next test changes only this score and the place stays
  // hidden.
  reply(boardPath(), boardReply(12, "00:01:23.45", 3456, "00:01:02.03"));
  scriptPicture("/img/me.png", online_test::pngBytes());
  start();
  PlayResultScene* screen = showAndSettle(clear(83.45));
  ASSERT_NE(screen, nullptr);
  const auto posts = service.replies().seen(boardPath());
  ASSERT_EQ(posts.size(), 1u);
  // The score is the time at float precision: 83.45 has no exact float, the nearest is about
  // 83.4499969, and six decimals of it give 83.449997. A post carries "reg" with the figures,
  // whereas a mere fetch carries "dummy" and the key.
  EXPECT_EQ(posts[0].form, (engine::HttpFields{{"reg", "1"},
                                               {"access_key", Constant::RANKING::ACCESS_KEY},
                                               {"score", "83.449997"},
                                               {"value", "120"},
                                               {"value2", "45"},
                                               {"key", "4002"}}));
  EXPECT_TRUE(screen->rankingBack->isVisible());
  // Place and count are drawn with different digit pictures, hence the two prefixes, and the slash
  // belongs to the count's row.
  EXPECT_EQ(shown(screen->mRankSprites, "text2_l_"), "12");
  EXPECT_EQ(shown(screen->mCountSprites, "textp_s_"), "/3456");
  EXPECT_EQ(screen->mRankSprites.back()->getColor(), engine::Color3B(102, 76, 0));
  EXPECT_EQ(shown(screen->mLeaderSprites[0], "text2_l_"), "01:02.03") << "the leading 00: is dropped";
  // Row 0 of the leader is the time; rows 1 and 2 are the value and value2 that entry() writes.
  EXPECT_EQ(shown(screen->mLeaderSprites[1], "text2_l_"), "980");
  EXPECT_EQ(shown(screen->mLeaderSprites[2], "text2_l_"), "52");
  EXPECT_TRUE(screen->campImage->isVisible());
  EXPECT_TRUE(screen->myImage->isVisible());
  EXPECT_TRUE(showsFile(screen->myImage, "myImage.png")) << "the player's picture was downloaded";
  EXPECT_EQ(sent(Constant::RANKING::USER_DEF_IMAGE), 0u) << "the default picture is never fetched";
  // Runs the screen on well after the exchange is over, so that a second post from a later frame
  // would be counted.
  frames(200);
  EXPECT_EQ(sent(boardPath()), 1u) << "posted once";
}

TEST_F(RankingViewTest, AnOlderBetterTimeShowsNoPlaceButStillTheLeader) {
  // The board keeps 00:01:20.10, that is 80.10 s, which beats the 83.45 s just played. Place 12
  // therefore belongs to an earlier game and must not be shown beside this time.
  reply(boardPath(), boardReply(12, "00:01:20.10", 3456, "00:01:02.03"));
  start();
  PlayResultScene* screen = showAndSettle(clear(83.45));
  EXPECT_FALSE(screen->rankingBack->isVisible());
  EXPECT_EQ(shown(screen->mLeaderSprites[0], "text2_l_"), "01:02.03");
}

TEST_F(RankingViewTest, WithTheRankingOptionOffTheTimeIsPostedAndOnlyThePlayersPictureShows) {
  // The option governs what is shown, not what is sent: the post is still counted once below, and
  // the reply is still read for the player's picture.
  GameOptions::getInstance()->rankingEnabled = false;
  reply(boardPath(), boardReply(12, "00:01:23.45", 3456, "00:01:02.03"));
  scriptPicture("/img/me.png", online_test::pngBytes());
  start();
  PlayResultScene* screen = showAndSettle(clear(83.45));
  EXPECT_EQ(sent(boardPath()), 1u);
  EXPECT_FALSE(screen->rankingBack->isVisible());
  EXPECT_FALSE(screen->campParent->isVisible());
  EXPECT_FALSE(screen->campImage->isVisible());
  // Empty means that the leader's digits were not even created, which is more than their parent
  // being hidden.
  EXPECT_TRUE(screen->mLeaderSprites[0].empty());
  EXPECT_TRUE(showsFile(screen->myImage, "myImage.png"));
}

TEST_F(RankingViewTest, AClearAlreadyPostedTodayOnlyFetchesTheBoard) {
  // Place 1 and a score equal to the time played would be enough to show the place after a post,
  // so it stays hidden here only because nothing was registered.
  reply(boardPath(), boardReply(1, "00:01:23.45", 9, "00:01:23.45"));
  start();
  PlayResultScene::Figures figures = clear(83.45);
  figures.registerRanking = false;
  PlayResultScene* screen = showAndSettle(figures);
  // at(0) throws when no request came, which fails the test instead of reading past the end.
  EXPECT_EQ(service.replies().seen(boardPath()).at(0).form,
            (engine::HttpFields{{"dummy", "2"}, {"key", "4002"}}));
  EXPECT_FALSE(screen->rankingBack->isVisible()) << "a fetch shows no place";
  EXPECT_EQ(shown(screen->mLeaderSprites[0], "text2_l_"), "01:23.45");
}

TEST_F(RankingViewTest, AnUnmeasuredTimeSendsNothing) {
  // A reply is scripted although none should be asked for, so that a request would reach a known
  // path and be counted. A time of 0 stops the fetch as well as the post.
  reply(boardPath(), boardReply(1, "0", 1, "0"));
  start();
  showAndSettle(clear(0));
  EXPECT_EQ(sent(boardPath()), 0u);
}

TEST_F(RankingViewTest, WithoutAServiceOrWithABadReplyTheScreenShowsWithoutTheRanking) {
  struct Case {
    const char* name;
    // Without a value the service is started offline instead of being given a reply.
    std::optional<fixtures::ScriptedReply> reply;
  };
  auto json = [](const std::string& body, int status = 200) {
    fixtures::ScriptedReply r;
    r.status = status;
    r.body = body;
    return r;
  };
  fixtures::ScriptedReply truncated = json(boardReply(12, "00:01:23.45", 3456, "00:01:02.03"));
  // The document itself is well formed, so being cut short is the only thing wrong with this
  // reply.
  truncated.sendOnly = 40;
  std::string huge = R"({"rankings":[)";
  // Each entry is about 120 bytes, so the body exceeds 2 MB. The array gets its closing bracket
  // but the outer object does not: complete leader entries are there to be read, and still none
  // may be shown.
  for (int i = 0; i < 20000; ++i) huge += (i ? "," : "") + entry("00:00:01.00", "/img/x.png");
  huge += "]";  // never closed: a cut document
  // The status 500 case carries a perfectly good board, so the status alone has to rule it out.
  const std::vector<Case> cases = {
      {"no service", std::nullopt},
      {"status 500", json(boardReply(12, "00:01:23.45", 3456, "00:01:02.03"), 500)},
      {"garbage", json("Service Unavailable")},
      {"truncated", truncated},
      {"huge and unclosed", json(huge)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stopping and clearing gives each case its own scripted reply and its own request count;
    // otherwise the check for one post would add up over the cases.
    service.stop();
    service.replies().clear();
    if (c.reply) {
      reply(boardPath(), *c.reply);
      start();
    } else {
      ASSERT_TRUE(service.startOffline());
    }
    // Created inside the loop and before the screen is shown, so the message found below comes
    // from this case and not from an earlier one.
    LogCapture log;
    PlayResultScene* screen = showAndSettle(clear(83.45));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(PlayResultScene::getCurrentScene(), screen) << "the result screen is up";
    EXPECT_FALSE(screen->rankingBack->isVisible());
    EXPECT_TRUE(screen->mRankSprites.empty());
    EXPECT_TRUE(screen->mLeaderSprites[0].empty());
    EXPECT_TRUE(log.has("no ranking answer")) << log.text();
    // A failed post is not tried again. The offline case is left out because no service is there
    // to count requests.
    if (c.reply) {
      EXPECT_EQ(sent(boardPath()), 1u) << "not posted twice";
    }
  }
}

TEST_F(RankingViewTest, MalformedEntriesFallBackToTheirDefaults) {
  // These replies are complete JSON, unlike those of the test above; single parts are missing or
  // of the wrong type. An empty leaderTime means no leader row at all, while "..." stands for a
  // leader whose "ranks" object exists but holds no usable score.
  struct Case {
    const char* name;
    std::string body;
    bool place;
    std::string leaderTime;
  };
  // The place is accepted as the text "4" as well as a number, but not as an object. Place 1000
  // stays hidden although its score matches the time played.
  const std::vector<Case> cases = {
      {"no rankings", R"({"myBest":{"ranks":{"ranking":3,"score":"00:01:23.45"}},"count":{"count":9}})", true,
       ""},
      {"rankings not an array", R"({"rankings":{"ranks":{"score":"00:00:10.00"}}})", false, ""},
      {"leader without ranks", R"({"rankings":[{"x":1}]})", false, ""},
      {"leader score missing", R"({"rankings":[{"ranks":{}}]})", false, "..."},
      {"leader score empty", R"({"rankings":[{"ranks":{"score":""}}]})", false, "..."},
      {"leader score of another type", R"({"rankings":[{"ranks":{"score":[1,2]}}]})", false, "..."},
      {"place as text", R"({"myBest":{"ranks":{"ranking":"4","score":"00:01:23.45"}},"count":{"count":9}})",
       true, ""},
      {"place as an object", R"({"myBest":{"ranks":{"ranking":{},"score":"00:01:23.45"}}})", false, ""},
      {"place 1000", R"({"myBest":{"ranks":{"ranking":1000,"score":"00:01:23.45"}},"count":{"count":2000}})",
       false, ""},
      {"not an object", R"([1,2,3])", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.stop();
    service.replies().clear();
    reply(boardPath(), c.body);
    start();
    PlayResultScene* screen = showAndSettle(clear(83.45));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->rankingBack->isVisible(), c.place);
    EXPECT_EQ(shown(screen->mLeaderSprites[0], "text2_l_"), c.leaderTime);
  }
}

TEST_F(RankingViewTest, PicturesAreTakenOnlyFromTheRankingRootAndOnlyWhenTheyDecode) {
  struct Case {
    const char* name;
    std::string imageUrl;
    int status;
    std::string body;
    bool taken;
  };
  const std::string png = online_test::pngBytes();
  // In a URL the text before an @ is user information, so a path starting with @ and joined
  // directly to the ranking root would name a different host. That case has to be refused before
  // any request is made.
  const std::vector<Case> cases = {
      {"a picture", "/img/me.png", 200, png, true},
      {"not an image", "/img/me.png", 200, "<html/>", false},
      {"status 404", "/img/me.png", 404, png, false},
      {"a path to another host", "@evil.example/me.png", 200, png, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.stop();
    service.replies().clear();
    // The picture is stored under the same file name in each case, so a texture still cached from
    // an earlier case would look like a fresh download.
    engine::TextureStore::instance().removeAll();
    const std::string file = MyHelpers::getWritablePath() + "myImage.png";
    // A marker that is no picture. The temporary stream closes at the end of this statement, so
    // the file is complete before the screen can read or replace it.
    std::ofstream(file, std::ios::binary) << "old";
    reply(boardPath(), boardReply(12, "00:01:23.45", 3456, "00:01:02.03", c.imageUrl));
    scriptPicture("/img/me.png", c.body, c.status);
    start();
    PlayResultScene* screen = showAndSettle(clear(83.45));
    EXPECT_EQ(showsFile(screen->myImage, "myImage.png"), c.taken);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk == "old", !c.taken) << "a picture that is not taken leaves the old file";
    if (c.imageUrl.front() != '/') {
      EXPECT_EQ(sent("/img/me.png"), 0u);
    }
  }
}

TEST_F(RankingViewTest, AReplyForAScreenThatHasGoneIsDropped) {
  fixtures::ScriptedReply slow;
  slow.body = boardReply(12, "00:01:23.45", 3456, "00:01:02.03");
  // The delay keeps the answer back until the second screen has been shown.
  slow.delay = std::chrono::milliseconds(150);
  reply(boardPath(), slow);
  start();
  // The reference keeps the first screen alive after its scene has been replaced; without it the
  // checks at the end could read a destroyed object.
  engine::Ref<PlayResultScene> first(show(clear(83.45)));
  show(clear(90.0));  // a later screen takes the current pointer
  for (int i = 0; i < 3; ++i) settle();
  EXPECT_TRUE(first->mRankSprites.empty()) << "the first screen took nothing";
  EXPECT_TRUE(first->mLeaderSprites[0].empty());
}

TEST_F(RankingViewTest, APictureOfTheRankingInBothLanguages) {
  // Text is measured with the real font while the pictures are drawn. The measurer is global, so
  // it is taken out again at the end of the test.
  ASSERT_TRUE(engine::installFontMeasurer());
  const std::string board = boardReply(12, "00:01:23.45", 3456, "00:01:02.03", "/img/me.png", "/img/ace.png");
  reply(boardPath(), board);
  // The board's path depends on the language, so the same reply is scripted a second time for the
  // Japanese round of the loop.
  reply("/ranking/ja/12345/362/5/leader_board_f_key/", board);
  scriptPicture("/img/me.png", online_test::pngBytes());
  scriptPicture("/img/ace.png", online_test::pngBytes());
  start();
  for (auto [language, name] :
       {std::pair{engine::Language::English, "en"}, std::pair{engine::Language::Japanese, "ja"}}) {
    SCOPED_TRACE(name);
    // The language is set before the strings are reset, so that they are looked up anew in that
    // language.
    engine::Device::setLanguage(language);
    LocalizedStrings::reset();
    PlayResultScene* screen = showAndSettle(clear(83.45));
    ASSERT_NE(screen, nullptr);
    frames(40);
    EXPECT_TRUE(screen->rankingBack->isVisible());
    // The picture is meant for looking at: the test checks that it can be drawn and saved, and
    // compares no pixels.
    engine::Ref<engine::Image> image(
        engine::Renderer::render(engine::Runtime::instance().runningScene(), 640, 1136, 2));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->savePng(
        (engine::testsupport::screenshotFolder() / (std::string("PlayResultRanking_") + name + ".png"))
            .string(),
        false));
  }
  engine::TextLabel::setMeasurer({});
}

}  // namespace
}  // namespace result_test
