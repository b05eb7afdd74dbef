// The settings panel on the real table scene with a real settings file: opened through the
// table's settings button, its fields typed into through the text input, its toggles, arrows and
// buttons pressed through the pointer input, as the player does it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../match/match_test_support.h"
#include "engine/input.h"
#include "engine/url.h"
#include "shell/settings_panel.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

// Owns a temporary folder and the table whose settings file lies in it. The folder is set up first
// because Reopen, called from the constructor, already needs its path.
struct Settings {
  std::filesystem::path folder;
  std::unique_ptr<Table> t;

  explicit Settings(const std::string& name, bool turkish = false,
                    std::function<void(eng::KvStore&)> before = nullptr)
      : folder(test::TempFolder("settings-" + name)) {
    Reopen(turkish, std::move(before));
  }
  // The table goes first, so the settings file is no longer in use when its folder is deleted.
  ~Settings() {
    t.reset();
    std::filesystem::remove_all(folder);
  }
  // The table screen started again on the same settings file.
  void Reopen(bool turkish = false, std::function<void(eng::KvStore&)> before = nullptr) {
    // The old table is destroyed before the new one is made, so two tables never share the
    // settings file or the static panel pointers.
    t.reset();
    TableOptions o;
    o.storeFile = folder / "settings.db";
    o.turkish = turkish;
    // Lets a test put values into the store early enough for the scene to start with them.
    o.before = std::move(before);
    t = std::make_unique<Table>(o);
    // The settings button lies under the start panel: a match runs first, and seat 1 then waits.
    EXPECT_TRUE(t->StartMatch());
    EXPECT_TRUE(t->ToTrickPlay());
    t->seat1Auto = false;
    t->Run(0.5f);  // the declarations panel closes
  }

  // Looked up on each call, because Reopen replaces the scene: a panel reference taken before it
  // must not be used afterwards.
  SettingsPanel& panel() { return *SettingsPanel::settingsPanel; }
  ui::Panel& pnl() { return *panel().settingsPnl; }
  eng::KvStore& store() { return t->store(); }

  // Press and release are queued at the same point and handled within one frame, so a check right
  // after Press sees the state one frame later.
  void Press(ui::Vec2 p) {
    t->app.InjectPointer(eng::PointerPhase::Began, p);
    t->app.InjectPointer(eng::PointerPhase::Ended, p);
    t->Frame();
  }
  void Press(const ui::Widget* w) {
    // A widget's rectangle is relative to its panel, so the panel's origin is added to reach the
    // widget's centre: panel x 100, widget x 20 and width 60 give 150. The panel's scale is left
    // out, so the panel should be fully open before anything on it is pressed.
    const ui::Rect& r = w->owner->rect;
    Press(ui::Vec2{r.x + w->rect.x + w->rect.w * 0.5f, r.y + w->rect.y + w->rect.h * 0.5f});
  }
  // The name must exist on the settings panel, since the result is used without a null check.
  void Press(const std::string& widget) { Press(pnl().Find(widget)); }
  void Open() {
    // The button sits on a bar of its own and not on the settings panel, so it is found there and
    // its position is taken from that bar.
    Press(panel().settingsButtonBar->Find("settings"));
    t->Run(0.3f);
    // A fatal failure here leaves this helper only; the calling test goes on.
    ASSERT_TRUE(pnl().IsOpen());
  }
  void OpenNames() {
    Open();
    Press("namesBtn");
  }
  // Clicks into the field, erases what it holds and types `text`.
  void Type(ui::TextField* field, const std::string& text) {
    Press(field);
    EXPECT_EQ(t->app.TextFocus(), field);
    // Forty is more than any text these tests leave in a field, and the surplus presses hit an
    // empty field. Without this the new text would be added to the old.
    for (size_t i = 0; i < 40; ++i) t->app.InjectKey(eng::kKeyBackspace);
    if (!text.empty()) t->app.InjectText(text);
    t->Frame();
  }
  void Close() {
    Press("close");
    t->Run(0.3f);
  }
};

TEST(SettingsPanel, GivenTheSettingsButtonPressed_ThenThePanelOpensOnTheSettingsTabWithTheStoredValues) {
  Settings s("open", false, [](eng::KvStore& k) {
    k.SetInt("numberOfStarts", 2);
    // "Slow" selects the slow toggle here, yet saving that toggle stores "Normal"; both values are
    // shown as slow.
    k.SetString("gameSpeed", "Slow");
    k.SetInt("ToTthrowPaper", 2);
    k.SetInt("background", 6);
  });
  EXPECT_FALSE(SetPanel::openPnl);
  // Changed after the scene has started, so the toggle checked below shows that the panel reads
  // the store when it opens. Stored choices count from 1 and the toggle lists from 0, so mode 3 is
  // index 2.
  s.store().SetInt("gameMode", 3);  // the match started in Easy
  s.Open();
  SettingsPanel& p = s.panel();
  EXPECT_TRUE(SetPanel::openPnl);
  EXPECT_TRUE(p.SettingsTabShown());
  EXPECT_EQ(p.inputNumberOfStart->text, "2");
  EXPECT_FALSE(p.gameSpeedFastToggle->isOn);
  EXPECT_TRUE(p.gameSpeedSlowToggle->isOn);
  EXPECT_TRUE(p.gameModeToggleGroup[2]->isOn);
  EXPECT_TRUE(p.tothrowpaperToggleGroup[1]->isOn);
  for (int k = 1; k <= kBackgroundChoices; ++k) EXPECT_EQ(p.bgColorLst[size_t(k - 1)]->isOn, k == 6);
  EXPECT_EQ(p.gameSpeedTxt->text, "Game speed :");
  EXPECT_EQ(p.termsLnk->text, "Terms Conditions");
  // The two tab buttons swap pictures with the active tab: 3 and 2 while the settings tab is
  // shown, 0 and 5 while the names tab is.
  EXPECT_EQ(p.settingsBtn->fill, p.spBtnLst[3]);
  EXPECT_EQ(p.namesBtn->fill, p.spBtnLst[2]);
}

TEST(SettingsPanel, GivenTheDealsFieldTyped_WhenSaved_ThenItIsReadHeldToOneToFiveAndStored) {
  // A number that can be read is held to 1 to 5, with a message if it had to change: 7 becomes 5
  // and -3 becomes 1. Text that cannot be read becomes 1 without a message, and 99999999999, too
  // large for a 32-bit integer, counts as unreadable and so gives 1 and not 5.
  struct Case {
    const char* typed;
    const char* field;
    int stored;
    bool message;
  } cases[] = {
      {"7", "5", 5, true},     {"0", "1", 1, true},     {"-3", "1", 1, true},
      {"abc", "1", 1, false},  {" 4 ", "4", 4, false},  {"+2", "2", 2, false},
      {"03", "3", 3, false},   {"99999999999", "1", 1, false}, {"4.5", "1", 1, false},
      {"   ", "1", 1, false},   {"+-3", "1", 1, false},  {"--2", "1", 1, false},
  };
  Settings s("deals");
  s.Open();
  SettingsPanel& p = s.panel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    s.store().SetInt("numberOfStarts", 3);
    s.Type(p.inputNumberOfStart, c.typed);
    // The field takes whatever is typed and is corrected when saved, not during typing.
    EXPECT_EQ(p.inputNumberOfStart->text, c.typed);
    s.Press("saveSettings");
    EXPECT_EQ(p.inputNumberOfStart->text, c.field);
    EXPECT_EQ(s.store().GetInt("numberOfStarts"), c.stored);
    // The range label is visible after every save; when there is nothing to report its text is
    // empty.
    EXPECT_EQ(s.pnl().Find("messageTxt1")->visible, true);
    EXPECT_EQ(static_cast<ui::Label*>(s.pnl().Find("messageTxt1"))->text, c.message ? "It can be between 1-5." : "");
    EXPECT_EQ(static_cast<ui::Label*>(s.pnl().Find("messageTxt"))->text, "Saved");
    s.t->Run(3.1f);  // both messages go
  }
  // An empty field changes nothing.
  s.store().SetInt("numberOfStarts", 4);
  s.Type(p.inputNumberOfStart, "");
  // Saving an empty field neither stores the fallback of 1 nor fills the field in again, unlike
  // the field of spaces above.
  s.Press("saveSettings");
  EXPECT_EQ(s.store().GetInt("numberOfStarts"), 4);
  EXPECT_EQ(p.inputNumberOfStart->text, "");
}

TEST(SettingsPanel, GivenTwoSavesTwoSecondsApart_ThenBothMessagesGoThreeSecondsAfterTheFirst) {
  Settings s("messages", true);
  s.Open();
  SettingsPanel& p = s.panel();
  auto* saved = static_cast<ui::Label*>(s.pnl().Find("messageTxt"));
  auto* range = static_cast<ui::Label*>(s.pnl().Find("messageTxt1"));
  s.Type(p.inputNumberOfStart, "9");
  s.Press("saveSettings");
  EXPECT_EQ(saved->text, "Kaydedildi");
  EXPECT_EQ(range->text, "1-5 Arasında olabilir.");
  s.t->Run(2.0f);
  s.Type(p.inputNumberOfStart, "8");
  s.Press("saveSettings");
  // Two seconds, the few frames spent typing and pressing, and this 0.95 s reach three seconds
  // from the first save but only about one from the second. The second save therefore does not
  // extend the time its messages stay.
  s.t->Run(0.95f);
  EXPECT_EQ(saved->text, "");
  EXPECT_EQ(range->text, "");
}

TEST(SettingsPanel, GivenNewChoices_WhenSaved_ThenTheyAreStoredAndApplyAtOnceAndSurviveARestart) {
  Settings s("apply");
  s.Open();
  SettingsPanel& p = s.panel();
  s.Press(p.gameSpeedSlowToggle);
  s.Press(p.gameModeToggleGroup[1]);
  s.Press(p.tothrowpaperToggleGroup[1]);
  s.Press(p.bgColorLst[3]);
  s.Press(p.firstHandTrumpToggle);
  EXPECT_TRUE(p.firstHandTrumpToggle->isOn);
  // Nothing is stored before the save.
  EXPECT_EQ(s.store().GetString("gameSpeed"), "Fast");
  EXPECT_EQ(SetBackground::setBackground->background, 1);
  s.Press("saveSettings");
  // The slow toggle is stored under the word "Normal".
  EXPECT_EQ(s.store().GetString("gameSpeed"), "Normal");
  EXPECT_EQ(s.store().GetInt("gameMode"), 2);
  EXPECT_EQ(s.store().GetInt("ToTthrowPaper"), 2);
  EXPECT_EQ(s.store().GetInt("background"), 4);
  // Checked without another frame or a restart: the running game takes the new values within the
  // save itself.
  EXPECT_FLOAT_EQ(StartPlayer::startPlayer->delay, 1.0f);
  EXPECT_EQ(SetToTthrowPaper::setToTthrowPaper->GetIt(), 2);
  EXPECT_EQ(SetBackground::setBackground->background, 4);
  for (size_t i = 0; i < BgToggleSelect::bgToggleSelect->choseBg.size(); ++i)
    EXPECT_EQ(BgToggleSelect::bgToggleSelect->choseBg[i]->visible, i == 3);
  // The toggle can be switched on, but saving writes no key for it.
  EXPECT_FALSE(s.store().HasKey("firstHandTrump"));

  s.Close();
  EXPECT_FALSE(SetPanel::openPnl);
  // No values are seeded this time, so what the new scene shows can only have come from the file.
  s.Reopen();
  EXPECT_EQ(SetBackground::setBackground->background, 4);
  s.Open();
  EXPECT_TRUE(s.panel().gameSpeedSlowToggle->isOn);
  EXPECT_TRUE(s.panel().bgColorLst[3]->isOn);
}

TEST(SettingsPanel, GivenChangesNotSaved_WhenThePanelCloses_ThenTheNextOpeningShowsTheStoredValues) {
  Settings s("drop");
  s.Open();
  SettingsPanel& p = s.panel();
  s.Press(p.gameSpeedSlowToggle);
  s.Type(p.inputNumberOfStart, "2");
  s.Close();
  EXPECT_EQ(s.t->app.TextFocus(), nullptr) << "the closing panel drops the keyboard focus";
  EXPECT_EQ(s.store().GetString("gameSpeed"), "Fast");
  // The table is the same one, so `p` is still valid. Opening fills the fields from the store
  // again, which discards the unsaved slow toggle and the typed 2.
  s.Open();
  EXPECT_TRUE(p.gameSpeedFastToggle->isOn);
  EXPECT_EQ(p.inputNumberOfStart->text, "5");
}

TEST(SettingsPanel, GivenStoredBackgrounds_ThenTheTableAndTheMarksFollowAndTheTabPreselectsNineCases) {
  // Three ranges differ. The table accepts 10 but falls back to 1 for 0 and 11; no mark is shown
  // for 10, written as mark 0 because no index + 1 equals 0; and the tab preselects 1 for 10,
  // since its choices end at 9.
  struct Case {
    int stored, table, mark, preselected;
  } cases[] = {{10, 10, 0, 1}, {0, 1, 1, 1}, {11, 1, 1, 1}, {9, 9, 9, 9}, {3, 3, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Settings s("background" + std::to_string(c.stored), false,
               [&](eng::KvStore& k) { k.SetInt("background", c.stored); });
    EXPECT_EQ(SetBackground::setBackground->background, c.table);
    const auto& marks = BgToggleSelect::bgToggleSelect->choseBg;
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(marks[i]->visible, int(i) + 1 == c.mark);
    s.Open();
    for (size_t i = 0; i < s.panel().bgColorLst.size(); ++i)
      EXPECT_EQ(s.panel().bgColorLst[i]->isOn, int(i) + 1 == c.preselected);
  }
}

TEST(SettingsPanel, GivenTheTabsSwitchedInsideTheOpenPanel_ThenItDoesNotAnimateAndStaysOpen) {
  Settings s("tabs");
  s.Open();
  s.Press("namesBtn");
  EXPECT_FALSE(s.panel().SettingsTabShown());
  EXPECT_TRUE(SetPanel::openPnl);
  // Full scale one frame after the switch shows that the opening animation did not start again.
  EXPECT_FLOAT_EQ(s.pnl().Scale(), 1.0f);
  EXPECT_EQ(s.panel().settingsBtn->fill, s.panel().spBtnLst[0]);
  EXPECT_EQ(s.panel().namesBtn->fill, s.panel().spBtnLst[5]);
  s.Press("settingsBtn");
  EXPECT_TRUE(s.panel().SettingsTabShown());
  EXPECT_TRUE(SetPanel::openPnl);
  EXPECT_FLOAT_EQ(s.pnl().Scale(), 1.0f);
}

TEST(NamesTab, GivenNamesTyped_WhenSaved_ThenEachIsCutAtTenUnitsWithoutSplittingACharacter) {
  // The limit is counted in UTF-16 units, where each Turkish letter here takes one and the emoji
  // two. Nine letters and the emoji make 11, so the emoji is dropped whole; eight letters and the
  // emoji make exactly 10, so it stays and the Z goes.
  struct Case {
    const char* what;
    std::string typed;
    std::string stored;
  } cases[] = {
      {"Turkish letters", "Ayşe Gülüş", "Ayşe Gülüş"},
      {"12 characters", "İğdırlıoğlu1", "İğdırlıoğl"},
      {"an emoji across the tenth unit", "ABCDEFGHI\U0001F600", "ABCDEFGHI"},
      {"an emoji ending at the tenth unit", "ABCDEFGH\U0001F600Z", "ABCDEFGH\U0001F600"},
      {"spaces", "   ", "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings s("names");
    s.OpenNames();
    SettingsPanel& p = s.panel();
    s.Type(p.inputPlayerName[1], c.typed);
    s.Type(p.inputPlayerName[2], "");  // an empty input keeps the stored name
    s.Press("saveNames");
    // Input fields are indexed from 0 and the stored names from 1, so field 1 is "P2Name".
    EXPECT_EQ(s.store().GetString("P2Name"), c.stored);
    EXPECT_EQ(s.store().GetString("P3Name"), "Player 3");
    EXPECT_EQ(StartTheGame::startTheGame->pNameTxt[1], c.stored);
    EXPECT_EQ(static_cast<ui::Label*>(s.pnl().Find("namesMessageTxt1"))->text, "Saved");
    s.t->Run(3.1f);
    EXPECT_EQ(static_cast<ui::Label*>(s.pnl().Find("namesMessageTxt1"))->text, "");
    // The file holds it, and the next start shows it.
    s.Reopen();
    EXPECT_EQ(StartTheGame::startTheGame->pNameTxt[1], c.stored);
  }
}

TEST(NamesTab, GivenTheKeyboard_ThenTabMovesOnReturnEndsAndBackspaceTakesAWholeCharacter) {
  Settings s("keys");
  s.OpenNames();
  SettingsPanel& p = s.panel();
  s.Type(p.inputPlayerName[0], "Ali\U0001F600");
  // The keys and texts from here to the Frame call are queued and handled in order within that one
  // frame.
  s.t->app.InjectKey(eng::kKeyBackspace);
  s.t->app.InjectKey(eng::kKeyTab);
  // Tab moves the focus without clearing the next field, so the letter is appended to "Player 2".
  s.t->app.InjectText("x");
  s.t->app.InjectKey(eng::kKeyReturn);
  // Return has already dropped the focus, so this text reaches no field.
  s.t->app.InjectText("lost");
  s.t->Frame();
  EXPECT_EQ(p.inputPlayerName[0]->text, "Ali");
  EXPECT_EQ(p.inputPlayerName[1]->text, "Player 2x");
  EXPECT_EQ(s.t->app.TextFocus(), nullptr);
  // Away from the tab, its fields take no text.
  s.Press(p.inputPlayerName[3]);
  s.Press("settingsBtn");
  EXPECT_EQ(s.t->app.TextFocus(), nullptr);
}

TEST(NamesTab, GivenTheArrows_ThenTheyStepTheirOwnCounterWrapPastTheLastAndStopAtTheFirst) {
  Settings s("arrows", false, [](eng::KvStore& k) { k.SetInt("player1Avatar", 5); });
  s.OpenNames();
  SettingsPanel& p = s.panel();
  ASSERT_EQ(p.spLst.size(), 12u);
  EXPECT_EQ(p.avatar[0]->picture->name, "5");
  // The counter starts at 0, not at the stored picture.
  s.Press("nextBtn1");
  EXPECT_EQ(p.avatar[0]->picture->name, "1");
  // The first press goes from 1 to 0 and the second stays at 0: stepping back does not wrap to the
  // last picture.
  s.Press("previousBtn1");
  s.Press("previousBtn1");
  EXPECT_EQ(p.avatar[0]->picture->name, "0");
  // Eleven steps from 0 reach 11, the last of the twelve pictures; one more returns to 0.
  for (int i = 0; i < 11; ++i) s.Press("nextBtn1");
  EXPECT_EQ(p.avatar[0]->picture->name, "11");
  s.Press("nextBtn1");
  EXPECT_EQ(p.avatar[0]->picture->name, "0");
  // Presses on the fourth player's arrow are mixed with one on the first's. Saving 2 and 1 shows
  // that the counters do not affect each other.
  s.Press("nextBtn4");
  s.Press("nextBtn4");
  s.Press("nextBtn1");
  s.Press("saveNames");
  EXPECT_EQ(s.store().GetInt("player1Avatar"), 1);
  EXPECT_EQ(s.store().GetInt("player4Avatar"), 2);
  EXPECT_EQ(StartTheGame::startTheGame->pAvatar[0], 1);
  // The counters keep their place across openings.
  s.Close();
  s.OpenNames();
  EXPECT_EQ(p.avatar[0]->picture->name, "1");
  // Moves from 1 to 2, which shows that the counter was not reset to 0 by the new opening.
  s.Press("nextBtn1");
  EXPECT_EQ(p.avatar[0]->picture->name, "2");
}

TEST(SettingsPanel, GivenTheLinksPressed_ThenTheBuildsAddressesOpen) {
  std::vector<std::string> opened;
  // The recording opener is global and refers to a local vector. The inner block ends the fixture
  // first, and the former opener is put back after it.
  eng::UrlOpener previous = eng::Url_SetOpener([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  {
    Settings s("links");
    s.Open();
    s.Press("privacyPolicyLnk");
    s.Press("termsLnk");
    s.Press("namesBtn");
    // The names tab has a terms link of its own that leads to the same address, which is why that
    // address is expected twice.
    s.Press("termsLnk1");
  }
  eng::Url_SetOpener(std::move(previous));
  EXPECT_EQ(opened, (std::vector<std::string>{std::string(Settings_PrivacyPolicyAddress()),
                                              std::string(Settings_TermsAddress()),
                                              std::string(Settings_TermsAddress())}));
  EXPECT_TRUE(eng::Url_IsWebAddress(Settings_PrivacyPolicyAddress()));
  EXPECT_TRUE(eng::Url_IsWebAddress(Settings_TermsAddress()));
}

}  // namespace
}  // namespace fs
