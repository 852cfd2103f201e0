// The field map's side of the scene script's creation and placement
// commands: the field monsters put to rest as a group, and the plain
// townspeople let go with the stage table reset.
#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/script/support_routines.h"

void FieldMap::disableMonsters() {
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* c = getCharacter(n);
        if (c == nullptr || c->getKind() != CharWork::kRoleMonster || c->hasFlags(CharWork::kFlagInactive)) {
            continue;
        }
        // The defeated bit: entry hides it again, distance brings it back.
        c->m_charFlags2 |= CharWork::kFlags2Defeated;
        setChrFlags(c, 0x60);
        frameworkLog(2, "disableMonsters %d %s\n", static_cast<int>(c->getId()), c->getName());
    }
}

void FieldMap::releaseStageCharacters() {
    // From the last to the first: a release takes the character out of the list.
    for (std::uint32_t n = getCharacterCount(); n-- > 0;) {
        CharWork* c = getCharacter(n);
        if (c == nullptr || c->isHorse() || c->isBike() || c->getKind() != CharWork::kRoleOrdinary ||
            c->hasFlags(0x4000000) || CharWork::isChrId3400Range(c->getId())) {
            continue;
        }
        if (c->isMoving()) {
            c->stopMove();
        }
        for (std::int32_t t = 0; t < static_cast<std::int32_t>(CharWork::kThreadCount); ++t) {
            c->stopScriptThread(t);
        }
        releaseCharacter(c);
    }
    resetStageRecord(m_characters.stage);
}

void FieldMap::setStageSize(float scale, float height, float radius) {
    m_characters.stage.scale = scale;
    m_characters.stage.height = height;
    m_characters.stage.radius = radius;
}
