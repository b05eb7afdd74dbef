// The card value: a suit and a value. The value is both the card's rank within
// its suit (higher beats lower) and the points it is worth when taken.
//
// The deck holds 80 cards: per suit four copies of each of the values
// 11 (ace), 10 (ten), 4 (king), 3 (queen) and 2 (jack). Rules work on these
// plain values; the table scene keeps one object per physical card.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fs {

enum class Suit : uint8_t { Clubs = 0, Spades = 1, Diamonds = 2, Hearts = 3 };

inline constexpr std::array<Suit, 4> kSuitsInDeckOrder = {Suit::Clubs, Suit::Spades, Suit::Diamonds,
                                                          Suit::Hearts};
inline constexpr std::array<int, 5> kValuesHighToLow = {11, 10, 4, 3, 2};
inline constexpr int kDeckSize = 80;
inline constexpr int kCardsPerSuit = 20;
inline constexpr int kHandSize = 20;
inline constexpr int kDeckPoints = 480;

struct Card {
  Suit suit = Suit::Clubs;
  int8_t value = 2;  // 11, 10, 4, 3 or 2

  friend constexpr bool operator==(Card a, Card b) = default;
};

using Hand = std::vector<Card>;

// The suit's tag as the table shows and stores it: "Clubs", "Spades", "Diamonds", "Hearts".
std::string_view Suit_Tag(Suit s);
std::optional<Suit> Suit_FromTag(std::string_view tag);

// Trump codes: 1 Hearts, 2 Spades, 3 Clubs, 4 Diamonds.
std::optional<Suit> Suit_FromTrumpCode(int code);
int Suit_TrumpCode(Suit s);

bool Card_IsValidValue(int value);
// "Hearts:11"
std::string Card_Text(Card c);

// The standard deck in the table's fixed order: Clubs, Spades, Diamonds, Hearts; within a suit
// the values 11, 10, 4, 3, 2 repeated four times. Index i of this list is card id i.
const std::array<Card, kDeckSize>& Deck_Standard();

}  // namespace fs
