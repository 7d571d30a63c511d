// The ranking profile: read and edited by user id; a PNG picture uploaded, then served under an
// address that does not hold the id; refusals change nothing.
#include <gtest/gtest.h>

#include "tests/service/RouteClient.h"

namespace {

using routeclient::Form;
using routeclient::kRankingKey;
using routeclient::kWapiKey;

// Drives the profile routes of an in-process service over loopback and checks both the HTTP
// replies and the users row behind them. A test registers a player first, because the returned id
// forms the request paths and the key for reading columns. Edits and plain reads go to the same
// path and differ by the edit field. Refusal tests send their bad requests, then look at the
// database, so a reply with the right status that still wrote something fails.
class ProfileRoutesTest : public routeclient::RoutesTest {
 protected:
  static std::string profilePath(const std::string& userId) {
    return "/ranking/en/" + userId + "/profile_edit/";
  }
  static std::string picturePath(const std::string& userId) {
    return "/ranking/en/" + userId + "/profile_image/";
  }
  picojson::value profile(const std::string& userId) {
    return json(post(profilePath(userId), {{"json", "1"}}));
  }
  rawclient::Answer upload(const std::string& userId, const std::string& bytes) {
    return routeclient::postBody(localService().port(), picturePath(userId), bytes, "image/png");
  }
  // The value must be a string: picojson's get throws on another type, so a reply of a different
  // shape ends the test instead of comparing equal to something.
  static std::string user(const picojson::value& reply, const char* member) {
    return reply.get("user").get("User").get(member).get<std::string>();
  }
  // The column name is joined into the SQL because a placeholder can bind only values; pass
  // literals here. "(none)" marks an absent row and so differs from a column that holds an empty
  // string.
  std::string stored(const std::string& userId, const char* column) {
    std::vector<service::SqlRow> found;
    localService().get().db().run(std::string("SELECT ") + column + " FROM users WHERE user_id = ?", {userId},
                                  &found);
    return found.empty() ? "(none)" : std::get<std::string>(found[0][0]);
  }
  // The length 8 is the PNG signature alone, so png(300) is 308 bytes. The filler is not real
  // image data.
  static std::string png(size_t extra) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + std::string(extra, 'p');
  }
};

TEST_F(ProfileRoutesTest, AProfileIsReadAndEdited) {
  const std::string id = registerPlayer("Taro", "JPN");
  const picojson::value read = profile(id);
  EXPECT_EQ(user(read, "nickname"), "Taro");
  EXPECT_EQ(user(read, "country_name"), "JPN");
  EXPECT_EQ(user(read, "image_url"), "/common/img/appicon/user_def_halvanis.png");

  const picojson::value edited =
      json(post(profilePath(id), {{"json", "1"}, {"edit", "1"}, {"nickname", "Hana"}, {"country", "---"}}));
  EXPECT_EQ(user(edited, "nickname"), "Hana");
  EXPECT_EQ(user(edited, "country_name"), "---");
  // A second read shows that the edit was stored and not merely echoed in the edit's own reply.
  EXPECT_EQ(user(profile(id), "nickname"), "Hana");
}

TEST_F(ProfileRoutesTest, BadEditsAndUnknownPlayersChangeNothing) {
  const std::string id = registerPlayer("Taro", "JPN");
  struct Case {
    const char* why;
    std::string path;
    Form form;
    int status;
  };
  // Each bad edit pairs its bad field with a valid new value, such as "Hana" with "France", so a
  // write made before the checks finish would show in the row. 12345 has five digits while issued
  // ids have ten, so it cannot match a player.
  const std::vector<Case> cases = {
      {"no json field", profilePath(id), {{"edit", "1"}, {"nickname", "Hana"}, {"country", "FRA"}}, 400},
      {"empty nickname",
       profilePath(id),
       {{"json", "1"}, {"edit", "1"}, {"nickname", ""}, {"country", "FRA"}},
       400},
      {"bad country",
       profilePath(id),
       {{"json", "1"}, {"edit", "1"}, {"nickname", "Hana"}, {"country", "France"}},
       400},
      {"oversized nickname",
       profilePath(id),
       {{"json", "1"}, {"edit", "1"}, {"nickname", std::string(1 << 20, 'a')}, {"country", "FRA"}},
       400},
      {"unknown player",
       profilePath("12345"),
       {{"json", "1"}, {"edit", "1"}, {"nickname", "Hana"}, {"country", "FRA"}},
       404},
      {"empty id", profilePath(""), {{"json", "1"}}, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(post(c.path, c.form).status, c.status);
  }
  EXPECT_EQ(stored(id, "nickname"), "Taro");
  EXPECT_EQ(stored(id, "country"), "JPN");
  // Still one row: the edit for 12345 must not create a player.
  EXPECT_EQ(rows("users"), 1);
}

TEST_F(ProfileRoutesTest, AnUploadedPictureIsServedUnderItsTokenNotTheId) {
  const std::string id = registerPlayer("Taro");
  const std::string picture = png(300);
  ASSERT_EQ(upload(id, picture).status, 200);
  const std::string address = user(profile(id), "image_url");
  // rfind with position 0 matches only at the start, which makes this a prefix test.
  EXPECT_EQ(address.rfind("/ranking/image/", 0), 0u) << address;
  EXPECT_EQ(address.find(id), std::string::npos) << "the id is the player's credential";
  // The query string must not take part in finding the picture.
  const rawclient::Answer served = routeclient::get(localService().port(), address + "?dummy=12");
  EXPECT_EQ(served.status, 200);
  EXPECT_NE(served.head.find("Content-Type: image/png"), std::string::npos);
  EXPECT_EQ(served.body, picture);
  EXPECT_EQ(routeclient::get(localService().port(), "/ranking/image/0000.png").status, 404);
}

TEST_F(ProfileRoutesTest, PicturesThatAreNotPngOrTooLargeAreRefused) {
  const std::string id = registerPlayer("Taro");
  EXPECT_EQ(upload(id, "GIF89a....").status, 400);
  EXPECT_EQ(upload(id, png(0)).status, 400) << "a signature alone";
  // 1 MiB of filler plus the signature makes 1,048,584 bytes, and the expected status is 413, not
  // the 400 given for bad content.
  EXPECT_EQ(upload(id, png(1024 * 1024)).status, 413);
  EXPECT_EQ(upload("12345", png(10)).status, 404);
  EXPECT_EQ(stored(id, "picture"), "");
  EXPECT_EQ(user(profile(id), "image_url"), "/common/img/appicon/user_def_halvanis.png");
}

}  // namespace
