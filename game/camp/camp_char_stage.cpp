// The character stage as it is made and destroyed with its owner; what it
// does comes with the camp menu (game/camp/menu).
#include "game/camp/camp_char_stage.h"

CampCharStage::CampCharStage() {
    for (auto& character : m_equipSnapshot) {
        for (std::uint16_t& item : character) {
            item = kEmptySlot;
        }
    }
}

CampCharStage::~CampCharStage() {
    (void)m_pendingModels.reset();
    (void)m_campChars.reset();
    for (std::uint32_t n = 0; n < m_textLines.count(); ++n) {
        delete[] m_textLines[n];
    }
    (void)m_textLines.reset();
}
