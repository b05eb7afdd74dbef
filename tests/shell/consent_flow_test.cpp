// The consent flow of the check scene, on the hand-driven clock: its roads with and without a
// network, with no form, a form not required, a form required and answered through real clicks,
// and a failure at each step (the answer's file made unusable), which shows the no-network
// message and never starts the device check.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/app.h"
#include "engine/kv_store.h"
#include "engine/trap.h"
#include "shell/consent_flow.h"
#include "shell/services/advertising.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"
#include "tests/support/temp_folder.h"

namespace fs {
namespace {

namespace stdfs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCheckScene = 2;

stdfs::path TempFolder(const std::string& name) { return test::FreshFolder("consent-" + name); }

// Turns the folder into a plain file: nothing can be opened or made in it any more.
void Break(const stdfs::path& folder) {
  stdfs::remove_all(folder);
  std::ofstream(folder) << "not a folder";
}

// A facility that counts what the flow asks and passes it to another (or answers as told).
struct CountingFacility : ConsentFacility {
  ConsentFacility* inner = nullptr;
  int updates = 0, loads = 0, shows = 0;
  // Without an inner facility: a form that is available and not required.
  void RequestConsentInfoUpdate(const ConsentRequestParameters& p, std::function<void(std::string)> done) override {
    ++updates;
    underAge = p.tagForUnderAgeOfConsent;
    if (inner) return inner->RequestConsentInfoUpdate(p, std::move(done));
    due.push_back([done] { done(""); });
  }
  bool IsConsentFormAvailable() const override { return inner ? inner->IsConsentFormAvailable() : true; }
  ConsentStatus GetConsentStatus() const override {
    return inner ? inner->GetConsentStatus() : ConsentStatus::NotRequired;
  }
  void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, std::string)> done) override {
    ++loads;
    if (inner) return inner->LoadConsentForm(std::move(done));
    due.push_back([done] { done(std::make_shared<ConsentForm>(), ""); });
  }
  void ShowForm(std::shared_ptr<ConsentForm> form, std::function<void(std::string)> done) override {
    ++shows;
    if (inner) return inner->ShowForm(std::move(form), std::move(done));
    due.push_back([done] { done(""); });
  }
  void DeliverEvents() override {
    if (inner) return inner->DeliverEvents();
    auto now = std::move(due);
    due.clear();
    for (auto& fn : now) fn();
  }
  bool underAge = true;
  std::vector<std::function<void()>> due;
};

struct CheckScene {
  eng::App app;
  CountingFacility counting;
  bool network = true;
  int deviceChecks = 0, noNetwork = 0;
  std::unique_ptr<Advertising> previous;

  // `layer`: the advertising layer of the run (null: the embedded default, nothing asked).
  explicit CheckScene(std::unique_ptr<Advertising> layer = nullptr, bool network = true, bool scripted = false)
      : network(network) {
    previous = Advertising_Install(layer ? std::move(layer) : std::make_unique<Advertising>(AdvertisingOptions{}));
    if (!scripted) counting.inner = &Advertising_Current();
    app.SetStore(eng::KvStore::OpenInMemory());
    app.RegisterScene(kCheckScene, [this](eng::App& a) {
      Game_SetApp(&a);
      ConsentFlowHost host;
      host.checkInternet = [this] { return this->network; };
      host.startDeviceCheck = [this] { ++deviceChecks; };
      host.showNoNetwork = [this] { ++noNetwork; };
      ConsentFlow_Add(a.world(), host, false).facility = &counting;
    });
    app.LoadScene(kCheckScene);
  }
  ~CheckScene() {
    app.world().Clear();
    Advertising_Install(std::move(previous));
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) app.Step(kFrame);
  }
  // Frames until pred holds, letting the answer file's writer thread keep up (it writes in real
  // time); false when it did not hold within `frames`.
  bool RunUntil(const std::function<bool()>& pred, int frames = 3000) {
    for (int i = 0; i < frames && !pred(); ++i) {
      app.Step(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  ui::Panel& form() { return *ConsentFormPanel::consentFormPanel->panel; }
  void Press(const std::string& widget) {
    ui::Vec2 p = form().ScreenCenter(widget);
    app.InjectPointer(eng::PointerPhase::Began, p);
    app.InjectPointer(eng::PointerPhase::Ended, p);
  }
};

std::unique_ptr<Advertising> Layer(const stdfs::path& folder, bool server, bool required = false) {
  AdvertisingOptions o;
  o.answerFile = folder / "advertising.db";
  o.dataLeavesMachine = server;
  auto layer = std::make_unique<Advertising>(o);
  layer->SetConsentRequiredForTesting(required);
  return layer;
}

TEST(ConsentFlow, GivenNoNetwork_WhenTheCheckSceneStarts_ThenNothingIsAskedAndTheMessageShows) {
  stdfs::path folder = TempFolder("offline");
  CheckScene s(Layer(folder, true), /*network=*/false);
  s.Run(30);
  EXPECT_EQ(s.counting.updates, 0);
  EXPECT_EQ(s.noNetwork, 1);
  EXPECT_EQ(s.deviceChecks, 0);
  EXPECT_FALSE(s.form().IsShown());
}

TEST(ConsentFlow, GivenTheEmbeddedDatabase_WhenTheUpdateCompletes_ThenNoFormIsAvailableAndTheCheckStarts) {
  CheckScene s;  // the embedded default: no data leaves the machine
  s.Run(1);      // the start step asks; the update completes in the frame's delivery
  EXPECT_EQ(s.counting.updates, 1);
  EXPECT_FALSE(s.counting.underAge);
  EXPECT_EQ(s.deviceChecks, 1);
  EXPECT_EQ(s.counting.loads, 0);
  EXPECT_EQ(Advertising_Current().GetConsentStatus(), ConsentStatus::NotRequired);
  s.Run(60);
  EXPECT_EQ(s.deviceChecks, 1);
  EXPECT_EQ(s.noNetwork, 0);
}

TEST(ConsentFlow, GivenAFormNotRequired_WhenTheFlowRuns_ThenItIsLoadedNotShownAndTheCheckStarts) {
  CheckScene s(nullptr, true, /*scripted=*/true);
  s.Run(10);
  EXPECT_EQ(s.counting.loads, 1);
  EXPECT_EQ(s.counting.shows, 0);
  EXPECT_EQ(s.deviceChecks, 1);
  EXPECT_NE(UmpManager::umpManager->_consentForm, nullptr);
}

TEST(ConsentFlow, GivenAServer_WhenThePlayerAnswersTheForm_ThenTheCheckStartsAndTheAnswerIsKept) {
  stdfs::path folder = TempFolder("server");
  {
    CheckScene s(Layer(folder, /*server=*/true));
    s.Run(30);
    EXPECT_EQ(Advertising_Current().GetConsentStatus(), ConsentStatus::Required);
    ASSERT_TRUE(s.form().IsOpen());
    EXPECT_EQ(s.counting.shows, 1);
    EXPECT_EQ(s.deviceChecks, 0);
    s.Run(600);  // the form waits for the player
    EXPECT_EQ(s.deviceChecks, 0);
    s.Press("consent");
    EXPECT_TRUE(s.RunUntil([&] { return s.deviceChecks > 0; }));
    s.Run(30);
    EXPECT_FALSE(s.form().IsShown());
    EXPECT_EQ(s.counting.loads, 2);  // loaded once more after the answer
    EXPECT_EQ(s.counting.shows, 1);
    EXPECT_EQ(s.deviceChecks, 1);
    EXPECT_EQ(Advertising_Current().GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_FALSE(Advertising_Current().IsConsentFormAvailable());
  }
  // The answer lives in the layer's own file, not among the settings.
  EXPECT_TRUE(stdfs::exists(folder / "advertising.db"));
  {
    CheckScene s(Layer(folder, true));
    s.Run(30);
    EXPECT_EQ(s.counting.loads, 0);
    EXPECT_FALSE(s.form().IsShown());
    EXPECT_EQ(s.deviceChecks, 1);
    EXPECT_EQ(Advertising_Current().StoredAnswer(), std::optional<bool>(true));
  }
}

TEST(ConsentFlow, GivenTheToolsSwitch_WhenThePlayerDeclines_ThenThatIsAnAnswerToo) {
  stdfs::path folder = TempFolder("switch");
  CheckScene s(Layer(folder, /*server=*/false, /*required=*/true));
  s.Run(30);
  ASSERT_TRUE(s.form().IsOpen());
  s.Press("decline");
  EXPECT_TRUE(s.RunUntil([&] { return s.deviceChecks > 0; }));
  EXPECT_EQ(s.deviceChecks, 1);
  EXPECT_EQ(Advertising_Current().StoredAnswer(), std::optional<bool>(false));
  EXPECT_EQ(Advertising_Current().GetConsentStatus(), ConsentStatus::Obtained);
}

TEST(ConsentFlow, GivenTheHostedDatabasesServerSetting_ThenItDecidesWhetherDataLeavesTheMachine) {
  const char* before = std::getenv("FOURSEAT_HOSTED_DB");
  std::string saved = before ? before : "";
  ::setenv("FOURSEAT_HOSTED_DB", "postgresql://game@db.example:5432/fourseat", 1);
  EXPECT_TRUE(Advertising_Options("/tmp/x").dataLeavesMachine);
  EXPECT_EQ(Advertising_Options("/tmp/x").answerFile, stdfs::path("/tmp/x/advertising.db"));
  ::setenv("FOURSEAT_HOSTED_DB", "", 1);
  EXPECT_FALSE(Advertising_Options("/tmp/x").dataLeavesMachine);
  if (before)
    ::setenv("FOURSEAT_HOSTED_DB", saved.c_str(), 1);
  else
    ::unsetenv("FOURSEAT_HOSTED_DB");
}

// A failure at each step: the flow stops, the no-network message with its try-again button
// shows, and the device check never starts.
TEST(ConsentFlow, GivenAnUnusableAnswerFile_WhenTheUpdateRuns_ThenTheFlowStops) {
  stdfs::path folder = TempFolder("update-fails");
  Break(folder);
  CheckScene s(Layer(folder, true));
  s.Run(60);
  EXPECT_EQ(s.counting.updates, 1);
  EXPECT_EQ(s.counting.loads, 0);
  EXPECT_EQ(s.noNetwork, 1);
  EXPECT_EQ(s.deviceChecks, 0);
  stdfs::remove_all(folder);
}

TEST(ConsentFlow, GivenTheAnswerFileLostAfterTheUpdate_WhenTheFormLoads_ThenTheFlowStops) {
  stdfs::path folder = TempFolder("load-fails");
  CheckScene s(Layer(folder, true));
  s.Run(1);  // the update has completed and the load is asked
  ASSERT_EQ(s.counting.loads, 1);
  Break(folder);
  s.Run(60);
  EXPECT_EQ(s.counting.shows, 0);
  EXPECT_EQ(s.noNetwork, 1);
  EXPECT_EQ(s.deviceChecks, 0);
  stdfs::remove_all(folder);
}

TEST(ConsentFlow, GivenTheAnswerFileLost_WhenThePlayerAnswers_ThenTheFlowStops) {
  stdfs::path folder = TempFolder("show-fails");
  CheckScene s(Layer(folder, true));
  s.Run(30);
  ASSERT_TRUE(s.form().IsOpen());
  Break(folder);
  s.Press("consent");
  s.Run(60);
  EXPECT_EQ(s.counting.loads, 1);  // not loaded again
  EXPECT_EQ(s.noNetwork, 1);
  EXPECT_EQ(s.deviceChecks, 0);
  EXPECT_FALSE(s.form().IsShown());
  stdfs::remove_all(folder);
}

TEST(ConsentFlow, GivenNoPlaceForTheForm_WhenItIsShown_ThenTheFlowStops) {
  stdfs::path folder = TempFolder("no-presenter");
  CheckScene s(Layer(folder, true));
  s.Run(1);
  Advertising_Current().SetFormPresenter(nullptr);  // as if the form's panel were gone
  s.Run(30);
  EXPECT_EQ(s.counting.shows, 1);
  EXPECT_EQ(s.noNetwork, 1);
  EXPECT_EQ(s.deviceChecks, 0);
}

TEST(Advertising, GivenTheService_WhenItStarts_ThenItCompletesAtTheNextDelivery) {
  Advertising ads({});
  int done = 0;
  ads.SetDeliverEventsOnMainThread(true);
  ads.Initialize([&] { ++done; });
  EXPECT_EQ(ads.Starts(), 1);
  EXPECT_EQ(done, 0);
  ads.DeliverEvents();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(ads.DeliversEventsOnMainThread());
  EXPECT_EQ(ads.GetConsentStatus(), ConsentStatus::Unknown);  // nothing asked yet
}

}  // namespace
}  // namespace fs
