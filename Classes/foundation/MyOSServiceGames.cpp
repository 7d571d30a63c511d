// The platform calls of the OS game service: sign-in, leaderboards, achievements.
#include "MyOSService.h"

#include <string>

#include "MyOSServiceMethods.h"
#include "engine/jni/JavaCall.h"

using engine::JavaCall;

void MyOSService::signInGoogle() {
  JavaCall::callVoid(JavaMethods::signInGoogle);
}

void MyOSService::signOutGoogle() {
  JavaCall::callVoid(JavaMethods::signOutGoogle);
}

void MyOSService::showWorldRanking(int first, int second) {
  // The Java method takes two strings, so the numbers travel as text. A second value of zero or
  // less becomes an empty string: (3, 5) sends "3" and "5", while (3, 0) sends "3" and "".
  const std::string secondText = second > 0 ? std::to_string(second) : std::string();
  JavaCall::callVoid(JavaMethods::startLeaderBoardActivity, {std::to_string(first), secondText});
}

void MyOSService::showWorldRankingAndRegisterScore(int first, const std::string& second) {
  JavaCall::callVoid(JavaMethods::startLeaderBoardActivityAndRegisterScore, {std::to_string(first), second});
}

void MyOSService::showOSLeaderBoard(const std::string& id) {
  JavaCall::callVoid(JavaMethods::showGoogleLeaderBoard, {id});
}

void MyOSService::showOSAchivementList() {
  JavaCall::callVoid(JavaMethods::showGoogleAchivement);
}

// The argument type picks the overload: int is a plain score, double is seconds and long long
// takes the 64-bit Java method. A plain long matches none of them exactly and does not compile
// without a cast.
void MyOSService::postScoreToOSRanking(const std::string& id, int score) {
  JavaCall::callVoid(JavaMethods::postToGoogleLeaderBoard, {id, score});
}

void MyOSService::postScoreToOSRanking(const std::string& id, double seconds) {
  // Sends whole milliseconds, cut toward zero: 12.3456 seconds becomes 12345. The product must fit
  // an int, which holds up to about 2,147,483 seconds.
  postScoreToOSRanking(id, static_cast<int>(seconds * 1000.0));
}

void MyOSService::postScoreToOSRanking(const std::string& id, long long score) {
  JavaCall::callVoid(JavaMethods::postToGoogleLeaderBoardLong, {id, score});
}

void MyOSService::reportOSAchievementItem(const std::string& id, double percent, bool incremental) {
  if (incremental) {
    // NOTE: the threshold is the single-precision 0.1 widened (0.10000000149011612).
    if (percent >= static_cast<double>(0.1f)) {
      // Tenths of a percent are sent, so 12.5 becomes 125. The threshold ensures that at least 1
      // is sent.
      JavaCall::callVoid(JavaMethods::incrementAchievementItem, {id, static_cast<int>(percent * 10)});
    }
    return;
  }
  // A non-incremental item has no partial progress: 99.9 sends nothing.
  if (percent >= 100) JavaCall::callVoid(JavaMethods::unlockAchievementItem, {id});
}
