// Names far longer than any plate, as a settings file edited outside the game can hold them: they
// are drawn cut to fit where they stand (the plates, the declarations, the names tab, the result
// table), kept whole in the store, and cost no font work per frame.
#include <gtest/gtest.h>

#include "../match/match_test_support.h"
#include "shell/settings_panel.h"
#include "shell/shared/prefs_keys.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

// Frames drawn afresh with nothing new to show: the texts rendered meanwhile.
uint64_t RendersOverRedrawnFrames(Table& t, int frames) {
  uint64_t before = t.app.video()->Stats().textRenders;
  for (int i = 0; i < frames; ++i) {
    t.app.RequestRedraw();
    t.app.Step(0);
  }
  return t.app.video()->Stats().textRenders - before;
}

TEST(LongNames, GivenNamesOf100000Characters_ThenTheyAreDrawnCutStoredWholeAndRenderedOnce) {
  const std::string human = "\u00c7" + std::string(99998, 'W') + "\u015f";
  std::string top;
  for (int i = 0; i < 50000; ++i) top += "\u00c4";
  TableOptions o;
  o.seed = 8;
  o.video = true;
  o.before = [&](eng::KvStore& s) {
    s.SetString(keys::Name(1), human);
    s.SetString(keys::Name(3), top);
  };
  Table t(o);
  t.Run(1.0f, 0.1f);
  RendersOverRedrawnFrames(t, 1);
  EXPECT_EQ(RendersOverRedrawnFrames(t, 20), 0u);  // the start panel over the plates

  t.app.SetDrawFrames(false);  // the deal itself goes by unseen, as in the autoplay tool
  ASSERT_TRUE(t.StartMatch());
  ASSERT_TRUE(t.ToTrickPlay());
  t.seat1Auto = false;
  t.Run(0.5f);  // the declarations panel closes

  // The names tab, opened as the player opens it: its fields show the names' ends.
  SettingsPanel& settings = *SettingsPanel::settingsPanel;
  auto press = [&](const ui::Widget* w) {
    const ui::Rect& r = w->owner->rect;
    ui::Vec2 p{r.x + w->rect.x + w->rect.w * 0.5f, r.y + w->rect.y + w->rect.h * 0.5f};
    t.app.InjectPointer(eng::PointerPhase::Began, p);
    t.app.InjectPointer(eng::PointerPhase::Ended, p);
    t.Run(0.3f);
  };
  press(settings.settingsButtonBar->Find("settings"));
  ASSERT_TRUE(settings.settingsPnl->IsOpen());
  press(settings.settingsPnl->Find("namesBtn"));
  EXPECT_EQ(settings.inputPlayerName[0]->text, human);
  t.app.SetDrawFrames(true);
  RendersOverRedrawnFrames(t, 1);
  EXPECT_EQ(RendersOverRedrawnFrames(t, 20), 0u);
  std::filesystem::path shots = std::filesystem::path(FOURSEAT_BINARY_DIR) / "match-screens";
  std::filesystem::create_directories(shots);
  ASSERT_TRUE(t.app.SaveScreenshot((shots / "long-names-tab.png").string()));
  press(settings.settingsPnl->Find("close"));
  ASSERT_FALSE(settings.settingsPnl->IsOpen());

  t.app.SetDrawFrames(false);
  t.seat1Auto = true;
  ASSERT_TRUE(t.PlayToDealEnd(400, 0));
  t.app.SetDrawFrames(true);
  RendersOverRedrawnFrames(t, 1);
  EXPECT_EQ(RendersOverRedrawnFrames(t, 20), 0u);  // the result table's rows
  // The result table holds the names whole; only the drawing cuts them.
  EXPECT_EQ(t.finish().playerNameTxt[0]->text.size() + t.finish().playerNameTxt[1]->text.size() +
                t.finish().playerNameTxt[2]->text.size() + t.finish().playerNameTxt[3]->text.size(),
            human.size() + top.size() + 2 * std::string("Player 2").size());
  EXPECT_EQ(t.store().GetString(std::string(keys::Name(1))), human);
  EXPECT_EQ(t.store().GetString(std::string(keys::Name(3))), top);
  // For a person to look at, beside the other screens.
  ASSERT_TRUE(t.app.SaveScreenshot((shots / "long-names.png").string()));
}

}  // namespace
}  // namespace fs
