// The game from its launch scene on the simulated clock: a real settings file and a real hosted
// database (the embedded file, or a given server) in a temporary data folder, the program's
// services, the launch, check and table scenes, and the player's presses through the pointer.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "common/log.h"
#include "engine/app.h"
#include "engine/kv_store.h"
#include "engine/video.h"
#include "platform/network.h"
#include "shell/game_services.h"
#include "shell/shared/prefs_keys.h"
#include "shell/startup_scenes.h"
#include "shell/table_scene.h"

namespace fs::test {

namespace stdfs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

inline stdfs::path FreshDir(const std::string& name) {
  static int count = 0;
  stdfs::path d = stdfs::temp_directory_path() /
                  ("fourseat-startup-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(++count));
  stdfs::remove_all(d);
  stdfs::create_directories(d);
  return d;
}

// Every row of the embedded hosted file (or another file of its layout) under `prefix`, by path (texts and integers as text).
inline std::map<std::string, std::string> HostedRows(const stdfs::path& dir, const std::string& prefix,
                                                     const char* file = "hosted.db") {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dir / file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT path, value, typeof(value) FROM nodes WHERE path LIKE ?1 || '%'", -1, &st,
                         nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, prefix.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      std::string value = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      if (type == "integer") value.insert(value.begin(), '#');
      rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = value;
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// An integer as HostedRows gives it.
inline std::string StoredNumber(int64_t n) {
  std::string text = std::to_string(n);
  text.insert(text.begin(), '#');
  return text;
}

// How many records (children) the rows hold under `path` ("deviceinfo").
inline int RecordCount(const std::map<std::string, std::string>& rows, const std::string& path) {
  std::set<std::string> keys;
  for (const auto& [p, v] : rows) {
    if (p.rfind(path + "/", 0) != 0) continue;
    std::string rest = p.substr(path.size() + 1);
    keys.insert(rest.substr(0, rest.find('/')));
  }
  return int(keys.size());
}

// Plants values in the embedded hosted file before the game starts: path -> fields.
inline void Plant(const stdfs::path& dir, const std::string& path, HostedFields fields) {
  HostedOptions o;
  o.dataDir = dir;
  HostedDatabase db(o);
  ASSERT_TRUE(db.UpdateChildren(path, std::move(fields)));
  ASSERT_TRUE(db.Flush(std::chrono::seconds(5)));
}

// The network as the check sees it, for the life of a test scope.
class FakeNetwork {
 public:
  explicit FakeNetwork(bool reachable) : reachable_(std::make_shared<bool>(reachable)) {
    previous_ = eng::Network_SetProbe([r = reachable_] { return *r; });
  }
  ~FakeNetwork() { eng::Network_SetProbe(previous_); }
  void Set(bool reachable) { *reachable_ = reachable; }

 private:
  std::shared_ptr<bool> reachable_;
  eng::NetworkProbe previous_;
};

struct GameOptions {
  stdfs::path dir;          // the data folder; empty: a fresh one
  std::string server;       // the hosted database's server; "": the embedded file
  bool devMode = true;
  bool turkish = false;
  bool video = false;       // pictures (screenshots)

  GameOptions& In(stdfs::path d) { dir = std::move(d); return *this; }
  GameOptions& Server(std::string s) { server = std::move(s); return *this; }
  GameOptions& Device() { devMode = false; return *this; }
  GameOptions& Turkish(bool t = true) { turkish = t; return *this; }
  GameOptions& Video() { video = true; return *this; }
};

struct Game {
  stdfs::path dir;
  eng::App app;
  std::unique_ptr<GameServices> services;
  std::vector<std::string> log;
  LogSink previousSink;

  explicit Game(GameOptions o = GameOptions()) {
    dir = o.dir.empty() ? FreshDir("game") : o.dir;
    previousSink = Log_SetSink([this](LogLevel, std::string_view tag, std::string_view m) {
      log.push_back(std::string(tag) + ": " + std::string(m));
    });
    if (o.video) {
      eng::VideoConfig config;
      config.headless = true;
      std::string error;
      EXPECT_TRUE(app.InitVideo(config, &error)) << error;
    }
    eng::StoreOpenReport report;
    app.SetStore(eng::KvStore::Open(dir / "settings.db", &report));
    EXPECT_TRUE(report.ok) << report.error;
    GameServicesOptions s;
    s.dataDir = dir;
    s.server = o.server;
    s.devMode = o.devMode;
    s.turkish = o.turkish;
    services = std::make_unique<GameServices>(app, s);
    TableScene_Register(app, {o.turkish});
  }
  ~Game() {
    services.reset();
    Log_SetSink(previousSink);
  }
  void Launch() { app.LoadScene(kSceneLaunch); }

  void Frame() {
    services->WaitForAnswers();
    app.Step(kFrame);
  }
  void Run(float seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) Frame();
  }
  bool RunUntil(const std::function<bool()>& pred, float maxSeconds) {
    double end = app.clock().time + maxSeconds;
    while (app.clock().time < end && !app.QuitRequested()) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }
  bool AtTable() { return app.CurrentScene() == kSceneTable; }
  FirebaseDeviceControl& check() { return Required(FirebaseDeviceControl::firebaseDeviceControl); }
  // The check scene, once its first frame has started it.
  bool ToCheck() {
    Launch();
    if (!RunUntil([&] { return app.CurrentScene() == kSceneCheck; }, 3)) return false;
    Frame();
    return true;
  }
  // Presses a widget of a panel, as the player would, and lets the press be handled.
  void Press(const ui::Panel& panel, const std::string& widget) {
    ui::Vec2 p = panel.ScreenCenter(widget);
    app.InjectPointer(eng::PointerPhase::Began, p);
    Frame();
    app.InjectPointer(eng::PointerPhase::Ended, p);
    Frame();
  }
  // Writes a picture of the frame when FOURSEAT_TEST_SHOTS names a folder.
  void Shot(const std::string& name) {
    const char* folder = std::getenv("FOURSEAT_TEST_SHOTS");
    if (folder && *folder && app.video()) app.SaveScreenshot((stdfs::path(folder) / name).string());
  }
  std::map<std::string, std::string> Rows(const std::string& prefix) {
    services->Flush();
    return HostedRows(dir, prefix);
  }
};

}  // namespace fs::test
