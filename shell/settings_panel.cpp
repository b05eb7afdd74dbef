/*
 * Builds the settings panel, fills it from the stored preferences and writes them back on a save.
 * Build creates every widget once and hands the button components pointers to the ones they use;
 * after that a tab button first reloads its page from the store and then shows it, so unsaved
 * edits are dropped on a tab press too. The saves store first and then call the objects that apply
 * the values, some of which read the store again. The chosen background passes through
 * SetBackground, which also moves the mark on the swatches.
 */
#include "shell/settings_panel.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/url.h"
#include "shell/services/text_units.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "table/computer_players.h"
#include "table/drag_and_drop.h"

namespace fs {
namespace {

// Draw and pointer order: the settings button lies on the table under every panel's shade (it
// opens the panel only while nothing covers the table); the panel stands above the start and
// result panels, below the loading cover.
constexpr int kLayerSettingsButton = 1050;
constexpr int kLayerSettingsPanel = 1350;

// The panel's place on the screen; kPage and the positions in Build are relative to the panel. The
// page leaves 20 units at the left, right and bottom: 20 + 860 + 20 = 900 and 88 + 552 + 20 = 660.
constexpr eng::Rect kPanelRect{170, 30, 900, 660};
constexpr eng::Rect kPage{20, 88, 860, 552};
constexpr float kLabelX = 50, kLabelW = 280, kControlX = 340, kRowH = 50;
constexpr size_t kNameMax = 10;  // UTF-16 units kept of a name

constexpr eng::Color kLink{0.55f, 0.80f, 1.0f, 1};
constexpr eng::Color kMessage{0.98f, 0.86f, 0.45f, 1};

// The check box for the first-hand trump uses group 0, so these numbers start at 1.
constexpr int kSpeedGroup = 1, kModeGroup = 2, kPlayModeGroup = 3, kBackgroundGroup = 4;

// Seconds after a save when its messages are emptied.
constexpr float kMessageSeconds = 3;

// Moves two indexes inwards until both stand at text: " 3 " ends with a = 1, b = 2. Text of white
// space alone gives "". The casts are needed because isspace is undefined for negative char
// values, which UTF-8 bytes can be.
std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// The first toggle of a group that is on, or none.
const ui::Toggle* FirstOn(const std::vector<ui::Toggle*>& group) {
  for (const ui::Toggle* t : group)
    if (t && t->isOn) return t;
  return nullptr;
}

// Switches one toggle of a group on and the rest off (no change reported).
template <class List>
void SwitchOn(const List& group, const ui::Toggle* on) {
  // Compares addresses, so `on` must be an element of the group; any other pointer would leave the
  // whole group off.
  for (ui::Toggle* t : group) t->isOn = t == on;
}

// The list is taken by value so that it lives in the coroutine across the wait; a reference to the
// caller's temporary would dangle. The labels themselves must still exist when the wait ends.
eng::Seq EmptyAfter(float seconds, std::vector<ui::Label*> labels) {
  co_await eng::Wait(seconds);
  for (ui::Label* l : labels) l->text.clear();
  eng::Redraw_Request();
}

// A text link: no box, light text, underlined.
struct LinkButton : ui::Button {
  void Draw(eng::DrawContext& dc, ui::Vec2 o) const override {
    eng::Rect r{o.x + rect.x, o.y + rect.y, rect.w, rect.h};
    dc.video.DrawUiText(text, {r.x, r.y + r.h * 0.5f}, textSize, kLink, eng::Align::Start, eng::Align::Center);
    // The underline is as long as the measured text, not the button's box, so it fits in either
    // language. It lies 0.62 of the text size below the middle: about 13 units for size 21.
    float w = dc.video.MeasureText(text, textSize).x;
    dc.video.DrawUiRect({r.x, r.y + r.h * 0.5f + textSize * 0.62f, w, 2}, kLink, 0);
  }
};

// The selection mark on a background swatch: a gold disc with a tick.
struct Mark : ui::Widget {
  // The mark is not in the panel's page list, because ShowPage would switch on every mark there.
  // `visible` belongs to SelectIt alone, and this pointer hides the mark along with its tab.
  const ui::Widget* page = nullptr;  // drawn only while its tab page is
  void Draw(eng::DrawContext& dc, ui::Vec2 o) const override {
    if (page && !page->visible) return;
    eng::Rect r{o.x + rect.x, o.y + rect.y, rect.w, rect.h};
    dc.video.DrawUiRect(r, ui::style::kPanelBorder, rect.w * 0.5f);
    dc.video.DrawUiText("✓", {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, rect.h * 0.8f, ui::style::kTextDark,
                        eng::Align::Center, eng::Align::Center, true);
  }
};

// Each seat's two arrow handlers.
using ArrowHandler = void (SetAvatarButtonClick::*)();
// Indexed by seat - 1, like the table below, so that Build can bind all four rows in one loop.
constexpr ArrowHandler kNextArrow[4] = {&SetAvatarButtonClick::nextBtn1Click, &SetAvatarButtonClick::nextBtn2Click,
                                        &SetAvatarButtonClick::nextBtn3Click, &SetAvatarButtonClick::nextBtn4Click};
constexpr ArrowHandler kPreviousArrow[4] = {
    &SetAvatarButtonClick::previousBtn1Click, &SetAvatarButtonClick::previousBtn2Click,
    &SetAvatarButtonClick::previousBtn3Click, &SetAvatarButtonClick::previousBtn4Click};

}  // namespace

std::string_view Settings_PrivacyPolicyAddress() { return FOURSEAT_PRIVACY_URL; }
std::string_view Settings_TermsAddress() { return FOURSEAT_TERMS_URL; }

// Examples: " +4 " gives 4; "7" gives 5 with the range message; "0" gives 1 with the message;
// "abc" gives 1 without it.
DealsInput Settings_ReadDeals(std::string_view field) {
  std::string t = Trim(field);
  std::string_view digits = t;
  bool plus = !digits.empty() && digits.front() == '+';
  // from_chars accepts a minus but no plus, so the plus is taken off here; the flag then keeps
  // "+-3" from parsing.
  if (plus) digits.remove_prefix(1);
  int n = 0;
  bool parsed = false;
  // One sign at most; a number beyond the integer's range does not parse.
  if (!digits.empty() && (std::isdigit(static_cast<unsigned char>(digits.front())) || (!plus && digits.front() == '-'))) {
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The number must reach the end of the text, so "3x" does not parse and becomes 1 rather than
    // 3.
    parsed = ec == std::errc() && end == digits.data() + digits.size();
  }
  DealsInput out;
  out.text = parsed ? std::to_string(n) : "1";
  out.value = parsed ? n : 1;
  // Text that did not parse already stands at 1 here, which is why it brings no range message.
  if (out.value < 1 || out.value > 5) {
    out.outOfRange = true;
    out.value = std::clamp(out.value, 1, 5);
    out.text = std::to_string(out.value);
  }
  return out;
}

void AvatarImage::Draw(eng::DrawContext& dc, ui::Vec2 o) const {
  eng::Rect r{o.x + rect.x, o.y + rect.y, rect.w, rect.h};
  // The disc is drawn even without a picture. It reaches 3 units beyond the image on each side,
  // and a radius of half its width makes it round: 82 wide, radius 41 for the 76-unit avatars.
  dc.video.DrawUiRect({r.x - 3, r.y - 3, r.w + 6, r.h + 6}, {0.95f, 0.92f, 0.80f, 1}, (r.w + 6) * 0.5f);
  if (picture) dc.video.DrawUiTexture(r, dc.art.avatar[std::clamp(picture->texture, 0, eng::kAvatarCount - 1)]);
}

void BackgroundToggle::Draw(eng::DrawContext& dc, ui::Vec2 o) const {
  eng::Rect r{o.x + rect.x, o.y + rect.y, rect.w, rect.h};
  // The frame alone shows the choice: the panel's border colour when on, half-transparent black
  // when off.
  dc.video.DrawUiRect({r.x - 3, r.y - 3, r.w + 6, r.h + 6}, isOn ? ui::style::kPanelBorder : eng::Color{0, 0, 0, 0.5f}, 9);
  dc.video.DrawUiTexture(r, dc.art.felt[std::clamp(felt, 0, eng::kFeltCount - 1)]);
}

// [SECTION] The panel

void SettingsPanel::Build(ui::Panel& panel) {
  // Runs once, after the other components of this object were added, since it looks them up with
  // Required. The widgets it creates are referred to by plain pointers from here on.
  settingsPnl = &panel;
  panel.rect = kPanelRect;
  // Entries 0 to 2 hold the colour of a tab not chosen, entries 3 to 5 that of a chosen one.
  spBtnLst = {eng::Color{0.22f, 0.27f, 0.24f, 1}, eng::Color{0.22f, 0.27f, 0.24f, 1}, eng::Color{0.22f, 0.27f, 0.24f, 1},
              ui::style::kButton, ui::style::kButton, ui::style::kButton};

  // Takes the member pointers by reference and sets them. The caption is a label of its own, laid
  // over the button's rectangle.
  auto tab = [&](const char* name, float x, ui::Button*& button, ui::Label*& label) {
    button = &panel.Add<ui::Button>(name, {x, 22, 220, 56});
    label = &panel.Add<ui::Label>(std::string(name) + "Txt", button->rect);
    label->size = 24;
    label->bold = true;
  };
  tab("settingsBtn", 24, settingsBtn, settingsBtnTxt);
  tab("namesBtn", 254, namesBtn, namesBtnTxt);
  settingsBtn->onClick = [] { SettingsButtonClick::ClickIt(false); };
  namesBtn->onClick = [] { SettingsButtonClick::NamesButtonClick(); };
  ui::Button& close = panel.Add<ui::Button>("close", {kPanelRect.w - 76, 22, 56, 56});
  close.text = "✕";
  close.textSize = 28;
  close.fill = ui::style::kButtonAlt;
  close.playSound = false;
  close.onClick = [] { SettingsButtonClick::CloseClick(); };

  // The settings tab.
  settingsPnl1 = &panel.Add<ui::Box>("settingsPnl1", kPage);
  settingsPnl1->fill = {0, 0, 0, 0.25f};
  settingsPnl1->radius = 14;
  auto& page = settingsPage_;
  page.push_back(settingsPnl1);
  // The helpers below capture `y` by reference, so adding kStep after a row moves everything they
  // create next. Rows start at 88 + 18 = 106 and are 66 apart: 106, 172, 238 and so on.
  float y = kPage.y + 18;
  auto rowLabel = [&](const char* name) {
    ui::Label& l = panel.Add<ui::Label>(name, {kLabelX, y, kLabelW, kRowH});
    l.size = 22;
    l.h = eng::Align::Start;
    page.push_back(&l);
    return &l;
  };
  auto toggle = [&](std::string name, float x, float w, int group) {
    ui::Toggle& t = panel.Add<ui::Toggle>(std::move(name), {x, y, w, kRowH});
    t.group = group;
    t.textSize = 20;
    page.push_back(&t);
    return &t;
  };
  constexpr float kStep = kRowH + 16;

  deductFromTheNumberTxt = rowLabel("deductFromTheNumberTxt");
  inputNumberOfStart = &panel.Add<ui::TextField>("inputNumberOfStart", {kControlX, y, 110, kRowH});
  // Twelve characters can hold a number too large for an int; Settings_ReadDeals turns such a text
  // into 1.
  inputNumberOfStart->maxChars = 12;
  page.push_back(inputNumberOfStart);
  ui::Label& rangeMessage = panel.Add<ui::Label>("messageTxt1", {kControlX + 130, y, 380, kRowH});
  rangeMessage.h = eng::Align::Start;
  rangeMessage.color = kMessage;
  page.push_back(&rangeMessage);
  y += kStep;

  gameSpeedTxt = rowLabel("gameSpeedTxt");
  gameSpeedFastToggle = toggle("Fast", kControlX, 160, kSpeedGroup);
  gameSpeedSlowToggle = toggle("Normal", kControlX + 176, 160, kSpeedGroup);
  y += kStep;

  gameModeTxt = rowLabel("gameModeTxt");
  for (int k = 1; k <= 3; ++k) gameModeToggleGroup[size_t(k - 1)] = toggle(std::to_string(k), kControlX + 176 * float(k - 1), 160, kModeGroup);
  y += kStep;

  tothrowpaperTxt = rowLabel("tothrowpaperTxt");
  for (int k = 1; k <= 2; ++k)
    tothrowpaperToggleGroup[size_t(k - 1)] = toggle(std::to_string(k), kControlX + 176 * float(k - 1), 160, kPlayModeGroup);
  y += kStep;

  firstHandTrumpTxt = rowLabel("firstHandTrumpTxt");
  firstHandTrumpToggle = toggle("firstHandTrump", kControlX, kRowH, 0);
  firstHandTrumpToggle->textSize = 26;
  firstHandTrumpToggle->fill = {0.97f, 0.96f, 0.91f, 1};  // a check box
  firstHandTrumpToggle->textColor = ui::style::kTextDark;
  // The tick is text that follows the state, so it changes only when a change is reported; setting
  // isOn directly would leave the old text.
  firstHandTrumpToggle->onChanged = [t = firstHandTrumpToggle](bool on) { t->text = on ? "✓" : ""; };
  y += kStep;

  bgTxt = rowLabel("bgTxt");
  BgToggleSelect& select = Required(BgToggleSelect::bgToggleSelect);
  constexpr float kSwatchW = 50, kSwatchGap = 7;
  for (int k = 1; k <= kBackgroundChoices; ++k) {
    // The nine swatches fit the page: the last starts at 340 + 57 * 8 = 796 and ends at 846,
    // before the page's right edge at 880.
    float x = kControlX + (kSwatchW + kSwatchGap) * float(k - 1);
    BackgroundToggle& t = panel.Add<BackgroundToggle>(std::to_string(k), {x, y + 4, kSwatchW, kRowH - 8});
    t.group = kBackgroundGroup;
    t.felt = k - 1;
    bgColorLst.push_back(&t);
    page.push_back(&t);
  }
  // The marks, over the swatches' top right corners; shown by BgToggleSelect alone.
  for (int k = 1; k <= kBackgroundChoices; ++k) {
    const eng::Rect& s = bgColorLst[size_t(k - 1)]->rect;
    Mark& m = panel.Add<Mark>("choseBg" + std::to_string(k), {s.x + s.w - 14, s.y - 8, 20, 20});
    m.visible = false;
    m.page = settingsPnl1;
    // The order of the marks must match bgColorLst, since SelectIt finds a background's mark by
    // its number alone.
    select.choseBg.push_back(&m);
  }
  y += kStep;

  privacyPolicyTxt = rowLabel("privacyPolicyTxt");
  auto link = [&](const char* name, float x, float w) {
    LinkButton& b = panel.Add<LinkButton>(name, {x, y, w, kRowH});
    b.textSize = 21;
    b.playSound = false;
    return &b;
  };
  privacyPolicyLnk = link("privacyPolicyLnk", kControlX, 220);
  privacyPolicyLnk->onClick = [] { SaveSettingsButtonClick::PrivacyPolicyClick(); };
  termsLnk = link("termsLnk", kControlX + 260, 240);
  termsLnk->onClick = [] { ButtonControl::TermsClick(); };
  page.push_back(privacyPolicyLnk);
  page.push_back(termsLnk);

  // Fixed to the bottom of the page, 88 + 552 - 74 = 566, and shared by both tabs, so their save
  // buttons take the same place.
  constexpr float kSaveY = kPage.y + kPage.h - 74;
  ui::Button& saveSettings = panel.Add<ui::Button>("saveSettings", {kPage.x + kPage.w * 0.5f - 120, kSaveY, 240, 56});
  saveSettings.textSize = 24;
  saveSettingsBtn_ = &saveSettings;
  page.push_back(&saveSettings);
  ui::Label& saved = panel.Add<ui::Label>("messageTxt", {saveSettings.rect.x + 260, kSaveY, 200, 56});
  saved.h = eng::Align::Start;
  saved.color = kMessage;
  saved.size = 22;
  page.push_back(&saved);

  // The names tab.
  namesPnl = &panel.Add<ui::Box>("namesPnl", kPage);
  namesPnl->fill = settingsPnl1->fill;
  namesPnl->radius = settingsPnl1->radius;
  namesPage_.push_back(namesPnl);
  // The arrow buttons keep a reference to this component, so it must live as long as they do; both
  // belong to the same object.
  SetAvatarButtonClick& arrows = Required(world().GetComponent<SetAvatarButtonClick>(object()));
  for (int seat = 1; seat <= 4; ++seat) {
    size_t i = size_t(seat - 1);
    // Rows are 104 apart, from 110 for seat 1 to 422 for seat 4. The last avatar ends at 422 + 4 +
    // 76 = 502, clear of the save button at 566.
    float ry = kPage.y + 22 + 104 * float(seat - 1);
    ui::Label& l = panel.Add<ui::Label>("player" + std::to_string(seat) + "NameTxt", {kLabelX, ry + 14, 180, 56});
    l.size = 22;
    l.h = eng::Align::Start;
    playerNameTxt[i] = &l;
    ui::TextField& f = panel.Add<ui::TextField>("inputPlayer" + std::to_string(seat) + "Name", {240, ry + 16, 320, 52});
    // More than a stored name keeps: the cut to kNameMax units is made on saving, not while
    // typing.
    f.maxChars = 24;
    inputPlayerName[i] = &f;
    ui::Button& prev = panel.Add<ui::Button>("previousBtn" + std::to_string(seat), {600, ry + 16, 52, 52});
    AvatarImage& img = panel.Add<AvatarImage>("avatar" + std::to_string(seat), {672, ry + 4, 76, 76});
    ui::Button& next = panel.Add<ui::Button>("nextBtn" + std::to_string(seat), {768, ry + 16, 52, 52});
    prev.text = "◀";
    next.text = "▶";
    // The member-function pointer is copied into the handler, because the loop's `i` is gone by
    // the time of a press.
    prev.onClick = [&arrows, h = kPreviousArrow[i]] { (arrows.*h)(); };
    next.onClick = [&arrows, h = kNextArrow[i]] { (arrows.*h)(); };
    avatar[i] = &img;
    for (ui::Widget* w : std::initializer_list<ui::Widget*>{&l, &f, &prev, &img, &next}) namesPage_.push_back(w);
  }
  ui::Button& saveNames = panel.Add<ui::Button>("saveNames", saveSettings.rect);
  saveNames.textSize = 24;
  saveNamesBtn_ = &saveNames;
  ui::Label& namesSaved = panel.Add<ui::Label>("namesMessageTxt1", saved.rect);
  namesSaved.h = eng::Align::Start;
  namesSaved.color = kMessage;
  namesSaved.size = 22;
  termsLnk1 = link("termsLnk1", kLabelX, 0);
  // `y` is past the last settings row here, so the place that the helper gave this link is
  // replaced with one beside the save button.
  termsLnk1->rect = {kLabelX, kSaveY + 3, 240, 50};
  termsLnk1->onClick = [] { ButtonControl::TermsClick(); };
  for (ui::Widget* w : std::initializer_list<ui::Widget*>{&saveNames, &namesSaved, termsLnk1}) namesPage_.push_back(w);

  // Fill the list only here: the avatar images hold pointers to its elements, which would dangle
  // if a later addition moved them.
  for (int i = 0; i < eng::kAvatarCount; ++i) spLst.push_back({std::to_string(i), i});

  // The buttons' handlers, each on the objects it uses.
  auto& saveS = Required(world().GetComponent<SaveSettingsButtonClick>(object()));
  saveS.inputNumberOfStart = inputNumberOfStart;
  saveS.gameSpeedToggleGroup = {gameSpeedFastToggle, gameSpeedSlowToggle};
  saveS.gameModeToggleGroup.assign(gameModeToggleGroup.begin(), gameModeToggleGroup.end());
  saveS.tothrowpaperToggleGroup.assign(tothrowpaperToggleGroup.begin(), tothrowpaperToggleGroup.end());
  // Copies the pointers, so every swatch must have been created by now. Their order matters little
  // to the save, which reads the chosen toggle's name.
  saveS.bgToggleGroup.assign(bgColorLst.begin(), bgColorLst.end());
  saveS.firstHandTrumpToggle = firstHandTrumpToggle;
  saveS.messageTxt = &saved;
  saveS.messageTxt1 = &rangeMessage;
  saveSettings.onClick = [&saveS] { saveS.SaveIt(); };
  auto& saveN = Required(world().GetComponent<SaveNamesButtonClick>(object()));
  saveN.inputPlayerName = inputPlayerName;
  saveN.messageTxt1 = &namesSaved;
  saveN.avatar = avatar;
  saveNames.onClick = [&saveN] { saveN.SaveIt(); };
  arrows.spLst = &spLst;
  arrows.avatar = avatar;

  // Hides the names page, whose widgets lie over the same area as the settings page.
  ShowPage(true);
}

bool SettingsPanel::SettingsTabShown() const { return settingsPnl1->visible; }

void SettingsPanel::ShowPage(bool settingsTab) {
  // Focus is dropped before the widgets are hidden, so that a text field cannot keep it on a page
  // that is no longer shown.
  settingsPnl->DropTextFocus();
  for (ui::Widget* w : settingsPage_) w->visible = settingsTab;
  for (ui::Widget* w : namesPage_) w->visible = !settingsTab;
  eng::Redraw_Request();
}

// Shows the settings tab for either value of `p`. It does not load the stored values; ClickIt does
// that first.
void SettingsPanel::OpenIt(bool p) {
  SetPanel::Open();
  settingsBtn->fill = spBtnLst[3];
  namesBtn->fill = spBtnLst[2];
  ShowPage(true);
  if (p) settingsPnl->Open(0.2f);
}

// Only switches tabs, so the panel must already be open. ShowNames has to run before it for the
// fields to be current.
void SettingsPanel::OpenNamePanel() {
  settingsBtn->fill = spBtnLst[0];
  namesBtn->fill = spBtnLst[5];
  ShowPage(false);
}

void SettingsPanel::CloseIt() { SetPanel::ClosePanel(settingsPnl, 0.2f); }

// Sets the captions anew on each call, so a change of language shows at the next opening, then
// puts the stored values in the controls. The first-hand-trump toggle keeps its state.
void SettingsPanel::ShowSettings() {
  privacyPolicyTxt->text = Tr("Gizlilik politikası :", "Privacy policy :");
  privacyPolicyLnk->text = Tr("Gizlilik politikası", "Privacy policy");
  termsLnk->text = termsLnk1->text = Tr("Şartlar ve koşullar", "Terms Conditions");
  namesBtnTxt->text = Tr("İsimler", "Names");
  settingsBtnTxt->text = Tr("Ayarlar", "Settings");
  deductFromTheNumberTxt->text = Tr("Oyun sayısı :", "Number of games :");
  gameSpeedTxt->text = Tr("Oyun hızı :", "Game speed :");
  gameModeTxt->text = Tr("Oyun modu :", "Game mode :");
  tothrowpaperTxt->text = Tr("Kağıt atmak için :", "To throw paper :");
  firstHandTrumpTxt->text = Tr("İlk elden koz :", "First hand trump :");
  bgTxt->text = Tr("Arka plan :", "Background :");
  gameSpeedFastToggle->text = Tr("Hızlı", "Fast");
  gameSpeedSlowToggle->text = Tr("Normal", "Normal");
  gameModeToggleGroup[0]->text = Tr("Kolay", "Easy");
  gameModeToggleGroup[1]->text = Tr("Normal", "Normal");
  gameModeToggleGroup[2]->text = Tr("Zor", "Hard");
  tothrowpaperToggleGroup[0]->text = Tr("Dokun", "Tap");
  tothrowpaperToggleGroup[1]->text = Tr("Sürükle", "Drag");
  saveSettingsBtn_->text = saveNamesBtn_->text = Tr("Kaydet", "Save");

  // The "3" appears only when the key is missing; a stored number is shown as it is, even outside
  // 1..5.
  inputNumberOfStart->text =
      Prefs().HasKey(keys::kNumberOfStarts) ? std::to_string(Prefs_GetInt(keys::kNumberOfStarts)) : std::string("3");
  // Any text other than "Fast", an empty one included, selects the slow toggle, so exactly one of
  // the two is on.
  bool fast = Prefs_GetString(keys::kGameSpeed) == "Fast";
  gameSpeedFastToggle->isOn = fast;
  gameSpeedSlowToggle->isOn = !fast;
  int background = Prefs_GetInt(keys::kBackground);
  // Nine cases: the tenth background, like any other value, pre-selects the first.
  SwitchOn(bgColorLst, bgColorLst[size_t(background >= 1 && background <= 9 ? background - 1 : 0)]);
  int mode = Prefs_GetInt(keys::kGameMode);
  // A stored mode outside 1..3 leaves the toggles as they were; the play mode below is treated
  // alike.
  if (mode >= 1 && mode <= 3) SwitchOn(gameModeToggleGroup, gameModeToggleGroup[size_t(mode - 1)]);
  int playMode = Prefs_GetInt(keys::kToTthrowPaper);
  if (playMode == 1 || playMode == 2) SwitchOn(tothrowpaperToggleGroup, tothrowpaperToggleGroup[size_t(playMode - 1)]);
  eng::Redraw_Request();
}

void SettingsPanel::ShowNames() {
  for (int seat = 1; seat <= 4; ++seat) {
    size_t i = size_t(seat - 1);
    playerNameTxt[i]->text = std::string(Tr("Oyuncu ", "Player ")) + std::to_string(seat) + " :";
    inputPlayerName[i]->text = Prefs_GetString(keys::Name(seat));
    // A stored index outside the list (a hand-edited file) shows the nearest picture, as the
    // seat plates do.
    int index = std::clamp(Avatar_Picture(Prefs_GetInt(keys::Avatar(seat))), 0, int(spLst.size()) - 1);
    // Points into spLst, whose names are the indexes that the save stores. The arrows' counters
    // stay untouched.
    avatar[i]->picture = &spLst[size_t(index)];
  }
  eng::Redraw_Request();
}

void SettingsButtonClick::ClickIt(bool p) {
  SettingsPanel& panel = Required(SettingsPanel::settingsPanel);
  panel.ShowSettings();
  panel.OpenIt(p);
}

void SettingsButtonClick::NamesButtonClick() {
  SettingsPanel& panel = Required(SettingsPanel::settingsPanel);
  panel.ShowNames();
  panel.OpenNamePanel();
}

void SettingsButtonClick::CloseClick() { Required(SettingsPanel::settingsPanel).CloseIt(); }

// [SECTION] The saves

void SaveSettingsButtonClick::SaveIt() {
  // An empty field changes neither the stored number nor the text.
  if (!inputNumberOfStart->text.empty()) {
    DealsInput deals = Settings_ReadDeals(inputNumberOfStart->text);
    // The field shows what was stored, so "+4" becomes "4" and "9" becomes "5".
    inputNumberOfStart->text = deals.text;
    if (deals.outOfRange) messageTxt1->text = Tr("1-5 Arasında olabilir.", "It can be between 1-5.");
    Prefs_SetInt(keys::kNumberOfStarts, deals.value);
  }
  if (const ui::Toggle* t = FirstOn(gameSpeedToggleGroup)) Prefs_SetString(keys::kGameSpeed, t->name);
  // stoi throws on text that does not start with a number, so these toggles must keep numeric
  // names.
  if (const ui::Toggle* t = FirstOn(gameModeToggleGroup)) Prefs_SetInt(keys::kGameMode, std::stoi(t->name));
  if (const ui::Toggle* t = FirstOn(tothrowpaperToggleGroup)) Prefs_SetInt(keys::kToTthrowPaper, std::stoi(t->name));
  // Reads the value back from the store, so the play mode is applied even when no toggle of the
  // group was on.
  Required(SetToTthrowPaper::setToTthrowPaper).SetIt(Prefs_GetInt(keys::kToTthrowPaper));
  if (const ui::Toggle* t = FirstOn(bgToggleGroup)) {
    // Must come before SetIt, which takes the background from the store and not from an argument.
    Prefs_SetInt(keys::kBackground, std::stoi(t->name));
    Required(SetBackground::setBackground).SetIt();
  }
  messageTxt->text = Tr("Kaydedildi", "Saved");
  Required(StartPlayer::startPlayer).SetGameSpeed();
  // Both labels are emptied, whether or not this save put up the range message.
  Game_Sequences().Start(EmptyAfter(kMessageSeconds, {messageTxt, messageTxt1}), object());
  eng::Redraw_Request();
}

void SaveSettingsButtonClick::PrivacyPolicyClick() { eng::Url_Open(Settings_PrivacyPolicyAddress()); }

void ButtonControl::TermsClick() { eng::Url_Open(Settings_TermsAddress()); }

void SaveNamesButtonClick::SaveIt() {
  // Pointers to the four members let the loops below reach them by seat. An empty name is skipped
  // there, so that seat keeps its stored one; spaces are not trimmed and count as a name.
  std::array<std::string*, 4> n = {&n1, &n2, &n3, &n4};
  // Counts UTF-16 units, so ten letters fit but only five emoji of two units. The field itself
  // keeps the full text until the names are loaded again.
  for (size_t i = 0; i < 4; ++i) *n[i] = TextUnits_Cut(inputPlayerName[i]->text, kNameMax);
  for (int seat = 1; seat <= 4; ++seat)
    if (!n[size_t(seat - 1)]->empty()) Prefs_SetString(keys::Name(seat), *n[size_t(seat - 1)]);
  for (int seat = 1; seat <= 4; ++seat)
    if (const AvatarPicture* p = avatar[size_t(seat - 1)]->picture) Prefs_SetInt(keys::Avatar(seat), std::stoi(p->name));
  // Called once, after all names and avatars are stored. A seat whose image has no picture yet
  // keeps its stored avatar.
  Required(StartTheGame::startTheGame).SetAvatar();
  messageTxt1->text = Tr("Kaydedildi", "Saved");
  Game_Sequences().Start(EmptyAfter(kMessageSeconds, {messageTxt1}), object());
  eng::Redraw_Request();
}

void SetAvatarButtonClick::Step(int seat, int step) {
  int& counter = spCnt[size_t(seat - 1)];
  counter += step;
  // Both ends lead to entry 0. With three pictures, next from 2 gives 3 and so 0; previous from 0
  // gives -1 and so 0 again, not the last picture.
  if (counter > int(spLst->size()) - 1 || counter < 0) counter = 0;
  avatar[size_t(seat - 1)]->picture = &(*spLst)[size_t(counter)];
  eng::Redraw_Request();
}

// [SECTION] The table's background

void SetBackground::SetIt() {
  int k = Prefs_GetInt(keys::kBackground);
  // A value out of range is replaced for display only; the stored one stays as it is.
  if (k < 1 || k > kBackgrounds) k = 1;
  // The marks are optional here, unlike in Build: without them the background is still set.
  if (auto* select = BgToggleSelect::bgToggleSelect) select->SelectIt(k);
  background = k;
  eng::Redraw_Request();
}

void BgToggleSelect::SelectIt(int i) {
  for (ui::Widget* m : choseBg) m->visible = false;
  // The size is checked as well because the tab has nine marks: background 10 passes the range
  // test, but then no mark is shown.
  if (i >= 1 && i <= kBackgrounds && size_t(i) <= choseBg.size()) choseBg[size_t(i - 1)]->visible = true;
  eng::Redraw_Request();
}

// The order matters: Build needs the marks' component, both save components and the arrows on this
// object, and SetBackground comes after it so that the marks exist before its first SetIt.
void SettingsPanel_Add(eng::World& world) {
  eng::ObjectId o = world.Create("settingsPnl");
  world.AddComponent<BgToggleSelect>(o);
  world.AddComponent<SaveSettingsButtonClick>(o);
  world.AddComponent<SaveNamesButtonClick>(o);
  world.AddComponent<SetAvatarButtonClick>(o);
  auto& panel = world.AddComponent<ui::Panel>(o, "settingsPnl", kPanelRect, kLayerSettingsPanel, true);
  SettingsPanel& settings = world.AddComponent<SettingsPanel>(o);
  settings.Build(panel);
  world.AddComponent<SetBackground>(o);

  // The table's settings button, under the sound button.
  eng::ObjectId b = world.Create("settingsBtn");
  // The button has a panel of its own, without frame or shade, because it must show while the
  // settings panel is closed.
  auto& bar = world.AddComponent<ui::Panel>(b, "settingsButton", ui::Rect{1206, 130, 60, 48}, kLayerSettingsButton, false);
  bar.drawFrame = false;
  bar.shade = false;
  bar.SetShown(true);
  settings.settingsButtonBar = &bar;
  ui::Button& button = bar.Add<ui::Button>("settings", {0, 0, 60, 48});
  button.text = "⚙";
  button.textSize = 28;
  // Passes true to open the panel; the tab button inside passes false, as the panel is open by
  // then.
  button.onClick = [] { SettingsButtonClick::ClickIt(true); };
}

}  // namespace fs
