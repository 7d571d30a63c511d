// What the local service answers a new player's first run in the host runs: the registration and
// the server time, set on the script before the service starts.
#pragma once

#include "Classes/foundation/Constant.h"
#include "fixtures/ScriptedService.h"

namespace host_e2e {

inline void answerFirstRun(fixtures::ScriptedService& service) {
  fixtures::ScriptedReply registered;
  registered.body = R"({"ret":0,"userId":"12345"})";
  service.replies().set(Constant::WAPI::WAPI_REG_USER, registered);
  fixtures::ScriptedReply time;
  time.body = R"({"ret":0,"date":"2014-05-06","time":"12:34:56"})";
  service.replies().set(Constant::WAPI::WAPI_GET_TIME, time);
}

}  // namespace host_e2e
