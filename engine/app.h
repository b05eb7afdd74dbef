// The app: one world, its clock, sequences, tweens, touch input, camera, random source and the
// optional window, audio and store; scenes loaded by index; and the frame.
//
// [SECTION] The frame, in this order (App::Step):
//   1. input      window events become pointer events; UI components get them first, topmost
//                 first; what they leave becomes the frame's touch. Typed text and keys go to
//                 the text field that has the focus
//   2. fixed      as many fixed steps as the game time owes (FixedUpdate)
//   3. update     components not yet started start, then every Update
//   4. timed      timed sequences, then tweens, then particles, in scaled game time
//   5. render     only when something that is drawn changed (or a screenshot is due)
//   6. scene      a requested scene load happens here, between frames
//
// Headless runs and tests call Step(dt) with a hand-driven dt; the window calls RunRealtime(),
// which measures real time, caps the frame rate and sleeps while nothing moves.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/random.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/text_input.h"
#include "engine/tween.h"

namespace fs::eng {

class Video;
class Audio;
class KvStore;
struct CardArt;
struct VideoConfig;

// What a component's Draw gets.
struct DrawContext {
  Video& video;
  const Camera& camera;
  const CardArt& art;
};

// Asks the current app (App::Current) to draw the next frame (a label's text changed, say). World
// changes ask by themselves.
void Redraw_Request();

struct Touch {
  PointerPhase phase = PointerPhase::Began;
  Vec2 position;  // reference pixels
};

// The frame's touch, as a phone reports it: at most one, with the phase it has in this frame.
// A press and a release that arrive in one frame are spread over two frames, so every phase is
// seen by the per-frame callbacks.
class TouchInput {
 public:
  int TouchCount() const { return down_ ? 1 : 0; }
  const Touch& GetTouch() const { return touch_; }
  Vec2 PointerPosition() const { return pointer_; }

  void Queue(const InputEvent& e) { queue_.push_back(e); }
  void BeginFrame();  // takes the next phase change off the queue
  bool HasQueued() const { return !queue_.empty(); }

 private:
  std::deque<InputEvent> queue_;
  Touch touch_;
  Vec2 pointer_;
  bool down_ = false;
  bool endedLastFrame_ = false;
};

// A component that takes pointer events before the world does (buttons, panels).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Return true to take the event: it then does not reach the touch input.
  virtual bool OnPointer(const InputEvent& e) = 0;
};

class App {
 public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the window (or the headless surface) and draws the card art. Optional: a world runs without.
  bool InitVideo(const VideoConfig& config, std::string* error);
  void InitAudio(bool headless);
  // Opens the sound device once `seconds` of real time have passed in RunRealtime.
  void InitAudioAfter(double seconds, bool headless) {
    audioDue_ = seconds;
    audioHeadless_ = headless;
  }
  void SetStore(std::unique_ptr<KvStore> store);

  World& world() { return world_; }
  Tweens& tweens() { return tweens_; }
  Sequences& sequences() { return sequences_; }
  Clock& clock() { return clock_; }
  TouchInput& input() { return input_; }
  Camera& camera() { return camera_; }
  Rng& rng() { return rng_; }
  Video* video() { return video_.get(); }
  Audio* audio() { return audio_.get(); }
  KvStore* store() { return store_.get(); }
  const CardArt* art() const { return art_.get(); }

  // The app the game runs on: set by the game's scene builder, cleared when that app ends.
  static App* Current() { return current_; }
  static void SetCurrent(App* app) { current_ = app; }

  // Runs once a frame, after input and before the fixed steps: outside services deliver the
  // results their workers have for the game here. A failure in it is logged; the frame goes on.
  void SetFramePump(std::function<void()> pump) { framePump_ = std::move(pump); }

  // Draws the next frame even if the world did not change (a label's text changed, say).
  void RequestRedraw() { redrawRequested_ = true; }

  void RegisterScene(int index, std::function<void(App&)> build);
  // Loads at the end of the current frame (at once when no frame is running).
  void LoadScene(int index);
  int CurrentScene() const { return currentScene_; }

  void AddPointerHandler(PointerHandler* handler, int layer);
  void RemovePointerHandler(PointerHandler* handler);
  // Feeds a pointer event as the window would (tests, tools).
  void InjectPointer(PointerPhase phase, Vec2 position);

  // The app goes to the background (paused) or comes back: every started component hears it
  // once per change. The window reports it when it is minimized and restored; tests call it.
  void SetApplicationPaused(bool paused);
  bool ApplicationPaused() const { return paused_; }
  // The app is about to quit: every started component hears it, once per app. The window's loop
  // calls it when it ends, and the app's end when nobody did.
  void ApplicationQuit();

  // The keyboard focus: the one handler that gets typed text and keys (null: none). The system's
  // text input runs while a handler has it. A press anywhere off the handler, the handler no
  // longer accepting text, and a scene load drop it.
  void SetTextFocus(TextInputHandler* handler);
  TextInputHandler* TextFocus() const { return textFocus_; }
  // Feeds typed text or a key press as the window would (tests, tools).
  void InjectText(std::string_view utf8);
  void InjectKey(int key);

  // One frame of dt seconds of real time.
  void Step(float dt);
  // The window's loop until quit; returns the exit status.
  int RunRealtime(double maxSeconds = 0);
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Draws the current state and writes it as PNG.
  bool SaveScreenshot(const std::string& path);
  // false: frames are drawn only for screenshots (tools that run faster than anyone watches).
  void SetDrawFrames(bool draw) { drawFrames_ = draw; }
  // Real seconds until something is due to change (a wait ends, a tween moves); 0 when a frame is
  // needed now; a large value when the world waits for input.
  float NextEventDelay() const;
  // For simulation: real seconds until the next timed thing (a wait or a tween) ends, 0 when a
  // sequence waits for the next frame; animation in between is not owed a frame.
  float NextWakeDelay() const;
  uint64_t FramesRendered() const { return framesRendered_; }

 private:
  void DispatchEvents();
  void DeliverToFocus(const InputEvent& e);
  void ShowBareTable(Video& video);
  void Render(bool present);
  bool NeedsRedraw() const;

  static inline App* current_ = nullptr;

  World world_;
  Tweens tweens_{world_};
  Sequences sequences_;
  Clock clock_;
  TouchInput input_;
  Camera camera_;
  Rng rng_;
  std::unique_ptr<Video> video_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<KvStore> store_;
  std::unique_ptr<CardArt> art_;
  std::map<int, std::function<void(App&)>> scenes_;
  std::function<void()> framePump_;
  std::optional<int> pendingScene_;
  int currentScene_ = -1;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool paused_ = false;
  bool quitAnnounced_ = false;
  struct HandlerSlot {
    PointerHandler* handler;
    int layer;
  };
  std::vector<HandlerSlot> pointerHandlers_;
  TextInputHandler* textFocus_ = nullptr;
  std::vector<InputEvent> events_;
  uint64_t drawnVersion_ = 0;
  uint64_t framesRendered_ = 0;
  bool redrawRequested_ = true;
  bool resized_ = true;
  bool exposed_ = false;
  bool drawFrames_ = true;
  double audioDue_ = -1;  // seconds into RunRealtime when the sound device opens; < 0: none due
  bool audioHeadless_ = false;
};

}  // namespace fs::eng
