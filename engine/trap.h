// The failure trap. Every callback, button handler, sequence step and tween completion runs
// inside it: a failure is reported through the trap's handler and ends that operation only.
// The default handler writes the failure to the log; the program may install another.
//
// A few operations use a variant of the trap (Trap_RunAs): the handler reads the variant of the
// failure it is told about with Trap_CurrentVariant(). A silent operation's failure reaches no
// handler and no log at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace fs::eng {

enum class TrapVariant {
  Standard,           // what the program's handler does with every failure
  QuitWithoutRecord,  // as standard, but a failure is never written to the error log
  Silent,             // nothing logged, reported or ended beyond the operation itself
  LogOnly,            // only ever logged
};

using TrapHandler = std::function<void(std::string_view where, std::string_view what)>;

// Replaces the handler; an empty function restores the logging one. Returns the previous handler.
TrapHandler Trap_SetHandler(TrapHandler handler);
// `kind` names the failure's type ("std::out_of_range"); empty when unknown.
void Trap_Report(std::string_view where, std::string_view what, TrapVariant variant = TrapVariant::Standard,
                 std::string_view kind = {});
// While a handler runs: the variant and the kind of the failure it is told about.
TrapVariant Trap_CurrentVariant();
std::string_view Trap_CurrentKind();
// How many failures were trapped since the program started (tests assert on it).
int Trap_Count();
// The readable name of a type ("std::logic_error").
std::string Trap_TypeName(const std::type_info& type);

// Runs fn under `variant`; a thrown exception is reported and swallowed. false when fn failed.
template <class Fn>
bool Trap_RunAs(TrapVariant variant, std::string_view where, Fn&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    if (variant != TrapVariant::Silent) Trap_Report(where, e.what(), variant, Trap_TypeName(typeid(e)));
  } catch (...) {
    if (variant != TrapVariant::Silent) Trap_Report(where, "unknown failure", variant);
  }
  return false;
}

// Runs fn; a thrown exception is reported and swallowed. Returns false when fn failed.
template <class Fn>
bool Trap_Run(std::string_view where, Fn&& fn) {
  return Trap_RunAs(TrapVariant::Standard, where, std::forward<Fn>(fn));
}

}  // namespace fs::eng
