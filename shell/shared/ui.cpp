/*
 * Draws the widgets and runs the panels that hold them. A pointer event enters at OnPointer, which
 * hit-tests the press and the release and hands a matching pair to Fire; Click goes to Fire
 * without the pointer. A panel's state is its open flag together with the scale of its root
 * object, and buttons and fields react only when both say fully open. The root object exists from
 * Start on, so opening or closing before that only sets the flag, which Start then turns into a
 * scale. The keyboard focus is held by the app, and a field compares itself with it.
 */
#include "shell/shared/ui.h"

#include "common/utf8.h"
#include "engine/input.h"
#include "engine/trap.h"
#include "shell/shared/game_context.h"
#include "shell/shared/shell_components.h"

namespace fs::ui {

// Without an AudioControl in the scene the click is silent.
void PlayButtonSound() {
  if (auto* audio = AudioControl::audioControl) audio->PlayButton();
}

Panel& Panel_Add(eng::World& world, eng::ObjectId owner, std::string name, int layer, bool modal) {
  return world.AddComponent<Panel>(owner, std::move(name), Rect{0, 0, 100, 100}, layer, modal);
}

Button& Panel_AddCloseButton(Panel& panel, float x, std::function<void()> onClick) {
  Button& close = panel.Add<Button>("close", {x, 12, 44, 44});
  close.text = std::string("X");
  close.fill = style::kButtonAlt;
  // Half of the 44-pixel side, which turns the square into a circle.
  close.radius = 22;
  close.onClick = std::move(onClick);
  return close;
}

void Label::Draw(eng::DrawContext& dc, Vec2 o) const {
  float x = o.x + rect.x, y = o.y + rect.y;
  // The anchor is one point of the rectangle, and the text is aligned around it. With x = 100 and
  // w = 200, Start anchors at 100, Center at 200 and any other alignment at 300.
  Vec2 at{h == Align::Start ? x : h == Align::Center ? x + rect.w * 0.5f : x + rect.w,
          v == Align::Start ? y : v == Align::Center ? y + rect.h * 0.5f : y + rect.h};
  if (fit)
    dc.video.DrawUiText(dc.video.FitText(text, size, bold, rect.w), at, size, color, h, v, bold);
  else
    dc.video.DrawUiText(text, at, size, color, h, v, bold);
}

void WrappedLabel::Draw(eng::DrawContext& dc, Vec2 o) const {
  // Greedy breaking: each line takes words while they fit; a word wider than the line stands alone.
  std::vector<std::string> lines;
  size_t start = 0;
  // The comparison includes the end of the text, so a trailing '\n' still adds its empty line:
  // "a\n" gives two lines, and an empty text gives one.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string line;
    size_t i = 0;
    while (i <= paragraph.size()) {
      size_t sp = paragraph.find(' ', i);
      std::string word = paragraph.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
      std::string tryLine = line.empty() ? word : line + " " + word;
      // The check for an empty line keeps an overlong first word from pushing a blank line ahead
      // of itself.
      if (!line.empty() && dc.video.MeasureText(tryLine, size, bold).x > rect.w) {
        lines.push_back(line);
        line = word;
      } else {
        line = tryLine;
      }
      if (sp == std::string::npos) break;
      i = sp + 1;
    }
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The lines are drawn as one block placed by v. At size 20 the line height is 23, so three lines
  // take 69; centred in a height of 100 the block starts 15.5 down and the first line's middle
  // lies at 27.
  float lh = size * lineSpacing;
  float total = lh * float(lines.size());
  float y0 = v == Align::Start ? o.y + rect.y : v == Align::Center ? o.y + rect.y + (rect.h - total) * 0.5f
                                                                   : o.y + rect.y + rect.h - total;
  float x = o.x + rect.x;
  float ax = h == Align::Start ? x : h == Align::Center ? x + rect.w * 0.5f : x + rect.w;
  for (size_t k = 0; k < lines.size(); ++k)
    dc.video.DrawUiText(lines[k], {ax, y0 + lh * float(k) + lh * 0.5f}, size, color, h, Align::Center, bold);
}

void Box::Draw(eng::DrawContext& dc, Vec2 o) const {
  dc.video.DrawUiRect({o.x + rect.x, o.y + rect.y, rect.w, rect.h}, fill, radius);
}

void Image::Draw(eng::DrawContext& dc, Vec2 o) const {
  // An image without a texture function draws nothing, so it can be added first and given its
  // picture later.
  if (!texture) return;
  dc.video.DrawUiTexture({o.x + rect.x, o.y + rect.y, rect.w, rect.h}, texture(dc.art), tint, rotation);
}

// The least room between a button's label and its sides.
constexpr float kTextMargin = 14;

void Button::Draw(eng::DrawContext& dc, Vec2 o) const {
  Rect r{o.x + rect.x, o.y + rect.y, rect.w, rect.h};
  Color f = interactable ? fill : style::kButtonOff;
  // Drawing order makes the look: a shadow 3 pixels lower, then the face, then a faint highlight
  // over the upper 42 percent.
  dc.video.DrawUiRect({r.x, r.y + 3, r.w, r.h}, {0, 0, 0, 0.35f}, radius);
  dc.video.DrawUiRect(r, f, radius);
  dc.video.DrawUiRect({r.x + 3, r.y + 2, r.w - 6, r.h * 0.42f}, {1, 1, 1, 0.10f}, radius * 0.8f);
  float textX = r.x + r.w * 0.5f;
  float room = r.w - 2 * kTextMargin;
  if (icon) {
    // The icon leaves 6 pixels above and below and stops growing at 36: a button 40 high gets 28,
    // one 56 high gets 36.
    float s = std::min(r.h - 12, 36.0f);
    float iconX = text.empty() ? r.x + (r.w - s) * 0.5f : r.x + 10;
    dc.video.DrawUiTexture({iconX, r.y + (r.h - s) * 0.5f, s, s}, icon(dc.art));
    // The label is centred in what the icon leaves. On a 220 x 56 button the icon is 36 wide, the
    // text centre lies 128 from the left edge and the label may be 150 wide.
    if (!text.empty()) textX = r.x + 10 + s + (r.w - 20 - s) * 0.5f;
    room = r.w - 20 - s - kTextMargin;
  }
  if (text.empty()) return;
  // A label wider than the button less its margins (a long translation) is set smaller.
  float size = textSize;
  float width = dc.video.MeasureText(text, textSize, true).x;
  // Shrinks in proportion: a label measuring 300 in a room of 192 goes from size 20 to 12.8. The
  // checks above zero avoid a division by zero and a negative size on a very narrow button.
  if (width > room && width > 0 && room > 0) size = textSize * room / width;
  dc.video.DrawUiText(text, {textX, r.y + r.h * 0.5f}, size, interactable ? textColor : Color{0.7f, 0.7f, 0.7f, 1},
                      Align::Center, Align::Center, true);
}

void Toggle::Draw(eng::DrawContext& dc, Vec2 o) const {
  Rect r{o.x + rect.x, o.y + rect.y, rect.w, rect.h};
  if (isOn) dc.video.DrawUiRect({r.x - 3, r.y - 3, r.w + 6, r.h + 6}, style::kPanelBorder, radius + 3);
  // The copy keeps only the Button part, so the dimmed fill of a toggle that is off (55 percent of
  // each colour) can be drawn without changing the toggle's own fill.
  Button copy = *this;
  copy.fill = isOn ? fill : Color{fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, fill.a};
  copy.Button::Draw(dc, o);
}

// Gives the focus back, so the app is not left with a pointer to a destroyed field.
TextField::~TextField() { Unfocus(); }

bool TextField::Focused() const { return Game_HasApp() && Game_App().TextFocus() == this; }

void TextField::Focus() {
  // A field that is hidden, or whose panel is not fully open, cannot take the focus.
  if (Game_HasApp() && AcceptsText()) Game_App().SetTextFocus(this);
}

void TextField::Unfocus() {
  // Clears the focus only when this field holds it; a closing panel calls this on each of its
  // fields and must not take the focus from a field elsewhere.
  if (Focused()) Game_App().SetTextFocus(nullptr);
}

void TextField::Draw(eng::DrawContext& dc, Vec2 o) const {
  Rect r{o.x + rect.x, o.y + rect.y, rect.w, rect.h};
  bool focused = Focused();
  dc.video.DrawUiRect({r.x - 2, r.y - 2, r.w + 4, r.h + 4}, focused ? style::kPanelBorder : Color{0, 0, 0, 0.5f}, 9);
  dc.video.DrawUiRect(r, {0.97f, 0.96f, 0.91f, 1}, 8);
  // The end of a text wider than the field.
  constexpr float kPad = 10;
  // The 4 pixels beyond the padding are room for the caret, which is 2 wide and stands 1 after the
  // text.
  float room = r.w - 2 * kPad - 4;
  std::string shown = dc.video.FitTextEnd(text, size, false, room);
  float width = shown.empty() ? 0 : dc.video.MeasureText(shown, size).x;
  float cy = r.y + r.h * 0.5f;
  if (!shown.empty()) dc.video.DrawUiText(shown, {r.x + kPad, cy}, size, style::kTextDark, Align::Start, Align::Center);
  if (focused) dc.video.DrawUiRect({r.x + kPad + width + 1, cy - size * 0.6f, 2, size * 1.2f}, style::kTextDark, 0);
}

void TextField::OnText(std::string_view utf8) {
  // The cut comes after joining, so maxChars limits the whole text and not each piece of input.
  text = Utf8_CutCodePoints(text + Utf8_Clean(utf8), maxChars);
  eng::Redraw_Request();
}

void TextField::OnKey(int key) {
  if (key == eng::kKeyBackspace) {
    Utf8_PopBack(text);
    eng::Redraw_Request();
  } else if (key == eng::kKeyReturn || key == eng::kKeyKeypadEnter || key == eng::kKeyEscape) {
    Unfocus();
  } else if (key == eng::kKeyTab) {
    // On to the next field shown on the panel, round to the first.
    std::vector<TextField*> fields;
    size_t mine = 0;
    // This field is listed even if it no longer accepts text, so its own index is always known.
    // With three fields and the last one focused, (2 + 1) % 3 leads back to the first.
    for (const auto& w : owner->Widgets())
      if (auto* f = dynamic_cast<TextField*>(w.get()); f && (f == this || f->AcceptsText())) {
        if (f == this) mine = fields.size();
        fields.push_back(f);
      }
    if (fields.size() > 1)
      fields[(mine + 1) % fields.size()]->Focus();
    else
      Unfocus();
  }
}

bool TextField::AcceptsText() const { return visible && owner && owner->IsOpen(); }

// Uses the rectangles at full size and ignores the panel's scale, so it matches the screen once
// the panel is fully open.
bool TextField::Contains(Vec2 p) const {
  return owner && Rect{owner->rect.x + rect.x, owner->rect.y + rect.y, rect.w, rect.h}.Contains(p);
}

Panel::Panel(std::string t, Rect r, int l, bool m) : title(std::move(t)), rect(r), layer(l), modal(m) {}

// Undoes the registration made in Start; otherwise the app would keep a handler that no longer
// exists. The app may already be gone when the panel is destroyed.
Panel::~Panel() {
  if (Game_HasApp()) Game_App().RemovePointerHandler(this);
}

void Panel::Start() {
  root_ = world().Create(title.empty() ? "panel" : title);
  // Applies an Open or SetShown that came before the start, when there was no object to scale.
  world().SetLocalScale(root_, open_ ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0});
  Game_App().AddPointerHandler(this, layer);
}

Widget* Panel::Find(std::string_view name) const {
  for (const auto& w : widgets_)
    if (w->name == name) return w.get();
  return nullptr;
}

float Panel::Scale() const {
  // Before Start there is no root object, so the flag alone answers.
  if (!started()) return open_ ? 1.0f : 0.0f;
  return world().LocalScale(root_).x;
}

void Panel::Open(float seconds, std::function<void()> onOpened) {
  open_ = true;
  // Forgets a press made before this call, so its release cannot fire a button of the newly opened
  // panel.
  pressed_ = nullptr;
  eng::Tweens& tw = Game_Tweens();
  // A closing tween still running would pull the same scale the other way.
  tw.Kill(tween_);
  // With nothing to animate yet, the callback runs at once instead of being lost.
  if (!started()) {
    if (onOpened) onOpened();
    return;
  }
  tween_ = tw.SetEase(tw.Scale(root_, {1, 1, 1}, seconds), eng::Ease::OutQuad);
  if (onOpened) tw.OnComplete(tween_, std::move(onOpened));
  eng::Redraw_Request();
}

void Panel::Close(float seconds) {
  DropTextFocus();
  // Clearing the flag makes IsOpen false while the scale is still near 1, which is what blocks a
  // second click. pressedHere_ is left alone, so the release of the current press is still claimed
  // while the panel is visible.
  open_ = false;
  pressed_ = nullptr;
  eng::Tweens& tw = Game_Tweens();
  tw.Kill(tween_);
  if (!started()) return;
  tween_ = tw.SetEase(tw.Scale(root_, {0, 0, 0}, seconds), eng::Ease::OutQuad);
  eng::Redraw_Request();
}

void Panel::DropTextFocus() {
  for (const auto& w : widgets_)
    if (auto* f = dynamic_cast<TextField*>(w.get())) f->Unfocus();
}

void Panel::SetShown(bool shown) {
  if (!shown) DropTextFocus();
  open_ = shown;
  pressed_ = nullptr;
  Game_Tweens().Kill(tween_);
  if (started()) world().SetLocalScale(root_, shown ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0});
  eng::Redraw_Request();
}

void Panel::Draw(eng::DrawContext& dc) const {
  float s = Scale();
  if (s <= 0.001f) return;
  // Drawn outside the panel's transform so it covers the whole screen; its darkness follows the
  // scale, half as dark at 0.5.
  if (modal && shade) dc.video.DrawUiRect({0, 0, 1280, 720}, {0, 0, 0, style::kShade.a * std::min(1.0f, s)}, 0);
  Vec2 pivot{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  // Everything up to the matching pop, drawExtra included, scales around the panel's centre.
  dc.video.PushUiTransform(pivot, s);
  Vec2 o{rect.x, rect.y};
  if (drawFrame) {
    dc.video.DrawUiRect({rect.x - 4, rect.y - 4, rect.w + 8, rect.h + 8}, style::kPanelBorder, 22);
    dc.video.DrawUiRect(rect, style::kPanel, 18);
  }
  for (const auto& w : widgets_)
    if (w->visible) w->Draw(dc, o);
  if (drawExtra) drawExtra(dc, o);
  dc.video.PopUiTransform();
}

Widget* Panel::HitTest(Vec2 p) const {
  // Backwards, because later widgets are drawn on top. Labels, boxes and images take no pointer
  // and let the press through to a button beneath them.
  for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) {
    Widget* w = it->get();
    if (!w->visible || !w->TakesPointer()) continue;
    Rect r{rect.x + w->rect.x, rect.y + w->rect.y, w->rect.w, w->rect.h};
    if (r.Contains(p)) return w;
  }
  return nullptr;
}

void Panel::Fire(Widget* w) {
  if (auto* field = dynamic_cast<TextField*>(w)) {
    if (IsOpen()) field->Focus();
    return;
  }
  auto* b = dynamic_cast<Button*>(w);
  if (!b || !b->interactable || !IsOpen()) return;
  eng::Trap_Run("button", [&] {
    if (auto* t = dynamic_cast<Toggle*>(b)) {
      // In a group, a click on the toggle that is already on changes and reports nothing. With A
      // on, clicking B calls A's onChanged(false), then B's onChanged(true).
      if (t->group != 0 && !t->isOn) {
        // The one switched off reports first, then the one switched on.
        for (const auto& other : widgets_)
          if (auto* o = dynamic_cast<Toggle*>(other.get()); o && o != t && o->group == t->group && o->isOn) {
            o->isOn = false;
            if (o->onChanged) o->onChanged(false);
          }
      }
      bool was = t->isOn;
      t->isOn = t->group != 0 ? true : !t->isOn;
      if (t->isOn != was && t->onChanged) t->onChanged(t->isOn);
      eng::Redraw_Request();
      return;
    }
    // Toggles have returned by now, so the sound belongs to plain buttons.
    if (b->playSound) PlayButtonSound();
    if (b->onClick) b->onClick();
  });
  eng::Redraw_Request();
}

bool Panel::OnPointer(const eng::InputEvent& e) {
  if (!IsShown()) return false;
  // While the panel is animating nothing is hit, yet it still takes the events it covers.
  Widget* hit = IsOpen() ? HitTest(e.pos) : nullptr;
  // What the panel takes besides its widgets: everything under a shade, its own rectangle when
  // it is modal without one.
  bool covered = modal && (shade || rect.Contains(e.pos));
  switch (e.phase) {
    case eng::PointerPhase::Began:
      pressed_ = hit;
      pressedHere_ = covered || hit != nullptr;
      return pressedHere_;
    case eng::PointerPhase::Ended: {
      Widget* p = pressed_;
      bool here = pressedHere_;
      // Cleared before Fire, because the handler may close or reopen this very panel.
      pressed_ = nullptr;
      pressedHere_ = false;
      if (p && p == hit) Fire(p);
      // The release goes where the press went, even if the pointer has left the panel, so what
      // lies under it does not see half a click.
      return covered || here;
    }
    case eng::PointerPhase::Canceled: {
      bool here = pressedHere_;
      pressed_ = nullptr;
      pressedHere_ = false;
      return covered || here;
    }
    default: return covered;
  }
}

// True means the widget was found, visible and on an open panel. A disabled button still returns
// true, though Fire then does nothing.
bool Panel::Click(std::string_view widgetName) {
  Widget* w = Find(widgetName);
  if (!w || !w->visible || !IsOpen()) return false;
  Fire(w);
  return true;
}

Vec2 Panel::ScreenCenter(std::string_view widgetName) const {
  Widget* w = Find(widgetName);
  // An unknown name gives the point (0, 0).
  if (!w) return {};
  return {rect.x + w->rect.x + w->rect.w * 0.5f, rect.y + w->rect.y + w->rect.h * 0.5f};
}

}  // namespace fs::ui
