// The hosted database as the game uses it, the same cases on both back ends: the embedded file in
// a temporary data folder and the throw-away PostgreSQL server (through the game's own login).
#include "shell/services/hosted_database.h"

#include <sys/wait.h>

#include <climits>
#include <set>

#include "tests/services/hosted_fixture.h"

namespace fs::test {
namespace {

// A device record as the start-up check writes it, in its field order.
HostedFields DeviceRecord(const std::string& name, int64_t version) {
  // The model value carries quotes and SQL text, so the record comes back whole only if values are
  // handled as data and not spliced into a statement. The empty installerName checks that an empty
  // text is stored as a leaf instead of being left out.
  return {{"name", name},          {"model", std::string("Model \"X\"; DROP TABLE nodes; --")},
          {"version", version},    {"date", std::string("202403070905030042")},
          {"installerName", std::string()}, {"token", std::string("AbCdEfGhIjKlMnOpQrStUvWxYz")}};
}

// Builds the same shape that Stored returns, full leaf path to value, so the two maps compare
// directly. With `at` "deviceinfo/k", the field "version" becomes the key "deviceinfo/k/version".
std::map<std::string, HostedValue> Expected(const std::string& at, const HostedFields& fields) {
  std::map<std::string, HostedValue> out;
  for (const auto& [name, value] : fields) out[at + "/" + name] = value;
  return out;
}

using HostedDatabaseTest = HostedBackends;

TEST_P(HostedDatabaseTest, GivenAReachableStore_WhenSignedIn_ThenACurrentUserIsKnown) {
  HostedDatabase db(Options());
  EXPECT_TRUE(SignInAndWait(db));
  EXPECT_FALSE(db.CurrentUser().empty());
  // On the server the user is the name of the database login, so it is known in advance. The
  // embedded file makes up its own user, so there the test only asks that it is not empty.
  if (GetParam() == Backend::Server) {
    EXPECT_EQ(db.CurrentUser(), "fourseat_player");
  }
  EXPECT_EQ(db.UsesServer(), GetParam() == Backend::Server);
}

TEST_P(HostedDatabaseTest, GivenAChildsFields_WhenUpdated_ThenEveryFieldIsStoredWholeWithItsType) {
  const std::string at = "deviceinfo/" + eng::HostedBackend_NewKey();
  HostedFields fields = DeviceRecord("Oyuncu İĞÜŞÖÇ ığüşöç ♠♥ 🂡", 2103);
  // The two ends of int64_t show up any detour through a double: INT64_MAX is 2^63 - 1, which a
  // double would round to 2^63.
  fields.emplace_back("big", int64_t(INT64_MAX));
  fields.emplace_back("small", int64_t(INT64_MIN));
  fields.emplace_back("negative", int64_t(-1));
  fields.emplace_back("digits", std::string("2103"));  // a text of digits stays a text
  {
    // The layer lives only in this block. Flush has confirmed the write and the layer is gone
    // before Stored looks through a connection of its own, so the rows found come from the store
    // and not from the layer's memory.
    HostedDatabase db(Options());
    ASSERT_TRUE(db.UpdateChildren(at, fields));
    ASSERT_TRUE(db.Flush(10s));
  }
  EXPECT_EQ(Stored(at), Expected(at, fields));
}

TEST_P(HostedDatabaseTest, GivenAFieldAlreadyStored_WhenTheChildIsUpdatedAgain_ThenNothingOfTheSecondWriteIsStored) {
  const std::string at = "errorLog/" + eng::HostedBackend_NewKey();
  HostedDatabase db(Options());
  ASSERT_TRUE(db.UpdateChildren(at, {{"errMsg", std::string("first")}}));
  // A record is stored whole or not at all: "version" is new here, yet it must not appear, because
  // "errMsg" beside it already exists. UpdateChildren still returns true, since it only tells that
  // the write was issued; the refusal shows up later, in the log.
  ASSERT_TRUE(db.UpdateChildren(at, {{"version", int64_t(7)}, {"errMsg", std::string("second")}}));
  ASSERT_TRUE(db.Flush(10s));
  EXPECT_EQ(Stored(at), (std::map<std::string, HostedValue>{{at + "/errMsg", std::string("first")}}));
  // The message gives the number of fields in the refused write and the path of its first field,
  // which is "version" and not the "errMsg" that clashed.
  EXPECT_TRUE(log_.Mentions("could not add 2 value(s) at " + at + "/version"));
}

TEST_P(HostedDatabaseTest, GivenMalformedPathsOrNames_ThenNothingIsIssuedAndReadsGiveNoResult) {
  HostedDatabase db(Options());
  struct Case {
    const char* name;
    std::string path;
    HostedFields fields;
  };
  const Case cases[] = {
      {"empty path", "", {{"a", int64_t(1)}}},
      {"empty part", "deviceinfo//x", {{"a", int64_t(1)}}},
      {"trailing slash", "deviceinfo/", {{"a", int64_t(1)}}},
      {"slash in a name", "deviceinfo/x", {{"a/b", int64_t(1)}}},
      {"empty name", "deviceinfo/x", {{"", int64_t(1)}}},
      {"name given twice", "deviceinfo/x", {{"a", int64_t(1)}, {"a", int64_t(2)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Bad input is refused at the call itself, before anything is queued, so no Flush is needed to
    // see the result.
    EXPECT_FALSE(db.UpdateChildren(c.path, c.fields));
  }
  // A read has no return value to refuse with, so a malformed path must still be answered through
  // the callback, with no result. ReadAndWait would report a failure if the callback never ran.
  for (const char* path : {"", "/forceVersionUpdate", "forceVersionUpdate/"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadAndWait(db, path), std::nullopt);
  }
}

TEST_P(HostedDatabaseTest, GivenLeavesAtSeveralDepths_WhenTheTreeIsRead_ThenItComesBackNestedInKeyOrderWithTypes) {
  // The leaves are planted out of order (b before a, y before x), so the sorted result can't come
  // from the order of insertion.
  const std::string at = "forceVersionUpdate/" + mine_;
  Plant(at + "/b/x", int64_t(5));
  Plant(at + "/a/y", std::string("7"));
  Plant(at + "/a/x", std::string("metin ğ"));
  Plant(at + "/c/d/e", int64_t(1));
  Plant(at + "/f", int64_t(-2));
  Plant(at + "/g", 1.5);  // a number that is not an integer reads as its text
  // Neighbours that share the location's first characters are not below it.
  Plant(at + "X/x", int64_t(9));
  // In ASCII '.' comes just before '/' and '0' just after it. These two neighbours therefore sit
  // right at both ends of the range of paths that start with `at` + "/", where a bound that is off
  // by one would let them in.
  Plant(at + ".x/x", int64_t(9));
  Plant(at + "0/x", int64_t(9));

  HostedDatabase db(Options());
  std::optional<HostedTree> tree = ReadAndWait(db, at);
  ASSERT_TRUE(tree.has_value());
  // A location that only has children holds no value of its own. The same is checked for "c"
  // further down.
  EXPECT_FALSE(tree->value);
  std::vector<std::string> keys;
  for (const auto& [key, child] : tree->children) keys.push_back(key);
  // The whole list is compared, so a neighbour that slipped in as an extra key fails here too.
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c", "f", "g"}));
  const HostedTree& a = tree->children.at("a");
  ASSERT_EQ(a.children.size(), 2u);
  EXPECT_EQ(a.children.begin()->first, "x");
  EXPECT_EQ(a.children.at("x").value, HostedValue(std::string("metin ğ")));
  EXPECT_EQ(a.children.at("y").value, HostedValue(std::string("7")));
  EXPECT_EQ(tree->children.at("b").children.at("x").value, HostedValue(int64_t(5)));
  EXPECT_EQ(tree->children.at("c").children.at("d").children.at("e").value, HostedValue(int64_t(1)));
  EXPECT_FALSE(tree->children.at("c").value);
  EXPECT_EQ(tree->children.at("f").value, HostedValue(int64_t(-2)));
  EXPECT_TRUE(tree->children.at("f").children.empty());
  EXPECT_EQ(tree->children.at("g").value, HostedValue(std::string("1.5")));

  // A leaf read at its own path.
  std::optional<HostedTree> leaf = ReadAndWait(db, at + "/b/x");
  ASSERT_TRUE(leaf.has_value());
  EXPECT_EQ(leaf->value, HostedValue(int64_t(5)));
  EXPECT_TRUE(leaf->children.empty());
}

TEST_P(HostedDatabaseTest, GivenNothingStoredAtAPath_WhenRead_ThenAnEmptyTreeAndNotNoResult) {
  HostedDatabase db(Options());
  // mine_ is a fresh key for each test, so nothing can be stored here even on the shared server.
  // An empty tree says the store answered and had nothing, while no result says the read failed.
  std::optional<HostedTree> tree = ReadAndWait(db, "badDevice/" + mine_);
  ASSERT_TRUE(tree.has_value());
  EXPECT_TRUE(tree->Empty());
}

// Several games (threads with a layer each, and processes) write records at the same moment.
TEST_P(HostedDatabaseTest, GivenManyGamesWritingAtOnce_ThenEveryRecordLandsWhole) {
  constexpr int kThreads = 6, kProcesses = 3, kRecords = 20;
  // Each call opens a layer of its own, as a separate game would. In the loop `issued` stands last
  // in the && so that a refused write does not stop the later ones from being tried.
  auto writeRecords = [this](const std::string& writer) {
    HostedDatabase db(Options());
    bool issued = true;
    for (int i = 0; i < kRecords; ++i)
      issued = db.UpdateChildren("deviceinfo/" + db.PushKey(), DeviceRecord(mine_ + " " + writer + " " + std::to_string(i), i)) && issued;
    return db.Flush(30s) && issued;
  };

  // The processes are forked before any writer thread starts. A forked child keeps only the
  // calling thread, so a lock held by another thread at that moment would stay locked in the child
  // for good.
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child has its own copy of log_, which the parent never sees, so its lines are dropped.
      // It leaves through _exit, which skips the test framework's clean-up and reporting; the exit
      // code alone tells the parent how it went.
      Log_SetSink([](LogLevel, std::string_view, std::string_view) {});
      ::_exit(writeRecords("process" + std::to_string(p)) ? 0 : 1);
    }
    children.push_back(pid);
  }
  std::vector<std::thread> threads;
  std::atomic<int> flushed{0};
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] { flushed += writeRecords("thread" + std::to_string(t)) ? 1 : 0; });
  for (auto& t : threads) t.join();
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit code, so WIFEXITED is checked before WEXITSTATUS is
    // read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(flushed, kThreads);

  // Group the stored leaves by record and keep this test's records.
  std::map<std::string, std::map<std::string, HostedValue>> records;
  // On the shared server this also returns records left by other tests, so they are sorted out by
  // name below. The last slash splits record from field: "deviceinfo/k/name" goes to record
  // "deviceinfo/k", field "name".
  for (auto& [path, value] : Stored("deviceinfo")) {
    size_t slash = path.rfind('/');
    records[path.substr(0, slash)][path.substr(slash + 1)] = value;
  }
  std::set<std::string> names;
  int mine = 0;
  for (const auto& [at, fields] : records) {
    auto name = fields.find("name");
    if (name == fields.end() || std::get<std::string>(name->second).rfind(mine_ + " ", 0) != 0) continue;
    ++mine;
    names.insert(std::get<std::string>(name->second));
    SCOPED_TRACE(at);
    // DeviceRecord has six fields; fewer would mean that a record landed in part.
    EXPECT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields.at("token"), HostedValue(std::string("AbCdEfGhIjKlMnOpQrStUvWxYz")));
  }
  // The captured log goes into the failure message, since it is where the layer reports writes it
  // could not store.
  std::string said;
  for (const auto& line : log_.Lines()) said += line + "\n";
  // (6 threads + 3 processes) * 20 records = 180. Every writer and index gives a different name,
  // so 180 distinct names as well mean that no record was lost or stored twice under another key.
  EXPECT_EQ(mine, (kThreads + kProcesses) * kRecords) << said;
  EXPECT_EQ(names.size(), size_t((kThreads + kProcesses) * kRecords));
}

TEST_P(HostedDatabaseTest, GivenResults_ThenCallbacksRunOnlyInDeliverResultsAndOnItsThread) {
  auto db = std::make_unique<HostedDatabase>(Options());
  // Atomic because a callback run wrongly would come from another thread while this one reads the
  // count.
  std::atomic<int> calls{0};
  std::thread::id readThread, signInThread;
  db->ReadTree("forceVersionUpdate/" + mine_, [&](std::optional<HostedTree> tree) {
    EXPECT_TRUE(tree.has_value());
    readThread = std::this_thread::get_id();
    ++calls;
  });
  db->SignInAnonymously([&](bool ok) {
    EXPECT_TRUE(ok);
    signInThread = std::this_thread::get_id();
    ++calls;
  });
  ASSERT_TRUE(db->Flush(10s));  // both have been answered by now, and wait for delivery
  // Leaves time for a callback that is wrongly run outside DeliverResults to show itself before
  // the count is checked.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(calls, 0);

  std::thread owner([&] { db->DeliverResults(); });
  // The id has to be taken before join, because a joined std::thread no longer has one.
  const std::thread::id ownerId = owner.get_id();
  owner.join();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(readThread, ownerId);
  EXPECT_EQ(signInThread, ownerId);

  // Answers still due when the layer goes are never given.
  bool late = false;
  db->ReadTree("forceVersionUpdate/" + mine_, [&](std::optional<HostedTree>) { late = true; });
  db->SignInAnonymously([&](bool) { late = true; });
  // After this Flush both answers are ready and lack only a DeliverResults call. Destroying the
  // layer must therefore drop answers that have already come, not just requests still under way.
  ASSERT_TRUE(db->Flush(10s));
  db.reset();
  EXPECT_FALSE(late);
}

TEST_P(HostedDatabaseTest, GivenACallbackThatDestroysTheLayer_ThenTheOtherAnswersAreDropped) {
  auto db = std::make_unique<HostedDatabase>(Options());
  int calls = 0;
  db->ReadTree("badDevice/" + mine_, [&](std::optional<HostedTree>) {
    // The callback destroys the layer while its DeliverResults is still running. DeliverResults
    // must not touch any member once such a callback returns, and the second answer, already
    // waiting, must be dropped.
    ++calls;
    db.reset();
  });
  db->ReadTree("badDevice/" + mine_, [&](std::optional<HostedTree>) { ++calls; });
  HostedDatabase* raw = db.get();
  ASSERT_TRUE(raw->Flush(10s));
  raw->DeliverResults();
  EXPECT_EQ(db, nullptr);
  EXPECT_EQ(calls, 1);
}

// A store held up by another program (the embedded file locked, the server's network silent):
// every read gives no result within its limit, writes wait, and all is well once it answers.
class Holdup {
 public:
  Holdup(Backend backend, const stdfs::path& file) : backend_(backend), file_(file) {
    if (backend_ == Backend::Server) relay_ = std::make_unique<TcpRelay>(Server().port);
  }
  ~Holdup() { End(); }

  // The layer under test has to be built from these options. On the server they lead it through
  // the relay; with the plain options it would connect directly and Freeze would not affect it.
  // For the embedded file they stay unchanged.
  HostedOptions Route(HostedOptions options) const {
    if (relay_) options.server = GameUriAt(relay_->port());
    return options;
  }
  // Everything stops: the file locked whole by another connection (only possible before the
  // game has opened it), or nothing passes between the game and the server.
  void StopEverything() {
    if (relay_) return relay_->Freeze(true);
    // In SQLite's WAL mode BEGIN EXCLUSIVE alone still lets readers in; the exclusive locking mode
    // shuts them out as well.
    Lock("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS held(x);");
  }
  // Writes stop: another connection holds the file's write lock, or the server's network is silent.
  void StopWrites() {
    if (relay_) return relay_->Freeze(true);
    // BEGIN IMMEDIATE takes the write lock at once but leaves readers alone, so Stored can still
    // look into the file while the game's writes wait.
    Lock("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS held(x);");
  }
  // May be called more than once, and is: by the test and again by the destructor. The rollback
  // also takes back the `held` table, so the file is left as it was.
  void End() {
    if (relay_) relay_->Freeze(false);
    if (holder_) {
      sqlite3_exec(holder_, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(holder_);
      holder_ = nullptr;
    }
  }

 private:
  void Lock(const char* sql) {
    // SQLite normally hands out a handle even when opening fails, so holder_ is set either way and
    // End closes it. A failed ASSERT leaves only Lock, not the test that called it.
    ASSERT_EQ(sqlite3_open(file_.c_str(), &holder_), SQLITE_OK);
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(holder_, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  }

  Backend backend_;
  stdfs::path file_;
  std::unique_ptr<TcpRelay> relay_;
  sqlite3* holder_ = nullptr;
};

TEST_P(HostedDatabaseTest, GivenAStoreThatDoesNotAnswer_WhenRead_ThenNoResultWithinTheLimitAndLaterReadsWork) {
  const std::string at = "forceVersionUpdate/" + mine_;
  // Planting comes before the hold-up because it creates the embedded file and its tables, which
  // could not be done once the file is locked.
  Plant(at + "/v/1", int64_t(2103));
  Holdup holdup(GetParam(), File());
  HostedLimits limits;
  limits.signIn = 300ms;
  limits.operation = 400ms;
  // The two back ends are stopped at different moments: the file before the layer opens it, since
  // the whole-file lock can't be had later, and the server after sign-in, so that a working
  // connection goes silent.
  if (GetParam() == Backend::File) holdup.StopEverything();
  HostedDatabase db(holdup.Route(Options(limits)));
  if (GetParam() == Backend::Server) {
    ASSERT_TRUE(SignInAndWait(db));  // connected, then the network goes silent
    holdup.StopEverything();
  }
  EXPECT_EQ(ReadAndWait(db, at), std::nullopt);
  // A second read must end as well, which shows that the first one, having run out of time, does
  // not block those behind it.
  EXPECT_EQ(ReadAndWait(db, at), std::nullopt);
  EXPECT_TRUE(log_.Mentions("no answer within the time limit"));

  holdup.End();
  // The same layer is used again, so it has to recover by itself without being rebuilt.
  std::optional<HostedTree> tree = ReadAndWait(db, at);
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ(tree->children.at("v").children.at("1").value, HostedValue(int64_t(2103)));
}

TEST_P(HostedDatabaseTest, GivenAWriteHeldUp_WhenFlushed_ThenFlushWaitsUntilItIsCommittedOrItsOwnLimit) {
  Holdup holdup(GetParam(), File());
  EnsureFile();
  HostedDatabase db(holdup.Route(Options()));
  // Signing in before the hold-up makes sure the store is open, so that what waits below is the
  // write and not the connection.
  ASSERT_TRUE(SignInAndWait(db));

  // Held past Flush's limit: Flush gives up.
  holdup.StopWrites();
  const std::string first = "errorLog/" + db.PushKey();
  ASSERT_TRUE(db.UpdateChildren(first, {{"errMsg", std::string("held")}}));
  EXPECT_FALSE(db.Flush(200ms));
  // Stored goes round the hold-up: it reads the file beside the write lock, or reaches the server
  // directly instead of through the relay.
  EXPECT_TRUE(Stored(first).empty());

  // Released while Flush waits: Flush returns once the record is committed.
  const std::string second = "errorLog/" + db.PushKey();
  ASSERT_TRUE(db.UpdateChildren(second, {{"errMsg", std::string("released")}, {"version", int64_t(3)}}));
  // Flush blocks this thread, so the release has to come from another one. It comes after 300 ms,
  // well inside the 4 s that Flush is given.
  std::thread release([&] {
    std::this_thread::sleep_for(300ms);
    holdup.End();
  });
  EXPECT_TRUE(db.Flush(4s));
  release.join();
  // The first record is stored too: a Flush that gives up stops waiting but does not cancel the
  // write.
  EXPECT_EQ(Stored(first).size(), 1u);
  EXPECT_EQ(Stored(second).size(), 2u);
}

// The server cases go through REQUIRE_TEST_SERVER in SetUp, so without a server they are skipped,
// or fail in CI, while the embedded ones still run.
INSTANTIATE_TEST_SUITE_P(Backends, HostedDatabaseTest, testing::Values(Backend::File, Backend::Server), BackendName);

// ---------------------------------------------------------------------------------------------
// Keys and the setting: the same whatever the back end

TEST(HostedKeys, GivenManyKeysMadeInARow_ThenTheyAreUniqueStrictlyIncreasingAndPathSafe) {
  std::vector<std::string> keys;
  for (int i = 0; i < 20000; ++i) keys.push_back(eng::HostedBackend_NewKey());
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(keys[i].size(), 20u);
    // The allowed characters are listed in ASCII order and leave out '/', so a key is always a
    // single path part and plain string comparison orders keys by their characters.
    ASSERT_EQ(keys[i].find_first_not_of("-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"),
              std::string::npos)
        << keys[i];
    if (i > 0) {
      // Strictly less than the one before also proves that no two keys in the run are equal.
      ASSERT_LT(keys[i - 1], keys[i]) << "key " << i;
    }
  }
}

TEST(HostedKeys, GivenKeysMadeOnSeveralThreads_ThenNoneRepeatsAndALaterMillisecondSortsLater) {
  std::vector<std::vector<std::string>> made(4);
  std::vector<std::thread> threads;
  // Each thread fills its own list, so no lock is needed, and `made` has its full size from the
  // start, so the references stay valid.
  for (auto& list : made)
    threads.emplace_back([&list] {
      for (int i = 0; i < 5000; ++i) list.push_back(eng::HostedBackend_NewKey());
    });
  for (auto& t : threads) t.join();
  std::set<std::string> all;
  for (const auto& list : made) all.insert(list.begin(), list.end());
  // 4 threads * 5000 keys = 20000; the set would come out smaller if any key repeated.
  EXPECT_EQ(all.size(), 20000u);

  std::string before = eng::HostedBackend_NewKey();
  // Two milliseconds make sure that a clock counting in milliseconds has moved on between the two
  // keys.
  std::this_thread::sleep_for(2ms);
  std::string after = eng::HostedBackend_NewKey();
  EXPECT_LT(before.substr(0, 8), after.substr(0, 8));  // the time part alone orders them
}

TEST(HostedSetting, GivenTheBuildSettingAndTheEnvironment_ThenTheEnvironmentWinsWhenSet) {
  struct Case {
    const char* env;
    const char* built;
    const char* expected;
  };
  // A null env stands for a variable that is not set, which lets the built-in value through; an
  // empty one is set and overrides it.
  const Case cases[] = {
      {nullptr, "", ""},
      {nullptr, "host=db.example dbname=fourseat", "host=db.example dbname=fourseat"},
      {"postgresql://u@h/db", "", "postgresql://u@h/db"},
      {"postgresql://u@h/db", "host=other", "postgresql://u@h/db"},
      {"", "host=other", ""},  // set but empty: the embedded file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("env=") + (c.env ? c.env : "(unset)") + " built=" + c.built);
    EXPECT_EQ(HostedDatabase_ServerSetting(c.env, c.built), c.expected);
  }
}

}  // namespace
}  // namespace fs::test
