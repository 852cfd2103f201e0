// The small records a fighter keeps lists of: actions aimed at it, the
// collision shapes of its animation script, attack-kind rows and action
// aliases, the saved animation states, the list the scene scripts attach
// and the hair-reset player.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/engine_string.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/tables/magic_data.h"

class BattleCharWork;

// An action aimed at a fighter, kept for the reflection and replay rules.
// A copy duplicates both id arrays.
struct BattleTargetedAction : public Zizuz::PMemoryBase {
    BattleTargetedAction() = default;
    BattleTargetedAction(const BattleTargetedAction& other);
    BattleTargetedAction& operator=(const BattleTargetedAction&) = delete;

    MagicData action;
    BattleCharWork* source = nullptr;
    std::uint8_t used = 0;
    std::uint8_t finished = 0;
    std::uint32_t words[2] = {};
    Zizuz::PArray<std::uint32_t> firstIds;
    Zizuz::PArray<std::uint32_t> secondIds;
};

// One shape of the animation script's "AddCollision" data: kind 0 keeps
// the first and fourth value (the second and third 0), kind 1 all four;
// both keep the word.
struct BattleCollisionShape {
    std::uint8_t kind = 0;
    float values[4] = {};
    std::uint32_t word = 0;
};
// The stored form: a count byte, then records of 24 bytes (16-bit kind, two
// spare bytes, four 32-bit floats, a 32-bit word).
constexpr std::uint32_t kCollisionRecordSize = 24;
// The shapes of kinds 0 and 1 of the records that fit within size bytes of
// data, in order, into out (emptied first); the count of records the count
// byte names but the entry cannot hold (0 when all fit).
std::uint32_t readCollisionShapes(const std::uint8_t* data, std::uint32_t size,
                                  Zizuz::PArray<BattleCollisionShape>& out);

// Per action: for attack kinds 3, 2 and 1 (in that order) the stance level
// and the lottery weights of kinds 0 to 3 (a negative weight takes the
// level's default), and the kinds seen (0x1 kind 3, 0x2 kind 2, 0x4 kind 1).
struct BattleAttackKindRow {
    std::uint16_t actionId = 0xFFFF;
    std::uint16_t stanceLevels[3] = {};
    float weights[3][4] = {};
    std::uint32_t seenFlags = 0;
};

// An action id the fighter replaces by another.
struct BattleActionAlias {
    std::uint16_t from = 0xFFFF;
    std::uint16_t to = 0xFFFF;
};

// A face-animation slot as the snapshot keeps it: the pattern's name areas,
// the slot's index and its speed.
struct BattleFaceSlot {
    char pattern[32] = {};
    char frame[32] = {};
    std::uint32_t index = 0;
    float speed = 1.0f;
};

// The animation of slot 0 saved to be put back later: its clip (-1 none;
// above 9999 the clip is named), name, speed and the five face slots.
struct BattleAnimSnapshot {
    static constexpr std::uint32_t kFaceSlots = 5;
    std::int32_t clip = -1;
    char clipName[32] = {};
    float speed = 1.0f;
    BattleFaceSlot faces[kFaceSlots];
    // No clip, speed 1.0, every face slot reset with its index.
    void reset();
};

// The list the scene scripts attach to a fighter: a word, bytes, strings
// and a closing word; active while both words are set.
struct BattleScriptList : public Zizuz::PMemoryBase {
    static constexpr std::uint32_t kCapacity = 32;
    BattleScriptList() = default;
    BattleScriptList(const BattleScriptList&) = delete;
    BattleScriptList& operator=(const BattleScriptList&) = delete;
    // False when full or the text is null; the text is copied.
    bool addString(const char* text);

    std::uint32_t firstWord = 0;
    Zizuz::PArray<std::uint8_t> bytes;
    Zizuz::PArray<Zizuz::PString> strings;
    std::uint32_t lastWord = 0;
};

// Plays the hair-reset animation functions of its fighter when the
// conditions that ruffle hair end.
class BattleHairReset : public Zizuz::PMemoryBase {
public:
    explicit BattleHairReset(BattleCharWork* owner) : owner(owner) {}
    virtual ~BattleHairReset() = default;
    // Runs the fighter's animation function of the name, when it has one.
    bool play(const char* function) const;

    BattleCharWork* owner = nullptr;
};
