// The victory link talk's table "t_btlwin": the characters who can talk
// after a won battle, the pairs they form (who speaks first, where both
// stand, how the talk is chosen) and the pairs' own talks. Read at once into
// three arrays in file order; the file image is dropped afterwards.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"
#include "game/tables/table_string.h"

struct BtlWinLinkChr {
    // One generic line (talk) and answer of a letter A-D; motion 0: none.
    struct Generic {
        std::uint8_t talkMotion = 0;
        std::int32_t talkVoice = 0;
        std::uint8_t talkFace = 0;
        std::uint8_t answerMotion = 0;
        std::int32_t answerVoice = 0;
        std::uint8_t answerFace = 0;
    };
    std::int16_t charId = 0;
    TableString name;
    std::uint8_t stanceTypes[3] = {};
    Generic generic[4];
    bool used = false;
};

struct BtlWinLinkPair {
    std::int16_t pairId = 0;
    std::int16_t reserved = 0;
    std::int16_t member1 = 0;
    std::int16_t member2 = 0;
    std::int16_t talkerId = 0;
    std::int16_t answererId = 0;
    // Degrees; 0 chooses the stance layout.
    float layoutAngle = 0.0f;
    std::uint16_t scriptValue0 = 0;
    std::uint16_t scriptValue1 = 0;
    std::uint8_t talkerStance = 0;
    std::uint8_t answererStance = 0;
    std::uint16_t scriptValue4 = 0;
    std::uint16_t scriptValue5 = 0;
    float sideOffset = 0.0f;
    float depthOffset = 0.0f;
    float talkerAngle = 0.0f;
    // Below -1000: the negated talker angle.
    float answererAngle = 0.0f;
    std::uint16_t secondScriptValue = 0;
    std::uint8_t talkMode = 0;
    std::uint8_t answerLetter = 0;
    TableString suffix;
    TableString condition;
    bool used = false;
};

struct BtlWinLinkOnlyPairOf {
    std::int16_t pairId = 0;
    std::int16_t reserved[2] = {};
    std::uint8_t talkMotion = 0;
    std::int32_t talkVoice = 0;
    std::uint8_t talkFace = 0;
    std::uint8_t answerMotion = 0;
    std::int32_t answerVoice = 0;
    std::uint8_t answerFace = 0;
    bool used = false;
};

class BtlWinTbl : public DataTableBase, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kPairFixedSize = 46;
    static constexpr std::uint32_t kOnlyPairOfSize = 18;

    // Reads "t_btlwin" (a missing file leaves every array empty).
    BtlWinTbl();
    bool load();

    // The first pair row of the two ids, in either order, whose condition
    // holds ("-" always; else the victory talk script's function of that
    // name leaves work 246 non-zero); null when none does.
    const BtlWinLinkPair* findPair(std::int32_t id1, std::int32_t id2) const;
    const BtlWinLinkChr* findChr(std::int32_t charId) const;
    const BtlWinLinkOnlyPairOf* findOnlyPairOf(std::int32_t pairId) const;

    Zizuz::PArray<BtlWinLinkChr> chrs;
    Zizuz::PArray<BtlWinLinkPair> pairs;
    Zizuz::PArray<BtlWinLinkOnlyPairOf> onlyPairs;
};
