// The backup document read back from the account cloud: its text is checked as a whole before
// anything of it is applied. Whatever the text holds, a document the check accepts names only keys
// the app backs up, with clear records that read completely, and a user id of its own.
#include <picojson.h>

#include "Classes/foundation/Constant.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "FuzzSupport.h"
#include "engine/json/JsonValue.h"

namespace {

bool startsWithAny(const std::string& key, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes) {
    if (key.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::silenceLog(), true);
  (void)quiet;
  picojson::value document;
  // The app's own reader: numbers out of range and whatever the parser throws are refusals.
  if (!engine::parseJsonValue(fuzz::text(data, size), document, "fuzz backup", engine::JsonTop::Object))
    return 0;
  const picojson::object& members = document.get<picojson::object>();
  const bool clearRecordsRead = PlayScene::checkClearRecords(members);
  if (!GameUser::isRestorableDocument(members)) return 0;
  fuzz::require(clearRecordsRead, "a document with unreadable clear records was accepted");
  for (const auto& member : members) {
    fuzz::require(startsWithAny(member.first, Constant::MY_USER_DEFAULT_KEY_PREFIX_LIST) ||
                      startsWithAny(member.first, Constant::MY_USER_DEFAULT_KEY_NO_RESTORE_PREFIX_LIST),
                  "a key the app does not back up was accepted");
  }
  const auto id = members.find("userId");
  fuzz::require(id != members.end() && id->second.is<std::string>() && !id->second.get<std::string>().empty(),
                "a document without a user id was accepted");
  return 0;
}
