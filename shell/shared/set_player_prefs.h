// First-run defaults of the stored settings. At every start of the table screen each setting
// that has a default and is missing from the store is written, so every component can read its
// keys from the first launch on. A key the store already holds keeps its value, whatever it is;
// so the defaults are in effect written once, and the default names stay in the language of the
// first start.
//
// All the missing keys are written in one transaction: a start that is killed half-way leaves
// none of them, and the next start writes them all. A key the store holds with a value it cannot
// read (a real, a blob, put there by another program) exists, and is left alone too.
//
// The defaults, in the order they are written: "gameSpeed" "Fast", "sound" 1, "ToTthrowPaper" 1;
// the four names "Name", "P2Name", "P3Name", "P4Name" ("Oyuncu 1".."Oyuncu 4" in Turkish, else
// "Player 1".."Player 4"); "gameMode" 1, "numberOfStarts" 5, "whichPartGame" 0, "background" 1,
// "player1Avatar".."player4Avatar" 0; "goldCount" 1000, "betAmount" 50; for day k = 1..7 of the
// daily gift "giveGoldDaily<k>" 0 and "giveGoldDaily<k>Dtm" the start's local time plus k - 1
// days (same time of day); "gameCount" 0, "showRatePanel" 2, "showOtherPanel" 5,
// "showSharePanel" 3, "returnTheGold" 0. Other keys have no default and stay absent until their
// writers run.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "engine/kv_store.h"

namespace fs {

enum class DefaultKind : uint8_t {
  Int,   // intValue
  Text,  // text
  Name,  // text in English, textTurkish in Turkish
  Date,  // the first start plus `days` whole days, as a date text (common/date_text.h)
};

struct DefaultKey {
  std::string_view key;
  DefaultKind kind = DefaultKind::Int;
  int32_t intValue = 0;
  std::string_view text;
  std::string_view textTurkish;
  int days = 0;
};

// Every key with a first-run default, in the order of the writes.
std::span<const DefaultKey> SetPlayerPrefs_Keys();

// The default text of a Text, Name or Date key for the given language and start time; "" for an
// Int key.
std::string DefaultKey_Text(const DefaultKey& key, bool turkish, std::time_t now);

// Writes every missing default in one batch. `turkish` is the language flag (read once by the
// caller); `now` the current time, read once. Returns the number of keys written (0 when none
// was missing). They read back at once; should the file refuse the batch (logged by the store),
// none of them is in it, and the next start writes them all.
int SetPlayerPrefs_WriteDefaults(fs::eng::KvStore& store, bool turkish, std::time_t now);

}  // namespace fs
