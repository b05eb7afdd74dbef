// The consent flow of the check scene: it asks the advertising layer's consent facility for the
// player's consent information, shows the consent form when consent is required, and then
// starts the device check. Without a network it shows the check scene's no-network message
// instead; a step that fails shows the same message, whose try-again button reloads scene 0,
// and the device check does not start.
//
// The flow reaches the check scene only through its host: whether there is a network, the
// device check's start, and the no-network message. The check scene sets them when it adds
// the flow (ConsentFlow_Add).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "shell/services/advertising.h"
#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

// What the consent flow needs of the check scene.
struct ConsentFlowHost {
  std::function<bool()> checkInternet;     // a network is reachable
  std::function<void()> startDeviceCheck;  // the device check's first step
  std::function<void()> showNoNetwork;     // the message, its try-again button shown (reloads scene 0)
};

class UmpManager : public eng::Component {
 public:
  static inline UmpManager* umpManager = nullptr;
  SelfReference<&umpManager> self_{this};

  std::shared_ptr<ConsentForm> _consentForm;  // the form last loaded
  ConsentFlowHost host;                       // scene data
  ConsentFacility* facility = nullptr;        // null: the advertising layer of this run

  // The start step: with a network, the consent-information update; without, the message.
  void Start() override;
  // The facility's completions arrive here, on the main thread.
  void Update() override;

  void OnConsentInfoUpdated(const std::string& error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, const std::string& error);
  void OnShowForm(const std::string& error);

 private:
  ConsentFacility& Facility();
  void Stop(const std::string& step, const std::string& error);
};

// The consent form as the player sees it: a panel over the check scene with the question and
// the two answers. It shows the advertising layer's forms while it lives.
class ConsentFormPanel : public eng::Component {
 public:
  static inline ConsentFormPanel* consentFormPanel = nullptr;
  SelfReference<&consentFormPanel> self_{this};
  ~ConsentFormPanel() override;

  ui::Panel* panel = nullptr;  // scene data
  ui::Label* titleTxt = nullptr;
  ui::Label* bodyTxt = nullptr;
  ui::Button* consentBtn = nullptr;
  ui::Button* declineBtn = nullptr;

  // Creates the form's widgets on `p` (closed), in Turkish or English.
  void Build(ui::Panel& p, bool turkish);
  void Start() override;

 private:
  void Answer(bool consents);
  std::function<void(bool)> answered_;
};

// Adds the consent flow and its form to a scene: the check scene calls it with its host.
UmpManager& ConsentFlow_Add(eng::World& world, ConsentFlowHost host, bool turkish);

}  // namespace fs
