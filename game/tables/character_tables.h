// Per-character data: general data, equipment permissions, giant-robot pilots
// and partners, flag-gated voice sets; affinity levels; link abilities.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

class CharDataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct CharData {
        std::int16_t id = 0;
        std::int16_t order = 0;
        std::int16_t value = 0;
        std::int32_t display[10] = {};
        std::int16_t portrait = 0;
        float expRate = 0.0f;
        TableString longName;
        bool used = false;
    };
    struct EquipFlag {
        std::int16_t id = 0;
        std::int32_t mask = 0;
        bool used = false;
    };
    struct Pilot {
        std::int16_t pilotId = 0;
        std::int16_t robotId = 0;
        std::int16_t requiredFlag = 0;
        std::int16_t excludingFlag = 0;
        TableString secondName;
        TableString model;
        bool used = false;
    };
    struct Partner {
        std::int16_t values[8] = {};
        bool used = false;
    };
    struct Voice {
        std::int16_t id = 0;
        std::int16_t requiredFlag = 0;
        std::int16_t excludingFlag = 0;
        std::int16_t voices[12] = {};
        bool used = false;
    };

    // Display words 4-8 of a character row: the portrait's look-at height
    // (word 5 the alternate one) and distance as 32-bit floats, the default
    // board cover item and the link screen's picture offset (a float).
    static float portraitHeight(const CharData& row, bool alternate) { return word(row, alternate ? 5 : 4); }
    static float portraitDistance(const CharData& row) { return word(row, 6); }
    static std::uint16_t defaultCover(const CharData& row) { return static_cast<std::uint16_t>(row.display[7]); }
    static float pictureOffset(const CharData& row) { return word(row, 8); }
    // Display words 0-2: the camp menu's member-row order (highest first)
    // and the row's vertical offset with fewer than 8 members shown, or with
    // 8 or more (32-bit floats).
    static float menuOrder(const CharData& row) { return word(row, 0); }
    static float rowOffset(const CharData& row, bool large) { return word(row, large ? 2 : 1); }

    CharDataTable();
    const CharData* find(std::int32_t id) const;
    std::uint16_t getOrder(std::int32_t id) const;
    std::uint16_t findIdByOrder(std::int32_t order) const;
    float getExpRate(std::int32_t id) const;
    // Null when absent or exactly "0".
    const char* getLongName(std::int32_t id) const;
    const EquipFlag* findEquipFlag(std::int32_t id) const;
    // Rows without a model name (fewer than 2 characters) whose flags allow them.
    const Pilot* findPilot(std::int32_t pilotId) const;
    // Rows with a model name, compared ignoring ASCII case.
    const Pilot* findPilotByModel(const char* model) const;
    const Partner* findPartner(std::int32_t id) const;
    const Voice* findActive(std::int32_t id) const;

private:
    static float word(const CharData& row, int n) { return std::bit_cast<float>(row.display[n]); }

public:

    Zizuz::PArray<CharData> m_chars;
    Zizuz::PArray<EquipFlag> m_equipFlags;
    TableIdIndex m_charsIndex;
    TableIdIndex m_equipFlagsIndex;
    Zizuz::PArray<Pilot> m_pilots;
    Zizuz::PArray<Partner> m_partners;
    Zizuz::PArray<Voice> m_voices;
};

class LikeLvTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct LikeChara {
        std::int16_t slot = 0;
        std::int16_t chrId = 0;
        std::int16_t unlockFlag = 0;
        std::int16_t secondStageFlag = 0;
        std::int16_t eventFlag = 0;
        std::int16_t partnerFlag = 0;
        std::uint8_t maxLevel = 0;
        bool used = false;
    };
    struct LevelExp {
        std::uint8_t level = 0;
        std::int32_t points = 0;
        bool used = false;
    };

    LikeLvTable();
    const LikeChara* find(std::int32_t chrId) const;
    std::uint32_t getCount() const { return m_charas.count(); }
    const LikeChara* getByIndex(std::uint16_t index) const;
    std::int32_t getLevelExp(std::uint8_t level) const;

    Zizuz::PArray<LikeChara> m_charas;
    TableIdIndex m_charasIndex;
    Zizuz::PArray<LevelExp> m_levels;
};

class LinkAbilityTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Ability {
        std::int16_t chrId = 0;
        std::int16_t linkLevel = 0;
        std::int32_t abilityId = 0;
        TableString name;
        TableString text;
        bool used = false;
    };
    struct AbilityText {
        std::int32_t abilityId = 0;
        std::int32_t value = 0;
        TableString name;
        TableString text;
        bool used = false;
    };
    struct KeyValue {
        std::uint8_t key = 0;
        std::int32_t value = 0;
        bool used = false;
    };
    struct KeyRate {
        std::uint8_t key = 0;
        float rate = 0.0f;
        bool used = false;
    };

    LinkAbilityTable();
    const Ability* findAbility(std::int32_t chrId, std::int32_t linkLevel) const;
    const AbilityText* findText(std::int32_t abilityId) const;
    // Levels above 7 read level 7; 9999 when none.
    std::int32_t getLevelExp(std::uint8_t level) const;
    std::int32_t getLevelGetExp(std::uint8_t key) const;
    // Scaled by the rate of key 255 when asked; at most 100.
    float getRateA(std::uint8_t key, bool scale) const;
    float getRateB(std::uint8_t key) const;

    Zizuz::PArray<Ability> m_abilities;
    Zizuz::PArray<AbilityText> m_texts;
    TableIdIndex m_textsIndex;
    Zizuz::PArray<KeyValue> m_levelExp;
    Zizuz::PArray<KeyValue> m_levelGetExp;
    Zizuz::PArray<KeyRate> m_rateA;
    Zizuz::PArray<KeyRate> m_rateB;
};
