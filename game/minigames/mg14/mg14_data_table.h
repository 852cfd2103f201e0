// The mech battle's table "t_mg14": the mechs with their pilots, the actions
// they perform, the enemy AI rules, the stages with their time limits and
// the lines the pilots say. Rows are kept in file order, one array per kind.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

// One mech and its pilot.
struct MG14Pilot {
    // Flag bits.
    static constexpr std::uint32_t kFinishable = 0x1;
    static constexpr std::uint32_t kNotCounted = 0x2;

    std::int16_t id = 0;
    TableString assetName;
    TableString key;
    TableString scriptName;
    float height = 0.0f;
    float radius = 0.0f;
    std::int32_t aiKind = 0;
    std::int32_t maxHp = 0;
    std::int32_t maxEp = 0;
    std::int32_t strength = 0;
    std::int32_t spare = 0;
    std::uint32_t flags = 0;
    std::int16_t speakerId = 0;
    TableString secondName;
    bool used = false;
};

// One action of one mech (owner key) or of every mech (empty owner). The
// file's spelling of the kind is kept.
struct MG14Actoin {
    // Flag bits.
    static constexpr std::uint32_t kHeatCost = 0x1;
    static constexpr std::uint32_t kGun = 0x2;

    TableString owner;
    TableString displayName;
    TableString aniFunction;
    std::uint16_t actionId = 0;
    std::int16_t kind = 0;
    std::int16_t hitSound = 0;
    std::int16_t guardSound = 0;
    std::uint32_t flags = 0;
    float range = 0.0f;
    float knockBack = 0.0f;
    float damageTime = 0.0f;
    float recoveryTime = 0.0f;
    float hitInterval = 0.0f;
    float mag = 0.0f;
    float guardCost = 0.0f;
    std::int32_t cost = 0;
    bool used = false;

    bool isGun() const { return (flags & kGun) != 0; }
    bool paysHeat() const { return (flags & kHeatCost) != 0; }
};

// One enemy AI rule.
struct MG14Algo {
    TableString owner;
    std::int16_t actionId = 0;
    std::int32_t condition = 0;
    std::int32_t spare = 0;
    std::int32_t probability = 0;
    float cooldown = 0.0f;
    std::int32_t distance = 0;
    bool used = false;
};

struct MG14Stage {
    std::int32_t id = 0;
    float timeLimit = 10.0f;
    bool used = false;
};

// One line a pilot can say for an event kind.
struct MG14CharMsg {
    std::int16_t speakerId = 0;
    std::int16_t voice = 0;
    std::int32_t eventKind = 0;
    std::int32_t priority = 0;
    TableString text;
    float displayTime = 0.0f;
    float repeatGuard = 0.0f;
    bool used = false;
};

class MG14DataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    // False when "t_mg14" cannot be read (the table then has no rows).
    bool read();
    // The rows read from a table already loaded into the base (the read's
    // second half, for a file loaded by name).
    void readRows();

    // The first pilot row with the id (ids of -1 match nothing), else the
    // first with the key (null or "" matches nothing); null when neither.
    const MG14Pilot* findPilot(std::int32_t id, const char* key) const;
    const MG14Stage* findStage(std::int32_t id) const;
    // The owner's row of the action, else the first row of the id with an
    // empty owner, else the default row (never null).
    const MG14Actoin* findAction(std::uint16_t id, const char* owner) const;

    Zizuz::PArray<MG14Pilot> pilots;
    Zizuz::PArray<MG14Actoin> actions;
    Zizuz::PArray<MG14Algo> algos;
    Zizuz::PArray<MG14Stage> stages;
    Zizuz::PArray<MG14CharMsg> charMsgs;
    // Empty strings and zeros: the action of a character without one.
    MG14Actoin defaultAction;
};

// Letters of the flag strings: every 'E' sets bit 0 and every 'T' bit 1
// (pilots), every 'O' bit 0 and every 'G' bit 1 (actions); other letters
// are ignored.
std::uint32_t mg14FlagLetters(const char* text, char first, char second);
