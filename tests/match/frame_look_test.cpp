// The table's look, pixel for pixel: real frames of one seeded match, drawn by the software
// renderer into a small headless window frame after frame as the window draws them, are compared
// with reference pictures in tests/data/ (look-*.png). Any change to what a frame shows fails
// here: the start panel, the opening deal in flight, the bid panel, a trick in flight, a slammed
// card with its dust, the result table and the win panel with confetti and fireworks.
//
// Each frame drawn is also written to the build folder (look-frames/). After a deliberate change
// of the look, FOURSEAT_WRITE_LOOK_REFERENCES=1 writes the new references into the source tree;
// look at them before committing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "auction/auction_driver.h"
#include "match_test_support.h"
#include "shell/shared/prefs_keys.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

constexpr int kWidth = 640, kHeight = 360;

std::filesystem::path ReferencePath(const std::string& name) {
  return std::filesystem::path(FOURSEAT_SOURCE_DIR) / "tests" / "data" / ("look-" + name + ".png");
}

std::filesystem::path DrawnPath(const std::string& name) {
  std::filesystem::path folder = std::filesystem::path(FOURSEAT_BINARY_DIR) / "look-frames";
  std::filesystem::create_directories(folder);
  return folder / (name + ".png");
}

// The frame as the window would show it now, against its reference.
void ExpectLooksAsBefore(Table& t, const std::string& name) {
  SCOPED_TRACE(name);
  std::filesystem::path drawn = DrawnPath(name), reference = ReferencePath(name);
  ASSERT_TRUE(t.app.SaveScreenshot(drawn.string()));
  const char* write = std::getenv("FOURSEAT_WRITE_LOOK_REFERENCES");
  if (write && std::string(write) == "1") {
    std::filesystem::copy_file(drawn, reference, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  eng::ImageLevel got, want;
  ASSERT_TRUE(eng::Image_LoadPng(drawn.string(), got));
  ASSERT_TRUE(eng::Image_LoadPng(reference.string(), want)) << "no reference " << reference;
  ASSERT_EQ(got.w, want.w);
  ASSERT_EQ(got.h, want.h);
  int differ = 0, x0 = got.w, y0 = got.h, x1 = -1, y1 = -1;
  for (int y = 0; y < got.h; ++y)
    for (int x = 0; x < got.w; ++x) {
      size_t i = size_t(y) * got.w + x;
      if (got.px[i] == want.px[i]) continue;
      ++differ;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  EXPECT_EQ(differ, 0) << "pixels differ within x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1 << " of "
                       << drawn << " against " << reference;
}

// A few frames drawn one by one, as the window draws them, before a picture is taken.
void Watch(Table& t, float seconds) {
  t.app.SetDrawFrames(true);
  t.Run(seconds);
}

// Frames run without drawing up to a moment (drawing every frame of a deal would be slow).
bool SkipTo(Table& t, const std::function<bool()>& pred, float maxSeconds, float dt = test::kFrame) {
  t.app.SetDrawFrames(false);
  bool reached = t.RunUntil(pred, maxSeconds, dt);
  t.app.SetDrawFrames(true);
  return reached;
}

TEST(FrameLook, GivenASeededMatchDrawnFrameByFrame_ThenEveryMomentLooksAsItsReference) {
  TableOptions o;
  o.seed = 5;
  o.video = true;
  o.width = kWidth;
  o.height = kHeight;
  o.before = [](eng::KvStore& s) {
    s.SetInt(keys::kNumberOfStarts, 3);
    s.SetString(keys::kNames[0], "Alex");
  };
  Table t(o);
  Watch(t, 1.2f);
  ExpectLooksAsBefore(t, "start");

  ASSERT_TRUE(t.StartMatch());
  Watch(t, 0.25f);  // the hand flies in
  ExpectLooksAsBefore(t, "deal");

  t.seat1Auto = false;  // the bid panel stays open for its picture
  ASSERT_TRUE(SkipTo(t, [] { return AuctionDriver_OpenPanel() == AuctionPanelKind::Bid; }, 60));
  Watch(t, 0.3f);
  ExpectLooksAsBefore(t, "bid");
  t.seat1Auto = true;

  ASSERT_TRUE(SkipTo(t, [&] { return t.InTrickPlay() && t.cm().TableCardLst.size() == 2; }, 120));
  Watch(t, 0.25f);
  ExpectLooksAsBefore(t, "trick");

  ASSERT_TRUE(SkipTo(t, [] { return DragAndDrop::dragAndDrop->dustPs.HasLiveParticles(); }, 400));
  Watch(t, 0.2f);
  ExpectLooksAsBefore(t, "slam");

  ASSERT_TRUE(SkipTo(t, [&] { return t.resultPanel().IsOpen(); }, 400));
  Watch(t, 0.2f);
  ExpectLooksAsBefore(t, "result");

  // The match's last deal, won by the human: the win panel opens over the result table.
  t.store().SetInt(Score_TotalKey(1), 900);
  t.store().SetInt(keys::kWhichPartGame, 3);
  PlayManager::playManager->winningPlayer();
  t.finish().WriteResult();
  t.finish().FinishIt();
  Watch(t, 1.5f);
  ExpectLooksAsBefore(t, "win");
}

}  // namespace
}  // namespace fs
