// The gold survives kills: a child process plays matches on a real settings file (its own
// connection, opened after the fork) and is killed with SIGKILL at random moments, many times.
// After each kill the file must hold a balance the rules allow, and the next table start's refund
// must bring it to the balance before the match or the one after its settlement.
//
// The child tells the parent, through shared memory, the last settled state it saw reach the
// file (it waits for the store's writer after every frame): the balance L with no match running,
// the match count g, and the running match's stake s. The sum
// goldCount + returnTheGold is conserved by every gold write but the match end's award, so:
//   - with the match count still g: returnTheGold is 0 or a stake, and the sum is L (or 1000 when
//     a balance below 50 was topped up);
//   - with the match count g + 1 (settled, not yet told): returnTheGold is 0 and goldCount is
//     L - s + what the stored totals pay for stake s.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/log.h"
#include "match_test_support.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

constexpr int kRounds = 80;
constexpr int kMaxKillMicros = 100'000;

struct Shared {
  std::atomic<int32_t> balance;  // L
  std::atomic<int32_t> matches;  // g
  std::atomic<int32_t> stake;    // s, 0 with no match running
  std::atomic<int64_t> matchesEnded;
  std::atomic<int64_t> restarts;
  std::atomic<int64_t> frames;
};

bool IsStake(int v) {
  for (int mode = 1; mode <= 3; ++mode)
    if (Stake_Row(mode, v) != 0) return true;
  return false;
}

// The child: plays whole matches of one deal, now and then restarting or redealing, until killed.
[[noreturn]] void RunChild(const std::filesystem::path& file, Shared* sh, uint64_t seed) {
  Log_SetSink([](LogLevel, std::string_view, std::string_view) {});
  TableOptions o;
  o.storeFile = file;
  o.seed = seed;
  Table t(o);
  Rng rng(seed ^ 0x5eed);
  int mode = 1, row = 1;
  bool wasReady = false;
  size_t starts = 0, ends = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    bool ready = t.bet().betPnl->IsOpen() && t.bet().first;
    if (ready && !wasReady) {
      // A stake the balance covers, at random; Easy's first when none does.
      int gold = t.Gold();
      mode = 1, row = 1;
      for (int tries = 0; tries < 6; ++tries) {
        int m = rng.Range(1, 4), r = rng.Range(1, 4);
        if (Stake_Tiers(m)[size_t(r - 1)] <= gold) {
          mode = m, row = r;
          break;
        }
      }
    }
    wasReady = ready;
    MatchDriver_Act(t.app, mode, row);
    if (t.game().gameState && rng.Range(0, 20000) == 0) {
      bool restart = rng.Range(0, 2) == 0;
      if (t.tableButtons().Click(restart ? "startNewGame" : "reDistributionAgain") && restart) sh->restarts++;
    }
    // Straight to the next timed event, as the autoplay tool steps: the writes then take a fair
    // share of the child's time, and the kills land among them.
    t.Frame(t.NextStep());
    sh->frames++;
    // The store writes in the background: what the child tells the parent must be in the file.
    if (!t.store().WaitUntilStored(std::chrono::seconds(10))) _exit(6);
    if (t.rec.starts.size() > starts) {
      starts = t.rec.starts.size();
      if (t.rec.starts.back().goldBefore != sh->balance.load()) _exit(4);
      sh->stake = t.rec.starts.back().stake;
    }
    if (t.rec.ends.size() > ends) {
      ends = t.rec.ends.size();
      sh->balance = t.rec.ends.back().goldAfter;
      sh->matches = sh->matches.load() + 1;
      sh->stake = 0;
      sh->matchesEnded++;
    }
    int gold = t.Gold(), left = t.store().GetInt("returnTheGold");
    if (left == 0 && t.store().GetInt("gameCount") == sh->matches.load() && gold != sh->balance.load()) {
      // Only the top-up of a broke player changes the balance outside a match.
      if (gold != kTopUpGold || sh->balance.load() >= kTopUpBelowGold) _exit(5);
      sh->balance = gold;
    }
  }
  _exit(0);
}

TEST(GoldKill, GivenAPlayerKilledAtRandomMoments_WhenTheTableStartsAgain_ThenNoGoldIsLostOrMade) {
  const uint64_t seed = 20261230;
  std::printf("gold kill test seed: %llu\n", static_cast<unsigned long long>(seed));
  Rng rng(seed);
  std::filesystem::path folder = test::TempFolder("kill");
  std::filesystem::path file = folder / "settings.db";

  void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* sh = new (mem) Shared{};

  // The first table start writes the first-run settings; matches of one deal keep kills frequent.
  {
    TableOptions o;
    o.storeFile = file;
    o.before = [](eng::KvStore& s) { s.SetInt("numberOfStarts", 1); };
    Table t(o);
    t.app.Step(test::kFrame);
    sh->balance = t.Gold();
    sh->matches = t.store().GetInt("gameCount");
  }
  int killedInMatch = 0, killedSettledUntold = 0, refunds = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    sh->stake = 0;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) RunChild(file, sh, seed + uint64_t(round) * 7919);
    std::this_thread::sleep_for(std::chrono::microseconds(rng.Range(0, kMaxKillMicros)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << WEXITSTATUS(status);

    int L = sh->balance.load(), g = sh->matches.load(), s = sh->stake.load();
    int gold = 0, left = 0;
    {
      eng::StoreOpenReport report;
      auto store = eng::KvStore::Open(file, &report);
      ASSERT_TRUE(store && report.ok) << report.error;
      ASSERT_FALSE(report.damagedMovedAside);
      gold = store->GetInt("goldCount");
      left = store->GetInt("returnTheGold");
      int count = store->GetInt("gameCount");
      std::array<int, 4> totals{};
      for (int seat = 1; seat <= 4; ++seat) totals[size_t(seat - 1)] = store->GetInt(Score_TotalKey(seat));
      SCOPED_TRACE("L " + std::to_string(L) + " g " + std::to_string(g) + " s " + std::to_string(s) + "; gold " +
                   std::to_string(gold) + " left " + std::to_string(left) + " count " + std::to_string(count));
      if (count == g) {
        if (left == 0) {
          EXPECT_TRUE(gold == L || (L < kTopUpBelowGold && gold == kTopUpGold));
        } else {
          EXPECT_TRUE(IsStake(left));
          EXPECT_EQ(gold + left, L);
          ++killedInMatch;
        }
      } else {
        ASSERT_EQ(count, g + 1) << "a match count the child never reached";
        ASSERT_GT(s, 0);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(gold, L - s + Match_Settle(totals, s).goldPaid);
        ++killedSettledUntold;
      }
    }
    // The next table start: the refund brings the balance to the one before the match, or after
    // its settlement, and clears the record.
    {
      TableOptions o;
      o.storeFile = file;
      Table t(o);
      t.app.Step(test::kFrame);
      EXPECT_EQ(t.Gold(), gold + left);
      EXPECT_EQ(t.store().GetInt("returnTheGold"), 0);
      EXPECT_EQ(t.toast().shown, left > 0 ? 1 : 0);
      if (left > 0) ++refunds;
      sh->balance = t.Gold();
      sh->matches = t.store().GetInt("gameCount");
    }
    if (HasFailure()) break;
  }
  std::printf("gold kill test: %d kills, %d in a match (refunded %d), %d right after a settlement, %lld matches "
              "ended, %lld restarts, %lld frames\n",
              kRounds, killedInMatch, refunds, killedSettledUntold, static_cast<long long>(sh->matchesEnded.load()),
              static_cast<long long>(sh->restarts.load()), static_cast<long long>(sh->frames.load()));
  EXPECT_GT(sh->matchesEnded.load(), 0) << "no match ended in any round";
  EXPECT_GT(killedInMatch, 0) << "no kill landed in the middle of a match";
  munmap(mem, sizeof(Shared));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace fs
