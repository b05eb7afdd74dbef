// The app's pause, resume and quit reach every started component: once per change, once per app.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app.h"

namespace fs::eng {
namespace {

struct Listener : Component {
  std::vector<std::string>* log;
  explicit Listener(std::vector<std::string>* l) : log(l) {}
  void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { log->push_back("quit"); }
};

TEST(Lifecycle, GivenStartedAndUnstartedComponents_WhenTheAppPausesResumesAndQuits_ThenStartedOnesHearEachChangeOnce) {
  std::vector<std::string> log, unstarted;
  {
    App app;
    ObjectId o = app.world().Create("listener");
    app.world().AddComponent<Listener>(o, &log);
    app.SetApplicationPaused(true);  // not started yet: not told
    app.SetApplicationPaused(false);
    app.Step(1.0f / 60);
    app.world().SetActive(o, false);  // inactive objects are told too
    app.SetApplicationPaused(true);
    app.SetApplicationPaused(true);
    EXPECT_TRUE(app.ApplicationPaused());
    app.SetApplicationPaused(false);
    app.world().AddComponent<Listener>(app.world().Create("late"), &unstarted);
    app.ApplicationQuit();
    app.ApplicationQuit();
  }  // the app's end announces nothing more
  EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "quit"}));
  EXPECT_TRUE(unstarted.empty());
}

TEST(Lifecycle, GivenNoQuitAnnounced_WhenTheAppEnds_ThenItsComponentsHearTheQuit) {
  std::vector<std::string> log;
  {
    App app;
    app.world().AddComponent<Listener>(app.world().Create("listener"), &log);
    app.Step(1.0f / 60);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
}

}  // namespace
}  // namespace fs::eng
