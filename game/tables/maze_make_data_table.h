// What the endless-dungeon mode reads from "t_infinity": layer parameters,
// crystals, monster groups, hills, candidate positions, layouts, constants,
// items and ranks, characters, episodes and the asset names of each layer.
// The mode creates the table and loads it when it sets itself up.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"
#include "game/modes/infinity/infinity.h"
#include "game/tables/infinity_item_data.h"

struct InfinityLayerData {
    TableString name;
    std::uint8_t params[5] = {};
    std::uint8_t pairA[10] = {};
    std::uint8_t pairB[10] = {};
    // How many of the first five, and of the last five, pairA values are nonzero.
    std::uint8_t countA = 0;
    std::uint8_t countB = 0;
    bool used = false;
};

struct InfinityCrystalData {
    std::uint8_t head[3] = {};
    std::uint8_t listA[3] = {};
    std::uint8_t listB[4] = {};
    bool used = false;
};

struct InfinityMakeData {
    std::int32_t key = 0;
    std::uint8_t counts[16] = {};
    bool used = false;
};

struct InfinityColorData {
    std::uint8_t id = 0;
    std::uint32_t values[25] = {};
    bool used = false;
};

struct InfinityTrapColorData {
    std::uint16_t key1 = 0;
    std::uint16_t key2 = 0;
    std::uint32_t values[23] = {};
    bool used = false;
};

struct InfinityPointLightData {
    TableString name;
    std::uint32_t values[4] = {};
    float floats[3] = {};
    bool used = false;
};

struct InfinityMonsData {
    static constexpr std::uint32_t kNameSlots = 8;
    static constexpr std::uint32_t kNameLength = 16;

    std::uint8_t attr1 = 0;
    std::uint16_t attr6 = 0;
    std::uint32_t flags = 0;
    std::uint16_t attr2 = 0;
    std::uint16_t attr3 = 0;
    std::uint8_t attr4 = 0;
    std::uint8_t attr5 = 0;
    std::uint32_t lastSlot = 0;
    // Each cut to 15 characters.
    char names[kNameSlots][kNameLength] = {};
    std::uint8_t nameValues[kNameSlots] = {};
    std::uint8_t zero[8] = {};
    bool used = false;
};

struct InfinityHillsData {
    TableString name;
    // ORed into the monster filter of the hills floor.
    std::int32_t filterBits = 0;
    std::int32_t monsterNum = 0;
    // Boxes of kind 3 and of kind 1: -1 none, else the count less one.
    std::int32_t boxCountA = 0;
    std::int32_t boxCountB = 0;
    std::int32_t breakObjNum = 0;
    std::int32_t value5 = 0;
    std::int32_t value6 = 0;
    std::int32_t value7 = 0;
    std::int32_t tboxNum = 0;
    bool used = false;
};

struct ScrambleRaidStrongData {
    TableString name;
    std::int32_t value1 = 0;
    std::uint16_t value2 = 0;
    std::int32_t value3 = 0;
    bool used = false;
};

struct InfinityItemRankData {
    std::int32_t value = 0;
    std::uint32_t rankMask = 0;
    bool used = false;
};

struct InfinityItemRateData {
    std::uint32_t key = 0;
    std::uint32_t rate = 0;
    bool used = false;
};

struct InfinityGachaCharaData {
    std::uint16_t charId = 0;
    std::uint8_t value1 = 0;
    bool used = false;
};

struct InfinityEpisodeData {
    std::uint8_t second = 0;
    std::uint8_t first = 0;
    std::uint16_t value = 0;
    bool used = false;
};

struct InfinityReplacementData {
    std::uint16_t from = 0;
    std::uint16_t to = 0;
    bool used = false;
};

struct InfinityCharaItemData {
    std::uint16_t values[3] = {};
    bool used = false;
};

struct InfinityCharaData {
    std::uint16_t key = 0;
    std::uint16_t values[3] = {};
    bool used = false;
};

struct InfinityDefineData {
    std::int32_t key = 0;
    float value = 0.0f;
    bool used = false;
};

struct InfinityPosData {
    static constexpr std::uint32_t kPositions = 9;

    std::int32_t key = 0;
    std::int32_t weight = 0;
    float x[kPositions] = {};
    float y[kPositions] = {};
    float z[kPositions] = {};
    float w[kPositions] = {};
    // 1 when every one of the 36 floats is above 999.0.
    std::uint8_t allUnset = 0;
    bool used = false;
};

// The 16 bytes of a layout entry the generator takes whole.
struct InfinityLayoutBlock {
    std::uint32_t values[4] = {};
};

struct InfinityLayoutData {
    std::int32_t category = 0;
    std::int32_t key = 0;
    InfinityLayoutBlock block;
    bool used = false;
};

// The rank code's letters as a mask: "1" bit 0, "a" bit 1, "2" bit 2 ... "h" bit 15.
std::uint32_t parseRankCode(const char* code);

class Infinity::MazeMakeDataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kAssetGroups = 2;
    static constexpr std::uint32_t kAssetSlots = 8;
    static constexpr std::uint32_t kAssetIndexes = 61;
    // A position record stands in its pool at most this many times.
    static constexpr std::int32_t kPoolWeightCap = 1000;

    // Empty: every array empty, every asset name "".
    MazeMakeDataTable() = default;
    // Reads "t_infinity"; false when the file cannot be loaded (the table is
    // left as it was then).
    bool load();

    // Every position record of the key, each as many times as its weight;
    // with a limit, the first that many of them.
    void getPosBreakPool(std::int32_t key, Zizuz::PArray<const InfinityPosData*>& pool, std::uint32_t limit = 0) const;
    void getPosCrystalPool(std::int32_t key, Zizuz::PArray<const InfinityPosData*>& pool,
                           std::uint32_t limit = 0) const;
    void getPosMonsPool(std::int32_t key, Zizuz::PArray<const InfinityPosData*>& pool, std::uint32_t limit = 0) const;
    void getPosTboxPool(std::int32_t key, Zizuz::PArray<const InfinityPosData*>& pool, std::uint32_t limit = 0) const;
    void getLayoutEntries(std::int32_t key, std::int32_t category, Zizuz::PArray<InfinityLayoutBlock>& out) const;
    // The constant of the key; 0 and a level-1 line when there is none.
    float getDefine(std::int32_t key) const;
    bool getChara(std::uint16_t key, std::uint16_t& a, std::uint16_t& b, std::uint16_t& c) const;
    // Null name: the application's current map.
    const InfinityHillsData* findHills(const char* name) const;
    const InfinityColorData* findColor(std::uint8_t id) const;
    // The monster records of a kind usable on the floor whose selector groups
    // both share a bit with mask; mask 0 takes only records without selectors.
    void collectMonsterGroups(Zizuz::PArray<const InfinityMonsData*>& out, std::uint8_t kind, std::uint8_t floor,
                              std::uint32_t mask) const;
    const Zizuz::PArray<ScrambleRaidStrongData>& getRaidStrong() const { return raidStrong; }
    // The asset name at group, slot and index; "" outside the table.
    const char* getAsset(std::uint32_t group, std::uint32_t slot, std::uint32_t index) const;

    Zizuz::PArray<InfinityLayerData> layers;
    Zizuz::PArray<InfinityCrystalData> crystals;
    Zizuz::PArray<InfinityMakeData> makeLeast;
    Zizuz::PArray<InfinityMakeData> makeMost;
    Zizuz::PArray<InfinityMonsData> monsters;
    Zizuz::PArray<InfinityHillsData> hills;
    Zizuz::PArray<ScrambleRaidStrongData> raidStrong;
    Zizuz::PArray<InfinityItemRankData> itemRanks;
    Zizuz::PArray<InfinityItemRateData> itemRates;
    Zizuz::PArray<InfinityItemData> items;
    Zizuz::PArray<InfinityGachaCharaData> gachaCharas;
    Zizuz::PArray<InfinityEpisodeData> episodes;
    Zizuz::PArray<InfinityReplacementData> replacements;
    Zizuz::PArray<InfinityCharaItemData> charaItems;
    Zizuz::PArray<InfinityCharaData> charas;
    Zizuz::PArray<InfinityDefineData> defines;
    Zizuz::PArray<InfinityPosData> posBreak;
    Zizuz::PArray<InfinityPosData> posCrystal;
    Zizuz::PArray<InfinityPosData> posMons;
    Zizuz::PArray<InfinityPosData> posTbox;
    Zizuz::PArray<InfinityLayoutData> layouts;
    Zizuz::PArray<InfinityTrapColorData> trapColors;
    Zizuz::PArray<InfinityPointLightData> pointLights;
    TableString assets[kAssetGroups][kAssetSlots][kAssetIndexes];
    Zizuz::PArray<InfinityColorData> colors;
    TableIdIndex colorsIndex;

private:
    void readRow(TableRowReader& rows, std::uint32_t* next);
};
