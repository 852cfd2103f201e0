// The application object as far as the data tables ask of it: the language
// setting, the scenario flags and works, and the game state the table rules
// read (bargain slots, recipe words, held items). Start-up, the frame and the
// rest of the game data arrive with the application's own work.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class TradeTable;
struct InfinityItemData;

class KX3App : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kFlagCount = 65536;
    static constexpr std::uint32_t kWorkCount = 512;
    static constexpr std::uint32_t kBargainSlotCount = 20;
    static constexpr std::uint32_t kRecipeCount = 48;
    static constexpr std::uint32_t kHeldItemCapacity = 1024;
    static constexpr std::uint16_t kNoItem = 9999;

    // Becomes the program-wide application; the destructor hands that back.
    KX3App();
    ~KX3App();
    KX3App(const KX3App&) = delete;
    KX3App& operator=(const KX3App&) = delete;

    // 1 selects the "_tc" folders, 2 the "_ko" folders, anything else the base ones.
    std::int32_t getLanguage() const { return m_language; }
    void setLanguage(std::int32_t language) { m_language = language; }

    // Any 16-bit flag number is accepted.
    bool checkFlag(std::uint16_t flag) const;
    void setFlag(std::uint16_t flag);
    void resetFlag(std::uint16_t flag);

    // Works 0-511; others read 0 and are not written.
    std::int32_t getWork(std::uint32_t n) const { return n < kWorkCount ? m_works[n] : 0; }
    void setWork(std::uint32_t n, std::int32_t value);

    // 1, 2 or 3: selects button icons and which guide entries show.
    std::int32_t getInputDeviceKind() const { return m_inputDeviceKind; }
    void setInputDeviceKind(std::int32_t kind) { m_inputDeviceKind = kind; }

    // At most 7 characters, lower case.
    const char* getCurrentMapName() const { return m_currentMapName; }
    void setCurrentMapName(const char* name);

    // First 16-bit value of each slot is an item id, 9999 when empty.
    std::uint16_t getBargainSlot(std::uint32_t slot) const { return slot < kBargainSlotCount ? m_bargainSlots[slot] : kNoItem; }
    void setBargainSlot(std::uint32_t slot, std::uint16_t item);

    // Bits 12, 13, 14: learned by party group 2, 1, 4; bits 8 and 9: special dishes made.
    std::uint32_t getRecipeWord(std::uint32_t n) const { return n < kRecipeCount ? m_recipeWords[n] : 0; }
    void setRecipeWord(std::uint32_t n, std::uint32_t word);

    // The 3-bit group mask widened to every group whose group work (works 94,
    // 95, 96) equals that of a group already in the mask.
    std::uint32_t expandWorkMask(std::uint32_t mask) const;

    // The party inventory: held counts by item id (0-4999 only).
    std::int32_t getPartyItemCount(std::uint16_t item) const;
    void setPartyItemCount(std::uint16_t item, std::int32_t count);
    // Whether the item was ever obtained (held now or earlier).
    bool isItemObtained(std::uint16_t item) const;
    // Learned crafts per character below 64.
    bool hasLearnedCraft(std::uint32_t character, std::uint16_t craft) const;
    void learnCraft(std::uint32_t character, std::uint16_t craft);
    static bool isItemSetId(std::uint32_t id) { return id >= 10000 && id <= 10999; }

    // The inventory as a list of {item id, count} entries (kind, sort and
    // filter choose among the item manager's views; this form lists the
    // party inventory in id order). The number of entries written.
    struct ItemListEntry {
        std::uint16_t item;
        std::int32_t count;
    };
    std::uint32_t getItemList(ItemListEntry* out, std::uint32_t capacity, std::int32_t kind, std::int32_t sort,
                              std::uint32_t filter) const;
    // How many of the item the list holds; 0 when it lacks it.
    static std::int32_t getItemCount(std::uint16_t item, const ItemListEntry* list, std::uint32_t n);

    // The trade table the shops consult in trade mode (owned by the data initialiser).
    const TradeTable* getTradeTable() const { return m_tradeTable; }
    void setTradeTable(const TradeTable* table) { m_tradeTable = table; }

    // The Infinity mode's item records (owned by its maze table), or none.
    const InfinityItemData* getItemRecords(std::uint32_t* countOut) const {
        *countOut = m_infinityItemCount;
        return m_infinityItems;
    }
    void setItemRecords(const InfinityItemData* records, std::uint32_t count) {
        m_infinityItems = records;
        m_infinityItemCount = count;
    }

    // The Infinity mode's current item rank.
    std::int32_t getItemRank() const { return m_itemRank; }
    void setItemRank(std::int32_t rank) { m_itemRank = rank; }

private:
    static constexpr std::uint32_t kItemIdLimit = 5000;
    static constexpr std::uint32_t kCraftCharacters = 64;
    static constexpr std::uint32_t kCraftsPerCharacter = 64;

    std::int32_t m_language = 0;
    std::uint32_t m_flags[kFlagCount / 32] = {};
    std::int32_t m_works[kWorkCount] = {};
    std::int32_t m_inputDeviceKind = 1;
    char m_currentMapName[8] = {};
    std::uint16_t m_bargainSlots[kBargainSlotCount];
    std::uint32_t m_recipeWords[kRecipeCount] = {};
    std::int32_t m_itemCounts[kItemIdLimit] = {};
    std::uint8_t m_itemObtained[kItemIdLimit] = {};
    std::uint16_t m_crafts[kCraftCharacters][kCraftsPerCharacter];
    std::int32_t m_itemRank = 0;
    const TradeTable* m_tradeTable = nullptr;
    const InfinityItemData* m_infinityItems = nullptr;
    std::uint32_t m_infinityItemCount = 0;
};

// The running application, or null before start-up and in tests without one.
KX3App* getApp();
