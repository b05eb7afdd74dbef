// Start-up cost: from process start to the first presented frame of the table, headless.
//
// BM_ProcessToFirstFrame runs the real program (`fourseat --headless --seconds 0.02`: it opens,
// deals, presents its first frames and quits) and times the whole process. BM_FirstFrameInProcess
// times the same inside one process, without loading the shared libraries: video and card art,
// the settings store, the table scene and the first presented frame.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app.h"
#include "engine/kv_store.h"
#include "engine/video.h"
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

}  // namespace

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
