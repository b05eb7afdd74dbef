/*
 * Keeps one constant table of settings with their first-run values and copies into the store those
 * it lacks. Each row carries its kind, which decides whether a number is written or a text is made
 * from the language and the start time. The writer walks the table, collects the missing keys in a
 * batch and applies it once at the end.
 */
#include "shell/shared/set_player_prefs.h"

#include <array>

#include "common/date_text.h"
#include "shell/shared/prefs_keys.h"

namespace fs {
namespace {

// These four helpers fill DefaultKey by position (key, kind, number, English text, Turkish text,
// days), so reordering its fields means changing them all.
constexpr DefaultKey Int(std::string_view key, int32_t value) { return {key, DefaultKind::Int, value, {}, {}, 0}; }
constexpr DefaultKey Text(std::string_view key, std::string_view value) {
  return {key, DefaultKind::Text, 0, value, {}, 0};
}
constexpr DefaultKey Name(std::string_view key, std::string_view english, std::string_view turkish) {
  return {key, DefaultKind::Name, 0, english, turkish, 0};
}
constexpr DefaultKey Date(std::string_view key, int days) { return {key, DefaultKind::Date, 0, {}, {}, days}; }

// The order here is the order of the writes. The table is constant with static lifetime and its
// views point at literals, so the span handed out below stays valid for the whole run.
constexpr std::array kDefaults = {
    Text(keys::kGameSpeed, "Fast"),
    Int(keys::kSound, 1),
    Int(keys::kToTthrowPaper, 1),
    Name(keys::kNames[0], "Player 1", "Oyuncu 1"),
    Name(keys::kNames[1], "Player 2", "Oyuncu 2"),
    Name(keys::kNames[2], "Player 3", "Oyuncu 3"),
    Name(keys::kNames[3], "Player 4", "Oyuncu 4"),
    Int(keys::kGameMode, 1),
    Int(keys::kNumberOfStarts, 5),
    Int(keys::kWhichPartGame, 0),
    Int(keys::kBackground, 1),
    Int(keys::kAvatars[0], 0),
    Int(keys::kAvatars[1], 0),
    Int(keys::kAvatars[2], 0),
    Int(keys::kAvatars[3], 0),
    Int(keys::kGoldCount, 1000),
    Int(keys::kBetAmount, 50),
    Int(keys::kGiveGoldDaily[0], 0),
    Date(keys::kGiveGoldDailyDtm[0], 0),
    Int(keys::kGiveGoldDaily[1], 0),
    Date(keys::kGiveGoldDailyDtm[1], 1),
    Int(keys::kGiveGoldDaily[2], 0),
    Date(keys::kGiveGoldDailyDtm[2], 2),
    Int(keys::kGiveGoldDaily[3], 0),
    Date(keys::kGiveGoldDailyDtm[3], 3),
    Int(keys::kGiveGoldDaily[4], 0),
    Date(keys::kGiveGoldDailyDtm[4], 4),
    Int(keys::kGiveGoldDaily[5], 0),
    Date(keys::kGiveGoldDailyDtm[5], 5),
    Int(keys::kGiveGoldDaily[6], 0),
    Date(keys::kGiveGoldDailyDtm[6], 6),
    Int(keys::kGameCount, 0),
    Int(keys::kShowRatePanel, 2),
    Int(keys::kShowOtherPanel, 5),
    Int(keys::kShowSharePanel, 3),
    Int(keys::kReturnTheGold, 0),
};

}  // namespace

std::span<const DefaultKey> SetPlayerPrefs_Keys() { return kDefaults; }

std::string DefaultKey_Text(const DefaultKey& key, bool turkish, std::time_t now) {
  switch (key.kind) {
    case DefaultKind::Int:
      return {};
    case DefaultKind::Text:
      return std::string(key.text);
    case DefaultKind::Name:
      return std::string(turkish ? key.textTurkish : key.text);
    case DefaultKind::Date:
      return DateText_Format(DateText_AddDays(now, key.days));
  }
  // Reached only by a kind outside the enum; the cases above all return.
  return {};
}

int SetPlayerPrefs_WriteDefaults(fs::eng::KvStore& store, bool turkish, std::time_t now) {
  fs::eng::KvStore::Batch batch;
  for (const DefaultKey& key : kDefaults) {
    // Tests presence, not value: a stored 0 or "" counts as set and is kept.
    if (store.HasKey(key.key)) continue;
    if (key.kind == DefaultKind::Int)
      batch.SetInt(key.key, key.intValue);
    else
      batch.SetString(key.key, DefaultKey_Text(key, turkish, now));
  }
  store.Apply(batch);
  return int(batch.Size());
}

}  // namespace fs
