#include "table/rules/deal.h"

#include <algorithm>
#include <utility>

#include "common/card.h"

namespace fs {

namespace {

// One suit's working copy: the ids still in it, in scene order.
struct SuitStock {
  std::array<int, kCardsPerSuit> ids{};
  int count = 0;
};

// Removes the first id of `stock` that passes `test` and appends it to `to`; does nothing when
// no id passes.
template <typename Test, typename Sink>
void TakeFirst(SuitStock& stock, const std::array<Card, kDeckSize>& deck, Test test, Sink&& to) {
  for (int i = 0; i < stock.count; ++i) {
    int id = stock.ids[i];
    if (!test(deck[id].value)) continue;
    for (int k = i + 1; k < stock.count; ++k) stock.ids[k - 1] = stock.ids[k];
    --stock.count;
    to(id);
    return;
  }
}

// The scene's four suit lists: the ids of each suit in increasing order.
const std::array<SuitStock, 4>& SceneSuitLists() {
  static const std::array<SuitStock, 4> lists = [] {
    std::array<SuitStock, 4> l{};
    const auto& deck = Deck_Standard();
    for (int id = 0; id < kDeckSize; ++id) {
      SuitStock& s = l[int(deck[id].suit)];
      s.ids[s.count++] = id;
    }
    return l;
  }();
  return lists;
}

constexpr int kClubs = 0, kSpades = 1, kDiamonds = 2, kHearts = 3;

}  // namespace

int Deal_StackLevel(int gameMode) {
  switch (gameMode) {
    case 1: return 4;
    case 2: return 2;
    case 3: return 0;
    default: return 2;
  }
}

void Deal_Mix(std::span<int> ids, Rng& rng) {
  const int n = int(ids.size());
  for (int i = 0; i < n; ++i) {
    int j = rng.Range(i, n);
    std::swap(ids[i], ids[j]);
  }
}

void Deal_Build(int gameMode, Rng& rng, DealHands& out) {
  const auto& deck = Deck_Standard();
  for (auto& hand : out.hands) {
    hand.clear();
    hand.reserve(kHandSize);
  }
  std::vector<int>& human = out.hands[0];

  const int mod = Deal_StackLevel(gameMode);

  // Working copies of the four suit lists, in scene order.
  std::array<SuitStock, 4> stock = SceneSuitLists();

  std::array<int, kDeckSize> pile{};
  int pileCount = 0;
  auto toPile = [&](int id) { pile[pileCount++] = id; };
  auto toHuman = [&](int id) { human.push_back(id); };
  auto valueIs = [](int v) { return [v](int value) { return value == v; }; };

  if (mod >= 1) {
    // Ace pool: two aces of each suit, Clubs, Spades, Diamonds, Hearts.
    std::array<int, 8> pool{};
    int poolCount = 0;
    auto toPool = [&](int id) { pool[poolCount++] = id; };
    for (int s = 0; s < 4; ++s)
      for (int k = 0; k < 2; ++k) TakeFirst(stock[s], deck, [](int value) { return value > 10; }, toPool);
    Deal_Mix(std::span<int>(pool.data(), size_t(poolCount)), rng);
    int given = 0;
    for (; given < mod && given < poolCount; ++given) human.push_back(pool[given]);
    for (int k = given; k < poolCount; ++k) toPile(pool[k]);

    // The stacked run of one random suit (1 Clubs, 2 Spades, 3 Diamonds, 4 Hearts).
    const int runSuit = rng.Range(1, 5) - 1;
    for (int v : kValuesHighToLow) TakeFirst(stock[runSuit], deck, valueIs(v), toHuman);
    TakeFirst(stock[kDiamonds], deck, valueIs(2), toHuman);

    if (mod == 4) {
      const int pairs = rng.Range(1, 3);
      const int first = pairs == 1 ? kClubs : kHearts;
      const int second = pairs == 1 ? kDiamonds : kSpades;
      TakeFirst(stock[first], deck, valueIs(4), toHuman);
      TakeFirst(stock[first], deck, valueIs(3), toHuman);
      TakeFirst(stock[second], deck, valueIs(4), toHuman);
      TakeFirst(stock[second], deck, valueIs(3), toHuman);
    }
  }

  // The pile: the pool aces not given, then what is left of Clubs, Spades, Diamonds, Hearts.
  for (const SuitStock& s : stock)
    for (int i = 0; i < s.count; ++i) toPile(s.ids[i]);
  Deal_Mix(std::span<int>(pile.data(), size_t(pileCount)), rng);

  // Top every hand up to 20 from the top of the pile, seat 1 first.
  int top = 0;
  for (auto& hand : out.hands) {
    const int need = std::min(kHandSize - int(hand.size()), pileCount - top);
    if (need <= 0) continue;
    hand.insert(hand.end(), pile.begin() + top, pile.begin() + top + need);
    top += need;
  }
}

}  // namespace fs
