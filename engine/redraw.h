// Partial redraw, internal to engine/video.cpp: a frame kept as the list of what SDL is asked to
// draw, and drawn again only where it differs from the frame before.
//
// Video records every draw of a frame as a DrawOp, with every value that decides its pixels
// (rectangles, colours, blend mode, texture and what the texture holds, vertices), and draws the
// list when the frame ends. The software renderer's window keeps the last frame's pixels, so only
// the places where an operation was added, removed or changed are drawn again: each place is
// first restored from the base (a texture holding the frame's first operations, the ones that
// have stopped changing: the felt, and the table below a moving layer) and then every operation
// above the base that touches it is drawn through a clip rectangle. A pixel that any changed
// operation may cover is redrawn with everything over it, so the frame is the same, pixel for
// pixel, as one drawn whole.
//
// A clip changes what a scaled copy samples (SDL fits its source rectangle to the clipped
// destination), so a scaled copy is never drawn cut: the place grows to hold it whole. Fills,
// one-to-one copies, rotated copies and triangles give the same pixels cut or whole.
//
// Other renderers do not keep the window's pixels: they draw the whole list every frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace fs::eng {

// One call to SDL, with the state it is drawn in.
struct DrawOp {
  enum class Kind : uint8_t { Clear, Fill, Copy, CopyEx, Geometry };
  Kind kind = Kind::Fill;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // the draw blend mode, or the texture's
  SDL_Color color{255, 255, 255, 255};        // Clear, Fill: the draw colour; a texture: its colour and alpha mod
  SDL_Texture* texture = nullptr;
  uint64_t serial = 0;  // names what the texture holds: one serial, one picture
  bool hasSrc = false;  // Copy: false draws the whole texture
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;     // CopyEx: degrees clockwise about the destination's centre
  bool clipped = false; // drawn through `clip` (the letterbox); Clear never is
  SDL_Rect clip{};
  uint32_t first = 0, count = 0;            // Fill: its rectangles; Geometry: its vertices
  uint32_t firstIndex = 0, indexCount = 0;  // Geometry: its indices, relative to `first`
  uint32_t firstPart = 0, partCount = 0;    // the parts: one, or one per sprite of a batch
  uint64_t hash = 0;
};

// A piece of an operation: the window pixels it may change and whether a clip leaves them as
// they would be whole. A sprite batch has one per sprite (its 6 indices), so a batch of sparks
// spread over the screen is redrawn sprite by sprite.
struct DrawPart {
  SDL_Rect bounds{};
  bool exact = true;
  uint32_t firstIndex = 0, indexCount = 0;  // Geometry: the part's indices, relative to the op's
};

// The operations of one frame, with the data they point into.
struct DrawOps {
  std::vector<DrawOp> ops;
  std::vector<SDL_Rect> rects;
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  std::vector<DrawPart> parts;
  int outW = 0, outH = 0;  // the window's pixels when recorded

  void Clear();
  // Completes the op at the back: its hash, and its parts' bounds limited to what it may touch.
  // An op that can touch no pixel is taken off the list.
  void Seal();
  bool Same(const DrawOps& other, size_t mine, size_t theirs) const;
};

// Draws ops [from, to). With `limit`, each is drawn through it (and only the sprites of a batch
// that reach it); `limit` may be null.
void DrawOps_Draw(SDL_Renderer* renderer, const DrawOps& list, size_t from, size_t to, const SDL_Rect* limit,
                  std::vector<int>& scratch);

// The frames of one window: the one being recorded, the one on screen, and the base.
class Redraw {
 public:
  ~Redraw();
  DrawOps& Current() { return cur_; }
  // Starts a frame of the given window pixels.
  void Begin(int outW, int outH);
  // Draws the frame being recorded into the window. `partial`: the software renderer, whose
  // window still holds the last frame drawn here. Returns the window pixels changed: empty when
  // nothing changed; one rectangle of the whole window when everything was drawn.
  const std::vector<SDL_Rect>& Draw(SDL_Renderer* renderer, Uint32 windowFormat, bool partial);
  // The window's pixels are no longer the last frame (a new window surface, say).
  void Forget() { shown_ = false; }
  // Nothing moves for now: one base is kept, the deepest (each is a window's worth of memory).
  void Rest();
  // The last frame drawn (what the window shows).
  const DrawOps& Shown() const { return prev_; }
  void Release();

  uint64_t partialFrames = 0;  // frames drawn only where they changed
  int64_t pixelsDrawn = 0;     // window pixels drawn again in the last frame

 private:
  // A texture holding the first `length` ops of baseOps_ drawn over each other.
  struct Base {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    Uint32 format = 0;
    size_t length = 0;  // 0: holds nothing
  };
  bool Fits(const Base& b, Uint32 format) const;
  static void Drop(Base& b);
  // Makes `b` the render target, a texture of the window's size and format, holding nothing yet.
  bool Target(SDL_Renderer* renderer, Base& b, Uint32 format);
  // Checks the bases against the frame, makes the first one again when it no longer holds, and
  // returns the top one that holds. `canvas`: the window holds the last frame, whose first
  // `common` ops this one shares.
  size_t ChooseBase(SDL_Renderer* renderer, Uint32 format, bool canvas, size_t common);
  // Makes the base above `top` (or `top` itself, the last one) hold the first `common` ops;
  // returns it.
  size_t Deepen(SDL_Renderer* renderer, Uint32 format, size_t top, size_t common);
  // The frame's first ops that each cover all they may draw on (the felt under everything).
  size_t Backdrops() const;
  void DamageRects(size_t from);

  DrawOps cur_, prev_, baseOps_;
  bool shown_ = false;  // the window holds prev_
  // [0] the low base (the ops that change least: the felt); [1] the high one, holding more, grown
  // over the low one while a layer moves over a still table (a panel over the table, the sparks
  // over a panel), and dropped when what it holds changes.
  static constexpr size_t kBases = 2;
  Base bases_[kBases];
  int largeFrames_ = 0;  // frames in a row that redrew much of the window
  std::vector<SDL_Rect> damage_;
  std::vector<int> scratch_;
};

}  // namespace fs::eng
