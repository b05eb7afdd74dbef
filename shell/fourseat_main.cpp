// fourseat: the game's program. Opens the window at the launch scene, or runs headless on the
// simulated clock for tests, tools and screenshots.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "common/log.h"
#include "engine/app.h"
#include "engine/audio.h"
#include "engine/kv_store.h"
#include "engine/video.h"
#include "platform/instance_lock.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/system_language.h"
#include "shell/command_line.h"
#include "shell/game_services.h"
#include "shell/services/advertising.h"
#include "shell/table_scene.h"

namespace {

constexpr long kMaxSeconds = 1000000;

struct Options {
  bool headless = false;
  std::optional<uint64_t> seed;
  std::optional<double> seconds;
  std::string screenshot;
  std::string data;
  bool dev = false;
};

int UsageError(const std::string& message) {
  std::fprintf(stderr, "fourseat: %s (see fourseat --help)\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::eng::Memory_ReturnFreedPagesEarly();
  Options opt;
  CLI::App cli{"fourseat: a trick-taking card game for one player and three computer seats"};
  cli.add_flag("--headless", opt.headless, "no window: dummy video and audio, simulated clock");
  cli.add_option("--seed", opt.seed, "seed of the one random source (default: from the time)")->check(fs::cli::Seed());
  cli.add_option("--seconds", opt.seconds, "run this many seconds of game time, then quit")
      ->check(fs::cli::Seconds(kMaxSeconds));
  cli.add_option("--screenshot", opt.screenshot, "write the last frame as PNG before quitting")
      ->check(fs::cli::PathValue());
  cli.add_option("--data", opt.data, "folder of the stored settings (default: the user's data folder)")
      ->check(fs::cli::PathValue());
  cli.add_flag("--dev", opt.dev, "development mode: a trapped failure is logged and the game goes on");
  if (int status = fs::cli::Parse(cli, "fourseat", argc, argv); status >= 0) return status;
  if (!opt.screenshot.empty() && std::filesystem::path(opt.screenshot).extension() != ".png")
    return UsageError("--screenshot takes a file name ending in .png");

  std::string error;
  std::optional<std::filesystem::path> dataOverride;
  if (!opt.data.empty()) dataOverride = std::filesystem::path(opt.data);
  std::filesystem::path dataDir = fs::eng::Paths_DataDir(dataOverride, &error);
  if (dataDir.empty()) return UsageError(error.empty() ? "no usable data folder" : error);

  // One game per data folder, held until the program ends: a second one would lose the first's
  // writes. It stops before it touches the settings.
  fs::eng::InstanceLock lock = fs::eng::InstanceLock::Take(dataDir);
  if (lock.State() == fs::eng::InstanceLockState::HeldElsewhere) {
    std::fprintf(stderr, "fourseat: another fourseat is already running on the data folder %s\n", dataDir.c_str());
    return 1;
  }
  if (lock.State() == fs::eng::InstanceLockState::Unavailable)
    std::fprintf(stderr, "fourseat: warning: %s; nothing keeps a second game off this data folder\n",
                 lock.Error().c_str());

  fs::eng::StoreOpenReport report;
  auto store = fs::eng::KvStore::Open(fs::eng::Paths_SettingsFile(dataDir), &report);
  if (report.damagedMovedAside)
    std::fprintf(stderr,
                 "fourseat: the settings file was damaged; it was kept aside as %s and the game starts "
                 "from the first-run settings\n",
                 report.damagedCopy.c_str());
  else if (!report.ok && !report.error.empty())
    std::fprintf(stderr, "fourseat: %s\n", report.error.c_str());

  // The consent answer lives beside the settings, in the advertising layer's own file.
  fs::Advertising_Install(std::make_unique<fs::Advertising>(fs::Advertising_Options(dataDir)));

  fs::eng::App app;
  app.SetStore(std::move(store));
  app.rng().Seed(opt.seed ? *opt.seed : uint64_t(std::time(nullptr)));

  fs::eng::VideoConfig video;
  video.headless = opt.headless;
  if (!app.InitVideo(video, &error)) {
    if (error.rfind(fs::eng::Video::kNoDisplay, 0) == 0)
      std::fprintf(stderr, "fourseat: %s; --headless runs without a window\n", error.c_str());
    else
      std::fprintf(stderr, "fourseat: the window could not be opened: %s\n", error.c_str());
    return 1;
  }
  fs::TableSceneOptions scene;
  scene.turkish = fs::eng::SystemLanguage_IsTurkish();
  fs::GameServicesOptions services;
  services.dataDir = dataDir;
  services.server = fs::HostedDatabase_ServerSetting();
  services.devMode = fs::GameServices_DevMode(opt.dev);
  services.turkish = scene.turkish;
  fs::GameServices game(app, services);
  fs::TableScene_Register(app, scene);
  app.LoadScene(fs::kSceneLaunch);
  if (opt.headless) {
    app.InitAudio(true);
    // The simulated clock: whole frames of 1/60 s, as fast as the machine runs them.
    const float frame = 1.0f / 60.0f;
    double seconds = opt.seconds.value_or(3.0);
    long frames = long(seconds * 60.0 + 0.5);
    for (long i = 0; i < frames && !app.QuitRequested(); ++i) {
      game.WaitForAnswers();  // game time does not run ahead of the hosted database
      app.Step(frame);
    }
  } else {
    // The sound device opens once the window shows the table: finding a sound backend can take
    // a tenth of a second on a machine without one, and the first frames must not wait for it.
    app.InitAudioAfter(0.3, false);
    app.RunRealtime(opt.seconds.value_or(0.0));
  }

  if (!opt.screenshot.empty() && !app.SaveScreenshot(opt.screenshot)) {
    std::fprintf(stderr, "fourseat: the screenshot could not be written to %s\n", opt.screenshot.c_str());
    return 1;
  }
  return game.QuitByFailure() ? 1 : 0;
}
