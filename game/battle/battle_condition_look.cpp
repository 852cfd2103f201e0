// How a fighter's conditions show on its model: one looping look chosen by
// the first condition of a fixed order (its effects and tint), the held or
// swooning pose of the disabling ones and the popup over the head. Also the
// holds between fighters that conditions make and undo: possession, cling
// and take-in, and the death checks that follow an action.
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_services.h"
#include "game/battle/battle_dead_check.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"

using Zizuz::Math::Vector3;

namespace {

constexpr std::uint32_t kLookPlayFlags = 1315;
constexpr std::uint32_t kLookPlayFlagsLoose = 1283;
// Tested in workFlags, unlike kLookHoldsOthers, which is a bit of stateFlags.
constexpr std::uint32_t kLookNoPose = 0x100;
constexpr std::uint32_t kLookHoldsOthers = 0x2000;
constexpr std::uint8_t kLookPossessionEndTask = 19;
constexpr std::uint32_t kLookAiState = 15;
constexpr std::uint32_t kLookKeepsAction = 12;
constexpr std::uint32_t kPopupNightmare = 11;
constexpr std::uint32_t kPopupSleep = 11;
constexpr std::uint32_t kPopupConfuse = 19;
constexpr std::uint32_t kPopupCharm = 4;
constexpr float kPopupScale = 0.2f;
constexpr std::uint16_t kPopupFlags = 24;
// A death check call meets each fighter once; a chain of extra-flag
// targets longer than this is cut.
constexpr std::uint32_t kLookMaxChecked = 64;

// ownEffect decides what the effect number means: a slot in the model's own effect files, or an id
// that the battle loads. The fighter in "on" may be another than the one who has the condition.
struct LookEntry {
    std::int32_t effect = 0;
    bool ownEffect = false;
    BattleCharWork* on = nullptr;
    const char* node = nullptr;
    Vector3 scale = Vector3(1.0f, 1.0f, 1.0f);
    std::uint32_t flags = kLookPlayFlags;
};

// The outcome of chooseLook, applied by refreshConditionLook. Without tinted the white tint left
// by the reset stays; with tail false neither pose, popup nor effects follow.
struct Look {
    LookEntry entries[2];
    std::uint32_t count = 0;
    bool tinted = false;
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool tail = true;

    void add(const LookEntry& entry) {
        // A third entry is dropped without notice.
        if (count < 2) {
            entries[count++] = entry;
        }
    }
    void setTint(float r, float g, float b, float a) {
        tinted = true;
        tint[0] = r;
        tint[1] = g;
        tint[2] = b;
        tint[3] = a;
    }
};

LookEntry lookEntry(BattleCharWork* on, std::int32_t effect, const char* node, const Vector3& scale,
                std::uint32_t flags = kLookPlayFlags) {
    LookEntry e;
    e.effect = effect;
    e.on = on;
    e.node = node;
    e.scale = scale;
    e.flags = flags;
    return e;
}

bool clipIs(const CharWork* model, const char* name) {
    const char* clip = model != nullptr ? model->getClipName(0) : nullptr;
    return clip != nullptr && std::strcmp(clip, name) == 0;
}

// Needed beside clipIs, which is also false when there is no clip name; without it a model with no
// known clip would be sent into a pose.
bool clipKnown(const CharWork* model) {
    const char* clip = model != nullptr ? model->getClipName(0) : nullptr;
    return clip != nullptr && clip[0] != '\0';
}

// The look of the first condition in order that has one.
Look chooseLook(BattleCharWork* t, std::uint32_t c1, std::uint32_t c2, bool vardan) {
    Look look;
    const Vector3 one(1.0f, 1.0f, 1.0f);
    const Vector3 sized = conditionEffectScale(t);
    // The first match wins and the rest show no effect or tint: a fighter both frozen and poisoned
    // gets effect 2053 and the blue tint, nothing of the poison.
    if ((c1 & COND_DEATHBLOW) != 0) {
        look.add(lookEntry(t, 2056, "NODE_CENTER", one));
    } else if ((c1 & COND_CLING) != 0) {
        // Cling acts at once instead of only describing a look: it cancels the action and sets the
        // weak pose here, and the cleared tail keeps takePose and the popup from running over it.
        look.tail = false;
        t->magicWork->cancelAction(false);
        // Skipped when the weak clip already runs, so a refresh does not start it anew.
        if (clipKnown(t->chara) && !clipIs(t->chara, "BTL_WEAK")) {
            (void)t->playAni("AniBtlWait");
            (void)t->playAni("AniBtlWeak");
        }
        t->clearStateFlags(BattleCharWork::kAnimationHeld);
    } else if ((c2 & COND2_HIDDEN) != 0) {
        // Alpha 0 makes the model invisible; stealth below uses 0.5.
        look.setTint(1.0f, 1.0f, 1.0f, 0.0f);
    } else if ((c2 & COND2_EXCHANGE) != 0) {
        LookEntry own = lookEntry(t, 45, nullptr, one, kLookPlayFlagsLoose);
        own.ownEffect = true;
        look.add(own);
        look.setTint(1.0f, 1.0f, 1.0f, 1.0f);
    } else if ((c1 & COND_STEALTH) != 0) {
        look.add(lookEntry(t, 2062, nullptr, one, kLookPlayFlagsLoose));
        look.setTint(1.0f, 1.0f, 1.0f, 0.5f);
    } else if ((c2 & COND2_GUARD_BREAK) != 0) {
        look.add(lookEntry(t, 2067, "NODE_CENTER", sized));
        look.setTint(1.0f, 1.0f, 1.0f, 1.0f);
    } else if ((c2 & COND2_FERVOR) != 0) {
        // Shows nothing of its own, and no later row either.
    } else if ((c2 & (COND2_SWORD_FLASH | COND2_SWORD_FLASH_B)) != 0) {
        LookEntry own = lookEntry(t, 42, "NODE_CENTER", one);
        own.ownEffect = true;
        look.add(own);
        look.setTint(1.0f, 1.0f, 1.0f, 1.0f);
    } else if ((c2 & COND2_POSSESSED) != 0) {
        BattleCharWork* shown = t;
        if (t->battle != nullptr) {
            // The effects go on the fighter the battle finds under the alias id, or under the own
            // id when there is no alias. If none is found they stay on t.
            const std::uint16_t id = t->aliasCharId != BattleCharWork::kNoCharacter ? t->aliasCharId : t->getCharId();
            if (BattleCharWork* found = t->battle->findBattleChar(id)) {
                shown = found;
            }
        }
        const Vector3 scale = conditionEffectScale(shown);
        look.add(lookEntry(shown, 2070, "NODE_CENTER", scale, kLookPlayFlagsLoose));
        look.add(lookEntry(shown, 2071, "NODE_HEAD", scale, kLookPlayFlagsLoose));
        look.setTint(1.0f, 1.0f, 1.0f, 1.0f);
    } else if ((c2 & COND2_BERSERK) != 0) {
        // As fervor: nothing, and nothing later.
    } else if ((c2 & COND2_ELATION) != 0) {
        look.add(lookEntry(t, vardan ? 2105 : 2066, "NODE_CENTER", sized));
        look.setTint(1.0f, 1.0f, 1.0f, 1.0f);
    } else if ((c2 & COND2_HELLFIRE) != 0) {
        look.add(lookEntry(t, 2065, "NODE_CENTER", one));
        look.setTint(1.0f, 0.88f, 0.63f, 1.0f);
    } else if ((c1 & COND_NIGHTMARE) != 0) {
        look.add(lookEntry(t, 2054, "NODE_CENTER", sized));
    } else if ((c1 & COND_PETRIFY) != 0) {
        look.add(lookEntry(t, 2055, "NODE_CENTER", sized));
        look.setTint(0.82f, 0.82f, 0.82f, 1.0f);
    } else if ((c1 & COND_FREEZE) != 0) {
        look.add(lookEntry(t, 2053, "NODE_CENTER", one));
        look.setTint(0.63f, 0.63f, 1.0f, 1.0f);
    } else if ((c1 & COND_BURN) != 0) {
        look.add(lookEntry(t, 2052, "NODE_CENTER", sized));
        look.setTint(1.0f, 0.88f, 0.63f, 1.0f);
    } else if ((c1 & COND_POISON) != 0) {
        look.add(lookEntry(t, 2050, "NODE_CENTER", sized));
        look.setTint(1.0f, 0.75f, 1.0f, 1.0f);
    } else if ((c1 & COND_BLIND) != 0) {
        look.add(lookEntry(t, vardan ? 2106 : 2051, "NODE_HEAD", sized));
    } else if ((c1 & COND_SEAL) != 0) {
        look.setTint(0.88f, 1.0f, 0.88f, 1.0f);
    }
    return look;
}

// Looks at the first list alone and apart from chooseLook, so a sleeper whose effect is that of
// another condition still lies down.
void takePose(BattleCharWork* t, std::uint32_t c1) {
    if ((t->workFlags & kLookNoPose) != 0 || t->taskId == 39 || t->taskId == 50 || t->taskId == BattleCharWork::kTaskActionB) {
        return;
    }
    // A fighter in this AI state keeps its action, but is still held or sent into the swoon.
    const bool keepsAction = t->aiWork != nullptr && t->aiWork->state == kLookKeepsAction;
    if ((c1 & (COND_FREEZE | COND_PETRIFY)) != 0) {
        if (!keepsAction) {
            t->magicWork->cancelAction(false);
        }
        // resetConditionLook does not clear this flag. cureCondition does so before its refresh,
        // and it is set again here if another freeze or petrify is left.
        t->setStateFlags(BattleCharWork::kAnimationHeld);
        t->idlePose = 0;
    } else if ((c1 & (COND_SLEEP | COND_FAINT | COND_NIGHTMARE)) != 0) {
        if (!keepsAction) {
            t->magicWork->cancelAction(false);
        }
        // One already lying dead or asleep is not made to swoon again.
        if (clipKnown(t->chara) && !clipIs(t->chara, "BTL_DEAD") && !clipIs(t->chara, "BTL_DEADa") &&
            !clipIs(t->chara, "BTL_SLEEP")) {
            (void)t->playAni("AniBtlSwoon");
            t->idlePose = 0;
        }
    }
}

// At most one popup opens, by an order of its own: a fighter both burning and confused shows the
// burn effect together with the confusion popup. The reset at the start of the refresh has closed
// the earlier one.
void openLookPopup(BattleCharWork* t, std::uint32_t c1) {
    CharWork* model = t->chara;
    if (model == nullptr) {
        return;
    }
    const Vector3 origin(0.0f, 0.0f, 0.0f);
    if ((c1 & COND_NIGHTMARE) != 0) {
        model->openPopup(kPopupNightmare, origin, 0.0f, kPopupScale, kPopupFlags);
    } else if ((c1 & COND_FAINT) != 0) {
        // Only the swoon popup grows with the model: a height of 1.5 gives 0.2 * 1.5 = 0.3.
        model->openPopup(CharWork::kSwoonPopup, origin, 0.0f, kPopupScale * model->getHeight(), kPopupFlags);
    } else if ((c1 & COND_SLEEP) != 0) {
        model->openPopup(kPopupSleep, origin, 0.0f, kPopupScale, kPopupFlags);
    } else if ((c1 & COND_CONFUSE) != 0) {
        model->openPopup(kPopupConfuse, origin, 0.0f, kPopupScale, kPopupFlags);
    } else if ((c1 & COND_CHARM) != 0) {
        model->openPopup(kPopupCharm, origin, 0.0f, kPopupScale, kPopupFlags);
    }
}

// Plays are remembered by their place in the effect manager's pool, so work must point into that
// pool. The stops compare the place with the pool's count before using it.
std::uint32_t playIndexOf(KX3EffectMgr& effects, const EffectPlayWork* work) {
    const auto pool = effects.playWorks();
    return static_cast<std::uint32_t>(work - pool.first);
}


// Ends the cling on x and puts it in front of its holder. Callers take x off takenIn beforehand.
void releaseHeld(BattleCharWork* holder, BattleCharWork* x) {
    if (x == nullptr) {
        return;
    }
    if (x->magicWork != nullptr) {
        endConditionSlots(x, COND_CLING, false);
    }
    x->placeInFrontOf(holder);
    x->idlePose = 0;
    if (x->chara != nullptr) {
        // Alpha goes to 0 at once and then to 1 over 0.25, so the released fighter fades in.
        x->chara->setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0);
        x->chara->setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.25f, 0);
    }
}

void deathChecksOf(BattleMagic& user, BattleCharWork** seen, std::uint32_t& seenCount);

// True only the first time a fighter is met. A full list also gives false, which makes the caller
// skip the fighter and so bounds the recursion.
bool markSeen(BattleCharWork* c, BattleCharWork** seen, std::uint32_t& seenCount) {
    for (std::uint32_t n = 0; n < seenCount; ++n) {
        if (seen[n] == c) {
            return false;
        }
    }
    if (seenCount >= kLookMaxChecked) {
        return false;
    }
    seen[seenCount++] = c;
    return true;
}

// Checks the targets of user, going first into the targets of any target with an extra flag. If A
// targets B, and B has the flag and targets C and A, then C is checked against B, A is skipped as
// seen, and B is checked against A last.
void deathChecksOf(BattleMagic& user, BattleCharWork** seen, std::uint32_t& seenCount) {
    BattleCharWork* u = user.owner;
    BattleCharList targets;
    (void)targets.copyFrom(user.targets);
    for (BattleCharWork* p : targets) {
        // markSeen has to come last, as it records the fighter: those ruled out by the earlier
        // tests take no place in seen.
        if (p == nullptr || p == u || p->magicWork == nullptr || !markSeen(p, seen, seenCount)) {
            continue;
        }
        if (p->aiWork != nullptr && p->aiWork->extraFlag != 0) {
            deathChecksOf(*p->magicWork, seen, seenCount);
        } else if (p->aiWork != nullptr && p->aiWork->state == kLookKeepsAction && p->isIncapacitated(true)) {
            // The targets of an incapacitated fighter in this AI state are checked against it
            // before the fighter itself is.
            BattleCharList own;
            (void)own.copyFrom(p->magicWork->targets);
            for (BattleCharWork* q : own) {
                if (q != nullptr && q->magicWork != nullptr) {
                    deadCheck(q->magicWork, p);
                }
            }
        }
        deadCheck(p->magicWork, u);
    }
}

}  // namespace

// Undoes what refreshConditionLook set up, except for poses and the animation hold. Plays are
// stopped before the effects they use are released.
void BattleMagic::resetConditionLook() {
    for (float& channel : tint) {
        channel = 1.0f;
    }
    KX3App* app = getApp();
    if (app != nullptr) {
        KX3EffectMgr& effects = app->getEffectMgr();
        const auto pool = effects.playWorks();
        for (const std::uint32_t index : lookEffectPlays) {
            if (index < pool.count) {
                effects.getPlayWork(index).stop(false);
            }
        }
    }
    (void)lookEffectPlays.reset();
    BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    // Each id here was loaded once by the refresh, so one release for each keeps the battle's
    // loads balanced.
    for (const std::uint32_t id : lookEffectIds) {
        if (battle != nullptr) {
            battle->releaseEffect(id);
        }
    }
    (void)lookEffectIds.reset();
    if (owner != nullptr && owner->chara != nullptr) {
        owner->chara->closePopup(CharWork::kAnyPopup, false);
    }
    lookSet = 0;
}

// Stops the plays but keeps both lists, so the effects stay loaded until resetConditionLook
// releases them. Returns the number stopped, 0 without the app.
std::uint32_t BattleMagic::markLookEffectsEnding() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return 0;
    }
    KX3EffectMgr& effects = app->getEffectMgr();
    const auto pool = effects.playWorks();
    std::uint32_t marked = 0;
    for (const std::uint32_t index : lookEffectPlays) {
        if (index < pool.count) {
            effects.getPlayWork(index).stop(false);
            ++marked;
        }
    }
    return marked;
}

// Rebuilds the whole look from the current condition flags, so it may be called after any change
// of the slots. The argument is not used.
void BattleMagic::refreshConditionLook(std::int32_t) {
    resetConditionLook();
    BattleCharWork* t = owner;
    if (t == nullptr) {
        return;
    }
    const std::uint32_t c1 = getConditionFlags(false);
    const std::uint32_t c2 = getConditionFlags(true);
    // A dead fighter keeps the bare state of the reset: white tint, no effects, no popup, lookSet
    // 0.
    if ((c1 & COND_DEATH) != 0) {
        return;
    }
    const bool vardan = t->battle != nullptr && t->battle->isVardanBattle();
    const Look look = chooseLook(t, c1, c2, vardan);
    if (look.tinted) {
        for (int n = 0; n < 4; ++n) {
            tint[n] = look.tint[n];
        }
    }
    // The tint is already applied at this point, but lookSet stays 0.
    if (!look.tail) {
        return;
    }
    takePose(t, c1);
    openLookPopup(t, c1);
    KX3App* app = getApp();
    for (std::uint32_t n = 0; n < look.count; ++n) {
        const LookEntry& e = look.entries[n];
        EffectPlayWork* work = nullptr;
        if (e.ownEffect) {
            CharWork* model = e.on != nullptr ? e.on->chara : nullptr;
            KX3EffectData** file = model != nullptr ? model->getEffectFileSlot(e.effect) : nullptr;
            if (app != nullptr && file != nullptr && *file != nullptr) {
                // Models without a centre node play the effect at their own position.
                const Vector3 at = model->getCenterNode() != nullptr ? model->getCenterPosition() : model->getPosition();
                work = app->getEffectMgr().playEffect(nullptr, model, &at, nullptr, &e.scale, *file, -1, nullptr,
                                                      nullptr, nullptr, e.flags, -1, 0.0f);
            }
        } else {
            const auto id = static_cast<std::uint32_t>(e.effect);
            bool loaded = false;
            // An id is loaded and listed once even if two entries share it, to match the single
            // release in resetConditionLook.
            for (const std::uint32_t known : lookEffectIds) {
                loaded = loaded || known == id;
            }
            if (!loaded) {
                if (t->battle != nullptr) {
                    t->battle->loadEffect(id);
                }
                (void)lookEffectIds.pushBack(id);
            }
            work = playConditionEffect(e.on, id, e.node, e.flags, e.scale);
        }
        // An effect that did not start leaves no play to stop later; its id stays listed all the
        // same, so the load is still released.
        if (work != nullptr && app != nullptr) {
            (void)lookEffectPlays.pushBack(playIndexOf(app->getEffectMgr(), work));
        }
    }
    lookSet = 1;
}

// Frees the owner from possession and takes it off the list of every fighter that possesses it.
// Such a fighter returns to the field only once its list is empty.
void BattleMagic::endPossessionsOf() {
    BattleCharWork* o = owner;
    if (o == nullptr) {
        return;
    }
    endConditionSlots(o, COND2_POSSESSED, true);
    BattleProc* battle = o->battle;
    if (battle == nullptr) {
        return;
    }
    for (BattleCharWork* q : battle->chars) {
        if (q == o || q->magicWork == nullptr || !q->magicWork->possessedChars.contains(o)) {
            continue;
        }
        BattleMagic& qw = *q->magicWork;
        // The possessor is aimed at the freed fighter even when it still holds others and stays
        // away.
        qw.actionTimer = 0.0f;
        qw.currentTarget = o;
        qw.setTargetPoint(o->getPosition());
        qw.targets.clear();
        (void)qw.targets.append(o);
        // contains was tested above, so the index is valid. Swapping with the last entry changes
        // the order: [o, X, Y] becomes [Y, X].
        const std::int32_t at = qw.possessedChars.indexOf(o);
        qw.possessedChars.swap(static_cast<std::uint32_t>(at), qw.possessedChars.count() - 1);
        qw.possessedChars.removeLast();
        if (qw.possessedChars.count() != 0) {
            continue;
        }
        if (q->chara != nullptr) {
            q->chara->activate(false);
        }
        // The return goes through the possessor's own work, whose owner supplies the battle, and
        // comes before the new task is set.
        qw.returnFromVanish(q);
        q->setTask(kLookPossessionEndTask);
        if (q->aiWork != nullptr) {
            q->aiWork->state = kLookAiState;
        }
    }
}

// Called by cureCondition while the cling slots still exist. The search ends at the first holder
// that has taken the owner in.
void BattleMagic::releaseClingOf() {
    BattleCharWork* o = owner;
    if (o == nullptr) {
        return;
    }
    endConditionSlots(o, COND_CLING, false);
    if (o->battle == nullptr) {
        return;
    }
    for (BattleCharWork* holder : o->battle->chars) {
        if (holder->magicWork != nullptr && holder->magicWork->takenIn.contains(o)) {
            holder->magicWork->releaseTakenIn(o, 0);
            return;
        }
    }
}

// Mode 1 releases the first fighter held and mode 2 all of them, both ignoring x; any other mode
// releases x, if it is held.
void BattleMagic::releaseTakenIn(BattleCharWork* x, std::int32_t mode) {
    BattleCharWork* h = owner;
    if (mode == 1) {
        if (takenIn.count() != 0) {
            BattleCharWork* first = takenIn[0];
            (void)takenIn.remove(first);
            releaseHeld(h, first);
        }
    } else if (mode == 2) {
        // The list is emptied before anyone is released, so the loop needs its own copy.
        BattleCharList all;
        (void)all.copyFrom(takenIn);
        takenIn.clear();
        for (BattleCharWork* c : all) {
            releaseHeld(h, c);
        }
    } else if (x != nullptr && takenIn.contains(x)) {
        (void)takenIn.remove(x);
        releaseHeld(h, x);
    }
    // The flag may go only when nobody is held any more; releasing one of two leaves it set.
    if (h != nullptr && takenIn.count() == 0) {
        h->stateFlags &= ~kLookHoldsOthers;
    }
}

// Checks the targets first and the owner last.
void BattleMagic::runDeathChecks() {
    BattleCharWork* seen[kLookMaxChecked] = {};
    std::uint32_t seenCount = 0;
    if (owner != nullptr) {
        // Listing the owner from the start keeps a chain of targets that leads back to it from
        // checking it early; it also uses one of the 64 places.
        seen[seenCount++] = owner;
    }
    deathChecksOf(*this, seen, seenCount);
    BattleCharWork* u = owner;
    if (u == nullptr || u->getStatus().hp != 0) {
        return;
    }
    // An owner with no HP that already runs the dead task leaves the field; otherwise it gets its
    // own death check, with no other fighter named.
    if (u->taskId == BattleCharWork::kTaskDead) {
        u->leaveField(false);
    } else {
        deadCheck(this, nullptr);
    }
}
