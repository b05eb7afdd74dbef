// The hosted database through the game's layer: opening to a signed-in user, one error record
// written and flushed, and a read of the badDevice list. On the embedded file in a temporary
// folder (the list holds 100 leaves); on a server too when FOURSEAT_HOSTED_DB names one set up by
// tools/hosted-db.sql (the list holds what the server's administrator put there).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "shell/services/hosted_database.h"

namespace {

namespace stdfs = std::filesystem;

// A data folder named after the process id, so benches running side by side do not share one.
// Declare it before the database that uses it: locals are destroyed in reverse order, so the
// database is gone before its folder is removed.
struct Folder {
  Folder() {
    path = stdfs::temp_directory_path() / ("fourseat-hosted-bench-" + std::to_string(::getpid()));
    stdfs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    // With the error code, a failed removal does not throw out of the destructor, which would end
    // the program.
    stdfs::remove_all(path, ec);
  }
  stdfs::path path;
};

fs::HostedOptions Options(const Folder& folder, bool server) {
  fs::HostedOptions o;
  o.dataDir = folder.path;
  if (server) o.server = fs::HostedDatabase_ServerSetting();
  return o;
}

// True means the server variant has no server to run on, and the caller must return before it
// opens a database.
bool SkipServer(benchmark::State& state, bool server) {
  if (server && fs::HostedDatabase_ServerSetting().empty()) {
    state.SkipWithError("FOURSEAT_HOSTED_DB names no server");
    return true;
  }
  return false;
}

// Delivers results until done() holds, yielding between rounds so other threads can run. The
// callback must therefore set its flag on failure too.
template <class Done>
void Pump(fs::HostedDatabase& db, Done done) {
  while (!done()) {
    db.DeliverResults();
    std::this_thread::yield();
  }
}

void BM_HostedOpenToSignedIn(benchmark::State& state) {
  const bool server = state.range(0) != 0;
  if (SkipServer(state, server)) return;
  Folder folder;
  for (auto _ : state) {
    fs::HostedDatabase db(Options(folder, server));
    // Empty while waiting, then true or false, so a refused sign-in ends the wait as well.
    std::optional<bool> ok;
    db.SignInAnonymously([&](bool signedIn) { ok = signedIn; });
    Pump(db, [&] { return ok.has_value(); });
    if (!*ok) state.SkipWithError("sign-in failed");
  }
}

void BM_HostedRecordWrittenAndFlushed(benchmark::State& state) {
  const bool server = state.range(0) != 0;
  if (SkipServer(state, server)) return;
  Folder folder;
  fs::HostedDatabase db(Options(folder, server));
  for (auto _ : state) {
    // A new key each time, so every iteration adds a record instead of overwriting one.
    db.UpdateChildren("errorLog/" + db.PushKey(), {{"name", std::string("host")},
                                                   {"model", std::string("model")},
                                                   {"errMsg", std::string(2000, 'e')},
                                                   {"version", int64_t(10)},
                                                   {"date", std::string("202403070905030042")},
                                                   {"token", std::string(26, 't')}});
    // Flushing inside the loop makes the measured time include the wait for the write, up to 5
    // seconds.
    if (!db.Flush(std::chrono::seconds(5))) state.SkipWithError("flush timed out");
  }
}

void BM_HostedListRead(benchmark::State& state) {
  const bool server = state.range(0) != 0;
  if (SkipServer(state, server)) return;
  Folder folder;
  fs::HostedDatabase db(Options(folder, server));
  const std::string list = server ? "badDevice" : "badDevice/bench";
  if (!server)
    for (int i = 0; i < 100; ++i)
      db.UpdateChildren(list + "/k" + std::to_string(i), {{"model", std::string("Model ") + std::to_string(i)}});
  // Waits for the 100 writes before the loop, so that they are not measured with the reads.
  db.Flush(std::chrono::seconds(5));
  for (auto _ : state) {
    bool answered = false;
    db.ReadTree(list, [&](std::optional<fs::HostedTree> tree) {
      answered = true;
      benchmark::DoNotOptimize(tree);
    });
    Pump(db, [&] { return answered; });
  }
}

}  // namespace

// Argument 0 runs on the embedded file, 1 on the server.
BENCHMARK(BM_HostedOpenToSignedIn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostedRecordWrittenAndFlushed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostedListRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
