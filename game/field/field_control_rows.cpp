/*
 * Tells scripts' field control which kind of mount the player rides and clears loose horses and
 * bikes from around the player. Both functions start from the field's player mount pointer: one
 * classifies it, the other stops at once while it is set. The clearing walks the field's
 * characters by index and tests flags, kind and attachment before it measures any distance.
 */
#include "game/field/field_control_rows.h"

#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace FieldControlRows {

namespace {

constexpr std::uint32_t kHidden = 0x1;
// Compared with a squared distance, so no root is taken: a mount 2 units off in x and z gives 8
// and is cleared, one exactly 3 units off gives 9 and stays.
constexpr float kClearRadiusSquared = 9.0f;

// Looks through the first character's own attachments, so the link is one-way and the caller has
// to ask in both directions.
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
    // A mount that is neither horse nor bike gives 0, the same answer as on foot.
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

}  // namespace FieldControlRows
