/*
 * Builds the table scene in one pass: the camera, then objects whose components hold the game's
 * parts, then the views that draw them. Components are wired in two ways: places such as the seat
 * anchors are assigned to their fields here, while the table's code finds other components through
 * static pointers such as CardManager::cardManager. Registration stores the builder under the
 * scene's index, so the same pass runs when that scene is loaded.
 */
#include "shell/table_scene.h"

#include "auction/auction_scene.h"
#include "match/ads_panel.h"
#include "match/match_scene.h"
#include "shell/shared/bid_manager.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/game_context.h"
#include "shell/shared/plate_light.h"
#include "shell/shared/prompt_panels.h"
#include "shell/shared/play_manager.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "shell/system_monitor.h"
#include "shell/settings_panel.h"
#include "shell/table_views.h"
#include "table/card_deal.h"
#include "table/card_manager.h"
#include "table/collect_the_papers.h"
#include "table/computer_players.h"
#include "table/drag_and_drop.h"
#include "table/player1.h"

namespace fs {
namespace {

// World places of the table, in world units (x right, y up, z away from the camera).
constexpr eng::Vec3 kDeckSpot{0, 4.2f, 1.0f};
// Index is seat minus 1: seat 1 at the bottom, 2 at the right, 3 at the top, 4 at the left.
constexpr eng::Vec3 kSeatAnchor[4] = {{0, -2.6f, 0}, {7.6f, 4.0f, 0}, {0, 7.0f, 0}, {-7.6f, 4.0f, 0}};

// An object with no components, used only for its position; components keep its id and read the
// place from the world.
eng::ObjectId Point(eng::World& w, const char* name, eng::Vec3 at) {
  eng::ObjectId o = w.Create(name);
  w.SetPosition(o, at);
  return o;
}

}  // namespace

// At z = 0, 10 units ahead, the view is 2 * 10 * tan(26.8°), about 10.1 units high and, at 16:9,
// about 18 wide. That shows y from about -2.75 to 7.35 and x to about 9 on either side, so the
// four seat anchors fall inside the picture, the bottom one (y = -2.6) only just.
eng::Camera TableScene_Camera() {
  eng::Camera c;
  c.position = {0, 2.3f, -10};
  c.fovYDegrees = 53.6f;
  c.viewportWidth = 1280;
  c.viewportHeight = 720;
  return c;
}

void TableScene_Build(eng::App& app, const TableSceneOptions& options) {
  Game_SetApp(&app);
  app.camera() = TableScene_Camera();
  eng::World& w = app.world();

  eng::ObjectId shell = w.Create("Shell");
  // The start order matters: the language before the first-run defaults (the default names
  // depend on it), the defaults before every component that reads stored keys at its start.
  w.AddComponent<LanguageControl>(shell, options.turkish);
  w.AddComponent<SetPlayerPrefs>(shell);
  w.AddComponent<AudioControl>(shell);
  w.AddComponent<SetPanel>(shell);

  eng::ObjectId table = w.Create("CardManager");
  CardManager& cm = w.AddComponent<CardManager>(table);
  cm.wpStones = Point(w, "wpStones", kDeckSpot);
  cm.CreateDeck(w);
  // CreateDeck sets scale and rotation but no position, so the cards are stacked here; until a
  // deal moves them, CardsView draws just one of the pile.
  for (eng::ObjectId card : cm.AllCards()) w.SetPosition(card, kDeckSpot);
  w.AddComponent<CardManagerReset>(table);
  w.AddComponent<CardManagerStart>(table);

  // The same four objects go to the deal, the human's hand and the trick collection, so moving an
  // anchor moves the seat for all three.
  eng::ObjectId anchors[4];
  const char* anchorNames[4] = {"player1Pos", "player2Pos", "player3Pos", "player4Pos"};
  for (int i = 0; i < 4; ++i) anchors[i] = Point(w, anchorNames[i], kSeatAnchor[i]);
  // Seat 1 has no anchor here because SetIt places only the computer hands and leaves the human's
  // to Player1.
  DistributeCards& dist = w.AddComponent<DistributeCards>(table);
  dist.player2Pos = anchors[1];
  dist.player3Pos = anchors[2];
  dist.player4Pos = anchors[3];

  eng::ObjectId hand = w.Create("Player1");
  w.AddComponent<WayPoints>(hand).CreateAll(w);
  w.AddComponent<SetPos>(hand);
  Player1& p1 = w.AddComponent<Player1>(hand);
  p1.player1Pos = anchors[0];
  p1.player2Pos = anchors[1];
  p1.player3Pos = anchors[2];
  p1.player4Pos = anchors[3];

  eng::ObjectId auction = w.Create("BidManager");
  w.AddComponent<TenderManager>(auction);
  w.AddComponent<BidManager>(auction);
  w.AddComponent<TrumpManager>(auction);

  eng::ObjectId play = w.Create("PlayManager");
  CollectThePapers& collect = w.AddComponent<CollectThePapers>(play);
  collect.player1Pos = anchors[0];
  collect.player2Pos = anchors[1];
  collect.player3Pos = anchors[2];
  collect.player4Pos = anchors[3];
  w.AddComponent<PlayManager>(play);
  FinishTheGame& finish = w.AddComponent<FinishTheGame>(play);
  finish.player0Bg = w.Create("player0Bg");
  // Hidden from the start; CardManagerReset hides it again at every reset.
  w.SetActive(finish.player0Bg, false);

  // The seats' spots on the table: only x is read.
  eng::ObjectId input = w.Create("DragAndDrop");
  w.AddComponent<SetToTthrowPaper>(input);
  DragAndDrop& drag = w.AddComponent<DragAndDrop>(input);
  drag.WpDiscardedP1 = Point(w, "WpDiscardedP1", {0, 3.05f, 0});
  eng::ObjectId seats = w.Create("ComputerSeats");
  w.AddComponent<StartPlayer>(seats);
  w.AddComponent<Player2>(seats).WpDiscarded = Point(w, "WpDiscardedP2", {1.3f, 4.35f, 0});
  w.AddComponent<Player3>(seats).WpDiscarded = Point(w, "WpDiscardedP3", {0, 5.25f, 0});
  w.AddComponent<Player4>(seats).WpDiscarded = Point(w, "WpDiscardedP4", {-1.3f, 3.75f, 0});

  SoundControl_AddButton(w);
  AuctionScene_Add(w);
  MatchScene_Add(w);
  SettingsPanel_Add(w);
  AdsScene_Add(w);
  PromptPanels_Add(w);
  SystemMonitor_Add(w);

  // Added after the table's other game components, so they are already in the world when it
  // arrives.
  eng::ObjectId game = w.Create("StartTheGame");
  w.AddComponent<StartTheGame>(game);

  // Drawing order comes from each view's DrawLayer (-100, 10, 1000), not from the order of these
  // calls.
  eng::ObjectId views = w.Create("Views");
  w.AddComponent<FeltView>(views);
  w.AddComponent<CardsView>(views);
  w.AddComponent<SeatsView>(views);
  // The lit plates are static and outlive a scene, so a rebuilt table sets them afresh instead of
  // showing the last one's.
  PlateLight::LightOnly(1);
}

void TableScene_Register(eng::App& app, const TableSceneOptions& options) {
  // The options are captured by value: the lambda runs at a later scene load, when the caller's
  // object may be gone.
  app.RegisterScene(kSceneTable, [options](eng::App& a) { TableScene_Build(a, options); });
}

}  // namespace fs
