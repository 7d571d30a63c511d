// Start-up and shut-down of the local service: database first, then routes, then the listener.
#include "service/LocalService.h"

#include <fstream>
#include <iterator>

#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "service/DealSolutions.h"

namespace service {

LocalService::LocalService(TestRoutes testRoutes) : mTestRoutes(testRoutes) {}

// Stopping here closes the listener and the database even when the owner never called stop();
// after an earlier stop() it is harmless.
LocalService::~LocalService() {
  stop();
}

void LocalService::addRouteGroup(RouteGroup group) {
  mExtraGroups.push_back(group);
}

// A second call while running changes nothing: it ignores both arguments and answers the port
// already bound. Every failing step after the open closes the database again, so 0 means nothing
// is left open.
int LocalService::start(int requestedPort, const std::string& sqlitePath) {
  if (isRunning()) return port();
  if (!mDb.open(sqlitePath)) return 0;
  RouteContext context{mServer, mDb, mAccessKey, mRankingAccessKey};
  // All routes are registered before the listener starts, so the first request already finds them.
  for (const RouteGroupEntry& entry : builtInRouteGroups()) {
    switch (entry.scope) {
      case RouteScope::Always:
        entry.add(context);
        break;
      case RouteScope::TestOnly:
        if (mTestRoutes == TestRoutes::Enabled) entry.add(context);
        break;
    }
  }
  for (RouteGroup group : mExtraGroups) group(context);
  // Without a solutions path the seeding is skipped and start-up goes on; with one, a failed copy
  // ends the start.
  if (!mSolutionsSource.empty() && !seedDealSolutions(mDb, mSolutionsSource)) {
    mDb.close();
    return 0;
  }
  int bound = mServer.start(requestedPort);
  if (bound == 0) {
    mDb.close();
    return 0;
  }
  engine::log(engine::LogPriority::Info, "service", "listening on 127.0.0.1:" + std::to_string(bound));
  return bound;
}

// The server goes first because the route handlers hold a pointer to mDb and would otherwise query
// a closed database.
void LocalService::stop() {
  mServer.stop();
  mDb.close();
}

bool LocalService::scriptReply(const std::string& path, int status, const std::string& body,
                               double delaySeconds, const std::string& contentType) {
  return mServer.scriptedReplies().set(path, ScriptedReply{status, body, delaySeconds, contentType});
}

std::string LocalService::baseUrl() const {
  if (!isRunning()) return std::string();
  return "http://127.0.0.1:" + std::to_string(port());
}

std::string LocalService::readAccessKey(const std::string& settingsPath) {
  return readSettingsKey(settingsPath, "wapiAccessKey");
}

std::string LocalService::readSettingsKey(const std::string& settingsPath, const std::string& name) {
  std::ifstream in(settingsPath);
  if (!in) {
    engine::log(engine::LogPriority::Warn, "service", "settings file " + settingsPath + " cannot be read");
    return {};
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  picojson::value document;
  const std::string what = "settings file " + settingsPath;
  if (!engine::parseJsonValue(text, document, what, engine::JsonTop::Object)) return {};
  const picojson::value& keys = document.get("keys");
  // "keys" is tested to be an object before a member is looked up, since picojson allows get(name)
  // only on objects. A missing name yields a null value, which fails the string test and gives the
  // empty result.
  if (!keys.is<picojson::object>() || !keys.get(name).is<std::string>()) return {};
  return keys.get(name).get<std::string>();
}

}  // namespace service
