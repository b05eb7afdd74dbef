// The checks the programs' options share (fourseat and the tools), for CLI11. Each turns a bad
// value into one short line: what the option takes, never a number of hundreds of digits.
#pragma once

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fs::cli {

// A whole number from 0 to 2^64 - 1, written in decimal digits only (no sign, no blank).
inline CLI::Validator Seed() {
  return CLI::Validator(
      [](std::string& v) -> std::string {
        uint64_t n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (v.empty() || v[0] < '0' || v[0] > '9' || ec != std::errc() || end != v.data() + v.size())
          return "takes a whole number from 0 to 18446744073709551615, not '" + v + "'";
        return {};
      },
      "SEED");
}

// A whole number from `lo` to `hi`.
inline CLI::Validator Count(long lo, long hi) {
  return CLI::Validator(
      [lo, hi](std::string& v) -> std::string {
        long n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n < lo || n > hi)
          return "takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" + v + "'";
        return {};
      },
      "N");
}

// A finite number of seconds from 0 to `hi` (a whole number of seconds).
inline CLI::Validator Seconds(long hi) {
  return CLI::Validator(
      [hi](std::string& v) -> std::string {
        double s = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
        if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(s) || s < 0 ||
            s > double(hi))
          return "takes a number of seconds from 0 to " + std::to_string(hi) + ", not '" + v + "'";
        return {};
      },
      "S");
}

// A file or folder name: not empty, and not an option (a value forgotten before the next option).
// A name that does begin with '-' can be given as ./-name.
inline CLI::Validator PathValue() {
  return CLI::Validator(
      [](std::string& v) -> std::string {
        if (v.empty()) return "takes a file or folder name, not an empty one";
        if (v[0] == '-') return "takes a file or folder name, not the option-like '" + v + "'";
        return {};
      },
      "PATH");
}

// Parses; on a bad command line prints "<program>: <what>" as one line and gives status 2, on
// --help the help and 0. Returns -1 when the program goes on.
inline int Parse(CLI::App& app, const char* program, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    for (char& c : what)
      if (c == '\n') c = ' ';
    std::fprintf(stderr, "%s: %s (see %s --help)\n", program, what.c_str(), program);
    return 2;
  }
  return -1;
}

}  // namespace fs::cli
