// The notebook's collection pages: cooking recipes with the cooking voices,
// the fish and the fishing spots, and the enemy list with its name aliases.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"
#include "game/tables/quest_tables.h"

class NoteCookTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint16_t kNoRecipeWord = 48;

    struct CookData {
        TableString name;
        std::uint16_t recipeIndex = 0;
        std::uint16_t ingredientItems[8] = {};
        std::uint16_t ingredientCounts[8] = {};
        std::uint16_t resultItems[3] = {};
        TableString resultTexts[3];
        TableString resultNotes[3];
        std::uint8_t values48[48] = {};
        bool used = false;
    };
    struct CoolVoiceData {
        std::uint16_t charId = 0;
        std::uint16_t values[8] = {};
        bool used = false;
    };

    NoteCookTable();

    Zizuz::PArray<CookData> recipes;
    Zizuz::PArray<CoolVoiceData> coolVoices;
};

class NoteFishTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint16_t kNotAFish = 48;

    struct FishData {
        std::uint16_t id = 0;
        TableString name;
        TableString text;
        std::uint16_t value1 = 0;
        std::uint16_t value2 = 0;
        std::uint8_t listed = 0;
        std::uint16_t shorts[3] = {};
        std::uint32_t params[17] = {};
        std::uint16_t availFlag1 = 0;
        std::uint16_t availFlag2 = 0;
        std::int32_t weights[12] = {};
        std::uint32_t groupA[3] = {};
        std::uint32_t groupB[3] = {};
        std::uint16_t groupC[3] = {};
        std::uint16_t groupD[3] = {};
        TableString note;
        bool used = false;
    };

    // One record per file row, at the row's position; rows of other kinds
    // leave theirs zero.
    NoteFishTable();
    const FishData* find(std::uint16_t id) const;
    // The row a running game may adjust (the wheel's last share).
    FishData* find(std::uint16_t id) { return const_cast<FishData*>(static_cast<const NoteFishTable*>(this)->find(id)); }
    // Listed fish, leaving out the records of id 48.
    std::uint32_t countListedFish() const;

    Zizuz::PArray<FishData> fish;
    TableIdIndex fishIndex;
};

class FishPointDataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct FishPointData {
        std::uint16_t id = 0;
        std::uint16_t zero = 0;
        std::uint16_t value1 = 0;
        std::uint16_t value2 = 0;
        std::uint16_t catchCap = 0;
        std::uint16_t value3 = 0;
        // -1: the fish is picked by weight.
        std::int16_t fixedFish = 0;
        std::uint8_t fishPresent[48] = {};
        bool used = false;
    };

    // One record per file row, at the row's position.
    FishPointDataTable();
    const FishPointData* find(std::uint16_t id) const;

    Zizuz::PArray<FishPointData> points;
    TableIdIndex pointsIndex;
};

class NoteMonsTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct MonsData {
        TableString name;
        std::uint16_t value1 = 0;
        std::uint16_t value2 = 0;
        std::uint16_t flags = 0;
        std::uint16_t value4 = 0;
        bool used = false;
    };
    struct Alias {
        TableString from;
        TableString to;
    };

    NoteMonsTable();
    const MonsData* findByName(const char* name) const;
    // The name an enemy's entries are kept under: the alias target of name;
    // without an alias null when strict, else name itself.
    const char* resolveAlias(const char* name, bool strict) const;

    Zizuz::PArray<ChapterData> chapters;
    Zizuz::PArray<MonsData> enemies;
    Zizuz::PArray<Alias> aliases;
};
