#include "engine/redraw.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace fs::eng {
namespace {

constexpr int kTile = 64;              // window pixels per side of a damage cell
constexpr size_t kMaxRects = 8;        // places redrawn in one frame, at most
constexpr size_t kResync = 32;         // ops looked ahead for the next one both frames share
constexpr double kWholeShare = 0.5;    // redrawing more than this share of the window: draw it whole
constexpr double kLargeShare = 1.0 / 3;  // frames redrawing more than this may deepen the base

uint64_t Mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

template <class T>
uint64_t MixValue(uint64_t h, const T& v) {
  return Mix(h, &v, sizeof v);
}

template <class T>
bool SameRange(const std::vector<T>& a, uint32_t af, const std::vector<T>& b, uint32_t bf, uint32_t n) {
  return n == 0 || std::memcmp(a.data() + af, b.data() + bf, sizeof(T) * n) == 0;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool Intersects(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

int64_t Area(const SDL_Rect& r) { return int64_t(r.w) * r.h; }

void SetTextureState(SDL_Texture* t, const DrawOp& op) {
  SDL_SetTextureColorMod(t, op.color.r, op.color.g, op.color.b);
  SDL_SetTextureAlphaMod(t, op.color.a);
  SDL_SetTextureBlendMode(t, op.blend);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The list

void DrawOps::Clear() {
  ops.clear();
  rects.clear();
  verts.clear();
  indices.clear();
  parts.clear();
}

void DrawOps::Seal() {
  DrawOp& op = ops.back();
  SDL_Rect limit = op.clipped ? op.clip : SDL_Rect{0, 0, outW, outH};
  bool reaches = false;
  for (uint32_t i = op.firstPart; i < op.firstPart + op.partCount; ++i) {
    SDL_Rect b{};
    if (!SDL_IntersectRect(&parts[i].bounds, &limit, &b)) b = {0, 0, 0, 0};
    parts[i].bounds = b;
    reaches = reaches || (b.w > 0 && b.h > 0);
  }
  if (!reaches) {  // it cannot change a pixel: left out, so it changes nothing between frames either
    parts.resize(op.firstPart);
    if (op.kind == DrawOp::Kind::Fill) rects.resize(op.first);
    if (op.kind == DrawOp::Kind::Geometry) {
      verts.resize(op.first);
      indices.resize(op.firstIndex);
    }
    ops.pop_back();
    return;
  }
  uint64_t h = 0xcbf29ce484222325ull;
  h = MixValue(h, op.kind);
  h = MixValue(h, op.blend);
  h = MixValue(h, op.color);
  h = MixValue(h, op.serial);
  h = MixValue(h, op.hasSrc);
  if (op.hasSrc) h = MixValue(h, op.src);
  h = MixValue(h, op.dst);
  h = MixValue(h, op.angle);
  h = MixValue(h, op.clipped);
  if (op.clipped) h = MixValue(h, op.clip);
  if (op.kind == DrawOp::Kind::Fill) h = Mix(h, rects.data() + op.first, sizeof(SDL_Rect) * op.count);
  if (op.kind == DrawOp::Kind::Geometry) {
    h = Mix(h, verts.data() + op.first, sizeof(SDL_Vertex) * op.count);
    h = Mix(h, indices.data() + op.firstIndex, sizeof(int) * op.indexCount);
  }
  op.hash = h;
}

bool DrawOps::Same(const DrawOps& other, size_t mine, size_t theirs) const {
  const DrawOp& a = ops[mine];
  const DrawOp& b = other.ops[theirs];
  if (a.hash != b.hash || a.kind != b.kind || a.blend != b.blend || a.serial != b.serial || a.hasSrc != b.hasSrc ||
      a.clipped != b.clipped || a.angle != b.angle || a.count != b.count || a.indexCount != b.indexCount)
    return false;
  if (std::memcmp(&a.color, &b.color, sizeof a.color) != 0 || std::memcmp(&a.dst, &b.dst, sizeof a.dst) != 0)
    return false;
  if (a.hasSrc && !SameRect(a.src, b.src)) return false;
  if (a.clipped && !SameRect(a.clip, b.clip)) return false;
  if (a.kind == DrawOp::Kind::Fill) return SameRange(rects, a.first, other.rects, b.first, a.count);
  if (a.kind == DrawOp::Kind::Geometry)
    return SameRange(verts, a.first, other.verts, b.first, a.count) &&
           SameRange(indices, a.firstIndex, other.indices, b.firstIndex, a.indexCount);
  return true;
}

void DrawOps_Draw(SDL_Renderer* renderer, const DrawOps& list, size_t from, size_t to, const SDL_Rect* limit,
                  std::vector<int>& scratch) {
  for (size_t i = from; i < to; ++i) {
    const DrawOp& op = list.ops[i];
    SDL_Rect clip{};
    const SDL_Rect* clipTo = op.clipped ? &op.clip : nullptr;
    bool allParts = true;
    if (limit) {
      clip = *limit;
      if (op.clipped && !SDL_IntersectRect(&op.clip, limit, &clip)) continue;
      clipTo = &clip;
      int reached = 0;
      for (uint32_t p = op.firstPart; p < op.firstPart + op.partCount; ++p)
        if (Intersects(list.parts[p].bounds, clip)) ++reached;
      if (reached == 0) continue;
      allParts = reached == int(op.partCount);
    }
    SDL_RenderSetClipRect(renderer, clipTo);
    switch (op.kind) {
      case DrawOp::Kind::Clear:
        SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
        if (limit) {
          // A clear ignores the clip; a written fill of the same colour gives the same pixels.
          SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
          SDL_RenderFillRect(renderer, &clip);
        } else {
          SDL_RenderClear(renderer);
        }
        break;
      case DrawOp::Kind::Fill:
        SDL_SetRenderDrawBlendMode(renderer, op.blend);
        SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
        SDL_RenderFillRects(renderer, list.rects.data() + op.first, int(op.count));
        break;
      case DrawOp::Kind::Copy:
        SetTextureState(op.texture, op);
        SDL_RenderCopyF(renderer, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst);
        break;
      case DrawOp::Kind::CopyEx:
        SetTextureState(op.texture, op);
        SDL_RenderCopyExF(renderer, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst, op.angle, nullptr,
                          SDL_FLIP_NONE);
        break;
      case DrawOp::Kind::Geometry: {
        if (op.texture)
          SetTextureState(op.texture, op);
        else
          SDL_SetRenderDrawBlendMode(renderer, op.blend);
        const int* indices = list.indices.data() + op.firstIndex;
        int n = int(op.indexCount);
        if (!allParts) {
          // Only the sprites that reach the clip: a whole sprite left out changes no pixel in it.
          scratch.clear();
          for (uint32_t p = op.firstPart; p < op.firstPart + op.partCount; ++p) {
            const DrawPart& part = list.parts[p];
            if (!Intersects(part.bounds, clip)) continue;
            scratch.insert(scratch.end(), indices + part.firstIndex, indices + part.firstIndex + part.indexCount);
          }
          indices = scratch.data();
          n = int(scratch.size());
        }
        SDL_RenderGeometry(renderer, op.texture, list.verts.data() + op.first, int(op.count), indices, n);
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The frames

Redraw::~Redraw() { Release(); }

void Redraw::Release() {
  for (Base& b : bases_) Drop(b);
  baseOps_.Clear();
  cur_.Clear();
  prev_.Clear();
  shown_ = false;
}

void Redraw::Rest() {
  // The deepest base that holds becomes the only one: the next change (a click's answer) is
  // drawn over as much of the still picture as can be.
  size_t top = 0;
  while (top + 1 < kBases && bases_[top + 1].length > 0) ++top;
  if (top > 0) std::swap(bases_[0], bases_[top]);
  for (size_t i = 1; i < kBases; ++i) Drop(bases_[i]);
}

void Redraw::Begin(int outW, int outH) {
  cur_.Clear();
  cur_.outW = outW;
  cur_.outH = outH;
}

void Redraw::Drop(Base& b) {
  // Its pixels go at once: a base is a window's worth of memory.
  if (b.tex) SDL_DestroyTexture(b.tex);
  b = {};
}

bool Redraw::Fits(const Base& b, Uint32 format) const {
  return b.tex && b.w == cur_.outW && b.h == cur_.outH && b.format == format;
}

bool Redraw::Target(SDL_Renderer* renderer, Base& b, Uint32 format) {
  if (!Fits(b, format)) {
    Drop(b);
    // The window's own format: drawing into it and into the window runs the same blitters.
    b.tex = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, cur_.outW, cur_.outH);
    if (!b.tex) return false;
    b.w = cur_.outW;
    b.h = cur_.outH;
    b.format = format;
    SDL_SetTextureBlendMode(b.tex, SDL_BLENDMODE_NONE);
  }
  b.length = 0;
  return SDL_SetRenderTarget(renderer, b.tex) == 0;
}

size_t Redraw::Backdrops() const {
  size_t k = 0;
  for (; k < cur_.ops.size(); ++k) {
    const DrawOp& op = cur_.ops[k];
    const SDL_Rect area = op.clipped ? op.clip : SDL_Rect{0, 0, cur_.outW, cur_.outH};
    if (op.partCount != 1 || !Contains(cur_.parts[op.firstPart].bounds, area)) break;
  }
  return k;
}

size_t Redraw::ChooseBase(SDL_Renderer* renderer, Uint32 format, bool canvas, size_t common) {
  const size_t n = cur_.ops.size();
  // How much of what the bases were made from this frame still draws. Each base holds more ops
  // than the one below it, so the ones that no longer hold are the top ones.
  size_t most = 0;
  for (const Base& b : bases_) most = std::max(most, b.length);
  most = std::min({most, baseOps_.ops.size(), n});
  size_t held = 0;
  while (held < most && baseOps_.Same(cur_, held, held)) ++held;
  for (Base& b : bases_)
    if (!Fits(b, format) || b.length > held) Drop(b);
  if (bases_[0].length == 0) {
    // The bottom changed: the first base is made again from the start, the others are gone.
    // Without the last frame to compare with (the first frame, a new window size), it holds the
    // backdrops: what the next frame most likely draws again.
    for (Base& b : bases_) Drop(b);
    const size_t length = canvas ? common : Backdrops();
    if (length > 0 && Target(renderer, bases_[0], format)) {
      DrawOps_Draw(renderer, cur_, 0, length, nullptr, scratch_);
      bases_[0].length = length;
      baseOps_ = cur_;
    }
    SDL_SetRenderTarget(renderer, nullptr);
    return 0;
  }
  size_t top = 0;
  while (top + 1 < kBases && bases_[top + 1].length > 0) ++top;
  return top;
}

size_t Redraw::Deepen(SDL_Renderer* renderer, Uint32 format, size_t top, size_t common) {
  const size_t from = bases_[top].length;
  size_t next = top;
  if (top + 1 < kBases && Target(renderer, bases_[top + 1], format)) {
    next = top + 1;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, bases_[top].tex, nullptr, nullptr);
  } else if (SDL_SetRenderTarget(renderer, bases_[top].tex) != 0) {  // the last grows in place
    SDL_SetRenderTarget(renderer, nullptr);
    return top;
  }
  DrawOps_Draw(renderer, cur_, from, common, nullptr, scratch_);
  bases_[next].length = common;
  baseOps_ = cur_;
  SDL_SetRenderTarget(renderer, nullptr);
  return next;
}

void Redraw::DamageRects(size_t from) {
  damage_.clear();
  const int tilesX = (cur_.outW + kTile - 1) / kTile, tilesY = (cur_.outH + kTile - 1) / kTile;
  std::vector<uint8_t> dirty(size_t(tilesX) * tilesY, 0);
  bool any = false;
  auto mark = [&](const DrawOps& list, size_t i) {
    const DrawOp& op = list.ops[i];
    for (uint32_t p = op.firstPart; p < op.firstPart + op.partCount; ++p) {
      const SDL_Rect& b = list.parts[p].bounds;
      if (b.w <= 0 || b.h <= 0) continue;
      int x0 = std::max(0, b.x / kTile), x1 = std::min(tilesX - 1, (b.x + b.w - 1) / kTile);
      int y0 = std::max(0, b.y / kTile), y1 = std::min(tilesY - 1, (b.y + b.h - 1) / kTile);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) dirty[size_t(y) * tilesX + x] = 1;
      any = true;
    }
  };
  // The ops both frames share, in the same order; every other op, old or new, is damage.
  size_t i = from, j = from;
  const size_t np = prev_.ops.size(), nc = cur_.ops.size();
  while (i < np || j < nc) {
    if (i < np && j < nc && prev_.Same(cur_, i, j)) {
      ++i, ++j;
      continue;
    }
    size_t skipOld = 0, skipNew = 0;
    for (size_t d = 1; d <= kResync && !skipOld && !skipNew; ++d) {
      if (i < np && j + d < nc && prev_.Same(cur_, i, j + d)) skipNew = d;
      else if (j < nc && i + d < np && prev_.Same(cur_, i + d, j)) skipOld = d;
    }
    if (!skipOld && !skipNew) {  // changed in place
      skipOld = i < np ? 1 : 0;
      skipNew = j < nc ? 1 : 0;
    }
    for (size_t k = 0; k < skipOld; ++k) mark(prev_, i + k);
    for (size_t k = 0; k < skipNew; ++k) mark(cur_, j + k);
    i += skipOld;
    j += skipNew;
  }
  if (!any) return;

  // Runs of damaged cells on each row, joined with the run above when they span the same cells.
  struct Run {
    int x0, x1, y0, y1;  // cells, inclusive
  };
  std::vector<Run> runs, open;
  for (int y = 0; y < tilesY; ++y) {
    std::vector<Run> next;
    for (int x = 0; x < tilesX;) {
      if (!dirty[size_t(y) * tilesX + x]) {
        ++x;
        continue;
      }
      int x0 = x;
      while (x < tilesX && dirty[size_t(y) * tilesX + x]) ++x;
      Run r{x0, x - 1, y, y};
      auto above = std::find_if(open.begin(), open.end(), [&](const Run& o) { return o.x0 == r.x0 && o.x1 == r.x1; });
      if (above != open.end()) {
        r.y0 = above->y0;
        open.erase(above);
      }
      next.push_back(r);
    }
    runs.insert(runs.end(), open.begin(), open.end());
    open = std::move(next);
  }
  runs.insert(runs.end(), open.begin(), open.end());
  for (const Run& r : runs)
    damage_.push_back({r.x0 * kTile, r.y0 * kTile, (r.x1 - r.x0 + 1) * kTile, (r.y1 - r.y0 + 1) * kTile});

  // A scaled copy that a place reaches is drawn whole: the place grows to hold it.
  std::vector<SDL_Rect> scaled;
  for (size_t k = from; k < nc; ++k) {
    const DrawOp& op = cur_.ops[k];
    for (uint32_t p = op.firstPart; p < op.firstPart + op.partCount; ++p)
      if (!cur_.parts[p].exact && cur_.parts[p].bounds.w > 0 && cur_.parts[p].bounds.h > 0)
        scaled.push_back(cur_.parts[p].bounds);
  }
  auto grow = [&] {
    for (bool changed = true; changed;) {
      changed = false;
      for (SDL_Rect& r : damage_)
        for (const SDL_Rect& s : scaled)
          if (Intersects(r, s) && !Contains(r, s)) {
            r = Union(r, s);
            changed = true;
          }
    }
  };
  // Places that overlap (grown around the same copy, say) become one where that draws no more
  // pixels than the two do.
  auto join = [&] {
    bool joined = false;
    for (size_t a = 0; a < damage_.size(); ++a)
      for (size_t b = a + 1; b < damage_.size();) {
        SDL_Rect u = Union(damage_[a], damage_[b]);
        if (Intersects(damage_[a], damage_[b]) && Area(u) <= Area(damage_[a]) + Area(damage_[b])) {
          damage_[a] = u;
          damage_.erase(damage_.begin() + long(b));
          joined = true;
          b = a + 1;
        } else {
          ++b;
        }
      }
    return joined;
  };
  do grow();
  while (join());
  while (damage_.size() > kMaxRects) {
    size_t bestA = 0, bestB = 1;
    int64_t bestGrowth = std::numeric_limits<int64_t>::max();
    for (size_t a = 0; a < damage_.size(); ++a)
      for (size_t b = a + 1; b < damage_.size(); ++b) {
        int64_t growth = Area(Union(damage_[a], damage_[b])) - Area(damage_[a]) - Area(damage_[b]);
        if (growth < bestGrowth) bestGrowth = growth, bestA = a, bestB = b;
      }
    damage_[bestA] = Union(damage_[bestA], damage_[bestB]);
    damage_.erase(damage_.begin() + long(bestB));
  }
  do grow();
  while (join());
  const SDL_Rect window{0, 0, cur_.outW, cur_.outH};
  for (SDL_Rect& r : damage_) SDL_IntersectRect(&r, &window, &r);
}

const std::vector<SDL_Rect>& Redraw::Draw(SDL_Renderer* renderer, Uint32 windowFormat, bool partial) {
  const SDL_Rect window{0, 0, cur_.outW, cur_.outH};
  const size_t n = cur_.ops.size();
  bool whole = true;
  size_t from = 0;
  SDL_Texture* base = nullptr;
  if (partial) {
    bool canvas = shown_ && prev_.outW == cur_.outW && prev_.outH == cur_.outH;
    size_t common = 0;
    if (canvas)
      while (common < n && common < prev_.ops.size() && prev_.Same(cur_, common, common)) ++common;
    size_t level = ChooseBase(renderer, windowFormat, canvas, common);
    from = bases_[level].length;
    auto damage = [&] {
      DamageRects(from);
      int64_t area = 0;
      for (const SDL_Rect& r : damage_) area += Area(r);
      whole = double(area) > kWholeShare * double(Area(window));
    };
    if (canvas && common >= from) damage();
    // Ops that stopped changing go into a base above the top one: at once in a frame drawn whole
    // (they are drawn then anyway), or after frames that keep redrawing much of the window.
    if (canvas && common > from && (whole || largeFrames_ >= 2)) {
      level = Deepen(renderer, windowFormat, level, common);
      from = bases_[level].length;
      if (!whole) damage();
    }
    base = from > 0 ? bases_[level].tex : nullptr;
  }
  if (whole) {
    damage_.assign(1, window);
    if (base) {
      SDL_RenderSetClipRect(renderer, nullptr);
      SDL_RenderCopy(renderer, base, nullptr, nullptr);
    }
    DrawOps_Draw(renderer, cur_, from, n, nullptr, scratch_);
  } else {
    for (const SDL_Rect& r : damage_) {
      if (base) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderCopy(renderer, base, &r, &r);
      }
      DrawOps_Draw(renderer, cur_, from, n, &r, scratch_);
    }
    if (!damage_.empty()) ++partialFrames;
  }
  pixelsDrawn = 0;
  for (const SDL_Rect& r : damage_) pixelsDrawn += Area(r);
  largeFrames_ = double(pixelsDrawn) > kLargeShare * double(Area(window)) ? largeFrames_ + 1 : 0;
  std::swap(prev_, cur_);
  cur_.Clear();
  shown_ = partial;
  return damage_;
}

}  // namespace fs::eng
