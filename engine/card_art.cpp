// Procedural pictures: card faces and back, felts, suit icons, avatars, the particle sprite.
//
// [SECTION] Canvas and masks
// [SECTION] Distance functions
// [SECTION] Suit shapes
// [SECTION] Letters
// [SECTION] Card faces
// [SECTION] Card back
// [SECTION] Felts
// [SECTION] Suit icons and the soft dot
// [SECTION] Avatars
// [SECTION] Entry point
#include "engine/card_art.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/card.h"
#include "common/random.h"
#include "platform/memory.h"

namespace fs::eng {
namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] Canvas and masks
// ---------------------------------------------------------------------------------------------

uint32_t Byte(float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Premultiplied RGBA floats; converted to straight-alpha ARGB8888 for upload.
struct Canvas {
  int w = 0, h = 0;
  std::vector<float> px;
  Canvas(int width, int height) : w(width), h(height), px(size_t(width) * height * 4, 0.0f) {}

  void Blend(int x, int y, Color c, float cover) {
    float a = c.a * cover;
    if (a <= 0) return;
    float* p = &px[(size_t(y) * w + x) * 4];
    float k = 1.0f - a;
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
  }

  // Into `out`, reused between pictures (fresh large buffers each cost page faults).
  void ToArgb(std::vector<uint32_t>& out) const {
    out.resize(size_t(w) * h);
    for (size_t i = 0; i < out.size(); ++i) {
      const float* p = &px[i * 4];
      float a = p[3];
      if (a <= 0.002f) {
        out[i] = 0;
        continue;
      }
      // Opaque pixels (most of a card) need no division.
      float k = a >= 0.998f ? 255.0f : 255.0f / a;
      auto chan = [k](float v) { return uint32_t(std::min(v * k, 255.0f) + 0.5f); };
      out[i] = (uint32_t(std::min(a, 1.0f) * 255.0f + 0.5f) << 24) | (chan(p[0]) << 16) | (chan(p[1]) << 8) | chan(p[2]);
    }
  }

  // Lays another canvas of the same size over this one.
  void Over(const Canvas& top) {
    for (size_t i = 0; i < px.size(); i += 4) {
      float a = top.px[i + 3];
      if (a <= 0) continue;
      float k = 1.0f - a;
      px[i] = top.px[i] + px[i] * k;
      px[i + 1] = top.px[i + 1] + px[i + 1] * k;
      px[i + 2] = top.px[i + 2] + px[i + 2] * k;
      px[i + 3] = a + px[i + 3] * k;
    }
  }
};

struct Box {
  float x0, y0, x1, y1;
};

Box Around(Vec2 c, float hx, float hy) { return {c.x - hx, c.y - hy, c.x + hx, c.y + hy}; }

float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Paints the inside of a distance function (in pixels) with a colour that may vary per pixel.
// One sample at the centre of each 8x8 block decides whether the block lies wholly outside or
// wholly inside: the distance functions here never overestimate, so a sample farther than the
// block's half-diagonal (plus a margin) from the edge settles all 64 pixels.
template <class Sdf, class PaintFn>
void PaintShape(Canvas& cv, Box b, const Sdf& sdf, const PaintFn& paint) {
  constexpr int kBlock = 8;
  constexpr float kReach = 0.5f * 1.41421356f * float(kBlock) + 1.5f;
  int x0 = std::max(0, int(std::floor(b.x0)) - 1), x1 = std::min(cv.w, int(std::ceil(b.x1)) + 1);
  int y0 = std::max(0, int(std::floor(b.y0)) - 1), y1 = std::min(cv.h, int(std::ceil(b.y1)) + 1);
  for (int by = y0; by < y1; by += kBlock)
    for (int bx = x0; bx < x1; bx += kBlock) {
      int ex = std::min(bx + kBlock, x1), ey = std::min(by + kBlock, y1);
      float centre = sdf(Vec2{float(bx + ex) * 0.5f, float(by + ey) * 0.5f});
      if (centre > kReach) continue;
      bool solid = centre < -kReach;
      for (int y = by; y < ey; ++y)
        for (int x = bx; x < ex; ++x) {
          Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
          float d = solid ? -1.0f : sdf(p);
          if (d >= 0.5f) continue;
          cv.Blend(x, y, paint(p), Coverage(d));
        }
    }
}

template <class Sdf>
void FillShape(Canvas& cv, Box b, const Sdf& sdf, Color c) {
  PaintShape(cv, b, sdf, [&](Vec2) { return c; });
}

// A coverage mask, drawn once and stamped in several places (pips, letters).
struct Mask {
  int w = 0, h = 0;
  std::vector<float> a;
};

template <class Sdf>
Mask MaskOf(int w, int h, const Sdf& sdf) {
  Mask m{w, h, std::vector<float>(size_t(w) * h)};
  Canvas cv(w, h);
  FillShape(cv, {0, 0, float(w), float(h)}, sdf, Color{1, 1, 1, 1});
  for (size_t i = 0; i < m.a.size(); ++i) m.a[i] = cv.px[i * 4 + 3];
  return m;
}

// Stamps a mask centred on (cx, cy); `turned` rotates it half a turn.
void Stamp(Canvas& cv, const Mask& m, float cx, float cy, Color c, bool turned = false) {
  int x0 = int(std::lround(cx - float(m.w) * 0.5f)), y0 = int(std::lround(cy - float(m.h) * 0.5f));
  for (int j = 0; j < m.h; ++j)
    for (int i = 0; i < m.w; ++i) {
      float a = turned ? m.a[size_t(m.h - 1 - j) * m.w + (m.w - 1 - i)] : m.a[size_t(j) * m.w + i];
      int x = x0 + i, y = y0 + j;
      if (a > 0 && x >= 0 && y >= 0 && x < cv.w && y < cv.h) cv.Blend(x, y, c, a);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Distance functions
// ---------------------------------------------------------------------------------------------

float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float SdCircle(Vec2 p, Vec2 c, float r) { return Len(p - c) - r; }

float SdEllipse(Vec2 p, Vec2 c, float rx, float ry) {
  // Scaled circle: exact on the axes, close enough elsewhere for one pixel of smoothing.
  Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
  return (Len(q) - 1.0f) * std::min(rx, ry);
}

float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
  Vec2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  Vec2 pa = p - a, ba = b - a;
  float t = std::clamp(Dot2(pa, ba) / std::max(Dot2(ba, ba), 1e-9f), 0.0f, 1.0f);
  return Len(pa - ba * t) - halfWidth;
}

// Distance to a closed polygon; negative inside (even-odd rule).
float SdPolygon(Vec2 p, const Vec2* v, int n) {
  float best = 1e30f;
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    Vec2 e = v[i] - v[j], w = p - v[j];
    float t = std::clamp(Dot2(w, e) / std::max(Dot2(e, e), 1e-12f), 0.0f, 1.0f);
    Vec2 d = w - e * t;
    best = std::min(best, Dot2(d, d));
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -std::sqrt(best) : std::sqrt(best);
}

// A circle drawn out to a point: the convex hull of the circle and the tip.
float SdTeardrop(Vec2 p, Vec2 c, float r, Vec2 tip) {
  Vec2 axis = tip - c;
  float len = Len(axis);
  if (len <= r) return SdCircle(p, c, r);
  Vec2 u = axis * (1.0f / len), d = p - c;
  float a = Dot2(d, u), b = std::fabs(u.x * d.y - u.y * d.x);
  float sinT = r / len, cosT = std::sqrt(1.0f - sinT * sinT);
  // Along the straight side, from where it touches the circle toward the tip.
  float s = (a - r * sinT) * cosT - (b - r * cosT) * sinT;
  if (s < 0) return std::sqrt(a * a + b * b) - r;
  if (s > len * cosT) return std::hypot(a - len, b);
  return a * sinT + b * cosT - r;
}

// A ring segment centred on the downward direction (a smile), `halfAngle` either side.
float SdArcDown(Vec2 p, Vec2 c, float radius, float halfAngle, float halfWidth) {
  Vec2 q{std::fabs(p.x - c.x), p.y - c.y};
  Vec2 end{std::sin(halfAngle) * radius, std::cos(halfAngle) * radius};
  // Inside the aperture the ring is closest; beyond it, the end cap.
  if (q.x * std::cos(halfAngle) > q.y * std::sin(halfAngle)) return Len(q - end) - halfWidth;
  return std::fabs(Len(q) - radius) - halfWidth;
}

float SmoothMin(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return Lerp(b, a, h) - k * h * (1.0f - h);
}

Color Mix(Color a, Color b, float t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)}; }
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// ---------------------------------------------------------------------------------------------
// [SECTION] Suit shapes
// ---------------------------------------------------------------------------------------------
// In units of the pip's height, centred on the origin, y down; each fits in |x|, |y| <= 0.5.

float HeartSdf(Vec2 q) {
  q.y += 0.02f;
  float a = SdTeardrop(q, {-0.235f, -0.17f}, 0.255f, {0.0f, 0.47f});
  float b = SdTeardrop(q, {0.235f, -0.17f}, 0.255f, {0.0f, 0.47f});
  return SmoothMin(a, b, 0.02f);
}

float StemSdf(Vec2 q, float top, float halfBase) {
  // A foot that flares toward the base: sides bowed inward.
  const Vec2 v[] = {{0.0f, top},          {0.03f, top + 0.18f},  {0.08f, 0.40f},  {halfBase, 0.5f},
                    {-halfBase, 0.5f},    {-0.08f, 0.40f},       {-0.03f, top + 0.18f}};
  return SdPolygon(q, v, 7);
}

float SpadeSdf(Vec2 q) {
  float a = SdTeardrop(q, {-0.235f, 0.09f}, 0.25f, {0.0f, -0.5f});
  float b = SdTeardrop(q, {0.235f, 0.09f}, 0.25f, {0.0f, -0.5f});
  return SmoothMin(SmoothMin(a, b, 0.02f), StemSdf(q, 0.12f, 0.17f), 0.04f);
}

float ClubSdf(Vec2 q) {
  float top = SdCircle(q, {0.0f, -0.255f}, 0.205f);
  float left = SdCircle(q, {-0.235f, 0.075f}, 0.205f);
  float right = SdCircle(q, {0.235f, 0.075f}, 0.205f);
  float middle = SdCircle(q, {0.0f, -0.01f}, 0.12f);
  float leaves = SmoothMin(SmoothMin(top, left, 0.03f), SmoothMin(right, middle, 0.03f), 0.03f);
  return SmoothMin(leaves, StemSdf(q, 0.02f, 0.16f), 0.05f);
}

// A rhombus whose sides bow slightly inward.
struct DiamondOutline {
  std::array<Vec2, 24> v;
  DiamondOutline() {
    const Vec2 corner[4] = {{0.0f, -0.5f}, {0.38f, 0.0f}, {0.0f, 0.5f}, {-0.38f, 0.0f}};
    for (int s = 0; s < 4; ++s) {
      Vec2 a = corner[s], b = corner[(s + 1) % 4];
      Vec2 mid = (a + b) * 0.5f, towardCentre = mid * -0.09f;
      for (int k = 0; k < 6; ++k) {
        float t = float(k) / 6.0f;
        // Quadratic curve from a to b pulled toward the centre.
        Vec2 ctrl = mid + towardCentre * 2.0f;
        Vec2 p = a * ((1 - t) * (1 - t)) + ctrl * (2 * t * (1 - t)) + b * (t * t);
        v[size_t(s * 6 + k)] = p;
      }
    }
  }
};

float DiamondSdf(Vec2 q) {
  static const DiamondOutline outline;
  return SdPolygon(q, outline.v.data(), int(outline.v.size()));
}

float SuitSdf(Suit s, Vec2 q) {
  switch (s) {
    case Suit::Hearts: return HeartSdf(q);
    case Suit::Spades: return SpadeSdf(q);
    case Suit::Clubs: return ClubSdf(q);
    case Suit::Diamonds: return DiamondSdf(q);
  }
  return 1;
}

bool IsRed(Suit s) { return s == Suit::Hearts || s == Suit::Diamonds; }

const Color kRed{0.80f, 0.07f, 0.11f, 1};
const Color kBlack{0.09f, 0.09f, 0.11f, 1};
Color SuitColour(Suit s) { return IsRed(s) ? kRed : kBlack; }

// A pip `height` pixels tall, grown by `grow` pixels all round (for rims).
Mask SuitMask(Suit s, float height, float grow = 0) {
  int side = int(std::ceil(height + 2 * grow)) + 2;
  float c = float(side) * 0.5f;
  return MaskOf(side, side, [&](Vec2 p) { return SuitSdf(s, Vec2{(p.x - c) / height, (p.y - c) / height}) * height - grow; });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Letters
// ---------------------------------------------------------------------------------------------

// The ink of a text: `inkHeight` pixels from the top of its capitals to the baseline, no wider
// than `maxWidth` (narrowed when it would be). Empty when the font is not available.
Mask TextMask(Video& video, const char* text, float inkHeight, float maxWidth) {
  constexpr float kCapHeightPerPx = 0.729f;  // DejaVu Sans Bold capitals and digits
  std::vector<uint8_t> cov;
  int w = 0, h = 0;
  if (!video.RasterizeText(text, int(std::lround(inkHeight / kCapHeightPerPx)), true, cov, w, h)) return {};
  int x0 = w, x1 = -1, y0 = h, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (cov[size_t(y) * w + x] > 8) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < x0) return {};
  int iw = x1 - x0 + 1, ih = y1 - y0 + 1;
  int ow = std::min(iw, std::max(1, int(std::lround(maxWidth))));
  Mask m{ow, ih, std::vector<float>(size_t(ow) * ih)};
  // Narrowing averages each output column over the source columns it covers.
  float step = float(iw) / float(ow);
  for (int y = 0; y < ih; ++y)
    for (int x = 0; x < ow; ++x) {
      float s0 = float(x) * step, s1 = s0 + step, sum = 0;
      for (int sx = int(s0); sx < int(std::ceil(s1)) && sx < iw; ++sx) {
        float wgt = std::min(s1, float(sx + 1)) - std::max(s0, float(sx));
        sum += wgt * float(cov[size_t(y + y0) * w + (sx + x0)]) / 255.0f;
      }
      m.a[size_t(y) * ow + x] = std::clamp(sum / step, 0.0f, 1.0f);
    }
  return m;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Card faces
// ---------------------------------------------------------------------------------------------

constexpr int kW = kCardTextureWidth, kH = kCardTextureHeight;
constexpr float W = float(kW), H = float(kH);
constexpr float kCornerRadius = 0.075f * W;
const Color kStockTop{0.995f, 0.982f, 0.945f, 1};
const Color kStockBottom{0.965f, 0.945f, 0.895f, 1};
const Color kEdge{0.56f, 0.53f, 0.47f, 1};
const Color kGold{0.96f, 0.76f, 0.24f, 1};
const Color kGoldDark{0.52f, 0.34f, 0.07f, 1};

// Layout of a face, in pixels of the card picture.
constexpr float kIndexX = 0.13f * W;         // centre of the corner column
constexpr float kIndexTop = 0.05f * H;
constexpr float kIndexInk = 0.115f * H;      // height of the value's capitals
constexpr float kIndexMaxWidth = 0.21f * W;
constexpr float kIndexPip = 0.078f * H;
constexpr float kIndexGap = 0.022f * H;
constexpr float kTenPip = 0.11f * H;
constexpr float kAcePip = 0.40f * H;
constexpr float kCourtPip = 0.10f * H;
constexpr Box kFrame{0.26f * W, 0.10f * H, 0.74f * W, 0.90f * H};

// Card stock with rounded corners and a thin edge; shared by faces and back.
Canvas CardBlank() {
  Canvas cv(kW, kH);
  Vec2 c{W * 0.5f, H * 0.5f};
  FillShape(cv, {0, 0, W, H}, [&](Vec2 p) { return SdRoundBox(p, c, {W * 0.5f - 0.5f, H * 0.5f - 0.5f}, kCornerRadius); },
            kEdge);
  PaintShape(
      cv, {0, 0, W, H},
      [&](Vec2 p) { return SdRoundBox(p, c, {W * 0.5f - 1.9f, H * 0.5f - 1.9f}, kCornerRadius - 1.4f); },
      [&](Vec2 p) { return Mix(kStockTop, kStockBottom, p.y / H); });
  return cv;
}


// A crown of five points with balls on the tips (king).
float CrownSdf(Vec2 p, Vec2 c, float w, float h) {
  Vec2 q{(p.x - c.x) / w, (p.y - c.y) / h};
  const Vec2 v[] = {{-0.5f, 0.5f},    {-0.5f, -0.28f}, {-0.37f, 0.06f},  {-0.25f, -0.36f}, {-0.125f, 0.04f},
                    {0.0f, -0.46f},   {0.125f, 0.04f}, {0.25f, -0.36f},  {0.37f, 0.06f},   {0.5f, -0.28f},
                    {0.5f, 0.5f}};
  float body = SdPolygon(q, v, 11) * h;
  float balls = 1e9f;
  for (Vec2 tip : {Vec2{-0.5f, -0.28f}, Vec2{-0.25f, -0.36f}, Vec2{0.0f, -0.46f}, Vec2{0.25f, -0.36f}, Vec2{0.5f, -0.28f}})
    balls = std::min(balls, SdCircle(p, {c.x + tip.x * w, c.y + tip.y * h}, 0.06f * w));
  return std::min(body, balls);
}

// A coronet of three round arches on a band, a pearl on each (queen).
float CoronetSdf(Vec2 p, Vec2 c, float w, float h) {
  float band = SdRoundBox(p, {c.x, c.y + 0.32f * h}, {0.5f * w, 0.18f * h}, 0.05f * h);
  float arches = std::min({SdCircle(p, {c.x - 0.32f * w, c.y + 0.12f * h}, 0.17f * w),
                           SdCircle(p, {c.x, c.y - 0.02f * h}, 0.21f * w),
                           SdCircle(p, {c.x + 0.32f * w, c.y + 0.12f * h}, 0.17f * w)});
  arches = std::max(arches, p.y - (c.y + 0.3f * h));  // only above the band
  float pearls = std::min({SdCircle(p, {c.x - 0.32f * w, c.y + 0.12f * h - 0.17f * w}, 0.05f * w),
                           SdCircle(p, {c.x, c.y - 0.42f * h}, 0.075f * w),
                           SdCircle(p, {c.x + 0.32f * w, c.y + 0.12f * h - 0.17f * w}, 0.05f * w)});
  return std::min(SmoothMin(band, arches, 0.03f * h), pearls);
}

// A heater shield (jack): flat top with a dip, straight sides curving to a point.
struct ShieldOutline {
  std::array<Vec2, 18> v;
  ShieldOutline() {
    int n = 0;
    v[size_t(n++)] = {-0.5f, -0.5f};
    v[size_t(n++)] = {-0.18f, -0.44f};
    v[size_t(n++)] = {0.0f, -0.5f};
    v[size_t(n++)] = {0.18f, -0.44f};
    v[size_t(n++)] = {0.5f, -0.5f};
    for (int k = 0; k <= 6; ++k) {
      float a = float(k) / 6.0f * 0.5f * kPi;
      v[size_t(n++)] = {0.5f * std::cos(a), -0.1f + 0.6f * std::sin(a)};
    }
    for (int k = 5; k >= 0; --k) {
      float a = float(k) / 6.0f * 0.5f * kPi;
      v[size_t(n++)] = {-0.5f * std::cos(a), -0.1f + 0.6f * std::sin(a)};
    }
  }
};

float ShieldSdf(Vec2 p, Vec2 c, float w, float h) {
  static const ShieldOutline outline;
  Vec2 q{(p.x - c.x) / w, (p.y - c.y) / h};
  return SdPolygon(q, outline.v.data(), int(outline.v.size())) * std::min(w, h);
}

// A court emblem drawn once per rank: the parts every suit shares, and the coverage of the
// part that takes the suit's colour, layered under < accent < over.
struct Emblem {
  Canvas under{0, 0}, over{0, 0};
  std::vector<float> accent;
};

Emblem MakeEmblem(int value) {
  Emblem e;
  e.under = Canvas(kW, kH);
  e.over = Canvas(kW, kH);
  Canvas accent(kW, kH);
  const Color solid{1, 1, 1, 1};
  float cx = W * 0.5f;
  float rim = 1.4f;
  if (value == 4 || value == 3) {
    Vec2 c{cx, 0.245f * H};
    float w = 0.38f * W, h = 0.15f * H;
    Box b = Around(c, w * 0.6f, h * 0.7f);
    auto shape = [&](Vec2 p) { return value == 4 ? CrownSdf(p, c, w, h) : CoronetSdf(p, c, w, h); };
    FillShape(e.under, b, [&](Vec2 p) { return shape(p) - rim; }, kGoldDark);
    PaintShape(e.under, b, shape,
               [&](Vec2 p) { return Mix(Shade(kGold, 1.08f), Shade(kGold, 0.86f), (p.y - b.y0) / (b.y1 - b.y0)); });
    // The band and its jewels: red at the sides, the suit's colour in the middle.
    float bandY = c.y + (value == 4 ? 0.34f : 0.32f) * h;
    FillShape(e.under, Around({cx, bandY}, w * 0.5f, 0.2f * h),
              [&](Vec2 p) { return SdSegment(p, {cx - 0.44f * w, bandY - 0.1f * h}, {cx + 0.44f * w, bandY - 0.1f * h}, 0.55f); },
              Shade(kGoldDark, 1.2f));
    for (int k = -1; k <= 1; ++k) {
      Vec2 j{cx + float(k) * 0.3f * w, bandY + 0.04f * h};
      float r = (k == 0 ? 0.075f : 0.055f) * w;
      FillShape(k == 0 ? accent : e.under, Around(j, r + 2, r + 2), [&](Vec2 p) { return SdCircle(p, j, r); },
                k == 0 ? solid : Shade(kRed, 0.9f));
      FillShape(k == 0 ? e.over : e.under, Around(j, r, r), [&](Vec2 p) { return SdCircle(p, j - Vec2{r * 0.3f, r * 0.3f}, r * 0.3f); },
                Color{1, 1, 1, 0.6f});
    }
    if (value == 3) {
      Vec2 top{cx, c.y - 0.42f * h};
      FillShape(accent, Around(top, 6, 6), [&](Vec2 p) { return SdCircle(p, top, 0.045f * w); }, solid);
    }
  } else {  // jack: a shield; its field takes a tint of the suit's colour
    Vec2 c{cx, 0.305f * H};
    float w = 0.36f * W, h = 0.30f * H;
    Box b = Around(c, w * 0.6f, h * 0.6f);
    auto shape = [&](Vec2 p) { return ShieldSdf(p, c, w, h); };
    FillShape(e.under, b, [&](Vec2 p) { return shape(p) - rim; }, kGoldDark);
    FillShape(e.under, b, shape, kGold);
    FillShape(accent, b, [&](Vec2 p) { return shape(p) + 3.2f; }, solid);
    FillShape(e.over, b, [&](Vec2 p) { return std::max(shape(p) + 3.2f, std::fabs(p.y - (c.y - 0.16f * h)) - 0.035f * h); },
              Shade(kGold, 0.95f));
  }
  e.accent.resize(size_t(kW) * kH);
  for (size_t i = 0; i < e.accent.size(); ++i) e.accent[i] = accent.px[i * 4 + 3];
  return e;
}

// What the faces share, drawn once.
struct FaceKit {
  Canvas blank{0, 0};
  Mask value[5];  // "A", "10", "K", "Q", "J"
  Mask indexPip[4], tenPip[4], acePip[4], courtPip[4];
  Emblem emblem[3];  // king, queen, jack
};

void DrawCourtTopHalf(Canvas& cv, const FaceKit& kit, Suit suit, int value) {
  Color ink = SuitColour(suit);
  const Emblem& e = kit.emblem[value == 4 ? 0 : value == 3 ? 1 : 2];
  cv.Over(e.under);
  Color accent = value == 2 ? Mix(kStockTop, ink, IsRed(suit) ? 0.14f : 0.10f) : ink;
  for (int y = 0; y < kH / 2; ++y)
    for (int x = 0; x < kW; ++x) {
      float a = e.accent[size_t(y) * kW + x];
      if (a > 0) cv.Blend(x, y, accent, a);
    }
  cv.Over(e.over);
  Stamp(cv, kit.courtPip[int(suit)], W * 0.5f, value == 2 ? 0.305f * H + 0.06f * 0.30f * H : 0.41f * H, ink);
}

void DrawFace(Canvas& cv, const FaceKit& kit, Suit suit, int valueIndex) {
  Color ink = SuitColour(suit);
  int value = kValuesHighToLow[size_t(valueIndex)];
  // Corner indices, top-left and (turned) bottom-right.
  const Mask& letters = kit.value[valueIndex];
  const Mask& pip = kit.indexPip[int(suit)];
  float letterCy = kIndexTop + float(letters.h) * 0.5f;
  float pipCy = kIndexTop + kIndexInk + kIndexGap + kIndexPip * 0.5f;
  for (bool turned : {false, true}) {
    float lx = turned ? W - kIndexX : kIndexX, ly = turned ? H - letterCy : letterCy;
    float px = lx, py = turned ? H - pipCy : pipCy;
    Stamp(cv, letters, lx, ly, ink, turned);
    Stamp(cv, pip, px, py, ink, turned);
  }
  if (value == 11) {
    Stamp(cv, kit.acePip[int(suit)], W * 0.5f, H * 0.5f, ink);
    return;
  }
  if (value == 10) {
    const float cols[2] = {0.34f * W, 0.66f * W};
    const float rows[4] = {0.17f * H, 0.39f * H, 0.61f * H, 0.83f * H};
    for (float x : cols)
      for (float y : rows) Stamp(cv, kit.tenPip[int(suit)], x, y, ink, y > H * 0.5f);
    Stamp(cv, kit.tenPip[int(suit)], W * 0.5f, 0.28f * H, ink);
    Stamp(cv, kit.tenPip[int(suit)], W * 0.5f, 0.72f * H, ink, true);
    return;
  }
  // Court card: a tinted frame, the emblem in the top half and its half-turned copy below.
  Color tint = Mix(kStockTop, IsRed(suit) ? kRed : Color{0.2f, 0.27f, 0.45f, 1}, 0.09f);
  Vec2 fc{(kFrame.x0 + kFrame.x1) * 0.5f, (kFrame.y0 + kFrame.y1) * 0.5f};
  Vec2 fh{(kFrame.x1 - kFrame.x0) * 0.5f, (kFrame.y1 - kFrame.y0) * 0.5f};
  FillShape(cv, kFrame, [&](Vec2 p) { return SdRoundBox(p, fc, fh, 5.0f); }, Shade(ink, 0.9f));
  FillShape(cv, kFrame, [&](Vec2 p) { return SdRoundBox(p, fc, fh - Vec2{1.4f, 1.4f}, 3.8f); }, tint);
  DrawCourtTopHalf(cv, kit, suit, value);
  int x0 = int(kFrame.x0), x1 = int(std::ceil(kFrame.x1));
  for (int y = kH / 2; y < int(std::ceil(kFrame.y1)); ++y)
    for (int x = x0; x < x1; ++x) {
      const float* src = &cv.px[(size_t(kH - 1 - y) * kW + (kW - 1 - x)) * 4];
      std::memcpy(&cv.px[(size_t(y) * kW + x) * 4], src, 4 * sizeof(float));
    }
  // A fine rule between the halves.
  FillShape(cv, {kFrame.x0, H * 0.5f - 2, kFrame.x1, H * 0.5f + 2},
            [&](Vec2 p) { return SdSegment(p, {kFrame.x0 + 6, H * 0.5f}, {kFrame.x1 - 6, H * 0.5f}, 0.5f); },
            Color{ink.r, ink.g, ink.b, 0.45f});
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Card back
// ---------------------------------------------------------------------------------------------

Canvas DrawBack(const Canvas& blank) {
  Canvas cv = blank;
  const Color deep{0.50f, 0.06f, 0.11f, 1}, deeper{0.36f, 0.03f, 0.07f, 1};
  const Color line{0.86f, 0.42f, 0.40f, 1};
  const Color cream{0.97f, 0.91f, 0.78f, 1};
  Vec2 c{W * 0.5f, H * 0.5f};
  Vec2 half{W * 0.5f - 8.0f, H * 0.5f - 8.0f};
  auto panel = [&](Vec2 p) { return SdRoundBox(p, c, half, 6.0f); };
  // Ground: deep red, darker toward the edges.
  PaintShape(cv, {0, 0, W, H}, panel, [&](Vec2 p) {
    Vec2 d{(p.x - c.x) / half.x, (p.y - c.y) / half.y};
    return Mix(deep, deeper, std::min(1.0f, Dot2(d, d) * 0.6f));
  });
  // Lattice: two families of diagonal lines, with a bead where they cross.
  const float spacing = 12.0f;
  PaintShape(
      cv, {0, 0, W, H},
      [&](Vec2 p) {
        auto toLine = [&](float s) {
          float m = s - spacing * std::floor(s / spacing);
          return std::fabs(m - spacing * 0.5f) * 0.70710678f;
        };
        float lines = std::min(toLine(p.x - c.x + p.y - c.y), toLine(p.x - c.x - (p.y - c.y))) - 0.7f;
        return std::max(lines, panel(p) + 4.0f);
      },
      [&](Vec2) { return Color{line.r, line.g, line.b, 0.55f}; });
  PaintShape(
      cv, {0, 0, W, H},
      [&](Vec2 p) {
        // Crossings sit where both line families meet: on a grid rotated 45 degrees.
        float u = (p.x - c.x + p.y - c.y) / spacing + 0.5f, v = (p.x - c.x - (p.y - c.y)) / spacing + 0.5f;
        float du = (u - std::round(u)) * spacing, dv = (v - std::round(v)) * spacing;
        float d = std::sqrt((du * du + dv * dv) * 0.5f) - 1.6f;
        return std::max(d, panel(p) + 4.0f);
      },
      [&](Vec2) { return Color{cream.r, cream.g, cream.b, 0.75f}; });
  // Inner frame line.
  FillShape(cv, {0, 0, W, H}, [&](Vec2 p) { return std::fabs(SdRoundBox(p, c, half - Vec2{4, 4}, 4.0f)) - 0.8f; }, cream);
  // Medallion: a cream ring round a dark oval with a diamond in gold.
  float rx = 0.24f * W, ry = 0.15f * H;
  Box mb = Around(c, rx + 3, ry + 3);
  FillShape(cv, mb, [&](Vec2 p) { return SdEllipse(p, c, rx + 2.2f, ry + 2.2f); }, cream);
  FillShape(cv, mb, [&](Vec2 p) { return SdEllipse(p, c, rx, ry); }, deeper);
  FillShape(cv, mb, [&](Vec2 p) { return std::fabs(SdEllipse(p, c, rx - 4.0f, ry - 4.0f)) - 0.6f; },
            Color{kGold.r, kGold.g, kGold.b, 0.8f});
  float dh = ry * 1.25f;
  FillShape(cv, mb, [&](Vec2 p) { return DiamondSdf({(p.x - c.x) / dh, (p.y - c.y) / dh}) * dh; }, kGold);
  return cv;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Felts
// ---------------------------------------------------------------------------------------------

// The brightness of a felt at each pixel, shared by all colours: smooth value noise of a few
// octaves with a fine grain, under a vignette.
std::vector<float> FeltField(int w, int h) {
  Rng rng(0xfe17u);
  struct Octave {
    int cell;
    float weight;
    int gw, gh;
    std::vector<float> grid;
  };
  std::vector<Octave> octaves;
  for (auto [cell, weight] : {std::pair{48, 0.5f}, std::pair{18, 0.3f}, std::pair{7, 0.2f}}) {
    Octave o{cell, weight, w / cell + 2, h / cell + 2, {}};
    o.grid.resize(size_t(o.gw) * o.gh);
    for (float& g : o.grid) g = rng.RangeF(0.0f, 1.0f);
    octaves.push_back(std::move(o));
  }
  std::vector<float> field(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float v = 0;
      for (const Octave& o : octaves) {
        float fx = float(x) / float(o.cell), fy = float(y) / float(o.cell);
        int ix = int(fx), iy = int(fy);
        float tx = fx - float(ix), ty = fy - float(iy);
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        auto g = [&](int gx, int gy) { return o.grid[size_t(gy) * o.gw + gx]; };
        float top = Lerp(g(ix, iy), g(ix + 1, iy), tx), bottom = Lerp(g(ix, iy + 1), g(ix + 1, iy + 1), tx);
        v += Lerp(top, bottom, ty) * o.weight;
      }
      v = v * 0.8f + rng.RangeF(0.0f, 0.2f);  // grain
      // A vignette darkens the edges; the light falls a little from the top.
      float nx = (float(x) + 0.5f) / float(w) * 2.0f - 1.0f, ny = (float(y) + 0.5f) / float(h) * 2.0f - 1.0f;
      float r = std::sqrt(nx * nx * 0.8f + ny * ny);
      float t = std::clamp((r - 0.35f) / 0.9f, 0.0f, 1.0f);
      float vignette = 1.0f - 0.5f * t * t * (3 - 2 * t);
      field[size_t(y) * w + x] = (0.86f + 0.22f * v) * vignette * (1.06f - 0.05f * ny);
    }
  return field;
}

const Color kFeltColours[kFeltCount] = {
    {0.10f, 0.42f, 0.23f, 1},  // green
    {0.05f, 0.38f, 0.37f, 1},  // teal
    {0.10f, 0.29f, 0.52f, 1},  // blue
    {0.08f, 0.15f, 0.33f, 1},  // navy
    {0.30f, 0.15f, 0.43f, 1},  // purple
    {0.46f, 0.08f, 0.14f, 1},  // burgundy
    {0.40f, 0.25f, 0.13f, 1},  // brown
    {0.19f, 0.20f, 0.22f, 1},  // charcoal
    {0.30f, 0.36f, 0.12f, 1},  // olive
    {0.60f, 0.30f, 0.14f, 1},  // terracotta
};

// The felts share one grey picture of the brightness; each felt is that picture tinted with its
// colour. Brightness above 1 (the lit middle) is kept by storing it scaled down.
constexpr float kFeltLightScale = 1.2f;

void DrawFeltLight(const std::vector<float>& light, std::vector<uint32_t>& out) {
  out.resize(light.size());
  for (size_t i = 0; i < out.size(); ++i) {
    uint32_t g = Byte(light[i] / kFeltLightScale);
    out[i] = 0xFF000000u | (g << 16) | (g << 8) | g;
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Suit icons and the soft dot
// ---------------------------------------------------------------------------------------------

constexpr int kIconSize = 64;

Canvas DrawSuitIcon(Suit s) {
  Canvas cv(kIconSize, kIconSize);
  float c = float(kIconSize) * 0.5f, h = float(kIconSize) - 10.0f;
  Box all{0, 0, float(kIconSize), float(kIconSize)};
  auto shape = [&](Vec2 p) { return SuitSdf(s, {(p.x - c) / h, (p.y - c) / h}) * h; };
  FillShape(cv, all, [&](Vec2 p) { return shape(p) - 2.5f; }, Color{1, 1, 1, 0.9f});
  PaintShape(cv, all, shape, [&](Vec2 p) { return Mix(Shade(SuitColour(s), 1.15f), Shade(SuitColour(s), 0.9f), p.y / float(kIconSize)); });
  return cv;
}

constexpr int kDotSize = 64;

std::vector<uint32_t> DrawSoftDot() {
  std::vector<uint32_t> out(size_t(kDotSize) * kDotSize);
  float c = float(kDotSize) * 0.5f;
  for (int y = 0; y < kDotSize; ++y)
    for (int x = 0; x < kDotSize; ++x) {
      float dx = (float(x) + 0.5f - c) / c, dy = (float(y) + 0.5f - c) / c;
      float r2 = std::min(dx * dx + dy * dy, 1.0f);
      float a = (1.0f - r2) * (1.0f - r2);
      out[size_t(y) * kDotSize + x] = (Byte(a) << 24) | 0x00FFFFFFu;
    }
  return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Avatars
// ---------------------------------------------------------------------------------------------

constexpr int kAvatarSize = 96;

enum class Hair { Short, Long, Bun, Spiky, Curly, Bald, Bob };
enum class Extra { None, Glasses, Cap, Bow, Beard, Headband, Moustache };

struct AvatarLook {
  Color ground, skin, hair, shirt;
  Hair hairStyle;
  Extra extra;
};

const AvatarLook kAvatars[kAvatarCount] = {
    {{0.30f, 0.62f, 0.86f, 1}, {0.98f, 0.82f, 0.68f, 1}, {0.35f, 0.22f, 0.12f, 1}, {0.95f, 0.45f, 0.30f, 1}, Hair::Short, Extra::None},
    {{0.95f, 0.62f, 0.30f, 1}, {0.87f, 0.66f, 0.50f, 1}, {0.12f, 0.10f, 0.10f, 1}, {0.25f, 0.50f, 0.80f, 1}, Hair::Long, Extra::Bow},
    {{0.45f, 0.75f, 0.45f, 1}, {0.62f, 0.42f, 0.28f, 1}, {0.10f, 0.08f, 0.07f, 1}, {0.95f, 0.80f, 0.30f, 1}, Hair::Curly, Extra::None},
    {{0.70f, 0.48f, 0.85f, 1}, {0.98f, 0.84f, 0.72f, 1}, {0.92f, 0.72f, 0.32f, 1}, {0.30f, 0.70f, 0.55f, 1}, Hair::Bun, Extra::Glasses},
    {{0.93f, 0.40f, 0.45f, 1}, {0.80f, 0.58f, 0.42f, 1}, {0.30f, 0.18f, 0.10f, 1}, {0.20f, 0.30f, 0.45f, 1}, Hair::Short, Extra::Beard},
    {{0.30f, 0.72f, 0.72f, 1}, {0.96f, 0.78f, 0.64f, 1}, {0.75f, 0.30f, 0.12f, 1}, {0.85f, 0.35f, 0.50f, 1}, Hair::Bob, Extra::Headband},
    {{0.98f, 0.80f, 0.30f, 1}, {0.55f, 0.36f, 0.24f, 1}, {0.12f, 0.10f, 0.09f, 1}, {0.85f, 0.25f, 0.25f, 1}, Hair::Bald, Extra::Glasses},
    {{0.40f, 0.50f, 0.85f, 1}, {0.99f, 0.86f, 0.74f, 1}, {0.55f, 0.35f, 0.20f, 1}, {0.98f, 0.70f, 0.25f, 1}, Hair::Spiky, Extra::Cap},
    {{0.85f, 0.55f, 0.75f, 1}, {0.70f, 0.50f, 0.35f, 1}, {0.20f, 0.12f, 0.08f, 1}, {0.40f, 0.75f, 0.40f, 1}, Hair::Long, Extra::None},
    {{0.55f, 0.80f, 0.95f, 1}, {0.93f, 0.74f, 0.60f, 1}, {0.62f, 0.62f, 0.65f, 1}, {0.50f, 0.35f, 0.70f, 1}, Hair::Bald, Extra::Moustache},
    {{0.95f, 0.55f, 0.55f, 1}, {0.85f, 0.64f, 0.48f, 1}, {0.88f, 0.45f, 0.20f, 1}, {0.25f, 0.55f, 0.85f, 1}, Hair::Curly, Extra::Glasses},
    {{0.55f, 0.82f, 0.55f, 1}, {0.66f, 0.46f, 0.32f, 1}, {0.08f, 0.07f, 0.07f, 1}, {0.95f, 0.95f, 0.95f, 1}, Hair::Bob, Extra::Bow},
};

Canvas DrawAvatar(const AvatarLook& look) {
  Canvas cv(kAvatarSize, kAvatarSize);
  const float S = float(kAvatarSize);
  Box all{0, 0, S, S};
  Vec2 c{S * 0.5f, S * 0.5f};
  float outer = S * 0.5f - 1.0f, inner = outer - 4.0f;
  auto badge = [&](Vec2 p) { return SdCircle(p, c, inner); };
  auto clip = [&](float d, Vec2 p) { return std::max(d, badge(p)); };
  const Color ink{0.16f, 0.11f, 0.10f, 1};
  Color skinShade = Shade(look.skin, 0.86f);

  FillShape(cv, all, [&](Vec2 p) { return SdCircle(p, c, outer); }, Color{0.98f, 0.97f, 0.95f, 1});
  PaintShape(cv, all, badge, [&](Vec2 p) { return Mix(Shade(look.ground, 1.12f), Shade(look.ground, 0.86f), p.y / S); });

  Vec2 face{c.x, S * 0.54f};
  float fr = S * 0.25f;
  // Hair that falls behind the face.
  if (look.hairStyle == Hair::Long)
    FillShape(cv, all, [&](Vec2 p) { return clip(SdRoundBox(p, {face.x, face.y + fr * 0.25f}, {fr * 1.22f, fr * 1.3f}, fr * 1.0f), p); }, look.hair);
  if (look.hairStyle == Hair::Bob)
    FillShape(cv, all, [&](Vec2 p) { return SdRoundBox(p, {face.x, face.y - fr * 0.1f}, {fr * 1.2f, fr * 1.05f}, fr * 0.9f); }, look.hair);
  if (look.hairStyle == Hair::Bun)
    FillShape(cv, all, [&](Vec2 p) { return SdCircle(p, {face.x, face.y - fr * 1.12f}, fr * 0.42f); }, look.hair);
  if (look.hairStyle == Hair::Curly)
    for (int k = 0; k < 9; ++k) {
      float a = kPi * (1.0f + float(k) / 8.0f);
      Vec2 q{face.x + std::cos(a) * fr * 0.98f, face.y + std::sin(a) * fr * 0.9f - fr * 0.05f};
      FillShape(cv, Around(q, fr * 0.5f, fr * 0.5f), [&](Vec2 p) { return SdCircle(p, q, fr * 0.36f); }, look.hair);
    }

  // Shoulders.
  FillShape(cv, all, [&](Vec2 p) { return clip(SdEllipse(p, {c.x, S * 1.02f}, S * 0.36f, S * 0.25f), p); }, look.shirt);
  FillShape(cv, all, [&](Vec2 p) { return clip(SdRoundBox(p, {c.x, face.y + fr * 1.0f}, {fr * 0.28f, fr * 0.3f}, 3.0f), p); }, skinShade);
  // Ears, then the face.
  for (float side : {-1.0f, 1.0f}) {
    Vec2 e{face.x + side * fr * 0.98f, face.y + fr * 0.08f};
    FillShape(cv, Around(e, 10, 10), [&](Vec2 p) { return SdEllipse(p, e, fr * 0.2f, fr * 0.26f); }, skinShade);
  }
  PaintShape(cv, Around(face, fr + 2, fr + 2), [&](Vec2 p) { return SdEllipse(p, face, fr * 0.95f, fr); },
             [&](Vec2 p) { return Mix(Shade(look.skin, 1.04f), Shade(look.skin, 0.95f), (p.y - face.y + fr) / (2 * fr)); });

  // Hair on top of the head.
  auto cap = [&](Vec2 p, float drop) {
    float head = SdEllipse(p, {face.x, face.y - fr * 0.12f}, fr * 1.02f, fr * 0.98f);
    return std::max(head, p.y - (face.y - fr * drop));
  };
  switch (look.hairStyle) {
    case Hair::Short:
    case Hair::Long:
    case Hair::Bun:
      FillShape(cv, all, [&](Vec2 p) { return cap(p, 0.42f); }, look.hair);
      break;
    case Hair::Bob:
      FillShape(cv, all, [&](Vec2 p) { return std::min(cap(p, 0.38f), std::max(SdEllipse(p, {face.x - fr * 0.35f, face.y - fr * 0.5f}, fr * 0.65f, fr * 0.3f), -p.y + 1.0f)); }, look.hair);
      break;
    case Hair::Spiky: {
      FillShape(cv, all, [&](Vec2 p) { return cap(p, 0.45f); }, look.hair);
      for (int k = -2; k <= 2; ++k) {
        Vec2 base{face.x + float(k) * fr * 0.36f, face.y - fr * 0.78f};
        Vec2 tip{face.x + float(k) * fr * 0.5f, face.y - fr * (1.28f - 0.06f * float(std::abs(k)))};
        const Vec2 v[] = {{base.x - fr * 0.22f, base.y}, tip, {base.x + fr * 0.22f, base.y}};
        FillShape(cv, all, [&](Vec2 p) { return SdPolygon(p, v, 3); }, look.hair);
      }
      break;
    }
    case Hair::Curly:
      FillShape(cv, all, [&](Vec2 p) { return cap(p, 0.5f); }, look.hair);
      break;
    case Hair::Bald:
      for (float side : {-1.0f, 1.0f}) {
        Vec2 q{face.x + side * fr * 0.86f, face.y - fr * 0.25f};
        FillShape(cv, Around(q, fr * 0.4f, fr * 0.4f), [&](Vec2 p) { return SdEllipse(p, q, fr * 0.2f, fr * 0.32f); }, look.hair);
      }
      break;
  }

  // Eyes with a glint, cheeks, nose, smile.
  for (float side : {-1.0f, 1.0f}) {
    Vec2 e{face.x + side * fr * 0.36f, face.y + fr * 0.02f};
    FillShape(cv, Around(e, 8, 8), [&](Vec2 p) { return SdEllipse(p, e, fr * 0.12f, fr * 0.15f); }, ink);
    Vec2 g{e.x + fr * 0.04f, e.y - fr * 0.05f};
    FillShape(cv, Around(g, 3, 3), [&](Vec2 p) { return SdCircle(p, g, fr * 0.045f); }, Color{1, 1, 1, 0.95f});
    Vec2 k{face.x + side * fr * 0.58f, face.y + fr * 0.36f};
    FillShape(cv, Around(k, 8, 8), [&](Vec2 p) { return SdCircle(p, k, fr * 0.15f); }, Color{0.95f, 0.42f, 0.45f, 0.35f});
  }
  Vec2 nose{face.x, face.y + fr * 0.2f};
  FillShape(cv, Around(nose, 6, 6), [&](Vec2 p) { return SdEllipse(p, nose, fr * 0.09f, fr * 0.07f); }, skinShade);
  if (look.extra == Extra::Beard) {
    FillShape(cv, all, [&](Vec2 p) {
      float jaw = SdEllipse(p, {face.x, face.y + fr * 0.1f}, fr * 0.98f, fr * 1.02f);
      return std::max(jaw, -(SdEllipse(p, {face.x, face.y - fr * 0.05f}, fr * 0.9f, fr * 0.72f)));
    }, look.hair);
  }
  if (look.extra == Extra::Moustache)
    for (float side : {-1.0f, 1.0f}) {
      Vec2 m{face.x + side * fr * 0.2f, face.y + fr * 0.38f};
      FillShape(cv, Around(m, 10, 6), [&](Vec2 p) { return SdEllipse(p, m, fr * 0.24f, fr * 0.09f); }, look.hair);
    }
  Vec2 mouth{face.x, face.y + fr * 0.3f};
  FillShape(cv, Around(mouth, fr * 0.5f, fr * 0.5f), [&](Vec2 p) { return SdArcDown(p, mouth, fr * 0.32f, 1.0f, fr * 0.055f); },
            Color{0.55f, 0.16f, 0.16f, 1});

  // Extras over the face.
  switch (look.extra) {
    case Extra::Glasses:
      for (float side : {-1.0f, 1.0f}) {
        Vec2 e{face.x + side * fr * 0.38f, face.y + fr * 0.02f};
        FillShape(cv, Around(e, fr * 0.35f, fr * 0.35f), [&](Vec2 p) { return std::fabs(SdCircle(p, e, fr * 0.25f)) - 1.3f; }, ink);
      }
      FillShape(cv, Around(face, fr, fr), [&](Vec2 p) {
        return SdSegment(p, {face.x - fr * 0.13f, face.y - fr * 0.02f}, {face.x + fr * 0.13f, face.y - fr * 0.02f}, 1.2f);
      }, ink);
      break;
    case Extra::Cap: {
      Color capColour = Shade(look.shirt, 0.85f);
      FillShape(cv, all, [&](Vec2 p) { return std::max(SdEllipse(p, {face.x, face.y - fr * 0.5f}, fr * 1.02f, fr * 0.75f), p.y - (face.y - fr * 0.5f)); }, capColour);
      FillShape(cv, all, [&](Vec2 p) { return SdRoundBox(p, {face.x + fr * 0.35f, face.y - fr * 0.5f}, {fr * 0.85f, fr * 0.09f}, fr * 0.08f); }, Shade(capColour, 0.8f));
      break;
    }
    case Extra::Bow: {
      Vec2 b{face.x + fr * 0.72f, face.y - fr * 0.72f};
      const Vec2 left[] = {b, {b.x - fr * 0.38f, b.y - fr * 0.22f}, {b.x - fr * 0.38f, b.y + fr * 0.22f}};
      const Vec2 right[] = {b, {b.x + fr * 0.38f, b.y - fr * 0.22f}, {b.x + fr * 0.38f, b.y + fr * 0.22f}};
      Color bow{0.95f, 0.30f, 0.45f, 1};
      FillShape(cv, Around(b, fr * 0.5f, fr * 0.5f), [&](Vec2 p) { return SdPolygon(p, left, 3) - 1.5f; }, bow);
      FillShape(cv, Around(b, fr * 0.5f, fr * 0.5f), [&](Vec2 p) { return SdPolygon(p, right, 3) - 1.5f; }, bow);
      FillShape(cv, Around(b, 6, 6), [&](Vec2 p) { return SdCircle(p, b, fr * 0.1f); }, Shade(bow, 0.8f));
      break;
    }
    case Extra::Headband:
      FillShape(cv, all, [&](Vec2 p) {
        float head = SdEllipse(p, {face.x, face.y - fr * 0.12f}, fr * 1.03f, fr * 0.99f);
        return std::max(head, std::fabs(p.y - (face.y - fr * 0.5f)) - fr * 0.09f);
      }, Color{0.98f, 0.85f, 0.25f, 1});
      break;
    default:
      break;
  }
  return cv;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Entry point
// ---------------------------------------------------------------------------------------------

const char* const kValueMarks[5] = {"A", "10", "K", "Q", "J"};

// Runs task(i) for every i in [0, n) on a few threads and returns when all are done. The tasks
// only draw into their own buffers; nothing here touches SDL.
template <class Task>
void ParallelFor(int n, const Task& task) {
  unsigned hw = std::thread::hardware_concurrency();
  int workers = std::min(std::clamp(int(hw), 1, 8), n);
  std::atomic<int> next{0};
  auto run = [&] {
    for (int i = next.fetch_add(1); i < n; i = next.fetch_add(1)) task(i);
  };
  std::vector<std::thread> pool;
  try {
    for (int k = 1; k < workers; ++k) pool.emplace_back(run);
  } catch (const std::system_error&) {
    // No more threads: the ones started and this one finish the work.
  }
  run();
  for (std::thread& t : pool) t.join();
}

struct Picture {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  std::vector<ImageLevel> smaller;
};

}  // namespace

bool CardArt_Create(Video& video, CardArt& out) {
  // Letters need the font engine: first, on this thread.
  FaceKit kit;
  for (int v = 0; v < 5; ++v) kit.value[v] = TextMask(video, kValueMarks[v], kIndexInk, kIndexMaxWidth);

  // The shared parts, in parallel.
  std::vector<float> feltLight;
  ParallelFor(9, [&](int i) {
    if (i == 0) {
      kit.blank = CardBlank();
    } else if (i <= 4) {
      Suit s = kSuitsInDeckOrder[size_t(i - 1)];
      kit.indexPip[int(s)] = SuitMask(s, kIndexPip);
      kit.tenPip[int(s)] = SuitMask(s, kTenPip);
      kit.acePip[int(s)] = SuitMask(s, kAcePip);
      kit.courtPip[int(s)] = SuitMask(s, kCourtPip);
    } else if (i <= 7) {
      const int values[3] = {4, 3, 2};
      kit.emblem[i - 5] = MakeEmblem(values[i - 5]);
    } else {
      feltLight = FeltField(kFeltTextureWidth, kFeltTextureHeight);
    }
  });

  // Every picture, in parallel, in upload order: faces, back, felt light, icons, avatars, soft dot.
  constexpr int kFaces = 20, kBack = kFaces, kFeltLight = kBack + 1, kIcons = kFeltLight + 1,
                kFirstAvatar = kIcons + 4, kDot = kFirstAvatar + kAvatarCount, kPictures = kDot + 1;
  std::vector<Picture> pictures(kPictures);
  // The slowest pictures start first.
  std::vector<int> order;
  order.push_back(kBack);
  for (int i = kFirstAvatar; i < kDot; ++i) order.push_back(i);
  for (int i = 0; i < kPictures; ++i)
    if (i != kBack && (i < kFirstAvatar || i >= kDot)) order.push_back(i);
  ParallelFor(kPictures, [&](int k) {
    int i = order[size_t(k)];
    Picture& pic = pictures[size_t(i)];
    auto take = [&](const Canvas& cv) {
      cv.ToArgb(pic.px);
      pic.w = cv.w;
      pic.h = cv.h;
    };
    if (i < kFaces) {
      Canvas cv = kit.blank;
      DrawFace(cv, kit, kSuitsInDeckOrder[size_t(i / 5)], i % 5);
      take(cv);
      return;  // faces are drawn near their full size: no smaller copies
    } else if (i == kBack) {
      take(DrawBack(kit.blank));
    } else if (i < kIcons) {
      DrawFeltLight(feltLight, pic.px);
      pic.w = kFeltTextureWidth;
      pic.h = kFeltTextureHeight;
      return;  // drawn over the whole window, never smaller: no smaller copies
    } else if (i < kFirstAvatar) {
      take(DrawSuitIcon(kSuitsInDeckOrder[size_t(i - kIcons)]));
    } else if (i < kDot) {
      take(DrawAvatar(kAvatars[i - kFirstAvatar]));
    } else {
      pic.px = DrawSoftDot();
      pic.w = pic.h = kDotSize;
    }
    pic.smaller = Image_SmallerCopies(pic.px.data(), pic.w, pic.h);
  });

  bool ok = true;
  auto upload = [&](int i) {
    Picture& pic = pictures[size_t(i)];
    TextureId t = video.CreateTexture(pic.w, pic.h, pic.px.data(), pic.smaller);
    ok = ok && t.IsValid();
    pic = {};
    return t;
  };
  for (int i = 0; i < kFaces; ++i) out.face[i / 5][i % 5] = upload(i);
  out.back = upload(kBack);
  TextureId light = upload(kFeltLight);
  for (int i = 0; i < kFeltCount; ++i) {
    Color c = kFeltColours[i];
    out.felt[i] = video.CreateTintedTexture(light, {c.r * kFeltLightScale, c.g * kFeltLightScale, c.b * kFeltLightScale, 1});
    ok = ok && out.felt[i].IsValid();
  }
  for (int i = 0; i < 4; ++i) out.suitIcon[int(kSuitsInDeckOrder[size_t(i)])] = upload(kIcons + i);
  for (int i = 0; i < kAvatarCount; ++i) out.avatar[i] = upload(kFirstAvatar + i);
  out.softDot = upload(kDot);
  pictures = {};
  kit = {};
  // The drawing buffers were freed, but the workers' allocation arenas keep the pages.
  Memory_ReturnFreedPages();
  return ok;
}

}  // namespace fs::eng
