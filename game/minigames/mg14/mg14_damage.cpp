// The mech battle's hits: the callback that an attack's effect calls when it
// touches a character, and one hit's damage with its easy-mode and guard
// rules, reactions, knock-back, finishing move, effects, sounds, camera
// shake, speech and trace.
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/draw_math.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/mg14/mg14_chr.h"
#include "game/minigames/mg14/mg14_hud.h"
#include "game/minigames/mg14/mg14_world.h"
#include "game/minigames/mg14/minigame14.h"
#include "game/minigames/minigame_manager.h"

// Takes the touches that onAttackHit does not settle as a blow between two fighters.
std::int32_t fieldEffectHitCallback(EffectPlayWork* effect, ObjectBase* owner, std::uint64_t value);

namespace MG14 {

namespace {

// Degrees between the two yaws. Fighters facing each other are 180 apart, so a guard holds up to
// 30 degrees off that.
constexpr float kGuardCone = 150.0f;
constexpr std::int32_t kDamageCap = 999999;
constexpr std::uint32_t kHitEffect = 2207;
constexpr std::uint32_t kGuardEffect = 2208;

using Zizuz::Math::Vector3;

// The running mech battle, as the manager holds it.
MiniGame14* runningGame() {
    KX3App* app = getApp();
    if (app == nullptr || !app->getMinigameMgr().runsGame(114)) {
        return nullptr;
    }
    return app->getMinigameMgr().game14;
}

// Covers ids 11 to 14, among them the 11 that the player's controller requests as its quick step.
// A fighter without an action counts as id 0 and can be hit.
bool isInvulnerableAction(const Chr& chr) {
    const std::uint16_t id = chr.action != nullptr ? chr.action->actionId : 0;
    return id >= 11 && id <= 14;
}

void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void trace(const char* format, ...) {
    char line[1024];
    va_list args;
    // Lines longer than the buffer are cut. The finished text is passed on through "%s", so a
    // percent sign in a name is not read as a format again.
    va_start(args, format);
    (void)std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    frameworkLog(2, "%s", line);
}

// Without a centre node or its matrix the hit gets neither effect nor sound, since both returns
// come before the sound calls.
void playHitEffect(const Chr& attacker, const Chr& defender, const MG14Actoin& row, bool guarded) {
    Zizuz::PScene::PNode* centre = defender.chara->getCenterNode();
    if (centre == nullptr) {
        return;
    }
    Zizuz::Math::Matrix4 world;
    if (!CharWork::nodeWorldMatrix(centre, world)) {
        return;
    }
    const Vector3 node(world.getCol(3).getX(), world.getCol(3).getY(), world.getCol(3).getZ());
    Vector3 toward = attacker.chara->getPosition() - node;
    const float length = std::sqrt(toward.getX() * toward.getX() + toward.getY() * toward.getY() +
                                   toward.getZ() * toward.getZ());
    // Makes the offset one unit long, so the effect sits just off the centre on the attacker's
    // side: an attacker 5 units along +x gives node + (1, 0, 0). At zero distance the offset stays
    // zero, which avoids the division.
    if (length > 0.0f) {
        toward = toward * (1.0f / length);
    }
    const Vector3 at = node + toward;
    KX3App* app = getApp();
    KX3EffectMgr* effects = getEffectMgr();
    if (guarded) {
        if (effects != nullptr) {
            const Vector3 r = defender.chara->getRotation();
            if (EffectPlayWork* w = effects->playEffectById(kGuardEffect, nullptr, &at, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0.0f)) {
                w->setRotation(r.getX(), r.getY(), r.getZ());
            }
        }
        if (app != nullptr) {
            (void)app->playSe(static_cast<std::uint16_t>(row.guardSound), 1.0f);
        }
        return;
    }
    if (effects != nullptr) {
        const float s = row.isGun() ? 0.5f : 1.0f;
        const Vector3 scale(s, s, s);
        (void)effects->playEffectById(kHitEffect, nullptr, &at, nullptr, &scale, nullptr, nullptr, nullptr, 0, 0.0f);
    }
    if (app != nullptr) {
        (void)app->playSe(static_cast<std::uint16_t>(row.hitSound), 1.0f);
    }
}

}  // namespace

std::int32_t attackHitCallback(EffectPlayWork* work, ObjectBase* owner, std::uint64_t value) {
    if (MiniGame14* game = runningGame()) {
        return onAttackHit(*game, work, owner, value);
    }
    return 0;
}

// value is the id of the attacking action, looked up in the attacker's own rows. A blow that lands
// returns before the field's handling; other touches of a busy effect go on to it, those held off
// by hitGuard included.
std::int32_t onAttackHit(MiniGame14& game, EffectPlayWork* work, ObjectBase* owner, std::uint64_t value) {
    if (work == nullptr || !work->isBusy() || !game.battleRunning || game.isBusy()) {
        return 0;
    }
    FieldMap* field = MG14::currentField();
    FieldMap::EffectHitResult touched;
    if (field != nullptr && (work->hit.flags & EffectHitData::kEnabled) != 0 &&
        field->effectHitCharacters(work, owner, value, touched) && touched.object != owner) {
        auto* hitChara = dynamic_cast<CharWork*>(touched.object);
        auto* ownerChara = dynamic_cast<CharWork*>(owner);
        if (hitChara != nullptr && hitChara->m_combat.hitDelay == 0.0f) {
            Chr* attacker = ownerChara != nullptr ? game.findChr(ownerChara->getId()) : nullptr;
            Chr* defender = game.findChr(hitChara->getId());
            // Only fighters of opposite sides hurt each other. A dying one still passes isAlive
            // with hp 0.
            if (attacker != nullptr && defender != nullptr && attacker->side != defender->side &&
                defender->isAlive() && !isInvulnerableAction(*defender)) {
                if ((work->hit.flags & EffectHitData::kEndAfterHit) != 0) {
                    // An effect that ends with its hit is switched off only when the blow will
                    // count. While hitGuard runs it stays enabled and can still land later, though
                    // it is marked as having hit either way.
                    if (defender->hitGuard <= 0.0f) {
                        work->hit.flags &= ~EffectHitData::kEnabled;
                    }
                    work->hit.hit = 1;
                }
                if (defender->hitGuard <= 0.0f) {
                    const MG14Actoin* row = attacker->findAction(static_cast<std::uint16_t>(value));
                    damage(game, attacker, row, defender);
                    // Keeps an effect that touches in successive frames from dealing damage each
                    // time: the next blow counts once hitGuard is back at 0 or below.
                    defender->hitGuard = row->hitInterval;
                    return 0;
                }
            }
        }
    }
    if (work->isBusy()) {
        (void)fieldEffectHitCallback(work, owner, value);
    }
    return 0;
}

// The order matters: the value is reduced by easy mode and guard before hp changes, and the
// finishing move is decided before the knock-back, which a dying fighter does not get.
void damage(MiniGame14& game, Chr* attacker, const MG14Actoin* row, Chr* defender) {
    if (attacker == nullptr || defender == nullptr || row == nullptr || attacker->chara == nullptr ||
        defender->chara == nullptr) {
        return;
    }
    Chr& d = *defender;
    // Taken before hp changes, to tell a drop below 30 percent from having been there already. The
    // division truncates: 59 of 200 gives 29 and is low, 60 gives 30 and is not.
    const bool lowBefore = d.hpMax != 0 && d.hp * 100 / d.hpMax < 30;
    // mag is a percentage of str: str 120 with mag 150 gives 180, and a def of 50 leaves 130.
    const std::int32_t strength = static_cast<std::int32_t>(static_cast<float>(attacker->str) * row->mag / 100.0f);
    std::int32_t damageValue = strength - d.def;
    trace("┌ MG14::damage %s -> %s\n", attacker->name(), d.name());
    trace("│Atk[%s]  Def[%s]\n", row->displayName.text(), d.action != nullptr ? d.action->displayName.text() : "");
    trace("│damage STR[%d] - DEF[%d]  damage = %d\n", strength, d.def, damageValue);
    if (game.isEasy() && damageValue > 0) {
        if (attacker->isPlayerSide()) {
            // Integer arithmetic, rounded down: 130 becomes 162 from the player's side and 26 from
            // the enemy's. An enemy hit of 3 would become 0 and is raised to 1.
            damageValue = damageValue * 125 / 100;
        } else {
            damageValue = damageValue * 20 / 100;
            damageValue = damageValue < 1 ? 1 : damageValue;
        }
        trace("│[EASY]mode damage = %d\n", damageValue);
    }
    const float angle =
        std::fabs(DrawMath::angleDiff(d.chara->getRotation().getY(), attacker->chara->getRotation().getY())) * 57.295776f;
    trace("│角度差 %f\n", static_cast<double>(angle));
    const bool guarding = d.action != nullptr && d.action->actionId == kGuardAction;
    bool guarded = false;
    if (guarding && angle > kGuardCone) {
        if (d.ep >= row->guardCost) {
            guarded = true;
            // While guarding, the defender's current action is the guard, and its mag is the
            // percentage taken off: with 80, a damage of 130 loses 104 and leaves 26.
            const float guardPercent = d.action->mag;
            damageValue -= static_cast<std::int32_t>(static_cast<float>(damageValue) * guardPercent / 100.0f);
            damageValue = damageValue <= 0 ? 0 : damageValue;
            trace("│[GUARD]\n");
            trace("│diffence damage - (damage * %.1f / 100) = %d\n", static_cast<double>(guardPercent), damageValue);
        } else if (game.hud != nullptr) {
            game.hud->alerts.play(AlertMgr::kNoEnergy);
        }
        // Charged for a blow from the front even when ep was too low for the guard to hold.
        game.changeEp(d, -row->guardCost, false);
    }
    const std::int32_t hpBefore = d.hp;
    const std::int32_t w = damageValue < kDamageCap ? damageValue : kDamageCap;
    std::int32_t hp = d.hp - w;
    // A negative w raises hp, so the upper bound is needed too: 90 of 100 with w = -20 gives 110,
    // held at 100. The next line keeps hp from going below 0.
    hp = hp < d.hpMax ? hp : d.hpMax;
    d.hp = hp > 0 ? hp : 0;
    // The bar is left alone only when a fighter already at 0 takes further damage.
    if ((hpBefore != 0 || w <= 0) && game.hud != nullptr) {
        game.hud->setHpBar(d, false);
    }
    trace("│damage rate %d%%\n", d.hpMax != 0 ? w * 100 / d.hpMax : 0);
    if (!guarded && row->damageTime > 0.0f) {
        trace("│damageAnime\n");
        d.enterTask(taskDamage);
        d.log.push(ActionLog::kHitTaken, taskDamage, d.action);
        // The log entry keeps the defender's own action from the push, and its row is then set to
        // the attacker's move.
        d.log.newest().row = row;
    }
    playHitEffect(*attacker, d, *row, guarded);
    // The finishing move needs an enemy marked finishable, brought to 0 hp while no fighter is
    // dying yet. The attacker's newest log entry must also be an attack that is not a gun shot.
    if (d.hp == 0 && !d.dying && (d.flags & Chr::kFinishable) != 0 && !d.isPlayerSide()) {
        bool anyDying = false;
        for (std::uint32_t n = 0; n < game.chrCount; ++n) {
            anyDying = anyDying || game.chrs[n]->dying;
        }
        ActionLog::Entry& blow = attacker->log.newest();
        if (!anyDying && blow.kind == ActionLog::kAttack && (blow.row == nullptr || !blow.row->isGun())) {
            // From here isAlive holds despite hp 0, so the loser still counts as alive, and the
            // dying test above bars a second finishing move meanwhile.
            d.dying = true;
            blow.kind = ActionLog::kAttack;
            // blow refers into the attacker's log, so it is filled in before the push below adds a
            // newer entry.
            blow.other = &d;
            (void)attacker->setAction(kFinisherAction);
            attacker->enterTask(taskFinish);
            if (attacker->action != nullptr && attacker->action->kind == 4) {
                attacker->log.push(ActionLog::kFinisher, taskFinish, attacker->action);
            }
        }
    }
    if (!d.dying) {
        // The halving depends on the guard action alone, so it applies even when the blow came
        // from outside the cone or ep was short.
        const float distance = guarding ? row->knockBack * 0.5f : row->knockBack;
        Vector3 direction(d.chara->getPosition().getX() - attacker->chara->getPosition().getX(), 0.0f,
                          d.chara->getPosition().getZ() - attacker->chara->getPosition().getZ());
        const float length = std::sqrt(direction.getX() * direction.getX() + direction.getZ() * direction.getZ());
        // Knock-back runs level, away from the attacker: an offset of (3, 4) in x and z has length
        // 5, and a distance of 2 pushes by (1.2, 1.6). Fighters on the same spot get a zero push
        // instead of a division by 0.
        direction = length > 0.0f ? direction * (1.0f / length) : Vector3(0.0f, 0.0f, 0.0f);
        d.mover.push(direction * distance, 0.5f);
    }
    d.mover.hop(0.01f, 0.1f);
    if (game.hud != nullptr && d.pilot != nullptr) {
        game.hud->shakeMonitors(static_cast<std::uint16_t>(d.pilot->speakerId));
    }
    if (d.dying) {
        if (KX3CameraMngr* camera = MG14::currentCamera()) {
            camera->shake(Zizuz::Math::Vector4(0.2f, 0.4f, 0.2f, 0.0f), 0.01f, 0.5f, 0.0f, 0.1f, 0, 1);
        }
    }
    // Event 7 marks the blow that takes hp below 30 percent and goes before the guard's 10 and the
    // plain 6. From 35 to 25 of 100 gives 7, and a further unguarded drop to 20 gives 6.
    const bool lowNow = d.hpMax != 0 && d.hp * 100 / d.hpMax < 30;
    (void)d.say(lowNow && !lowBefore ? 7 : (guarded ? 10 : 6));
}

}  // namespace MG14
