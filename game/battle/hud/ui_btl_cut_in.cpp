#include "game/battle/hud/ui_btl_cut_in.h"

#include "game/battle/battle_char_work.h"

bool UIBtlCutIn::addFace(std::uint16_t id, std::int32_t kind) {
    if (m_faceCount == kFaceCapacity) {
        return false;
    }
    m_faces[m_faceCount++] = {id, kind};
    return true;
}

bool UIBtlCutIn::addChar(const BattleCharWork* character) {
    return character != nullptr && addFace(character->getCharId(), 0);
}
