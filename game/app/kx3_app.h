// The application object as far as the data tables ask of it: the language
// setting, the scenario flags and works, and the game state the table rules
// read (bargain slots, recipe words, held items). Start-up, the frame and the
// rest of the game data arrive with the application's own work.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class TradeTable;
class NameTable;
class KX3Script;
struct InfinityItemData;

// A list of 16-bit character ids in order, as the party keeps them.
struct CharacterList {
    static constexpr std::uint32_t kCapacity = 64;
    std::uint16_t m_ids[kCapacity] = {};
    std::uint32_t m_count = 0;

    bool contains(std::uint16_t id) const;
    // False when full or already held.
    bool add(std::uint16_t id);
    bool remove(std::uint16_t id);
    void clear() { m_count = 0; }
    // 0xFFFF beyond the list.
    std::uint16_t at(std::uint32_t n) const { return n < m_count ? m_ids[n] : 0xFFFF; }
};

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

    // ---- What the script machine reads and changes ----

    // Game options "-compile" (recompile newer script sources) and "-print"
    // (a report line for every script load).
    bool isCompileOn() const { return m_compileOn; }
    void setCompileOn(bool on) { m_compileOn = on; }
    bool isPrintOn() const { return m_printOn; }
    void setPrintOn(bool on) { m_printOn = on; }
    // The folder two levels above the program's own, with a trailing '/'.
    const char* getInstallRoot();
    void setInstallRoot(const char* root);

    // The status (state flag) word that expressions and commands test.
    std::uint32_t getStateFlags() const { return m_stateFlags; }
    void setStateFlags(std::uint32_t flags) { m_stateFlags = flags; }
    void toggleFlag(std::uint16_t flag);

    // Game-state values of kinds 1-21; 0 for other kinds.
    static constexpr std::uint32_t kSystemValueCount = 22;
    std::int32_t getSystemValue(std::uint32_t kind) const {
        return kind >= 1 && kind < kSystemValueCount ? m_systemValues[kind] : 0;
    }
    void setSystemValue(std::uint32_t kind, std::int32_t value);

    static constexpr std::uint32_t kSavedCounterCount = 24;
    std::int32_t getSavedCounter(std::uint32_t n) const { return n < kSavedCounterCount ? m_savedCounters[n] : 0; }
    void setSavedCounter(std::uint32_t n, std::int32_t value);

    // Menu-character flag words of characters 0-63. The -1 passed by the
    // commands selects the default set, the only one kept here.
    static constexpr std::uint32_t kMenuCharacters = 64;
    void set_menu_chr_flag(std::uint32_t id, std::uint32_t bits, std::int32_t set);
    void reset_menu_chr_flag(std::uint32_t id, std::uint32_t bits, std::int32_t set);
    bool check_menu_chr_flag(std::uint32_t id, std::uint32_t bits, std::int32_t set) const;
    std::uint32_t getMenuChrFlags(std::uint32_t id) const { return id < kMenuCharacters ? m_menuChrFlags[id] : 0; }
    void saveTempMenuChrFlag();
    void loadTempMenuChrFlag();
    // Menu flag 48 marks party members not to count among the first-four roles;
    // recomputed from the party after it changes.
    void refreshMenuCharacterFlags();

    // The party and its lists.
    const CharacterList& getPartyList() const { return m_party; }
    const CharacterList& getAltPartyList() const { return m_altParty; }
    bool hasAltPartyList() const { return m_altParty.m_count != 0; }
    void setAltPartyList(const CharacterList& list) { m_altParty = list; }
    bool isPartyMember(std::uint16_t id) const { return m_party.contains(id); }
    // Among the first four positions.
    bool isFrontMember(std::uint16_t id) const;
    // False when the party holds 64 members or the id already.
    bool addPartyMember(std::uint16_t id);
    void removePartyMember(std::uint16_t id);
    // keep non-zero keeps the leader (the first member).
    void clearParty(std::int32_t keep);
    // Moves the member to the front.
    void setPartyLeader(std::uint16_t id);
    // 0 keeps the order, otherwise the members are sorted by id.
    void partyOrder(std::int32_t b);
    // Empties the party and the alternative list.
    void partyReset(std::int32_t b);
    const CharacterList& getExclusionList() const { return m_exclusion; }
    void setExclusionList(const CharacterList& list) { m_exclusion = list; }
    const CharacterList& getReserveList() const { return m_reserve; }
    void setReserveList(const CharacterList& list) { m_reserve = list; }
    const CharacterList& getFixedMembers() const { return m_fixedMembers; }
    void setFixedMembers(const CharacterList& list) { m_fixedMembers = list; }
    static constexpr std::uint32_t kTeamCount = 15;
    // Team n (0-14; other numbers give team 0).
    const CharacterList& getTeamList(std::uint32_t n) const { return m_teams[n < kTeamCount ? n : 0]; }
    void setTeamList(std::uint32_t n, const CharacterList& list);
    std::uint32_t getCurrentTeam() const { return m_currentTeam; }
    void setCurrentTeam(std::uint32_t n) { m_currentTeam = n < kTeamCount ? n : 0; }
    bool isTeamMember(std::uint16_t id) const { return getTeamList(m_currentTeam).contains(id); }
    // Formation places of characters 0-63 in the current team.
    void setFormation(std::uint32_t id, float x, float y);
    bool getFormation(std::uint32_t id, float* x, float* y) const;
    const CharacterList& getJoinRecord() const { return m_joinRecord; }
    void recordJoin(std::uint16_t id) { m_joinRecord.add(id); }
    // The giant-robot party: pilots joined as (a, b) pairs and single joins.
    void join_vardan_party(std::uint16_t a, std::uint16_t b);
    void join_vardan_single(std::uint16_t a);
    void clearVardanParty();
    const CharacterList& getVardanParty() const { return m_vardanParty; }
    void savePartySnapshot();
    void restorePartySnapshot();
    void setPartySwitch(std::uint32_t n, bool on) { m_partySwitches[n & 1] = on; }
    bool getPartySwitch(std::uint32_t n) const { return m_partySwitches[n & 1]; }
    void setTeamRow(std::int32_t row) { m_teamRow = row; }
    std::int32_t getTeamRow() const { return m_teamRow; }

    // Scene and event state the event commands set.
    std::uint8_t m_scriptModeWord = 0;
    bool m_eventView = false;
    bool m_eventByte = false;
    bool m_eventMode = false;
    std::uint8_t m_noSkip = 0;
    std::uint8_t m_eventSkipRequest = 0;

    // The game data operations of the save and patch work: the save image is
    // built from the live state, game data is initialised by kind (0-2),
    // patches are applied up to a level.
    void buildSaveImage(std::int32_t flags);
    void refreshItemListFromSaveImage();
    void initGameData(std::int32_t kind);
    void applyPatch(std::int32_t level);
    std::uint32_t getSaveImageBuilds() const { return m_saveImageBuilds; }
    std::int32_t getPatchLevel() const { return m_patchLevel; }

    // The system script (selector 10) and the name table, held elsewhere.
    KX3Script* getSystemScript() const { return m_systemScript; }
    void setSystemScript(KX3Script* script) { m_systemScript = script; }
    const NameTable* getNameTable() const { return m_nameTable; }
    void setNameTable(const NameTable* table) { m_nameTable = table; }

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

    bool m_compileOn = false;
    bool m_printOn = false;
    char m_installRoot[260] = {};
    std::uint32_t m_stateFlags = 0;
    std::int32_t m_systemValues[kSystemValueCount] = {};
    std::int32_t m_savedCounters[kSavedCounterCount] = {};
    std::uint32_t m_menuChrFlags[kMenuCharacters] = {};
    std::uint32_t m_tempMenuChrFlags[kMenuCharacters] = {};
    bool m_tempMenuChrFlagsSaved = false;
    CharacterList m_party;
    CharacterList m_altParty;
    CharacterList m_exclusion;
    CharacterList m_reserve;
    CharacterList m_fixedMembers;
    CharacterList m_teams[kTeamCount];
    std::uint32_t m_currentTeam = 0;
    float m_formation[kTeamCount][kMenuCharacters][2] = {};
    std::uint8_t m_formationSet[kTeamCount][kMenuCharacters] = {};
    CharacterList m_joinRecord;
    CharacterList m_vardanParty;
    CharacterList m_partySnapshot;
    CharacterList m_altPartySnapshot;
    bool m_partySwitches[2] = {};
    std::int32_t m_teamRow = 0;
    std::uint32_t m_saveImageBuilds = 0;
    std::int32_t m_patchLevel = 0;
    KX3Script* m_systemScript = nullptr;
    const NameTable* m_nameTable = nullptr;
};

// The running application, or null before start-up and in tests without one.
KX3App* getApp();
