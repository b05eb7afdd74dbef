// The table screen as a player sees it: no panel reaches over a seat's plate or the table's
// buttons, seat 3's played card stays clear of its plate and its hidden hand, the trump badge
// stands out in every suit, each plate's captions stand apart from their numbers and say the same
// in all four seats, and the avatars follow the stored indices.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "auction/auction_panels.h"
#include "auction/show_hand.h"
#include "engine/app.h"
#include "engine/kv_store.h"
#include "engine/video.h"
#include "match/bet_panel.h"
#include "match/give_gold_daily_panel.h"
#include "match/match_buttons.h"
#include "shell/shared/bid_manager.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "shell/settings_panel.h"
#include "shell/table_harness.h"
#include "shell/table_scene.h"
#include "shell/table_views.h"
#include "table/card_manager.h"
#include "tests/support/picture.h"

namespace fs {
namespace {

using eng::Rect;
using test::Picture;
using test::Rgb;

bool Overlap(Rect a, Rect b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }
// A plate as drawn, with its rim.
Rect PlateDrawn(int seat) {
  Rect p = SeatsView_Plate(seat);
  return {p.x - 3, p.y - 3, p.w + 6, p.h + 6};
}
// A panel as drawn, with its frame.
Rect PanelDrawn(const ui::Panel& p) { return {p.rect.x - 4, p.rect.y - 4, p.rect.w + 8, p.rect.h + 8}; }

// The table bare, in a headless window: the start panel put away.
TableHarnessOptions LookOptions(std::function<void(eng::KvStore&)> before) {
  TableHarnessOptions o;
  o.video = true;
  o.before = std::move(before);
  return o;
}
struct LookTable : TableHarness {
  explicit LookTable(std::function<void(eng::KvStore&)> before = nullptr) : TableHarness(LookOptions(std::move(before))) {
    EXPECT_EQ(setupError, "");
    Run(0.5f);
    BetPanel::betPanel->betPnl->SetShown(false);
    Frame();
  }
  std::string Shot(const std::string& name) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("fourseat-look-" + name + "-" + std::to_string(getpid()) + ".png"))
            .string();
    EXPECT_TRUE(app.SaveScreenshot(path));
    return path;
  }
};

TEST(TableLook, GivenTheTablesPanels_ThenNoneReachesOverTheTableButtonsAndTheStartPanelLeavesSeat1sPlateClear) {
  LookTable t;
  const ui::Panel& buttons = *TableButtons::tableButtons->panel;
  const ui::Panel* panels[] = {BetPanel::betPanel->betPnl,  FinishPanel::finishPanel->finishPnl,
                               WinPanel::winPanel->winPnl,  BidPanel::bidPanel,
                               TrumpPanel::trumpPanel,      TrumpPanel1::trumpPanel1,
                               ShowHandPanel::showHandPanel, SettingsPanel::settingsPanel->settingsPnl,
                               GiveGoldDailyPanel::giveGoldDailyPanel->giveGoldDailyPnl};
  for (const ui::Panel* p : panels) {
    SCOPED_TRACE(p->title);
    EXPECT_FALSE(Overlap(PanelDrawn(*p), buttons.rect));
  }
  for (int seat : {1, 2, 4}) EXPECT_FALSE(Overlap(PanelDrawn(*BetPanel::betPanel->betPnl), PlateDrawn(seat))) << seat;
}

// Seat 3's card as it lands: 1 x 1.296 world units, its height between 5.0 and 5.5, tilted up to
// 20 degrees; no corner falls inside `area`.
void ExpectSeat3sCardClearOf(Rect area) {
  eng::Camera camera = TableScene_Camera();
  const float halfW = kCardMeshWidth * 0.2f * 0.5f, halfH = kCardMeshHeight * 0.18f * 0.5f;
  for (float y : {5.0f, 5.25f, 5.5f})
    for (float tilt : {-20.0f, 0.0f, 19.0f}) {
      float r = tilt * eng::kDegToRad;
      for (float cx : {-halfW, halfW})
        for (float cy : {-halfH, halfH}) {
          eng::Vec3 corner{cx * std::cos(r) - cy * std::sin(r), y + cx * std::sin(r) + cy * std::cos(r), 0};
          eng::Vec2 at = eng::Video::WorldToReference(camera, corner);
          EXPECT_FALSE(area.Contains(at)) << "height " << y << ", tilt " << tilt << ": (" << at.x << ", " << at.y << ")";
        }
    }
}

TEST(TableLook, GivenSeat3sCardAtEveryLandingHeightAndTilt_ThenItStaysClearOfSeat3sPlate) {
  ExpectSeat3sCardClearOf(PlateDrawn(3));
}

TEST(TableLook, GivenSeat3sCardAtEveryLandingHeightAndTilt_ThenItStaysClearOfSeat3sHiddenHand) {
  Rect fan = SeatsView_FanBounds(3);
  EXPECT_FALSE(Overlap(fan, PlateDrawn(3)));
  EXPECT_GE(fan.y, 0.0f);
  ExpectSeat3sCardClearOf(fan);
}

// The badge's cell of seat 1's score row: its background, and the ink of the suit on it.
struct BadgeLook {
  Rgb ground;
  int darkInk, redInk;
};
BadgeLook LookAtBadge(LookTable& t, Suit trump) {
  TrumpManager& tm = *TrumpManager::trumpManager;
  tm.trump = trump;
  tm.badgeShown = true;
  tm.badgeBg = (trump == Suit::Hearts || trump == Suit::Diamonds) ? 6 : 7;
  Picture shot(t.Shot("badge"));
  EXPECT_TRUE(shot.Loaded());
  Rect plate = SeatsView_Plate(1);
  int x = int(plate.x + 10 + 26 - 19), y = int(plate.y + 80 + 17);  // the badge's top-left corner
  return {shot.Mean(x + 3, y + 3, 1), shot.Count(x, y, 38, 36, test::IsDarkInk), shot.Count(x, y, 38, 36, test::IsRedInk)};
}

TEST(TableLook, GivenEachTrump_ThenTheBadgeDrawsItsIconOnALightGroundThatItStandsOutOn) {
  LookTable t;
  Rgb warm, cool;
  for (Suit s : {Suit::Hearts, Suit::Spades, Suit::Clubs, Suit::Diamonds}) {
    SCOPED_TRACE(std::string(Suit_Tag(s)));
    BadgeLook look = LookAtBadge(t, s);
    EXPECT_GT(test::Brightness(look.ground), 190);
    bool red = s == Suit::Hearts || s == Suit::Diamonds;
    EXPECT_GT(red ? look.redInk : look.darkInk, 120);
    (red ? warm : cool) = look.ground;
  }
  // The two grounds differ: warm under the red suits, cool under the black ones.
  EXPECT_GT(warm.r, cool.r);
  EXPECT_LT(warm.b, cool.b);
}

// The rows of a number cell that hold ink (text lighter than the cell's ground).
std::vector<bool> InkRows(const Picture& shot, Rect cell) {
  std::vector<bool> rows;
  int ground = test::Brightness(shot.At(int(cell.x) + 2, int(cell.y + cell.h * 0.5f)));
  for (int y = int(cell.y) + 1; y < int(cell.y + cell.h) - 1; ++y)
    rows.push_back(shot.Count(int(cell.x) + 3, y, int(cell.w) - 6, 1, [&](Rgb p) { return test::Brightness(p) > ground + 60; }) > 0);
  return rows;
}
// The ink's width on the caption's rows.
int CaptionWidth(const Picture& shot, Rect cell) {
  int ground = test::Brightness(shot.At(int(cell.x) + 2, int(cell.y + cell.h * 0.5f)));
  int left = 9999, right = -1;
  for (int y = int(cell.y) + 2; y < int(cell.y) + 14; ++y)
    for (int x = int(cell.x) + 1; x < int(cell.x + cell.w) - 1; ++x)
      if (test::Brightness(shot.At(x, y)) > ground + 60) left = std::min(left, x), right = std::max(right, x);
  return right - left;
}

TEST(TableLook, GivenTheSeatsBids_ThenEachCaptionStandsApartFromItsNumberAndAllFourSayTender) {
  LookTable t;
  for (std::string& bid : BidManager::bidManager->bidCountTxt) bid = "280";
  t.app.RequestRedraw();
  Picture shot(t.Shot("captions"));
  ASSERT_TRUE(shot.Loaded());
  // The tender cell of each seat, where the plates draw it.
  Rect p1 = SeatsView_Plate(1), p2 = SeatsView_Plate(2), p3 = SeatsView_Plate(3), p4 = SeatsView_Plate(4);
  const Rect cells[4] = {{p1.x + 10 + 57, p1.y + 80, 53, 56},
                         {p2.x + 8, p2.y + 72, 58, 40},
                         {p3.x + p3.w - 8 - 3 * 58, p3.y + 52, 54, 40},
                         {p4.x + 8, p4.y + 72, 58, 40}};
  int humanCaption = CaptionWidth(shot, cells[0]);
  EXPECT_GT(humanCaption, 30);  // "TENDER", not a three-letter word
  for (int seat = 1; seat <= 4; ++seat) {
    SCOPED_TRACE("seat " + std::to_string(seat));
    const Rect& cell = cells[seat - 1];
    EXPECT_NEAR(CaptionWidth(shot, cell), humanCaption, 4);
    // Caption ink, then at least two empty rows, then the number's ink.
    std::vector<bool> rows = InkRows(shot, cell);
    size_t i = 0;
    while (i < rows.size() && !rows[i]) ++i;
    while (i < rows.size() && rows[i]) ++i;
    size_t gap = 0;
    while (i < rows.size() && !rows[i]) ++i, ++gap;
    EXPECT_GE(gap, 2u);
    EXPECT_LT(i, rows.size()) << "no number under the caption";
  }
}

TEST(TableLook, GivenStoredAvatarIndices_ThenEverySeatShowsItsOwnStoredPicture) {
  LookTable t([](eng::KvStore& s) {
    s.SetInt("player1Avatar", 5);
    s.SetInt("player2Avatar", 0);
    s.SetInt("player3Avatar", 9);
    s.SetInt("player4Avatar", 0);
  });
  EXPECT_EQ(StartTheGame::startTheGame->pAvatar, (std::array<int, 4>{5, 0, 9, 0}));
  Picture shot(t.Shot("avatars"));
  ASSERT_TRUE(shot.Loaded());
  // Seats 2 and 4 both hold 0: the same picture, pixel for pixel; seat 1's 5 is another face.
  auto same = [&](int a, int b) {
    Rect pa = SeatsView_Plate(a), pb = SeatsView_Plate(b);
    int differing = 0;
    for (int y = 15; y < 45; ++y)  // the face, inside the round picture's edge
      for (int x = 15; x < 45; ++x) {
        Rgb u = shot.At(int(pa.x) + 10 + x, int(pa.y) + 10 + y), v = shot.At(int(pb.x) + 10 + x, int(pb.y) + 10 + y);
        differing += (u.r != v.r || u.g != v.g || u.b != v.b) ? 1 : 0;
      }
    return differing == 0;
  };
  EXPECT_TRUE(same(2, 4));
  EXPECT_FALSE(same(1, 2));
  EXPECT_EQ(Avatar_Picture(0), 0);
  EXPECT_EQ(Avatar_Picture(9), 9);
}

}  // namespace
}  // namespace fs
