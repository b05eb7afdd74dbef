// The hosted database on a PostgreSQL server: the rules tools/hosted-db.sql gives a game's
// login, servers that cannot be reached or never answer, and the password kept out of every
// log line and of stderr.
#include <fcntl.h>

#include "shell/services/hosted_database.h"
#include "tests/services/hosted_fixture.h"

namespace fs::test {
namespace {

class HostedServerTest : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TEST_SERVER();
    mine_ = eng::HostedBackend_NewKey();
  }
  HostedOptions Options(std::string server, HostedLimits limits = {}) const {
    HostedOptions o;
    o.dataDir = folder_.path();
    o.server = std::move(server);
    o.limits = limits;
    return o;
  }

  TempFolder folder_;
  LogCapture log_;
  std::string mine_;
};

// The game's login straight through SQL: what tools/hosted-db.sql lets it do and refuses.
TEST_F(HostedServerTest, GivenTheGamesLogin_ThenItMayAddRecordsAndReadTheTwoListsAndNothingMore) {
  PgConn admin(Server().admin);
  ASSERT_TRUE(admin.Ok());
  const std::string record = "deviceinfo/" + mine_;
  ASSERT_EQ(admin.Exec("INSERT INTO nodes VALUES ($1, to_jsonb('someone else'::text)), ($2, to_jsonb(1))",
                       {record + "/name", "badDevice/" + mine_ + "/x"}),
            "");

  PgConn game(Server().game);
  ASSERT_TRUE(game.Ok()) << PQerrorMessage(game.conn);
  struct Case {
    const char* name;
    std::string sql;
    std::vector<std::string> params;
    bool allowed;
  };
  const std::string fresh = "errorLog/" + eng::HostedBackend_NewKey();
  const Case cases[] = {
      {"add a device record field", "INSERT INTO nodes VALUES ($1, to_jsonb(1))", {"deviceinfo/" + mine_ + "x/version"}, true},
      {"add an error record field", "INSERT INTO nodes VALUES ($1, to_jsonb('e'::text))", {fresh + "/errMsg"}, true},
      {"add below another list", "INSERT INTO nodes VALUES ($1, to_jsonb(1))", {"forceVersionUpdate/" + mine_ + "/v"}, false},
      {"add a leaf deeper than a field", "INSERT INTO nodes VALUES ($1, to_jsonb(1))", {fresh + "/a/b"}, false},
      {"add a leaf at the record itself", "INSERT INTO nodes VALUES ($1, to_jsonb(1))", {"errorLog/" + mine_}, false},
      {"add over another's field", "INSERT INTO nodes VALUES ($1, to_jsonb('mine'::text))", {record + "/name"}, false},
      {"change another's field", "UPDATE nodes SET value = to_jsonb('mine'::text) WHERE path = $1", {record + "/name"}, false},
      {"remove another's field", "DELETE FROM nodes WHERE path = $1", {record + "/name"}, false},
      {"read the device records", "SELECT * FROM fourseat_read('deviceinfo')", {}, false},
      {"read the error records", "SELECT * FROM fourseat_read('errorLog')", {}, false},
      {"read a list", "SELECT * FROM fourseat_read('badDevice')", {}, true},
      {"make a table", "CREATE TABLE mine(x int)", {}, false},
      {"change the table", "ALTER TABLE nodes ADD COLUMN x int", {}, false},
      {"empty the table", "TRUNCATE nodes", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error = game.Exec(c.sql, c.params);
    EXPECT_EQ(error.empty(), c.allowed) << error;
  }
  // Selecting straight from the table shows only the two lists' rows.
  for (const auto& row : game.Rows("SELECT path FROM nodes")) {
    SCOPED_TRACE(row[0]);
    EXPECT_TRUE(row[0].rfind("badDevice/", 0) == 0 || row[0].rfind("forceVersionUpdate/", 0) == 0);
  }
  auto rows = admin.Rows("SELECT value #>> '{}' FROM nodes WHERE path = $1", {record + "/name"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "someone else");
}

TEST_F(HostedServerTest, GivenTheGame_WhenItReadsAnotherPlayersRecords_ThenNoResult) {
  HostedDatabase db(Options(Server().game));
  const std::string record = "deviceinfo/" + db.PushKey();
  ASSERT_TRUE(db.UpdateChildren(record, {{"name", std::string("mine")}}));
  ASSERT_TRUE(db.Flush(10s));
  for (std::string path : {std::string("deviceinfo"), record, std::string("errorLog"), std::string("nodes")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadAndWait(db, path), std::nullopt);
  }
  EXPECT_TRUE(log_.Mentions("a game may not read deviceinfo"));
  // The connection stays usable after a refusal.
  EXPECT_TRUE(ReadAndWait(db, "badDevice").has_value());
}

// Nothing listens at the address: the sign-in fails at once; reads give no result; a write is
// issued, fails, and Flush is not held up by it.
TEST_F(HostedServerTest, GivenAnAddressWhereNothingListens_ThenSignInFailsAndReadsGiveNoResult) {
  HostedLimits limits;
  limits.signIn = 2s;
  HostedDatabase db(Options(GameUriAt(ClosedPort()), limits));
  EXPECT_FALSE(SignInAndWait(db));
  EXPECT_EQ(db.CurrentUser(), "");
  EXPECT_EQ(ReadAndWait(db, "badDevice"), std::nullopt);
  EXPECT_TRUE(db.UpdateChildren("errorLog/" + db.PushKey(), {{"errMsg", std::string("lost")}}));
  EXPECT_TRUE(db.Flush(4s));
  EXPECT_TRUE(log_.Mentions("cannot reach the hosted database's server fourseat_player@127.0.0.1"));
}

// The address accepts connections and never says a word: the sign-in fails at its limit and a
// read gives no result at its own.
TEST_F(HostedServerTest, GivenAServerThatAcceptsAndNeverAnswers_ThenSignInFailsAndReadsGiveNoResultAtTheirLimits) {
  ListeningSocket silent;
  HostedLimits limits;
  limits.signIn = 300ms;
  limits.operation = 500ms;
  HostedDatabase db(Options(GameUriAt(silent.port()), limits));
  EXPECT_FALSE(SignInAndWait(db));
  EXPECT_EQ(ReadAndWait(db, "forceVersionUpdate"), std::nullopt);
  EXPECT_TRUE(log_.Mentions("no answer within the time limit"));
  // Closing does not wait for the silent server.
  EXPECT_TRUE(db.UpdateChildren("errorLog/" + db.PushKey(), {{"errMsg", std::string("lost")}}));
}

TEST_F(HostedServerTest, GivenAConnectionSettingThatCannotBeRead_ThenEverySignInFailsAndItIsSaidOnce) {
  HostedDatabase db(Options("host=127.0.0.1 this is not a setting"));
  EXPECT_FALSE(SignInAndWait(db));
  EXPECT_EQ(ReadAndWait(db, "badDevice"), std::nullopt);
  EXPECT_TRUE(log_.Mentions("neither a connection string"));
}

// Every way of failing with a password in the setting, with stderr and the log both watched.
TEST_F(HostedServerTest, GivenPasswordsInTheSetting_WhenConnectingFailsOrSucceeds_ThenNoPasswordIsEverShown) {
  const std::string wrong = "Wr0ngPassw0rdZq";
  const std::string port = std::to_string(Server().port);
  ListeningSocket silent;
  struct Case {
    const char* name;
    std::string setting;
    std::string password;
  };
  const Case cases[] = {
      {"wrong password", "postgresql://fourseat_player:" + wrong + "@127.0.0.1:" + port + "/postgres", wrong},
      {"wrong password, key=value", "host=127.0.0.1 port=" + port + " user=fourseat_player password=" + wrong + "1",
       wrong + "1"},
      {"no such user", "postgresql://nobody:" + wrong + "2@127.0.0.1:" + port + "/postgres", wrong + "2"},
      {"no such database", "postgresql://fourseat_player:" + Server().password + "@127.0.0.1:" + port + "/nothing",
       Server().password},
      {"nothing listens", "postgresql://fourseat_player:" + wrong + "3@127.0.0.1:" + std::to_string(ClosedPort()) + "/db",
       wrong + "3"},
      {"never answers", "postgresql://fourseat_player:" + wrong + "4@127.0.0.1:" + std::to_string(silent.port()) + "/db",
       wrong + "4"},
      {"unreadable URI", "postgresql://fourseat_player:" + wrong + "5@127.0.0.1:notaport/db?bogus=1", wrong + "5"},
      {"unreadable key=value", "host=127.0.0.1 password=" + wrong + "6 'unclosed", wrong + "6"},
      {"the right password", Server().game, Server().password},
  };

  // stderr goes to a file while the cases run.
  const stdfs::path errFile = folder_.path() / "stderr.txt";
  std::fflush(stderr);
  int saved = ::dup(2);
  int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ::dup2(fd, 2);
  ::close(fd);
  std::vector<std::string> described;
  {
    // The program's own sink: the log's lines go to stderr.
    LogSink previous = Log_SetSink({});
    for (const auto& c : cases) {
      HostedLimits limits;
      limits.signIn = 500ms;
      limits.operation = 500ms;
      HostedDatabase db(Options(c.setting, limits));
      described.push_back(db.Describe());
      SignInAndWait(db);
      ReadAndWait(db, "deviceinfo");  // refused: its error text too
    }
    std::fflush(stderr);
    Log_SetSink(previous);
  }
  ::dup2(saved, 2);
  ::close(saved);

  std::ifstream in(errFile);
  std::string shown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(shown.find("cannot reach"), std::string::npos) << shown;  // the failures were said
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shown.find(c.password), std::string::npos) << shown;
    for (const auto& d : described) EXPECT_EQ(d.find(c.password), std::string::npos) << d;
  }
}

TEST(HostedRedact, GivenATextHoldingASecret_ThenEveryOccurrenceIsHidden) {
  struct Case {
    const char* text;
    const char* secret;
    const char* expected;
  };
  const Case cases[] = {
      {"password pw was refused, pw", "pw", "password *** was refused, ***"},
      {"no secret here", "", "no secret here"},
      {"aaaa", "aa", "******"},
      {"x", "longer", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eng::HostedBackend_Redact(c.text, c.secret), c.expected);
  }
}

}  // namespace
}  // namespace fs::test
