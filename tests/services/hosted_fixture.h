// What the hosted database's tests share: the throw-away PostgreSQL server started by
// pg-server.sh (its addresses, an administrator's connection), the embedded file in a temporary
// data folder, planting and reading rows behind the game's back, and a captured log.
#pragma once

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "common/log.h"
#include "platform/paths.h"
#include "shell/services/hosted_database.h"
#include "tests/support/temp_folder.h"

namespace fs::test {

namespace stdfs = std::filesystem;
using namespace std::chrono_literals;

// The server pg-server.sh started, as its state file tells.
struct TestServer {
  std::string admin;     // connection string of the administrator (Unix socket, trusted)
  std::string game;      // URI of the game's login (TCP, with its password)
  std::string password;  // the game login's password
  int port = 0;
  std::string unavailable;  // why there is no server ("" when there is one)
};

inline const TestServer& Server() {
  static const TestServer server = [] {
    TestServer s;
    const stdfs::path state = stdfs::path(FOURSEAT_BINARY_DIR) / "hosted-server";
    std::ifstream env(state / "server.env");
    for (std::string line; std::getline(env, line);) {
      size_t space = line.find(' ');
      if (space == std::string::npos) continue;
      std::string key = line.substr(0, space), value = line.substr(space + 1);
      if (key == "admin") s.admin = value;
      if (key == "game") s.game = value;
      if (key == "password") s.password = value;
      if (key == "port") s.port = std::atoi(value.c_str());
    }
    if (s.admin.empty() || s.game.empty()) {
      std::ifstream why(state / "unavailable");
      std::getline(why, s.unavailable);
      if (s.unavailable.empty())
        s.unavailable = "no test server: run the tests with ctest, which starts it (tests/services/pg-server.sh)";
    }
    return s;
  }();
  return server;
}

inline bool InCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

// A test that needs the server fails in CI when there is none, and is skipped elsewhere.
#define REQUIRE_TEST_SERVER()                                                          \
  do {                                                                                 \
    if (!::fs::test::Server().unavailable.empty()) {                                   \
      if (::fs::test::InCi()) FAIL() << ::fs::test::Server().unavailable;              \
      GTEST_SKIP() << "no PostgreSQL test server: " << ::fs::test::Server().unavailable; \
    }                                                                                  \
  } while (0)

using TempFolder = ScopedFolder;

// Every log line while it lives, from any thread.
class LogCapture {
 public:
  LogCapture() {
    previous_ = Log_SetSink([this](LogLevel, std::string_view tag, std::string_view message) {
      std::lock_guard lock(mutex_);
      lines_.push_back(std::string(tag) + ": " + std::string(message));
    });
  }
  ~LogCapture() { Log_SetSink(previous_); }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  bool Mentions(std::string_view text) const {
    for (const auto& line : Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  LogSink previous_;
};

// Calls DeliverResults, as a frame would, until `done()` or a generous bound (the layer's own
// limits end every operation long before it). false when the bound was reached.
template <class Done>
bool Pump(HostedDatabase& db, Done done, std::chrono::milliseconds bound = 15s) {
  const auto until = std::chrono::steady_clock::now() + bound;
  for (;;) {
    db.DeliverResults();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
}

// The answer of one read, pumped until it came.
inline std::optional<HostedTree> ReadAndWait(HostedDatabase& db, std::string_view path) {
  bool answered = false;
  std::optional<HostedTree> result;
  db.ReadTree(path, [&](std::optional<HostedTree> tree) {
    answered = true;
    result = std::move(tree);
  });
  EXPECT_TRUE(Pump(db, [&] { return answered; })) << "no answer for " << path;
  return result;
}

inline bool SignInAndWait(HostedDatabase& db) {
  std::optional<bool> answer;
  db.SignInAnonymously([&](bool ok) { answer = ok; });
  EXPECT_TRUE(Pump(db, [&] { return answer.has_value(); })) << "no answer to the sign-in";
  return answer.value_or(false);
}

// ---------------------------------------------------------------------------------------------
// Sockets that play a server

// A TCP socket listening on a free port of 127.0.0.1. While nobody accepts, the kernel still
// completes every connection, and nothing ever answers: a server that never speaks.
class ListeningSocket {
 public:
  ListeningSocket() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~ListeningSocket() { ::close(fd_); }
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;
  int fd() const { return fd_; }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A free port of 127.0.0.1 where nothing listens.
inline int ClosedPort() {
  int port;
  {
    ListeningSocket listener;
    port = listener.port();
  }
  return port;
}

// Passes bytes between clients and a server on 127.0.0.1, until frozen: then it holds what
// either side sends, as a network that has gone silent would. Thawing passes the held bytes on.
class TcpRelay {
 public:
  explicit TcpRelay(int serverPort) : serverPort_(serverPort) {
    thread_ = std::thread([this] { Run(); });
  }
  ~TcpRelay() {
    stop_ = true;
    thread_.join();
    for (auto [a, b] : pairs_) ::close(a), ::close(b);
  }
  int port() const { return listener_.port(); }
  // Returns once the relay has seen the change: no byte passes after Freeze(true) returns.
  void Freeze(bool frozen) {
    frozen_ = frozen;
    const uint64_t seen = rounds_;
    while (rounds_ < seen + 2) std::this_thread::sleep_for(1ms);
  }

 private:
  void Run() {
    int listenFd = listener_.fd();
    for (; !stop_; ++rounds_) {
      std::vector<pollfd> fds{{listenFd, POLLIN, 0}};
      if (!frozen_)
        for (auto [a, b] : pairs_) fds.push_back({a, POLLIN, 0}), fds.push_back({b, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
      if (fds[0].revents & POLLIN) Accept(listenFd);
      std::vector<size_t> ended;
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        auto [a, b] = pairs_[(i - 1) / 2];
        int from = fds[i].fd, to = from == a ? b : a;
        char buf[8192];
        ssize_t n = ::read(from, buf, sizeof buf);
        if (n <= 0) {
          ended.push_back((i - 1) / 2);
          continue;
        }
        for (ssize_t off = 0; off < n;) {
          ssize_t w = ::write(to, buf + off, size_t(n - off));
          if (w <= 0) break;
          off += w;
        }
      }
      // A side that closed ends its pair: both sockets go.
      for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
        if (it != ended.rbegin() && *it == *(it - 1)) continue;
        ::close(pairs_[*it].first);
        ::close(pairs_[*it].second);
        pairs_.erase(pairs_.begin() + long(*it));
      }
    }
  }
  void Accept(int listenFd) {
    int client = ::accept(listenFd, nullptr, nullptr);
    if (client < 0) return;
    int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(serverPort_));
    if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(client);
      ::close(server);
      return;
    }
    pairs_.push_back({client, server});
  }

  int serverPort_;
  ListeningSocket listener_;
  std::vector<std::pair<int, int>> pairs_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> frozen_{false};
  std::atomic<uint64_t> rounds_{0};
  std::thread thread_;
};

// The game's URI with its port replaced, so that it reaches `port` on 127.0.0.1 instead.
inline std::string GameUriAt(int port) {
  std::string uri = Server().game;
  std::string from = ":" + std::to_string(Server().port) + "/";
  size_t at = uri.rfind(from);
  if (at != std::string::npos) uri.replace(at, from.size(), ":" + std::to_string(port) + "/");
  return uri;
}

// ---------------------------------------------------------------------------------------------
// The administrator's side of the server

struct PgConn {
  explicit PgConn(const std::string& connection) : conn(PQconnectdb(connection.c_str())) {}
  ~PgConn() { PQfinish(conn); }
  PgConn(const PgConn&) = delete;
  PgConn& operator=(const PgConn&) = delete;
  bool Ok() const { return PQstatus(conn) == CONNECTION_OK; }

  // Runs one statement with text parameters; the error text ("" on success).
  std::string Exec(const std::string& sql, const std::vector<std::string>& params = {}) {
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    PGresult* r = PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    ExecStatusType status = PQresultStatus(r);
    std::string error = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? "" : PQresultErrorMessage(r);
    if (error.empty() && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) error = "failed";
    PQclear(r);
    return error;
  }
  // The rows of a query, each column as text.
  std::vector<std::vector<std::string>> Rows(const std::string& sql, const std::vector<std::string>& params = {}) {
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    PGresult* r = PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    std::vector<std::vector<std::string>> rows;
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i) {
      rows.emplace_back();
      for (int j = 0; j < PQnfields(r); ++j) rows.back().push_back(PQgetvalue(r, i, j));
    }
    PQclear(r);
    return rows;
  }

  PGconn* conn;
};

// ---------------------------------------------------------------------------------------------
// Both back ends behind the game's back

enum class Backend { File, Server };

inline void PrintTo(Backend backend, std::ostream* out) { *out << (backend == Backend::File ? "Embedded" : "Server"); }

inline std::string BackendName(const testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::File ? "Embedded" : "Server";
}

// A value planted as the administrator of a server, or another program on the file, would store it.
using PlantedValue = std::variant<int64_t, std::string, double>;

class HostedBackends : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Server) REQUIRE_TEST_SERVER();
    // Each test keeps to its own location of the shared server.
    mine_ = eng::HostedBackend_NewKey();
  }

  HostedOptions Options(HostedLimits limits = {}) const {
    HostedOptions o;
    o.dataDir = folder_.path();
    if (GetParam() == Backend::Server) o.server = Server().game;
    o.limits = limits;
    return o;
  }
  stdfs::path File() const { return eng::Paths_HostedFile(folder_.path()); }

  // Stores a leaf the game could not write itself (say below forceVersionUpdate).
  void Plant(const std::string& path, const PlantedValue& value) {
    if (GetParam() == Backend::Server) {
      PgConn admin(Server().admin);
      ASSERT_TRUE(admin.Ok()) << PQerrorMessage(admin.conn);
      std::string sql = std::holds_alternative<std::string>(value) ? "to_jsonb($2::text)"
                        : std::holds_alternative<int64_t>(value)   ? "to_jsonb($2::bigint)"
                                                                   : "to_jsonb($2::float8)";
      std::string text = std::visit(
          [](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
              return v;
            else
              return std::to_string(v);
          },
          value);
      ASSERT_EQ(admin.Exec("INSERT INTO nodes(path, value) VALUES ($1, " + sql + ")", {path, text}), "");
      return;
    }
    EnsureFile();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO nodes(path, value) VALUES(?1, ?2)", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_text(st, 1, path.c_str(), -1, SQLITE_TRANSIENT);
    if (auto* s = std::get_if<std::string>(&value)) sqlite3_bind_text(st, 2, s->c_str(), int(s->size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int64_t>(&value)) sqlite3_bind_int64(st, 2, *i);
    if (auto* d = std::get_if<double>(&value)) sqlite3_bind_double(st, 2, *d);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }

  // Every leaf stored below `prefix` ("deviceinfo/<key>"), as the administrator sees it.
  std::map<std::string, HostedValue> Stored(const std::string& prefix) {
    std::map<std::string, HostedValue> out;
    if (GetParam() == Backend::Server) {
      PgConn admin(Server().admin);
      EXPECT_TRUE(admin.Ok());
      for (auto& row : admin.Rows("SELECT path, jsonb_typeof(value), value #>> '{}' FROM nodes "
                                  "WHERE starts_with(path, $1)",
                                  {prefix + "/"})) {
        if (row[1] == "number")
          out[row[0]] = int64_t(std::stoll(row[2]));
        else
          out[row[0]] = row[2];
      }
      return out;
    }
    EnsureFile();
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT path, value FROM nodes WHERE substr(path, 1, length(?1)) = ?1", -1, &st,
                                 nullptr),
              SQLITE_OK);
    std::string p = prefix + "/";
    sqlite3_bind_text(st, 1, p.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string path = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (sqlite3_column_type(st, 1) == SQLITE_INTEGER)
        out[path] = int64_t(sqlite3_column_int64(st, 1));
      else
        out[path] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                size_t(sqlite3_column_bytes(st, 1)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }

  // The embedded file exists with its tables once a game has opened it.
  void EnsureFile() {
    if (stdfs::exists(File())) return;
    HostedDatabase db(Options());
    ASSERT_TRUE(SignInAndWait(db));
  }

  TempFolder folder_;
  LogCapture log_;
  std::string mine_;
};

}  // namespace fs::test
