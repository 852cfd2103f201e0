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

void UIBtlCutIn::setPhase(std::int32_t phase) {
    switch (phase) {
        case 7:
        case 10:
        case 15:
        case 18:
        case 21:
        case 26:
            state = 0;
            return;
        case 23:
            state = 25;
            return;
        default:
            state = phase;
            return;
    }
}
