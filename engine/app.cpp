#include "engine/app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "common/log.h"
#include "engine/audio.h"
#include "engine/card_art.h"
#include "engine/kv_store.h"
#include "engine/trap.h"
#include "engine/video.h"
#include "platform/memory.h"

namespace fs::eng {

void Redraw_Request() {
  if (App* app = App::Current()) app->RequestRedraw();
}

void TouchInput::BeginFrame() {
  // A touch that ended last frame is gone now.
  if (endedLastFrame_) {
    down_ = false;
    endedLastFrame_ = false;
  }
  // One phase change per frame; moves merge into one Moved.
  bool moved = false;
  while (!queue_.empty()) {
    InputEvent e = queue_.front();
    if (e.type != InputEvent::Type::Pointer) {
      queue_.pop_front();
      continue;
    }
    pointer_ = e.pos;
    if (e.phase == PointerPhase::Moved) {
      queue_.pop_front();
      if (down_) {
        touch_.position = e.pos;
        moved = true;
      }
      continue;
    }
    if (moved) break;  // the press or release comes next frame, after the move was seen
    queue_.pop_front();
    if (e.phase == PointerPhase::Began) {
      down_ = true;
      touch_ = Touch{PointerPhase::Began, e.pos};
      return;
    }
    if (down_) {  // Ended or Canceled
      touch_ = Touch{e.phase, e.pos};
      endedLastFrame_ = true;
      return;
    }
  }
  if (down_) touch_.phase = moved ? PointerPhase::Moved : PointerPhase::Stationary;
}

App::App() = default;

App::~App() {
  ApplicationQuit();
  sequences_.StopAll();
  world_.Clear();
  if (audio_) audio_->Shutdown();
  if (video_) video_->Shutdown();
  if (current_ == this) current_ = nullptr;
}

bool App::InitVideo(const VideoConfig& config, std::string* error) {
  auto video = std::make_unique<Video>();
  if (!video->Init(config, error)) return false;
  if (!config.headless) ShowBareTable(*video);
  auto art = std::make_unique<CardArt>();
  if (!CardArt_Create(*video, *art)) {
    if (error) *error = "the card art could not be drawn";
    video->Shutdown();
    return false;
  }
  video_ = std::move(video);
  art_ = std::move(art);
  TextInput_Enable(textFocus_ != nullptr);  // SDL starts its text input with the video: off until a field asks
  camera_.viewportWidth = Video::kRefWidth;
  camera_.viewportHeight = Video::kRefHeight;
  return true;
}

void App::ShowBareTable(Video& video) {
  // The table's felt, darkening toward the edges, while the pictures are drawn.
  video.BeginFrame(Color{0.03f, 0.12f, 0.07f, 1});
  const int rings = 24;
  for (int i = 0; i < rings; ++i) {
    float t = float(i) / float(rings - 1);
    float inset = 320.0f * t;
    Rect r{inset * 1.6f, inset * 0.9f, Video::kRefWidth - 3.2f * inset, Video::kRefHeight - 1.8f * inset};
    video.DrawUiRect(r, Color{0.05f + 0.05f * t, 0.20f + 0.22f * t, 0.11f + 0.12f * t, 1});
  }
  video.Present();
}

void App::InitAudio(bool headless) {
  audio_ = std::make_unique<Audio>();
  audio_->Init(headless);  // failure leaves it muted
  // The effects were made on worker threads; their scratch pages go back to the system.
  Memory_ReturnFreedPages();
}

void App::SetStore(std::unique_ptr<KvStore> store) { store_ = std::move(store); }

void App::RegisterScene(int index, std::function<void(App&)> build) { scenes_[index] = std::move(build); }

void App::LoadScene(int index) {
  pendingScene_ = index;
  if (inFrame_) return;
  Step(0);  // no frame is running: load now, in an empty frame
}

void App::AddPointerHandler(PointerHandler* handler, int layer) {
  pointerHandlers_.push_back({handler, layer});
  std::stable_sort(pointerHandlers_.begin(), pointerHandlers_.end(),
                   [](const HandlerSlot& a, const HandlerSlot& b) { return a.layer > b.layer; });
}

void App::RemovePointerHandler(PointerHandler* handler) {
  std::erase_if(pointerHandlers_, [&](const HandlerSlot& s) { return s.handler == handler; });
}

void App::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  world_.PauseAll(paused);
}

void App::ApplicationQuit() {
  if (quitAnnounced_) return;
  quitAnnounced_ = true;
  world_.QuitAll();
}

void App::InjectPointer(PointerPhase phase, Vec2 position) {
  InputEvent e;
  e.type = InputEvent::Type::Pointer;
  e.phase = phase;
  e.pos = position;
  events_.push_back(e);
}

void App::SetTextFocus(TextInputHandler* handler) {
  if (handler == textFocus_) return;
  bool was = textFocus_ != nullptr;
  textFocus_ = handler;
  if (was != (handler != nullptr)) TextInput_Enable(handler != nullptr);
  redrawRequested_ = true;  // the caret moves
}

void App::InjectText(std::string_view utf8) {
  InputEvent e;
  e.type = InputEvent::Type::Text;
  e.text = std::string(utf8);
  events_.push_back(e);
}

void App::InjectKey(int key) {
  InputEvent e;
  e.type = InputEvent::Type::Key;
  e.key = key;
  events_.push_back(e);
}

void App::DeliverToFocus(const InputEvent& e) {
  if (!textFocus_) return;
  if (!textFocus_->AcceptsText()) {
    SetTextFocus(nullptr);
    return;
  }
  redrawRequested_ = true;
  TextInputHandler* focus = textFocus_;
  if (e.type == InputEvent::Type::Text)
    Trap_Run("text input", [&] { focus->OnText(e.text); });
  else
    Trap_Run("key", [&] { focus->OnKey(e.key); });
}

void App::DispatchEvents() {
  if (video_) {
    if (!video_->PollEvents(events_)) quitRequested_ = true;
  }
  for (const InputEvent& e : events_) {
    if (e.type == InputEvent::Type::Quit) {
      quitRequested_ = true;
      continue;
    }
    if (e.type == InputEvent::Type::Resized) {
      resized_ = true;
      continue;
    }
    if (e.type == InputEvent::Type::Exposed) {
      exposed_ = true;
      continue;
    }
    if (e.type == InputEvent::Type::Text || e.type == InputEvent::Type::Key) {
      DeliverToFocus(e);
      continue;
    }
    if (e.type != InputEvent::Type::Pointer) continue;
    redrawRequested_ = true;
    if (e.phase == PointerPhase::Began && textFocus_ && !textFocus_->Contains(e.pos)) SetTextFocus(nullptr);
    bool taken = false;
    // A copy: a handler may open or close panels, which add or remove handlers.
    std::vector<HandlerSlot> handlers = pointerHandlers_;
    for (const HandlerSlot& slot : handlers) {
      if (std::none_of(pointerHandlers_.begin(), pointerHandlers_.end(),
                       [&](const HandlerSlot& s) { return s.handler == slot.handler; }))
        continue;
      bool result = false;
      Trap_Run("pointer", [&] { result = slot.handler->OnPointer(e); });
      if (result) {
        taken = true;
        break;
      }
    }
    // Moves always reach the touch input, so a drag keeps following the pointer.
    if (!taken || e.phase == PointerPhase::Moved) input_.Queue(e);
  }
  events_.clear();
  input_.BeginFrame();
}

void App::Step(float dt) {
  inFrame_ = true;
  DispatchEvents();
  if (video_) SetApplicationPaused(video_->IsMinimized());
  if (framePump_) {
    try {
      framePump_();
    } catch (const std::exception& e) {
      Log_Error("ENGINE", std::string("frame pump: ") + e.what());
    }
  }

  int fixedSteps = clock_.Advance(dt);
  sequences_.SetClock(clock_.time, clock_.frame);
  for (int i = 0; i < fixedSteps; ++i) {
    world_.StartPending();
    world_.FixedUpdateAll();
  }

  world_.StartPending();
  world_.UpdateAll();

  sequences_.Tick(clock_.time, clock_.frame);
  tweens_.Tick(clock_.deltaTime);
  if (tweens_.ActiveCount() > 0) redrawRequested_ = true;

  // A frame that ends in a scene change is not drawn: the next frame shows the new scene.
  if (video_ && drawFrames_ && !pendingScene_ && NeedsRedraw()) {
    Render(true);
  } else if (video_ && exposed_ && framesRendered_ > 0) {
    video_->Present();  // the last frame is still in the back buffer: show it again
  }
  exposed_ = false;

  if (pendingScene_) {
    int index = *pendingScene_;
    pendingScene_.reset();
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
      Log_Error("SCENE", "no scene with index " + std::to_string(index));
    } else {
      sequences_.StopAll();
      tweens_.Reinit();
      pointerHandlers_.clear();
      SetTextFocus(nullptr);
      world_.Clear();
      currentScene_ = index;
      Trap_Run("scene load", [&] { it->second(*this); });
      redrawRequested_ = true;
    }
  }
  inFrame_ = false;
}

bool App::NeedsRedraw() const {
  return redrawRequested_ || resized_ || world_.Version() != drawnVersion_;
}

void App::Render(bool present) {
  if (!video_ || !art_) return;
  video_->BeginFrame(Color{0, 0, 0, 1});
  DrawContext dc{*video_, camera_, *art_};
  for (const Component* c : world_.DrawList()) Trap_Run("draw", [&] { c->Draw(dc); });
  if (present) video_->Present();
  drawnVersion_ = world_.Version();
  redrawRequested_ = false;
  resized_ = false;
  ++framesRendered_;
}

bool App::SaveScreenshot(const std::string& path) {
  if (!video_ || !art_) return false;
  video_->BeginFrame(Color{0, 0, 0, 1});
  DrawContext dc{*video_, camera_, *art_};
  for (const Component* c : world_.DrawList()) Trap_Run("draw", [&] { c->Draw(dc); });
  bool ok = video_->SavePng(path);
  video_->Present();
  return ok;
}

float App::NextEventDelay() const {
  if (pendingScene_ || input_.HasQueued()) return 0;
  if (tweens_.ActiveCount() > 0) return 0;
  bool framePending = false;
  double wake = sequences_.NextWake(&framePending);
  if (framePending) return 0;
  // Components start and settle within a frame or two of a change.
  if (world_.Version() != drawnVersion_ || redrawRequested_) return 0;
  if (wake > 1e299) return 1e9f;
  float scale = clock_.timeScale;
  if (scale <= 0) return 1e9f;
  return float(std::max(0.0, (wake - clock_.time) / scale));
}

float App::NextWakeDelay() const {
  if (pendingScene_ || input_.HasQueued()) return 0;
  bool framePending = false;
  double wake = sequences_.NextWake(&framePending);
  if (framePending) return 0;
  double next = std::min(wake - clock_.time, double(tweens_.NextEnd()));
  if (next > 1e29) return 1e9f;
  float scale = clock_.timeScale;
  if (scale <= 0) return 1e9f;
  return float(std::max(0.0, next / scale));
}

int App::RunRealtime(double maxSeconds) {
  using ClockT = std::chrono::steady_clock;
  auto last = ClockT::now();
  auto start = last;
  const double busyFrame = 1.0 / 60.0;
  const int idlePollMs = 50;  // per-frame callbacks go on at 20 frames a second while idle
  while (!quitRequested_) {
    auto now = ClockT::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (dt > 0.25f) dt = 0.25f;  // a stalled window must not jump the game
    Step(dt);
    double running = std::chrono::duration<double>(ClockT::now() - start).count();
    if (audioDue_ >= 0 && running >= audioDue_) {
      audioDue_ = -1;
      InitAudio(audioHeadless_);
      last = ClockT::now();  // the time spent opening it is not game time
    }
    if (maxSeconds > 0 && std::chrono::duration<double>(ClockT::now() - start).count() >= maxSeconds) break;
    float delay = NextEventDelay();
    double spent = std::chrono::duration<double>(ClockT::now() - now).count();
    if (delay <= 0) {
      // The rest of the frame; a click or a key ends it at once, so it is answered now.
      double rest = busyFrame - spent;
      if (rest > 0 && video_)
        video_->WaitForEvent(std::max(1, int(rest * 1000.0)));
      else if (rest > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    } else if (video_) {
      int ms = int(std::min<double>(delay * 1000.0, idlePollMs));
      video_->WaitForEvent(std::max(ms, 1));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(int(delay * 1000), idlePollMs)));
    }
  }
  ApplicationQuit();
  return 0;
}

}  // namespace fs::eng
