#include "engine/trap.h"

#include <atomic>

#include "common/log.h"

namespace fs::eng {
namespace {

TrapHandler& Handler() {
  static TrapHandler handler;
  return handler;
}

std::atomic<int> g_trapCount{0};

}  // namespace

TrapHandler Trap_SetHandler(TrapHandler handler) {
  TrapHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

void Trap_Report(std::string_view where, std::string_view what) {
  ++g_trapCount;
  if (Handler()) {
    Handler()(where, what);
    return;
  }
  std::string message(where);
  message += ": ";
  message += what;
  Log_Error("TRAP", message);
}

int Trap_Count() { return g_trapCount.load(); }

}  // namespace fs::eng
