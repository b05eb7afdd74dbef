// The human's card input on the real table scene, driven by injected pointer events on the
// hand-driven clock: tap and drag picks, the legality test's two outcomes, the one-card-at-a-time
// guard, the input gates, and the normal and slammed throws with their commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/shared/plate_light.h"
#include "table/player1.h"
#include "table/rules/legality.h"
#include "table_fixture.h"
#include "tests/support/picture.h"

namespace fs {
namespace {

using eng::PointerPhase;
using test::kDragMode;
using test::kFrame;
using test::kTapMode;
using test::Picture;
using test::TableOptions;

struct Table : test::Table {
  Table(uint64_t seed, int mode, bool video = false)
      : test::Table(TableOptions{.seed = seed, .throwMode = mode, .video = video}) {}

  // A card of the rows whose legality is `legal`; null when there is none. With noTrump, only a
  // card of another suit than trump (a trump might slam).
  eng::ObjectId FindCard(bool legal, bool noTrump = true) {
    std::vector<Card> hand = HandCards();
    std::vector<Card> table = cm().Cards(cm().TableCardLst);
    for (eng::ObjectId o : HandObjects()) {
      Card c = cm().CardOf(o);
      if (noTrump && c.suit == trump()) continue;
      if (Play_IsLegal(c, hand, table, trump()) == legal) return o;
    }
    return {};
  }

  // Swaps two cards between the lists that hold them, each taking the other's place and look.
  void Swap(eng::ObjectId a, CardList& listA, eng::ObjectId b, CardList& listB) {
    std::replace(listA.begin(), listA.end(), a, b);
    std::replace(listB.begin(), listB.end(), b, a);
    eng::Transform ta = w().LocalTransform(a), tb = w().LocalTransform(b);
    w().SetLocalTransform(a, tb);
    w().SetLocalTransform(b, ta);
  }
  // Finds `want` in seat 2's or 3's hand; null when neither holds it.
  std::pair<eng::ObjectId, CardList*> FromComputers(const std::function<bool(Card)>& want) {
    for (int seat : {2, 3})
      for (eng::ObjectId o : cm().Hand(seat))
        if (want(cm().CardOf(o))) return {o, &cm().Hand(seat)};
    return {{}, nullptr};
  }
  CardList* RowOf(eng::ObjectId card) {
    for (CardList* r : Rows())
      if (std::find(r->begin(), r->end(), card) != r->end()) return r;
    return nullptr;
  }
  // Rearranges the human's hand: no card of `voidIn` (when given), and a copy of `want`. The
  // rows are laid out again. False when the computer hands cannot supply the cards.
  bool ArrangeHand(Card want, std::optional<Suit> voidIn) {
    if (voidIn) {
      for (eng::ObjectId o : HandObjects()) {
        if (cm().CardOf(o).suit != *voidIn) continue;
        auto [other, list] = FromComputers([&](Card c) { return c.suit != *voidIn && !(c == want); });
        if (!list) return false;
        Swap(o, *RowOf(o), other, *list);
      }
    }
    std::vector<Card> hand = HandCards();
    if (std::find(hand.begin(), hand.end(), want) == hand.end()) {
      auto [other, list] = FromComputers([&](Card c) { return c == want; });
      if (!list) return false;
      eng::ObjectId out = HandObjects().front();
      Swap(out, *RowOf(out), other, *list);
    }
    SetPos::setPos->SetIt(cm().player1Lst, false);
    Run(0.7f);
    return HumansTurn();
  }
  eng::ObjectId HandCard(Card c) {
    for (eng::ObjectId o : HandObjects())
      if (cm().CardOf(o) == c) return o;
    return {};
  }
  // The cards of the trick go back, hidden, into the hands of the seats that played them: the
  // human leads.
  void TakeTheTrickBack() {
    for (size_t i = 0; i < cm().TableCardLst.size(); ++i) {
      eng::ObjectId card = cm().TableCardLst[i];
      cm().Hand(playLog()[i].player).push_back(card);
      w().SetLocalScale(card, {0, 0, 0});
    }
    cm().TableCardLst.clear();
    playLog().clear();
    CollectThePapers::z = 0;
  }
};

// The first human turn from seed `first` on where `fits` holds; null when none of `tries` does.
std::unique_ptr<Table> FirstHumanTurn(int mode, const std::function<bool(Table&)>& fits, uint64_t first = 1,
                                      bool video = false, int tries = 40) {
  for (uint64_t seed = first; seed < first + uint64_t(tries); ++seed) {
    auto t = std::make_unique<Table>(seed, mode, video);
    if (!t->ToHumansTurn()) continue;
    if (fits(*t)) return t;
  }
  return nullptr;
}

// The first human turn of a seed where a computer seat has led, the human does not play the
// trick's fourth card, and the hand holds both a legal and an illegal card.
std::unique_ptr<Table> TableWithLegalAndIllegal(int mode, uint64_t firstSeed = 1) {
  auto t = FirstHumanTurn(
      mode,
      [](Table& c) {
        size_t onTable = c.cm().TableCardLst.size();
        return onTable >= 1 && onTable <= 2 && !c.FindCard(true).IsNull() && !c.FindCard(false).IsNull();
      },
      firstSeed);
  if (!t) ADD_FAILURE() << "no seed gives a hand with a legal and an illegal card";
  return t;
}

// ----- tap mode -------------------------------------------------------------------------------

TEST(HumanInputTap, GivenATapOnACard_ThenItLiftsByHalfUpAndHalfNearerIn02SecondsBeforeTheTest) {
  auto t = TableWithLegalAndIllegal(kTapMode);
  ASSERT_TRUE(t);
  eng::ObjectId card = t->FindCard(false);
  eng::Vec3 from = t->w().Position(card);
  t->Tap(card);
  int frames = 0;
  eng::Vec3 at = from;
  while (frames < 60) {
    t->Frame();
    ++frames;
    at = t->w().Position(card);
    if (at.y >= from.y + 0.5f - 1e-4f) break;
    EXPECT_GT(at.z, from.z - 0.5f + 1e-4f) << "still rising, frame " << frames;
  }
  EXPECT_NEAR(frames * kFrame, 0.2f, kFrame + 1e-4f);
  EXPECT_NEAR(at.x, from.x, 1e-5f);
  EXPECT_NEAR(at.y, from.y + 0.5f, 1e-4f);
  EXPECT_NEAR(at.z, from.z - 0.5f, 1e-4f);
  EXPECT_TRUE(t->input().b);
}

TEST(HumanInputTap, GivenALegalCard_ThenItLandsOnTheHumansSpotAndIsCommitted) {
  auto t = TableWithLegalAndIllegal(kTapMode);
  ASSERT_TRUE(t);
  eng::ObjectId card = t->FindCard(true);
  Card c = t->cm().CardOf(card);
  float depth = CollectThePapers::z;
  size_t onTable = t->cm().TableCardLst.size();
  t->Tap(card);
  ASSERT_TRUE(t->RunUntil([&] { return t->OnTable(card); }, 1.0f));
  // Checked in the frame of the commit, before seat 2 takes its turn.
  EXPECT_EQ(t->game().order, 2);
  EXPECT_FALSE(PlateLight::plateLit[0]);
  EXPECT_TRUE(PlateLight::plateLit[1]);
  EXPECT_FALSE(t->input().b);
  EXPECT_EQ(t->cm().TableCardLst.size(), onTable + 1);
  EXPECT_EQ(t->cm().TableCardLst.back(), card);
  const PlayOrderList& logged = PlayManager::playManager->playOrderList.back();
  EXPECT_EQ(logged.player, 1);
  EXPECT_EQ(logged.tag, c.suit);
  EXPECT_EQ(logged.name, c.value);
  EXPECT_FALSE(t->InRows(card));
  EXPECT_EQ(t->HandObjects().size(), 19u);
  eng::Vec3 at = t->w().Position(card);
  EXPECT_NEAR(at.x, t->w().Position(t->input().WpDiscardedP1).x, 1e-4f);
  EXPECT_GE(at.y, 2.8f);
  EXPECT_LE(at.y, 3.3f);
  EXPECT_NEAR(at.z, depth, 1e-5f);
  EXPECT_NEAR(CollectThePapers::z, depth - 0.1f, 1e-5f);
  float tilt = t->w().LocalRotation(card).z;
  EXPECT_EQ(tilt, float(int(tilt)));
  EXPECT_GE(tilt, -20.0f);
  EXPECT_LE(tilt, 19.0f);
}

TEST(HumanInputTap, GivenAnIllegalCard_ThenItReturnsExactlyAndTheNextTapMayPickAgain) {
  auto t = TableWithLegalAndIllegal(kTapMode);
  ASSERT_TRUE(t);
  eng::ObjectId bad = t->FindCard(false);
  eng::Vec3 from = t->w().Position(bad);
  t->Tap(bad);
  t->Run(0.2f);
  EXPECT_TRUE(t->input().b) << "busy while the card is tested and returning";
  t->Run(0.3f);
  EXPECT_EQ(t->w().Position(bad), from);
  EXPECT_TRUE(t->InRows(bad));
  EXPECT_FALSE(t->input().b);
  EXPECT_EQ(t->game().order, 1);
  EXPECT_EQ(t->HumanPlaysLogged(), 0);

  eng::ObjectId good = t->FindCard(true);
  t->Tap(good);
  ASSERT_TRUE(t->RunUntil([&] { return t->OnTable(good); }, 1.0f));
  EXPECT_EQ(t->HumanPlaysLogged(), 1);
}

TEST(HumanInputTap, GivenTheFingerMovesOrLiftsAfterTheTap_ThenNothingElseHappens) {
  auto t = TableWithLegalAndIllegal(kTapMode);
  ASSERT_TRUE(t);
  eng::ObjectId card = t->FindCard(false);
  eng::ObjectId other = t->FindCard(true);
  eng::Vec3 from = t->w().Position(card), otherFrom = t->w().Position(other);
  eng::Vec2 p = t->PointOn(card), q = t->PointOn(other);
  t->app.InjectPointer(PointerPhase::Began, p);
  t->Frame();
  t->app.InjectPointer(PointerPhase::Moved, q);
  t->Frame();
  EXPECT_NEAR(t->w().Position(card).x, from.x, 1e-5f) << "the tapped card does not follow the finger";
  t->app.InjectPointer(PointerPhase::Moved, {q.x, q.y - 200});
  t->Frame();
  t->app.InjectPointer(PointerPhase::Ended, {q.x, q.y - 200});
  t->Run(0.6f);
  EXPECT_EQ(t->w().Position(card), from);
  EXPECT_EQ(t->w().Position(other), otherFrom);
  EXPECT_EQ(t->HumanPlaysLogged(), 0);
  EXPECT_FALSE(t->input().b);
}

// Double clicks: a second press while the first card is lifting, tested, returning or flying
// starts nothing, and no card is lost (every frame checks all 80).
TEST(HumanInputTap, GivenASecondTapWhileACardIsOnItsWay_ThenOnlyOneCardIsPlayed) {
  struct Case {
    const char* name;
    bool firstLegal;
    bool sameCard;
    float secondAfter;  // seconds after the first tap; 0: the very next frames
  };
  const Case cases[] = {
      {"same card, consecutive frames", true, true, 0},
      {"other card, within the lift", true, false, 0.1f},
      {"other card, while the first flies", true, false, 0.3f},
      {"other card, while an illegal card returns", false, false, 0.3f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto t = TableWithLegalAndIllegal(kTapMode);
    ASSERT_TRUE(t);
    eng::ObjectId first = t->FindCard(k.firstLegal);
    eng::ObjectId second = first;
    if (!k.sameCard)
      for (eng::ObjectId o : t->HandObjects())
        if (o != first) second = o;
    eng::Vec3 secondFrom = t->w().Position(second);
    eng::Vec2 p = t->PointOn(first), q = t->PointOn(second);
    t->app.InjectPointer(PointerPhase::Began, p);
    t->app.InjectPointer(PointerPhase::Ended, p);
    if (k.secondAfter > 0) t->Run(k.secondAfter);
    t->app.InjectPointer(PointerPhase::Began, q);
    t->app.InjectPointer(PointerPhase::Ended, q);
    bool secondMoved = false;
    for (int i = 0; i < 60; ++i) {
      t->Frame();
      // Until the first card is committed: the commit lays the rows out again.
      if (!k.sameCard && !t->OnTable(first) && !(t->w().Position(second) == secondFrom)) secondMoved = true;
    }
    EXPECT_FALSE(secondMoved);
    EXPECT_EQ(t->HumanPlaysLogged(), k.firstLegal ? 1 : 0);
    EXPECT_EQ(t->HandObjects().size(), k.firstLegal ? 19u : 20u);
    EXPECT_TRUE(t->InRows(second) || (k.sameCard && t->OnTable(second)));
    EXPECT_FALSE(t->input().b);
  }
}

// ----- drag mode ------------------------------------------------------------------------------

TEST(HumanInputDrag, GivenATouchOnACard_ThenItJumpsUpAndFollowsWithItsGripOffset) {
  auto t = TableWithLegalAndIllegal(kDragMode);
  ASSERT_TRUE(t);
  eng::ObjectId card = t->FindCard(true);
  eng::Vec3 from = t->w().Position(card);
  eng::Vec2 p = t->PointOn(card);
  t->app.InjectPointer(PointerPhase::Began, p);
  t->Frame();
  eng::Vec3 lifted = t->w().Position(card);
  EXPECT_FLOAT_EQ(lifted.x, from.x);
  EXPECT_FLOAT_EQ(lifted.y, from.y + 0.5f);
  EXPECT_FLOAT_EQ(lifted.z, from.z - 0.5f);
  EXPECT_TRUE(t->input().dragging);

  const eng::Camera& cam = t->app.camera();
  float depth = lifted.z - cam.position.z;
  eng::Vec3 grip = lifted - cam.ScreenToWorld(p, depth);
  for (eng::Vec2 to : {eng::Vec2{p.x + 120, p.y - 90}, eng::Vec2{p.x - 300, p.y - 260}}) {
    t->app.InjectPointer(PointerPhase::Moved, to);
    t->Frame();
    eng::Vec3 at = t->w().Position(card);
    eng::Vec3 expected = cam.ScreenToWorld(to, depth) + grip;
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
    EXPECT_NEAR(at.z, lifted.z, 1e-5f) << "the card keeps its lifted depth";
  }
}

TEST(HumanInputDrag, GivenAReleaseAtTheLine_ThenTheCardGoesBackAndAboveItIsTested) {
  struct Case {
    const char* name;
    float releaseY;
    PointerPhase release;
    bool tested;
  };
  const Case cases[] = {
      {"released at exactly 0.5", 0.5f, PointerPhase::Ended, false},
      {"released at 0.51", 0.51f, PointerPhase::Ended, true},
      {"cancelled at 0.51", 0.51f, PointerPhase::Canceled, true},
      {"cancelled low", 0.2f, PointerPhase::Canceled, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto t = TableWithLegalAndIllegal(kDragMode);
    ASSERT_TRUE(t);
    eng::ObjectId card = t->FindCard(true);
    eng::Vec3 from = t->w().Position(card);
    eng::Vec2 p = t->PointOn(card);
    t->app.InjectPointer(PointerPhase::Began, p);
    t->Frame();
    eng::Vec2 up{p.x, p.y - 120};
    t->app.InjectPointer(PointerPhase::Moved, up);
    t->Frame();
    eng::Vec3 held = t->w().Position(card);
    t->w().SetPosition(card, {held.x, k.releaseY, held.z});  // the finger stops exactly there
    t->app.InjectPointer(k.release, up);
    t->Frame();
    EXPECT_FALSE(t->input().dragging);
    t->Run(0.4f);
    if (k.tested) {
      EXPECT_TRUE(t->OnTable(card));
      EXPECT_EQ(t->HumanPlaysLogged(), 1);
    } else {
      EXPECT_EQ(t->w().Position(card), from);
      EXPECT_TRUE(t->InRows(card));
      EXPECT_EQ(t->game().order, 1);
      EXPECT_EQ(t->HumanPlaysLogged(), 0);
    }
  }
}

TEST(HumanInputDrag, GivenADraggedLegalCard_ThenItLandsAtTheTiltItHadAtRelease) {
  auto t = TableWithLegalAndIllegal(kDragMode);
  ASSERT_TRUE(t);
  eng::ObjectId card = t->FindCard(true);
  float tilt = t->w().LocalRotation(card).z;
  eng::Vec2 p = t->PointOn(card);
  t->app.InjectPointer(PointerPhase::Began, p);
  t->app.InjectPointer(PointerPhase::Moved, {p.x, p.y - 250});
  t->app.InjectPointer(PointerPhase::Ended, {p.x, p.y - 250});
  ASSERT_TRUE(t->RunUntil([&] { return t->OnTable(card); }, 1.0f));
  EXPECT_NEAR(t->w().LocalRotation(card).z, tilt, 1e-4f);
}

TEST(HumanInputDrag, GivenADragThatStartsWhileTheReleasedCardIsOnItsWay_ThenItStartsNothing) {
  struct Case {
    const char* name;
    bool firstLegalAndHigh;  // released above the line and legal: it flies; else it returns
  };
  const Case cases[] = {{"the released card flies to the table", true},
                        {"the released card returns to the hand", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto t = TableWithLegalAndIllegal(kDragMode);
    ASSERT_TRUE(t);
    eng::ObjectId first = t->FindCard(true);
    eng::ObjectId second = t->FindCard(false);
    eng::Vec3 secondFrom = t->w().Position(second);
    eng::Vec2 p = t->PointOn(first), q = t->PointOn(second);
    eng::Vec2 release = k.firstLegalAndHigh ? eng::Vec2{p.x, p.y - 250} : p;
    t->app.InjectPointer(PointerPhase::Began, p);
    t->app.InjectPointer(PointerPhase::Moved, release);
    t->app.InjectPointer(PointerPhase::Ended, release);
    t->Frame();
    t->Frame();
    t->Frame();  // released in this frame
    ASSERT_FALSE(t->input().dragging);
    // The next touch, on another card, in the very next frames.
    t->app.InjectPointer(PointerPhase::Began, q);
    t->app.InjectPointer(PointerPhase::Moved, {q.x + 40, q.y - 200});
    t->app.InjectPointer(PointerPhase::Ended, {q.x + 40, q.y - 200});
    bool secondMoved = false;
    for (int i = 0; i < 60; ++i) {
      t->Frame();
      // Until the first card is committed: the commit lays the rows out again.
      if (!t->OnTable(first) && !(t->w().Position(second) == secondFrom)) secondMoved = true;
    }
    EXPECT_FALSE(secondMoved);
    EXPECT_TRUE(t->InRows(second));
    EXPECT_EQ(t->HumanPlaysLogged(), k.firstLegalAndHigh ? 1 : 0);
    EXPECT_FALSE(t->input().dragBusy);
  }
}

// ----- gates ----------------------------------------------------------------------------------

TEST(HumanInputGate, GivenAPanelOpenOrNotTheHumansTurnOrATrickCard_ThenATouchDoesNothing) {
  enum class Situation { PanelOpen, NotTheTurn, TrickCard };
  struct Case {
    const char* name;
    int mode;
    Situation situation;
  };
  const Case cases[] = {
      {"tap, panel open", kTapMode, Situation::PanelOpen},
      {"drag, panel open", kDragMode, Situation::PanelOpen},
      {"tap, a computer seat's turn", kTapMode, Situation::NotTheTurn},
      {"drag, a computer seat's turn", kDragMode, Situation::NotTheTurn},
      {"tap, on the led card", kTapMode, Situation::TrickCard},
      {"drag, on the led card", kDragMode, Situation::TrickCard},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::unique_ptr<Table> t;
    for (uint64_t seed = 3; seed < 43 && !t; ++seed) {
      auto c = std::make_unique<Table>(seed, k.mode);
      if (k.situation == Situation::NotTheTurn) {
        // Trick play has begun and a computer seat, the declarer, is about to lead; the
        // declarations panel has closed.
        if (!c->ToTrickPlay() || c->game().order == 1) continue;
        if (!c->RunUntil([&] { return c->PanelsAway(); }, 1.0f) || !c->cm().TableCardLst.empty()) continue;
      } else {
        if (!c->ToHumansTurn()) continue;
        if (k.situation == Situation::TrickCard && c->cm().TableCardLst.empty()) continue;
      }
      t = std::move(c);
    }
    ASSERT_TRUE(t) << "no seed fits";
    if (k.situation == Situation::NotTheTurn) {
      ASSERT_TRUE(t->game().gameState);
      ASSERT_NE(t->game().order, 1);
    }
    if (k.situation == Situation::PanelOpen) SetPanel::Open();
    eng::ObjectId target =
        k.situation == Situation::TrickCard ? t->cm().TableCardLst.front() : t->HandObjects().front();
    eng::Vec2 p = t->PointOn(target);
    ASSERT_EQ(t->w().Raycast(t->app.camera().ScreenRay(p)), target);
    eng::Vec3 from = t->w().Position(target);
    CardList hand = t->HandObjects();
    std::vector<eng::Vec3> handAt;
    for (eng::ObjectId o : hand) handAt.push_back(t->w().Position(o));
    t->app.InjectPointer(PointerPhase::Began, p);
    t->app.InjectPointer(PointerPhase::Moved, {p.x, p.y - 200});
    t->app.InjectPointer(PointerPhase::Ended, {p.x, p.y - 200});
    t->Run(0.1f);
    EXPECT_EQ(t->w().Position(target), from);
    EXPECT_FALSE(t->input().b);
    EXPECT_FALSE(t->input().dragging);
    SetPanel::Close();
    if (k.situation == Situation::NotTheTurn) {
      ASSERT_TRUE(t->ToHumansTurn());
    }
    t->Run(0.5f);
    for (size_t i = 0; i < hand.size(); ++i) EXPECT_EQ(t->w().Position(hand[i]), handAt[i]) << "card " << i;
    EXPECT_EQ(t->HumanPlaysLogged(), 0);
    EXPECT_EQ(t->game().order, 1);
  }
}

// ----- the throw --------------------------------------------------------------------------------

enum class Lead { OtherSuit, Human };

// The trump 11 of the deal, the card slammed below.
Card TrumpAce(Table& t) { return {t.trump(), 11}; }

// The first human turn of a seed where the trump 11 can be made legal and certain to win, with
// the human not playing the trick's fourth card: with another suit led (and no trump 11 on the
// table), the hand is made void in it; or the trick's cards are taken back so that the human
// leads.
std::unique_ptr<Table> TableToThrow(int mode, Lead lead, bool video = false) {
  for (uint64_t seed = 1; seed < 60; ++seed) {
    auto t = std::make_unique<Table>(seed, mode, video);
    if (!t->ToHumansTurn()) continue;
    CardManager& cm = t->cm();
    Card card = TrumpAce(*t);
    std::optional<Suit> voidIn;
    if (lead == Lead::OtherSuit) {
      if (cm.TableCardLst.empty() || cm.TableCardLst.size() > 2) continue;
      Card led = cm.CardOf(cm.TableCardLst.front());
      std::vector<Card> table = cm.Cards(cm.TableCardLst);
      if (led.suit == card.suit || std::find(table.begin(), table.end(), card) != table.end()) continue;
      voidIn = led.suit;
    } else {
      t->TakeTheTrickBack();
    }
    if (!t->ArrangeHand(card, voidIn)) continue;
    std::vector<Card> hand = t->HandCards();
    std::vector<Card> table = cm.Cards(cm.TableCardLst);
    if (!Play_IsLegal(card, hand, table, t->trump())) continue;
    return t;
  }
  ADD_FAILURE() << "no seed fits";
  return nullptr;
}

struct Flight {
  float minZ = 1e9f;
  int framesToMinZ = 0;   // frames from the pick to the nearest point
  int framesToCommit = 0; // frames from the pick to the commit
  int framesToDust = 0;   // frames from the pick to the first dust; 0 without dust
  eng::Vec3 landed;
};

Flight Follow(Table& t, eng::ObjectId card) {
  Flight f;
  for (int i = 1; i <= 120; ++i) {
    t.Frame();
    float z = t.w().Position(card).z;
    if (z < f.minZ - 1e-6f) f.minZ = z, f.framesToMinZ = i;
    if (!f.framesToDust && t.input().dustPs.HasLiveParticles()) f.framesToDust = i;
    if (t.OnTable(card)) {
      f.framesToCommit = i;
      f.landed = t.w().Position(card);
      break;
    }
  }
  return f;
}

TEST(HumanInputThrow, GivenATrumpCertainToWin_ThenItSlamsTowardTheCameraDropsAndCommits02SecondsAfterTheDrop) {
  struct Case {
    const char* name;
    int mode;
    Lead lead;
  };
  const Case cases[] = {{"tap, another suit led, the hand void in it", kTapMode, Lead::OtherSuit},
                        {"drag, the human leads", kDragMode, Lead::Human}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto t = TableToThrow(k.mode, k.lead);
    ASSERT_TRUE(t);
    const Card ace = TrumpAce(*t);
    eng::ObjectId card = t->HandCard(ace);
    ASSERT_FALSE(card.IsNull());
    float depth = CollectThePapers::z;
    eng::Vec2 p = t->PointOn(card);
    t->app.InjectPointer(PointerPhase::Began, p);
    if (k.mode == kDragMode) t->app.InjectPointer(PointerPhase::Moved, {p.x, p.y - 250});
    t->app.InjectPointer(PointerPhase::Ended, {p.x, k.mode == kDragMode ? p.y - 250 : p.y});
    Flight f = Follow(*t, card);
    ASSERT_GT(f.framesToCommit, 0);
    EXPECT_NEAR(f.minZ, -4.0f, 1e-4f);
    // The flight ends at its nearest point; the drop takes 0.1 s and the commit waits 0.2 s from
    // the drop's start, so the dust comes about halfway.
    float commitAfterDrop = float(f.framesToCommit - f.framesToMinZ) * kFrame;
    EXPECT_NEAR(commitAfterDrop, 0.2f, 1.5f * kFrame);
    ASSERT_GT(f.framesToDust, 0);
    EXPECT_NEAR(float(f.framesToDust - f.framesToMinZ) * kFrame, 0.1f, 1.5f * kFrame);
    EXPECT_NEAR(f.landed.z, depth, 1e-5f);
    EXPECT_NEAR(f.landed.x, t->w().Position(t->input().WpDiscardedP1).x, 1e-4f);
    EXPECT_NEAR(CollectThePapers::z, depth - 0.1f, 1e-5f);
    EXPECT_EQ(t->game().order, 2);
    EXPECT_EQ(PlayManager::playManager->playOrderList.back().player, 1);
    EXPECT_NEAR(t->input().dustPs.position.z, depth, 1e-5f);
    EXPECT_FALSE(t->input().b);
    EXPECT_FALSE(t->input().dragBusy);
    t->Run(1.5f);
    EXPECT_FALSE(t->input().dustPs.HasLiveParticles()) << "the puff settles";
  }
}

TEST(HumanInputThrow, GivenANonTrumpThatWins_ThenItIsThrownNormallyWithoutSlam) {
  // The led suit's ace, the led suit not trump: legal, and it beats the led card unless that is
  // an ace too.
  Card ace{};
  auto t = FirstHumanTurn(kTapMode, [&](Table& c) {
    if (c.cm().TableCardLst.empty()) return false;
    Card led = c.cm().CardOf(c.cm().TableCardLst.front());
    if (led.suit == c.trump() || led.value == 11) return false;
    ace = Card{led.suit, 11};
    if (!c.ArrangeHand(ace, std::nullopt)) return false;
    return Play_IsLegal(ace, c.HandCards(), c.cm().Cards(c.cm().TableCardLst), c.trump());
  }, 1, false, 60);
  ASSERT_TRUE(t);
  eng::ObjectId card = t->HandCard(ace);
  float depth = CollectThePapers::z;
  eng::Vec3 from = t->w().Position(card);
  t->Tap(card);
  Flight f = Follow(*t, card);
  ASSERT_GT(f.framesToCommit, 0);
  EXPECT_NEAR(f.minZ, from.z - 0.5f, 1e-4f) << "no nearer than the lift";
  EXPECT_EQ(f.framesToDust, 0);
  EXPECT_NEAR(f.landed.z, depth, 1e-5f);
  // Lift 0.2 s, flight 0.2 s, commit on the next frame.
  EXPECT_NEAR(float(f.framesToCommit) * kFrame, 0.4f, 2.5f * kFrame);
}

TEST(HumanInputThrow, GivenTheFourthCardOfATrick_ThenTheTurnIsZeroAndThePlatesStay) {
  auto t = TableWithLegalAndIllegal(kTapMode);
  ASSERT_TRUE(t);
  // The human plays last: the seats before the trick's leader, from seat 2 on, put their cards
  // on the table before the cards already there.
  CardManager& cm = t->cm();
  int leader = t->Leader();
  ASSERT_GE(leader, 3);
  auto& log = t->playLog();
  for (int seat = leader - 1; seat >= 2; --seat) {
    eng::ObjectId o = cm.Hand(seat).front();
    cm.Hand(seat).erase(cm.Hand(seat).begin());
    cm.TableCardLst.insert(cm.TableCardLst.begin(), o);
    Card c = cm.CardOf(o);
    log.insert(log.begin(), PlayOrderList{seat, c.suit, c.value});
    t->w().SetLocalScale(o, kCardRestScale);
    t->w().SetPosition(o, {seat == 2 ? 1.3f : 0.0f, seat == 2 ? 4.35f : 5.25f, CollectThePapers::z});
    CollectThePapers::z -= 0.1f;
  }
  ASSERT_EQ(cm.TableCardLst.size(), 3u);
  eng::ObjectId card = t->FindCard(true, /*noTrump=*/false);
  ASSERT_FALSE(card.IsNull());
  std::array<bool, 4> plates = PlateLight::plateLit;
  t->Tap(card);
  ASSERT_TRUE(t->RunUntil([&] { return t->OnTable(card); }, 1.5f));
  EXPECT_EQ(cm.TableCardLst.size(), 4u);
  EXPECT_EQ(t->game().order, 0);
  EXPECT_EQ(PlateLight::plateLit, plates);
  EXPECT_FALSE(t->input().b);
}

// A deal abandoned while the human's card is on its way: nothing of the old throw acts on the
// new deal, and the input takes the new deal's first pick.
TEST(HumanInputThrow, GivenARedealWhileTheCardIsOnItsWay_ThenTheOldThrowNeverCommits) {
  struct Case {
    const char* name;
    bool slam;
    float redealAfter;  // seconds after the tap
  };
  const Case cases[] = {
      {"during the lift", false, 0.1f},
      {"during the flight", false, 0.3f},
      {"during the slam's flight", true, 0.5f},
      {"between the slam's drop and its commit", true, 0.78f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto t = k.slam ? TableToThrow(kTapMode, Lead::OtherSuit) : TableWithLegalAndIllegal(kTapMode);
    ASSERT_TRUE(t);
    eng::ObjectId card = k.slam ? t->HandCard(TrumpAce(*t)) : t->FindCard(true);
    t->Tap(card);
    t->Run(k.redealAfter);
    ASSERT_FALSE(t->OnTable(card));
    t->game().ReDistributionAgain();
    // The new deal's auction, then its first human turn, whoever leads.
    ASSERT_TRUE(t->ToHumansTurn());
    EXPECT_EQ(t->HumanPlaysLogged(), 0);
    // Only the new trick's cards are on the table: those of the seats from the leader to seat 4.
    int leader = t->Leader();
    EXPECT_EQ(t->cm().TableCardLst.size(), leader == 0 ? 0u : size_t(5 - leader));
    EXPECT_EQ(t->playLog().size(), t->cm().TableCardLst.size());
    EXPECT_EQ(leader == 0 ? 1 : leader, t->Declarer());
    EXPECT_TRUE(t->input().CardInFlight().IsNull());
    EXPECT_FALSE(t->input().b);
    EXPECT_EQ(t->HandObjects().size(), 20u);
    eng::ObjectId next = t->FindCard(true, /*noTrump=*/false);
    ASSERT_FALSE(next.IsNull());
    t->Tap(next);
    ASSERT_TRUE(t->RunUntil([&] { return t->OnTable(next); }, 1.5f));
    EXPECT_EQ(t->HumanPlaysLogged(), 1);
  }
}

// ----- the play mode --------------------------------------------------------------------------

TEST(HumanInputMode, GivenTheStoredMode_ThenItIsReadAtStartAndSetItAppliesFromTheNextTouch) {
  for (int stored : {kTapMode, kDragMode}) {
    SCOPED_TRACE(stored);
    Table t(1, stored);
    t.Frame();
    EXPECT_EQ(SetToTthrowPaper::setToTthrowPaper->GetIt(), stored);
  }

  // Switching from tap to drag: the next touch drags.
  auto t = TableWithLegalAndIllegal(kTapMode);
  ASSERT_TRUE(t);
  SetToTthrowPaper::setToTthrowPaper->SetIt(2);
  EXPECT_EQ(t->app.store()->GetInt("ToTthrowPaper"), 2);
  eng::ObjectId card = t->FindCard(true);
  eng::Vec3 from = t->w().Position(card);
  t->app.InjectPointer(PointerPhase::Began, t->PointOn(card));
  t->Frame();
  EXPECT_TRUE(t->input().dragging);
  EXPECT_FLOAT_EQ(t->w().Position(card).y, from.y + 0.5f);
}

// ----- how it looks ---------------------------------------------------------------------------

std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("FOURSEAT_SHOT_DIR");
  std::filesystem::path base = dir ? std::filesystem::path(dir) : std::filesystem::path(::testing::TempDir());
  return (base / name).string();
}

// The card is drawn where it lies: most of its face, as the camera shows it, is its cream ground.
void ExpectCardDrawn(Table& t, const std::string& path, eng::ObjectId card) {
  Picture shot(path);
  ASSERT_TRUE(shot.Loaded()) << path;
  eng::Vec3 c = t.w().Position(card);
  eng::Vec2 a = eng::Video::WorldToReference(t.app.camera(), {c.x - 0.35f, c.y + 0.45f, c.z});
  eng::Vec2 b = eng::Video::WorldToReference(t.app.camera(), {c.x + 0.35f, c.y - 0.45f, c.z});
  EXPECT_GT(shot.Share(int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y), test::IsCream), 0.3) << path;
}

TEST(HumanInputLook, GivenALiftedADraggedAndASlammedCard_ThenEachIsDrawnWhereItLies) {
  {
    Table t(5, kTapMode, /*video=*/true);
    ASSERT_TRUE(t.ToHumansTurn());
    eng::ObjectId card = t.FindCard(false);
    if (card.IsNull()) card = t.HandObjects().front();
    t.Tap(card);
    t.Run(0.2f);
    std::string path = ShotPath("human_input_lifted.png");
    EXPECT_TRUE(t.app.SaveScreenshot(path));
    ExpectCardDrawn(t, path, card);
  }
  {
    Table t(5, kDragMode, /*video=*/true);
    ASSERT_TRUE(t.ToHumansTurn());
    eng::ObjectId card = t.HandObjects()[3];
    eng::Vec2 p = t.PointOn(card);
    t.app.InjectPointer(PointerPhase::Began, p);
    t.app.InjectPointer(PointerPhase::Moved, {p.x + 60, p.y - 180});
    t.Run(0.1f);
    std::string path = ShotPath("human_input_dragged.png");
    EXPECT_TRUE(t.app.SaveScreenshot(path));
    ExpectCardDrawn(t, path, card);
  }
  {
    auto t = TableToThrow(kTapMode, Lead::OtherSuit, /*video=*/true);
    ASSERT_TRUE(t);
    eng::ObjectId ace = t->HandCard(TrumpAce(*t));
    t->Tap(ace);
    // Lift until 0.2 s, flight until 0.7 s, drop until 0.8 s, then the dust.
    float shown = 0;
    for (float at : {0.5f, 0.68f, 0.9f, 1.1f}) {
      t->Run(at - shown);
      shown = at;
      std::string path = ShotPath("human_input_slam_" + std::to_string(int(at * 100)) + ".png");
      EXPECT_TRUE(t->app.SaveScreenshot(path));
      ExpectCardDrawn(*t, path, ace);
    }
  }
}

}  // namespace
}  // namespace fs
