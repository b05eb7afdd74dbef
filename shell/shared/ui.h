// Panels and their widgets: labels, images, buttons and toggles, drawn in reference pixels
// (1280 x 720) over the table.
//
// A panel is a scene object whose local scale is its open state: 0 closed, 1 open; opening and
// closing tween it. While it is shown (scale above 0) a modal panel takes the pointer events that
// fall on its rectangle, and with a shade every pointer event, so nothing under it can be
// touched; only what lies on a higher layer (the table's redeal and restart buttons) stays
// pressable. A button fires on release over the button it was pressed
// on, plays the button sound first (unless told not to) and runs inside the failure trap. A
// panel that is closing, or not fully open, fires no buttons: a double click on a button that
// closes its panel acts once.
//
// A text field takes the keyboard focus when it is clicked (and drops it on a press anywhere
// else, on Return, Escape or Tab, and when its panel closes or it is hidden): typed text goes in
// at its end, Backspace takes the last character away.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/card_art.h"
#include "engine/text_input.h"
#include "engine/video.h"

namespace fs::ui {

using eng::Align;
using eng::Color;
using eng::Rect;
using eng::Vec2;

// The look shared by every panel.
namespace style {
inline constexpr Color kPanel{0.09f, 0.14f, 0.12f, 0.96f};
inline constexpr Color kPanelBorder{0.93f, 0.73f, 0.20f, 1};
inline constexpr Color kTitle{0.98f, 0.86f, 0.45f, 1};
inline constexpr Color kText{0.96f, 0.95f, 0.90f, 1};
inline constexpr Color kTextDark{0.10f, 0.08f, 0.05f, 1};
inline constexpr Color kButton{0.18f, 0.52f, 0.28f, 1};
inline constexpr Color kButtonAlt{0.55f, 0.18f, 0.16f, 1};
inline constexpr Color kButtonOff{0.30f, 0.33f, 0.31f, 1};
inline constexpr Color kShade{0, 0, 0, 0.45f};
}  // namespace style

class Panel;

struct Widget {
  virtual ~Widget() = default;
  std::string name;
  const Panel* owner = nullptr;  // the panel the widget is on
  Rect rect;            // relative to the panel's top-left corner
  bool visible = true;
  virtual void Draw(eng::DrawContext& dc, Vec2 origin) const = 0;
  virtual bool TakesPointer() const { return false; }
};

struct Label : Widget {
  std::string text;
  float size = 20;
  Color color = style::kText;
  Align h = Align::Center, v = Align::Center;
  bool bold = false;
  bool fit = false;  // a longer text is cut to the rectangle's width, ending in "…" (names)
  void Draw(eng::DrawContext& dc, Vec2 origin) const override;
};

// A label whose text breaks into lines at spaces to fit its width (and at '\n' as given).
struct WrappedLabel : Label {
  float lineSpacing = 1.15f;  // line height as a multiple of the size
  void Draw(eng::DrawContext& dc, Vec2 origin) const override;
};

struct Box : Widget {
  Color fill = style::kButtonOff;
  float radius = 8;
  void Draw(eng::DrawContext& dc, Vec2 origin) const override;
};

struct Image : Widget {
  std::function<eng::TextureId(const eng::CardArt&)> texture;
  Color tint{1, 1, 1, 1};
  float rotation = 0;
  void Draw(eng::DrawContext& dc, Vec2 origin) const override;
};

struct Button : Widget {
  std::string text;
  float textSize = 20;
  Color fill = style::kButton;
  Color textColor = style::kText;
  float radius = 10;
  bool interactable = true;
  bool playSound = true;  // the button sound before the handler
  std::function<eng::TextureId(const eng::CardArt&)> icon;  // drawn left of the text, or alone
  std::function<void()> onClick;
  void Draw(eng::DrawContext& dc, Vec2 origin) const override;
  bool TakesPointer() const override { return true; }
};

// A toggle: clicking switches it on; in a group, switching one on switches the others off first
// (their change reported before its own).
struct Toggle : Button {
  bool isOn = false;
  int group = 0;  // 0: no group
  std::function<void(bool)> onChanged;
  void Draw(eng::DrawContext& dc, Vec2 origin) const override;
};

// One line of typed text. The text is kept well-formed (Utf8_Clean), at most `maxChars`
// characters; wider than the field, its end is shown.
struct TextField : Widget, eng::TextInputHandler {
  std::string text;
  float size = 22;
  size_t maxChars = 40;
  ~TextField() override;
  bool Focused() const;
  void Focus();
  void Unfocus();
  void Draw(eng::DrawContext& dc, Vec2 origin) const override;
  bool TakesPointer() const override { return true; }
  void OnText(std::string_view utf8) override;
  void OnKey(int key) override;
  bool AcceptsText() const override;
  bool Contains(Vec2 p) const override;
};

class Panel : public eng::Component, public eng::PointerHandler {
 public:
  Panel(std::string title, Rect rect, int layer, bool modal = true);
  ~Panel() override;

  std::string title;
  Rect rect;            // in reference pixels
  int layer;            // draw and pointer order; higher is on top
  bool modal;           // takes the events on its rectangle while shown (with a shade, all)
  bool drawFrame = true;
  bool shade = true;    // darkens the table behind a modal panel

  template <class W>
  W& Add(std::string name, Rect r) {
    auto w = std::make_unique<W>();
    w->name = std::move(name);
    w->rect = r;
    w->owner = this;
    W& ref = *w;
    widgets_.push_back(std::move(w));
    eng::Redraw_Request();
    return ref;
  }
  Widget* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<Widget>>& Widgets() const { return widgets_; }

  // Scales the panel open or closed over `seconds` (OutQuad). Closing starts at once: from then
  // on no button of the panel fires.
  void Open(float seconds, std::function<void()> onOpened = nullptr);
  void Close(float seconds);
  float Scale() const;
  bool IsShown() const { return Scale() > 0.001f; }
  bool IsOpen() const { return open_ && Scale() >= 0.999f; }
  bool IsClosing() const { return !open_; }
  // Opens or closes at once, with no animation (tests and the scene's first state).
  void SetShown(bool shown);
  // Takes the keyboard focus from the panel's text fields (a closing panel does it itself).
  void DropTextFocus();

  // Clicks a widget as the player would (tests and tools): the same checks as a real click.
  bool Click(std::string_view widgetName);
  // Where a widget's centre is on screen, in reference pixels (when fully open).
  Vec2 ScreenCenter(std::string_view widgetName) const;

  void Start() override;
  bool Draws() const override { return true; }
  int DrawLayer() const override { return layer; }
  void Draw(eng::DrawContext& dc) const override;
  bool OnPointer(const eng::InputEvent& e) override;

  // Draws extra content of a panel above its widgets (in panel coordinates).
  std::function<void(eng::DrawContext&, Vec2 origin)> drawExtra;

 private:
  Widget* HitTest(Vec2 p) const;
  void Fire(Widget* w);

  std::vector<std::unique_ptr<Widget>> widgets_;
  eng::ObjectId root_;
  Widget* pressed_ = nullptr;
  bool pressedHere_ = false;  // the press went to this panel: so does its release
  bool open_ = false;
  eng::TweenId tween_;
};

// The button sound, when sound is on.
void PlayButtonSound();

// A closed panel on `owner`, its rectangle set by whoever builds it.
Panel& Panel_Add(eng::World& world, eng::ObjectId owner, std::string name, int layer, bool modal = true);
// The round "X" close button in a panel's top right corner, its left edge at x.
Button& Panel_AddCloseButton(Panel& panel, float x, std::function<void()> onClick);

}  // namespace fs::ui
