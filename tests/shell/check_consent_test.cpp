// The consent flow in the real check scene: with consent required the form comes before the
// device check, which starts once the player has answered; a step that fails shows the check
// scene's no-network message, whose try-again button starts the road again from scene 0.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "shell/consent_flow.h"
#include "shell/services/advertising.h"
#include "startup_fixture.h"

namespace fs::test {
namespace {

// The layer of the test, switched to require consent; the run's own back after it.
struct RequiredLayer {
  std::unique_ptr<Advertising> previous;
  explicit RequiredLayer(const stdfs::path& answerFile) {
    AdvertisingOptions o;
    o.answerFile = answerFile;
    auto layer = std::make_unique<Advertising>(o);
    layer->SetConsentRequiredForTesting(true);
    previous = Advertising_Install(std::move(layer));
  }
  ~RequiredLayer() { Advertising_Install(std::move(previous)); }
};

TEST(CheckConsent, GivenConsentRequired_ThenTheFormComesFirstAndTheCheckFollowsTheAnswer) {
  FakeNetwork net(true);
  stdfs::path dir = FreshDir("consent");
  RequiredLayer layer(dir / "advertising.db");
  {
    Game g(GameOptions().In(dir));
    ASSERT_TRUE(g.ToCheck());
    ui::Panel& form = *ConsentFormPanel::consentFormPanel->panel;
    ASSERT_TRUE(g.RunUntil([&] { return form.IsOpen(); }, 1));
    g.Run(10);  // no time-out covers the form: the player takes the time they need
    EXPECT_EQ(g.app.CurrentScene(), kSceneCheck);
    EXPECT_EQ(g.check().checkOk, 0);
    EXPECT_FALSE(g.check().authOk);
    EXPECT_EQ(RecordCount(g.Rows("deviceinfo/"), "deviceinfo"), 0) << "nothing is written before the answer";
    g.Press(form, "consent");
    for (int i = 0; i < 2000 && !g.AtTable(); ++i) {  // the answer's file is written in real time
      g.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(g.AtTable());
    EXPECT_EQ(RecordCount(g.Rows("deviceinfo/"), "deviceinfo"), 1);
    EXPECT_EQ(Advertising_Current().StoredAnswer(), std::optional<bool>(true));
  }  // the game's files are closed before the folder goes
  std::error_code ec;
  stdfs::remove_all(dir, ec);
}

TEST(CheckConsent, GivenAConsentStepThatFails_ThenTheNoNetworkMessageShowsAndTryAgainStartsOver) {
  FakeNetwork net(true);
  stdfs::path dir = FreshDir("consent-fails");
  stdfs::path broken = dir / "not-a-folder";
  std::ofstream(broken) << "a file";
  RequiredLayer layer(broken / "advertising.db");  // the answer's file cannot be made
  {
    Game g(GameOptions().In(dir));
    ASSERT_TRUE(g.ToCheck());
    g.Run(1);
    FirebaseDeviceControl& c = g.check();
    EXPECT_FALSE(ConsentFormPanel::consentFormPanel->panel->IsShown());
    EXPECT_TRUE(c.internetImg->visible);
    EXPECT_FALSE(c.spinner1->visible);
    EXPECT_TRUE(c.tryAgainBtn1->visible);
    EXPECT_EQ(c.loadingPnlTxt->text,
              "Failed to retrieve information, please try again after checking your internet connection.");
    g.Run(9);
    EXPECT_EQ(g.app.CurrentScene(), kSceneCheck) << "the device check never started: no time-out";
    EXPECT_FALSE(c.authOk);
    g.Press(*c.loadingPnl, "tryAgainBtn1");
    ASSERT_TRUE(g.RunUntil([&] { return g.app.CurrentScene() == kSceneLaunch; }, 3.5f));
  }  // the game's files are closed before the folder goes
  std::error_code ec;
  stdfs::remove_all(dir, ec);
}

}  // namespace
}  // namespace fs::test
