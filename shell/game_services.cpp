/*
 * Owns the long-lived services and fixes the order in which they start and end. The database is
 * made before the error log and the scenes, which hold plain pointers to it, and it is destroyed
 * last. In between, the frame pump delivers results, and a failure only sets a flag and asks the
 * app to quit.
 */
#include "shell/game_services.h"

#include "common/log.h"

namespace fs {

bool GameServices_DevMode(bool asked) {
#ifndef NDEBUG
  return true;
#else
  return asked;
#endif
}

GameServices::GameServices(eng::App& app, GameServicesOptions options) : app_(app), options_(std::move(options)) {
  // The temporary folder replaces the empty option, so the services below always get a folder
  // path; the new key in its name keeps runs apart.
  if (options_.dataDir.empty()) {
    std::error_code ec;
    tempDir_ = std::filesystem::temp_directory_path(ec) / ("fourseat-run-" + eng::HostedBackend_NewKey());
    std::filesystem::create_directories(tempDir_, ec);
    options_.dataDir = tempDir_;
  }
  HostedOptions hosted;
  hosted.dataDir = options_.dataDir;
  hosted.server = options_.server;
  hosted_ = std::make_unique<HostedDatabase>(std::move(hosted));
  analytics_ = std::make_unique<Analytics>(options_.dataDir);
  errorLog_ = std::make_unique<FirebaseSaveError>(hosted_.get(), [this] { QuitByFailureNow(); }, options_.devMode);
  FailureTrap_Install(options_.devMode, [this] { QuitByFailureNow(); });
  app_.SetFramePump([this] {
    hosted_->DeliverResults();
    analytics_->DeliverResults();
  });
  StartupSceneOptions scenes;
  scenes.turkish = options_.turkish;
  scenes.database = hosted_.get();
  scenes.analytics = analytics_.get();
  StartupScenes_Register(app_, scenes);
}

GameServices::~GameServices() {
  // The pump uses the database and the analytics layer, so it goes before either is destroyed.
  app_.SetFramePump(nullptr);
  if (!Flush()) Log_Warning("HOSTED", "records still being written were given up after 2 s");
  analytics_->Flush(std::chrono::milliseconds(500));
  FailureTrap_Uninstall();
  // Released after the trap is gone and before the database it points to.
  errorLog_.reset();
  analytics_.reset();
  hosted_.reset();
  if (!tempDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
  }
}

void GameServices::QuitByFailureNow() {
  // The program reads this flag at the end to return status 1.
  quitByFailure_ = true;
  app_.Quit();
}

void GameServices::WaitForAnswers(std::chrono::milliseconds limit) {
  // Returns at once when nothing is outstanding.
  if (hosted_->HasUnanswered()) hosted_->WaitForAnswer(limit);
}

bool GameServices::Flush(std::chrono::milliseconds limit) { return hosted_->Flush(limit); }

}  // namespace fs
