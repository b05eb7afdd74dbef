/*
 * Answers from the installed probe when there is one, otherwise by walking the system's interface
 * list.
 */
#include "platform/network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace fs::eng {
namespace {

NetworkProbe& Probe() {
  static NetworkProbe probe;
  return probe;
}

bool SystemReachable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // An interface may be listed without an address, so the null test comes before sa_family is
    // read.
    if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
    int family = a->ifa_addr->sa_family;
    found = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return found;
}

}  // namespace

bool Network_IsReachable() {
  if (const NetworkProbe& probe = Probe()) return probe();
  return SystemReachable();
}

NetworkProbe Network_SetProbe(NetworkProbe probe) {
  // The move leaves the stored function unspecified; the assignment below makes it usable again.
  NetworkProbe previous = std::move(Probe());
  Probe() = std::move(probe);
  return previous;
}

}  // namespace fs::eng
