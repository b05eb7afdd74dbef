// The panels of the advertising layer, the stop screen and the prompts, drawn with the real text
// renderer in both languages: every button's and every one-line label's text fits its widget.
#include <gtest/gtest.h>

#include "match/ads_panel.h"
#include "shell/consent_flow.h"
#include "shell/shared/prompt_panels.h"
#include "shell/system_monitor.h"
#include "tests/match/match_test_support.h"
#include "tests/support/fake_phone.h"

namespace fs::test {
namespace {

// Hidden widgets are skipped. A button keeps 8 units of its width free, so one 200 wide may hold
// text up to 192. A one-line label may fill its whole width and exceed its height by 4.
void ExpectTextsFit(eng::Video& video, const ui::Panel& panel, const std::string& where) {
  for (const auto& w : panel.Widgets()) {
    if (!w->visible) continue;
    if (auto* b = dynamic_cast<const ui::Button*>(w.get()); b && !b->text.empty()) {
      EXPECT_LE(video.MeasureText(b->text, b->textSize, true).x, b->rect.w - 8) << where << ": " << b->text;
    } else if (auto* l = dynamic_cast<const ui::Label*>(w.get());
               l && !dynamic_cast<const ui::WrappedLabel*>(l) && !l->text.empty()) {
      eng::Vec2 size = video.MeasureText(l->text, l->size, l->bold);
      EXPECT_LE(size.x, l->rect.w) << where << ": " << l->text;
      EXPECT_LE(size.y, l->rect.h + 4) << where << ": " << l->text;
    }
  }
}

TEST(PhonePanelsLook, GivenEachPanelInBothLanguages_ThenItsTextsFit) {
  for (bool turkish : {false, true}) {
    std::string lang = turkish ? "tr" : "en";
    FakePhone phone;  // Android, every sibling installed: the "Loaded" labels show
    // Prompt_Settings gives access to shared settings, so they are copied here and put back at the
    // end of each pass. The checks are EXPECTs, which do not return early, so the restore is
    // reached even when a text does not fit.
    PromptSettings saved = Prompt_Settings();
    Prompt_Settings().otherGamePackages = {"a.one", "a.two", "a.three", "a.four", "a.five", "a.six"};
    phone.installed.assign(Prompt_Settings().otherGamePackages.begin(), Prompt_Settings().otherGamePackages.end());
    TableOptions o;
    o.turkish = turkish;
    o.video = true;
    {
      // The inner block ends the table's life before the settings are put back, so its panels
      // never see the package list change under them.
      Table t(o);
      eng::Video& video = *t.app.video();
      t.Run(0.2f);
      WinPanel::winPanel->OpenIt(2000);
      AdsPanel::adsPanel->OpenIt1(2);
      GiveUsRatePanel::giveUsRatePanel->OpenIt();
      OtherOurGamesPanel::otherOurGamesPanel->OpenIt();
      PausePanel::pausePanel->OpenIt();
      // All the panels are opened first and then given half a second together, so the texts are
      // measured after the panels have had frames to update.
      t.Run(0.5f);
      ExpectTextsFit(video, t.winPanel(), lang + " win panel");
      ExpectTextsFit(video, *AdsPanel::adsPanel->adsPnl1, lang + " offer");
      ExpectTextsFit(video, *GiveUsRatePanel::giveUsRatePanel->giveUsRatePnl, lang + " share");
      ExpectTextsFit(video, *OtherOurGamesPanel::otherOurGamesPanel->otherOurGamesPnl, lang + " other games");
      ExpectTextsFit(video, *PausePanel::pausePanel->pausePnl, lang + " stop screen");
      PausePanel::pausePanel->CloseIt();
      // Set outright, so the rest of the pass does not depend on the speed the stop screen left
      // behind.
      t.app.clock().timeScale = 1;
      // With no sibling installed, opening the panel again must switch its labels to the store
      // texts. No frame runs before the measuring, so OpenIt has to set them itself.
      phone.installed.clear();
      OtherOurGamesPanel::otherOurGamesPanel->OpenIt();  // the store texts
      ExpectTextsFit(video, *OtherOurGamesPanel::otherOurGamesPanel->otherOurGamesPnl, lang + " other games");
      // The consent form, over the same table.
      ui::Panel& form = t.app.world().AddComponent<ui::Panel>(t.app.world().Create("form"), "consent",
                                                              ui::Rect{0, 0, 100, 100}, 1600, true);
      // The form is built straight onto a bare panel, which tests its layout without going through
      // the consent flow.
      ConsentFormPanel probe;
      probe.Build(form, turkish);
      ExpectTextsFit(video, form, lang + " consent form");
    }
    Prompt_Settings() = saved;
  }
}

}  // namespace
}  // namespace fs::test
