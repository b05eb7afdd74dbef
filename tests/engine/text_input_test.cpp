// Typed text and editing keys reach the one handler with the keyboard focus, from SDL's own
// event queue (the headless video reads it as a window would); the system's text input runs only
// while a handler holds the focus.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/input.h"
#include "engine/text_input.h"
#include "engine/video.h"

namespace fs::eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Field : TextInputHandler {
  Rect area{100, 100, 200, 50};
  bool accepts = true;
  std::string text;
  std::vector<int> keys;
  void OnText(std::string_view utf8) override { text += utf8; }
  void OnKey(int key) override { keys.push_back(key); }
  bool AcceptsText() const override { return accepts; }
  bool Contains(Vec2 p) const override { return area.Contains(p); }
};

struct HeadlessApp {
  App app;
  HeadlessApp() {
    VideoConfig config;
    config.headless = true;
    std::string error;
    EXPECT_TRUE(app.InitVideo(config, &error)) << error;
  }
};

void PushText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&e);
}

TEST(TextInput, GivenAFocusedField_WhenSdlDeliversTypedText_ThenTheFieldGetsItWholeAndTheKeysInOrder) {
  HeadlessApp h;
  Field field;
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no field asked for text yet";
  h.app.SetTextFocus(&field);
  EXPECT_TRUE(SDL_IsTextInputActive());
  PushText("Ay");
  PushText("ş");
  PushText("e İ\U0001F600");
  PushKey(SDLK_BACKSPACE);
  PushKey(SDLK_BACKSPACE, true);  // held down: it goes on erasing
  PushKey(SDLK_a, true);          // other keys act once per press
  PushKey(SDLK_RETURN);
  h.app.Step(kFrame);
  EXPECT_EQ(field.text, "Ayşe İ\U0001F600");
  EXPECT_EQ(field.keys, (std::vector<int>{kKeyBackspace, kKeyBackspace, kKeyReturn}));
  h.app.SetTextFocus(nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST(TextInput, GivenNoFocus_WhenTextIsTyped_ThenNobodyHearsIt) {
  HeadlessApp h;
  Field field;
  PushText("x");
  h.app.Step(kFrame);
  h.app.SetTextFocus(&field);
  h.app.Step(kFrame);
  EXPECT_EQ(field.text, "");
}

TEST(TextInput, GivenAFocusedField_ThenAPressOffItOrItsRefusalOrASceneLoadDropsTheFocus) {
  App app;
  Field field;
  app.RegisterScene(1, [](App&) {});

  app.SetTextFocus(&field);
  app.InjectPointer(PointerPhase::Began, {150, 120});  // on the field: kept
  app.InjectPointer(PointerPhase::Ended, {150, 120});
  app.Step(kFrame);
  EXPECT_EQ(app.TextFocus(), &field);
  app.InjectPointer(PointerPhase::Began, {600, 400});  // elsewhere: dropped
  app.Step(kFrame);
  EXPECT_EQ(app.TextFocus(), nullptr);

  app.SetTextFocus(&field);
  field.accepts = false;  // hidden, say
  app.InjectText("late");
  app.Step(kFrame);
  EXPECT_EQ(app.TextFocus(), nullptr);
  EXPECT_EQ(field.text, "");

  field.accepts = true;
  app.SetTextFocus(&field);
  app.LoadScene(1);
  app.Step(kFrame);
  EXPECT_EQ(app.TextFocus(), nullptr);
}

}  // namespace
}  // namespace fs::eng
