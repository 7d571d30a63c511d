// solitaire-service: runs the local web-service stand-in until interrupted.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "service/AppParamRoutes.h"
#include "service/LocalService.h"

namespace {

// Runs the service as a command-line program. The options are parsed first and bad ones end the
// program with code 2; then the stop signals are blocked, the keys and file sources are handed to
// the service, and only then is it started. The main thread sleeps until SIGINT or SIGTERM arrives
// and stops the service in order. A failed start ends with code 1.
struct Options {
  int port = 0;
  std::string db = "solitaire-service.sqlite";
  service::TestRoutes testRoutes = service::TestRoutes::Enabled;
  std::string settings;
  std::string solutions;
  std::string appParams;
  std::string messageImage;
};

void usage() {
  std::fprintf(stderr,
               "usage: solitaire-service [--port N] [--db FILE] [--settings FILE] [--solutions FILE]\n"
               "                         [--app-params FILE] [--message-image FILE] [--no-test-routes]\n");
}

bool parsePort(const char* text, int& port) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // Refuses empty text, where nothing was read, and leftovers such as "80x". Zero is allowed, and
  // port is untouched on failure.
  if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
  port = static_cast<int>(value);
  return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    // An option that needs a value but comes last matches no branch and ends in the refusal below.
    // The value is taken whatever it looks like, so "--db --port" names a file "--port". A
    // repeated option keeps its last value.
    bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
      if (!parsePort(argv[++i], options.port)) return false;
    } else if (std::strcmp(argv[i], "--db") == 0 && hasValue) {
      options.db = argv[++i];
    } else if (std::strcmp(argv[i], "--settings") == 0 && hasValue) {
      options.settings = argv[++i];
    } else if (std::strcmp(argv[i], "--solutions") == 0 && hasValue) {
      options.solutions = argv[++i];
    } else if (std::strcmp(argv[i], "--app-params") == 0 && hasValue) {
      options.appParams = argv[++i];
    } else if (std::strcmp(argv[i], "--message-image") == 0 && hasValue) {
      options.messageImage = argv[++i];
    } else if (std::strcmp(argv[i], "--no-test-routes") == 0) {
      options.testRoutes = service::TestRoutes::Disabled;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    usage();
    return 2;
  }
  // NOTE: block the stop signals before any thread starts, so that only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  service::LocalService localService(options.testRoutes);
  // The access key comes from the same settings file the app reads, so the two always agree.
  if (!options.settings.empty()) {
    const std::string key = service::LocalService::readAccessKey(options.settings);
    if (key.empty()) std::fprintf(stderr, "solitaire-service: no access key in the settings file\n");
    // An empty key is set all the same: the service still runs, but refuses every keyed request.
    localService.setAccessKey(key);
    localService.setRankingAccessKey(
        service::LocalService::readSettingsKey(options.settings, "rankingAccessKey"));
  }
  if (!options.solutions.empty()) localService.setDealSolutionsSource(options.solutions);
  // Either file can be given alone; the other keeps its default path, which is relative to the
  // working directory.
  if (!options.appParams.empty() || !options.messageImage.empty()) {
    service::setAppParamFiles(
        options.appParams.empty() ? "service/data/app-params.json" : options.appParams,
        options.messageImage.empty() ? "service/data/message_image.png" : options.messageImage);
  }
  // The returned port, not the requested one, is what gets printed; 0 means the start failed.
  int port = localService.start(options.port, options.db);
  if (port == 0) return 1;
  std::printf("listening on 127.0.0.1:%d\n", port);
  // Output to a pipe is buffered in blocks, so without the flush a program waiting for this line
  // would not see it while the service runs.
  std::fflush(stdout);
  int received = 0;
  // Takes the signal as a plain return value, so the stop below runs as ordinary code and not
  // inside a signal handler.
  sigwait(&stopSignals, &received);
  localService.stop();
  return 0;
}
