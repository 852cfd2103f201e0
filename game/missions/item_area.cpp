/*
 * Gives the item area its empty state and finds the progress record behind a master quartz id. The
 * constructor runs reset, which gives the arrays declared without initializers, such as equipment
 * and quartz, their first values, so a new array member needs a line there too. The const lookup
 * does the work over two id ranges that meet without a gap, and the other overload borrows it.
 */
#include "game/missions/item_area.h"

#include <cstring>

namespace {

// T is deduced from the array and from the value, and both must agree: a plain 0 would not compile
// for a 16-bit array, hence uint16_t{0} and 0u.
template <class T, std::size_t N>
void fill(T (&values)[N], T value) {
    for (T& v : values) {
        v = value;
    }
}

template <class T, std::size_t N, std::size_t M>
void fill(T (&values)[N][M], T value) {
    for (auto& row : values) {
        fill(row, value);
    }
}

}  // namespace

void ItemArea::reset() {
    partyItems.reset();
    for (ItemList& store : itemStores) {
        store.reset();
    }
    for (std::uint32_t chr = 0; chr < kCharacters; ++chr) {
        crafts[chr].reset();
        arts[chr].reset();
    }
    braveOrders.reset();
    fill(itemInfoFlags, ItemInfoEntry());
    itemInfoCount = 0;
    fill(shardel, 0u);
    fill(storedShardel, 0u);
    vuve = 0;
    fill(storedVuve, 0u);
    medals = 0;
    fill(storedMedals, 0u);
    fill(appValues, std::uint16_t{0});
    fill(ap, std::uint16_t{0});
    fill(equipment, kNoItem);
    fill(equipmentSnapshot, kNoItem);
    fill(quartzSlotLevel, std::uint16_t{0});
    fill(quartzSlotLevelSnapshot, std::uint16_t{0});
    fill(specialItem, std::uint16_t{0});
    fill(quartz, kNoItem);
    fill(quartzSnapshot, kNoItem);
    fill(battleStyle, std::uint16_t{0});
    fill(battleStyleSnapshot, std::uint16_t{0});
    fill(sCraft, std::uint16_t{0});
    fill(sCraftSnapshot, std::uint16_t{0});
    fill(masterQuartzRecords, MasterQuartzProgress());
    fill(masterQuartzSnapshot, MasterQuartzProgress());
    fill(masterQuartzRecords2, MasterQuartzProgress());
    fill(vardanEquipment, kNoItem);
}

MasterQuartzProgress* ItemArea::findMasterQuartzRecord(std::uint32_t id) {
    return const_cast<MasterQuartzProgress*>(static_cast<const ItemArea*>(this)->findMasterQuartzRecord(id));
}

const MasterQuartzProgress* ItemArea::findMasterQuartzRecord(std::uint32_t id) const {
    // Id 3649 gives index 79 here, 3650 index 0 of the second array, and 3690 null.
    if (id >= kMasterQuartzFirst && id < kMasterQuartzFirst + kMasterQuartzCount) {
        return &masterQuartzRecords[id - kMasterQuartzFirst];
    }
    if (id >= kMasterQuartzFirst2 && id < kMasterQuartzFirst2 + kMasterQuartzCount2) {
        return &masterQuartzRecords2[id - kMasterQuartzFirst2];
    }
    return nullptr;
}
