// Sound output on the dummy audio driver, and the muted path.
#include "engine/audio.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/log.h"

namespace fs::eng {
namespace {

// Captures what is logged while it lives.
class LogCapture {
 public:
  LogCapture() {
    previous_ = Log_SetSink([this](LogLevel, std::string_view tag, std::string_view message) {
      lines.push_back(std::string(tag) + ": " + std::string(message));
    });
  }
  ~LogCapture() { Log_SetSink(previous_); }
  std::vector<std::string> lines;

 private:
  LogSink previous_;
};

TEST(Audio, GivenNoInit_ThenItIsMutedAndEveryCallIsHarmless) {
  Audio audio;
  EXPECT_FALSE(audio.IsAvailable());
  audio.Play(Sfx::Button, 0.8f);
  audio.Stop(Sfx::Applause);
  EXPECT_EQ(audio.PlayingCount(Sfx::Button), 0);
  audio.Shutdown();
}

TEST(Audio, GivenTheDummyDevice_ThenEffectsPlayStopAndInitLogsOneLine) {
  LogCapture log;
  Audio audio;
  bool opened = audio.Init(true);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].rfind("AUDIO: ", 0), 0u) << log.lines[0];
  if (!opened) GTEST_SKIP() << "no audio device here: " << log.lines[0];
  EXPECT_TRUE(audio.IsAvailable());

  audio.Play(Sfx::Applause, 0.8f);
  audio.Play(Sfx::Applause, 0.8f);  // one-shots overlap
  audio.Play(Sfx::Button, 0.8f);
  audio.Play(Sfx::Knock, 0.0f);     // silent: not started
  EXPECT_EQ(audio.PlayingCount(Sfx::Applause), 2);
  EXPECT_EQ(audio.PlayingCount(Sfx::Button), 1);
  EXPECT_EQ(audio.PlayingCount(Sfx::Knock), 0);
  audio.Stop(Sfx::Applause);
  EXPECT_EQ(audio.PlayingCount(Sfx::Applause), 0);
  EXPECT_EQ(audio.PlayingCount(Sfx::Button), 1);  // other effects play on

  for (int i = 0; i < 40; ++i) audio.Play(Sfx::Paper, 1.0f);  // more than the channels: extras dropped
  EXPECT_GT(audio.PlayingCount(Sfx::Paper), 0);
  audio.Shutdown();
  EXPECT_FALSE(audio.IsAvailable());
  audio.Play(Sfx::Button, 0.8f);
}

// What a child process writes on stderr while it opens the sound device through `driver`.
std::string StderrOfOpening(const char* driver) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    Audio audio;
    audio.Init(false);
    audio.Shutdown();
    std::fflush(stderr);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

TEST(Audio, GivenTheSystemSoundLibraryAndNoUsableCard_ThenStderrHoldsOnlyTheGamesOneLine) {
  // ALSA itself, on this machine's cards (none in CI): whatever it finds, its own diagnostics
  // stay off stderr and the game's one line says what happened.
  std::string err = StderrOfOpening("alsa");
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.rfind("AUDIO: ", 0), 0u) << err;
}

}  // namespace
}  // namespace fs::eng
