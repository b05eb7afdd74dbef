// The settings store's cost on the frame loop and its write throughput, on a real file in a
// temporary folder.
//
// BM_SetIntOnFrameLoop: the time one SetInt call takes for its caller, the way the game writes a
// counter between frames. BM_BatchOnFrameLoop: the same for the 30-key batch of a match start.
// BM_WritesReachTheFile: writes made and waited for until the file holds them all, in groups of
// `range(0)`; items/s is the number of writes the file takes per second.
// BM_SetIntWhileFileLocked: one SetInt while another program holds the file's write lock.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/log.h"
#include "engine/kv_store.h"

namespace {

namespace stdfs = std::filesystem;

class BenchFolder {
 public:
  BenchFolder() {
    static int counter = 0;
    path_ = stdfs::temp_directory_path() /
            ("fourseat-store-bench-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    stdfs::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code ec;
    stdfs::remove_all(path_, ec);
  }
  stdfs::path File() const { return path_ / "settings.db"; }

 private:
  stdfs::path path_;
};

std::unique_ptr<fs::eng::KvStore> OpenStore(const BenchFolder& folder) {
  fs::eng::StoreOpenReport report;
  return fs::eng::KvStore::Open(folder.File(), &report);
}

void BM_SetIntOnFrameLoop(benchmark::State& state) {
  BenchFolder folder;
  auto store = OpenStore(folder);
  int32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->SetInt("whichPartGame", ++i));
  store->WaitUntilStored(std::chrono::seconds(30));
  state.SetItemsProcessed(state.iterations());
}

// The 28 scores a match start clears: four totals and the seats' six deal slots.
const std::vector<std::string> kMatchKeys = [] {
  std::vector<std::string> keys;
  for (char seat : {'1', '2', '3', '4'}) {
    keys.push_back(std::string("player") + seat + "RemainingNumber");
    for (const char* slot : {"first", "second", "third", "fourtht", "fifth", "sixth"})
      keys.push_back(std::string("p") + seat + slot);
  }
  return keys;
}();

void BM_BatchOnFrameLoop(benchmark::State& state) {
  BenchFolder folder;
  auto store = OpenStore(folder);
  int32_t i = 0;
  for (auto _ : state) {
    fs::eng::KvStore::Batch batch;
    batch.SetInt("returnTheGold", 50).SetInt("goldCount", ++i);
    for (const std::string& key : kMatchKeys) batch.SetInt(key, 0);
    batch.SetInt("whichPartGame", 0);
    benchmark::DoNotOptimize(store->Apply(batch));
  }
  store->WaitUntilStored(std::chrono::seconds(30));
  state.SetItemsProcessed(state.iterations());
}

void BM_WritesReachTheFile(benchmark::State& state) {
  BenchFolder folder;
  auto store = OpenStore(folder);
  const int group = int(state.range(0));
  int32_t i = 0;
  for (auto _ : state) {
    for (int k = 0; k < group; ++k) store->SetInt("counter" + std::to_string(k % 8), ++i);
    if (!store->WaitUntilStored(std::chrono::seconds(30))) state.SkipWithError("the writes did not reach the file");
  }
  state.SetItemsProcessed(state.iterations() * group);
}

void BM_SetIntWhileFileLocked(benchmark::State& state) {
  BenchFolder folder;
  auto store = OpenStore(folder);
  store->SetInt("goldCount", 0);
  store->WaitUntilStored(std::chrono::seconds(30));
  sqlite3* other = nullptr;
  sqlite3_open(folder.File().c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  int32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->SetInt("goldCount", ++i));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->WaitUntilStored(std::chrono::seconds(30));
}

BENCHMARK(BM_SetIntOnFrameLoop);
BENCHMARK(BM_BatchOnFrameLoop);
BENCHMARK(BM_WritesReachTheFile)->Arg(1)->Arg(100);
BENCHMARK(BM_SetIntWhileFileLocked)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  fs::Log_SetSink([](fs::LogLevel, std::string_view, std::string_view) {});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
