// What the scene script asks of the mech battle: the mechs it creates, the
// player's mech, moves, stage and state control, monitors, alerts, the
// battle camera, functions of the game's own script, pilot lines, the end,
// the aiming node and the gun's shots and reloads. A unit the script names
// that has no battle character does nothing (the interpreter answers for it).
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/mg14/mg14_chr.h"
#include "game/minigames/mg14/mg14_hud.h"
#include "game/minigames/mg14/mg14_world.h"
#include "game/minigames/mg14/minigame14.h"
#include "game/script/script_thread.h"
#include "game/script/support_routines.h"

namespace {

// Turns the script's unsigned words into signed ones, so that they can be logged, recorded and
// compared with signed fields such as secondCounter.
std::int32_t word(std::uint32_t value) { return static_cast<std::int32_t>(value); }

// The weight slot scriptOp25 raises to 1 when an aim node is named and drops to 0 when it is
// cleared.
constexpr std::uint32_t kAimSlot = 5;
constexpr std::uint32_t kPortraitFlags = 0x60;
// The one mode in which mg14_execute runs the function.
constexpr std::uint8_t kRunNow = 0xFF;

}  // namespace

// Answers from two lists: the battle characters, then the ids createChr has noted. The second
// covers a unit that was asked for but has no battle character.
bool MiniGame14::hasUnit(std::uint16_t unit) const {
    if (findChr(unit) != nullptr) {
        return true;
    }
    for (std::uint32_t n = 0; n < unitCount; ++n) {
        if (units[n] == unit) {
            return true;
        }
    }
    return false;
}

void MiniGame14::createChr(std::uint16_t id, const char* name) {
    calls.add("createChr", {id}, {}, name);
    (void)MG14::createChr(*this, id, name);
    // The id is noted whatever MG14::createChr returned, which is what lets hasUnit know it. A
    // repeated id keeps its first entry and takes no second place.
    for (std::uint32_t n = 0; n < unitCount; ++n) {
        if (units[n] == id) {
            return;
        }
    }
    // Keeps the write below inside units. An id that comes too late is logged and left out of the
    // list, though its creation was already attempted above.
    if (unitCount >= kUnitCapacity) {
        frameworkLog(1, "MG14::createChr(%d): %u units already\n", id, static_cast<unsigned>(kUnitCapacity));
        return;
    }
    units[unitCount++] = id;
}

void MiniGame14::scriptOp2(std::uint16_t unitId) {
    calls.add("scriptOp2", {unitId});
    MG14::Chr* found = findChr(unitId);
    // Assigned before the null test, so naming a unit without a battle character leaves the battle
    // with no player rather than with the former one.
    player = found;
    if (found == nullptr) {
        return;
    }
    found->side = MG14::kPlayerSide;
    if (FieldMap* field = MG14::currentField()) {
        field->setPlayer(found->chara);
        field->setPlayerChr(unitId);
    }
}

void MiniGame14::scriptOp3(std::uint16_t unit, bool flag) {
    calls.add("scriptOp3", {unit, flag ? 1 : 0});
    const MG14::Chr* c = findChr(unit);
    // The switch belongs to the field, not to the unit, so a request that names an enemy is
    // recorded but leaves the field's setting alone.
    if (c != nullptr && c->isPlayerSide()) {
        if (FieldMap* field = MG14::currentField()) {
            field->m_charSwitchAllowed = flag ? 1 : 0;
        }
    }
}

void MiniGame14::scriptOp4(std::uint16_t unit, std::int32_t flags) {
    calls.add("scriptOp4", {unit, flags});
    if (MG14::Chr* c = findChr(unit)) {
        c->taskFlags = flags;
    }
}

void MiniGame14::scriptOp5(std::uint16_t unit, float yaw, float distance, float hop, float speed) {
    calls.add("scriptOp5", {unit}, {yaw, distance});
    if (MG14::Chr* c = findChr(unit)) {
        // The mover takes speed before hop, the reverse of this method's own parameter order; keep
        // that in mind when touching either signature. The record above holds yaw and distance
        // alone.
        c->mover.move(yaw, distance, speed, hop, false);
    }
}

// Leaves just a record of the request; no battle state changes here.
void MiniGame14::scriptOp6(std::uint16_t unit, std::uint16_t character, std::uint32_t a, float b, std::uint32_t c) {
    calls.add("scriptOp6", {unit, character, word(a), word(c)}, {b});
}

bool MiniGame14::scriptOp7(std::uint16_t unit) {
    calls.add("scriptOp7", {unit});
    const MG14::Chr* c = findChr(unit);
    return c != nullptr && c->mover.distance > 0.0f;
}

std::int32_t MiniGame14::scriptOp9(std::uint16_t unit, std::uint8_t mode) {
    calls.add("scriptOp9", {unit, mode});
    const MG14::Chr* c = findChr(unit);
    // A nonzero mode asks whether the unit is known at all, so it also answers 1 for a unit held
    // only in the units list. Mode 0 goes on to the direction test.
    if (mode != 0) {
        return hasUnit(unit) ? 1 : 0;
    }
    if (c == nullptr || c->chara == nullptr) {
        return 0;
    }
    // Backwards: the move on the ground plane against the facing.
    const float yaw = c->chara->getRotation().getY();
    const float fx = std::sin(yaw);
    const float fz = std::cos(yaw);
    const float mx = c->mover.direction.getX();
    const float mz = c->mover.direction.getZ();
    const float length = std::sqrt(mx * mx + mz * mz);
    // The sign of the dot product decides. With yaw 0 the facing is (0, 1): a move of (0, -1)
    // gives -1 and answers 1, while a sideways move of (1, 0) gives 0 and answers 0. Testing
    // length first keeps a zero direction from dividing by zero.
    return length > 0.0f && (mx * fx + mz * fz) / length < 0.0f ? 1 : 0;
}

void MiniGame14::setEffectData(std::uint16_t unit, std::uint16_t slot) {
    calls.add("setEffectData", {unit, slot});
    MG14::Chr* c = findChr(unit);
    // The slot comes straight from the script, so it is checked against the slot count before it
    // is used to look up the effect.
    if (c == nullptr || c->chara == nullptr || slot >= CharWork::kEffectSlotCount) {
        return;
    }
    EffectPlayWork* work = c->chara->getEffectSlot(slot);
    if (work == nullptr) {
        return;
    }
    const std::uint16_t actionId = c->action != nullptr ? c->action->actionId : 0;
    if (actionId == 0) {
        frameworkLog(1, "[%s]: setEffectData: 技IDが不正\n", c->name());
    }
    // Stored before hookEffect gets the work, so the effect already carries the action's id by
    // then.
    work->hit.value = actionId;
    (void)hookEffect(work);
}

std::int32_t MiniGame14::scriptOp13(std::uint32_t stage) {
    calls.add("scriptOp13", {word(stage)});
    const MG14Stage* row = table != nullptr ? table->findStage(word(stage)) : nullptr;
    // An unknown stage leaves the counter, stage id and time limit of the previous one untouched.
    if (row == nullptr) {
        frameworkLog(1, "ステージ%dのデータが見つかりません\n", word(stage));
        return 0;
    }
    firstCounter = word(stage);
    stageId = row->id;
    timeLimit = row->timeLimit;
    return 0;
}

std::int32_t MiniGame14::scriptOp13b(std::uint32_t value) {
    calls.add("scriptOp13b", {word(value)});
    // Set before the player test, so the hold and the counter take effect even without a player.
    // mg14_wait_stage_phase releases the hold and compares against this counter.
    hold = true;
    secondCounter = word(value);
    if (player == nullptr) {
        return 0;
    }
    if (isEasy()) {
        // Easy play gives back half of the maximum, capped at full: 300 of 1000 becomes 800, 700
        // becomes 1000. The sum is done in 64 bits because hpMax * 50 would overflow 32 bits from
        // about 43 million.
        std::int64_t hp = static_cast<std::int64_t>(player->hp) + static_cast<std::int64_t>(player->hpMax) * 50 / 100;
        hp = hp > player->hpMax ? player->hpMax : hp;
        player->hp = static_cast<std::int32_t>(hp < 0 ? 0 : hp);
        if (hud != nullptr) {
            hud->setHpBar(*player, false);
        }
    }
    changeEp(*player, 50.0f, true);
    return 0;
}

std::int32_t MiniGame14::scriptOp13c(std::uint32_t value) {
    calls.add("scriptOp13c", {word(value)});
    resultCode = word(value);
    return 0;
}

bool MiniGame14::mg14_wait_stage_phase(std::uint32_t value) {
    calls.add("mg14_wait_stage_phase", {word(value)});
    hold = false;
    // With secondCounter at 3, a value of 3 or more answers true and 2 answers false. The hold is
    // released in both cases.
    if (word(value) >= secondCounter) {
        return true;
    }
    frameworkLog(2, "mg14_wait_stage_phase: go ahead\n");
    return false;
}

void MiniGame14::scriptOp14(std::uint8_t mode, std::uint16_t unit) {
    calls.add("scriptOp14", {mode, unit});
    FieldMap* field = MG14::currentField();
    // 0xFFFF stands for no character; the monitor is then still switched, with a null character.
    CharWork* chara = unit != 0xFFFF && field != nullptr ? field->findChara(unit) : nullptr;
    if (mode > 1 || hud == nullptr) {
        return;
    }
    hud->showMonitor(mode, chara);
    if (chara != nullptr) {
        // The character's own script threads are stopped before the portrait flags go on, so none
        // of them keeps driving it while it is on the monitor.
        for (std::int32_t n = 0; n < static_cast<std::int32_t>(CharWork::kThreadCount); ++n) {
            chara->stopScriptThread(n);
        }
        setChrFlags(chara, kPortraitFlags);
    }
}

void MiniGame14::scriptOp16(std::uint16_t unit) {
    calls.add("scriptOp16", {unit});
    if (MG14::Chr* c = findChr(unit)) {
        c->dying = false;
    }
}

void MiniGame14::scriptOp17(std::uint16_t unit, bool on) {
    calls.add("scriptOp17", {unit, on ? 1 : 0});
    // One loop serves both a single unit and kEveryUnit; a single unit returns after its match,
    // the other goes through the whole list.
    for (std::uint32_t n = 0; n < chrCount; ++n) {
        MG14::Chr& c = *chrs[n];
        if (unit != kEveryUnit && (c.chara == nullptr || c.chara->getId() != unit)) {
            continue;
        }
        // A mech at zero hp that is not in its dying phase keeps its active flag as it is, so a
        // general switch-on does not bring it back.
        if (c.hp == 0 && !c.dying) {
            continue;
        }
        if (!on) {
            // Switching off always works, but switching on passes over a character that is hidden
            // or missing.
            c.active = false;
        } else if (c.chara != nullptr && !c.chara->hasFlags(CharWork::kFlagHidden)) {
            c.active = true;
        }
        if (unit != kEveryUnit) {
            return;
        }
    }
}

void MiniGame14::playAlert(std::uint32_t value) {
    calls.add("AlertMgr::play", {word(value)});
    if (hud != nullptr) {
        hud->alerts.play(value);
    }
}

void MiniGame14::stopAlert(std::int32_t value) {
    calls.add("stopAlert", {value});
    if (hud != nullptr) {
        hud->alerts.stopAlert(value);
    }
}

void MiniGame14::scriptOp20(std::uint8_t value) {
    calls.add("scriptOp20", {value});
    // The value reaches nothing but the record; the camera is set from the current player.
    setBattleCamera(player);
}

void MiniGame14::mg14_execute(std::uint16_t unit, std::uint8_t mode, const char* text) {
    calls.add("mg14_execute", {unit, mode}, {}, text);
    if (script == nullptr) {
        return;
    }
    if (mode != kRunNow) {
        frameworkLog(1, "mg14_execute: Not created\n");
        return;
    }
    (void)runScriptFunction(script, text, unit);
}

void MiniGame14::scriptOp22(std::uint16_t unit, std::uint32_t value) {
    calls.add("scriptOp22", {unit, word(value)});
    for (std::uint32_t n = 0; n < chrCount; ++n) {
        MG14::Chr& c = *chrs[n];
        // The unit is matched with the pilot's speaker id, not with the mech's own id, and the
        // first match speaks.
        if (c.pilot != nullptr && c.pilot->speakerId == unit) {
            (void)c.say(word(value));
            return;
        }
    }
}

std::int32_t MiniGame14::scriptOp24(std::uint16_t unit) {
    calls.add("scriptOp24", {unit});
    const MG14::Chr* c = findChr(unit);
    return c != nullptr && c->action != nullptr ? c->action->actionId : 0;
}

std::int32_t MiniGame14::scriptOp25(std::uint16_t unit, const char* text, float value) {
    calls.add("scriptOp25", {unit}, {value}, text);
    MG14::Chr* c = findChr(unit);
    if (c == nullptr || c->chara == nullptr || text == nullptr) {
        return 0;
    }
    // Compares just as many characters as the record can hold. A name that was cut when stored
    // therefore still counts as the same one, and repeating it does not start the weight change
    // again.
    if (text[0] != '\0' && std::strncmp(text, c->aimNode, sizeof c->aimNode - 1) != 0) {
        // Longer names are cut to what the record holds.
        std::strncpy(c->aimNode, text, sizeof c->aimNode - 1);
        c->aimNode[sizeof c->aimNode - 1] = '\0';
        c->chara->setSlotWeight(kAimSlot, 1.0f, value, 0);
    } else if (text[0] == '\0' && c->aimNode[0] != '\0') {
        c->chara->setSlotWeight(kAimSlot, 0.0f, value, 0);
        c->aimNode[0] = '\0';
    }
    return 0;
}

std::int32_t MiniGame14::scriptOp26(std::uint16_t unit) {
    calls.add("scriptOp26", {unit});
    MG14::Chr* c = findChr(unit);
    // Answers 0 when there is no round to spend, so 1 means a round was taken. The last round
    // counts too: ammo 1 becomes 0 and answers 1.
    if (c == nullptr || c->ammo <= 0) {
        return 0;
    }
    const std::int32_t ammo = c->ammo - 1;
    // The upper bound matters when ammo stands above its maximum: 15 with a maximum of 10 drops to
    // 10, not 14.
    c->ammo = ammo < 0 ? 0 : (ammo > c->ammoMax ? c->ammoMax : ammo);
    if (hud != nullptr) {
        hud->setAmmoGauge(*c, false);
    }
    return 1;
}

std::int32_t MiniGame14::scriptOp27(std::uint16_t unit) {
    calls.add("scriptOp27", {unit});
    if (MG14::Chr* c = findChr(unit)) {
        c->startReload();
    }
    return 1;
}
