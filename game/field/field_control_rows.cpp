#include "game/field/field_control_rows.h"

#include <cmath>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

using Zizuz::Math::Vector3;

namespace FieldControlRows {

namespace {

constexpr std::uint32_t kHidden = 0x1;
constexpr float kClearRadiusSquared = 9.0f;
constexpr std::uint16_t kFieldMask = CharWorld::kGroundMask | CharWorld::kWallMask;

bool attachedTo(const CharWork& character, const CharWork& other) {
    for (std::uint32_t n = 0; n < character.getAttachedCharaCount(); ++n) {
        if (character.getAttachedChara(n, nullptr) == &other) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::int32_t getMountKind(const FieldMap& field) {
    const CharWork* mount = field.m_playerMount;
    if (mount == nullptr) {
        return 0;
    }
    return mount->isHorse() ? 1 : mount->isBike() ? 2 : 0;
}

void clearMountsNearPlayer(FieldMap& field) {
    CharWork* player = field.getPlayerChara();
    if (player == nullptr || field.m_playerMount != nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < field.getCharacterCount(); ++n) {
        CharWork* character = field.getCharacter(n);
        if (character == nullptr || character == player || (character->getFlags() & kHidden) != 0 ||
            !(character->isHorse() || character->isBike()) || attachedTo(*character, *player) ||
            attachedTo(*player, *character)) {
            continue;
        }
        const Zizuz::Math::Vector3 apart = character->getPosition() - player->getPosition();
        if (Zizuz::Math::dot(apart, apart) < kClearRadiusSquared) {
            frameworkLog(1, "■%s(%d) がプレイヤーの再配置場所にいるので消しました。\n", character->getDisplayName(),
                         character->getId());
            character->deactivate(true);
        }
    }
}

void placeCompanion(FieldMap& field, CharWork& companion) {
    field.m_characters.companionId = companion.getId();
    companion.activate(false);
    CharWork* player = field.getPlayerChara();
    if (player == nullptr || player == &companion) {
        return;
    }
    const Vector3 at = player->getPosition();
    const float yaw = player->getRotationY();
    Vector3 behind(-0.3f, 0.0f, -1.0f);
    rotateAroundY(behind, yaw);
    Vector3 spot = at + behind;
    CharGroundHit hit;
    if (CharPhysics::rayTest(at + Vector3(0.0f, 0.3f, 0.0f), spot, kFieldMask, hit)) {
        spot = at - Vector3(0.15f, 0.0f, 0.5f);
    }
    float facing = yaw;
    if (const ObjectBase* target = field.m_attackTarget; target != nullptr) {
        const Vector3 towards = target->getPosition() - spot;
        facing = std::atan2(towards.getX(), towards.getZ());
    }
    const float position[3] = {spot.getX(), spot.getY(), spot.getZ()};
    companion.placeForScript(position, facing, true);
}

}  // namespace FieldControlRows
