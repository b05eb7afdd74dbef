/*
 * Converts suits to and from text tags and trump codes, checks and prints card values, and builds
 * the shared deck. Tag lookup runs Suit_Tag over the four suits, so both directions use one
 * spelling.
 */
#include "common/card.h"

namespace fs {

std::string_view Suit_Tag(Suit s) {
  switch (s) {
    case Suit::Clubs: return "Clubs";
    case Suit::Spades: return "Spades";
    case Suit::Diamonds: return "Diamonds";
    case Suit::Hearts: return "Hearts";
  }
  return "Clubs";
}

std::optional<Suit> Suit_FromTag(std::string_view tag) {
  for (Suit s : kSuitsInDeckOrder)
    if (Suit_Tag(s) == tag) return s;
  return std::nullopt;
}

std::optional<Suit> Suit_FromTrumpCode(int code) {
  switch (code) {
    case 1: return Suit::Hearts;
    case 2: return Suit::Spades;
    case 3: return Suit::Clubs;
    case 4: return Suit::Diamonds;
    default: return std::nullopt;
  }
}

int Suit_TrumpCode(Suit s) {
  switch (s) {
    case Suit::Hearts: return 1;
    case Suit::Spades: return 2;
    case Suit::Clubs: return 3;
    case Suit::Diamonds: return 4;
  }
  // Reached only by a value outside the enum; Suit_FromTrumpCode turns 0 into nullopt.
  return 0;
}

bool Card_IsValidValue(int value) {
  return value == 11 || value == 10 || value == 4 || value == 3 || value == 2;
}

std::string Card_Text(Card c) {
  std::string text(Suit_Tag(c.suit));
  text += ':';
  text += std::to_string(int(c.value));
  return text;
}

const std::array<Card, kDeckSize>& Deck_Standard() {
  static const std::array<Card, kDeckSize> deck = [] {
    std::array<Card, kDeckSize> d{};
    int i = 0;
    // The nesting order fixes the card ids: 20 * suit + 5 * copy + position in the value list. Id
    // 27 = 20 + 5 + 2 is the second Spades 4.
    for (Suit s : kSuitsInDeckOrder)
      for (int copy = 0; copy < 4; ++copy)
        for (int v : kValuesHighToLow) d[i++] = Card{s, int8_t(v)};
    return d;
  }();
  return deck;
}

}  // namespace fs
