// The application base: shared registration, the start sequence and the platform query.
#include "engine/core/PlatformApplication.h"

#include <gtest/gtest.h>

#include <thread>

#include "CoreTestSupport.h"
#include "engine/core/GameThread.h"

namespace {

using engine::GLContextAttributes;
using engine::PlatformApplication;

// Checks how the application base registers itself, starts up and reports its platform, using a
// subclass that records the hooks called on it. start asks for the context attributes and then
// launches, while applicationDidFinishLaunching goes straight to launch. The shared application,
// the context attributes and the device's platform are static state that outlasts a case, so cases
// put back what they change.
class ProbeApp : public PlatformApplication {
 public:
  bool launch() override {
    calls.push_back(engine::GameThread::isCurrent() ? "launch on game thread" : "launch elsewhere");
    return launchAnswer;
  }
  void enterBackground() override { calls.push_back("background"); }
  void enterForeground() override { calls.push_back("foreground"); }
  void setGLContextAttributes() override {
    calls.push_back("attributes");
    GLContextAttributes a;
    // Only depth is changed, so stencil should read back as its default of 8.
    a.depth = 16;
    setContextAttributes(a);
  }
  std::vector<std::string> calls;
  bool launchAnswer = true;
};

class PlatformApplicationTest : public coretest::CoreTest {};

TEST_F(PlatformApplicationTest, ConstructionRegistersTheSharedApplication) {
  EXPECT_EQ(PlatformApplication::shared(), nullptr);
  {
    ProbeApp app;
    EXPECT_EQ(PlatformApplication::shared(), &app);
    PlatformApplication* seen = nullptr;
    // Read on a second thread to show that the registration is not kept per thread. The join
    // completes the write to seen before it is compared.
    std::thread other([&] { seen = PlatformApplication::shared(); });
    other.join();
    EXPECT_EQ(seen, &app);
  }
  EXPECT_EQ(PlatformApplication::shared(), nullptr);
}

TEST_F(PlatformApplicationTest, StartAsksForTheSurfaceThenLaunchesOnTheGameThread) {
  ProbeApp app;
  // With the thread forgotten, launch can report the game thread only if start records the calling
  // thread first.
  engine::GameThread::unbind();
  app.launchAnswer = false;
  // launch's answer is passed through: false here, true in the second half.
  EXPECT_FALSE(app.start());
  EXPECT_EQ(app.calls, (std::vector<std::string>{"attributes", "launch on game thread"}));
  EXPECT_EQ(PlatformApplication::contextAttributes().depth, 16);
  EXPECT_EQ(PlatformApplication::contextAttributes().stencil, 8);

  app.calls.clear();
  app.launchAnswer = true;
  EXPECT_TRUE(app.applicationDidFinishLaunching());
  app.enterBackground();
  app.enterForeground();
  EXPECT_EQ(app.calls, (std::vector<std::string>{"launch on game thread", "background", "foreground"}));
  // Puts the defaults back so that depth 16 does not carry over into later cases.
  PlatformApplication::setContextAttributes(GLContextAttributes());
}

TEST_F(PlatformApplicationTest, TargetPlatformComesFromTheDevice) {
  ProbeApp app;
  engine::Platform saved = engine::Device::platform();
  engine::Device::setPlatform(engine::Platform::Android);
  EXPECT_EQ(app.targetPlatform(), engine::Platform::Android);
  engine::Device::setPlatform(engine::Platform::IPhone);
  EXPECT_EQ(app.targetPlatform(), engine::Platform::IPhone);
  engine::Device::setPlatform(saved);
}

TEST_F(PlatformApplicationTest, ALaterApplicationTakesOverTheSharedPlace) {
  coretest::LogCapture capture;
  ProbeApp first;
  {
    ProbeApp second;
    EXPECT_EQ(PlatformApplication::shared(), &second);
    EXPECT_TRUE(capture.has(engine::LogPriority::Warn, "second application"));
  }
  // The place is emptied, not handed back: first is still alive here but is no longer the shared
  // application.
  EXPECT_EQ(PlatformApplication::shared(), nullptr);
}

}  // namespace
