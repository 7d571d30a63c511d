// The Java side of the desktop host: an in-process Java side whose static methods give desktop
// answers (alerts by the host's policy, links printed, web views listed and drawn as plain pages,
// notifications listed, the cloud backup kept in a file, preferences shared with the engine's store).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/WebPages.h"

namespace engine {
class Image;
class InProcessJava;
}  // namespace engine

namespace host {

/// How the desktop answers a native dialog (alert, confirmation, review, share).
enum class AlertAnswer { Yes, No, Never };

class JavaDesktop {
 public:
  struct WebView {
    int id = 0;
    std::string url;
    int x = 0, y = 0, width = 0, height = 0;
    /// The page as fetched from the view's address: loading until its answer comes.
    WebPage page;
  };
  struct Notification {
    int id = 0;
    float seconds = 0;
    std::string text;
  };

  /// `backupFile` keeps the cloud backup document between runs (owner-only, replaced whole).
  JavaDesktop(AlertAnswer alerts, std::string backupFile);
  ~JavaDesktop();
  JavaDesktop(const JavaDesktop&) = delete;
  JavaDesktop& operator=(const JavaDesktop&) = delete;

  /// Makes this the Java side of the engine's JNI utility.
  void install();

  /// Links the app asked to open, in order (also printed on standard output).
  std::vector<std::string> openedLinks() const;
  /// Web views open now.
  std::vector<WebView> webViews() const;
  /// Draws each open web view's page into its rectangle of a picture of the frame (the native
  /// rectangle, less the status bar the desktop reports, which is none).
  void drawWebViews(engine::Image& picture, float scale) const;
  /// Local notifications scheduled now, by id.
  std::vector<Notification> notifications() const;
  /// How many times the backup agent heard of changed data.
  int backupNotices() const;
  /// The in-process Java side; it keeps no record of calls unless one is switched on.
  engine::InProcessJava& java();

  /// The version the desktop reports.
  static constexpr const char* kVersion = "1.0.0";

  struct State;

 private:
  void defineDialogs();
  void defineOsServices();
  void defineWebViews();
  void defineBackup();
  void definePreferences();
  void defineAdverts();
  void defineQuiet();

  // Shared so that a page's answer arriving after the desktop is gone can tell.
  std::shared_ptr<State> mState;
  // Shared so that answers queued for a later frame can tell whether it is still there.
  std::shared_ptr<engine::InProcessJava> mJava;
};

}  // namespace host
