// A fighter's follow character: a second fighter kept at a distance and
// angle beside its owner, made from its name and status rows on a field
// character of its own, brought on and sent off through its animation
// functions and released with its owner.
#include <cmath>
#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Set by showFollower and cleared by hideFollower. While it stands, appearFollower and
// eraseFollower only switch kFollowing and play no animation.
constexpr std::uint32_t kShownDirectly = 0x200000;
constexpr std::uint32_t kFollowing = 0x400000;
constexpr std::uint32_t kErased = 0x800000;
constexpr std::uint32_t kModelKept = 0x80;
constexpr float kTintSeconds = 0.01f;
// A new model is made this far off and only moved beside its owner by placeFollower at the end of
// createFollowChar.
constexpr float kFollowerParkedX = 10000.0f;

// The animation function, with the alternate form's suffix when it has one.
void formFunction(const BattleCharWork& c, const char* base, char* out, std::size_t size) {
    // With a suffix of "B", "AniBtlAppear" becomes "AniBtlAppear_B". The flag alone is not enough:
    // an empty suffix keeps the plain name. A name too long for the buffer is cut short.
    if ((c.stateFlags & BattleCharWork::kAlternateForm) != 0 && c.formSuffix[0] != '\0') {
        std::snprintf(out, size, "%s_%s", base, c.formSuffix);
    } else {
        std::snprintf(out, size, "%s", base);
    }
}

void playOnThread1(CharWork* model, const char* name) {
    (void)model->play_ani(1, name, true, false, true, -1.0f, 1.0f, -1.0f, 0);
}

}  // namespace

// Called on the follower, not on its owner: followerPlacement reads both values from the follower.
// The angle is in radians and is added to the owner's own rotation.
void BattleCharWork::setFollowOffset(float distance, float angle) {
    followDistance = distance;
    followAngle = angle;
}

// Every failed check returns before anything is allocated, so follower stays null and a later call
// can try again. On success the follower is set up, placed and shown before the call ends.
void BattleCharWork::createFollowChar(std::uint16_t id, float distance, float angle) {
    if (follower != nullptr) {
        frameworkLog(2, "createFollowChar():既に作成されています。\n");
        return;
    }
    if (battle == nullptr) {
        frameworkLog(2, "createFollowChar():m_battleProcにデータが入っていません。\n");
        return;
    }
    FieldMap* field = battle->fieldMap;
    std::uint16_t modelId = id;
    // An id in this range is relative, and the owner's model turns it into a map id. modelId then
    // finds the model, while id becomes that character's icon id for the name and status rows. If
    // no such character is found, id stays as given.
    if (CharWork::isChrId3020Range(id)) {
        modelId = chara != nullptr ? chara->mapRelativeId(id) : kNoCharacter;
        if (const CharWork* named = field != nullptr && modelId != kNoCharacter ? field->findChara(modelId) : nullptr) {
            id = named->getIconChrId();
        }
    }
    const KX3App* app = getApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const NameTableData* nameRow = names != nullptr ? names->find(id) : nullptr;
    if (nameRow == nullptr) {
        frameworkLog(2, "createFollowChar():t_nameにデータが登録されていません。(chrid:%d)\n", static_cast<int>(id));
        return;
    }
    // app needs no second null test, since a name row can only have come from it.
    const StatusTable* statuses = app->getTables().status;
    const StatusData* row = statuses != nullptr ? statuses->find(id) : nullptr;
    if (row == nullptr) {
        frameworkLog(2, "createFollowChar():t_statusにデータが登録されていません。(chrid:%d)\n", static_cast<int>(id));
        return;
    }
    // A character already on the map is reused, and a new one is made only when none is found.
    // Without a field the follower has no model at all, which is why the later steps test for it.
    CharWork* model = field != nullptr && modelId != kNoCharacter ? field->findChara(modelId) : nullptr;
    bool made = false;
    if (model == nullptr && field != nullptr) {
        model = field->createChara(nameRow->m_model.c_str(), nameRow->m_name.c_str(), id,
                                   Vector3(kFollowerParkedX, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f),
                                   Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0.0f, 0, 1, 3, 8, true, 0, false);
        if (model != nullptr) {
            made = true;
            if (!nameRow->m_animationScript.empty()) {
                (void)model->loadAniScript(nameRow->m_animationScript.c_str(), false, false);
            }
            // Keeps the two ids apart on the new model: the one used for the table rows as icon
            // id, the map's one as character id.
            if (modelId != kNoCharacter) {
                model->m_iconChrId = id;
                model->m_chrId = modelId;
            }
        }
    }
    auto* follow = new BattleCharWork(battle);
    // Linked before the setup, as placeFollower and showFollower below reach the new fighter
    // through this pointer.
    follower = follow;
    follow->followOwner = this;
    follow->chara = model;
    // Records whether the model was made here or borrowed from the map.
    follow->createdByBattle = made ? kFieldModel : kBankModel;
    if (model != nullptr) {
        model->m_battleWork = follow;
    }
    // A row without an enemy level gives level 1 instead of 0.
    const auto level = static_cast<std::uint16_t>(row->enemyLevel() != 0 ? row->enemyLevel() : 1);
    battle->setupCharFromScript(follow, nullptr, *row, level, 1.0f, false);
    follow->baseScale = 1.0f;
    if (model != nullptr) {
        model->m_effectScale = row->paramFloat(StatusData::kEffectScale);
        // The shadow is the model's diameter times the row's factor: radius 0.5 with factor 1.5
        // gives 1.5.
        model->m_shadowSize = model->getRadius() * 2.0f * row->paramFloat(StatusData::kShadowFactor);
    }
    // Must come before placeFollower, which reads the offset.
    follow->setFollowOffset(distance, angle);
    placeFollower();
    showFollower();
}

// Needs a follower; placeFollower tests for it first. The reach is the follower's effect scale
// plus its distance, laid off from the owner's rotation at the owner's height. With scale 1,
// distance 1 and no rotation, angle 0 puts it 2 along +z and a quarter turn 2 along +x. The
// returned angle is the owner's facing, without the follow angle.
void BattleCharWork::followerPlacement(Vector3& position, float& angle) const {
    const BattleCharWork* follow = follower;
    const float reach = follow->getCharData().paramFloat(StatusData::kEffectScale) + follow->followDistance;
    const float turn = (chara != nullptr ? chara->getRotation().getY() : 0.0f) + follow->followAngle;
    const Vector3 offset(reach * std::sin(turn), 0.0f, reach * std::cos(turn));
    position = getPosition() + offset;
    angle = facing;
}

void BattleCharWork::placeFollower() {
    if (follower == nullptr) {
        return;
    }
    Vector3 at(0.0f, 0.0f, 0.0f);
    float angle = 0.0f;
    followerPlacement(at, angle);
    if (follower->chara != nullptr) {
        // Movement is stopped before the jump and again after the turn, so that no earlier walk
        // pulls the model off its new place.
        follower->chara->stopMove();
        follower->chara->setPosition(at);
    }
    follower->setDirection(angle, true);
    if (follower->chara != nullptr) {
        follower->chara->stopMove();
    }
}

void BattleCharWork::showFollower() {
    if (follower == nullptr) {
        return;
    }
    if (follower->chara != nullptr) {
        follower->chara->activate(false);
        follower->chara->clearFlags(kModelKept, false);
    }
    // Shown but not yet following: appearFollower or setFollowing(true) turns that on.
    follower->workFlags = (follower->workFlags | kShownDirectly) & ~kFollowing;
}

void BattleCharWork::hideFollower() {
    if (follower == nullptr) {
        return;
    }
    if (follower->chara != nullptr) {
        follower->chara->deactivate(false);
        follower->chara->setFlags(CharWork::kFlagHidden);
    }
    // kFollowing is left as it is. With the direct flag gone, the next appearFollower plays its
    // animation again.
    follower->workFlags &= ~kShownDirectly;
}

void BattleCharWork::appearFollower() {
    if (follower == nullptr) {
        return;
    }
    if (follower->chara != nullptr) {
        follower->chara->activate(false);
        follower->chara->clearFlags(kModelKept, false);
    }
    // Placed before the appear animation starts, so that it plays beside the owner and not at the
    // old spot.
    placeFollower();
    if ((follower->workFlags & kShownDirectly) != 0) {
        follower->workFlags |= kFollowing;
        if (follower->chara != nullptr) {
            follower->chara->clearFlags(kModelKept, false);
        }
        return;
    }
    if (follower->chara != nullptr) {
        char name[64];
        formFunction(*follower, "AniBtlAppear", name, sizeof name);
        playOnThread1(follower->chara, name);
    }
    follower->workFlags &= ~kErased;
}

void BattleCharWork::eraseFollower() {
    if (follower == nullptr) {
        return;
    }
    // A directly shown follower stays in view here and merely stops following.
    if ((follower->workFlags & kShownDirectly) != 0) {
        follower->workFlags &= ~kFollowing;
        return;
    }
    // An inactive model gets no erase animation, but the follower is still marked as erased below.
    if (follower->chara != nullptr && !follower->chara->hasFlags(CharWork::kFlagInactive)) {
        char name[64];
        formFunction(*follower, "AniBtlErase", name, sizeof name);
        playOnThread1(follower->chara, name);
    }
    follower->workFlags |= kErased;
}

void BattleCharWork::setFollowing(bool on) {
    if (follower != nullptr) {
        follower->workFlags = on ? follower->workFlags | kFollowing : follower->workFlags & ~kFollowing;
    }
}

void BattleCharWork::resetFollowerTint() {
    if (follower == nullptr) {
        return;
    }
    // The tint's own fade belongs to the condition look; over 0.01 s it
    // stands at white by the next frame.
    if (follower->magicWork != nullptr) {
        // The stored tint and the model's colour are separate values, so both are set to white.
        for (float& channel : follower->magicWork->tint) {
            channel = 1.0f;
        }
    }
    if (follower->chara != nullptr) {
        follower->chara->setColor(Vector4(1.0f, 1.0f, 1.0f, 1.0f), kTintSeconds, 0);
    }
}
