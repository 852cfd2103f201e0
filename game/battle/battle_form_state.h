// A fighter's power-up form as the condition rules meet it: the look a
// power-up state gives ends with it, and a revival ends every power-up
// state at once. The forms' own looks (hair, aura) are the fighter's
// animation functions.
#pragma once

#include <cstdint>

class BattleCharWork;

class BattleFormState {
public:
    explicit BattleFormState(BattleCharWork* owner) : m_owner(owner) {}

    // COND_UNITY (0x8000000) or COND2_FLAME_DEMON (0x80000) ended: the
    // form's look is reset.
    void onStateEnd(std::uint32_t kindBits, bool secondList, std::int32_t value);
    // The form's look back to the fighter's own ("AniBtlResetHair" when it
    // has one, and the condition look rebuilt).
    void resetLook();
    // On revival: COND_UNITY, COND2_BERSERK and COND2_FLAME_DEMON cured when
    // present, then "AniBtlDead_ResetHair" with task 72 and AI state 15.
    void endOnRevival();

private:
    BattleCharWork* m_owner;
};
