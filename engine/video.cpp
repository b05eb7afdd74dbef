// The window, the renderer and the recorded frame, textures, text and the letterbox.
//
// [SECTION] Helpers: colours, image halving
// [SECTION] State
// [SECTION] Start and stop
// [SECTION] Events and pointer
// [SECTION] Textures
// [SECTION] Frame, letterbox and UI transform
// [SECTION] World quads
// [SECTION] UI rectangles, pictures and sprites
// [SECTION] Text
// [SECTION] Screenshots
#include "engine/video.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>

#include "common/log.h"
#include "engine/redraw.h"
#include "engine/window_events.h"
#include "platform/display.h"
#include "platform/fd_wait.h"
#include "platform/graphics_device.h"
#include "platform/file_write.h"

namespace fs::eng {

static_assert(kKeyBackspace == SDLK_BACKSPACE && kKeyTab == SDLK_TAB && kKeyReturn == SDLK_RETURN);
static_assert(kKeyEscape == SDLK_ESCAPE);
static_assert(kKeyF12 == SDLK_F12 && kKeyKeypadEnter == SDLK_KP_ENTER);

bool Rect::Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }

namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] Helpers: colours, image halving
// ---------------------------------------------------------------------------------------------

constexpr const char* kFontRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr size_t kFontCacheCapacity = 12;        // open font sizes kept
constexpr int kMaxTextPixelSize = 400;           // larger text is drawn scaled up
constexpr int64_t kTextCachePixelBudget = 1500000;  // pixels of all cached text textures together
constexpr int kFrameWaitMs = 20;                 // waits longer than this are between frames at rest
constexpr int kWaitsUnread = 10;                 // SDL reads at least every 10th wait (0.5 s at rest)
constexpr size_t kCircleCacheCapacity = 48;      // corner radii kept for rounded rectangles
constexpr uint64_t kDiscSerials = 1ull << 62;    // a disc's serial: this plus its radius
constexpr int kTiltGrid = 8;                     // cells per side of a quad seen at an angle
constexpr float kNearDepth = 0.05f;              // world units in front of the camera
constexpr int kMinMipSide = 32;                  // no smaller copy is made of a side below this
constexpr int kMaxMipLevels = 6;

Uint8 ToByte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Halves a straight-alpha image. Colours are averaged weighted by alpha, so the transparent
// surroundings of a shape do not darken its edge.
void HalveImage(const uint32_t* src, int w, int h, int nw, int nh, std::vector<uint32_t>& out) {
  out.resize(size_t(nw) * nh);
  for (int y = 0; y < nh; ++y) {
    int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
    for (int x = 0; x < nw; ++x) {
      int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      uint32_t p[4] = {src[y0 * w + x0], src[y0 * w + x1], src[y1 * w + x0], src[y1 * w + x1]};
      uint32_t sa = 0, sr = 0, sg = 0, sb = 0;
      for (uint32_t q : p) {
        uint32_t a = q >> 24;
        sa += a;
        sr += ((q >> 16) & 0xFF) * a;
        sg += ((q >> 8) & 0xFF) * a;
        sb += (q & 0xFF) * a;
      }
      if (sa == 0) {
        out[size_t(y) * nw + x] = 0;
        continue;
      }
      uint32_t a = (sa + 2) / 4, r = (sr + sa / 2) / sa, g = (sg + sa / 2) / sa, b = (sb + sa / 2) / sa;
      out[size_t(y) * nw + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

struct TextureLevel {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  uint64_t serial = 0;  // names the picture for the partial redraw
};

// The SDL textures of one picture: [0] full size, then halves. Shared by tinted aliases.
struct TextureData {
  std::vector<TextureLevel> levels;
  TextureData() = default;
  TextureData(const TextureData&) = delete;
  TextureData& operator=(const TextureData&) = delete;
  ~TextureData() {
    for (TextureLevel& l : levels) SDL_DestroyTexture(l.tex);
  }
};

struct TextureSlot {
  std::shared_ptr<TextureData> data;  // null once destroyed
  Color multiply;                     // the alias's own tint; white for a picture of its own
};

// The smallest copy that is still at least as large as the drawn size.
const TextureLevel& PickLevel(const TextureSlot& slot, float w, float h) {
  const std::vector<TextureLevel>& levels = slot.data->levels;
  size_t i = 0;
  while (i + 1 < levels.size() && float(levels[i + 1].w) >= w && float(levels[i + 1].h) >= h) ++i;
  return levels[i];
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Scale about a pivot composed with what encloses it: p -> p * s + t.
struct Affine2 {
  float s = 1;
  Vec2 t;
  Vec2 Apply(Vec2 p) const { return {p.x * s + t.x, p.y * s + t.y}; }
};

struct FontEntry {
  int px = 0;
  bool bold = false;
  TTF_Font* font = nullptr;
  uint64_t lastUse = 0;
};

struct TextEntry {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  uint64_t serial = 0;
  std::list<std::string>::iterator lru;
};

struct Disc {
  int radius = 0;
  SDL_Texture* tex = nullptr;
  uint64_t serial = 0;
};

// The window pixels that a shape spanning x0..x1, y0..y1 may change, with `spare` pixels more
// on every side for the renderer's rounding.
SDL_Rect Reach(float x0, float y0, float x1, float y1, int spare = 1) {
  auto lo = [&](float v) { return int(std::floor(std::clamp(v, -1e6f, 1e6f))) - spare; };
  auto hi = [&](float v) { return int(std::ceil(std::clamp(v, -1e6f, 1e6f))) + spare; };
  int ix0 = lo(x0), iy0 = lo(y0), ix1 = hi(x1), iy1 = hi(y1);
  return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

SDL_Rect ReachOf(const SDL_Vertex* v, int n) {
  if (n <= 0) return {0, 0, 0, 0};
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
  }
  return Reach(x0, y0, x1, y1);
}

// Whether a triangle has an edge along x and one along y. SDL's software renderer draws two
// such triangles forming an upright rectangle as a scaled copy, which a clip changes.
bool UprightCorner(const SDL_Vertex* v, const int* tri) {
  bool across = false, down = false;
  for (int e = 0; e < 3; ++e) {
    const SDL_FPoint& a = v[tri[e]].position;
    const SDL_FPoint& b = v[tri[(e + 1) % 3]].position;
    across = across || a.y == b.y;
    down = down || a.x == b.x;
  }
  return across && down;
}

bool AnyUprightCorner(const SDL_Vertex* v, const int* indices, int n) {
  for (int i = 0; i + 2 < n; i += 3)
    if (UprightCorner(v, indices + i)) return true;
  return false;
}

// Whether an OpenGL renderer just made draws through one of Mesa's CPU rasterizers (its context
// is current after SDL_CreateRenderer).
bool RasterizesOnCpu(const SDL_RendererInfo& info) {
  if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  const unsigned kGlRenderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (!name) return false;
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (std::strstr(name, cpu)) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------------------

struct Video::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool videoStarted = false;
  bool ttfStarted = false;
  bool headless = false;
  bool quit = false;
  bool pointerDown = false;
  Vec2 lastPointer;
  std::vector<SDL_Event> heldMotion;  // taken off SDL's queue while waiting, not yet handled
  // The window system's connection, waited on directly between frames (-1: SDL waits).
  // `readDry`: SDL read all it had (SDL_PumpEvents) and nothing has been sent to or read from the
  // window system since, so a wait needs only to watch the connection. `nothingCame`: and a wait
  // on it then timed out, so the next PollEvents takes what SDL's queue holds without reading.
  int eventFd = -1;
  bool readDry = false;
  bool nothingCame = false;
  int waitsUnread = 0;  // waits since SDL last read: its own upkeep (a quit from a signal) runs in a read

  // Letterbox: reference pixel p lands on window pixel p * scale + offset.
  int outW = 1280, outH = 720;
  float scale = 1;
  Vec2 offset;
  SDL_Rect viewport{0, 0, 1280, 720};

  Affine2 ui;
  std::vector<Affine2> uiStack;

  std::vector<TextureSlot> textures;  // id - 1

  std::vector<FontEntry> fonts;
  uint64_t fontClock = 0;

  std::unordered_map<std::string, TextEntry> text;
  std::unordered_map<std::string, std::string> fitted;  // FitText's answers by text, size and width
  std::list<std::string> textLru;  // front: most recently used
  int64_t textPixels = 0;

  std::list<Disc> circles;  // white discs by radius, front most recent

  std::string scratch;
  std::vector<int> scratchIndices;
  std::vector<SDL_Vertex> quadVerts;
  std::vector<int> quadIndices;

  // The frame is recorded and drawn when it ends, only where it changed on the software
  // renderer. Textures dropped while a frame may still draw them wait a frame before they go.
  Redraw redraw;
  bool software = true;
  bool partial = true;  // frames drawn only where they changed
  std::string rendererName;
  Uint32 windowFormat = SDL_PIXELFORMAT_RGB888;
  bool frameOpen = false;     // BeginFrame was called and the frame is not drawn yet
  std::vector<SDL_Rect> changed;  // what the frame drawn last changed
  uint64_t serials = 0;
  std::vector<SDL_Texture*> retired, retiredBefore;
  std::vector<std::shared_ptr<TextureData>> retiredData, retiredDataBefore;

  VideoStats stats;

  // SDL reads the window system's events into its queue.
  void ReadEvents() {
    SDL_PumpEvents();
    readDry = eventFd >= 0;
    waitsUnread = 0;
  }
  void ForgetRead() {
    readDry = false;
    nothingCame = false;
  }

  void UpdateLetterbox() {
    if (!renderer) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    outW = w;
    outH = h;
    scale = std::min(float(w) / kRefWidth, float(h) / kRefHeight);
    float vw = kRefWidth * scale, vh = kRefHeight * scale;
    offset = {(float(w) - vw) * 0.5f, (float(h) - vh) * 0.5f};
    viewport = {int(std::lround(offset.x)), int(std::lround(offset.y)), int(std::lround(vw)), int(std::lround(vh))};
  }

  Vec2 RefToScreen(Vec2 p) const { return {p.x * scale + offset.x, p.y * scale + offset.y}; }
  Vec2 UiToScreen(Vec2 p) const { return RefToScreen(ui.Apply(p)); }
  Vec2 WindowToRef(int x, int y) const {
    float fx = float(x), fy = float(y);
    if (window) {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window, &ww, &wh);
      if (ww > 0 && wh > 0) {
        fx *= float(outW) / float(ww);
        fy *= float(outH) / float(wh);
      }
    }
    return {(fx - offset.x) / scale, (fy - offset.y) / scale};
  }

  const TextureSlot* Slot(TextureId t) const {
    if (!t.IsValid() || t.id > textures.size()) return nullptr;
    const TextureSlot& s = textures[t.id - 1];
    return s.data ? &s : nullptr;
  }

  uint64_t NextSerial() { return ++serials; }
  void Retire(SDL_Texture* t) {
    if (t) retired.push_back(t);
  }
  void DropRetired() {
    for (SDL_Texture* t : retiredBefore) SDL_DestroyTexture(t);
    retiredBefore = std::move(retired);
    retired.clear();
    retiredDataBefore = std::move(retiredData);
    retiredData.clear();
  }

  // Recording: each call adds one op to the frame.
  DrawOp& NewOp(DrawOp::Kind kind) {
    DrawOps& f = redraw.Current();
    f.ops.push_back({});
    DrawOp& op = f.ops.back();
    op.kind = kind;
    op.clipped = true;
    op.clip = viewport;
    op.firstPart = uint32_t(f.parts.size());
    return op;
  }
  void AddPart(SDL_Rect bounds, bool exact, uint32_t firstIndex = 0, uint32_t indexCount = 0) {
    DrawOps& f = redraw.Current();
    f.parts.push_back({bounds, exact, firstIndex, indexCount});
    ++f.ops.back().partCount;
  }
  void Fill(const SDL_Rect* rects, int n, SDL_Color c, SDL_BlendMode blend);
  void Copy(SDL_Texture* tex, uint64_t serial, int texW, int texH, const SDL_Rect* src, SDL_FRect dst, SDL_Color mod,
            double angle = 0);
  // Starts a triangle list; its vertices and indices (relative to its first vertex) are then
  // appended to the frame's, and each part added names the indices it covers.
  DrawOp& BeginGeometry(SDL_Texture* tex, uint64_t serial, SDL_BlendMode blend);
  void EndGeometry();
  // Ends the frame: draws what changed into the window.
  void DrawFrame();

  TTF_Font* Font(int px, bool bold);
  TextEntry* TextTexture(std::string_view utf8, int px, bool bold, Color c, Align h);
  std::string Fit(std::string_view utf8, float sizePx, bool bold, float maxWidth, bool end);
  void EvictText();
  const Disc* Circle(int radius);
  void ReleaseAll();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Start and stop
// ---------------------------------------------------------------------------------------------

Video::Video() : impl_(std::make_unique<Impl>()) {}
Video::~Video() { Shutdown(); }

bool Video::Init(const VideoConfig& config, std::string* error) {
  Shutdown();
  Impl& m = *impl_;
  auto fail = [&](const std::string& what) {
    std::string message = what;
    if (error) *error = message;
    Log_Error("VIDEO", message);
    Shutdown();
    return false;
  };

  m.headless = config.headless;
  if (m.headless) {
    // The environment must not win here: without a display SDL would otherwise pick an
    // offscreen OpenGL driver, and a broken audio driver would fail the whole start.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  } else {
    // Should no accelerated renderer start, the software one would otherwise back the window
    // with an OpenGL texture: slower to start and far more memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  }
  // A window nobody can see is no window: without a display SDL would fall back to an off-screen
  // driver and the game would run on unseen.
  if (!m.headless && !Display_Named())
    return fail(std::string(kNoDisplay) + ": neither DISPLAY nor WAYLAND_DISPLAY is set");
  // SDL_RENDER_DRIVER (or the hint) picks the renderer; otherwise an accelerated one is taken only
  // where it really is: without a graphics device OpenGL would be Mesa's CPU rasterizer, slower
  // and far larger than the software renderer with its partial redraw.
  const bool rendererChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (!m.headless && !rendererChosen && !GraphicsDevice_Present())
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(m.headless ? std::string("video could not start: ") + SDL_GetError()
                           : std::string(kNoDisplay) + ": " + SDL_GetError());
  m.videoStarted = true;
  if (!m.headless) {
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy")
      return fail(std::string(kNoDisplay) + ": the display named in the environment cannot be opened");
  }

  int w = std::max(config.width, 1), h = std::max(config.height, 1);
  Uint32 flags = m.headless ? 0 : SDL_WINDOW_RESIZABLE;
  m.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!m.window) return fail(std::string("window could not be created: ") + SDL_GetError());
  // SDL tries its renderers in turn, accelerated ones first, and ends with the software one
  // (the only one under the dummy driver); SDL_RENDER_DRIVER picks one.
  m.renderer = SDL_CreateRenderer(m.window, -1, 0);
  if (!m.renderer) return fail(std::string("renderer could not be created: ") + SDL_GetError());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(m.renderer, &info);
  if (!rendererChosen && !(info.flags & SDL_RENDERER_SOFTWARE) && RasterizesOnCpu(info)) {
    SDL_DestroyRenderer(m.renderer);
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    if (!m.renderer) return fail(std::string("renderer could not be created: ") + SDL_GetError());
    SDL_GetRendererInfo(m.renderer, &info);
  }
  m.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (m.software) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(m.window)) m.windowFormat = surface->format->format;
  }
  m.partial = m.software && config.partialRedraw;
  m.rendererName = info.name ? info.name : "";
  if (!m.headless) Log_Info("VIDEO", "renderer: " + m.rendererName);

  if (TTF_Init() != 0) return fail(std::string("font engine could not start: ") + TTF_GetError());
  m.ttfStarted = true;
  if (!m.Font(20, false) || !m.Font(20, true))
    return fail(std::string("fonts missing: ") + kFontRegularPath + " and " + kFontBoldPath +
                " are needed (Debian package fonts-dejavu-core)");
  m.UpdateLetterbox();
  m.eventFd = m.headless ? -1 : WindowEvents_Fd(m.window);
  m.ForgetRead();
  m.quit = false;
  m.pointerDown = false;
  return true;
}

void Video::Impl::ReleaseAll() {
  redraw.Release();
  frameOpen = false;
  DropRetired();
  DropRetired();
  for (auto& [key, e] : text) SDL_DestroyTexture(e.tex);
  text.clear();
  fitted.clear();
  textLru.clear();
  textPixels = 0;
  for (Disc& d : circles) SDL_DestroyTexture(d.tex);
  circles.clear();
  textures.clear();
  for (FontEntry& f : fonts) TTF_CloseFont(f.font);
  fonts.clear();
  uiStack.clear();
  ui = {};
}

void Video::Shutdown() {
  Impl& m = *impl_;
  m.ReleaseAll();
  if (m.ttfStarted) TTF_Quit();
  m.ttfStarted = false;
  if (m.renderer) SDL_DestroyRenderer(m.renderer);
  m.renderer = nullptr;
  if (m.window) SDL_DestroyWindow(m.window);
  m.window = nullptr;
  m.eventFd = -1;
  m.ForgetRead();
  if (m.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  m.videoStarted = false;
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool Video::IsHeadless() const { return impl_->headless; }

// ---------------------------------------------------------------------------------------------
// [SECTION] Events and pointer
// ---------------------------------------------------------------------------------------------

bool Video::PollEvents(std::vector<InputEvent>& out) {
  Impl& m = *impl_;
  if (!m.videoStarted) return !m.quit;
  // When nothing came since the last frame the window kept its size: a new size comes with an event.
  if (!m.nothingCame) {
    m.UpdateLetterbox();
    m.ReadEvents();
  }
  m.nothingCame = false;
  auto pointer = [&](PointerPhase phase, Vec2 pos) {
    InputEvent e;
    e.type = InputEvent::Type::Pointer;
    e.phase = phase;
    e.pos = pos;
    out.push_back(e);
  };
  SDL_Event ev;
  size_t held = 0;
  while (held < m.heldMotion.size() ? (ev = m.heldMotion[held++], true)
                                    : SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    switch (ev.type) {
      case SDL_QUIT:
        if (!m.quit) {
          m.quit = true;
          InputEvent e;
          e.type = InputEvent::Type::Quit;
          out.push_back(e);
        }
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN) {
          // What was presented before the window showed (or while covered) is gone: present again.
          InputEvent e;
          e.type = InputEvent::Type::Exposed;
          e.pos = {float(m.outW), float(m.outH)};
          out.push_back(e);
        } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          m.redraw.Forget();  // a new window surface: the last frame's pixels are gone
          m.UpdateLetterbox();
          InputEvent e;
          e.type = InputEvent::Type::Resized;
          e.pos = {float(m.outW), float(m.outH)};
          out.push_back(e);
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m.pointerDown) {
          m.pointerDown = false;
          pointer(PointerPhase::Canceled, m.lastPointer);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT && !m.pointerDown) {
          m.pointerDown = true;
          m.lastPointer = m.WindowToRef(ev.button.x, ev.button.y);
          pointer(PointerPhase::Began, m.lastPointer);
        }
        break;
      case SDL_MOUSEMOTION:
        if (m.pointerDown) {
          m.lastPointer = m.WindowToRef(ev.motion.x, ev.motion.y);
          pointer(PointerPhase::Moved, m.lastPointer);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT && m.pointerDown) {
          m.pointerDown = false;
          m.lastPointer = m.WindowToRef(ev.button.x, ev.button.y);
          pointer(PointerPhase::Ended, m.lastPointer);
        }
        break;
      case SDL_KEYDOWN:
        // A held Backspace goes on erasing; other keys act once per press.
        if (!ev.key.repeat || ev.key.keysym.sym == SDLK_BACKSPACE) {
          InputEvent e;
          e.type = InputEvent::Type::Key;
          e.key = int(ev.key.keysym.sym);
          out.push_back(e);
        }
        break;
      case SDL_TEXTINPUT: {
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.text = ev.text.text;
        out.push_back(e);
        break;
      }
      default:
        break;
    }
  }
  m.heldMotion.clear();
  return !m.quit;
}

void Video::WaitForEvent(int timeoutMs) {
  Impl& m = *impl_;
  if (!m.videoStarted || timeoutMs <= 0) return;
  if (timeoutMs > kFrameWaitMs) m.redraw.Rest();  // waiting longer than a frame: nothing moves
  const Uint64 deadline = SDL_GetTicks64() + Uint64(timeoutMs);
  for (;;) {
    // What came on the connection into SDL's queue (SDL_WaitEventTimeout reads it itself).
    if (m.eventFd >= 0 && (!m.readDry || ++m.waitsUnread >= kWaitsUnread)) m.ReadEvents();
    // Mouse motion does not end the wait (the next frame sees it in time); anything else does.
    // The motion is kept, in order, for the next PollEvents.
    int motion = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
    int all = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (all > motion) return;
    if (motion > 0) {
      size_t at = m.heldMotion.size();
      m.heldMotion.resize(at + size_t(motion));
      int got = SDL_PeepEvents(m.heldMotion.data() + at, motion, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
      m.heldMotion.resize(at + size_t(std::max(got, 0)));
    }
    Uint64 now = SDL_GetTicks64();
    if (now >= deadline) return;
    if (m.eventFd >= 0) {
      // A wait at rest reads nothing: SDL reads (several times over, in SDL_WaitEventTimeout)
      // only once something came.
      FdWait w = FdWait_Readable(m.eventFd, int(deadline - now));
      if (w == FdWait::TimedOut) {
        m.nothingCame = m.readDry;
        return;
      }
      m.ForgetRead();
      if (w == FdWait::Failed) m.eventFd = -1;  // SDL waits from now on
    } else {
      SDL_WaitEventTimeout(nullptr, int(deadline - now));
    }
  }
}

Vec2 Video::PointerPosition() const {
  if (!impl_->videoStarted) return {};
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  return impl_->WindowToRef(x, y);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Textures
// ---------------------------------------------------------------------------------------------

TextureId Video::CreateTexture(int w, int h, const uint32_t* argb8888) { return CreateTexture(w, h, argb8888, true); }

std::vector<ImageLevel> Image_SmallerCopies(const uint32_t* argb8888, int w, int h) {
  std::vector<ImageLevel> out;
  if (!argb8888 || w <= 0 || h <= 0) return out;
  const uint32_t* src = argb8888;
  int cw = w, ch = h;
  while (cw >= kMinMipSide && ch >= kMinMipSide && int(out.size()) + 1 < kMaxMipLevels) {
    ImageLevel level;
    level.w = cw / 2;
    level.h = ch / 2;
    HalveImage(src, cw, ch, level.w, level.h, level.px);
    out.push_back(std::move(level));
    src = out.back().px.data();
    cw = out.back().w;
    ch = out.back().h;
  }
  return out;
}

TextureId Video::CreateTexture(int w, int h, const uint32_t* argb8888, bool mipmaps) {
  if (!mipmaps) return CreateTexture(w, h, argb8888, std::span<const ImageLevel>{});
  std::vector<ImageLevel> smaller = Image_SmallerCopies(argb8888, w, h);
  return CreateTexture(w, h, argb8888, smaller);
}

TextureId Video::CreateTexture(int w, int h, const uint32_t* argb8888, std::span<const ImageLevel> smaller) {
  Impl& m = *impl_;
  if (!m.renderer || w <= 0 || h <= 0 || !argb8888) return {};
  auto upload = [&](int lw, int lh, const uint32_t* px) -> SDL_Texture* {
    SDL_Texture* tex = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, lw, lh);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, px, lw * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
  };
  auto data = std::make_shared<TextureData>();
  SDL_Texture* base = upload(w, h, argb8888);
  if (!base) {
    Log_Warning("VIDEO", std::string("texture could not be created: ") + SDL_GetError());
    return {};
  }
  data->levels.push_back({base, w, h, m.NextSerial()});
  for (const ImageLevel& level : smaller) {
    if (level.w <= 0 || level.h <= 0 || level.px.size() < size_t(level.w) * level.h) break;
    SDL_Texture* tex = upload(level.w, level.h, level.px.data());
    if (!tex) break;
    data->levels.push_back({tex, level.w, level.h, m.NextSerial()});
  }
  m.textures.push_back({std::move(data), Color{}});
  return TextureId{uint32_t(m.textures.size())};
}

TextureId Video::CreateTintedTexture(TextureId base, Color multiply) {
  Impl& m = *impl_;
  const TextureSlot* slot = m.Slot(base);
  if (!slot) return {};
  TextureSlot alias{slot->data, Times(slot->multiply, multiply)};
  m.textures.push_back(std::move(alias));
  return TextureId{uint32_t(m.textures.size())};
}

void Video::DestroyTexture(TextureId t) {
  Impl& m = *impl_;
  if (!m.Slot(t)) return;
  // Its pictures go once no recorded frame can draw them.
  m.retiredData.push_back(std::move(m.textures[t.id - 1].data));
}

Vec2 Video::TextureSize(TextureId t) const {
  const TextureSlot* s = impl_->Slot(t);
  if (!s) return {};
  return {float(s->data->levels[0].w), float(s->data->levels[0].h)};
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Frame, letterbox and UI transform
// ---------------------------------------------------------------------------------------------

void Video::BeginFrame(Color clear) {
  Impl& m = *impl_;
  if (!m.renderer) return;
  m.UpdateLetterbox();
  m.ui = {};
  m.uiStack.clear();
  m.redraw.Begin(m.outW, m.outH);
  m.frameOpen = true;
  DrawOp& black = m.NewOp(DrawOp::Kind::Clear);
  black.clipped = false;
  black.color = {0, 0, 0, 255};
  m.AddPart({0, 0, m.outW, m.outH}, true);
  m.redraw.Current().Seal();
  SDL_Color c = ToSdl(clear);
  m.Fill(&m.viewport, 1, {c.r, c.g, c.b, 255}, SDL_BLENDMODE_NONE);
}

void Video::Impl::Fill(const SDL_Rect* rects, int n, SDL_Color c, SDL_BlendMode blend) {
  if (n <= 0) return;
  DrawOps& f = redraw.Current();
  DrawOp& op = NewOp(DrawOp::Kind::Fill);
  op.color = c;
  op.blend = blend;
  op.first = uint32_t(f.rects.size());
  op.count = uint32_t(n);
  SDL_Rect all = rects[0];
  for (int i = 0; i < n; ++i) {
    f.rects.push_back(rects[i]);
    SDL_UnionRect(&all, &rects[i], &all);
  }
  AddPart(Reach(float(all.x), float(all.y), float(all.x + all.w), float(all.y + all.h)), true);
  f.Seal();
}

void Video::Impl::Copy(SDL_Texture* tex, uint64_t serial, int texW, int texH, const SDL_Rect* src, SDL_FRect dst,
                       SDL_Color mod, double angle) {
  DrawOp& op = NewOp(angle == 0 ? DrawOp::Kind::Copy : DrawOp::Kind::CopyEx);
  op.texture = tex;
  op.serial = serial;
  op.color = mod;
  op.blend = SDL_BLENDMODE_BLEND;
  op.hasSrc = src != nullptr;
  if (src) op.src = *src;
  op.dst = dst;
  op.angle = angle;
  if (angle == 0) {
    // The software renderer cuts the destination to whole pixels; the same size as the source
    // is a plain copy.
    int sw = src ? src->w : texW, sh = src ? src->h : texH;
    bool oneToOne = int(dst.w) == sw && int(dst.h) == sh;
    AddPart(Reach(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h), oneToOne);
  } else {
    float r = float(angle) * kDegToRad, cs = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
    float hw = 0.5f * (dst.w * cs + dst.h * sn), hh = 0.5f * (dst.w * sn + dst.h * cs);
    float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
    AddPart(Reach(cx - hw, cy - hh, cx + hw, cy + hh, 3), true);
  }
  redraw.Current().Seal();
}

DrawOp& Video::Impl::BeginGeometry(SDL_Texture* tex, uint64_t serial, SDL_BlendMode blend) {
  DrawOps& f = redraw.Current();
  DrawOp& op = NewOp(DrawOp::Kind::Geometry);
  op.texture = tex;
  op.serial = serial;
  op.blend = blend;
  op.first = uint32_t(f.verts.size());
  op.firstIndex = uint32_t(f.indices.size());
  return op;
}

void Video::Impl::EndGeometry() {
  DrawOps& f = redraw.Current();
  DrawOp& op = f.ops.back();
  op.count = uint32_t(f.verts.size()) - op.first;
  op.indexCount = uint32_t(f.indices.size()) - op.firstIndex;
  f.Seal();
}

void Video::PushUiTransform(Vec2 pivot, float scale) {
  Impl& m = *impl_;
  m.uiStack.push_back(m.ui);
  Affine2 next;
  next.s = m.ui.s * scale;
  next.t = m.ui.Apply(pivot * (1.0f - scale));
  m.ui = next;
}

void Video::PopUiTransform() {
  Impl& m = *impl_;
  if (m.uiStack.empty()) return;
  m.ui = m.uiStack.back();
  m.uiStack.pop_back();
}

float Video::PixelScale() const { return impl_->scale; }

Rect Video::Viewport() const {
  const Impl& m = *impl_;
  return {m.offset.x, m.offset.y, kRefWidth * m.scale, kRefHeight * m.scale};
}

Vec2 Video::WorldToReference(const Camera& camera, Vec3 p, float* depth) {
  Vec2 s = camera.WorldToScreen(p, depth);
  float sx = camera.viewportWidth > 0 ? kRefWidth / camera.viewportWidth : 1.0f;
  float sy = camera.viewportHeight > 0 ? kRefHeight / camera.viewportHeight : 1.0f;
  return {s.x * sx, s.y * sy};
}

void Video::Impl::DrawFrame() {
  if (!frameOpen) return;
  frameOpen = false;
  SDL_SetRenderTarget(renderer, nullptr);
  changed = redraw.Draw(renderer, windowFormat, partial);
  stats.partialFrames = redraw.partialFrames;
  stats.pixelsRedrawn = redraw.pixelsDrawn;
  DropRetired();
}

void Video::Present() {
  Impl& m = *impl_;
  if (!m.renderer) return;
  m.ForgetRead();  // presenting talks to the window system, which may read events on the way
  if (!m.frameOpen) {
    // The last frame again (the window was uncovered): the software renderer's window still
    // holds it; another renderer's back buffer does not.
    const DrawOps& shown = m.redraw.Shown();
    if (!m.software) DrawOps_Draw(m.renderer, shown, 0, shown.ops.size(), nullptr, m.scratchIndices);
    SDL_RenderPresent(m.renderer);
    return;
  }
  m.DrawFrame();
  if (!m.software || !m.window) {
    SDL_RenderPresent(m.renderer);
    return;
  }
  if (m.changed.empty()) return;  // the window already shows this frame
  if (m.changed.size() == 1 && m.changed[0].w >= m.outW && m.changed[0].h >= m.outH) {
    SDL_RenderPresent(m.renderer);
    return;
  }
  SDL_RenderFlush(m.renderer);
  SDL_UpdateWindowSurfaceRects(m.window, m.changed.data(), int(m.changed.size()));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] World quads
// ---------------------------------------------------------------------------------------------

void Video::DrawWorldQuad(const Camera& camera, const Mat4& model, float width, float height, TextureId front,
                          TextureId back, Color tint) {
  Impl& m = *impl_;
  if (!m.renderer) return;
  Vec3 origin = model.TransformPoint({0, 0, 0});
  Vec3 ex = model.TransformVector({width, 0, 0});
  Vec3 ey = model.TransformVector({0, height, 0});
  Vec3 n = Cross(ex, ey);  // the back's normal; the front faces the other way
  float area = Length(n);
  if (!(area > 1e-8f) || tint.a <= 0) {
    ++m.stats.worldQuadsSkipped;
    return;
  }
  // Every point of the plane gives the same sign, so the origin decides for the whole quad.
  bool showFront = Dot(n, origin - camera.position) > 0;
  const TextureSlot* slot = m.Slot(showFront ? front : back);
  if (!slot) {
    ++m.stats.worldQuadsSkipped;
    return;
  }
  tint = Times(tint, slot->multiply);
  // Texture coordinate (u, v), v down the picture, sits at origin + ex (u - 1/2) + ey (1/2 - v).
  auto at = [&](float u, float v) { return origin + ex * (u - 0.5f) + ey * (0.5f - v); };
  for (float u : {0.0f, 1.0f})
    for (float v : {0.0f, 1.0f}) {
      float depth = 0;
      camera.WorldToScreen(at(u, v), &depth);
      if (depth <= kNearDepth) {
        ++m.stats.worldQuadsSkipped;
        return;
      }
    }
  // Parallel to the screen the projection is affine and two triangles are exact; at an angle a
  // grid keeps the per-triangle affine mapping from showing a seam.
  bool parallel = std::fabs(n.x) <= 1e-5f * area && std::fabs(n.y) <= 1e-5f * area;
  int cells = parallel ? 1 : kTiltGrid;
  SDL_Color col = ToSdl(tint);
  std::vector<SDL_Vertex>& verts = m.quadVerts;
  std::vector<int>& indices = m.quadIndices;
  verts.clear();
  indices.clear();
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float u = float(i) / float(cells), v = float(j) / float(cells);
      Vec2 s = m.RefToScreen(WorldToReference(camera, at(u, v)));
      // Seen from behind, local +x is on the screen's left: mirror u so the back reads right.
      verts.push_back({{s.x, s.y}, col, {showFront ? u : 1.0f - u, v}});
    }
  // Each cell's diagonal joins texture corners (0, 0) and (1, 1): SDL's software renderer then
  // recognises an unrotated quad as a plain (filtered, much faster) scaled copy.
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      int a = j * (cells + 1) + i, b = a + 1, c = a + cells + 1, d = c + 1;
      if (showFront)
        indices.insert(indices.end(), {a, b, d, a, d, c});
      else
        indices.insert(indices.end(), {a, b, c, b, d, c});
    }
  auto corner = [&](int i, int j) {
    const SDL_FPoint& p = verts[size_t(j * (cells + 1) + i)].position;
    return Vec2{p.x, p.y};
  };
  auto dist = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
  float drawnW = std::max(dist(corner(0, 0), corner(cells, 0)), dist(corner(0, cells), corner(cells, cells)));
  float drawnH = std::max(dist(corner(0, 0), corner(0, cells)), dist(corner(cells, 0), corner(cells, cells)));
  const TextureLevel& level = PickLevel(*slot, drawnW, drawnH);
  m.BeginGeometry(level.tex, level.serial, SDL_BLENDMODE_BLEND);
  DrawOps& f = m.redraw.Current();
  f.verts.insert(f.verts.end(), verts.begin(), verts.end());
  f.indices.insert(f.indices.end(), indices.begin(), indices.end());
  m.AddPart(ReachOf(verts.data(), int(verts.size())),
            !AnyUprightCorner(verts.data(), indices.data(), int(indices.size())), 0, uint32_t(indices.size()));
  m.EndGeometry();
  ++m.stats.worldQuadsDrawn;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] UI rectangles, pictures and sprites
// ---------------------------------------------------------------------------------------------

const Disc* Video::Impl::Circle(int radius) {
  for (auto it = circles.begin(); it != circles.end(); ++it)
    if (it->radius == radius) {
      circles.splice(circles.begin(), circles, it);
      return &circles.front();
    }
  int side = radius * 2;
  std::vector<uint32_t> px(size_t(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      float dx = float(x) + 0.5f - float(radius), dy = float(y) + 0.5f - float(radius);
      float cover = std::clamp(float(radius) - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      px[size_t(y) * side + x] = (uint32_t(std::lround(cover * 255.0f)) << 24) | 0x00FFFFFFu;
    }
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, px.data(), side * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // Its pixels follow from its radius alone: one made again later is the same picture.
  circles.push_front({radius, tex, kDiscSerials + uint64_t(radius)});
  while (circles.size() > kCircleCacheCapacity) {
    Retire(circles.back().tex);  // this frame may have drawn it already
    circles.pop_back();
  }
  return &circles.front();
}

void Video::DrawUiRect(Rect r, Color c, float cornerRadius) {
  Impl& m = *impl_;
  if (!m.renderer || c.a <= 0) return;
  Vec2 p0 = m.UiToScreen({r.x, r.y}), p1 = m.UiToScreen({r.x + r.w, r.y + r.h});
  // Whole pixels, so the corner pieces and the strips between them meet without gaps.
  int x0 = int(std::lround(std::min(p0.x, p1.x))), x1 = int(std::lround(std::max(p0.x, p1.x)));
  int y0 = int(std::lround(std::min(p0.y, p1.y))), y1 = int(std::lround(std::max(p0.y, p1.y)));
  int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  SDL_Color col = ToSdl(c);
  // An opaque colour is written, not blended: the software renderer fills far faster so.
  SDL_BlendMode blend = col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  int rad = int(std::lround(cornerRadius * m.scale * m.ui.s));
  rad = std::min(rad, std::min(w, h) / 2);
  const Disc* disc = rad > 0 ? m.Circle(rad) : nullptr;
  if (!disc) {
    SDL_Rect all{x0, y0, w, h};
    m.Fill(&all, 1, col, blend);
    return;
  }
  const SDL_Rect src[4] = {{0, 0, rad, rad}, {rad, 0, rad, rad}, {0, rad, rad, rad}, {rad, rad, rad, rad}};
  const SDL_Rect dst[4] = {
      {x0, y0, rad, rad}, {x1 - rad, y0, rad, rad}, {x0, y1 - rad, rad, rad}, {x1 - rad, y1 - rad, rad, rad}};
  for (int i = 0; i < 4; ++i) {
    SDL_FRect d{float(dst[i].x), float(dst[i].y), float(dst[i].w), float(dst[i].h)};
    m.Copy(disc->tex, disc->serial, rad * 2, rad * 2, &src[i], d, col);
  }
  SDL_Rect strips[3] = {{x0 + rad, y0, w - 2 * rad, rad}, {x0, y0 + rad, w, h - 2 * rad}, {x0 + rad, y1 - rad, w - 2 * rad, rad}};
  int count = 0;
  SDL_Rect nonEmpty[3];
  for (const SDL_Rect& s : strips)
    if (s.w > 0 && s.h > 0) nonEmpty[count++] = s;
  m.Fill(nonEmpty, count, col, blend);
}

void Video::DrawUiTexture(Rect r, TextureId t, Color tint, float rotationDegrees) {
  Impl& m = *impl_;
  const TextureSlot* slot = m.Slot(t);
  if (!m.renderer || !slot || tint.a <= 0) return;
  Vec2 p0 = m.UiToScreen({r.x, r.y});
  float w = r.w * m.scale * m.ui.s, h = r.h * m.scale * m.ui.s;
  if (!(w > 0.01f) || !(h > 0.01f)) return;
  const TextureLevel& level = PickLevel(*slot, w, h);
  SDL_Color col = ToSdl(Times(tint, slot->multiply));
  m.Copy(level.tex, level.serial, level.w, level.h, nullptr, SDL_FRect{p0.x, p0.y, w, h}, col, rotationDegrees);
}

void Video::DrawSprites(std::span<const Sprite> sprites, TextureId t, bool additive, bool uiSpace) {
  Impl& m = *impl_;
  if (!m.renderer || sprites.empty()) return;
  const TextureSlot* slot = m.Slot(t);
  Color multiply = slot ? slot->multiply : Color{};
  float largest = 0;
  float toScreen = m.scale * (uiSpace ? m.ui.s : 1.0f);
  for (const Sprite& s : sprites) {
    if (s.color.a <= 0 || !(s.size.x > 0) || !(s.size.y > 0)) continue;
    largest = std::max(largest, std::max(s.size.x, s.size.y) * toScreen);
  }
  if (!(largest > 0)) return;
  SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  const TextureLevel* level = slot ? &PickLevel(*slot, largest, largest) : nullptr;
  m.BeginGeometry(level ? level->tex : nullptr, level ? level->serial : 0, mode);
  DrawOps& f = m.redraw.Current();
  const uint32_t firstVert = uint32_t(f.verts.size()), firstIndex = uint32_t(f.indices.size());
  for (const Sprite& s : sprites) {
    if (s.color.a <= 0 || !(s.size.x > 0) || !(s.size.y > 0)) continue;
    float rad = s.rotationDegrees * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
    float hx = s.size.x * 0.5f, hy = s.size.y * 0.5f;
    SDL_Color col = ToSdl(Times(s.color, multiply));
    const float cx[4] = {-hx, hx, hx, -hx}, cy[4] = {-hy, -hy, hy, hy};
    const float tu[4] = {0, 1, 1, 0}, tv[4] = {0, 0, 1, 1};
    const int base = int(f.verts.size() - firstVert);
    for (int k = 0; k < 4; ++k) {
      Vec2 p{s.center.x + cx[k] * cs - cy[k] * sn, s.center.y + cx[k] * sn + cy[k] * cs};
      Vec2 q = uiSpace ? m.UiToScreen(p) : m.RefToScreen(p);
      f.verts.push_back({{q.x, q.y}, col, {tu[k], tv[k]}});
    }
    const uint32_t at = uint32_t(f.indices.size()) - firstIndex;
    f.indices.insert(f.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    const SDL_Vertex* v = f.verts.data() + firstVert;
    const int* idx = f.indices.data() + firstIndex + at;
    // An upright textured sprite is drawn as a scaled copy; an untextured one as triangles.
    bool exact = !level || !AnyUprightCorner(v, idx, 6);
    m.AddPart(ReachOf(f.verts.data() + firstVert + base, 4), exact, at, 6);
  }
  m.EndGeometry();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Text
// ---------------------------------------------------------------------------------------------

TTF_Font* Video::Impl::Font(int px, bool bold) {
  if (!ttfStarted) return nullptr;
  ++fontClock;
  for (FontEntry& f : fonts)
    if (f.px == px && f.bold == bold) {
      f.lastUse = fontClock;
      return f.font;
    }
  TTF_Font* font = TTF_OpenFont(bold ? kFontBoldPath : kFontRegularPath, px);
  if (!font) return nullptr;
  if (fonts.size() >= kFontCacheCapacity) {
    auto oldest = std::min_element(fonts.begin(), fonts.end(),
                                   [](const FontEntry& a, const FontEntry& b) { return a.lastUse < b.lastUse; });
    TTF_CloseFont(oldest->font);
    fonts.erase(oldest);
  }
  fonts.push_back({px, bold, font, fontClock});
  return font;
}

void Video::Impl::EvictText() {
  // The newest text stays even when it alone is over the budget: drawn again next frame, it would
  // otherwise be rendered again every frame.
  while (textLru.size() > 1 && (text.size() > size_t(kTextCacheCapacity) || textPixels > kTextCachePixelBudget)) {
    auto it = text.find(textLru.back());
    if (it != text.end()) {
      textPixels -= int64_t(it->second.w) * it->second.h;
      Retire(it->second.tex);  // this frame may have drawn it already
      text.erase(it);
    }
    textLru.pop_back();
  }
}

TextEntry* Video::Impl::TextTexture(std::string_view utf8, int px, bool bold, Color c, Align h) {
  SDL_Color col = ToSdl(c);
  bool multiline = utf8.find('\n') != std::string_view::npos;
  scratch.assign(utf8);
  scratch += '\x1f';
  scratch += std::to_string(px);
  scratch += bold ? 'b' : 'r';
  char rgb[8];
  SDL_snprintf(rgb, sizeof rgb, "%02x%02x%02x", col.r, col.g, col.b);
  scratch += rgb;
  if (multiline) scratch += char('0' + int(h));
  auto found = text.find(scratch);
  if (found != text.end()) {
    textLru.splice(textLru.begin(), textLru, found->second.lru);
    ++stats.textCacheHits;
    return &found->second;
  }
  TTF_Font* font = Font(px, bold);
  if (!font) return nullptr;
  std::string str(utf8);
  SDL_Color opaque{col.r, col.g, col.b, 255};
  SDL_Surface* surface = nullptr;
  if (multiline) {
    TTF_SetFontWrappedAlign(font, h == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                  : h == Align::End  ? TTF_WRAPPED_ALIGN_RIGHT
                                                     : TTF_WRAPPED_ALIGN_LEFT);
    surface = TTF_RenderUTF8_Blended_Wrapped(font, str.c_str(), opaque, 0);
  } else {
    surface = TTF_RenderUTF8_Blended(font, str.c_str(), opaque);
  }
  ++stats.textRenders;
  if (!surface) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
  int w = surface->w, hh = surface->h;
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  textLru.push_front(scratch);
  TextEntry& e = text[scratch];
  e.tex = tex;
  e.w = w;
  e.h = hh;
  e.serial = NextSerial();
  e.lru = textLru.begin();
  textPixels += int64_t(w) * hh;
  std::string key = scratch;
  EvictText();
  auto it = text.find(key);
  return it == text.end() ? nullptr : &it->second;
}

void Video::DrawUiText(std::string_view utf8, Vec2 pos, float sizePx, Color c, Align h, Align v, bool bold) {
  Impl& m = *impl_;
  if (!m.renderer || utf8.empty() || c.a <= 0 || !(m.ui.s > 1e-4f)) return;
  // Glyphs are rendered at the letterboxed size; a panel's scale animation only stretches them.
  float screenPx = sizePx * m.scale;
  if (!(screenPx >= 1.0f)) return;
  int px = std::min(int(std::lround(screenPx)), kMaxTextPixelSize);
  TextEntry* e = m.TextTexture(utf8, px, bold, c, h);
  m.stats.textCacheEntries = int(m.text.size());
  if (!e) return;
  // Drawn one texel to one pixel (the rounding to a whole pixel size is not stretched away),
  // so only a panel's scale animation, or text beyond the largest rendered size, resamples.
  float stretch = m.ui.s * (screenPx > float(kMaxTextPixelSize) ? screenPx / float(px) : 1.0f);
  float w = float(e->w) * stretch, hh = float(e->h) * stretch;
  Vec2 a = m.UiToScreen(pos);
  float x = a.x - (h == Align::Center ? w * 0.5f : h == Align::End ? w : 0.0f);
  float y = a.y - (v == Align::Center ? hh * 0.5f : v == Align::End ? hh : 0.0f);
  if (stretch == 1.0f) {  // whole pixels keep the glyphs sharp
    x = std::round(x);
    y = std::round(y);
  }
  m.Copy(e->tex, e->serial, e->w, e->h, nullptr, SDL_FRect{x, y, w, hh}, SDL_Color{255, 255, 255, ToByte(c.a)});
}

namespace {

constexpr std::string_view kEllipsis = "\u2026";
constexpr size_t kFitCacheCapacity = 64;

// The byte length of the first `n` characters of `utf8` (all of it when it has fewer).
size_t CharsToBytes(std::string_view utf8, size_t n) {
  size_t i = 0;
  while (i < utf8.size()) {
    if ((uint8_t(utf8[i]) & 0xC0) != 0x80) {
      if (n == 0) break;
      --n;
    }
    ++i;
  }
  return i;
}

}  // namespace

std::string Video::FitText(std::string_view utf8, float sizePx, bool bold, float maxWidth) {
  return impl_->Fit(utf8, sizePx, bold, maxWidth, false);
}

std::string Video::FitTextEnd(std::string_view utf8, float sizePx, bool bold, float maxWidth) {
  return impl_->Fit(utf8, sizePx, bold, maxWidth, true);
}

std::string Video::Impl::Fit(std::string_view utf8, float sizePx, bool bold, float maxWidth, bool end) {
  float screenPx = sizePx * scale;
  if (utf8.empty() || !(screenPx >= 1.0f) || !(maxWidth > 0)) return {};
  int px = std::min(int(std::lround(screenPx)), kMaxTextPixelSize);
  float stretch = screenPx > float(kMaxTextPixelSize) ? screenPx / float(px) : 1.0f;
  int limit = int(std::floor(std::min(maxWidth * scale / stretch, 1e6f)));
  std::string key(utf8);
  key += '\x1f';
  key += std::to_string(px);
  key += bold ? 'b' : 'r';
  key += end ? 'e' : 's';
  key += std::to_string(limit);
  if (auto found = fitted.find(key); found != fitted.end()) return found->second;

  TTF_Font* font = Font(px, bold);
  if (!font) return {};
  auto width = [&](const std::string& t) {
    int w = 0, h = 0;
    return t.empty() || TTF_SizeUTF8(font, t.c_str(), &w, &h) != 0 ? 0 : w;
  };
  // No glyph advances less than a pixel, so no more characters than pixels can fit: a text of any
  // length costs only what fits.
  std::string result;
  if (end) {
    // The longest end that fits, found by halving among the last characters that could.
    size_t from = utf8.size();
    for (int n = 0; from > 0 && n <= limit; ++n) {
      --from;
      while (from > 0 && (uint8_t(utf8[from]) & 0xC0) == 0x80) --from;
    }
    std::string tail(utf8.substr(from));
    size_t chars = 0;
    for (size_t b = 0; b < tail.size(); ++b) chars += (uint8_t(tail[b]) & 0xC0) != 0x80;
    size_t lo = 0, hi = chars;  // characters dropped from the front: hi always fits (nothing left)
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (width(tail.substr(CharsToBytes(tail, mid))) <= limit) hi = mid;
      else lo = mid + 1;
    }
    result = tail.substr(CharsToBytes(tail, lo));
  } else {
    // One line, cut with an ellipsis when it does not fit whole.
    std::string_view line = utf8.substr(0, utf8.find('\n'));
    std::string head(line.substr(0, CharsToBytes(line, size_t(limit) + 1)));
    if (head.size() == utf8.size() && width(head) <= limit) {
      result = head;
    } else {
      int ew = width(std::string(kEllipsis));
      int extent = 0, count = 0;
      if (limit > ew && TTF_MeasureUTF8(font, head.c_str(), limit - ew, &extent, &count) == 0) {
        result = head.substr(0, CharsToBytes(head, size_t(std::max(count, 0))));
        while (!result.empty() && result.back() == ' ') result.pop_back();
      }
      if (limit >= ew) result += kEllipsis;
    }
  }
  if (fitted.size() >= kFitCacheCapacity) fitted.clear();
  fitted.emplace(std::move(key), result);
  return result;
}

Vec2 Video::MeasureText(std::string_view utf8, float sizePx, bool bold) {
  Impl& m = *impl_;
  if (utf8.empty()) return {};
  float screenPx = sizePx * m.scale;
  if (!(screenPx >= 1.0f)) return {};
  int px = std::min(int(std::lround(screenPx)), kMaxTextPixelSize);
  TTF_Font* font = m.Font(px, bold);
  if (!font) return {};
  float widest = 0;
  int lines = 0;
  size_t start = 0;
  while (true) {
    size_t end = utf8.find('\n', start);
    std::string line(utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    int w = 0, h = 0;
    if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
    widest = std::max(widest, float(w));
    ++lines;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  float height = lines == 1 ? float(TTF_FontHeight(font)) : float(TTF_FontLineSkip(font) * lines);
  float toRef = (screenPx > float(kMaxTextPixelSize) ? screenPx / float(px) : 1.0f) / m.scale;
  return {widest * toRef, height * toRef};
}

bool Video::RasterizeText(std::string_view utf8, int pixelSize, bool bold, std::vector<uint8_t>& coverage, int& w,
                          int& h) {
  Impl& m = *impl_;
  if (utf8.empty() || pixelSize < 1) return false;
  TTF_Font* font = m.Font(std::min(pixelSize, kMaxTextPixelSize), bold);
  if (!font) return false;
  std::string str(utf8);
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, str.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return false;
  SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  bool ok = argb != nullptr;
  if (ok) {
    w = argb->w;
    h = argb->h;
    coverage.resize(size_t(w) * h);
    SDL_LockSurface(argb);
    for (int y = 0; y < h; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < w; ++x) coverage[size_t(y) * w + x] = uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
  }
  if (argb && argb != s) SDL_FreeSurface(argb);
  SDL_FreeSurface(s);
  return ok;
}

VideoStats Video::Stats() const {
  VideoStats s = impl_->stats;
  s.textCacheEntries = int(impl_->text.size());
  return s;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Screenshots
// ---------------------------------------------------------------------------------------------

bool Image_LoadPng(const std::string& path, ImageLevel& out) {
  out = {};
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return false;
  out.w = argb->w;
  out.h = argb->h;
  out.px.resize(size_t(out.w) * out.h);
  SDL_LockSurface(argb);
  for (int y = 0; y < out.h; ++y)
    std::memcpy(&out.px[size_t(y) * out.w], static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch,
                size_t(out.w) * 4);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

namespace {

// An SDL stream that collects what is written into a byte list.
SDL_RWops* MemoryWriter(std::vector<uint8_t>& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* c) -> Sint64 { return Sint64(static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1)->size()); };
  rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 { return SDL_SetError("a PNG is written front to back"); };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
    const auto* b = static_cast<const uint8_t*>(p);
    v->insert(v->end(), b, b + size * n);
    return n;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

}  // namespace

bool Video::SavePng(const std::string& path) {
  Impl& m = *impl_;
  if (!m.renderer) return false;
  m.DrawFrame();  // the frame recorded so far, into the window
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(m.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  std::string error;
  bool ok = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  if (!ok) error = SDL_GetError();
  std::vector<uint8_t> png;
  if (ok) {
    // The window surface carries no alpha; the picture is opaque.
    for (int y = 0; y < h; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    // Made whole in memory first, then written in one checked go: a full disk or a failed close
    // shows, and never leaves a cut picture under the name.
    SDL_RWops* rw = MemoryWriter(png);
    ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0 && !png.empty();
    if (!ok) error = SDL_GetError();
  }
  SDL_FreeSurface(s);
  if (ok) ok = File_WriteWhole(path, png.data(), png.size(), &error);
  if (!ok) Log_Warning("VIDEO", "screenshot " + path + " could not be written: " + error);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Window state
// ---------------------------------------------------------------------------------------------

bool Video::IsMinimized() const {
  const Impl& m = *impl_;
  return m.window && (SDL_GetWindowFlags(m.window) & SDL_WINDOW_MINIMIZED) != 0;
}

}  // namespace fs::eng
