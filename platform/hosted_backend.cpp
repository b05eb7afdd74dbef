#include "platform/hosted_backend.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <random>

namespace fs::eng {
namespace {

// The key alphabet, in ASCII order, so that keys compare like the numbers they spell.
constexpr std::string_view kKeyAlphabet = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr int kKeyTimeChars = 8;     // 48 bits of milliseconds: good until the year 10889
constexpr int kKeyRandomChars = 12;  // 72 bits

}  // namespace

bool HostedDeadline::Passed() const {
  return (cancel && cancel->load()) || std::chrono::steady_clock::now() >= at;
}

int HostedDeadline::SliceMs(int cap) const {
  if (Passed()) return 0;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(at - std::chrono::steady_clock::now()).count();
  return int(std::clamp<long long>(left, 0, cap));
}

HostedDeadline HostedDeadline::Within(std::chrono::milliseconds limit) const {
  HostedDeadline d = *this;
  d.at = std::min(at, std::chrono::steady_clock::now() + limit);
  return d;
}

std::string HostedBackend_NewKey() {
  static std::mutex mutex;
  static pid_t owner = 0;
  static int64_t lastMs = -1;
  static std::array<int, kKeyRandomChars> random{};
  static std::mt19937_64 gen;

  std::lock_guard lock(mutex);
  // A process started by fork() begins afresh, or it would make its parent's next keys.
  if (owner != ::getpid()) {
    owner = ::getpid();
    std::random_device device;
    gen.seed((uint64_t(device()) << 32) ^ device());
    lastMs = -1;
  }
  int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  if (ms > lastMs) {
    lastMs = ms;
    for (int& digit : random) digit = int(gen() % kKeyAlphabet.size());
  } else {
    // The same millisecond (or a clock set back): one more than the last key, so keys made here
    // keep increasing. Carrying out of the random part moves on to the next millisecond.
    int i = kKeyRandomChars - 1;
    while (i >= 0 && random[size_t(i)] == int(kKeyAlphabet.size()) - 1) random[size_t(i--)] = 0;
    if (i >= 0)
      ++random[size_t(i)];
    else
      ++lastMs;
  }
  std::string key(kKeyTimeChars + kKeyRandomChars, '-');
  int64_t t = lastMs;
  for (int i = kKeyTimeChars - 1; i >= 0; --i, t /= int64_t(kKeyAlphabet.size()))
    key[size_t(i)] = kKeyAlphabet[size_t(t % int64_t(kKeyAlphabet.size()))];
  for (int i = 0; i < kKeyRandomChars; ++i) key[size_t(kKeyTimeChars + i)] = kKeyAlphabet[size_t(random[size_t(i)])];
  return key;
}

std::string HostedBackend_Redact(std::string text, std::string_view secret) {
  if (secret.empty()) return text;
  for (size_t pos = text.find(secret); pos != std::string::npos; pos = text.find(secret, pos + 3))
    text.replace(pos, secret.size(), "***");
  return text;
}

}  // namespace fs::eng
