// The advertising layer: the service's start and its consent facility. It is our own: no ad is
// ever requested, loaded or shown, and nothing leaves the machine.
//
// The consent facility asks the player before any data of the game would leave the machine: a
// form is available, and consent required, only when the hosted database is a server (data is
// written to someone else's machine) and the player has not answered yet. Once the player has
// answered, whatever the answer, the status is obtained and no form is available. With the
// embedded hosted database no form is available and consent is not required. The answer is kept
// in the layer's own file (advertising.db beside the settings), never among the settings.
//
// Every completion is delivered on the main thread: each request completes when DeliverEvents
// runs next (the owner calls it once per frame), never inside the call that asked; the form's
// completion waits, without blocking, until the answer is in the file. A file that cannot be
// used (it cannot be opened or written) makes the step that needed it complete with an error.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kv_store.h"

namespace fs {

// The answer's key in the layer's file: 1 consents, 2 does not.
inline constexpr std::string_view kConsentAnswerKey = "consentAnswer";

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;  // the flag for users under the age of consent
};

// A loaded consent form.
struct ConsentForm {
  uint64_t id = 0;
};

// Shows a form and calls `answered(consents)` once the player has answered it. The scene that
// can draw the form installs one (Advertising::SetFormPresenter).
using ConsentFormPresenter = std::function<void(const ConsentForm& form, std::function<void(bool consents)> answered)>;

// The consent facility's operations, as the consent flow uses them. An error text is "" when
// the step succeeded.
class ConsentFacility {
 public:
  virtual ~ConsentFacility() = default;
  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                        std::function<void(std::string error)> done) = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
  virtual void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm> form, std::string error)> done) = 0;
  virtual void ShowForm(std::shared_ptr<ConsentForm> form, std::function<void(std::string error)> done) = 0;
  // Runs the completions that are due. Call once per frame on the main thread.
  virtual void DeliverEvents() = 0;
};

struct AdvertisingOptions {
  std::filesystem::path answerFile;  // where the answer is kept; empty: in memory, this run only
  bool dataLeavesMachine = false;    // the hosted database is a server
};

// The options of this run: the answer file in `dataDir` (none when it is empty), and whether the
// hosted database's server setting names a server.
AdvertisingOptions Advertising_Options(const std::filesystem::path& dataDir);

class Advertising final : public ConsentFacility {
 public:
  explicit Advertising(AdvertisingOptions options);

  // The service. Its events are delivered on the main thread either way; the setting is kept.
  void SetDeliverEventsOnMainThread(bool on) { mainThread_ = on; }
  bool DeliversEventsOnMainThread() const { return mainThread_; }
  // Starts the service; `done` runs at the next delivery. Ads are never requested.
  void Initialize(std::function<void()> done);
  int Starts() const { return starts_; }

  // The consent facility.
  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                std::function<void(std::string error)> done) override;
  bool IsConsentFormAvailable() const override;
  ConsentStatus GetConsentStatus() const override;
  void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm> form, std::string error)> done) override;
  void ShowForm(std::shared_ptr<ConsentForm> form, std::function<void(std::string error)> done) override;
  void DeliverEvents() override;

  void SetFormPresenter(ConsentFormPresenter presenter) { presenter_ = std::move(presenter); }
  bool HasFormPresenter() const { return bool(presenter_); }

  // Tools and tests only: the facility asks as it would with a server (consent required until
  // answered), whatever the hosted database is.
  void SetConsentRequiredForTesting(bool required) { requiredForTesting_ = required; }

  // The answer kept: nullopt while the player has not answered (or it cannot be read).
  std::optional<bool> StoredAnswer() const;

 private:
  bool Asks() const { return options_.dataLeavesMachine || requiredForTesting_; }
  // Reads the answer from the file; false (with `error`) when the file cannot be used.
  bool ReadAnswer(std::string* error);
  // Keeps the answer; `done(error)` runs at a delivery once the file has it or has failed.
  void WriteAnswer(bool consents, std::function<void(std::string error)> done);
  void Later(std::function<void()> fn) { due_.push_back(std::move(fn)); }
  // Answers the write under way once the file has taken it or failed.
  void CheckWrite();

  AdvertisingOptions options_;
  bool mainThread_ = false;
  bool requiredForTesting_ = false;
  int starts_ = 0;
  bool updated_ = false;               // consent information known
  std::optional<bool> answer_;         // as last read or written
  std::optional<bool> memoryAnswer_;   // the answer when there is no file
  uint64_t nextFormId_ = 1;
  ConsentFormPresenter presenter_;
  std::deque<std::function<void()>> due_;
  struct Write {
    std::unique_ptr<eng::KvStore> store;
    uint64_t id = 0;
    bool consents = false;
    std::function<void(std::string error)> done;
  };
  std::optional<Write> writing_;  // the answer on its way to the file
  // Files whose answer failed: kept open, so that closing them never waits on the main thread.
  std::vector<std::unique_ptr<eng::KvStore>> failed_;
};

// The layer of this run. Until one is installed: the embedded default (no file, nothing asked
// unless the hosted database's server setting names a server).
Advertising& Advertising_Current();
// Installs `layer` (null: a fresh default); returns the one installed before.
std::unique_ptr<Advertising> Advertising_Install(std::unique_ptr<Advertising> layer);

}  // namespace fs
