// The local stand-in of the web service: an HTTP server on 127.0.0.1 backed by a SQLite file.
#pragma once

#include <string>
#include <vector>

#include "service/HttpServer.h"
#include "service/Routes.h"
#include "service/ServiceDb.h"

namespace service {

/// Whether the "/test/..." endpoints are served next to the service's own ones.
enum class TestRoutes { Enabled, Disabled };

class LocalService {
 public:
  explicit LocalService(TestRoutes testRoutes = TestRoutes::Enabled);
  ~LocalService();
  LocalService(const LocalService&) = delete;
  LocalService& operator=(const LocalService&) = delete;

  /// Adds an endpoint group besides the built-in ones; only before start().
  void addRouteGroup(RouteGroup group);
  /// The game-data access key that keyed requests must carry; only before start().
  void setAccessKey(const std::string& key) { mAccessKey = key; }
  /// The ranking access key that posts to a board must carry; only before start().
  void setRankingAccessKey(const std::string& key) { mRankingAccessKey = key; }
  /// The deal tool's solutions file ("deal_solutions" table), copied into the service's own
  /// database at start so that replays can be served; only before start().
  void setDealSolutionsSource(const std::string& path) { mSolutionsSource = path; }
  /// The game-data access key ("keys"."wapiAccessKey") of a settings file; empty when unreadable.
  static std::string readAccessKey(const std::string& settingsPath);
  /// Any text of the settings file's "keys" object; empty when unreadable or missing.
  static std::string readSettingsKey(const std::string& settingsPath, const std::string& name);
  /// Opens (or creates) the database and listens on 127.0.0.1:port (0 picks a free port).
  /// Answers the bound port, or 0 (with a log line) when the database or the port is unusable.
  int start(int port, const std::string& sqlitePath);
  /// Stops serving and closes the database; safe to call twice.
  void stop();

  bool isRunning() const { return mServer.isRunning(); }
  int port() const { return mServer.port(); }
  /// "http://127.0.0.1:<port>" while running.
  std::string baseUrl() const;
  ServiceDb& db() { return mDb; }

  /// Answers every request for the path with this reply, before its own route, until cleared;
  /// false (nothing scripted) for a path not starting with "/", a status outside 100-599 or a
  /// delay outside 0-60 s.
  bool scriptReply(const std::string& path, int status, const std::string& body, double delaySeconds = 0.0,
                   const std::string& contentType = "application/json");
  /// Forgets the scripts (of one path, or all when the path is empty).
  void clearScriptedReplies(const std::string& path = {}) { mServer.scriptedReplies().clear(path); }

 private:
  TestRoutes mTestRoutes;
  std::vector<RouteGroup> mExtraGroups;
  std::string mAccessKey;
  std::string mRankingAccessKey;
  std::string mSolutionsSource;
  ServiceDb mDb;
  HttpServer mServer;
};

}  // namespace service
