#include "auction/trump_manager.h"

#include "engine/app.h"

namespace fs {

void TrumpManager::SetTrumpSuit(int code) {
  std::optional<Suit> s = Suit_FromTrumpCode(code);
  if (!s) return;
  trump = *s;
  badgeShown = true;
  eng::Redraw_Request();
}

}  // namespace fs
