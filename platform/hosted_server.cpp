// The server back end: the hosted database's nodes in a shared PostgreSQL server, through libpq
// (loaded when the first server back end is made, platform/pq_library.h).
//
// The server is set up by tools/hosted-db.sql: values are jsonb (a number or a string), a game
// adds rows with one INSERT statement and reads through the function fourseat_read, which
// refuses every location a game may not read. Every wait on the server's socket is a poll() with
// the call's deadline, in slices short enough to see a cancel, so neither a silent server nor a
// lost network holds the worker past its limit; a call that ran out of time drops the connection
// (its state is unknown) and the next call connects again.
#include <poll.h>

#include <cerrno>
#include <charconv>

#include "common/log.h"
#include "platform/hosted_backend.h"
#include "platform/pq_library.h"

namespace fs::eng {
namespace {

constexpr std::string_view kTag = "HOSTED";
// The longest single poll() while waiting for the server.
constexpr int kPollSliceMs = 50;
// How long the server may work on one statement before it gives up by itself.
constexpr int kStatementTimeoutMs = 5000;

constexpr const char* kSelectUnder = "SELECT path, kind, value FROM fourseat_read($1)";

struct ResultDeleter {
  void operator()(PGresult* r) const { Pq().PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// One line of libpq's text: its trailing newline cut and inner newlines joined.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char& c : text)
    if (c == '\n' || c == '\t') c = ' ';
  return text;
}

void IgnoreNotice(void*, const char*) {}

// Waits until the socket is ready for `events`; false when the deadline came first.
bool WaitSocket(int fd, short events, const HostedDeadline& deadline) {
  for (;;) {
    if (deadline.Passed()) return false;
    pollfd p{fd, events, 0};
    int n = ::poll(&p, 1, deadline.SliceMs(kPollSliceMs));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return true;  // let libpq meet the error and say what it is
  }
}

class ServerBackend final : public HostedBackend {
 public:
  explicit ServerBackend(const std::string& connection);
  ~ServerBackend() override { Drop(); }

  std::optional<std::string> SignIn(const HostedDeadline& deadline) override;
  std::optional<std::vector<HostedRow>> ReadUnder(std::string_view path, const HostedDeadline& deadline) override;
  bool Insert(const std::vector<HostedRow>& rows, const HostedDeadline& deadline) override;
  std::string Describe() const override { return describe_; }

 private:
  // Runs one statement with text parameters. On failure `error` says why (the password cut out)
  // and an empty result is returned; a connection whose state is unknown is dropped.
  Result Run(const std::string& sql, const std::vector<std::string>& params, const HostedDeadline& deadline,
             std::string* error);
  std::string Said(const char* libpqText) const { return OneLine(HostedBackend_Redact(libpqText, password_)); }
  void Drop();

  std::string connection_;  // never logged: it may hold the password
  std::string password_;
  std::string describe_;
  bool readable_ = false;  // the connection setting could be read
  PGconn* conn_ = nullptr;
  std::string user_;
};

ServerBackend::ServerBackend(const std::string& connection) : connection_(connection) {
  if (!PqLibrary_Load()) {
    describe_ = "server (no client library)";
    return;
  }
  char* parseError = nullptr;
  PQconninfoOption* options = Pq().PQconninfoParse(connection.c_str(), &parseError);
  // libpq's parse error quotes the setting, which may hold the password: it is not repeated.
  Pq().PQfreemem(parseError);
  if (!options) {
    describe_ = "server (unreadable setting)";
    Log_Error(kTag,
              "the hosted database's server setting is neither a connection string (\"host=... dbname=...\") nor a "
              "postgresql:// address; the hosted database cannot be reached");
    return;
  }
  readable_ = true;
  std::string user, host, port, dbname;
  for (PQconninfoOption* o = options; o->keyword; ++o) {
    if (!o->val) continue;
    std::string_view key = o->keyword;
    if (key == "password") password_ = o->val;
    if (key == "user") user = o->val;
    if (key == "host" || (key == "hostaddr" && host.empty())) host = o->val;
    if (key == "port") port = o->val;
    if (key == "dbname") dbname = o->val;
  }
  Pq().PQconninfoFree(options);
  describe_ = "server " + (user.empty() ? std::string() : user + "@") + (host.empty() ? "localhost" : host) +
              (port.empty() ? "" : ":" + port) + "/" + (dbname.empty() ? "(default)" : dbname);
  describe_ = HostedBackend_Redact(describe_, password_);
}

void ServerBackend::Drop() {
  if (conn_) Pq().PQfinish(conn_);
  conn_ = nullptr;
}

std::optional<std::string> ServerBackend::SignIn(const HostedDeadline& deadline) {
  if (conn_ && Pq().PQstatus(conn_) == CONNECTION_OK) return user_;
  Drop();
  if (!readable_) return std::nullopt;
  // The setting first, expanded; then what the game needs whatever it says.
  const char* keys[] = {"dbname", "fallback_application_name", "client_encoding", nullptr};
  const char* values[] = {connection_.c_str(), "fourseat", "UTF8", nullptr};
  conn_ = Pq().PQconnectStartParams(keys, values, 1);
  std::string failure;
  if (!conn_) {
    failure = "out of memory";
  } else if (Pq().PQstatus(conn_) == CONNECTION_BAD) {
    failure = Said(Pq().PQerrorMessage(conn_));
  } else {
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (failure.empty() && state != PGRES_POLLING_OK) {
      if (state == PGRES_POLLING_FAILED) {
        failure = Said(Pq().PQerrorMessage(conn_));
      } else if (Pq().PQsocket(conn_) < 0) {
        failure = "no socket";
      } else if (!WaitSocket(Pq().PQsocket(conn_), state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline)) {
        failure = "no answer within the time limit";
      } else {
        state = Pq().PQconnectPoll(conn_);
      }
    }
  }
  if (failure.empty()) {
    Pq().PQsetNoticeProcessor(conn_, &IgnoreNotice, nullptr);
    if (Pq().PQsetnonblocking(conn_, 1) != 0) failure = Said(Pq().PQerrorMessage(conn_));
  }
  if (failure.empty()) {
    std::string error;
    Result r = Run("SET statement_timeout = " + std::to_string(kStatementTimeoutMs), {}, deadline, &error);
    if (!r) failure = error.empty() ? "the connection was lost" : error;
  }
  if (!failure.empty()) {
    Drop();
    Log_Error(kTag, "cannot reach the hosted database's " + describe_ + ": " + failure);
    return std::nullopt;
  }
  user_ = Pq().PQuser(conn_);
  return user_;
}

Result ServerBackend::Run(const std::string& sql, const std::vector<std::string>& params,
                          const HostedDeadline& deadline, std::string* error) {
  if (!conn_) {
    *error = "not connected";
    return nullptr;
  }
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const auto& p : params) values.push_back(p.c_str());
  auto lost = [&](std::string why) {
    *error = std::move(why);
    Drop();
    return nullptr;
  };
  if (!Pq().PQsendQueryParams(conn_, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0))
    return lost(Said(Pq().PQerrorMessage(conn_)));
  for (int pending; (pending = Pq().PQflush(conn_)) != 0;) {
    if (pending < 0) return lost(Said(Pq().PQerrorMessage(conn_)));
    if (!WaitSocket(Pq().PQsocket(conn_), POLLIN | POLLOUT, deadline)) return lost("no answer within the time limit");
    if (!Pq().PQconsumeInput(conn_)) return lost(Said(Pq().PQerrorMessage(conn_)));
  }
  Result kept;
  for (;;) {
    while (Pq().PQisBusy(conn_)) {
      if (!WaitSocket(Pq().PQsocket(conn_), POLLIN, deadline)) return lost("no answer within the time limit");
      if (!Pq().PQconsumeInput(conn_)) return lost(Said(Pq().PQerrorMessage(conn_)));
    }
    Result r(Pq().PQgetResult(conn_));
    if (!r) break;
    // One statement gives one result; of anything more the first failure is what counts.
    if (!kept || Pq().PQresultStatus(kept.get()) == PGRES_TUPLES_OK || Pq().PQresultStatus(kept.get()) == PGRES_COMMAND_OK)
      kept = std::move(r);
  }
  if (!kept) return lost(Said(Pq().PQerrorMessage(conn_)));
  ExecStatusType status = Pq().PQresultStatus(kept.get());
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    const char* state = Pq().PQresultErrorField(kept.get(), PG_DIAG_SQLSTATE);
    *error = Said(Pq().PQresultErrorMessage(kept.get())) + (state ? std::string(" (") + state + ")" : "");
    if (Pq().PQstatus(conn_) == CONNECTION_BAD) Drop();
    return nullptr;
  }
  return kept;
}

std::optional<std::vector<HostedRow>> ServerBackend::ReadUnder(std::string_view path, const HostedDeadline& deadline) {
  std::string error;
  Result r = Run(kSelectUnder, {std::string(path)}, deadline, &error);
  if (!r) {
    Log_Error(kTag, "cannot read " + std::string(path) + " from the hosted database's " + describe_ + ": " + error);
    return std::nullopt;
  }
  std::vector<HostedRow> rows;
  int n = Pq().PQntuples(r.get());
  rows.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    if (Pq().PQgetisnull(r.get(), i, 2)) continue;  // a JSON null: nothing stored there
    HostedRow row{Pq().PQgetvalue(r.get(), i, 0), {}};
    std::string_view kind = Pq().PQgetvalue(r.get(), i, 1);
    std::string text(Pq().PQgetvalue(r.get(), i, 2), size_t(Pq().PQgetlength(r.get(), i, 2)));
    int64_t number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Integers come back as integers; every other value (a fraction, a number beyond 64 bits,
    // true or false) as its text.
    if (kind == "number" && ec == std::errc() && end == text.data() + text.size())
      row.value = number;
    else
      row.value = std::move(text);
    rows.push_back(std::move(row));
  }
  return rows;
}

bool ServerBackend::Insert(const std::vector<HostedRow>& rows, const HostedDeadline& deadline) {
  if (rows.empty()) return true;
  // One statement: its rows are added together or not at all. Only the statement's shape
  // depends on the rows; every path and value travels as a parameter.
  std::string sql = "INSERT INTO nodes(path, value) VALUES ";
  std::vector<std::string> params;
  params.reserve(rows.size() * 2);
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool number = std::holds_alternative<int64_t>(rows[i].value);
    sql += (i ? ", ($" : "($") + std::to_string(2 * i + 1) + ", to_jsonb($" + std::to_string(2 * i + 2) +
           (number ? "::bigint))" : "::text))");
    params.push_back(rows[i].path);
    params.push_back(number ? std::to_string(std::get<int64_t>(rows[i].value)) : std::get<std::string>(rows[i].value));
  }
  std::string error;
  if (Run(sql, params, deadline, &error)) return true;
  Log_Error(kTag, "could not add " + std::to_string(rows.size()) + " value(s) at " + rows[0].path +
                      " to the hosted database's " + describe_ + ": " + error);
  return false;
}

}  // namespace

std::unique_ptr<HostedBackend> HostedBackend_OpenServer(const std::string& connection) {
  return std::make_unique<ServerBackend>(connection);
}

}  // namespace fs::eng
