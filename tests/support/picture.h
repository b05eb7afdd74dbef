// A screenshot read back from its PNG file, for tests that check what was drawn: a pixel, the mean
// colour of a block, how many pixels of a region pass a test.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

namespace fs::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class Picture {
 public:
  explicit Picture(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return;
    surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool Loaded() const { return surface_ != nullptr; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  Rgb At(int x, int y) const {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
    uint32_t p = row[x];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
  }
  // Mean over the (2r+1)^2 block around (x, y): tolerant of edges and anti-aliasing.
  Rgb Mean(int x, int y, int r = 2) const {
    Rgb sum;
    int n = 0;
    for (int j = y - r; j <= y + r; ++j)
      for (int i = x - r; i <= x + r; ++i) {
        Rgb p = At(i, j);
        sum.r += p.r;
        sum.g += p.g;
        sum.b += p.b;
        ++n;
      }
    return {sum.r / n, sum.g / n, sum.b / n};
  }
  // The share (0 to 1) of the rectangle's pixels that pass `test`.
  double Share(int x, int y, int w, int h, const std::function<bool(Rgb)>& test) const {
    int n = std::max(0, std::min(Width(), x + w) - std::max(0, x)) * std::max(0, std::min(Height(), y + h) - std::max(0, y));
    return n > 0 ? double(Count(x, y, w, h, test)) / n : 0.0;
  }
  // How many pixels of the rectangle (clipped to the picture) pass `test`.
  int Count(int x, int y, int w, int h, const std::function<bool(Rgb)>& test) const {
    int n = 0;
    for (int j = std::max(0, y); j < std::min(Height(), y + h); ++j)
      for (int i = std::max(0, x); i < std::min(Width(), x + w); ++i) n += test(At(i, j)) ? 1 : 0;
    return n;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

inline int Brightness(Rgb p) { return (p.r + p.g + p.b) / 3; }
// A colour given with components from 0 to 1, as the game's code writes them.
inline Rgb Rgb8(float r, float g, float b) { return {int(r * 255 + 0.5f), int(g * 255 + 0.5f), int(b * 255 + 0.5f)}; }
// Within `tolerance` of `c` in every component.
inline std::function<bool(Rgb)> Near(Rgb c, int tolerance = 24) {
  return [c, tolerance](Rgb p) {
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
  };
}
// Light text on a dark plate or panel.
inline bool IsLightInk(Rgb p) { return p.r > 180 && p.g > 180 && p.b > 160; }
inline bool IsRedInk(Rgb p) { return p.r > 150 && p.g < 90 && p.b < 90; }
inline bool IsDarkInk(Rgb p) { return p.r < 80 && p.g < 80 && p.b < 80; }
inline bool IsCream(Rgb p) { return p.r > 210 && p.g > 200 && p.b > 170; }
inline bool IsFeltGreen(Rgb p) { return p.g > p.r + 30 && p.g > p.b + 20; }

}  // namespace fs::test
