// Two prompts that invite the player to do something for the game outside the table: the share
// panel (share the game's store page with friends) and the other-games panel (the maker's other
// apps on the store). The trick collection decides when they open (after a trick the human won,
// on a schedule counted in finished matches); neither stores anything, so a refusal is not
// remembered and the panel comes again on its schedule.
//
// On Android the share button hands a send intent to the system, which offers its share
// targets, and the other-games panel marks the siblings already installed as "Loaded". This
// desktop build is not Android: the schedule never opens them (tools open them by hand).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/scene.h"
#include "engine/sequence.h"
#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

inline constexpr int kLayerSharePanel = 1460;
inline constexpr int kLayerOtherGamesPanel = 1470;
inline constexpr int kSiblingCount = 6;

// The build settings of the prompts (FOURSEAT_STORE_PAGE, FOURSEAT_SHARE_APP_PACKAGE,
// FOURSEAT_OTHER_GAME_PACKAGES), read once; tests may set other values.
struct PromptSettings {
  std::string storePage;     // the game's own page on the store: the text that is shared
  std::string sharePackage;  // the social-network app offered first when sharing
  std::array<std::string, kSiblingCount> otherGamePackages;  // entries 1 to 6; "" when not set
};
PromptSettings& Prompt_Settings();
// Whether `id` is a package id that may go into a store address (letters, digits, '_' and '.').
bool Prompt_IsPackageId(std::string_view id);
// The store's app-details address of a package, with the query pair pli=1.
std::string Prompt_StoreAddress(std::string_view packageId);

class GiveUsRatePanel : public eng::Component {
 public:
  static inline GiveUsRatePanel* giveUsRatePanel = nullptr;
  SelfReference<&giveUsRatePanel> self_{this};

  // Scene data.
  ui::Panel* giveUsRatePnl = nullptr;
  ui::Label* giveUsRatePnlTxt = nullptr;
  ui::Button* giveUsRatePnlLaterBtnTxt = nullptr;  // the later button (its label is scene data)
  ui::Button* giveUsRatePnlBtnTxt = nullptr;       // the share button

  void Build(ui::Panel& panel);
  void OpenIt();
  void CloseIt();
};

// The share panel's buttons.
class GiveUsRateButtonClick : public eng::Component {
 public:
  static inline GiveUsRateButtonClick* giveUsRateButtonClick = nullptr;
  SelfReference<&giveUsRateButtonClick> self_{this};

  // The share button: the click, the share sequence with the game's store page, the panel closed.
  void GotToGooglePlay();
  // The close and later buttons.
  void CloseGiveUsRatePnlBtnClick();
  // At the end of the frame: a send intent with the text, started from the current activity.
  // Silent on failure.
  eng::Seq ShareAndroidText(std::string lnk);
};

class OtherOurGamesPanel : public eng::Component {
 public:
  static inline OtherOurGamesPanel* otherOurGamesPanel = nullptr;
  SelfReference<&otherOurGamesPanel> self_{this};

  // Scene data.
  ui::Panel* otherOurGamesPnl = nullptr;
  ui::Label* otherOurGamesPnlTxt = nullptr;
  std::array<ui::Button*, kSiblingCount> siblingBtns{};  // each also carries its label
  std::array<ui::Label*, kSiblingCount> siblingNames{};
  ui::Button* suggestionNeverTxt = nullptr;
  ui::Button* suggestionLaterTxt = nullptr;

  void Build(ui::Panel& panel);
  void OpenIt();
  void CloseIt();
  // A button that opens the panel by hand (bound to none on this desktop).
  void ClickIt() { OpenIt(); }
  // On Android: marks the installed siblings "Loaded" and makes their buttons not clickable.
  void IsPackageInstalled();
};

// The other-games panel's buttons.
struct OtherOurGamesButton {
  // Entry i (1 to 6): its store page opens; the panel stays open. Any other i: the click only.
  static void ClickIt(int i);
  static void CloseOurGamesPnlBtnClick();
};

// Adds both panels to the table scene.
void PromptPanels_Add(eng::World& world);

}  // namespace fs
