// The item manager: the one way the rest of the game reads and changes the
// party's possessions. It keeps nothing of its own; every operation works on
// the application's item area and asks the application's tables, works,
// flags, achievements and mission tracker.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/missions/item_area.h"
#include "game/missions/table_text_format.h"

class BattleProcBase;
class KX3App;
struct ItemData;
struct ItemSetData;
struct MagicData;
struct MagicRow;
struct StatusData;

// An effect of an item slot: its id and three values.
struct ItemEffectEntry {
    std::uint16_t id = 0;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    std::int32_t value3 = 0;
};

// What equipment and quartz add to a character's status, field by field.
struct ItemStatTotals {
    std::int32_t hp = 0;
    std::int32_t ep = 0;
    std::int32_t str = 0;
    std::int32_t def = 0;
    std::int32_t ats = 0;
    std::int32_t adf = 0;
    std::int32_t stat280 = 0;
    std::int32_t stat281 = 0;
    std::int32_t spd = 0;
    std::int32_t mov = 0;
    std::int32_t extraA = 0;
    std::int32_t extraB = 0;
    std::int32_t effect206 = 0;
    void add(const ItemStatTotals& other);
};

class ItemManager : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint16_t kNoItem = ItemArea::kNoItem;
    static constexpr std::uint32_t kCharacters = ItemArea::kCharacters;
    static constexpr std::uint32_t kEquipSlots = ItemArea::kEquipSlots;
    static constexpr std::uint32_t kQuartzSlots = ItemArea::kQuartzSlots;
    static constexpr std::uint16_t kShardelFirst = 310;
    static constexpr std::uint16_t kShardelLast = 317;
    static constexpr std::uint32_t kShardelCap = 99999;
    static constexpr std::uint32_t kMoneyCap = 9999999;

    ItemManager(KX3App& app, ItemArea& area) : m_app(app), m_area(area) {
        for (std::uint16_t& id : m_lumicoreOverrides) {
            id = kNoItem;
        }
    }
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    ItemArea& area() { return m_area; }
    const ItemArea& area() const { return m_area; }

    // ---- Inventory ----
    // The number added to the list (1 for a Shardel kind, whatever the count).
    std::uint32_t add_item(std::uint16_t id, std::uint32_t count, ItemList& list, bool dryRun, bool notify,
                           bool reportMissing);
    // Sets expand to their members; out, when given, names the member that
    // would add nothing (9999 when none), in which case nothing is added.
    std::uint32_t addItemOrSet(std::uint16_t id, std::uint32_t count, ItemList& list, bool sort, bool notify,
                               bool reportMissing, std::uint16_t* out = nullptr);
    std::uint32_t addPartyItem(std::uint16_t id, std::uint32_t count, bool sort = false, bool reportMissing = true,
                               std::uint16_t* out = nullptr);
    void addItemsOfCategory(std::uint8_t category, std::uint32_t count, bool sort);
    // The count of special item flags the scripts ask for; no flag of the
    // kind is kept, so it is 0.
    std::int32_t countSpecialFlags() const { return 0; }
    void clearPartyItems() { m_area.partyItems.reset(); }

    // Per-item flag words, at most 80 items.
    void setItemInfoFlags(std::uint16_t id, std::uint32_t bits);
    bool testItemInfoFlags(std::uint16_t id, std::uint32_t bits) const;
    void clearItemInfoFlags() { m_area.itemInfoCount = 0; }

    bool isUniqueItem(std::uint16_t id) const;
    bool canReceiveItem(std::uint16_t id, bool ownerPresent, bool stackLimit) const;
    // The inventory plus one of everything the characters (all, or the
    // given one) and the giant robot have equipped.
    void buildOwnedItemList(ItemList& out, bool sort, bool presentOnly, std::int32_t character);
    // The follow-ups of a notified gain: collections, achievements, missions.
    void onItemAcquired(const ItemData* row, std::uint16_t id, std::uint32_t count);
    // Mission condition 4 from the master quartz held or carried.
    void updateMasterQuartzMission();
    bool hasDlcItemForAbsentCharacter(std::int32_t dlc) const;
    std::uint32_t getItemCount303() const { return getPartyItemCount(303); }
    static bool hasCountRange(const ItemSetData* set);
    std::uint16_t getSpecialItem(std::uint32_t character) const {
        return character < kCharacters ? m_area.specialItem[character] : kNoItem;
    }
    // Whether the character counts as present in the current route.
    bool isPresentInRoute(std::uint32_t character) const;

    // ---- Queries ----
    // The row of the variant, else (unless noFallback) of variant 0.
    const ItemData* getItemData(std::uint16_t id, std::uint16_t variant = 0, bool noFallback = false) const;
    std::uint16_t getItemIconId(std::uint8_t category, const ItemData* row) const;
    // By the magic's kind and element; 0 for other kinds or without a row.
    static std::int32_t getMagicIconId(const MagicRow* row);
    // The ids an item or set stands for; false when none.
    bool expandItem(std::uint16_t id, Zizuz::PArray<std::uint16_t>& out) const;
    static bool isItemSetId(std::uint32_t id) { return id >= 10000 && id <= 10999; }
    std::uint32_t getPartyItemCount(std::uint16_t id) const { return getItemCount(id, m_area.partyItems); }
    std::uint32_t getItemCount(std::uint16_t id, const ItemList& list) const;
    std::uint32_t getItemCount300() const { return getPartyItemCount(300); }
    std::uint32_t countOwnedOfKind(std::uint8_t category, std::uint8_t useKind) const;
    std::uint16_t getVardanEquip(std::uint32_t slot) const {
        return slot < ItemArea::kVardanSlots ? m_area.vardanEquipment[slot] : kNoItem;
    }
    std::uint32_t getQuartzRare(std::uint16_t id) const;
    std::uint32_t getItemKindMax(std::uint16_t id) const;
    std::uint32_t getItemRank(std::uint16_t id) const;
    // The character's four attribute bytes; false when none are found.
    bool getStatusRow(std::uint32_t character, std::uint32_t variant, std::uint8_t out[4]) const;
    std::uint16_t getReplacedMagicId(std::uint16_t key, std::uint16_t magic) const;
    float getBtCalcPercent(std::int32_t kind) const;
    bool isOutsideBattleMode() const;

    // ---- Enemy levels ----
    // The enemy's level from its status row, at most the level cap; 0 for an
    // empty name or one without a row.
    std::uint16_t getEnemyLevel(const char* name) const;
    // The row's level override: the level, or the cap when it is not below it.
    void setEnemyLevel(const char* name, std::uint16_t level);
    // The level plus the game's level bonus, at most the cap; unchanged
    // without a row or for a row that takes no bonus (flag 0x8000000).
    std::uint16_t getScaledEnemyLevel(const StatusData* row, std::uint16_t level) const;

    // ---- Counters ----
    std::uint32_t getVuve() const { return m_area.vuve; }
    void setVuve(std::uint32_t value) { m_area.vuve = value; }
    void addVuve(std::uint32_t amount);
    void subVuve(std::uint32_t amount);
    std::uint32_t getMedals() const { return m_area.medals; }
    void addMedal(std::uint32_t amount);
    void subMedals(std::uint32_t amount);
    std::uint32_t getShardel(std::uint32_t kind) const {
        return kind < ItemArea::kShardelKinds ? m_area.shardel[kind] : 0;
    }
    // Kind 0-7, or 255 for all eight.
    void setShardel(std::uint32_t kind, std::uint32_t value);
    // Kind 0-7, 254 for 0-6, 255 for all eight; others are refused.
    void addShardel(std::int32_t kind, std::uint32_t amount);
    void subShardel(std::uint32_t kind, std::uint32_t amount);
    // The AP counter of the route in play (work 92).
    std::uint16_t getAP() const { return m_area.ap[apCounter()]; }
    std::uint16_t getMaxAP() const;
    void setAP(std::uint32_t value, bool gauge);
    void addAP(std::uint32_t amount, bool noGauge);
    void addAPAllRoutes(std::uint32_t amount, bool noGauge, bool effect);
    void subAP(std::uint32_t amount);
    void switchItemStore(std::uint32_t store);

    // ---- Sorting and removal ----
    // Drops entries without a row and empty ones, then orders the rest by
    // category and sort number.
    void sortItem(ItemList& list) const;
    std::int32_t compareItems(const ItemStack& a, const ItemStack& b) const;
    // 0, or 13 when the new array cannot be had (the list unchanged).
    std::int32_t resizeItemList(ItemList& list, std::uint32_t count) const;
    void subItem(std::uint16_t id, std::uint32_t count, ItemList& list, bool sort) const;
    void subPartyItem(std::uint16_t id, std::uint32_t count, bool sort = false) {
        subItem(id, count, m_area.partyItems, sort);
    }
    void subItemsOfCategory(std::uint8_t category, std::uint32_t count, bool sort);
    // Adds the source's entries to the target (filter 1: categories
    // 193-195 only; any filter: rows only), then sorts the target.
    void mergeItemList(ItemList& target, const ItemList& source, std::int32_t filter) const;
    void mergeItemStores(std::uint32_t to, std::uint32_t from, bool reassign, std::int32_t filter);
    // The record's five effect slots in the priority order of their help
    // rows (the priority kept in limitA, the slot's place in reserved);
    // equal priorities keep their order. True, with a line, when any moved.
    bool sortEffectsByPriority(MagicData& record) const;
    void clearItemStore(std::uint32_t store);

    // ---- Slots ----
    std::uint16_t getEquip(std::uint32_t character, std::uint32_t slot) const {
        return character < kCharacters && slot < kEquipSlots ? m_area.equipment[character][slot] : kNoItem;
    }
    std::uint16_t getQuartz(std::uint32_t character, std::uint32_t slot) const {
        return character < kCharacters && slot < kQuartzSlots ? m_area.quartz[character][slot] : kNoItem;
    }
    bool hasEquipped(std::uint32_t character, std::uint16_t id) const { return findEquipSlotIndex(character, id) >= 0; }
    std::int32_t findEquipSlotIndex(std::uint32_t character, std::uint16_t id) const;
    // Slot 255 searches slots 0-8 and reports the first.
    bool findQuartzSlot(std::uint32_t character, std::uint16_t id, std::uint32_t slot, std::uint32_t* out) const;
    bool hasQuartz(std::uint32_t character, std::uint16_t id) const {
        return findQuartzSlot(character, id, 255, nullptr);
    }
    // How many slots hold the item: the party's, and with allCharacters
    // also every available character's (so a member may count twice); 9999
    // for an item without a row or an equipment slot.
    std::uint32_t countEquipped(std::uint16_t id, bool allCharacters) const;
    std::uint32_t getEquippedCount(std::uint16_t id) const { return countEquipped(id, false); }
    // 0 for 9999, 9999 for an item without a row.
    std::uint32_t countQuartzEquipped(std::uint16_t id, bool allCharacters) const;
    // The first character 0-63 with the quartz (slot 255: any), else 0xFFFF.
    bool findCharacterWithQuartz(std::uint16_t id, std::uint32_t slot, std::uint16_t* out) const;
    // Slot 0-9, or 255 for a category without one (192 gives 3, 194 gives 6).
    static std::uint32_t getEquipSlotOfCategory(std::uint8_t category);
    // As the category says, with the free one of slots 3 and 4 and the
    // element-matching one of slots 6-8; -1 for categories below 190.
    std::uint32_t getEquipSlotForItem(const ItemData* row, std::uint32_t character) const;
    std::uint32_t getEquipSlotForElementItem(const ItemData* row, std::uint32_t character) const;
    bool isEquipSlotLocked(std::uint32_t character, std::uint32_t slot) const;
    bool checkQuartzLock(std::uint32_t character, std::uint32_t slot) const;
    // 1 when allowed, else the first refusal's code (-1 to -8).
    std::int32_t canEquip(std::uint32_t character, std::uint16_t id, std::uint32_t slot, bool force) const;
    // 1 when allowed, else the first refusal's code (-1 to -11, 65535).
    std::int32_t canSetQuartz(std::uint32_t character, std::uint16_t id, std::uint32_t slot) const;
    bool isQuartzSlotOpenable(std::uint32_t character, std::uint32_t slot) const;
    // The board in the order it is shown: the two cores (type and line -1),
    // then line by line each line's slots with the slot's element as type and
    // the line's number; at most nine entries, the count written.
    std::uint32_t getBoardSlotList(std::uint32_t character, std::uint16_t slots[9], std::int16_t types[9],
                                   std::int16_t lines[9]) const;
    // The three elements of a compound kind 10-15; 0 for others.
    static std::uint32_t getElementList(std::uint8_t element, std::uint8_t out[3]);
    // The element's icon tag, and for a compound kind its three names.
    void getElementMark(std::uint8_t element, char* out, std::uint32_t size) const;
    bool hasEquippedOfKind(std::uint32_t character, std::uint8_t kind) const;
    bool hasStyleVariantEquip(std::uint32_t character) const;
    // Whether the character fights in two battle styles: its weapon has a
    // row for the second.
    bool hasBattleStyles(std::uint32_t character) const { return hasStyleVariantEquip(character); }
    const ItemData* findOwnedItemRow(std::uint16_t owner, std::uint8_t category) const;
    // The slot empties; the item goes nowhere.
    bool clearEquipSlot(std::uint32_t character, std::uint32_t slot);
    bool isChrFlag1024Set(std::uint32_t character) const;

    // ---- Master quartz, effects and stat totals ----
    // The record's level; 1 for ids without a record.
    std::uint32_t getMasterQuartzLevel(std::uint16_t id) const;
    // The level from the record's experience and the application's curve.
    void updateMasterQuartzLevel(std::uint16_t id);
    // Slot 0, 1 or 255 (both): the highest level of the kind there.
    bool getEquippedMasterQuartzLevel(std::uint32_t character, std::uint16_t kind, std::uint32_t slot,
                                      std::uint32_t* out) const;
    void getEffectList(const ItemData* row, Zizuz::PArray<ItemEffectEntry>& out) const;
    bool findEquipItemEffect(std::uint16_t id, std::uint16_t effect, ItemEffectEntry* out) const;
    bool findQuartzItemEffect(std::uint16_t id, std::uint16_t effect, ItemEffectEntry* out) const;
    // Slot 255 searches every slot; with a counter every hit counts.
    bool findEquipEffect(std::uint32_t character, std::uint16_t effect, std::uint32_t slot, ItemEffectEntry* out,
                         std::uint32_t* counter = nullptr) const;
    bool findQuartzEffect(std::uint32_t character, std::uint16_t effect, std::uint32_t slot, ItemEffectEntry* out,
                          std::uint32_t* counter = nullptr) const;
    bool findPartyQuartzEffect(std::uint16_t effect, bool includeFixed, ItemEffectEntry* out) const;
    void getQuartzStats(std::uint32_t character, std::uint16_t id, ItemStatTotals& out) const;
    // The row of the style, else of variant 0.
    void getEquipStats(std::uint16_t id, std::uint16_t style, ItemStatTotals& out) const;
    void sumQuartzStats(std::uint32_t character, ItemStatTotals& out) const;
    void sumEquipmentStats(std::uint32_t character, ItemStatTotals& out) const;
    // A tier code (999991-999993, either sign) of the six ailments becomes
    // their battle constant.
    std::int32_t resolveAilmentParam(std::uint32_t condition, std::int32_t parameter, std::uint32_t character) const;

    // The per-value maxima of the level-15 blocks of master quartz
    // 3570-3648, or of the one given (9999: all).
    void getMasterQuartzMaxStats(ItemStatTotals& out, std::uint16_t id) const;
    // A master-quartz reward is due by the quests and works and the party
    // neither holds nor carries it.
    bool isMasterQuartzRewardMissing() const;

    // ---- Crafts, arts, S-crafts and brave orders ----
    // The id added or put in place of a weaker tier; 0xFFFF when refused.
    std::uint16_t addCraftToList(std::uint32_t character, std::uint16_t id, MagicIdList& list, bool keepLower) const;
    void learnCraft(std::uint32_t character, std::uint16_t id, bool keepLower);
    // Every craft the level reaches; out, when given, names those added.
    void addCraft(std::uint32_t character, std::uint32_t level, MagicIdList* out = nullptr);
    void learnAllCrafts(std::uint32_t character, bool keepLower);
    // Character 0xFFFF repairs all.
    void repairSCraft(std::uint32_t character);
    void clearCrafts(std::uint32_t character);
    void clearSCraft(std::uint32_t character);
    void selectSCraft(std::uint32_t character, std::uint16_t id);
    bool hasCraft(std::uint32_t character, std::uint16_t id) const;
    // Character 0's lists for ids above 63.
    const MagicIdList& getCraftList(std::uint32_t character) const;
    const MagicIdList& getArtList(std::uint32_t character) const;
    std::uint16_t getSCraft(std::uint32_t character) const;
    void addArt(std::uint32_t character, std::uint16_t id);
    void addAllArts(std::uint32_t character);
    void clearArts(std::uint32_t character);
    BraveOrder* addBraveOrder(std::uint32_t character, std::uint16_t id, bool force);
    void addAllBraveOrders(std::uint32_t character, bool force);
    // Character 0xFFFF: any character's.
    BraveOrder* findBraveOrder(std::uint32_t character, std::uint16_t id);
    // The character's orders of the brave-order list (sub-kind 6).
    void getBraveOrderList(Zizuz::PArray<BraveOrder>& out, std::uint32_t character) const;
    void removeBraveOrdersOf(std::uint32_t character);
    void removeBraveOrder(std::uint32_t character, std::uint16_t id);
    std::uint16_t getChrStyle(std::uint32_t character) const;
    // Compacted (arts drop 0, crafts 0xFFFF), then by element and sort number.
    void sortArtList(MagicIdList& list) const { sortMagicList(list, 0); }
    void sortCraftList(MagicIdList& list) const { sortMagicList(list, 0xFFFF); }
    void sortBraveOrders();
    static void removeMagicId(std::uint16_t id, MagicIdList& list);
    void removeArt(std::uint32_t character, std::uint16_t id);
    void removeCraft(std::uint32_t character, std::uint16_t id);

    // ---- Equipping and unequipping ----
    // Slot 255: the slot of the item's category. With keep nothing moves
    // between slot and inventory.
    bool setEquip(std::uint32_t character, std::uint16_t id, std::uint32_t slot, bool keep);
    bool setQuartz(std::uint32_t character, std::uint16_t id, std::uint32_t slot, bool keep);
    bool setVardanEquip(std::uint32_t slot, std::uint16_t id);
    void setVardanEquipRaw(std::uint32_t slot, std::uint16_t id);
    // True when the slot is empty afterwards; out takes -1 (bad character,
    // slot or row), -3 (no room in the inventory) or -6 (locked).
    bool unequipItem(std::uint32_t character, std::uint32_t slot, bool force, std::int16_t* out = nullptr);
    bool unequipQuartz(std::uint32_t character, std::uint32_t slot, bool force, bool keepSpecial);
    bool unequipVardan(std::uint32_t slot, bool force, std::int16_t* out = nullptr);
    // The slot empties without the quartz going anywhere; false without its row.
    bool clearQuartzSlot(std::uint32_t character, std::uint32_t slot);
    // The arts of the quartz carried: master quartz by the levels reached.
    void rebuildQuartzArts(std::uint32_t character);
    void setChrStyle(std::uint32_t character, std::uint16_t style);
    void setSpecialItem(std::uint32_t character, std::uint16_t id);
    std::uint16_t getQuartzSlotLevel(std::uint32_t character, std::uint32_t slot) const;
    // Stored within 1-4.
    void setQuartzSlotLevel(std::uint32_t character, std::uint32_t slot, std::uint16_t level);
    // The slot's position 0-6 in its line; 7 for none.
    std::uint32_t getSlotLineIndex(std::uint32_t character, std::uint32_t slot) const;
    std::uint16_t getSlotValue(std::uint32_t character, std::uint32_t slot, std::uint16_t level) const;
    // The base value and every opened level's value; wraps at 16 bits.
    std::uint16_t getSlotValueTotal(std::uint32_t character) const;
    // Nine entries each: the master slots, then the lines' slots in order.
    void getQuartzSlotLayout(std::uint32_t character, std::int16_t* slots, std::int16_t* elements,
                             std::int16_t* lineNumbers) const;
    std::uint32_t getMasterQuartzExp(std::uint16_t id) const;
    std::uint32_t getMasterQuartzExpToNext(std::uint16_t id) const;
    void setMasterQuartzExp(std::uint16_t id, std::uint32_t exp, bool updateLevel);
    // Stored within 1-15; with setExp the experience of that level.
    void setMasterQuartzLevel(std::uint16_t id, std::uint32_t level, bool setExp);
    // One change of many master quartz (a script's "every master quartz"):
    // between begin and end the holders' status and the master-quartz
    // mission wait, and the end refreshes each holder and the mission once.
    void beginMasterQuartzBatch() { ++m_masterBatchDepth; }
    void endMasterQuartzBatch();

    // ---- Effect text ----
    // The record's effects (or, with artEffects, its magic's art effects)
    // as text; filter 1 keeps only effects 100-107 and 118-121, 2 the rest.
    // False, with out empty, when no line was produced.
    bool buildEffectText(const MagicData* record, ComposedText& out, bool artEffects, std::int32_t filter) const;
    // A MAGADD effect's value as its tier code 999991-999993.
    std::int32_t getMagAddTier(std::uint16_t id, std::int32_t value) const;
    // A tier code of a MAGADD effect turned into its battle constant.
    std::int32_t resolveMagAdd(const char* name, std::uint16_t id, std::int32_t value) const;
    void getArtEffectList(std::uint16_t magicId, Zizuz::PArray<ItemEffectEntry>& out) const;
    // The item's effect text (at most 511 characters); mode 1 puts the
    // trigger line of a category-215 item, or a blank, in front.
    bool buildTriggerEffectText(PieceText& out, const ItemData* item, std::int32_t mode) const;

    // ---- Help texts ----
    // Out replaced; untouched when the item is not found.
    void getItemHelpStr(std::uint16_t id, std::uint16_t variant, ComposedText* out) const;
    // The magic in the battle style of the character (0xFFFF: none).
    void getMagicHelpStr(std::uint16_t id, ComposedText* out, bool embedded, std::uint32_t character) const;
    void getMagicHelpStr(const MagicData* record, std::uint8_t useKind, ComposedText* out, bool embedded) const;
    // The stats of the order (-1 ends it) that are not 0, equal neighbours
    // of a group merged.
    bool buildStatusText(ComposedText& out, const ItemData& item, const std::int8_t* order) const;
    // The target words of the magic; the comparison group that refines them.
    std::int32_t getTargetText(const MagicData& record, ComposedText& out) const;

    // ---- Costs ----
    // The magic's cost; kind 21 costs the caster's EP (statusEp, when given).
    static std::uint32_t getMagicCost(const std::uint16_t* statusEp, const MagicRow* row);
    // The same for a category and its cost (a battle action row).
    static std::uint32_t getMagicCost(const std::uint16_t* statusEp, std::uint8_t category, std::uint16_t cost);
    // After the quartz and equipment multipliers and the battle's.
    std::int32_t scaleMagicCost(std::uint32_t character, std::int32_t cost) const;
    std::int32_t scaleCostInBattle(std::uint32_t character, std::int32_t cost) const;

    // The record's five effect slots sorted by the help table's order value
    // of their kinds (999 without a row), then by slot: the two keys go to
    // each slot's limit fields.
    void orderActionEffects(MagicData& record) const;

    // Whether the camp rules count the character as available.
    bool isAvailable(std::uint32_t character) const;

    // ---- Lumicore overrides ----
    // The item the Lumicore menu takes for a character instead of the one
    // the character table gives (9999: none).
    std::uint16_t getLumicoreOverride(std::uint32_t character) const {
        return character < kCharacters ? m_lumicoreOverrides[character] : kNoItem;
    }
    void setLumicoreOverride(std::uint32_t character, std::uint16_t id) {
        if (character < kCharacters) {
            m_lumicoreOverrides[character] = id;
        }
    }

private:
    const MagicRow* findMagic(std::uint16_t id) const;
    // The battle rules' area class of a record (4 without one) and its value.
    std::int32_t getAreaClass(const MagicData* record, std::int32_t* value) const;
    std::int32_t getHighestPartyLevel() const;
    // The text table's text, "" when missing.
    const char* tableText(std::int32_t number) const;
    // The comparison help text of the group for the value, or null.
    const char* compHelpText(std::uint16_t group, std::int32_t value) const;
    bool hasRoomFor(const ItemData& row) const;
    // One of the item back into the inventory, sorted and notified.
    void returnToInventory(std::uint16_t id);
    void refreshMasterQuartzHolders(std::uint16_t id);
    // The ids 2000-9999 with a row of a kind the test accepts, ascending.
    void collectLearnable(Zizuz::PArray<std::uint16_t>& out, bool (*kindTest)(std::uint8_t)) const;
    bool appendBraveOrder(std::uint32_t character, std::uint16_t id, bool force);
    void sortMagicList(MagicIdList& list, std::uint16_t dropped) const;
    // The battle of the current field while it runs, else null.
    const BattleProcBase* runningBattle() const;
    // The saved quest record's state has one of the bits.
    bool questHasState(std::uint32_t quest, std::uint8_t bits) const;
    bool findItemEffectOf(std::uint16_t id, std::uint8_t category, std::uint16_t effect, ItemEffectEntry* out) const;
    bool findSlotEffect(const std::uint16_t* slots, std::uint32_t slotCount, std::uint16_t effect, std::uint32_t slot,
                        ItemEffectEntry* out, std::uint32_t* counter) const;
    std::uint32_t apCounter() const;
    // The store a route store shares (its sharing work), else itself.
    std::uint32_t sharedStore(std::uint32_t store) const;
    // The live inventory and counters into a store's copies, and back.
    void saveIntoStore(std::uint32_t store);
    void loadFromStore(std::uint32_t store);
    const ItemData* findRow(std::uint16_t id) const;
    // The first entry of the id, or null.
    static ItemStack* findEntry(ItemList& list, std::uint16_t id);
    static const ItemStack* findEntry(const ItemList& list, std::uint16_t id);

    KX3App& m_app;
    ItemArea& m_area;
    std::uint16_t m_lumicoreOverrides[kCharacters];
    // What an open master-quartz batch left for its end.
    std::uint32_t m_masterBatchDepth = 0;
    bool m_masterMissionPending = false;
    // The master quartz (both ranges of records) whose holders wait.
    bool m_masterChanged[ItemArea::kMasterQuartzCount + ItemArea::kMasterQuartzCount2] = {};
};
