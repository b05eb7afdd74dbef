/*
 * Keeps the player's consent answer and serves the consent requests. Completions do not run inside
 * the request: they are queued with Later, or wait on a pending write, and DeliverEvents runs
 * them, so it must be called regularly. The answer file is opened for each step, but a write keeps
 * its store open in writing_ until CheckWrite learns its fate. The status is read from updated_
 * and answer_, which means nothing until an information update has succeeded.
 */
#include "shell/services/advertising.h"

#include "common/log.h"
#include "engine/kv_store.h"
#include "shell/services/hosted_database.h"

namespace fs {
namespace {

std::unique_ptr<Advertising>& Installed() {
  static std::unique_ptr<Advertising> layer;
  return layer;
}

// The answer file, opened for one step. null (with `error`) when it cannot be used as a file.
std::unique_ptr<eng::KvStore> OpenAnswers(const std::filesystem::path& file, std::string* error) {
  eng::StoreOpenReport report;
  auto store = eng::KvStore::Open(file, &report);
  // A store that opened but was not reported ok is refused too, so no answer is read from it or
  // written to it.
  if (!store || !report.ok) {
    *error = "the consent answer's file " + file.string() + " cannot be used" +
             (report.error.empty() ? std::string() : ": " + report.error);
    return nullptr;
  }
  return store;
}

}  // namespace

AdvertisingOptions Advertising_Options(const std::filesystem::path& dataDir) {
  AdvertisingOptions o;
  // With no folder the file name stays empty, and the answer then lives in memoryAnswer_ for as
  // long as this layer does.
  if (!dataDir.empty()) o.answerFile = dataDir / "advertising.db";
  o.dataLeavesMachine = !HostedDatabase_ServerSetting().empty();
  return o;
}

Advertising::Advertising(AdvertisingOptions options) : options_(std::move(options)) {}

void Advertising::Initialize(std::function<void()> done) {
  ++starts_;
  Later([done = std::move(done)] {
    if (done) done();
  });
}

// On failure answer_ keeps its former value, and `error` says why.
bool Advertising::ReadAnswer(std::string* error) {
  if (options_.answerFile.empty()) {
    answer_ = memoryAnswer_;
    return true;
  }
  auto store = OpenAnswers(options_.answerFile, error);
  if (!store) return false;
  int v = store->GetInt(kConsentAnswerKey);
  // 1 is consent and 2 is refusal; any other number means no answer yet, so the player is asked.
  answer_ = v == 1 ? std::optional<bool>(true) : v == 2 ? std::optional<bool>(false) : std::nullopt;
  return true;
}

// The outcome reaches `done` later in every branch: an empty string when the answer is kept,
// otherwise the error. answer_ changes at once only for the in-memory case; with a file it waits
// until the write is stored.
void Advertising::WriteAnswer(bool consents, std::function<void(std::string)> done) {
  if (options_.answerFile.empty()) {
    memoryAnswer_ = consents;
    answer_ = consents;
    Later([done = std::move(done)] { done(""); });
    return;
  }
  std::string error;
  auto store = OpenAnswers(options_.answerFile, &error);
  if (!store) {
    Log_Warning("ADS", error);
    Later([done = std::move(done), error] { done(error); });
    return;
  }
  store->SetInt(kConsentAnswerKey, consents ? 1 : 2);
  writing_ = Write{std::move(store), 0, consents, std::move(done)};
  // The id is read through writing_ because the store has just been moved there; the 0 above only
  // holds its place.
  writing_->id = writing_->store->LastWrite();
}

void Advertising::CheckWrite() {
  if (!writing_) return;
  eng::WriteFate fate = writing_->store->Fate(writing_->id);
  eng::StoreWriteState state = writing_->store->WriteState();
  std::string error;
  // Tested before the failing state, so an answer that did reach the file counts even if the store
  // reports trouble.
  if (fate == eng::WriteFate::Stored) {
    answer_ = writing_->consents;
  } else if (fate == eng::WriteFate::Refused || state.failing) {
    // A store that is failing ends the wait even while this write's own fate is open, so the
    // form's completion is not held up. answer_ stays as it was.
    error = "the consent answer could not be written to " + options_.answerFile.string() +
            (state.lastError.empty() ? std::string() : ": " + state.lastError);
    Log_Warning("ADS", error);
  } else {
    return;  // still on its way
  }
  // Taken out, and writing_ cleared, before the call: a completion that starts another write would
  // otherwise have it wiped.
  std::function<void(std::string)> done = std::move(writing_->done);
  // Stored: closing waits for nothing. Failed: the file keeps trying in the background.
  if (!error.empty()) failed_.push_back(std::move(writing_->store));
  writing_.reset();
  done(error);
}

// Reads the answer without touching answer_. A file that cannot be used gives the same result as
// no answer.
std::optional<bool> Advertising::StoredAnswer() const {
  if (options_.answerFile.empty()) return memoryAnswer_;
  std::string error;
  auto store = OpenAnswers(options_.answerFile, &error);
  if (!store) return std::nullopt;
  int v = store->GetInt(kConsentAnswerKey);
  return v == 1 ? std::optional<bool>(true) : v == 2 ? std::optional<bool>(false) : std::nullopt;
}

void Advertising::RequestConsentInfoUpdate(const ConsentRequestParameters&, std::function<void(std::string)> done) {
  Later([this, done = std::move(done)] {
    std::string error;
    if (Asks() && !ReadAnswer(&error)) {
      Log_Warning("ADS", error);
      done(error);
      return;
    }
    // Set only on success. Until then the status is Unknown and no form is available.
    updated_ = true;
    done("");
  });
}

bool Advertising::IsConsentFormAvailable() const { return updated_ && Asks() && !answer_; }

ConsentStatus Advertising::GetConsentStatus() const {
  if (!updated_) return ConsentStatus::Unknown;
  if (!Asks()) return ConsentStatus::NotRequired;
  // Tests whether an answer exists, not what it is: a refusal also gives Obtained, so the player
  // is not asked again.
  return answer_ ? ConsentStatus::Obtained : ConsentStatus::Required;
}

void Advertising::LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, std::string)> done) {
  Later([this, done = std::move(done)] {
    std::string error;
    if (Asks() && !ReadAnswer(&error)) {
      Log_Warning("ADS", error);
      done(nullptr, error);
      return;
    }
    // A form is made even when an answer exists; the caller decides by the status whether to show
    // it.
    auto form = std::make_shared<ConsentForm>();
    form->id = nextFormId_++;
    done(form, "");
  });
}

void Advertising::ShowForm(std::shared_ptr<ConsentForm> form, std::function<void(std::string)> done) {
  // The lambda is mutable so that `done` can be moved on to the presenter's callback.
  Later([this, form = std::move(form), done = std::move(done)]() mutable {
    if (!form) {
      done("no consent form was loaded");
      return;
    }
    if (!presenter_) {
      done("the consent form has no place to be shown");
      return;
    }
    // Shared by all copies of the callback, so a presenter that answers twice still writes only
    // the first answer.
    auto once = std::make_shared<bool>(false);
    presenter_(*form, [this, once, done = std::move(done)](bool consents) {
      if (*once) return;
      *once = true;
      WriteAnswer(consents, done);
    });
  });
}

void Advertising::DeliverEvents() {
  // Only what was due when the call began: a completion that asks again is answered next time.
  // (Called every frame: a frame with nothing due makes no list.)
  if (!due_.empty()) {
    std::deque<std::function<void()>> now;
    // The swap also lets completions add to due_ without disturbing the loop below.
    now.swap(due_);
    for (auto& fn : now) fn();
  }
  // Polled on every call, since a write can finish in a frame with no completion due.
  CheckWrite();
}

Advertising& Advertising_Current() {
  std::unique_ptr<Advertising>& layer = Installed();
  // Without an installed layer, one is made on first use with no folder, so its answer is held in
  // memory only.
  if (!layer) layer = std::make_unique<Advertising>(Advertising_Options({}));
  return *layer;
}

// The old layer passes to the caller. If the result is dropped it is destroyed, and references
// taken from Advertising_Current before the call end with it.
std::unique_ptr<Advertising> Advertising_Install(std::unique_ptr<Advertising> layer) {
  std::unique_ptr<Advertising> previous = std::move(Installed());
  Installed() = std::move(layer);
  return previous;
}

}  // namespace fs
