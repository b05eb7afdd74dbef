/*
 * Runs the table scene under program control: it steps frames, plays seat 1 through injected
 * pointer events and checks where the cards are. The constructor prepares the store, the random
 * seed and the observer before it loads the scene, so the first deal already depends on them.
 * Playing a card only queues input; Run or RunUntil must then step the frames that carry it out.
 * The observer, the table depth and the components' static pointers are shared by the whole
 * process, so two harnesses alive at once would disturb each other.
 */
#include "shell/table_harness.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "auction/rules/card_choice.h"
#include "common/game_observer.h"
#include "engine/kv_store.h"
#include "engine/video.h"
#include "match/bet_panel.h"
#include "shell/shared/game_context.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "shell/table_scene.h"
#include "table/card_manager.h"
#include "table/collect_the_papers.h"
#include "table/drag_and_drop.h"

namespace fs {
namespace {

// The human's hand: the three rows in row order.
CardList HumanRows(const CardManager& cm) {
  // PlaySeat1 uses the chosen index on this same list, so the order must stay the same between the
  // choice and the lookup.
  CardList all;
  for (const CardList* row : {&cm.player1TopLst, &cm.player1MiddleLst, &cm.player1BottomLst})
    all.insert(all.end(), row->begin(), row->end());
  return all;
}

}  // namespace

TableHarness::TableHarness(const TableHarnessOptions& o) {
  if (o.video) {
    eng::VideoConfig config;
    config.headless = true;
    config.width = o.width;
    config.height = o.height;
    // A failure is recorded and setup goes on; the caller has to look at setupError.
    if (!app.InitVideo(config, &setupError)) setupError = "no headless video: " + setupError;
    app.SetDrawFrames(false);  // screenshots draw for themselves
  }
  if (o.storeFile.empty()) {
    app.SetStore(eng::KvStore::OpenInMemory());
  } else {
    eng::StoreOpenReport report;
    app.SetStore(eng::KvStore::Open(o.storeFile, &report));
    // An earlier video error is kept, so setupError names the first failure.
    if (!report.ok && setupError.empty()) setupError = report.error;
  }
  // Runs on the opened store before the scene loads, so the scene finds whatever it wrote.
  if (o.before) o.before(*app.store());
  app.rng().Seed(o.seed);
  // The table depth is a class-wide value: a table that an earlier one left in the middle of a
  // trick has lowered it, and only a trick's collection or a deal's reset brings it back.
  CollectThePapers::z = 0;
  Game_SetObserver(o.observer);
  TableSceneOptions scene;
  scene.turkish = o.turkish;
  TableScene_Register(app, scene);
  if (o.loadScene) app.LoadScene(kSceneTable);
}

TableHarness::~TableHarness() { Game_SetObserver(nullptr); }

void TableHarness::Run(float seconds, float dt) {
  // Adding a half rounds to the nearest frame count, so a quotient of 59.999 still gives 60
  // frames; 1 s at 0.3 s gives 3. dt must be above 0.
  for (int i = 0; i < int(seconds / dt + 0.5f); ++i) Frame(dt);
}

// The condition is tested before each frame and once more after the time is up, so one met by the
// last frame still counts. A dt of 0 or less lets NextStep choose each step.
bool TableHarness::RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
  double end = app.clock().time + maxSeconds;
  while (app.clock().time < end) {
    if (pred()) return true;
    Frame(dt > 0 ? dt : NextStep());
  }
  return pred();
}

float TableHarness::NextStep() const {
  float next = app.NextWakeDelay();
  // A wake due in 0.2 s gives a step of 0.2001 s, just past it; one due in 3 s is cut to 0.5 s,
  // and one due now gives 1/120 s.
  return next <= 0 ? 1.0f / 120.0f : std::min(next + 1e-4f, 0.5f);
}

bool TableHarness::Seat1Ready() {
  StartTheGame* game = StartTheGame::startTheGame;
  DragAndDrop* input = DragAndDrop::dragAndDrop;
  if (!game || !input || !game->gameState || game->order != 1 || SetPanel::openPnl) return false;
  // Queued input counts as not ready, so a second PlaySeat1 before the next frame cannot play
  // twice.
  return !input->b && !input->dragBusy && !input->dragging && input->CardInFlight().IsNull() && !app.input().HasQueued() &&
         app.tweens().ActiveCount() == 0;
}

// True means the pointer events were queued, not that the card has been played.
bool TableHarness::PlaySeat1(bool drag) {
  if (!Seat1Ready()) return false;
  CardManager& cm = Required(CardManager::cardManager);
  CardList hand = HumanRows(cm);
  if (hand.empty()) return false;
  int pick = CardChoice_Find(cm.Cards(hand), cm.Cards(cm.TableCardLst), Required(TrumpManager::trumpManager).trump);
  // Without a usable choice the first card of the hand is played.
  if (pick < 0 || size_t(pick) >= hand.size()) pick = 0;
  eng::ObjectId card = hand[size_t(pick)];
  // The card's upper left corner, which neither the next card of its row nor the next row covers.
  eng::Vec3 at = app.world().Position(card);
  // A card at (1, -2) is touched at (0.75, -1.55).
  eng::Vec2 p = app.camera().WorldToScreen({at.x - 0.25f, at.y + 0.45f, at.z});
  app.InjectPointer(eng::PointerPhase::Began, p);
  eng::Vec2 to = p;
  if (drag) {
    to = app.camera().WorldToScreen({0, 2.2f, at.z});  // over the release line
    app.InjectPointer(eng::PointerPhase::Moved, to);
  }
  // Without a drag the pointer lifts where it went down, which makes a tap.
  app.InjectPointer(eng::PointerPhase::Ended, to);
  return true;
}

// Tries the centre, then four points toward the edges, and returns the first whose ray hits this
// very card; nullopt when other objects cover all five.
std::optional<eng::Vec2> TableHarness::VisiblePoint(eng::ObjectId card) {
  eng::Vec3 at = app.world().Position(card);
  const eng::Vec3 tries[] = {{0, 0, 0}, {0, 0.45f, 0}, {-0.3f, 0.45f, 0}, {0.3f, 0.45f, 0}, {0, -0.3f, 0}};
  for (eng::Vec3 d : tries) {
    eng::Vec2 p = app.camera().WorldToScreen(at + d);
    if (app.world().Raycast(app.camera().ScreenRay(p)) == card) return p;
  }
  return std::nullopt;
}

// An empty answer means no problem was found, or that the table's managers do not exist yet.
std::string TableHarness::CardProblem() const {
  const CardManager* cm = CardManager::cardManager;
  const CollectThePapers* cp = CollectThePapers::collectThePapers;
  if (!cm || !cp) return {};
  // A card is seen in this check when its mark holds this check's stamp: nothing to clear
  // between checks, which run every frame.
  static std::vector<uint32_t> mark;
  static uint32_t stamp = 0;
  // When the counter wraps to 0, the value of an unmarked card, old marks could match again, so
  // they are cleared and counting restarts at 1.
  if (++stamp == 0) {
    mark.assign(mark.size(), 0);
    stamp = 1;
  }
  size_t count = 0;
  std::string problem;
  auto add = [&](const CardList& l, const char* name) {
    count += l.size();
    for (eng::ObjectId o : l) {
      if (o.index >= mark.size()) mark.resize(o.index + 1, 0);
      if (mark[o.index] == stamp) {
        if (problem.empty()) problem = std::string("a card is in two lists (") + name + ")";
      } else {
        mark[o.index] = stamp;
      }
    }
  };
  add(cm->CardLst, "pile");
  add(cm->player1Lst, "hand 1");
  add(cm->player1TopLst, "top row");
  add(cm->player1MiddleLst, "middle row");
  add(cm->player1BottomLst, "bottom row");
  add(cm->player2Lst, "hand 2");
  add(cm->player3Lst, "hand 3");
  add(cm->player4Lst, "hand 4");
  add(cm->TableCardLst, "table");
  add(cp->collectLst, "collected");
  if (!problem.empty()) return problem;
  eng::ObjectId flying;
  if (const DragAndDrop* dd = DragAndDrop::dragAndDrop) flying = dd->CardInFlight();
  if (!flying.IsNull()) {
    if (flying.index < mark.size() && mark[flying.index] == stamp) return "the card in flight is still in a list";
    // A card in flight belongs to no list, so 79 listed cards and this one make the full 80.
    ++count;
  }
  const StartTheGame* game = StartTheGame::startTheGame;
  const BetPanel* bet = BetPanel::betPanel;
  bool betweenMatches = bet && bet->betPnl && bet->betPnl->IsShown();
  // The total is checked only once a deal has started and while the bet panel is hidden; the
  // duplicate checks above apply regardless.
  if (game && game->DealsStarted() > 0 && count != size_t(kDeckSize) && !betweenMatches)
    return "only " + std::to_string(count) + " of the 80 cards are in the table's lists";
  return {};
}

}  // namespace fs
