// The real table scene on a hand-driven clock, for the autoplay tool and the scene tests: the
// frame, running for a while or until something holds, seat 1 played by the computer rule
// through the real pointer input, and the check that no card is ever lost or doubled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/app.h"

namespace fs {

class GameObserver;
namespace eng {
class KvStore;
}

// One frame of a headless run, as the window's 60 frames a second give it.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

struct TableHarnessOptions {
  uint64_t seed = 1;
  bool turkish = false;
  bool video = false;                  // a headless window, for screenshots (frames are drawn only for them)
  int width = 1280, height = 720;      // the headless window's size, when video is on
  std::filesystem::path storeFile;     // empty: an in-memory store
  std::function<void(eng::KvStore&)> before;  // stored keys set before the scene starts
  GameObserver* observer = nullptr;    // told what happens, from the scene's start; cleared at the end
  bool loadScene = true;               // false: the caller loads the first scene itself
};

class TableHarness {
 public:
  explicit TableHarness(const TableHarnessOptions& options);
  virtual ~TableHarness();
  TableHarness(const TableHarness&) = delete;
  TableHarness& operator=(const TableHarness&) = delete;

  eng::App app;
  std::string setupError;  // why the window or the store could not be opened; empty when they were

  // One frame of dt seconds; a derived harness adds what it does after every frame.
  virtual void Frame(float dt = kFrameSeconds) { app.Step(dt); }
  void Run(float seconds, float dt = kFrameSeconds);
  // Frames until pred holds, tested before every frame; false when it did not within maxSeconds
  // of game time. A dt of 0 steps straight to the next timed event (NextStep).
  bool RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt = kFrameSeconds);
  // The frame that reaches the next timed event: a wait or a tween ending, or a fine step while
  // something moves every frame.
  float NextStep() const;

  // Seat 1 may play now: its turn in trick play, no panel open, the card input idle and the table
  // at rest.
  bool Seat1Ready();
  // On seat 1's ready turn, presses the card the computer rule would play on its upper left
  // corner, which the rows leave in view (tap: press and release; drag: press, carry it over the
  // release line, release), all queued now and delivered over the next frames. True when it
  // pressed.
  bool PlaySeat1(bool drag);
  // A screen point on the visible part of a card: the ray through it hits this card first.
  std::optional<eng::Vec2> VisiblePoint(eng::ObjectId card);

  // What is wrong with the card lists, or empty: every one of the 80 cards is in exactly one list,
  // or is the human's card on its way to the table. Before the first deal, and at the start panel
  // between matches (the last deal's piles are in no list), only doubles count.
  std::string CardProblem() const;
};

}  // namespace fs
