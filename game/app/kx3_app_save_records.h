// The status records and id lists of the game data as a save image holds
// them, written and read field by field.
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"

struct BraveOrder;
struct ItemArea;
struct ItemStack;

namespace SaveRecords {

inline constexpr std::uint32_t kStatusSize = 80;
inline constexpr std::uint32_t kBonusSize = 20;

void putStatus(std::uint8_t* at, const KX3App::CharacterStatus& status);
void getStatus(const std::uint8_t* at, KX3App::CharacterStatus& status);
void putBonus(std::uint8_t* at, const KX3App::StatusBonus& bonus);
void getBonus(const std::uint8_t* at, KX3App::StatusBonus& bonus);

// The 64 saved brave-order entries into entries (at least 64), skipping
// those whose second u16 is 0xFFFF; the count kept.
std::uint32_t getBraveOrder(const std::uint8_t* in, BraveOrder* entries);

// A saved 16-byte inventory entry; its count 0 ends a saved list.
void getInventoryEntry(const std::uint8_t* at, ItemStack& entry);
void putInventoryEntry(std::uint8_t* at, const ItemStack& entry);

// The 210 counter bytes: Shardel, the stored Shardel of store 3 then of
// stores 0-2, money and its stored copies, medals and theirs (each in the
// same store order), the two application values and the three AP counters.
namespace ItemCounters {
inline constexpr std::uint32_t kSize = 210;
inline constexpr std::uint32_t kShardel = 0;
inline constexpr std::uint32_t kStoredShardel = 32;
inline constexpr std::uint32_t kVuve = 160;
inline constexpr std::uint32_t kStoredVuve = 164;
inline constexpr std::uint32_t kMedals = 180;
inline constexpr std::uint32_t kStoredMedals = 184;
inline constexpr std::uint32_t kAppValues = 200;
inline constexpr std::uint32_t kAp = 204;
// The place of store s among the stored copies: store 3 first.
inline constexpr std::uint32_t storeSlot(std::uint32_t store) { return store == 3 ? 0 : store + 1; }
}  // namespace ItemCounters
void putItemCounters(std::uint8_t* at, const ItemArea& area);
void getItemCounters(const std::uint8_t* at, ItemArea& area);

// The 24 battle-record counters (u32 each) fill the last 96 bytes of the
// application block at 0x084F7C, after its 512 navigation-flag entries. A
// save from before they were kept has zeros there: it loads with every
// counter at 0.
inline constexpr std::uint32_t kBattleRecordsByte = 3072;
void putBattleRecords(std::uint8_t* block, const std::uint32_t (&records)[KX3App::kBattleRecordCount]);
void getBattleRecords(const std::uint8_t* block, std::uint32_t (&records)[KX3App::kBattleRecordCount]);

// slots u16 entries: the first ids of the list, the rest 0xFFFF.
void putIds(std::uint8_t* at, std::uint32_t slots, const std::uint16_t* ids, std::uint32_t count);

}  // namespace SaveRecords
