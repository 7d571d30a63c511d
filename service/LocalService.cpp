// Start-up and shut-down of the local service: database first, then routes, then the listener.
#include "service/LocalService.h"

#include "engine/log/Log.h"

namespace service {

LocalService::LocalService(TestRoutes testRoutes) : mTestRoutes(testRoutes) {}

LocalService::~LocalService() {
  stop();
}

void LocalService::addRouteGroup(RouteGroup group) {
  mExtraGroups.push_back(group);
}

int LocalService::start(int requestedPort, const std::string& sqlitePath) {
  if (isRunning()) return port();
  if (!mDb.open(sqlitePath)) return 0;
  RouteContext context{mServer, mDb};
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
  int bound = mServer.start(requestedPort);
  if (bound == 0) {
    mDb.close();
    return 0;
  }
  engine::log(engine::LogPriority::Info, "service", "listening on 127.0.0.1:" + std::to_string(bound));
  return bound;
}

void LocalService::stop() {
  mServer.stop();
  mDb.close();
}

std::string LocalService::baseUrl() const {
  if (!isRunning()) return std::string();
  return "http://127.0.0.1:" + std::to_string(port());
}

}  // namespace service
