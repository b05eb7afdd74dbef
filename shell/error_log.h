// The failure trap's program side and the error log.
//
// The engine traps every operation's failure (engine/trap.h); the handler installed here decides
// what becomes of it. In development mode (a Debug build, or --dev) a failure goes to the console
// log and the game goes on. Otherwise (the player's mode) its text goes to stderr, one error
// record is added under "errorLog" in the hosted database, and the game quits; the program then
// waits, at most 2 s, for the record to be committed before it ends.
//
// Variants (eng::TrapVariant): quit without a record (the same, with no record); silent (never
// reaches the handler); log only (the console log in development mode, nothing otherwise).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shell/services/hosted_database.h"
#include "shell/shared/self_reference.h"

namespace fs {

// The write token every record carries (a build setting). Never logged or shown.
std::string_view ErrorLog_WriteToken();

// The failure's full text: its kind, message and where it arose.
std::string ErrorLog_FailureText(std::string_view where, std::string_view kind, std::string_view what);

class FirebaseSaveError {
 public:
  static inline FirebaseSaveError* firebaseSaveError = nullptr;
  SelfReference<&firebaseSaveError> self_{this};

  // `database` may be null: every report then fails, and the game quits without a record.
  FirebaseSaveError(HostedDatabase* database, std::function<void()> quit, bool devMode);

  std::string reference;  // the location of the error log: "errorLog"

  // Writes one error record (name and model cut to 100 units, the text to 5000) and quits. When
  // the record cannot be issued, one further record "SaveItError" is tried, then the game quits
  // all the same (in development mode the failure is only logged).
  void SaveIt(const std::string& deviceName1, const std::string& deviceModel1, const std::string& errMsg,
              int version);
  int RecordsIssued() const { return recordsIssued_; }

 private:
  bool Write(const std::string& name, const std::string& model, const std::string& errMsg, int version);

  HostedDatabase* database_;
  std::function<void()> quit_;
  bool devMode_;
  int recordsIssued_ = 0;
};

// Installs the trap's handler for this run; the previous handler comes back on Uninstall (tests).
void FailureTrap_Install(bool devMode, std::function<void()> quit);
void FailureTrap_Uninstall();

}  // namespace fs
