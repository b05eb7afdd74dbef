// The review, share and other-games prompts: their schedule over many real matches (after a
// trick the human wins, the deal's last trick excepted), and on the Android road (the platform
// layer told it is Android, a fake phone behind it) the review request, the share sequence, the
// gate that counts the installed siblings and the "Loaded" marks; off Android the schedule
// advances and shows nothing.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>

#include "engine/trap.h"
#include "engine/url.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/prompt_panels.h"
#include "tests/match/match_test_support.h"
#include "tests/support/fake_phone.h"

namespace fs::test {
namespace {

// The order matters: entry k belongs to panel button k + 1, so "com.maker.three" at index 2 is the
// page that "siblingBtn3" opens.
const std::array<std::string, 6> kSiblings = {"com.maker.one", "com.maker.two",  "com.maker.three",
                                              "com.maker.four", "com.maker.five", "com.maker.six"};

// The six siblings set for the test, the build's values back after it.
struct SiblingsSet {
  // This initialiser runs before the constructor body, so the copy holds the settings as they were
  // before the sibling names are overwritten.
  PromptSettings saved = Prompt_Settings();
  SiblingsSet() { Prompt_Settings().otherGamePackages = kSiblings; }
  ~SiblingsSet() { Prompt_Settings() = saved; }
};

// Member order is part of the fixture: the sibling names and the fake phone are in place before
// the table is built, and the table, declared last, must be gone before either of them is.
struct Prompts {
  SiblingsSet siblings;
  FakePhone phone;
  std::unique_ptr<Table> table;
  explicit Prompts(bool android = true, bool turkish = false) {
    // Set before the table is built, so the scene starts on the platform the test asked for.
    phone.android = android;
    TableOptions o;
    o.turkish = turkish;
    table = std::make_unique<Table>(o);
    table->Run(0.5f);
  }
  // A destructor body runs before members are destroyed, so the scene is torn down while the fake
  // phone and the test's sibling names still exist.
  ~Prompts() { table.reset(); }
  // This and the accessors below follow a static pointer on each call without a null check, so
  // they may be used only while the table is alive.
  ui::Panel& share() { return *GiveUsRatePanel::giveUsRatePanel->giveUsRatePnl; }
  ui::Panel& other() { return *OtherOurGamesPanel::otherOurGamesPanel->otherOurGamesPnl; }
  OtherOurGamesPanel& otherPanel() { return *OtherOurGamesPanel::otherOurGamesPanel; }
  CollectThePapers& collect() { return *CollectThePapers::collectThePapers; }
};

TEST(ReviewRequest, GivenAndroid_WhenTheReviewIsRequested_ThenItIsAskedAfterATenthOfASecondAndLaunchedWithItsTicket) {
  Prompts p;
  // Starts the review sequence directly, without going through the match counts. At 0.05 s there
  // is no request yet, by 0.15 s there is one, and by 0.25 s its ticket has been launched.
  Game_Sequences().Start(p.collect().enumerator(), p.collect().object());
  p.table->Run(0.05f);
  EXPECT_TRUE(p.phone.reviewRequests.empty());
  p.table->Run(0.1f);
  ASSERT_EQ(p.phone.reviewRequests.size(), 1u);
  p.table->Run(0.1f);
  ASSERT_EQ(p.phone.launchedTickets.size(), 1u);
  EXPECT_EQ(p.phone.launchedTickets[0], p.phone.reviewRequests[0]->ticket);
}

TEST(ReviewRequest, GivenASlowFailingReview_WhenItCompletes_ThenNothingIsLaunched) {
  Prompts p;
  // Leaves the request pending until the test marks it done by hand, so waiting and failing can be
  // checked apart.
  p.phone.reviewAnswers = false;
  p.phone.reviewError = "quota used up";
  Game_Sequences().Start(p.collect().enumerator(), p.collect().object());
  p.table->Run(1.0f);
  ASSERT_EQ(p.phone.reviewRequests.size(), 1u);
  EXPECT_TRUE(p.phone.launchedTickets.empty());
  // Completion now arrives together with the error text set above. The sequence has to look at the
  // error and not merely at the request being done.
  p.phone.reviewRequests[0]->done = true;
  p.table->Run(0.1f);
  EXPECT_TRUE(p.phone.launchedTickets.empty());
}

TEST(SharePanel, GivenTheSharePanel_WhenShareIsPressed_ThenASendIntentCarriesTheStorePageAndThePanelCloses) {
  Prompts p;
  GiveUsRatePanel::giveUsRatePanel->OpenIt();
  // The flag is up as soon as OpenIt returns, before a single frame has run.
  EXPECT_TRUE(SetPanel::openPnl);
  p.table->Run(0.3f);
  EXPECT_EQ(GiveUsRatePanel::giveUsRatePanel->giveUsRatePnlTxt->text, "Share the game, let your friends hear from you first!");
  EXPECT_EQ(GiveUsRatePanel::giveUsRatePanel->giveUsRatePnlBtnTxt->text, "Share");
  p.table->PressOn(p.share(), "share");
  p.table->Frame();
  // One frame after the press the panel is still closing, yet the shared flag is already clear:
  // the flag follows the decision to close, not the end of the animation.
  EXPECT_TRUE(p.share().IsClosing());
  EXPECT_FALSE(SetPanel::openPnl);
  // Started at the end of the frame of the press, after the panel began to close.
  ASSERT_EQ(p.phone.intents.size(), 1u);
  // The extras are compared by position, title first and then text. The store page is still the
  // build's value here, because the fixture replaces nothing but the sibling names.
  const eng::SendIntent& i = p.phone.intents[0];
  EXPECT_EQ(i.action, "android.intent.action.SEND");
  EXPECT_EQ(i.type, "text/plain");
  ASSERT_EQ(i.extras.size(), 2u);
  EXPECT_EQ(i.extras[0], std::make_pair(std::string("android.intent.extra.TITLE"), std::string("TITLE")));
  EXPECT_EQ(i.extras[1], std::make_pair(std::string("android.intent.extra.TEXT"), Prompt_Settings().storePage));
  EXPECT_EQ(i.initialIntents, std::vector<std::string>{Prompt_Settings().sharePackage});
  EXPECT_EQ(p.phone.intentFrom, 42u);
}

TEST(SharePanel, GivenAShareThatCannotStart_WhenPressed_ThenItIsSilentAndTheCloseButtonsClose) {
  Prompts p;
  p.phone.intentFails = true;
  // The count is compared with itself later rather than with zero, so traps raised earlier in the
  // same process do not matter.
  int traps = eng::Trap_Count();
  GiveUsRatePanel::giveUsRatePanel->OpenIt();
  p.table->Run(0.3f);
  p.table->PressOn(p.share(), "share");
  p.table->Run(0.3f);
  EXPECT_EQ(eng::Trap_Count(), traps);
  EXPECT_FALSE(p.share().IsShown());
  // Each pass opens the panel again, since the one before it ended with the panel closed. Both
  // buttons must hide the panel and clear the flag.
  for (const char* button : {"later", "close"}) {
    GiveUsRatePanel::giveUsRatePanel->OpenIt();
    p.table->Run(0.3f);
    p.table->PressOn(p.share(), button);
    p.table->Run(0.3f);
    EXPECT_FALSE(p.share().IsShown()) << button;
    EXPECT_FALSE(SetPanel::openPnl) << button;
  }
}

TEST(OtherGamesGate, GivenInstalledApplications_ThenTheGateCountsTheSiblings) {
  Prompts p;
  struct Case {
    std::vector<std::string> installed;
    int count;
    bool opens;
  };
  // The gate shuts at exactly six matches; five still opens it. In the last row only the first
  // name counts: the others differ by letter case, by a trailing space or by being a mere prefix,
  // giving 1.
  const Case cases[] = {
      {{}, 0, true},
      {{"com.maker.two", "org.someone.else"}, 1, true},
      {{"com.maker.two", "com.maker.one", "com.maker.six", "com.maker.four", "com.maker.three"}, 5, true},
      {{"com.maker.one", "com.maker.two", "com.maker.three", "com.maker.four", "com.maker.five", "com.maker.six"}, 6,
       false},
      {{"com.maker.one", "COM.MAKER.TWO", "com.maker.three ", "com.maker"}, 1, true},  // exact names only
  };
  for (const Case& c : cases) {
    p.phone.installed = c.installed;
    // Despite its name, a true result means the prompt may be shown, that is, at least one sibling
    // is absent. The number found is left in otherCnt, and it starts afresh on each call: the row
    // after the six expects 1, not 7.
    EXPECT_EQ(p.collect().IsPackageInstalled(), c.opens);
    EXPECT_EQ(p.collect().otherCnt, c.count);
  }
  EXPECT_EQ(p.phone.installedFlags, eng::kPhoneGetMetaData);
}

TEST(OtherGamesGate, GivenOffAndroid_ThenTheGateAnswersFalseWithoutAskingThePhone) {
  Prompts p(/*android=*/false);
  EXPECT_FALSE(p.collect().IsPackageInstalled());
  // Zero queries shows that the platform is checked before the list of applications is fetched, so
  // the false answer does not come from counting.
  EXPECT_EQ(p.phone.installedAsked, 0);
}

TEST(OtherGamesPanel, GivenSomeSiblingsInstalled_WhenThePanelOpens_ThenTheyAreLoadedForTheSceneAndTheOthersOpenTheirStorePages) {
  Prompts p;
  // The second and fifth siblings are installed, which are indexes 1 and 4 in the button list
  // below. The unrelated name must mark nothing.
  p.phone.installed = {"com.maker.two", "com.maker.five", "net.unrelated"};
  p.otherPanel().OpenIt();
  p.table->Run(0.3f);
  OtherOurGamesPanel& o = p.otherPanel();
  EXPECT_EQ(o.otherOurGamesPnlTxt->text, "Have you tried our other games?");
  EXPECT_EQ(o.suggestionLaterTxt->text, "Later");
  EXPECT_EQ(o.suggestionNeverTxt->text, "Never ask");
  for (int k : {1, 4}) {
    EXPECT_EQ(o.siblingBtns[size_t(k)]->text, "Loaded");
    EXPECT_FALSE(o.siblingBtns[size_t(k)]->interactable);
  }
  for (int k : {0, 2, 3, 5}) {
    EXPECT_EQ(o.siblingBtns[size_t(k)]->text, "Go to Google play");
    EXPECT_TRUE(o.siblingBtns[size_t(k)]->interactable);
  }
  std::vector<std::string> opened;
  // The opener is global and this one captures a local vector by reference, so the former opener
  // has to be put back before the test returns.
  eng::UrlOpener previous = eng::Url_SetOpener([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  p.table->PressOn(p.other(), "siblingBtn3");
  p.table->PressOn(p.other(), "siblingBtn2");  // not clickable
  p.table->Run(0.1f);
  // Buttons are numbered from 1 to 6, so 0 and 7 fall just outside either end and must open
  // nothing. Together with the disabled second button, that leaves one address in the list.
  OtherOurGamesButton::ClickIt(0);
  OtherOurGamesButton::ClickIt(7);
  eng::Url_SetOpener(previous);
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.maker.three&pli=1"});
  EXPECT_TRUE(p.other().IsOpen());  // the panel stays open

  // Removed before the next opening: the store text again, still not clickable.
  p.phone.installed = {"com.maker.five"};
  // Opening again refreshes the texts from the new list of applications, but a button disabled by
  // an earlier opening is not enabled again. Index 1 shows both effects at once.
  p.otherPanel().OpenIt();
  EXPECT_EQ(o.siblingBtns[1]->text, "Go to Google play");
  EXPECT_FALSE(o.siblingBtns[1]->interactable);
  EXPECT_EQ(o.siblingBtns[4]->text, "Loaded");

  p.table->Run(0.3f);
  p.table->PressOn(p.other(), "never");
  p.table->Run(0.3f);
  EXPECT_FALSE(p.other().IsShown());
  EXPECT_FALSE(SetPanel::openPnl);
}

TEST(OtherGamesPanel, GivenAllSiblingsInstalledInTurkish_WhenThePanelOpens_ThenEveryButtonIsYukluAndNotClickable) {
  Prompts p(true, /*turkish=*/true);
  p.phone.installed.assign(kSiblings.begin(), kSiblings.end());
  // The gate refuses when all six are present, but OpenIt does not consult it: called directly, as
  // on the next line, it still opens the panel and marks the buttons.
  EXPECT_FALSE(p.collect().IsPackageInstalled());
  p.otherPanel().OpenIt();
  EXPECT_EQ(p.otherPanel().otherOurGamesPnlTxt->text, "Diğer oyunlarımızı denedinizmi?");
  EXPECT_EQ(p.otherPanel().suggestionLaterTxt->text, "Daha Sonra");
  EXPECT_EQ(p.otherPanel().suggestionNeverTxt->text, "Tekrar sorma");
  for (ui::Button* b : p.otherPanel().siblingBtns) {
    EXPECT_EQ(b->text, "Yüklü");
    EXPECT_FALSE(b->interactable);
  }
}

TEST(OtherGamesPanel, GivenOffAndroid_WhenThePanelIsOpenedByHand_ThenNothingIsMarked) {
  Prompts p(/*android=*/false);
  // All six are installed on the fake phone, so a single marked button would betray a query made
  // off Android.
  p.phone.installed.assign(kSiblings.begin(), kSiblings.end());
  p.otherPanel().OpenIt();
  for (ui::Button* b : p.otherPanel().siblingBtns) {
    EXPECT_EQ(b->text, "Go to Google play");
    EXPECT_TRUE(b->interactable);
  }
  EXPECT_EQ(p.phone.installedAsked, 0);
}

TEST(PromptPanels, GivenBothPanelsOpen_WhenOneCloses_ThenThePanelFlagIsClear) {
  Prompts p;
  GiveUsRatePanel::giveUsRatePanel->OpenIt();
  // Opened second, this panel lies on top, so the press on "later" below reaches it and not the
  // share panel.
  p.otherPanel().OpenIt();
  p.table->Run(0.3f);
  p.table->PressOn(p.other(), "later");
  p.table->Run(0.3f);
  // The flag does not count open panels: closing one clears it although the share panel is still
  // up.
  EXPECT_FALSE(SetPanel::openPnl);
  EXPECT_TRUE(p.share().IsOpen());
}

// The schedule over many matches: every trick the human wins, but a deal's last, checks each of
// the three counts against the matches finished; a count that comes moves on (by 2, 4 and 6)
// before the platform is asked.
struct ScheduleRun : GameObserver {
  // Must be set before the observer is installed, because the callbacks use it without a null
  // check. Forwarding keeps the table's own record filling, and PlayMatches relies on that record
  // to know when matches end.
  GameObserver* forward = nullptr;
  struct Trick {
    // inDeal is the trick's number within its deal, counted from 1, so the twentieth and last
    // trick carries 20.
    int gameCount, winner, inDeal;
  };
  std::vector<Trick> tricks;
  int inDeal = 0;
  void OnDeal(int d, int m, const std::array<std::vector<Card>, 4>& h) override {
    inDeal = 0;
    forward->OnDeal(d, m, h);
  }
  void OnTrick(int winner, int points) override {
    // The match count is read at the moment of the trick, since it moves on as matches finish and
    // could not be recovered afterwards.
    tricks.push_back({Prefs_GetInt(keys::kGameCount), winner, ++inDeal});
    forward->OnTrick(winner, points);
  }
  void OnTrickPlayStart(Suit t, int d, int c) override { forward->OnTrickPlayStart(t, d, c); }
  void OnDeclared(int s, int t, const std::vector<std::pair<std::string, std::string>>& x) override {
    forward->OnDeclared(s, t, x);
  }
  void OnDealEnd(const std::array<int, 4>& t, int w) override { forward->OnDealEnd(t, w); }
  void OnMatchStart(int a, int b, int c, int d, int e) override { forward->OnMatchStart(a, b, c, d, e); }
  void OnScore(const std::array<int, 4>& a, const std::array<int, 4>& b) override { forward->OnScore(a, b); }
  void OnMatchEnd(int k, const std::array<int, 4>& t, int s, int b, int a) override {
    forward->OnMatchEnd(k, t, s, b, a);
  }
};

struct Fired {
  std::vector<int> review, share, other;  // the match count each prompt came at
};

// Works out from the recorded tricks alone when prompts are due, independently of the shell code.
// `counts` is purely an output: it is overwritten at the start and ends as the values the store
// should hold.
Fired Expected(const std::vector<ScheduleRun::Trick>& tricks, std::array<int, 3>& counts) {
  Fired f;
  counts = {2, 3, 5};  // the first-run defaults
  // If the human wins a suitable trick in every match, reviews come at 2, 4, 6 and so on, shares
  // at 3, 7, 11 and the other games at 5, 11, 17.
  const int steps[3] = {2, 4, 6};
  std::vector<int>* lists[3] = {&f.review, &f.share, &f.other};
  for (const auto& t : tricks) {
    // Seat 1 is the human. A deal's twentieth trick is skipped whoever wins it.
    if (t.winner != 1 || t.inDeal == 20) continue;
    for (int k = 0; k < 3; ++k)
      if (counts[size_t(k)] == t.gameCount) {
        // Moving the count past the current match is what stops later tricks of that match from
        // matching again. The test is for equality, so a count whose match goes by without a
        // suitable trick is left behind and does not fire later.
        counts[size_t(k)] = t.gameCount + steps[k];
        lists[k]->push_back(t.gameCount);
      }
  }
  return f;
}

// Plays on until `matches` more matches have ended, answering prompts as they appear, and returns
// the match count at which each one was seen. The lambda is polled by RunUntil, and returning
// false means carry on.
Fired PlayMatches(Prompts& p, ScheduleRun& run, int matches) {
  Fired seen;
  Table& t = *p.table;
  size_t reviews = 0;
  bool otherWasOpen = false, shareWasOpen = false;
  // Counted from the matches already recorded, so the function also works on a table that has
  // played before.
  size_t target = t.rec.ends.size() + size_t(matches);
  bool ok = t.RunUntil(
      [&] {
        int g = Prefs_GetInt(keys::kGameCount);
        // A review has no panel to watch, so it is noticed by the growth of the phone's request
        // list.
        if (p.phone.reviewRequests.size() > reviews) {
          reviews = p.phone.reviewRequests.size();
          seen.review.push_back(g);
        }
        // The player reads each prompt and answers "later", the topmost first. A press takes a
        // frame to land, so a panel is counted when it opens.
        const bool otherOpen = p.other().IsOpen(), shareOpen = p.share().IsOpen();
        // Counts only the change from shut to open. Without the remembered state, a panel that
        // stays open for several polls would be recorded several times.
        if (otherOpen && !otherWasOpen) seen.other.push_back(g);
        if (shareOpen && !shareWasOpen) seen.share.push_back(g);
        otherWasOpen = otherOpen;
        shareWasOpen = shareOpen;
        // While a prompt is open, neither the end of the run nor the next move is considered, so a
        // run cannot finish with a prompt unanswered.
        if (otherOpen) {
          t.PressOn(p.other(), "later");
          return false;
        }
        if (shareOpen) {
          t.PressOn(p.share(), "later");
          return false;
        }
        if (t.rec.ends.size() >= target) return true;
        MatchDriver_Act(t.app, 1, 1);
        return false;
      },
      20000, 0);
  EXPECT_TRUE(ok);
  return seen;
}

TEST(PromptSchedule, GivenManyMatches_WhenTheHumanWinsTricks_ThenEachPromptComesAtItsCount) {
  Prompts p;
  ScheduleRun run;
  run.forward = &p.table->rec;
  Game_SetObserver(&run);
  p.table->store().SetInt("numberOfStarts", 1);
  p.table->store().SetInt("goldCount", 1000000);
  p.table->seat1Auto = true;
  Fired seen = PlayMatches(p, run, 14);
  // `run` is destroyed before `p`, so the observer goes back to the table's recorder here;
  // otherwise the game would keep a pointer to a dead object while the table is torn down.
  Game_SetObserver(&p.table->rec);
  std::array<int, 3> counts{};
  Fired want = Expected(run.tricks, counts);
  EXPECT_EQ(seen.review, want.review);
  EXPECT_EQ(seen.share, want.share);
  EXPECT_EQ(seen.other, want.other);
  // Guards against comparing empty lists with empty lists. Two other-games prompts, at 5 and 11,
  // need the run to get as far as the eleventh count.
  EXPECT_GE(want.review.size(), 5u);  // the run did reach the schedule
  EXPECT_GE(want.other.size(), 2u);
  EXPECT_EQ(p.table->store().GetInt("showRatePanel"), counts[0]);
  EXPECT_EQ(p.table->store().GetInt("showSharePanel"), counts[1]);
  EXPECT_EQ(p.table->store().GetInt("showOtherPanel"), counts[2]);
  // At most once a match each.
  for (const std::vector<int>* l : {&seen.review, &seen.share, &seen.other})
    for (size_t i = 1; i < l->size(); ++i) EXPECT_LT((*l)[i - 1], (*l)[i]);
}

TEST(PromptSchedule, GivenOffAndroid_WhenMatchesArePlayed_ThenTheCountsMoveOnAndNothingShows) {
  Prompts p(/*android=*/false);
  ScheduleRun run;
  run.forward = &p.table->rec;
  Game_SetObserver(&run);
  p.table->store().SetInt("numberOfStarts", 1);
  p.table->store().SetInt("goldCount", 1000000);
  Fired seen = PlayMatches(p, run, 8);
  Game_SetObserver(&p.table->rec);
  std::array<int, 3> counts{};
  Fired want = Expected(run.tricks, counts);
  EXPECT_TRUE(seen.review.empty());
  EXPECT_TRUE(seen.share.empty());
  EXPECT_TRUE(seen.other.empty());
  // Shows that prompts were due during the run, so the empty lists above mean they were suppressed
  // and not that none came up.
  EXPECT_FALSE(want.review.empty());
  EXPECT_EQ(p.table->store().GetInt("showRatePanel"), counts[0]);
  EXPECT_EQ(p.table->store().GetInt("showSharePanel"), counts[1]);
  EXPECT_EQ(p.table->store().GetInt("showOtherPanel"), counts[2]);
  EXPECT_TRUE(p.phone.watchdog.empty());
  EXPECT_EQ(p.phone.installedAsked, 0);
}

TEST(PromptSchedule, GivenCountsStuckAtTheTopOfTheRange_WhenMatchesArePlayed_ThenEachPromptComesOnceAMatch) {
  Prompts p;
  ScheduleRun run;
  run.forward = &p.table->rec;
  Game_SetObserver(&run);
  const int32_t top = std::numeric_limits<int32_t>::max();
  // With the match count and the three prompt counts all held at the same value, equality is true
  // for the whole run. Moving a count on can no longer prevent repeats, so something else has to
  // limit each prompt to once a match.
  for (const char* key : {"gameCount", "showRatePanel", "showSharePanel", "showOtherPanel"}) p.table->store().SetInt(key, top);
  p.table->store().SetInt("numberOfStarts", 1);
  p.table->store().SetInt("goldCount", 1000000);
  p.table->seat1Auto = true;
  // The results are checked directly instead of through Expected, whose plain addition would
  // overflow at this value.
  Fired seen = PlayMatches(p, run, 2);
  Game_SetObserver(&p.table->rec);
  int humanTricks = 0;
  // Adds 1 for each trick that may trigger a prompt, by the same rule as in Expected.
  for (const auto& t : run.tricks) humanTricks += t.winner == 1 && t.inDeal != 20;
  ASSERT_GE(humanTricks, 4);  // many chances to fire again
  EXPECT_EQ(seen.review.size(), 2u);
  EXPECT_EQ(seen.share.size(), 2u);
  EXPECT_EQ(seen.other.size(), 2u);
  for (const char* key : {"gameCount", "showRatePanel", "showSharePanel", "showOtherPanel"})
    EXPECT_EQ(p.table->store().GetInt(key), top) << key;  // held at the top, never wrapped
}

TEST(PromptSchedule, GivenTheHumanWinsTheDealsLastTrick_ThenNoPromptRuns) {
  // Seeds until the human takes a deal's last trick.
  bool found = false;
  // Who takes the last trick depends on the deal, so seeds are tried until one fits. If none of
  // the twelve does, the final check fails instead of the test passing without having tested
  // anything.
  for (uint64_t seed = 1; seed <= 12 && !found; ++seed) {
    SiblingsSet siblings;
    FakePhone phone;
    TableOptions o;
    o.seed = seed;
    Table t(o);
    ASSERT_TRUE(t.StartMatch());
    ASSERT_TRUE(t.ToLastTrick(0));
    int g = t.store().GetInt("gameCount");
    // Set only once the last trick is all that remains, so earlier tricks cannot use the counts
    // up. All three now equal the match count, and a schedule run would raise them to g + 2, g + 4
    // and g + 6.
    for (const char* key : {"showRatePanel", "showSharePanel", "showOtherPanel"}) t.store().SetInt(key, g);
    ASSERT_TRUE(t.PlayToDealEnd());
    if (t.rec.deals.back().lastTrickWinner != 1) continue;
    found = true;
    for (const char* key : {"showRatePanel", "showSharePanel", "showOtherPanel"}) EXPECT_EQ(t.store().GetInt(key), g) << key;
    // Longer than the tenth of a second that a review request waits, so a late one would still be
    // caught.
    t.Run(0.5f);
    EXPECT_TRUE(phone.reviewRequests.empty());
    EXPECT_FALSE(GiveUsRatePanel::giveUsRatePanel->giveUsRatePnl->IsShown());
    EXPECT_FALSE(OtherOurGamesPanel::otherOurGamesPanel->otherOurGamesPnl->IsShown());
  }
  EXPECT_TRUE(found);
}

TEST(PromptSchedule, GivenAllSiblingsInstalled_WhenTheOtherGamesCountComes_ThenThePanelStaysShut) {
  Prompts p;
  p.phone.installed.assign(kSiblings.begin(), kSiblings.end());
  p.table->store().SetInt("gameCount", 5);
  p.table->store().SetInt("showOtherPanel", 5);
  p.collect().RunPromptSchedule();
  // 5 + 6 = 11: the count moves on even though the gate then refuses, so a refused prompt uses up
  // its turn.
  EXPECT_EQ(p.table->store().GetInt("showOtherPanel"), 11);
  EXPECT_FALSE(p.other().IsShown());
  p.collect().RunPromptSchedule();  // the count has moved on: nothing more this match
  EXPECT_EQ(p.table->store().GetInt("showOtherPanel"), 11);
  // The second call found no matching count and never reached the gate, hence a single query.
  EXPECT_EQ(p.phone.installedAsked, 1);
}

}  // namespace
}  // namespace fs::test
