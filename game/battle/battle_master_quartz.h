// One master-quartz slot of a fighter in battle (main or sub): the quartz's
// data row, level and experience as the battle found them, the uses of its
// level row's three effects in this battle, and the effects that fire at
// the battle's start, in a pinch, on CP gained from damage and when arts
// are cast. The other battle rules look their kinds up through effect().
#pragma once

#include <cstdint>

struct MasterQuartzEffect;
struct MasterQuartzRecord;
class BattleCharWork;

class BattleMasterQuartz {
public:
    static constexpr std::uint16_t kEmpty = 9999;

    explicit BattleMasterQuartz(BattleCharWork* owner) : owner(owner) {}

    // The quartz of the item id in the slot (0 main, 1 sub): its row, and
    // the item manager's level and experience made to agree (written back
    // when repaired). An id without a row other than 9999 is reported and
    // keeps no row.
    void setMasterQuartz(std::uint16_t id, std::uint16_t slotIndex);
    // The effect of the kind at the quartz's level as this slot offers it
    // (none without a quartz or its item row); its entry index when asked.
    const MasterQuartzEffect* effect(std::int32_t kind, std::int32_t* index = nullptr) const;
    // The quartz's item name for the trace lines ("" without one).
    const char* name() const;
    // Once per battle (startDone), on a standing owner.
    void applyBattleStart();
    // Once per pinch (pinchDone), on a standing owner.
    void applyPinch();
    // The percentage by which CP gained from damage rises (0 or more).
    std::int32_t cpGainBonus() const;
    // Effect 2019 on the owner's model; its pending condition sound dropped.
    void playActivation();
    // The uses and both marks cleared (the result sequence's reset).
    void clearBattleUse();

    BattleCharWork* owner = nullptr;
    const MasterQuartzRecord* quartz = nullptr;
    std::uint16_t itemId = kEmpty;
    std::uint32_t exp = 0;
    std::uint8_t level = 1;
    std::uint8_t useCount[3] = {};
    std::uint8_t startDone = 0;
    std::uint8_t pinchDone = 0;
    std::uint16_t slot = 0;

private:
    // Whether the quartz is ready to act: an owner standing, a row and its item row.
    bool canAct() const;
    // The start and pinch effect of the kind on the owner; with onceOnly
    // only while its entry is unused (then counted). True when applied.
    bool applyStatEffect(std::int32_t kind, bool onceOnly);
    void countUse(std::int32_t index);
};
