// A writer process killed with SIGKILL at random moments never leaves the settings file damaged
// or half-written: every key holds the last value the writer saw reach the file or the one it was
// writing, and keys changed together by one batch stay consistent. The kills land anywhere: while
// the writes are queued, while the store's writer thread is in a transaction, between them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "common/log.h"
#include "common/random.h"
#include "engine/kv_store.h"

namespace fs::eng {
namespace {

namespace stdfs = std::filesystem;

constexpr int32_t kBatchTotal = 1'000'000;  // "purse" + "held" after every batch
constexpr int kKills = 30;
constexpr char kCounterKeys[3][12] = {"counter0", "counter1", "counter2"};

// Shared between the parent and the writer: the last value of each kind of write the writer saw
// reach the file. Lives in a shared anonymous mapping, so it survives the writer's death.
struct Confirmed {
  std::atomic<int32_t> writing;  // the value the writer is writing now, to every key
  std::atomic<int32_t> counters[3];
  std::atomic<int32_t> text;
  std::atomic<int32_t> batch;
  std::atomic<int64_t> commits;
};

std::string TextValue(int32_t i) { return "sayaç ğüşıöç " + std::to_string(i); }

// The writer: its own connection, opened after the fork. Loops until killed (or a safety bound).
[[noreturn]] void RunWriter(const stdfs::path& file, Confirmed* confirmed) {
  Log_SetSink([](LogLevel, std::string_view, std::string_view) {});
  StoreOpenReport report;
  auto store = KvStore::Open(file, &report);
  if (!store || !report.ok) _exit(2);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int32_t i = store->GetInt(kCounterKeys[0]) + 1; std::chrono::steady_clock::now() < deadline; ++i) {
    confirmed->writing.store(i);
    for (int k = 0; k < 3; ++k) store->SetInt(kCounterKeys[k], i);
    KvStore::Batch batch;
    batch.SetInt("purse", kBatchTotal - i).SetInt("held", i);
    store->Apply(batch);
    store->SetString("text", TextValue(i));
    // A value is confirmed once the file has it.
    if (!store->WaitUntilStored(std::chrono::seconds(10))) _exit(3);
    for (int k = 0; k < 3; ++k) confirmed->counters[k].store(i);
    confirmed->batch.store(i);
    confirmed->text.store(i);
    confirmed->commits.fetch_add(5);
  }
  _exit(0);
}

std::string IntegrityCheck(const stdfs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else
      result = sqlite3_errmsg(db);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

// The value read after a kill: the confirmed one, or the one in flight. (A round starts from the
// first counter, so a key that lagged behind it skips a value.)
void ExpectConfirmedOrInFlight(int32_t got, int32_t confirmed, int32_t inFlight, const char* what) {
  EXPECT_TRUE(got == confirmed || got == inFlight)
      << what << ": got " << got << ", confirmed " << confirmed << ", in flight " << inFlight;
}

TEST(KvStoreKillTest, GivenWriterKilledAtRandomMoments_WhenReopened_ThenEveryKeyHoldsOldOrNewValue) {
  const uint64_t seed = std::random_device{}();
  std::printf("kill test seed: %llu\n", static_cast<unsigned long long>(seed));
  SCOPED_TRACE("seed " + std::to_string(seed));
  fs::Rng rng(seed);

  const stdfs::path folder = stdfs::temp_directory_path() /
                             ("fourseat-kill-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
  stdfs::create_directories(folder);
  const stdfs::path file = folder / "settings.db";

  void* shared = mmap(nullptr, sizeof(Confirmed), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* confirmed = new (shared) Confirmed{};

  // The state the parent last read back; the writer starts from it.
  int32_t counters[3] = {0, 0, 0};
  int32_t text = 0, batch = 0;
  int killedWhileWriting = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int k = 0; k < 3; ++k) confirmed->counters[k].store(counters[k]);
    confirmed->writing.store(-1);
    confirmed->text.store(text);
    confirmed->batch.store(batch);
    const int64_t commitsBefore = confirmed->commits.load();

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) RunWriter(file, confirmed);
    // 0 ms kills the writer while it opens the file; up to 60 ms, in the middle of its writes.
    // Every fifth round waits for the writer's first round to reach the file before it sleeps, so
    // that some kills land in the middle of the writes however slow the machine is.
    if (round % 5 == 4) {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (confirmed->commits.load() == commitsBefore && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng.Range(0, 60'000)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << WEXITSTATUS(status);
    if (confirmed->commits.load() > commitsBefore) ++killedWhileWriting;

    // A writer killed before it made the file leaves none.
    if (stdfs::exists(file)) {
      ASSERT_EQ(IntegrityCheck(file), "ok");
    }
    StoreOpenReport report;
    auto store = KvStore::Open(file, &report);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_FALSE(report.damagedMovedAside);

    const int32_t inFlight = confirmed->writing.load();
    for (int k = 0; k < 3; ++k) {
      int32_t got = store->GetInt(kCounterKeys[k]);
      ExpectConfirmedOrInFlight(got, confirmed->counters[k].load(), inFlight, kCounterKeys[k]);
      counters[k] = got;
    }
    // Written in order: a later counter never runs ahead of an earlier one. Once the file held a
    // round of equal counters, the first is at most one ahead of the last (a round killed before
    // that started from the previous round's counters, which may differ already).
    EXPECT_GE(counters[0], counters[1]);
    EXPECT_GE(counters[1], counters[2]);
    if (confirmed->commits.load() > commitsBefore) {
      EXPECT_LE(counters[0] - counters[2], 1);
    }

    batch = store->GetInt("held");
    ExpectConfirmedOrInFlight(batch, confirmed->batch.load(), inFlight, "batch");
    if (batch > 0) {
      EXPECT_EQ(store->GetInt("purse") + batch, kBatchTotal) << "a batch was half applied";
    }
    EXPECT_EQ(store->HasKey("purse"), store->HasKey("held"));

    std::string storedText = store->GetString("text");
    int32_t c = confirmed->text.load();
    EXPECT_TRUE(storedText == (c == 0 ? "" : TextValue(c)) || storedText == TextValue(inFlight))
        << "text: " << storedText << ", confirmed " << c << ", in flight " << inFlight;
    text = storedText.empty() ? 0 : (storedText == TextValue(c) ? c : inFlight);
    if (HasFailure()) break;
  }
  std::printf("kill test: %d kills, %d in the middle of writing, %lld commits in all, counter at %d\n", kKills,
              killedWhileWriting, static_cast<long long>(confirmed->commits.load()), counters[0]);
  EXPECT_GT(killedWhileWriting, 0) << "no kill landed while the writer was writing";

  munmap(shared, sizeof(Confirmed));
  std::error_code ec;
  stdfs::remove_all(folder, ec);
}

}  // namespace
}  // namespace fs::eng
