// Start-up cost, headless.
//
// BM_ProcessToFirstFrame runs the real program (`fourseat --headless --seconds 0.02`: it opens,
// presents its first frames of the launch scene and quits) and times the whole process.
// BM_FirstFrameInProcess times the table's first frame inside one process, without loading the
// shared libraries: video and card art, the settings store, the table scene and the first
// presented frame. BM_ProcessLaunchToTable runs the whole road (the launch scene's 2 s of game
// time, the device check, the table's first second) and reports the process's peak memory, which
// is the memory at the table. BM_CheckToTable times the device check alone, from the check scene's
// start to the table, on the hosted database the environment names (FOURSEAT_HOSTED_DB; unset:
// the embedded file).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app.h"
#include "engine/kv_store.h"
#include "engine/video.h"
#include "shell/game_services.h"
#include "shell/table_scene.h"

namespace {

std::string g_program;

void BM_ProcessToFirstFrame(benchmark::State& state) {
  std::string data = (std::filesystem::temp_directory_path() / ("fourseat-bench-" + std::to_string(getpid()))).string();
  for (auto _ : state) {
    pid_t pid = fork();
    if (pid == 0) {
      int devnull = open("/dev/null", 1);
      dup2(devnull, 1);
      dup2(devnull, 2);
      execl(g_program.c_str(), g_program.c_str(), "--headless", "--seconds", "0.02", "--data", data.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("fourseat failed");
  }
  std::filesystem::remove_all(data);
}

void BM_FirstFrameInProcess(benchmark::State& state) {
  for (auto _ : state) {
    fs::eng::App app;
    app.SetStore(fs::eng::KvStore::OpenInMemory());
    fs::eng::VideoConfig vc;
    vc.headless = true;
    std::string error;
    if (!app.InitVideo(vc, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    fs::TableScene_Register(app, {});
    app.LoadScene(fs::kSceneTable);
    app.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(app.FramesRendered());
  }
}

void BM_ProcessLaunchToTable(benchmark::State& state) {
  std::string data = (std::filesystem::temp_directory_path() / ("fourseat-bench-road-" + std::to_string(getpid()))).string();
  long maxRssKb = 0;
  for (auto _ : state) {
    // Spawned, not forked: a forked copy of this process would count in the child's peak memory.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    std::string program = g_program, headless = "--headless", secondsFlag = "--seconds", seconds = "3.2",
                dataFlag = "--data";
    char* args[] = {program.data(), headless.data(), secondsFlag.data(), seconds.data(), dataFlag.data(),
                    data.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, args, environ) != 0) {
      state.SkipWithError("fourseat could not be started");
      break;
    }
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("fourseat failed");
    maxRssKb = std::max(maxRssKb, usage.ru_maxrss);
  }
  state.counters["peak_rss_MiB"] = double(maxRssKb) / 1024.0;
  std::filesystem::remove_all(data);
}

// Arg 0: every start is a first one (a fresh data folder, a device record written); 1: later
// starts (the folder kept, nothing written).
void BM_CheckToTable(benchmark::State& state) {
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("fourseat-bench-check-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  const bool again = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    if (!again) {
      std::filesystem::remove_all(data);
      std::filesystem::create_directories(data);
    }
    {
      fs::eng::App app;
      fs::eng::StoreOpenReport report;
      app.SetStore(fs::eng::KvStore::Open(data / "settings.db", &report));
      fs::GameServicesOptions options;
      options.dataDir = data;
      options.server = fs::HostedDatabase_ServerSetting();
      options.devMode = true;
      fs::GameServices services(app, options);
      fs::TableScene_Register(app, {});
      state.ResumeTiming();
      app.LoadScene(fs::kSceneCheck);
      int frames = 0;
      while (app.CurrentScene() != fs::kSceneTable && frames < 2000) {
        services.WaitForAnswers();
        app.Step(1.0f / 60.0f);
        ++frames;
      }
      state.PauseTiming();
      if (app.CurrentScene() != fs::kSceneTable) state.SkipWithError("the check did not reach the table");
      state.counters["frames"] = frames;
    }
    state.ResumeTiming();
  }
  std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(BM_ProcessLaunchToTable)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckToTable)->Unit(benchmark::kMillisecond)->Iterations(20)->Arg(0)->Arg(1);
BENCHMARK(BM_ProcessToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstFrameInProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
  std::filesystem::path self = std::filesystem::absolute(argv[0]);
  g_program = (self.parent_path() / "fourseat").string();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
