// The item area of the game data: the inventory, the four route stores, the
// item flag words, the counters, each character's equipment and quartz
// slots with their levels, and the master-quartz records. The application
// holds it, saves and restores it and keeps the snapshot copies; every other
// change goes through the item manager.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

// The application work values of the route stores: the route, the store in
// use, the store each route shares (94 + route; 255: its own).
constexpr std::uint32_t kRouteWork = 92;
constexpr std::uint32_t kStoreWork = 93;
constexpr std::uint32_t kSharedStoreWork = 94;
constexpr std::uint32_t kOwnStore = 255;

struct ItemStack {
    std::uint16_t itemId = 9999;
    std::uint32_t count = 0;
    std::uint32_t reserved0 = 0;
    std::uint32_t reserved1 = 0;
};

// Grows one entry at a time; an entry brought to 0 stays until the list is
// sorted.
using ItemList = Zizuz::PArray<ItemStack>;

struct ItemInfoEntry {
    std::uint16_t itemId = 9999;
    std::uint32_t bits = 0;
};

// A magic list of one character: crafts or arts, without an upper limit.
using MagicIdList = Zizuz::PArray<std::uint16_t>;

// A brave order obtained, with the zero words the save keeps after it.
struct BraveOrder {
    std::uint16_t magicId = 0xFFFF;
    std::uint16_t chrId = 0xFFFF;
    std::uint32_t reserved0 = 0;
    std::uint64_t reserved1 = 0;
};

struct MasterQuartzProgress {
    std::uint8_t level = 0;
    std::uint32_t exp = 0;
};

struct ItemArea {
    static constexpr std::uint16_t kNoItem = 9999;
    static constexpr std::uint32_t kCharacters = 64;
    static constexpr std::uint32_t kEquipSlots = 10;
    static constexpr std::uint32_t kQuartzSlots = 9;
    static constexpr std::uint32_t kStores = 4;
    static constexpr std::uint32_t kShardelKinds = 8;
    static constexpr std::uint32_t kItemInfoCapacity = 80;
    static constexpr std::uint32_t kVardanSlots = 3;
    static constexpr std::uint32_t kBraveOrderCapacity = 64;
    static constexpr std::uint16_t kMasterQuartzFirst = 3570;
    static constexpr std::uint32_t kMasterQuartzCount = 80;
    static constexpr std::uint16_t kMasterQuartzFirst2 = 3650;
    static constexpr std::uint32_t kMasterQuartzCount2 = 40;

    ItemArea() { reset(); }
    ItemArea(const ItemArea&) = delete;
    ItemArea& operator=(const ItemArea&) = delete;

    // Every list empty, every item slot 9999, everything else 0.
    void reset();

    // The record of a master quartz id 3570-3689, or null.
    MasterQuartzProgress* findMasterQuartzRecord(std::uint32_t id);
    const MasterQuartzProgress* findMasterQuartzRecord(std::uint32_t id) const;

    ItemList partyItems;
    // Store 3 is the clear-data store; 0-2 belong to the three routes.
    ItemList itemStores[kStores];
    ItemInfoEntry itemInfoFlags[kItemInfoCapacity];
    std::uint32_t itemInfoCount = 0;

    std::uint32_t shardel[kShardelKinds] = {};
    std::uint32_t storedShardel[kStores][kShardelKinds] = {};
    std::uint32_t vuve = 0;
    std::uint32_t storedVuve[kStores] = {};
    std::uint32_t medals = 0;
    std::uint32_t storedMedals[kStores] = {};
    // Not item data: value 1 keeps the AP a new game carries over.
    std::uint16_t appValues[2] = {};
    std::uint16_t ap[3] = {};

    std::uint16_t equipment[kCharacters][kEquipSlots];
    std::uint16_t equipmentSnapshot[kCharacters][kEquipSlots];
    std::uint16_t quartzSlotLevel[kCharacters][kQuartzSlots];
    std::uint16_t quartzSlotLevelSnapshot[kCharacters][kQuartzSlots];
    std::uint16_t specialItem[kCharacters];
    std::uint16_t quartz[kCharacters][kQuartzSlots];
    std::uint16_t quartzSnapshot[kCharacters][kQuartzSlots];
    std::uint16_t battleStyle[kCharacters];
    // Not saved: the clear-data store fills it from the cleared game's image.
    std::uint16_t battleStyleSnapshot[kCharacters];
    MagicIdList crafts[kCharacters];
    MagicIdList arts[kCharacters];
    Zizuz::PArray<BraveOrder> braveOrders;
    std::uint16_t sCraft[kCharacters];
    std::uint16_t sCraftSnapshot[kCharacters];
    MasterQuartzProgress masterQuartzRecords[kMasterQuartzCount];
    MasterQuartzProgress masterQuartzSnapshot[kMasterQuartzCount];
    MasterQuartzProgress masterQuartzRecords2[kMasterQuartzCount2];
    std::uint16_t vardanEquipment[kVardanSlots];
};
