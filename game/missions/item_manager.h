// The item manager's saved areas: the five item lists (the party inventory,
// its carry-over copy and three further lists) of 16-byte entries, the
// quartz, equipment and slot tables of the 64 characters with their
// carry-over copies, the master-quartz records, the counters with money,
// medals, Shardel and AP, and the Vardan equipment. Item rows, icons and the
// equipment bonus arithmetic come with the inventory screens; the bonus is
// zero until then.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

struct ItemData;
struct MagicRow;

// The item rows the manager reads, installed by the application once its
// item table exists (the table sits above the manager).
class ItemRowSource {
public:
    virtual const ItemData* findItemRow(std::uint16_t id, std::uint8_t variant) const = 0;

protected:
    ~ItemRowSource() = default;
};

struct ItemEntry {
    static constexpr std::uint16_t kEmpty = 9999;
    std::uint16_t item = kEmpty;
    std::uint16_t extra = 0;
    std::int32_t count = 0;
    std::uint8_t rest[8] = {};
};

// A list of item entries in order with a fixed capacity above what a save
// keeps, so that an overlong list shows as such instead of being cut here.
class ItemList {
public:
    static constexpr std::uint32_t kCapacity = 4096;

    std::uint32_t count() const { return m_count; }
    const ItemEntry& at(std::uint32_t n) const { return m_entries[n]; }
    ItemEntry& at(std::uint32_t n) { return m_entries[n]; }
    // False when full.
    bool append(const ItemEntry& entry);
    void clear() { m_count = 0; }
    // The entries after n move up by one.
    void removeAt(std::uint32_t n);
    // The index of the first entry of the item, or -1.
    std::int32_t find(std::uint16_t item) const;

private:
    ItemEntry m_entries[kCapacity];
    std::uint32_t m_count = 0;
};

class ItemManager : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kCharacters = 64;
    static constexpr std::uint32_t kQuartzSlots = 10;
    static constexpr std::uint32_t kEquipSlots = 9;
    static constexpr std::uint32_t kItemListCount = 5;
    static constexpr std::uint32_t kPartyList = 0;
    static constexpr std::uint32_t kCarryPartyList = 1;
    static constexpr std::uint32_t kFurtherLists = 2;  // lists 2-4
    static constexpr std::uint32_t kCharacterValueTables = 5;
    static constexpr std::uint32_t kMasterQuartzRecords = 200;  // ids 3,570-3,689 and copies
    static constexpr std::uint32_t kCounterBytes = 210;
    static constexpr std::uint32_t kMoneyOffset = 160;
    static constexpr std::uint32_t kMedalOffset = 180;
    static constexpr std::uint32_t kApOffset = 200;
    static constexpr std::uint16_t kNoItem = ItemEntry::kEmpty;

    struct MasterQuartzRecord {
        std::uint8_t level = 0;
        std::uint32_t value = 0;
    };

    ItemManager();
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    // Every list empty, every slot 9999, every counter 0.
    void reset();

    ItemList& getList(std::uint32_t n) { return m_lists[n < kItemListCount ? n : 0]; }
    const ItemList& getList(std::uint32_t n) const { return m_lists[n < kItemListCount ? n : 0]; }

    // The party inventory.
    std::int32_t getPartyItemCount(std::uint16_t item) const;
    // False when the list is full or the count is not positive.
    bool addPartyItem(std::uint16_t item, std::int32_t count);
    // Removes at most what is held; an entry that reaches 0 leaves the list.
    void subPartyItem(std::uint16_t item, std::int32_t count);

    // Slot tables; 9999 for ids above 63 or slots out of range. copy selects
    // the carry-over copy.
    std::uint16_t getQuartz(std::uint32_t id, std::uint32_t slot, bool copy = false) const;
    void setQuartz(std::uint32_t id, std::uint32_t slot, std::uint16_t item, bool copy = false);
    std::uint16_t getEquip(std::uint32_t id, std::uint32_t slot, bool copy = false) const;
    void setEquip(std::uint32_t id, std::uint32_t slot, std::uint16_t item, bool copy = false);
    std::uint16_t getSlotState(std::uint32_t id, std::uint32_t slot, bool copy = false) const;
    void setSlotState(std::uint32_t id, std::uint32_t slot, std::uint16_t state, bool copy = false);
    // Per-character u16 tables: 0 the one at image 0x4A88, 1 battle styles,
    // 2 the table at 0x16A04, 3 its carry-over copy and 4 the carry-over
    // copy of the battle styles (not saved: the clear-data store fills it
    // from the cleared game's image).
    std::uint16_t getCharacterValue(std::uint32_t table, std::uint32_t id) const;
    void setCharacterValue(std::uint32_t table, std::uint32_t id, std::uint16_t value);
    std::uint16_t getVardanEquip(std::uint32_t n) const { return n < 3 ? m_vardanEquip[n] : kNoItem; }
    void setVardanEquip(std::uint32_t n, std::uint16_t item) {
        if (n < 3) {
            m_vardanEquip[n] = item;
        }
    }

    MasterQuartzRecord& getMasterQuartzRecord(std::uint32_t n) { return m_masterQuartz[n < kMasterQuartzRecords ? n : 0]; }
    const MasterQuartzRecord& getMasterQuartzRecord(std::uint32_t n) const {
        return m_masterQuartz[n < kMasterQuartzRecords ? n : 0];
    }

    // The counter block as saved (Shardel, money, medals, AP and the rest).
    std::uint8_t* getCounters() { return m_counters; }
    const std::uint8_t* getCounters() const { return m_counters; }
    std::uint32_t getMoney() const;
    void setMoney(std::uint32_t money);
    std::uint16_t getAP() const;
    void setAP(std::uint16_t ap);

    // Whether one of the character's quartz slots holds the item.
    bool hasQuartz(std::uint32_t id, std::uint16_t item) const;
    // The item in the equipment and quartz slots of the 64 characters; 9999
    // for the empty id.
    std::int32_t getEquippedCount(std::uint16_t item) const;

    // The equipment's additions to a base status: none yet.
    void getEquipmentBonus(std::uint32_t id, void* statusRecord, std::uint32_t size) const;

    // ---- Item and magic rows ----
    void setItemRows(const ItemRowSource* rows) { m_itemRows = rows; }
    // The row of the id and variant; when there is none, a nonzero variant
    // falls back to variant 0 unless noFallback. Null without rows.
    const ItemData* getItemData(std::uint16_t id, std::uint8_t variant, bool noFallback) const;
    static bool isItemSetId(std::uint32_t id) { return id >= 10000 && id <= 10999; }
    // A row's own icon; the icons by category come with the inventory
    // screens (0 until then).
    static std::int32_t getItemIconId(std::int32_t category, const ItemData* row);
    // By the magic's kind and element; 0 for other kinds or without a row.
    static std::int32_t getMagicIconId(const MagicRow* row);

private:
    ItemList m_lists[kItemListCount];
    std::uint16_t m_quartz[2][kCharacters][kQuartzSlots];
    std::uint16_t m_equip[2][kCharacters][kEquipSlots];
    std::uint16_t m_slotStates[2][kCharacters][kEquipSlots];
    std::uint16_t m_characterValues[kCharacterValueTables][kCharacters];
    std::uint16_t m_vardanEquip[3];
    MasterQuartzRecord m_masterQuartz[kMasterQuartzRecords];
    std::uint8_t m_counters[kCounterBytes];
    const ItemRowSource* m_itemRows = nullptr;
};
