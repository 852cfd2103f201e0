// What the stage shooter's script commands do: party slots, the formation
// timeline, enemy preloading, state requests, hit points, the push-back,
// shot ends and groups, shields, the boss bar, the gate, the checkpoint's
// camera and the stage rank.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/ui/ui_sprite.h"
#include "game/minigames/mg16/minigame16.h"

namespace {

using Mg16::Chr;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Radians in one degree (pi / 180); applySavedCamera uses it to turn a field of view given in
// degrees into radians.
constexpr float kDegrees = 0.017453292f;
constexpr float kPi = 3.14159265f;

}  // namespace

// Puts the character with this field id into the first empty party slot. A full party or an
// unknown id leaves everything as it was, because both are checked before the first write. Later
// code takes the lead character from the slots, so the order of the calls decides the order of the
// party.
void MG16::bindPartySlot(std::uint16_t id, const char* clips) {
    Chr** slot = nullptr;
    for (Chr*& s : play.party) {
        if (s == nullptr) {
            slot = &s;
            break;
        }
    }
    Chr* chr = findChrByFieldId(id);
    if (slot == nullptr || chr == nullptr) {
        return;
    }
    chr->setOnStage(false);
    *slot = chr;
    auto* player = dynamic_cast<Mg16::ChrPlayer*>(chr);
    // Only a ChrPlayer has a formation offset, a lock-on and a clip set. The lock-on is handed
    // over as a pointer to this object's own, so the player and the stage work on the same one.
    if (player != nullptr) {
        player->formationOffset[0] = player->formationOffset[2] = 0.0f;
        player->lockOn = &lockOn;
    }
    if (chr->charWork != nullptr) {
        const float up = chr->chara != nullptr ? chr->chara->standHeight : 0.0f;
        const float back = chr->chara != nullptr ? chr->chara->standDepth : 0.0f;
        chr->charWork->ObjectBase::setPosition(Vector3(0.0f, up, back));
        if (clips != nullptr && clips[0] != '\0') {
            chr->charWork->add_chr_animeclip(clips, "", nullptr, 0, 0, 0);
        }
    }
    if (player != nullptr && clips != nullptr) {
        std::strncpy(player->clipSet, clips, sizeof player->clipSet - 1);
    }
}

// Restarts the timeline at zero and picks the stage's two arrangement lists. Stage 1 takes groups
// 0 and 1, stage 3 takes 4 and 5. An index outside the table gives a null group and an empty mark
// list, so readers of formationGroups have to allow for null. A negative group number counts as 0.
void MG16::startFormation(std::int32_t group) {
    course.timelineOn = true;
    course.timelineTime = 0.0f;
    course.runningGroup = std::max(0, group);
    for (std::int32_t n = 0; n < 2; ++n) {
        const std::int32_t index = 2 * course.stage - 2 + n;
        const bool known = dataTable != nullptr && index >= 0 &&
                           index < static_cast<std::int32_t>(Mg16::DataTable::kFormationGroups);
        course.formationGroups[n] = known ? &dataTable->formationGroups[index] : nullptr;
        const std::uint32_t rows = known ? course.formationGroups[n]->count() : 0;
        // A new group's marks start clear; the stage's own stay until its set-up.
        if (course.rowDone[n].count() != rows) {
            (void)course.rowDone[n].resize(rows);
            for (std::uint32_t r = 0; r < course.rowDone[n].count(); ++r) {
                course.rowDone[n][r] = 0;
            }
        }
    }
}

// Creates the enemies of each type ahead of time, as many as the densest stretch of the stage's
// arrangement could need at once. The estimate slides a window of 20 rows over each list, counts
// the cells per type, and keeps the largest count found in any window of either list.
void MG16::preloadEnemies() {
    std::int32_t largest[6] = {};
    const std::int32_t stage = course.stage;
    for (std::int32_t list = 0; list < 2 && dataTable != nullptr; ++list) {
        const std::int32_t g = 2 * stage - 2 + list;
        if (g < 0 || g >= static_cast<std::int32_t>(Mg16::DataTable::kFormationGroups)) {
            continue;
        }
        const Zizuz::PArray<const MG16Arrange*>& rows = dataTable->formationGroups[g];
        const std::uint32_t n = rows.count();
        // The length is tested before the subtraction counts, since n is unsigned and n - 21 would
        // wrap to a huge number for a short list. Lists under 21 rows therefore add nothing to the
        // estimate.
        for (std::uint32_t start = 0; n >= 21 && start <= n - 21; ++start) {
            std::int32_t counts[6] = {};
            for (std::uint32_t r = start; r < start + 20; ++r) {
                for (std::uint32_t c = 0; c < rows[r]->cellCount; ++c) {
                    // Types 5 and above share the last counter, which keeps the index inside the
                    // six entries.
                    counts[std::min<std::uint32_t>(rows[r]->cells[c].enemyType, 5)] += 1;
                }
            }
            for (int t = 0; t < 6; ++t) {
                largest[t] = std::max(largest[t], counts[t]);
            }
        }
    }
    static const std::int32_t kLimits[6] = {30, 30, 30, 30, 20, 9};
    for (int t = 0; t < 6; ++t) {
        // Going over a limit only writes a log line; the full number of characters is still
        // created below.
        if (largest[t] > kLimits[t]) {
            frameworkLog(1, "同時出現キャラ数が多すぎます（index:%d）。\n", t);
        }
    }
    for (int t = 0; t < 6; ++t) {
        const MG16Chara* row = enemyTypes[t].row;
        if (row == nullptr) {
            continue;
        }
        for (std::int32_t i = 0; i < largest[t]; ++i) {
            // Ids of one type run on from its base id, so the gap to the next type's base has to
            // be at least as large as the count created here.
            const auto id = static_cast<std::uint16_t>(kEnemyTypeIds[t] + i);
            if (Chr* chr = createChr(id, row->key.text()); chr != nullptr && chr->charWork != nullptr) {
                chr->charWork->setObjectFlags(chr->charWork->getObjectFlags() | 0x20u | 0x1u);
            }
        }
    }
}

// Asks for a state change and tells the caller whether to keep waiting. It is meant to be called
// again with the same kind: the first call switches and returns true, and later calls return true
// until the phase reaches kPhaseWaits.
bool MG16::requestState(std::int32_t kind, float seconds) {
    const auto target = [&](std::int32_t s) {
        if (state != s) {
            setState(s, seconds);
            return true;
        }
        return phase != kPhaseWaits;
    };
    switch (kind) {
        case 0: return target(EVENT);
        // Ending an event never makes the caller wait, and asking again while it is already ending
        // does not restart it.
        case 1:
            if (state != EVENT_END) {
                setState(EVENT_END, seconds);
            }
            return false;
        case 2: return target(TITLE);
        case 3: return target(PLAY_INIT);
        // Kinds 4 and 6 only look at the state. Kind 4 is true within states 4 to 11, and kind 6
        // is true until PLAY is reached.
        case 4: return state >= 4 && state <= 11;
        case 5: return target(FIELD_EVENT);
        case 6: return state != PLAY;
        default: return false;
    }
}

// Adds to or takes from the hit points, handles falling and revival, and refreshes the bar. The
// return value is the change that really took place: with 30 points left, a hit of -50 returns
// -30.
std::int32_t MG16::changeHp(Chr& chr, std::int32_t amount, bool asPercent, bool keep, bool updateBar) {
    if (asPercent) {
        // The percentage is of the maximum, not of the current points, and the division drops the
        // fraction: -33 percent of 250 is -82. The 64-bit product keeps a large maximum from
        // overflowing.
        amount = static_cast<std::int32_t>(static_cast<std::int64_t>(chr.maxHp) * amount / 100);
    }
    const std::int32_t old = chr.hp;
    const std::int64_t sum = static_cast<std::int64_t>(old) + amount;
    std::int32_t now = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(chr.maxHp, sum)));
    const auto half = static_cast<std::int32_t>(static_cast<float>(chr.maxHp) * 0.5f);
    // A guarded character on stage can't drop below half in one go. With a maximum of 1000, a hit
    // that would leave 480 leaves 502 and sets kHalfGuardCaught. Because the result is above zero,
    // the defeat branch below is skipped, even for a fatal hit.
    if (chr.onStage != 0 && (chr.flags & Chr::kHalfGuard) != 0 && now < half) {
        now = half + 2;
        chr.flags |= Chr::kHalfGuardCaught;
    }
    if (now == 0) {
        // With keep the character is marked down but stays on stage; otherwise it leaves the
        // stage.
        if (keep) {
            chr.flags |= Chr::kDown;
        } else {
            chr.onStage = 0;
        }
        Mg16::UIItem_hpGuage* bar = uiMgr != nullptr && !chr.isPartyKind() && chr.charaKind() != MG16Chara::kBoss
                               ? uiMgr->findEnemyBar(chr)
                               : nullptr;
        // The enemy's bar remembers a point 1.5 above the aim point, taken now while the character
        // still stands where it fell.
        if (bar != nullptr) {
            bar->lastPoint = chr.aimPoint() + Vector3(0.0f, 1.5f, 0.0f);
        }
    } else if (amount > 0 && old == 0) {
        chr.flags &= ~Chr::kDown;
        chr.onStage = 1;
    }
    chr.hp = now;
    if (uiMgr != nullptr) {
        // A bar update eases; without one the bar is set afresh at once.
        uiMgr->setHpBar(chr, play, !updateBar);
    }
    return now - old;
}

// Brings a character back at full strength or takes it out. Both ways go through changeHp with 100
// percent of the maximum, which its clamping turns into exactly full or empty whatever the points
// were before.
void MG16::setAlive(Chr& chr, bool alive) {
    if (alive) {
        if (uiMgr != nullptr) {
            // The old bar goes first, so that changeHp sets up a fresh one instead of carrying on
            // from the old.
            uiMgr->removeHpBar(chr);
        }
        (void)changeHp(chr, 100, true, true, false);
        // Leftover push and recoil are cleared together with their smoothed values; otherwise the
        // character would come back displaced.
        chr.pushBack.set(0.0f, 0.0f, 0);
        chr.recoil.set(0.0f, 0.0f, 0);
        chr.pushBackSmoothed = chr.recoilSmoothed = 0.0f;
        chr.updateDisplayOffset(0.0f);
        // Set here as well, because changeHp puts a character on stage only when its points were
        // zero before.
        chr.onStage = 1;
    } else {
        (void)changeHp(chr, -100, true, false, false);
        if (uiMgr != nullptr) {
            uiMgr->removeHpBar(chr);
        }
        // Needed even after taking 100 percent: the half guard can hold the points above zero, and
        // then changeHp leaves the character on stage.
        chr.onStage = 0;
    }
}

// Kicks the lead character back and lets it ease home. The kick adds to the recoil still present,
// up to the limit, and the return time grows with the size of the step.
void MG16::pushPlayerBack(float amount, bool chargeShot, float charge, float limit) {
    Chr* p = play.player();
    if (p == nullptr) {
        return;
    }
    const float current = p->recoil.current;
    const float rate = amount * (p->chara != nullptr ? p->chara->knockbackRate : 0.0f);
    float target = std::min(limit, current + rate);
    if (chargeShot) {
        // A charge shot uses a fixed 2.0 and ignores the limit. A partial charge multiplies the
        // limited value and is capped at 1.6: charge 0.5 doubles 0.5 to 1.0, while charge 1 would
        // make 1.8 of 0.6 and gets 1.6.
        target = 2.0f;
    } else if (charge > 0.0f) {
        target = std::min(1.6f, (2.0f * charge + 1.0f) * target);
    }
    // The step measured in units of one normal kick. A zero rate gives 0 and ends the call, so a
    // character with no knockback rate gets neither recoil nor blur, even from a charge shot.
    const float d = rate != 0.0f ? std::fabs(target - current) / rate : 0.0f;
    if (!(d > 0.0f)) {
        return;
    }
    const float fraction = p->recoil.duration != 0.0f ? p->recoil.elapsed / p->recoil.duration : 1.0f;
    // Time already spent on the running recoil plus 0.75 s per unit, at most 1.5 s. From rest, one
    // full kick takes 0.75 s to settle.
    const float t = std::min(1.5f, p->recoil.duration * fraction + d * 0.75f);
    // The order matters: the first call jumps to the kicked position, and the second eases from
    // there back to zero.
    p->recoil.set(target, 0.0f, 0);
    p->recoil.set(0.0f, t, 2);
    if (chargeShot && p->charWork != nullptr) {
        if (KX3App* app = getApp()) {
            // Blur: no fade-in or fade-out, alpha 1, 0.4 s, value 0.5.
            app->startScreenEffect(1, 0.0f, 1.0f, 0.4f, 0.0f, 0.5f, p->charWork->getId(), nullptr, 0.0f, 0.0f, 0.0f);
        }
    }
}

// Finds the row a script index means. For the party the index counts special rows only, for others
// it counts all rows. If a party member has a normal row followed by two special ones, index 1 is
// the third row. Negative or too large indices give null.
const MG16Shot* MG16::shotRowOf(const Chr& chr, std::int32_t index) const {
    if (index < 0) {
        return nullptr;
    }
    std::int32_t n = 0;
    for (const MG16Shot* r : chr.shots) {
        if (chr.isPartyKind() && (r->shotFlags & MG16Shot::kSpecial) == 0) {
            continue;
        }
        if (n++ == index) {
            return r;
        }
    }
    return nullptr;
}

// Ends shots in three widths: the whole pool without a character, all shots of one character with
// a negative index, or just those fired from one row. An unknown character ends nothing.
void MG16::endShotsOf(CharWork* character, std::int32_t shot, std::int32_t mode) {
    if (shots == nullptr) {
        return;
    }
    if (character == nullptr) {
        for (std::uint32_t n = 0; n < kShotCount; ++n) {
            endShot(shots[n], mode, false, true);
        }
        return;
    }
    Chr* chr = findChrByFieldId(character->getId());
    if (chr == nullptr) {
        return;
    }
    const MG16Shot* row = shotRowOf(*chr, shot);
    // An index past the character's (special) rows names no shot: nothing ends.
    if (shot >= 0 && row == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < kShotCount; ++n) {
        Mg16::Shot& s = shots[n];
        if (s.owner != chr) {
            continue;
        }
        if (shot < 0) {
            endShot(s, mode, false, true);
        } else if (s.row == row) {
            endShot(s, mode, false, true);
        }
    }
}

// Brackets a volley. Opening stores a null entry, and fireShot adds shots for as long as the list
// isn't empty. Closing gives every member the full list in firing order, itself included: after A,
// B and C each holds A, B, C. followPath relies on this and takes entry 0 as the leader.
void MG16::shotGroup(bool open) {
    if (open) {
        if (shotGroups.count() == 0) {
            (void)shotGroups.pushBack(nullptr);
        }
        return;
    }
    for (Mg16::Shot* member : shotGroups) {
        if (member == nullptr) {
            continue;
        }
        (void)member->group.reset();
        for (Mg16::Shot* other : shotGroups) {
            if (other != nullptr) {
                (void)member->group.pushBack(other);
            }
        }
    }
    (void)shotGroups.reset();
}

// Places a shield effect in front of the character and marks it shielded. An enemy whose shield
// still plays keeps it, while a party member gets a new one each time.
void MG16::giveShield(Chr& chr, float size, float height, float depth) {
    if (!chr.isPartyKind() && Mg16::isPlaying(chr.shieldEffect)) {
        return;
    }
    if (chr.charWork == nullptr) {
        return;
    }
    const float scale = chr.chara != nullptr ? chr.chara->scale : 1.0f;
    const float tall = chr.chara != nullptr ? chr.chara->height : 0.0f;
    const float radius = chr.hitRows.count() != 0 ? chr.hitRows[0]->radius : 0.0f;
    chr.shieldScale = size * scale * 0.5f;
    // Centred at half the character's height, and half a unit beyond the first hit row's radius so
    // that the shield stands clear of the body.
    chr.shieldOffset = Vector3(0.0f, tall * 0.5f + height, depth + radius + 0.5f);
    chr.shieldEffect =
        Mg16::makeHandle(Mg16::playEffect(2359, &chr.shieldOffset, nullptr, chr.shieldScale, chr.charWork, 3, -1));
    chr.flags |= Chr::kShielded;
}

void MG16::showBossBar(Chr& chr, bool instant) {
    if (chr.charaKind() != MG16Chara::kBoss || uiMgr == nullptr) {
        return;
    }
    if (uiMgr->bossLabel != nullptr) {
        uiMgr->bossLabel->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    }
    if (uiMgr->bossBar != nullptr) {
        const float t = instant ? 0.0f : 1.5f;
        uiMgr->bossBar->show();
        uiMgr->bossBar->appear(t, t, 0.15f);
    }
}

void MG16::hideBossBar(Chr* chr, bool instant) {
    if (chr != nullptr && chr->charaKind() == MG16Chara::kBoss && uiMgr != nullptr) {
        if (uiMgr->bossLabel != nullptr) {
            uiMgr->bossLabel->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
            // The call before this makes the label opaque at once, so the fade over 0.25 s starts
            // from full alpha even if another was under way.
            uiMgr->bossLabel->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.25f, 0);
        }
        if (uiMgr->bossBar != nullptr) {
            uiMgr->bossBar->disappear(instant ? 0.0f : 2.5f);
        }
    }
    // This runs without a boss or a character too; only an instant hide leaves the request
    // standing.
    if (!instant) {
        play.bossRequest = 0;
    }
}

// The first call arms the gate and starts its waiting animation. Later calls only replace the
// composition to go to and its time, so the gate's value and animation are not restarted.
std::int32_t MG16::armGate(std::int32_t compositionId, float seconds) {
    if (!course.gateArmed) {
        course.gateArmed = true;
        if (Mg16::CoursePiece* gate = course.gate()) {
            const MG16MapSet* set = course.mapSet;
            // Turns the gate's depth into a share of the far depth on a scale of 4: offset 60 with
            // far depth 120 gives 2. Without a usable far depth it is 0, which also avoids
            // dividing by zero.
            gate->param = set != nullptr && set->farDepth > 0.0f ? 4.0f * gate->row->offset[2] / set->farDepth : 0.0f;
            if (gate->object != nullptr) {
                (void)gate->object->playAnimation("wait", 0.0f, 1, 1, -1.0f, -1.0f, 0.0f, 0, 0, 0, 1.0f, 0, 0, 0);
                gate->object->update(0.0f, -1);
            }
        }
    }
    play.nextCompositionId = compositionId;
    play.nextCompositionTime = seconds;
    return 0;
}

bool MG16::gateWaits(std::uint16_t parameter) const {
    const Mg16::CoursePiece* gate = course.pieces[1].count() != 0 ? &course.pieces[1][0] : nullptr;
    // Strictly greater: a gate value of 2 waits for parameter 1 but no longer for 2. An unarmed
    // gate never waits.
    return course.gateArmed && gate != nullptr && gate->param > static_cast<float>(parameter);
}

void MG16::showStage(bool show) {
    for (Chr* c : play.party) {
        if (c == nullptr || c->charWork == nullptr) {
            continue;
        }
        if (show) {
            c->charWork->clearFlags(CharWork::kFlagHidden, true);
        } else {
            c->charWork->setFlags(CharWork::kFlagHidden, true);
        }
    }
    for (const Mg16::CoursePiece& piece : course.pieces[2]) {
        if (piece.effect != nullptr) {
            piece.effect->setVisible(show);
        }
    }
}

// Looks up the rank for the score including the no-damage bonus, or 0 if there is no result table.
// Each stage takes three neighbouring keys for difficulties 1 to 3: stage 1 uses 0 to 2, stage 2
// uses 3 to 5.
std::int32_t MG16::stageRank() const {
    const std::int32_t key = play.difficulty + course.stage * 3 - 4;
    const MinigameResult* window = owner != nullptr ? owner->resultScreen : nullptr;
    const MGResultRewardDataTable* table = window != nullptr ? window->table : nullptr;
    return table != nullptr ? table->rankForScore(116, key, play.score + noDamageBonus()) : 0;
}

// Builds the camera from a copy of the saved one, so the saved values survive for the next use.
// With a character, the view is levelled and turned half a circle from its facing.
void MG16::applySavedCamera(const Chr* chr) {
    if (stageCamera == nullptr || stageCamera->camera == nullptr) {
        return;
    }
    CameraParam param = stageCamera->saved;
    if (chr != nullptr && chr->charWork != nullptr) {
        param.angle[0] = 0.0f;
        param.angle[1] = chr->charWork->getRotation().getY() + kPi;
        param.angle[2] = 0.0f;
    }
    param.distance = play.compositionValues[9];
    param.fov = play.compositionValues[10] * kDegrees;
    // Assigned before the shift is cleared: the follow parameters keep the saved look-at shift,
    // while the live and applied ones get zero.
    stageCamera->camera->getFollowParam() = param;
    param.lookAtShift = 0.0f;
    stageCamera->camera->getParam() = param;
    stageCamera->applied = param;
    stageCamera->camera->requestSnap();
}

// ---- The course, composition and assist set-up as the commands reach them ----





