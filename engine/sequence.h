// Timed sequences: coroutines that wait in scaled game time.
//
//   Seq CollectIt(float t) {
//     co_await Wait(t);             // seconds of game time; Wait(0) resumes on the next frame
//     co_await WaitUntil([this] { return bl; });   // tested once per frame
//     ...
//   }
//   sequences.Start(CollectIt(0.4f), owner, group);
//
// Starting a sequence runs it at once up to its first wait, as a callback would. Every later
// step runs in the frame's sequence phase. A sequence belongs to an owner object and to a
// group (for example one deal); stopping either ends it without running another step. A
// failure inside a step is reported through the failure trap and ends that sequence only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene_types.h"

namespace fs::eng {

class Sequences;

class Seq {
 public:
  struct promise_type {
    enum class WaitKind { None, Time, Frame, Until };
    WaitKind waitKind = WaitKind::None;
    double wakeTime = 0;       // Time: scaled game time to resume at
    uint64_t waitFrame = 0;    // the frame the wait began; a wait never ends in that frame
    std::function<bool()> until;
    Sequences* scheduler = nullptr;

    Seq get_return_object() { return Seq(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Seq() = default;
  explicit Seq(Handle h) : handle_(h) {}
  Seq(Seq&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Seq& operator=(Seq&& other) noexcept;
  Seq(const Seq&) = delete;
  Seq& operator=(const Seq&) = delete;
  ~Seq();

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_ = nullptr;
};

// co_await Wait(seconds): resume once `seconds` of scaled game time have passed (0: next frame).
struct WaitAwaiter {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Seq::Handle h) noexcept;
  void await_resume() const noexcept {}
};
inline WaitAwaiter Wait(float seconds) { return WaitAwaiter{seconds}; }

// co_await WaitUntil(pred): pred is tested once per frame, from the next frame on.
struct WaitUntilAwaiter {
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Seq::Handle h) noexcept;
  void await_resume() const noexcept {}
};
inline WaitUntilAwaiter WaitUntil(std::function<bool()> pred) { return WaitUntilAwaiter{std::move(pred)}; }

struct SeqId {
  uint64_t value = 0;
  bool IsNull() const { return value == 0; }
  friend bool operator==(SeqId, SeqId) = default;
};

class Sequences {
 public:
  Sequences() = default;
  Sequences(const Sequences&) = delete;
  Sequences& operator=(const Sequences&) = delete;
  ~Sequences();

  // Runs seq up to its first wait, then keeps it until it ends or is stopped.
  SeqId Start(Seq seq, ObjectId owner = {}, uint32_t group = 0);
  void Stop(SeqId id);
  void StopOwner(ObjectId owner);
  void StopGroup(uint32_t group);
  void StopAll();
  bool IsRunning(SeqId id) const;
  int RunningCount() const;

  // The earliest game time a timed wait ends (infinity when none); sets *framePending when some
  // sequence waits for the next frame or tests a condition every frame.
  double NextWake(bool* framePending) const;

  // The current frame and its game time, set at the frame's start: waits begun anywhere in the
  // frame count from it.
  void SetClock(double scaledTime, uint64_t frame) {
    now_ = scaledTime;
    frame_ = frame;
  }

  // The frame's sequence phase: resumes every sequence whose wait has ended, in start order.
  void Tick(double scaledTime, uint64_t frame);

  // Read by the awaiters.
  double Now() const { return now_; }
  uint64_t Frame() const { return frame_; }

 private:
  struct Entry {
    SeqId id;
    Seq::Handle handle;
    ObjectId owner;
    uint32_t group = 0;
    bool stopped = false;
    bool running = false;
  };
  void Resume(Entry& e);
  void Sweep();

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  double now_ = 0;
  uint64_t frame_ = 0;
  int depth_ = 0;  // > 0 while a step runs: entries are only removed outside
};

}  // namespace fs::eng
