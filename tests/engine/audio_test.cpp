// Sound output on the dummy audio driver, and the muted path.
#include "engine/audio.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fs::eng
