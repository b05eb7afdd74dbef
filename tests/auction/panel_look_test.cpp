// How the auction's panels look in both languages, drawn headless: every text fits its place,
// the panels of the human's decisions leave the hand in view, and a picture of each panel is
// written for a look (build folder, auction-shots/).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "auction_table.h"
#include "shell/table_views.h"
#include "tests/support/picture.h"
#include "table/card_manager.h"

namespace fs::test {
namespace {

using test::Picture;
using test::Rgb;

std::string ShotPath(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(FOURSEAT_BINARY_DIR) / "auction-shots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Every text of the panel's shown labels and buttons fits inside its widget.
void ExpectTextsFit(eng::Video& video, const ui::Panel& panel, const char* what) {
  for (const auto& w : panel.Widgets()) {
    if (!w->visible) continue;
    std::string text;
    float size = 0, room = w->rect.w;
    bool bold = false;
    if (auto* l = dynamic_cast<const ui::Label*>(w.get())) {
      text = l->text, size = l->size, bold = l->bold;
    } else if (auto* b = dynamic_cast<const ui::Button*>(w.get())) {
      text = b->text, size = b->textSize, bold = true, room = w->rect.w - 12;
    }
    if (text.empty()) continue;
    eng::Vec2 box = video.MeasureText(text, size, bold);
    EXPECT_LE(box.x, room) << what << ": \"" << text << "\" in " << w->name;
    EXPECT_LE(box.y, w->rect.h + 2) << what << ": \"" << text << "\" in " << w->name;
  }
}

// The human's cards as they lie, in reference pixels.
std::vector<ui::Rect> HandOnScreen(AuctionTable& t) {
  std::vector<ui::Rect> out;
  CardManager& cm = *CardManager::cardManager;
  for (const CardList* row : {&cm.player1TopLst, &cm.player1MiddleLst, &cm.player1BottomLst})
    for (eng::ObjectId card : *row) {
      eng::Vec3 c = t.app.world().Position(card);
      eng::Vec2 a = eng::Video::WorldToReference(t.app.camera(), {c.x - 0.5f, c.y + 0.65f, c.z});
      eng::Vec2 b = eng::Video::WorldToReference(t.app.camera(), {c.x + 0.5f, c.y - 0.65f, c.z});
      out.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
    }
  return out;
}

// The picture written shows the panel: its golden frame along the bottom edge and its title's
// golden letters.
void ExpectPanelDrawn(const std::string& path, const ui::Panel& panel) {
  Picture shot(path);
  ASSERT_TRUE(shot.Loaded()) << path;
  const ui::Rect& r = panel.rect;
  Rgb gold = test::Rgb8(ui::style::kPanelBorder.r, ui::style::kPanelBorder.g, ui::style::kPanelBorder.b);
  EXPECT_GT(shot.Share(int(r.x + 24), int(r.y + r.h + 1), int(r.w - 48), 2, test::Near(gold, 40)), 0.8) << path;
  if (const ui::Widget* title = panel.Find("title")) {
    Rgb ink = test::Rgb8(ui::style::kTitle.r, ui::style::kTitle.g, ui::style::kTitle.b);
    EXPECT_GT(shot.Count(int(r.x + title->rect.x), int(r.y + title->rect.y), int(title->rect.w), int(title->rect.h),
                         test::Near(ink, 40)),
              80)
        << path;
  }
}

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void ExpectHandInView(AuctionTable& t, const ui::Panel& panel, const char* what) {
  std::vector<ui::Rect> hand = HandOnScreen(t);
  ASSERT_EQ(hand.size(), 20u);
  for (const ui::Rect& card : hand) EXPECT_FALSE(Overlap(card, panel.rect)) << what << " covers a card at y " << card.y;
}

// The panels do not overlap the seats' plates at the sides and the top.
void ExpectPlatesInView(const ui::Panel& panel, const char* what) {
  const ui::Rect plates[3] = {SeatsView_Plate(2), SeatsView_Plate(3), SeatsView_Plate(4)};
  for (const ui::Rect& p : plates) EXPECT_FALSE(Overlap(p, panel.rect)) << what << " covers a seat's plate";
}

TEST(AuctionLook, GivenEachPanelInBothLanguages_ThenItsTextsFitAndTheHandStaysInView) {
  for (bool turkish : {false, true}) {
    const std::string lang = turkish ? "tr" : "en";
    SCOPED_TRACE(lang);
    AuctionTable t(12, turkish, /*video=*/true);
    ASSERT_NE(t.app.video(), nullptr);
    eng::Video& video = *t.app.video();
    ASSERT_TRUE(t.StartMatch());
    t.app.store()->SetString("Name", turkish ? "Çağrışımcı" : "Wolfgangus");  // ten letters, the longest a name gets

    // The bid panel at the human's first turn, with the largest amount it shows.
    ASSERT_TRUE(t.RunUntil([&] { return t.OpeningMade(); }, 3.0f));
    t.hm().p2TakesCnt = t.hm().p3TakesCnt = t.hm().p4TakesCnt = 0;
    ASSERT_TRUE(t.RunUntil([&] { return t.HumanDeciding(); }, 5.0f));
    t.Run(0.7f);  // the hand has settled
    ExpectTextsFit(video, t.bidPanel(), "bid panel");
    ExpectHandInView(t, t.bidPanel(), "bid panel");
    ExpectPlatesInView(t.bidPanel(), "bid panel");
    EXPECT_TRUE(t.app.SaveScreenshot(ShotPath("bid-panel-" + lang + ".png")));
    ExpectPanelDrawn(ShotPath("bid-panel-" + lang + ".png"), t.bidPanel());
    for (int i = 0; i < 340; ++i) t.bidPanel().Click("plus");
    t.Frame();
    ExpectTextsFit(video, t.bidPanel(), "bid panel at 3610");

    // A pass: the puff at the seat, the arrow at the next seat.
    ASSERT_TRUE(t.bidPanel().Click("pas"));
    ASSERT_TRUE(t.RunUntil([&] { return t.rec.Decisions().size() == 2; }, 5.0f));
    t.Run(0.1f);
    EXPECT_TRUE(t.app.SaveScreenshot(ShotPath("pass-and-arrow-" + lang + ".png")));

    // A computer declarer: the trump panel in front of the declarations panel.
    ASSERT_TRUE(t.RunUntil([&] { return t.trumpPanel().IsOpen(); }, 10.0f));
    t.Run(0.2f);
    ExpectTextsFit(video, t.trumpPanel(), "trump panel");
    ExpectHandInView(t, t.trumpPanel(), "trump panel");
    EXPECT_TRUE(t.app.SaveScreenshot(ShotPath("trump-panel-" + lang + ".png")));
    ExpectPanelDrawn(ShotPath("trump-panel-" + lang + ".png"), t.trumpPanel());
    ASSERT_TRUE(t.trumpPanel().Click("ok"));
    t.Run(0.3f);
    ExpectTextsFit(video, t.showHand(), "declarations panel");
    ExpectHandInView(t, t.showHand(), "declarations panel");
    EXPECT_TRUE(t.app.SaveScreenshot(ShotPath("declarations-" + lang + ".png")));
    ExpectPanelDrawn(ShotPath("declarations-" + lang + ".png"), t.showHand());
    for (int page = 2; page <= 4; ++page) {
      ASSERT_TRUE(t.showHand().Click("next"));
      t.Frame();
      ExpectTextsFit(video, t.showHand(), "declarations panel");
    }

    // The human declares: the trump-select panel.
    t.game().ReDistributionAgain();  // dealer 1: the others bid first
    ASSERT_TRUE(t.RunUntil([&] { return t.OpeningMade(); }, 3.0f));
    t.hm().p2TakesCnt = t.hm().p3TakesCnt = t.hm().p4TakesCnt = 0;
    ASSERT_TRUE(t.RunUntil([&] { return t.trumpSelect().IsOpen(); }, 10.0f));
    ExpectTextsFit(video, t.trumpSelect(), "trump-select panel");
    ExpectHandInView(t, t.trumpSelect(), "trump-select panel");
    ExpectPlatesInView(t.trumpSelect(), "trump-select panel");
    EXPECT_TRUE(t.app.SaveScreenshot(ShotPath("trump-select-" + lang + ".png")));
    ExpectPanelDrawn(ShotPath("trump-select-" + lang + ".png"), t.trumpSelect());
    ASSERT_TRUE(t.trumpSelect().Click("spades"));
    t.Run(0.4f);
    EXPECT_TRUE(t.app.SaveScreenshot(ShotPath("declarations-human-" + lang + ".png")));
  }
}

}  // namespace
}  // namespace fs::test
