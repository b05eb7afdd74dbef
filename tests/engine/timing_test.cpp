// Timed sequences, tweens and the clock, driven by hand: no window, no real time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/trap.h"

namespace fs::eng {
namespace {

// Drives an App by hand in fixed frames and checks what its clock moves: coroutine sequences,
// tweens, fixed steps, component updates and touch phases. Tests set up work, call Step or RunFor,
// then compare recorded events or object positions. Game time follows the clock's timeScale, while
// the frame count goes on regardless. Tests of World alone need no App and no steps.
constexpr float kFrame = 1.0f / 60.0f;

// Runs whole frames of kFrame until `seconds` of real time have passed.
void RunFor(App& app, float seconds) {
  // Adding 0.5 rounds to the nearest frame; without it a quotient such as 17.9999 for 0.3 s would
  // be cut to 17 instead of 18.
  int frames = int(seconds / kFrame + 0.5f);
  for (int i = 0; i < frames; ++i) app.Step(kFrame);
}

// Collects step names stamped with the game time at which they ran. `app` must be set before the
// first Mark, which reads the clock through it.
struct Recorder {
  std::vector<std::string> events;
  App* app = nullptr;
  void Mark(const std::string& what) {
    char buf[64];
    // Two decimals are enough to tell neighbouring frames apart: 30 frames print as 0.50 and 31
    // frames, 0.5167 s, as 0.52.
    std::snprintf(buf, sizeof buf, "%s@%.2f", what.c_str(), app->clock().time);
    events.push_back(buf);
  }
};

// The coroutine keeps only a reference to the recorder, so the recorder has to live as long as the
// sequence may still resume.
Seq WaitsInOrder(Recorder& r) {
  r.Mark("start");
  co_await Wait(0.5f);
  r.Mark("half");
  // A wait of zero still gives up the rest of this frame.
  co_await Wait(0);
  r.Mark("next-frame");
  co_await Wait(1.0f);
  r.Mark("end");
}

TEST(Sequences, GivenWaits_WhenTheClockRuns_ThenStepsFireAtTheirGameTimes) {
  App app;
  Recorder r{{}, &app};
  app.sequences().Start(WaitsInOrder(r));
  EXPECT_EQ(r.events, std::vector<std::string>{"start@0.00"});  // runs at once up to its first wait
  RunFor(app, 2.0f);
  ASSERT_EQ(r.events.size(), 4u);
  EXPECT_EQ(r.events[1], "half@0.50");
  EXPECT_EQ(r.events[2], "next-frame@0.52");  // exactly one frame later
  // The last wait counts from the frame that resumed at 0.5167, so it ends at 1.5167, printed as
  // 1.52.
  EXPECT_EQ(r.events[3], "end@1.52");
  EXPECT_EQ(app.sequences().RunningCount(), 0);
}

TEST(Sequences, GivenTimeScaleZero_ThenWaitsHaltButFramesGoOn) {
  App app;
  Recorder r{{}, &app};
  app.sequences().Start(WaitsInOrder(r));
  // Set after Start, which has already run the sequence up to its first wait; hence the single
  // event after three seconds of frames.
  app.clock().timeScale = 0;
  RunFor(app, 3.0f);
  EXPECT_EQ(r.events.size(), 1u);
  EXPECT_GT(app.clock().frame, 100u);
  app.clock().timeScale = 1;
  // 36 frames reach the half-second mark and the frame after it, but not the end of the one-second
  // wait, so three of the four events exist.
  RunFor(app, 0.6f);
  EXPECT_EQ(r.events.size(), 3u);
}

Seq WaitsForFlag(Recorder& r, const bool& flag) {
  // The condition is captured by reference and read again at each check, so the caller's flag must
  // outlive the sequence.
  co_await WaitUntil([&flag] { return flag; });
  r.Mark("flag");
}

TEST(Sequences, GivenAFlagAlreadySet_ThenWaitUntilEndsAtItsFirstCheckOnTheNextFrame) {
  App app;
  Recorder r{{}, &app};
  bool flag = true;
  app.sequences().Start(WaitsForFlag(r, flag));
  // Even a condition that is already true is not tested inside Start.
  EXPECT_TRUE(r.events.empty());
  app.Step(kFrame);
  EXPECT_EQ(r.events.size(), 1u);
}

TEST(Sequences, GivenAStoppedGroup_ThenNoFurtherStepRuns) {
  App app;
  Recorder r{{}, &app};
  app.sequences().Start(WaitsInOrder(r), {}, /*group=*/7);
  Recorder other{{}, &app};
  app.sequences().Start(WaitsInOrder(other), {}, /*group=*/8);
  RunFor(app, 0.3f);
  // At 0.3 s both sequences sit in their first wait, so stopping group 7 leaves its recorder with
  // "start" alone while group 8 runs to its end.
  app.sequences().StopGroup(7);
  RunFor(app, 2.0f);
  EXPECT_EQ(r.events.size(), 1u);
  EXPECT_EQ(other.events.size(), 4u);
}

Seq Fails(Recorder& r) {
  // Waiting first makes the exception come out of a resume within Step, not out of the Start call.
  co_await Wait(0.1f);
  throw std::runtime_error("broken step");
  r.Mark("never");
}

TEST(Sequences, GivenAFailingStep_ThenTheTrapReportsItAndOnlyThatSequenceEnds) {
  App app;
  Recorder r{{}, &app}, ok{{}, &app};
  std::vector<std::string> reports;
  auto previous = Trap_SetHandler([&](std::string_view, std::string_view what) { reports.emplace_back(what); });
  app.sequences().Start(Fails(r));
  app.sequences().Start(WaitsInOrder(ok));
  RunFor(app, 2.0f);
  // The handler refers to the local `reports`, so the previous one goes back before that vector is
  // gone.
  Trap_SetHandler(previous);
  EXPECT_EQ(reports, std::vector<std::string>{"broken step"});
  EXPECT_TRUE(r.events.empty());
  EXPECT_EQ(ok.events.size(), 4u);
}

TEST(Tweens, GivenAMove_ThenItEndsExactlyOnTargetWithOutQuadOnTheWay) {
  App app;
  ObjectId card = app.world().Create("card");
  bool done = false;
  // No ease is set here, so this checks the default one. OutQuad gives 1 - (1 - 0.5)^2 = 0.75 at
  // half time, or 7.5 of 10; one frame is worth about 0.17 there, which the tolerance of 0.3
  // covers.
  TweenId t = app.tweens().Move(card, {10, 0, 0}, 1.0f);
  app.tweens().OnComplete(t, [&] { done = true; });
  RunFor(app, 0.5f);
  // OutQuad at half time is 0.75 of the way.
  EXPECT_NEAR(app.world().Position(card).x, 7.5f, 0.3f);
  RunFor(app, 0.6f);
  EXPECT_TRUE(done);
  EXPECT_EQ(app.world().Position(card), (Vec3{10, 0, 0}));
}

TEST(Tweens, GivenRotationAcrossTheWrap_ThenItTurnsTheShortestWay) {
  App app;
  ObjectId card = app.world().Create("card");
  app.world().SetLocalRotation(card, {0, 0, 170});
  // From 170 to -170 the short way is +20 degrees, not -340, so half of a linear turn stands at
  // 180.
  app.tweens().SetEase(app.tweens().Rotate(card, {0, 0, -170}, 1.0f), Ease::Linear);
  RunFor(app, 0.5f);
  EXPECT_NEAR(app.world().LocalRotation(card).z, 180.0f, 1.0f);  // through 180, not through 0
}

TEST(Tweens, GivenASequence_ThenAppendedTweensFollowAndJoinedOnesPlayTogether) {
  App app;
  World& w = app.world();
  ObjectId a = w.Create("a"), b = w.Create("b");
  Tweens& tw = app.tweens();
  TweenId s = tw.NewSequence();
  tw.Append(s, tw.SetEase(tw.Move(a, {1, 0, 0}, 0.5f), Ease::Linear));
  // Join shares the start of the tween appended before it; the next Append waits for that step to
  // end. So `a` moves and grows from 0 to 0.5 s, and `b` moves from 0.5 to 1.0 s.
  tw.Join(s, tw.SetEase(tw.Scale(a, {2, 2, 2}, 0.5f), Ease::Linear));
  tw.Append(s, tw.SetEase(tw.Move(b, {0, 1, 0}, 0.5f), Ease::Linear));
  bool done = false;
  tw.OnComplete(s, [&] { done = true; });
  RunFor(app, 0.25f);
  EXPECT_NEAR(w.Position(a).x, 0.5f, 0.05f);
  EXPECT_NEAR(w.LocalScale(a).x, 1.5f, 0.05f);
  EXPECT_EQ(w.Position(b).y, 0.0f);  // not begun yet
  // Now at 0.75 s, halfway through the second step.
  RunFor(app, 0.5f);
  EXPECT_NEAR(w.Position(b).y, 0.5f, 0.05f);
  EXPECT_FALSE(done);
  RunFor(app, 0.3f);
  EXPECT_TRUE(done);
  EXPECT_EQ(w.Position(b), (Vec3{0, 1, 0}));
}

TEST(Tweens, GivenAnEndlessYoyo_ThenItGoesThereAndBackUntilKilledWithoutCompleting) {
  App app;
  ObjectId arrow = app.world().Create("arrow");
  Tweens& tw = app.tweens();
  // A loop count of -1 means no end. Each leg lasts 0.5 s, so the arrow is at the top after one
  // leg and back at the start after two.
  TweenId t = tw.SetLoops(tw.SetEase(tw.Move(arrow, {0, 1, 0}, 0.5f), Ease::InOutSine), -1, LoopType::Yoyo);
  bool completed = false;
  tw.OnComplete(t, [&] { completed = true; });
  RunFor(app, 0.5f);
  EXPECT_NEAR(app.world().Position(arrow).y, 1.0f, 0.02f);
  RunFor(app, 0.5f);
  EXPECT_NEAR(app.world().Position(arrow).y, 0.0f, 0.02f);
  // The extra quarter second stops the arrow in the middle of a leg, where a jump to either end on
  // Kill would show.
  RunFor(app, 10.25f);
  EXPECT_TRUE(tw.IsActive(t));
  tw.Kill(t);
  float y = app.world().Position(arrow).y;
  RunFor(app, 0.5f);
  EXPECT_FALSE(completed);
  EXPECT_EQ(app.world().Position(arrow).y, y);  // left where it was
}

TEST(Tweens, GivenAValueTween_ThenTheGetterIsReadWhenItBeginsAndTheSetterEndsOnTheTarget) {
  App app;
  float shown = 100;
  // Getter and setter share one variable: the tween starts from the 100 found there and must
  // finish on exactly 400, with no rounding left over.
  app.tweens().Value([&] { return shown; }, [&](float v) { shown = v; }, 400, 1.0f);
  RunFor(app, 1.1f);
  EXPECT_EQ(shown, 400);
}

TEST(Tweens, GivenTimeScaleZero_ThenTweensHold) {
  App app;
  ObjectId card = app.world().Create("card");
  app.tweens().Move(card, {10, 0, 0}, 1.0f);
  app.clock().timeScale = 0;
  RunFor(app, 2.0f);
  EXPECT_EQ(app.world().Position(card).x, 0.0f);
}

TEST(Tweens, GivenKillAll_ThenNothingCompletesAndTargetsStay) {
  App app;
  ObjectId card = app.world().Create("card");
  int completions = 0;
  for (int i = 0; i < 5; ++i) app.tweens().OnComplete(app.tweens().Move(card, {1, 1, 1}, 0.5f), [&] { ++completions; });
  RunFor(app, 0.1f);
  Vec3 at = app.world().Position(card);
  // Reinit drops the running tweens as they stand: no completion callback runs and the card is not
  // moved to its target.
  app.tweens().Reinit();
  RunFor(app, 1.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(app.world().Position(card), at);
}

TEST(Scene, GivenADestroyedObject_ThenItsHandleIsStaleAndUsesAreNoOps) {
  World w;
  ObjectId a = w.Create("a", "Clubs");
  w.Destroy(a);
  ObjectId b = w.Create("b");
  // Equal indexes with different validity mean that an index alone does not identify an object;
  // compare or store the whole handle.
  EXPECT_EQ(a.index, b.index);  // the slot is reused ...
  EXPECT_FALSE(w.IsValid(a));   // ... but the old handle does not reach the new object
  w.SetPosition(a, {5, 5, 5});
  EXPECT_EQ(w.Position(b), (Vec3{}));
  EXPECT_TRUE(w.Tag(a).empty());
}

TEST(Scene, GivenColliders_ThenTheRayHitsTheNearestActiveOne) {
  World w;
  Camera cam;
  ObjectId back = w.Create("back", "Hearts"), front = w.Create("front", "Spades"), hidden = w.Create("hidden");
  w.SetPosition(back, {0, 0, 0});
  w.SetPosition(front, {0, 0, -0.5f});
  w.SetPosition(hidden, {0, 0, -1.0f});
  for (ObjectId id : {back, front, hidden}) w.SetCollider(id, RectCollider{1, 1});
  w.SetActive(hidden, false);
  Vec2 centre = cam.WorldToScreen({0, 0, 0});
  // The camera looks from negative z, so `hidden` at -1 is nearest but inactive, and the hit goes
  // to `front` at -0.5 before `back` at 0.
  EXPECT_EQ(w.Raycast(cam.ScreenRay(centre)), front);
  w.SetLocalScale(front, {0, 0, 0});  // a card shown at scale 0 cannot be hit
  EXPECT_EQ(w.Raycast(cam.ScreenRay(centre)), back);
  EXPECT_TRUE(w.Raycast(cam.ScreenRay({5, 5})).IsNull());
}

// Logs its Start and counts its fixed steps, so one component can show both the start order and
// the fixed rate. The log is held by reference and shared between instances.
class Counter : public Component {
 public:
  explicit Counter(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Start() override { log_.push_back("start " + name_); }
  void FixedUpdate() override { ++fixed; }
  bool UsesFixedUpdate() const override { return true; }
  int fixed = 0;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(Scene, GivenAScene_ThenEveryComponentIsRegisteredBeforeAnyStartAndFixedStepsFollowGameTime) {
  App app;
  std::vector<std::string> log;
  Counter* counter = nullptr;
  app.RegisterScene(1, [&](App& a) {
    ObjectId o = a.world().Create("o");
    // The pointer is used after another component is added and frames have run, so it relies on
    // the component keeping its address.
    counter = &a.world().AddComponent<Counter>(o, log, "first");
    a.world().AddComponent<Counter>(o, log, "second");
    log.push_back("registered");
  });
  app.LoadScene(1);
  app.Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"registered", "start first", "start second"}));
  app.clock().fixedStep = 0.02f;
  RunFor(app, 1.0f);
  // One second in steps of 0.02 s makes 50. The margin covers the frame run before the step was
  // set and the fact that 1/60 s is not a multiple of 0.02 s.
  EXPECT_NEAR(counter->fixed, 50, 2);
}

class Logs : public Component {
 public:
  Logs(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Update() override { log_.push_back(name_); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class Still : public Component {};  // the base Update

// On its second Update it adds a logging component on a new object and destroys `victim`.
class Spawns : public Component {
 public:
  Spawns(std::vector<std::string>& log, ObjectId victim) : log_(log), victim_(victim) {}
  void Update() override {
    log_.push_back("S");
    if (++calls_ != 2) return;
    // Both changes happen while the frame's updates are being run, which must neither run E early
    // nor disturb the components still in order.
    world().AddComponent<Logs>(world().Create("e"), log_, "E");
    world().Destroy(victim_);
  }

 private:
  std::vector<std::string>& log_;
  ObjectId victim_;
  int calls_ = 0;
};

TEST(Scene, GivenComponentsAddedDestroyedAndDeactivated_ThenEachActiveUpdateRunsOnceAFrameInOrder) {
  App app;
  std::vector<std::string> log;
  ObjectId c;
  app.RegisterScene(1, [&](App& a) {
    World& w = a.world();
    w.AddComponent<Logs>(w.Create("a"), log, "A");
    ObjectId b = w.Create("b");
    w.AddComponent<Still>(b);
    w.AddComponent<Logs>(b, log, "B");
    c = w.Create("c");
    w.AddComponent<Still>(c);
    w.AddComponent<Logs>(c, log, "C");
    w.AddComponent<Spawns>(w.Create("d"), log, b);
  });
  app.LoadScene(1);
  // Plays one frame and returns the letters logged in it, in order, so a missing, doubled or
  // misplaced update shows in the string.
  auto frame = [&] {
    log.clear();
    app.Step(kFrame);
    std::string out;
    for (const std::string& s : log) out += s;
    return out;
  };
  EXPECT_EQ(frame(), "ABCS");
  EXPECT_EQ(frame(), "ABCS");  // E is added and b destroyed after them
  EXPECT_EQ(frame(), "ACSE");  // E starts in the next frame
  app.world().SetActive(c, false);
  EXPECT_EQ(frame(), "ASE");
  app.world().SetActive(c, true);
  // Reactivating returns C to its old place before S, not to the end.
  EXPECT_EQ(frame(), "ACSE");
}

// A sequence started from a fixed step (or any callback of a frame) counts its waits from that
// frame: Wait(0) resumes in the next frame, never in the one that started it.
class StartsInFixedStep : public Component {
 public:
  void FixedUpdate() override {
    // A frame can hold several fixed steps, here of 0.01 s in 1/60 s, so without this guard later
    // ones would start more sequences and overwrite startFrame.
    if (started_) return;
    started_ = true;
    startFrame = Game()->clock().frame;
    Game()->sequences().Start(Resume());
  }
  bool UsesFixedUpdate() const override { return true; }
  // A member coroutine reaches its fields through the component, which therefore has to exist
  // until the sequence resumes.
  Seq Resume() {
    co_await Wait(0);
    resumeFrame = Game()->clock().frame;
  }
  App* app = nullptr;
  App* Game() const { return app; }
  uint64_t startFrame = 0, resumeFrame = 0;

 private:
  bool started_ = false;
};

TEST(Sequences, GivenASequenceStartedInAFixedStep_ThenWaitZeroResumesInTheNextFrame) {
  App app;
  app.clock().fixedStep = 0.01f;
  StartsInFixedStep* c = nullptr;
  app.RegisterScene(1, [&](App& a) {
    c = &a.world().AddComponent<StartsInFixedStep>(a.world().Create("o"));
    c->app = &a;
  });
  app.LoadScene(1);
  for (int i = 0; i < 5; ++i) app.Step(kFrame);
  // Still 0 would mean that no fixed step ran, and the next check would have nothing to compare.
  ASSERT_GT(c->startFrame, 0u);
  EXPECT_EQ(c->resumeFrame, c->startFrame + 1);
}

TEST(Touch, GivenAPressAndReleaseInOneFrame_ThenEachPhaseGetsItsOwnFrame) {
  App app;
  app.InjectPointer(PointerPhase::Began, {100, 100});
  // Both events are queued before any step. They are handed out one phase per frame, so code that
  // looks at the touch once a frame sees a quick tap begin and end; the third frame has no touch.
  app.InjectPointer(PointerPhase::Ended, {100, 100});
  app.Step(kFrame);
  ASSERT_EQ(app.input().TouchCount(), 1);
  EXPECT_EQ(app.input().GetTouch().phase, PointerPhase::Began);
  app.Step(kFrame);
  ASSERT_EQ(app.input().TouchCount(), 1);
  EXPECT_EQ(app.input().GetTouch().phase, PointerPhase::Ended);
  app.Step(kFrame);
  EXPECT_EQ(app.input().TouchCount(), 0);
}

}  // namespace
}  // namespace fs::eng
