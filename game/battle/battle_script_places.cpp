// The battle script command's sub-commands on where fighters stand: the
// overlap of two fighters' circles, a knock-back along the facing, the
// test for a fighter of human size, and the pull that draws targets
// towards a centre until its time is up.
#include <cctype>

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "game/field/field_shared_helpers.h"

namespace {

using Zizuz::Math::Vector3;

enum : std::uint8_t {
    kPlacePlaceCheck = 19,
    kPlaceKnockBack = 59,
    kPlacePull = 60,
    kPlaceHumanSize = 85,
};

constexpr std::uint16_t kPlaceLookup = 0xFFF5;
constexpr std::uint16_t kPlaceTargets = 0xFFF9;
// A fighter pulls cannot take.
constexpr std::uint32_t kUnpullable = 0x8;
// The pull's move kind and the radius of a centre that is no fighter.
constexpr std::int32_t kPullEase = 3;
constexpr float kPlainCentreRadius = 0.5f;
// A human's size: its model's name begins with "chr" and its extent is at
// most this.
constexpr float kHumanExtent = 0.5f;

}  // namespace

bool BattleProc::runScriptPlaceCall(BattleScriptCall& call) {
    switch (call.sub) {
        case kPlacePlaceCheck: {
            // Mode 0: do the fighters' circles overlap (the first's radius
            // given in thousandths, else its own)?
            if (call.integer(0) != 0) {
                return true;
            }
            call.result = 0;
            const BattleCharWork* first = scriptFighter(call, 0);
            const BattleCharWork* second = scriptFighter(call, 1);
            if (first == nullptr || second == nullptr) {
                return true;
            }
            const std::int32_t given = call.integer(1);
            const float radius = given != 0 ? static_cast<float>(given) / 1000.0f : first->getRadius();
            call.result = flatDistance(first->getPosition(), second->getPosition()) < radius + second->getRadius() ? 1 : 0;
            return true;
        }
        case kPlaceKnockBack:
            if (BattleCharWork* fighter = scriptFighter(call, 0); fighter != nullptr && !isQuickFastRun()) {
                fighter->setPushVelocity(fighter->facing, call.number(0), call.number(1), call.number(2),
                                         call.number(3));
            }
            return true;
        case kPlaceHumanSize: {
            const BattleCharWork* fighter = scriptFighter(call, 0);
            if (fighter == nullptr || fighter->chara == nullptr) {
                return true;
            }
            const char* model = fighter->chara->getModelName();
            const Vector3 size = fighter->getSizeVector();
            const bool human = model != nullptr && std::tolower(static_cast<unsigned char>(model[0])) == 'c' &&
                               std::tolower(static_cast<unsigned char>(model[1])) == 'h' &&
                               std::tolower(static_cast<unsigned char>(model[2])) == 'r';
            call.result = human && size.getX() * size.getY() * size.getZ() <= kHumanExtent ? 1 : 0;
            return true;
        }
        case kPlacePull: scriptPull(call); return true;
        default: return false;
    }
}

void BattleProc::scriptPull(BattleScriptCall& call) {
    BattleCharWork* acting = fighterOf(call.acting);
    if (acting == nullptr) {
        return;
    }
    // The centre and its radius.
    Vector3 centre(0.0f, 0.0f, 0.0f);
    float centreRadius = kPlainCentreRadius;
    if (const BattleCharWork* at = scriptFighter(call, 0); at != nullptr && call.raw(0) != kPlaceLookup) {
        centre = at->getPosition();
        centreRadius = at->getRadius();
    } else if (call.raw(0) == kPlaceLookup && at != nullptr) {
        centre = at->getPosition();
    }
    const bool skipping = isQuickFastRun();
    float& timer = acting->scriptValues.pullTimer;
    bool expired = false;
    if (timer < 0.0f) {
        timer = call.number(1);
    } else if (!skipping) {
        timer -= call.frameTime;
        expired = timer < 0.0f;
    }
    BattleMagic* work = scriptActingMagic(call);
    BattleCharList pulled;
    if (call.raw(1) == kPlaceTargets) {
        if (work != nullptr) {
            for (BattleCharWork* target : work->targets) {
                BattleCharWork* owner = isVardanBattle() ? getOwnerChar(target) : target;
                (void)pulled.append(owner != nullptr ? owner : target);
            }
        }
    } else if (BattleCharWork* one = scriptFighter(call, 1)) {
        (void)pulled.append(one);
    }
    const float speed = call.number(0);
    for (BattleCharWork* target : pulled) {
        if (work == nullptr || !work->checkHit(target) || (target->stateFlags & kUnpullable) != 0) {
            continue;
        }
        if (expired) {
            target->clearMove();
            continue;
        }
        if (!target->isMoving()) {
            const Vector3 from = target->getPosition();
            const float apart = flatDistance(centre, from);
            const float d = apart - (target->getRadius() + centreRadius);
            if (d <= 0.0f || apart <= 0.0f) {
                continue;
            }
            const float share = d / apart;
            const Vector3 place(from.getX() + (centre.getX() - from.getX()) * share, from.getY(),
                                from.getZ() + (centre.getZ() - from.getZ()) * share);
            if (skipping) {
                if (target->chara != nullptr) {
                    target->chara->setPosition(place);
                }
                continue;
            }
            // The pull's own speed, whatever the target's walking speed.
            const float walk = target->baseScale * target->statusRow.paramFloat(StatusData::kMoveSpeed);
            (void)target->startWalk(place, walk > 0.0f ? speed / walk : speed, kPullEase);
        } else if (skipping) {
            if (target->chara != nullptr) {
                target->chara->setPosition(target->moveTo);
            }
            target->clearMove();
        } else {
            (void)target->updateMove(call.frameTime, false);
        }
    }
    // The pull lasts its time (a skipping battle is done at once); the
    // next pull starts a new one.
    if (expired || skipping) {
        timer = -1.0f;
    } else {
        call.wait = true;
    }
}
