#include "shell/services/hosted_database.h"

#include <cstdlib>
#include <set>

#include "common/log.h"
#include "platform/paths.h"

namespace fs {
namespace {

constexpr std::string_view kTag = "HOSTED";

// Path parts are non-empty and hold no "/" (and no NUL, which no back end keeps).
bool ValidPart(std::string_view part) {
  return !part.empty() && part.find('/') == std::string_view::npos && part.find('\0') == std::string_view::npos;
}

bool ValidPath(std::string_view path) {
  for (size_t start = 0;;) {
    size_t slash = path.find('/', start);
    if (!ValidPart(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start)))
      return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// The tree at `path` from the rows stored at it and below it.
HostedTree BuildTree(std::string_view path, std::vector<eng::HostedRow>& rows) {
  HostedTree tree;
  for (eng::HostedRow& row : rows) {
    std::string_view rest = row.path;
    if (rest.size() < path.size() || rest.substr(0, path.size()) != path) continue;
    rest.remove_prefix(path.size());
    HostedTree* node = &tree;
    if (!rest.empty()) {
      if (rest.front() != '/') continue;
      rest.remove_prefix(1);
      for (;;) {
        size_t slash = rest.find('/');
        std::string_view key = rest.substr(0, slash);
        auto it = node->children.find(key);
        if (it == node->children.end()) it = node->children.emplace(std::string(key), HostedTree{}).first;
        node = &it->second;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
      }
    }
    node->value = std::move(row.value);
  }
  return tree;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

HostedDatabase::HostedDatabase(HostedOptions options)
    : limits_(options.limits), usesServer_(!options.server.empty()) {
  backend_ = usesServer_ ? eng::HostedBackend_OpenServer(options.server)
                         : eng::HostedBackend_OpenFile(options.file.empty() ? eng::Paths_HostedFile(options.dataDir)
                                                                            : options.file);
  describe_ = backend_->Describe();
  {
    std::lock_guard lock(mutex_);
    Queue({Kind::Open, 0, {}, {}, std::chrono::steady_clock::now() + limits_.signIn});
  }
  worker_ = std::thread([this] { Work(); });
}

HostedDatabase::~HostedDatabase() {
  *alive_ = false;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    finished_ += queue_.size();
    queue_.clear();
  }
  cancel_ = true;
  workCv_.notify_all();
  flushCv_.notify_all();
  worker_.join();
}

uint64_t HostedDatabase::Queue(Job job) {
  if (job.id == 0 && job.kind != Kind::Open) job.id = nextId_++;
  uint64_t id = job.id;
  if (job.kind != Kind::Write) answersDue_ = true;
  queue_.push_back(std::move(job));
  ++queued_;
  workCv_.notify_one();
  return id;
}

// ---------------------------------------------------------------------------------------------
// Asking

void HostedDatabase::SignInAnonymously(std::function<void(bool)> done) {
  auto deadline = std::chrono::steady_clock::now() + limits_.signIn;
  std::lock_guard lock(mutex_);
  uint64_t id = Queue({Kind::SignIn, 0, {}, {}, deadline});
  waiting_[id] = Waiting{Kind::SignIn, deadline, std::move(done), {}};
}

void HostedDatabase::ReadTree(std::string_view path, std::function<void(std::optional<HostedTree>)> done) {
  auto deadline = std::chrono::steady_clock::now() + limits_.operation;
  std::lock_guard lock(mutex_);
  if (!ValidPath(path)) {
    Log_Error(kTag, "cannot read \"" + std::string(path) + "\": not a path of non-empty parts joined by \"/\"");
    // Answered at the next delivery, as "no result".
    waiting_[nextId_++] = Waiting{Kind::Read, std::chrono::steady_clock::time_point{}, {}, std::move(done)};
    answersDue_ = true;
    return;
  }
  uint64_t id = Queue({Kind::Read, 0, std::string(path), {}, deadline});
  waiting_[id] = Waiting{Kind::Read, deadline, {}, std::move(done)};
}

bool HostedDatabase::UpdateChildren(std::string_view path, HostedFields fields) {
  std::string refusal;
  std::set<std::string_view> names;
  if (!ValidPath(path)) refusal = "not a path of non-empty parts joined by \"/\"";
  for (const auto& [name, value] : fields) {
    if (!refusal.empty()) break;
    if (!ValidPart(name)) refusal = "the field name \"" + name + "\" is empty or holds a \"/\"";
    if (!names.insert(name).second) refusal = "the field \"" + name + "\" is given twice";
  }
  if (!refusal.empty()) {
    Log_Error(kTag, "nothing written at \"" + std::string(path) + "\": " + refusal);
    return false;
  }
  if (fields.empty()) return true;
  Job job{Kind::Write, 0, std::string(path), {}, std::chrono::steady_clock::now() + limits_.operation};
  job.rows.reserve(fields.size());
  for (auto& [name, value] : fields) job.rows.push_back({job.path + "/" + name, std::move(value)});
  std::lock_guard lock(mutex_);
  Queue(std::move(job));
  return true;
}

// ---------------------------------------------------------------------------------------------
// The worker

void HostedDatabase::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      workCv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    Done done = Run(job);
    {
      std::lock_guard lock(mutex_);
      if (job.kind != Kind::Write) {
        done_.push_back(std::move(done));
        answersDue_ = true;
      }
      ++finished_;
    }
    flushCv_.notify_all();
  }
}

HostedDatabase::Done HostedDatabase::Run(Job& job) {
  Done done{job.kind, job.id, std::nullopt, std::nullopt};
  const eng::HostedDeadline deadline{job.deadline, &cancel_};
  // Waited in the queue past its limit (behind operations that took theirs): it fails unasked,
  // and a sound connection is not dropped for it.
  if (deadline.Passed()) {
    if (job.kind == Kind::Read || job.kind == Kind::Write)
      Log_Error(kTag, std::string(job.kind == Kind::Read ? "cannot read " : "could not write at ") + job.path +
                          " in " + describe_ + ": its time limit passed while it waited its turn");
    return done;
  }
  // Reads and writes connect again first when the connection was lost.
  std::optional<std::string> user = backend_->SignIn(job.kind == Kind::Read || job.kind == Kind::Write
                                                         ? deadline.Within(limits_.signIn)
                                                         : deadline);
  switch (job.kind) {
    case Kind::Open:
    case Kind::SignIn:
      done.user = std::move(user);
      break;
    case Kind::Read:
      if (user) {
        if (auto rows = backend_->ReadUnder(job.path, deadline)) done.tree = BuildTree(job.path, *rows);
      }
      break;
    case Kind::Write:
      if (user) backend_->Insert(job.rows, deadline);
      break;
  }
  return done;
}

// ---------------------------------------------------------------------------------------------
// Answers

void HostedDatabase::DeliverResults() {
  if (!answersDue_.load()) return;
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(mutex_);
    for (Done& d : done_) {
      // A sign-in that succeeded counts even when its answer came too late.
      if ((d.kind == Kind::Open || d.kind == Kind::SignIn) && d.user) currentUser_ = *d.user;
      auto it = waiting_.find(d.id);
      if (d.kind == Kind::Open || it == waiting_.end()) continue;  // answered already: too late
      if (d.kind == Kind::SignIn && it->second.signedIn)
        calls.push_back([f = std::move(it->second.signedIn), ok = d.user.has_value()] { f(ok); });
      if (d.kind == Kind::Read && it->second.read)
        calls.push_back([f = std::move(it->second.read), tree = std::move(d.tree)]() mutable { f(std::move(tree)); });
      waiting_.erase(it);
    }
    done_.clear();
    const auto now = std::chrono::steady_clock::now();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
      if (it->second.deadline > now) {
        ++it;
        continue;
      }
      if (it->second.kind == Kind::SignIn && it->second.signedIn)
        calls.push_back([f = std::move(it->second.signedIn)] { f(false); });
      if (it->second.kind == Kind::Read && it->second.read)
        calls.push_back([f = std::move(it->second.read)] { f(std::nullopt); });
      it = waiting_.erase(it);
    }
    answersDue_ = !waiting_.empty() || !done_.empty();
  }
  // A callback may ask for more, or even destroy this object: nothing of it is touched after.
  std::shared_ptr<bool> alive = alive_;
  for (auto& call : calls) {
    call();
    if (!*alive) return;
  }
}

bool HostedDatabase::HasUnanswered() {
  std::lock_guard lock(mutex_);
  return !waiting_.empty();
}

bool HostedDatabase::WaitForAnswer(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  flushCv_.wait_for(lock, limit, [&] { return waiting_.empty() || !done_.empty() || stopping_; });
  return waiting_.empty();
}

bool HostedDatabase::Flush(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  const uint64_t target = queued_;
  return flushCv_.wait_for(lock, limit, [&] { return finished_ >= target; });
}

}  // namespace fs
