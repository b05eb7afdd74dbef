// The failure trap. Every callback, button handler, sequence step and tween completion runs
// inside it: a failure is reported through the trap's handler and ends that operation only.
// The default handler writes the failure to the log; the program may install another.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fs::eng {

using TrapHandler = std::function<void(std::string_view where, std::string_view what)>;

// Replaces the handler; an empty function restores the logging one. Returns the previous handler.
TrapHandler Trap_SetHandler(TrapHandler handler);
void Trap_Report(std::string_view where, std::string_view what);
// How many failures were trapped since the program started (tests assert on it).
int Trap_Count();

// Runs fn; a thrown exception is reported and swallowed. Returns false when fn failed.
template <class Fn>
bool Trap_Run(std::string_view where, Fn&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Trap_Report(where, e.what());
  } catch (...) {
    Trap_Report(where, "unknown failure");
  }
  return false;
}

}  // namespace fs::eng
