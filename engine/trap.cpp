/*
 * Counts each reported failure, then hands it to the installed handler or, when there is none, to
 * the log. While a handler runs, the failure's variant and kind sit in file-level variables that
 * the Trap_Current functions read.
 */
#include "engine/trap.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "common/log.h"

namespace fs::eng {
namespace {

// A function-local static is built on first use, so a trap that fires during static initialisation
// still finds it.
TrapHandler& Handler() {
  static TrapHandler handler;
  return handler;
}

std::atomic<int> g_trapCount{0};
TrapVariant g_variant = TrapVariant::Standard;
std::string g_kind;

}  // namespace

TrapHandler Trap_SetHandler(TrapHandler handler) {
  TrapHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

void Trap_Report(std::string_view where, std::string_view what, TrapVariant variant, std::string_view kind) {
  ++g_trapCount;
  if (Handler()) {
    // A handler that itself fails inside a trap sees its own failure's variant; restore ours after.
    TrapVariant outerVariant = g_variant;
    std::string outerKind = std::move(g_kind);
    g_variant = variant;
    // Trap_CurrentKind returns a view into this string, so a handler that keeps the kind must copy
    // it.
    g_kind = std::string(kind);
    // Copied: a handler may replace itself.
    TrapHandler handler = Handler();
    handler(where, what);
    g_variant = outerVariant;
    g_kind = std::move(outerKind);
    return;
  }
  if (variant == TrapVariant::Silent) return;
  std::string message(where);
  message += ": ";
  if (!kind.empty()) {
    message += kind;
    message += ": ";
  }
  message += what;
  Log_Error("TRAP", message);
}

TrapVariant Trap_CurrentVariant() { return g_variant; }
std::string_view Trap_CurrentKind() { return g_kind; }

int Trap_Count() { return g_trapCount.load(); }

std::string Trap_TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates with malloc, hence std::free; if it fails, the raw type name is
  // returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace fs::eng
