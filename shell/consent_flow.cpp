/*
 * Drives consent as a chain of completions: each request gives the facility a callback, and that
 * callback chooses the next request. Nothing advances unless UmpManager::Update pumps the
 * facility. ConsentFormPanel joins from the other side: it registers as the advertising layer's
 * presenter and passes the player's answer back through the callback it was given. The chain ends
 * in the host's device check or in its no-network message.
 */
#include "shell/consent_flow.h"

#include "common/log.h"
#include "engine/trap.h"
#include "shell/shared/game_context.h"

namespace fs {
namespace {

constexpr int kLayerConsentForm = 1600;

}  // namespace

// Looked up on each call rather than kept, so the flow follows whichever layer is installed at
// that moment unless `facility` is set.
ConsentFacility& UmpManager::Facility() { return facility ? *facility : Advertising_Current(); }

void UmpManager::Start() {
  bool network = false;
  // `network` starts false, so a missing check, or one that fails before it returns, leads to the
  // no-network message.
  eng::Trap_Run("network check", [&] { network = host.checkInternet && host.checkInternet(); });
  if (network) {
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    Facility().RequestConsentInfoUpdate(parameters, [this](std::string error) { OnConsentInfoUpdated(error); });
    return;
  }
  if (host.showNoNetwork) host.showNoNetwork();
}

void UmpManager::Update() { Facility().DeliverEvents(); }

// The common end of every failed step. Callers return its void result, which leaves them before
// they can reach startDeviceCheck.
void UmpManager::Stop(const std::string& step, const std::string& error) {
  Log_Warning("CONSENT", step + " failed: " + error);
  if (host.showNoNetwork) host.showNoNetwork();
}

void UmpManager::OnConsentInfoUpdated(const std::string& error) {
  if (!error.empty()) return Stop("the consent information's update", error);
  // A form is available only while an answer is still wanted; a player who has already answered
  // goes straight to the device check.
  if (Facility().IsConsentFormAvailable()) {
    LoadConsentForm();
    return;
  }
  if (host.startDeviceCheck) host.startDeviceCheck();
}

void UmpManager::LoadConsentForm() {
  Facility().LoadConsentForm(
      [this](std::shared_ptr<ConsentForm> form, std::string error) { OnLoadConsentForm(std::move(form), error); });
}

void UmpManager::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, const std::string& error) {
  if (!error.empty()) return Stop("loading the consent form", error);
  _consentForm = std::move(consentForm);
  // On a first run this is reached twice. The first load finds Required and shows the form; the
  // load after the answer finds Obtained and falls through to the device check.
  if (Facility().GetConsentStatus() == ConsentStatus::Required) {
    Facility().ShowForm(_consentForm, [this](std::string e) { OnShowForm(e); });
    return;
  }
  if (host.startDeviceCheck) host.startDeviceCheck();
}

void UmpManager::OnShowForm(const std::string& error) {
  if (!error.empty()) return Stop("the consent form", error);
  // Loads again instead of starting the device check directly: the load reads the answer back, and
  // OnLoadConsentForm then decides by the new status.
  LoadConsentForm();
}

// ----- the form -----------------------------------------------------------------------------

ConsentFormPanel::~ConsentFormPanel() {
  // The layer outlives the scene: it must not show forms on a panel that is gone.
  Advertising_Current().SetFormPresenter(nullptr);
}

void ConsentFormPanel::Build(ui::Panel& p, bool turkish) {
  panel = &p;
  auto tr = [turkish](const char* t, const char* e) { return std::string(turkish ? t : e); };
  p.rect = {290, 150, 700, 420};
  titleTxt = &p.Add<ui::Label>("consentTitleTxt", {30, 22, 640, 50});
  titleTxt->text = tr("Gizliliğiniz", "Your privacy");
  titleTxt->size = 32;
  titleTxt->bold = true;
  titleTxt->color = ui::style::kTitle;
  bodyTxt = &p.Add<ui::WrappedLabel>("consentBodyTxt", {50, 90, 600, 200});
  bodyTxt->text = tr(
      "Bu oyun reklam göstermez ve verilerinizi reklamcılara vermez; oyunun sunucusuna yalnızca cihaz "
      "kaydı ve hata kayıtları gider.\nKişiselleştirilmiş reklamlara izin veriyor musunuz?",
      "This game shows no ads and gives none of your data to advertisers; only its device record and "
      "error reports go to the game's own server.\nDo you consent to personalised advertising?");
  bodyTxt->size = 23;
  consentBtn = &p.Add<ui::Button>("consent", {60, 318, 270, 64});
  consentBtn->text = tr("İzin veriyorum", "Consent");
  consentBtn->textSize = 24;
  declineBtn = &p.Add<ui::Button>("decline", {370, 318, 270, 64});
  declineBtn->text = tr("İzin vermiyorum", "Do not consent");
  declineBtn->textSize = 24;
  declineBtn->fill = ui::style::kButtonAlt;
  consentBtn->onClick = [this] { Answer(true); };
  declineBtn->onClick = [this] { Answer(false); };
}

void ConsentFormPanel::Start() {
  Advertising_Current().SetFormPresenter([this](const ConsentForm&, std::function<void(bool)> answered) {
    // Kept until a button is pressed. The form's completion depends on this callback, so losing it
    // would leave the flow waiting.
    answered_ = std::move(answered);
    if (panel) panel->Open(0.2f);
  });
}

void ConsentFormPanel::Answer(bool consents) {
  if (panel) panel->Close(0.2f);
  // The callback is taken out and then cleared, so a second press while the panel is closing
  // answers nothing. Calling it only queues or starts the write, so no new callback can arrive
  // before the reset below.
  if (auto done = std::move(answered_)) done(consents);
  answered_ = nullptr;
}

UmpManager& ConsentFlow_Add(eng::World& world, ConsentFlowHost host, bool turkish) {
  eng::ObjectId o = world.Create("UmpManager");
  world.AddComponent<ConsentFormPanel>(o).Build(ui::Panel_Add(world, o, "consentPnl", kLayerConsentForm), turkish);
  UmpManager& ump = world.AddComponent<UmpManager>(o);
  // UmpManager::Start reads the host's functions, so they must be in place before the component's
  // start step runs.
  ump.host = std::move(host);
  return ump;
}

}  // namespace fs
