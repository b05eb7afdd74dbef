// Whether a network can be reached: some interface other than the loopback is up and has an
// address (IPv4 or IPv6). Nothing is sent to find out.
#pragma once

#include <functional>

namespace fs::eng {

bool Network_IsReachable();

// Replaces the answer (tests: a machine with or without a network); an empty function restores
// the system's. Returns the previous one.
using NetworkProbe = std::function<bool()>;
NetworkProbe Network_SetProbe(NetworkProbe probe);

}  // namespace fs::eng
