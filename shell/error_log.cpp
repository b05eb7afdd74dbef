/*
 * Turns a trapped failure into one line of text and carries out what the current mode asks for.
 * OnFailure is the handler given to the engine and works from a single static TrapState, filled by
 * FailureTrap_Install and reset by FailureTrap_Uninstall. For a standard failure in the player's
 * mode it passes the text to the living FirebaseSaveError, which issues the record and then quits
 * through its own callback.
 */
#include "shell/error_log.h"

#include <chrono>
#include <cstdio>

#include "common/log.h"
#include "engine/trap.h"
#include "shell/services/hosted_records.h"
#include "shell/services/record_date.h"
#include "shell/startup_scenes.h"
#include "startup_build_settings.h"

namespace fs {
namespace {

constexpr std::string_view kSaveItError = "SaveItError";

struct TrapState {
  bool installed = false;
  bool devMode = true;
  std::function<void()> quit;
  eng::TrapHandler previous;
};

// A function-local static, built on first use, so it does not depend on the initialisation order
// of other static objects.
TrapState& State() {
  static TrapState state;
  return state;
}

void Quit() {
  if (State().quit) State().quit();
}

void OnFailure(std::string_view where, std::string_view what) {
  const TrapState& state = State();
  eng::TrapVariant variant = eng::Trap_CurrentVariant();
  std::string text = ErrorLog_FailureText(where, eng::Trap_CurrentKind(), what);
  // Tested before the variant, so in development mode a log-only failure is logged like the
  // others.
  if (state.devMode) {
    Log_Error("TRAP", text);
    return;
  }
  if (variant == eng::TrapVariant::LogOnly || variant == eng::TrapVariant::Silent) return;
  std::fprintf(stderr, "fourseat: %s\n", text.c_str());
  // The quit-without-record variant, and a standard failure with no error log alive, both fall
  // through to the plain Quit below.
  if (variant == eng::TrapVariant::Standard) {
    if (FirebaseSaveError* log = FirebaseSaveError::firebaseSaveError) {
      log->SaveIt(FirebaseDeviceControl::deviceName1, FirebaseDeviceControl::deviceModel1, text,
                  FirebaseDeviceControl::appv);
      return;  // it quits
    }
  }
  Quit();
}

}  // namespace

std::string_view ErrorLog_WriteToken() { return FOURSEAT_WRITE_TOKEN_BUILT; }

// With kind "logic_error", what "bad card" and where "Deal" the text is "logic_error: bad card (in
// Deal)"; with an empty kind it is "bad card (in Deal)".
std::string ErrorLog_FailureText(std::string_view where, std::string_view kind, std::string_view what) {
  std::string text;
  if (!kind.empty()) {
    text += kind;
    text += ": ";
  }
  text += what;
  text += " (in ";
  text += where;
  text += ")";
  return text;
}

FirebaseSaveError::FirebaseSaveError(HostedDatabase* database, std::function<void()> quit, bool devMode)
    : database_(database), quit_(std::move(quit)), devMode_(devMode) {
  // Obtaining the location: with no database there is none, and every report fails.
  if (database_) reference = std::string(kErrorLogPath);
}

bool FirebaseSaveError::Write(const std::string& name, const std::string& model, const std::string& errMsg,
                              int version) {
  if (!database_ || reference.empty()) return false;
  HostedFields fields = ErrorRecord_Fields(name, model, errMsg, version,
                                           RecordDate_Format(std::chrono::system_clock::now()), ErrorLog_WriteToken());
  // Each record goes under a pushed key of its own, so reports are added side by side.
  if (!database_->UpdateChildren(reference + "/" + database_->PushKey(), std::move(fields))) return false;
  // Counts records handed to the database, not records known to be committed.
  ++recordsIssued_;
  return true;
}

void FirebaseSaveError::SaveIt(const std::string& deviceName1, const std::string& deviceModel1,
                               const std::string& errMsg, int version) {
  bool written = false;
  try {
    // An exception here counts as not written, so that the fallback report and the quit are still
    // reached.
    written = Write(deviceName1, deviceModel1, errMsg, version);
  } catch (const std::exception&) {
  }
  if (!written) {
    if (devMode_) {
      Log_Error("TRAP", "the error record could not be written");
      return;
    }
    // One further report, and no more.
    try {
      Write(deviceName1, deviceModel1, std::string(kSaveItError), version);
    } catch (const std::exception&) {
    }
  }
  if (quit_) quit_();
}

void FailureTrap_Install(bool devMode, std::function<void()> quit) {
  TrapState& state = State();
  // Only the first install saves the previous handler. A repeated one would save OnFailure as its
  // own predecessor, and uninstalling would then put it back.
  if (!state.installed) state.previous = eng::Trap_SetHandler(OnFailure);
  state.installed = true;
  state.devMode = devMode;
  state.quit = std::move(quit);
}

void FailureTrap_Uninstall() {
  TrapState& state = State();
  if (!state.installed) return;
  // Handed back before the reset below, which would otherwise drop it.
  eng::Trap_SetHandler(std::move(state.previous));
  state = TrapState{};
}

}  // namespace fs
