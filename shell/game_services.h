// The services that outlive every scene: the hosted database, the analytics layer and the error
// log with the failure trap. The program makes one GameServices before the first scene and keeps
// it until the end; its frame pump delivers the services' results on the main thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app.h"
#include "shell/error_log.h"
#include "shell/services/analytics.h"
#include "shell/services/hosted_database.h"
#include "shell/shared/self_reference.h"
#include "shell/startup_scenes.h"

namespace fs {

struct GameServicesOptions {
  std::filesystem::path dataDir;  // empty: nothing is kept (the hosted file lives in a temp folder)
  std::string server;             // the hosted database's server; "": the embedded file
  bool devMode = false;           // failures are logged and the game goes on
  bool turkish = false;           // the start-up scenes' texts
};

// Development mode: a Debug build, or asked for on the command line.
bool GameServices_DevMode(bool asked);

class GameServices {
 public:
  static inline GameServices* gameServices = nullptr;
  SelfReference<&gameServices> self_{this};

  // Installs the failure trap for `app`, and registers the launch and check scenes.
  GameServices(eng::App& app, GameServicesOptions options);
  // Waits for the records still queued (at most 2 s), then removes the trap.
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  HostedDatabase& hosted() { return *hosted_; }
  Analytics& analytics() { return *analytics_; }
  FirebaseSaveError& errorLog() { return *errorLog_; }
  const std::filesystem::path& dataDir() const { return options_.dataDir; }
  bool devMode() const { return options_.devMode; }
  // A trapped failure ended the run.
  bool QuitByFailure() const { return quitByFailure_; }

  // Runs on the simulated clock: waits (at most `limit`) until an answer of the hosted database
  // can be delivered, so that game time does not run ahead of it.
  void WaitForAnswers(std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
  // Waits until every record issued so far is committed or has failed, at most `limit`.
  bool Flush(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

 private:
  void QuitByFailureNow();

  eng::App& app_;
  GameServicesOptions options_;
  std::filesystem::path tempDir_;  // made for a run without a data folder, removed at the end
  std::unique_ptr<HostedDatabase> hosted_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<FirebaseSaveError> errorLog_;
  bool quitByFailure_ = false;
};

}  // namespace fs
