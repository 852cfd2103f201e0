// One effect record applied by the effect dispatcher: what its kind handlers
// share (the actor, target, hit and inflict gates, the resolved first value,
// the quiet mode) and the handlers of the recovery and special kinds, kept
// in their own files.
#pragma once

#include <cstdint>

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"

namespace EffectApply {

struct Call {
    BattleMagic& work;
    BattleCharWork* actor = nullptr;
    BattleCharWork* target = nullptr;
    const char* name = "";
    const MagicEffect& effect;
    std::uint8_t element = 0;
    std::uint32_t flags = 0;
    std::uint8_t* tookEffect = nullptr;
    bool hit = false;
    bool added = false;
    // May inflict: the hit, but not for the action's own slots after an exchange.
    bool mayInflict = false;
    // The target absorbs the magic (the actor's hit record for it).
    bool absorbed = false;
    // No popups or meter previews (battleFlags bit 29).
    bool quiet = false;
    std::int32_t p1 = 0;

    Call(BattleMagic& w, const MagicEffect& e) : work(w), effect(e) {}
    std::uint16_t kind() const { return effect.kind(); }
    BattleProc* battle() const;
    void took() const {
        if (tookEffect != nullptr) {
            *tookEffect = 1;
        }
    }
    // The actor inflicts the condition bit on the target (value, turns, rate).
    void inflict(std::uint32_t bit, bool secondList, std::int32_t value, std::int32_t turns,
                 std::uint32_t rate = 100, bool forced = false) const;
    void popup(BattleCharWork* c, std::int32_t kind, std::int32_t value) const;
    void meter(BattleCharWork* c, std::uint8_t kind) const;
    // A record built at run time (999 limits) applied with added set.
    std::int32_t nested(std::uint16_t kind, std::int32_t a, std::int32_t b, std::int32_t c,
                        std::uint32_t flagsWord) const;
};

// Kinds 100-131 (battle_magic_recovery.cpp): true when the kind is one of
// them, its result in result.
bool applyRecovery(Call& call, std::int32_t& result);
// The special kinds (battle_magic_special.cpp).
bool applySpecial(Call& call, std::int32_t& result);

}  // namespace EffectApply
