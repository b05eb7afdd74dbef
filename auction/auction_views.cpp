#include "auction/auction_views.h"

#include <cmath>

#include "engine/card_art.h"
#include "engine/video.h"
#include "shell/shared/bid_manager.h"

namespace fs {
namespace {

using eng::Color;
using eng::Sprite;
using eng::Vec2;

constexpr Color kArrowFill{1.0f, 0.86f, 0.22f, 1};
constexpr Color kArrowEdge{0.10f, 0.07f, 0.02f, 0.85f};

// A unit vector on screen (y down) turned `degrees` clockwise from straight up.
Vec2 Direction(float degrees) {
  float r = degrees * eng::kDegToRad;
  return {std::sin(r), -std::cos(r)};
}

// A bar from `from` along `dir` for `length` reference pixels.
Sprite Bar(Vec2 from, float degrees, float length, float width, Color c) {
  Vec2 d = Direction(degrees);
  return Sprite{from + d * (length * 0.5f), {width, length}, degrees, c};
}

}  // namespace

void AuctionTableView::Draw(eng::DrawContext& dc) const {
  const BidManager* bm = BidManager::bidManager;
  if (!bm) return;
  if (bm->dustPasPs.HasLiveParticles()) bm->dustPasPs.Draw(dc.video, dc.camera, dc.art.softDot);

  const eng::World& w = world();
  if (bm->aroow.IsNull() || !w.IsActive(bm->aroow) || bm->arrowSeat == 0) return;
  // The arrow object's x angle names the seat's side: 0 the human (down), 90 the right seat,
  // 180 the top seat, 270 the left seat.
  float pointing = 180.0f - w.LocalRotation(bm->aroow).x;
  Vec2 at = eng::Video::WorldToReference(dc.camera, w.Position(bm->aroow));
  Vec2 d = Direction(pointing);
  Vec2 tail = at - d * 18.0f;
  Vec2 tip = at + d * 20.0f;
  Sprite parts[6];
  int n = 0;
  auto arrow = [&](float grow, Color c) {
    parts[n++] = Bar(tail - d * (grow * 0.5f), pointing, 34.0f + grow, 8.0f + grow, c);
    parts[n++] = Bar(tip + d * (grow * 0.5f), pointing + 180.0f + 40.0f, 22.0f + grow, 9.0f + grow, c);
    parts[n++] = Bar(tip + d * (grow * 0.5f), pointing + 180.0f - 40.0f, 22.0f + grow, 9.0f + grow, c);
  };
  arrow(4.0f, kArrowEdge);
  arrow(0.0f, kArrowFill);
  dc.video.DrawSprites(std::span<const Sprite>(parts, size_t(n)), eng::TextureId{});
}

}  // namespace fs
