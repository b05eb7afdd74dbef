/*
 * Runs coroutines step by step: Start runs the first step, and Tick resumes those whose wait is
 * over. An awaiter writes what it waits for into the coroutine's promise, and Tick and NextWake
 * read it there. Stopping only marks an entry; Sweep destroys marked coroutines, and only while no
 * step is running. Entries are found again by id after a step, since a step may start other
 * sequences and move the list.
 */
#include "engine/sequence.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/trap.h"

namespace fs::eng {

// Called inside h.resume(). When it returns, the coroutine is at its final suspend point, so
// Resume sees done() and retires it like one that ended normally.
void Seq::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Trap_Report("sequence", e.what(), TrapVariant::Standard, Trap_TypeName(typeid(e)));
  } catch (...) {
    Trap_Report("sequence", "unknown failure");
  }
}

Seq& Seq::operator=(Seq&& other) noexcept {
  if (this != &other) {
    // The old coroutine must be destroyed here, as its handle is about to be overwritten. Clearing
    // other's handle leaves a single owner.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Seq::~Seq() {
  if (handle_) handle_.destroy();
}

void WaitAwaiter::await_suspend(Seq::Handle h) noexcept {
  auto& p = h.promise();
  double now = p.scheduler ? p.scheduler->Now() : 0;
  // Tick compares this with its own frame, so even a very short wait lasts until a later frame.
  p.waitFrame = p.scheduler ? p.scheduler->Frame() : 0;
  if (seconds <= 0) {
    p.waitKind = Seq::promise_type::WaitKind::Frame;
  } else {
    p.waitKind = Seq::promise_type::WaitKind::Time;
    // Counts from the frame's time, not from the end of the previous wait: if a wait due at 10.5
    // resumes at 10.52, a following Wait(0.5) ends at 11.02.
    p.wakeTime = now + double(seconds);
  }
}

void WaitUntilAwaiter::await_suspend(Seq::Handle h) noexcept {
  auto& p = h.promise();
  p.waitFrame = p.scheduler ? p.scheduler->Frame() : 0;
  p.waitKind = Seq::promise_type::WaitKind::Until;
  p.until = std::move(pred);
}

Sequences::~Sequences() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

// An empty Seq gives the null id. A sequence with no wait has already finished on return, so
// IsRunning is false for its id.
SeqId Sequences::Start(Seq seq, ObjectId owner, uint32_t group) {
  Seq::Handle h = seq.Release();
  if (!h) return {};
  // Must be set before the first step, whose awaiters read the clock through it.
  h.promise().scheduler = this;
  SeqId id{nextId_++};
  entries_.push_back(Entry{id, h, owner, group});
  // Resume by id: the vector may grow while the first step runs.
  for (auto& e : entries_)
    if (e.id == id) {
      Resume(e);
      // Leaves at once, because the step may have moved entries_ and the loop's iterators with it.
      break;
    }
  Sweep();
  return id;
}

void Sequences::Resume(Entry& e) {
  // Copy what we need: the step may start sequences and reallocate entries_.
  SeqId id = e.id;
  Seq::Handle h = e.handle;
  auto& p = h.promise();
  p.waitKind = Seq::promise_type::WaitKind::None;
  p.until = nullptr;
  e.running = true;
  // A count, not a flag: a step that calls Start runs another step inside itself.
  ++depth_;
  h.resume();  // failures land in unhandled_exception, inside the trap
  --depth_;
  for (auto& x : entries_)
    if (x.id == id) {
      x.running = false;
      if (h.done()) x.stopped = true;
      break;
    }
}

void Sequences::Sweep() {
  // A Stop called from a step must not destroy the coroutine being run, nor shift the entries Tick
  // is walking by index.
  if (depth_ > 0) return;
  auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
    if (!e.stopped || e.running) return false;
    if (e.handle) e.handle.destroy();
    e.handle = nullptr;
    return true;
  });
  entries_.erase(it, entries_.end());
}

// A step that stops its own sequence still runs on to its next wait, and is never resumed after
// that.
void Sequences::Stop(SeqId id) {
  for (auto& e : entries_)
    if (e.id == id) e.stopped = true;
  Sweep();
}

void Sequences::StopOwner(ObjectId owner) {
  // Ownerless sequences carry the null handle, so without this check a null owner would stop all
  // of them.
  if (owner.IsNull()) return;
  for (auto& e : entries_)
    if (e.owner == owner) e.stopped = true;
  Sweep();
}

// Group 0 is Start's default, so StopGroup(0) also ends every sequence started without a group.
void Sequences::StopGroup(uint32_t group) {
  for (auto& e : entries_)
    if (e.group == group) e.stopped = true;
  Sweep();
}

void Sequences::StopAll() {
  for (auto& e : entries_) e.stopped = true;
  Sweep();
}

bool Sequences::IsRunning(SeqId id) const {
  for (const auto& e : entries_)
    if (e.id == id) return !e.stopped;
  return false;
}

int Sequences::RunningCount() const {
  int n = 0;
  for (const auto& e : entries_) n += e.stopped ? 0 : 1;
  return n;
}

double Sequences::NextWake(bool* framePending) const {
  // Returned as it is when no timed wait exists, so test for a huge value, not for a true
  // infinity.
  double best = 1e300;
  bool pending = false;
  for (const auto& e : entries_) {
    if (e.stopped) continue;
    const auto& p = e.handle.promise();
    switch (p.waitKind) {
      case Seq::promise_type::WaitKind::Time: best = std::min(best, p.wakeTime); break;
      case Seq::promise_type::WaitKind::Frame:
      case Seq::promise_type::WaitKind::Until: pending = true; break;
      case Seq::promise_type::WaitKind::None: break;
    }
  }
  if (framePending) *framePending = pending;
  return best;
}

void Sequences::Tick(double scaledTime, uint64_t frame) {
  now_ = scaledTime;
  frame_ = frame;
  // Only sequences that exist now take part; those started during this phase wait for the next frame.
  uint64_t lastId = nextId_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped || e.running || e.id.value >= lastId) continue;
    auto& p = e.handle.promise();
    // A Wait(0) begun in frame 7 is skipped by Tick for frame 7 and resumed by Tick for frame 8.
    if (p.waitFrame >= frame) continue;
    bool ready = false;
    switch (p.waitKind) {
      case Seq::promise_type::WaitKind::None: ready = false; break;
      case Seq::promise_type::WaitKind::Frame: ready = true; break;
      // The small margin keeps rounding in the summed times from delaying a wait by a whole frame.
      case Seq::promise_type::WaitKind::Time: ready = scaledTime >= p.wakeTime - 1e-9; break;
      case Seq::promise_type::WaitKind::Until: {
        bool result = false;
        Trap_Run("sequence wait", [&] { result = p.until && p.until(); });
        ready = result;
        break;
      }
    }
    // Indexed again rather than through e, since a predicate that starts a sequence may move the
    // entries.
    if (ready) Resume(entries_[i]);
  }
  Sweep();
}

}  // namespace fs::eng
