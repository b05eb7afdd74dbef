// The window and everything drawn into it.
//
// The game is laid out in reference pixels, a 1280x720 landscape space. The window may have any
// size: the reference space is scaled uniformly to fit and centred, with black bars on the
// sides that are left over (the letterbox). Two kinds of drawing share a frame:
//  - the world: textured quads (cards) placed by a model matrix and seen through a perspective
//    `Camera`; the camera's screen pixels are mapped onto the letterboxed reference space;
//  - the UI: rectangles, pictures and text in reference pixels, drawn over the world in call
//    order, optionally scaled about a pivot (`PushUiTransform`, used by panels that open).
//
// In a window SDL's accelerated renderer draws where the machine has a graphics device, its
// software renderer elsewhere; headless, the software one on SDL's dummy video driver (tests, CI,
// screenshots). A frame's draws are recorded and drawn when it is presented; the software renderer
// then draws only where the frame differs from the one before (engine/redraw.h), pixel for pixel
// the same picture as a frame drawn whole. Textures keep smaller copies (halved repeatedly) and a draw samples
// the copy closest above the size it is drawn at, so cards and icons stay crisp when small.
// Text is rendered with SDL_ttf at the size it appears on screen and cached per
// (text, size, weight, colour), so a frame of unchanged labels costs no font work.
//
// A frame: BeginFrame, draws, optionally SavePng, Present. Nothing here changes game state.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"

namespace fs::eng {

struct TextureId {
  uint32_t id = 0;
  bool IsValid() const { return id != 0; }
  friend constexpr bool operator==(TextureId a, TextureId b) = default;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // Left and top edges inside, right and bottom edges outside.
  bool Contains(Vec2 p) const;
};

enum class Align { Start, Center, End };

struct VideoConfig {
  int width = 1280;   // window size in pixels; the dummy driver's target size when headless
  int height = 720;
  bool headless = false;  // true: dummy video and audio drivers, no window on screen
  std::string title = "fourseat";
  bool partialRedraw = true;  // false: the software renderer draws every frame whole
};

// One screen-aligned quad of a sprite batch (particles). Positions and sizes in reference pixels.
struct Sprite {
  Vec2 center;
  Vec2 size;                   // full width and height before rotation
  float rotationDegrees = 0;   // clockwise on screen
  Color color;                 // multiplies the texture; the fill colour when drawn untextured
};

// One smaller copy of a picture (straight-alpha ARGB8888, rows top to bottom).
struct ImageLevel {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
};

// The smaller copies a texture keeps: each half the size of the one before (colours averaged
// weighted by alpha), while both sides of the last are at least 32 px. Pure code, safe on any
// thread, so pictures made in parallel can have their copies made there too.
std::vector<ImageLevel> Image_SmallerCopies(const uint32_t* argb8888, int w, int h);

// Reads a PNG file as straight-alpha ARGB8888. False (and `out` empty) when it cannot be read.
bool Image_LoadPng(const std::string& path, ImageLevel& out);

// Counters for tests and the frame overlay; they only grow except `textCacheEntries`.
struct VideoStats {
  uint64_t textRenders = 0;    // texts rendered by the font engine (cache misses)
  uint64_t textCacheHits = 0;  // texts drawn from the cache
  int textCacheEntries = 0;    // textures held by the text cache now
  uint64_t worldQuadsDrawn = 0;
  uint64_t worldQuadsSkipped = 0;  // zero size, behind the camera or without a texture
  uint64_t partialFrames = 0;      // frames drawn only where they changed
  int64_t pixelsRedrawn = 0;       // window pixels drawn in the last frame (0: it had not changed)
};

class Video {
 public:
  static constexpr float kRefWidth = 1280, kRefHeight = 720;
  static constexpr int kTextCacheCapacity = 256;  // text textures kept, least recently used evicted

  Video();
  ~Video();
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  // The start of Init's message when a window is asked for and no display can show it.
  static constexpr const char* kNoDisplay = "no display";

  // Opens the window (or the dummy target), the renderer and the fonts. False with a message
  // on failure; Shutdown is then still safe to call.
  bool Init(const VideoConfig& config, std::string* error);
  void Shutdown();
  bool IsHeadless() const;

  // Mouse stands for touch: left button down = Began, motion while down = Moved, up = Ended,
  // window focus lost while down = Canceled. Only one pointer. Appends to `out`. Returns false
  // once quit was requested (window close); the Quit event itself is appended once.
  bool PollEvents(std::vector<InputEvent>& out);
  // Sleeps until an event other than a mouse motion arrives or `timeoutMs` passes. Leaves the
  // events queued for PollEvents. A wait longer than a frame means nothing moves: the partial
  // redraw then gives back what it keeps for moving frames. On X11 it sleeps on the window
  // system's connection itself, and a wait in which nothing came costs no reading of it.
  void WaitForEvent(int timeoutMs);
  Vec2 PointerPosition() const;  // current mouse, reference pixels

  // Straight (not premultiplied) alpha, rows top to bottom, 0xAARRGGBB. Invalid id on failure.
  TextureId CreateTexture(int w, int h, const uint32_t* argb8888);
  // `mipmaps` false: no smaller copies (backgrounds drawn at full window size or larger).
  TextureId CreateTexture(int w, int h, const uint32_t* argb8888, bool mipmaps);
  // With smaller copies made in advance (Image_SmallerCopies); an empty list means none.
  TextureId CreateTexture(int w, int h, const uint32_t* argb8888, std::span<const ImageLevel> smaller);
  // Another id for the same pixels, drawn multiplied by `multiply` (and then by each draw's
  // tint). Costs no texture memory: one grey picture can serve in many colours.
  TextureId CreateTintedTexture(TextureId base, Color multiply);
  // The pixels go when the last id sharing them is destroyed (or at Shutdown).
  void DestroyTexture(TextureId t);
  Vec2 TextureSize(TextureId t) const;  // pixels of the full-size copy; (0, 0) for an invalid id

  // Clears the whole window to black and the letterboxed reference area to `clear`.
  void BeginFrame(Color clear);
  // A `width` x `height` quad centred on the model's origin in its local x-y plane. Its front
  // faces local -z (the camera, unrotated); the back texture is shown, unmirrored, when the
  // quad faces away. Skipped when it has zero area or any corner is behind the camera.
  void DrawWorldQuad(const Camera& camera, const Mat4& model, float width, float height, TextureId front,
                     TextureId back, Color tint = {});
  void DrawUiRect(Rect r, Color c, float cornerRadius = 0);
  // Rotation is clockwise about the rectangle's centre.
  void DrawUiTexture(Rect r, TextureId t, Color tint = {}, float rotationDegrees = 0);
  // `pos` is the anchor; `h` and `v` say which edge (or the centre) of the text box sits on it.
  // Lines break at '\n'. Sizes are the font's pixel size in reference pixels.
  void DrawUiText(std::string_view utf8, Vec2 pos, float sizePx, Color c, Align h = Align::Start,
                  Align v = Align::Start, bool bold = false);
  // The text as it fits on one line `maxWidth` reference pixels wide at this size: whole when it
  // fits, else cut and ended with an ellipsis ("…"); only the first line of several. Answers are
  // kept, and a text of any length costs only the characters that can fit.
  std::string FitText(std::string_view utf8, float sizePx, bool bold, float maxWidth);
  // The longest end of the text that fits on one line `maxWidth` wide, with no ellipsis (a text
  // field shows where the typing goes on). Kept and as cheap as FitText.
  std::string FitTextEnd(std::string_view utf8, float sizePx, bool bold, float maxWidth);
  // Size of the text box in reference pixels, as DrawUiText would draw it at the current scale.
  Vec2 MeasureText(std::string_view utf8, float sizePx, bool bold = false);
  // Later UI draws are scaled by `scale` about `pivot` (reference pixels, in the coordinates of
  // the enclosing transform). Pushes nest; BeginFrame clears the stack.
  void PushUiTransform(Vec2 pivot, float scale);
  void PopUiTransform();
  // A batch of screen-aligned quads, one draw call. `t` invalid: solid quads. `uiSpace` true:
  // the UI transform applies. `additive`: colours add up (sparks).
  void DrawSprites(std::span<const Sprite> sprites, TextureId t, bool additive = false, bool uiSpace = true);

  bool SavePng(const std::string& path);  // the frame drawn so far (call before Present)
  // The window is minimized (the app is in the background); false headless.
  bool IsMinimized() const;
  void Present();

  // Where a world point lands in reference pixels (the camera's pixels mapped onto 1280x720).
  static Vec2 WorldToReference(const Camera& camera, Vec3 p, float* depth = nullptr);
  // Screen pixels per reference pixel, and the letterboxed area in window pixels.
  float PixelScale() const;
  Rect Viewport() const;

  // The coverage mask (0..255 per pixel, rows top to bottom) of a text rendered at `pixelSize`
  // screen pixels; for drawing text into pictures. False when the text is empty or fonts are not
  // open.
  bool RasterizeText(std::string_view utf8, int pixelSize, bool bold, std::vector<uint8_t>& coverage, int& w,
                     int& h);

  VideoStats Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fs::eng
