// The field state every menu over the field saves when it opens and gives
// back when it closes; the help menu's step with its installed pages.
#include "game/camp/field_menu_host.h"
#include "game/camp/field_menus.h"

namespace {

// The field-state bits an open menu sets: a menu is up, the HUD hides.
constexpr std::uint32_t kMenuStateBits = 0x2 | 0x10;

HelpMenu::Maker s_helpMenuMaker = nullptr;
PauseMenu::Maker s_pauseMenuMaker = nullptr;
NoteMenu::Maker s_noteMenuMaker = nullptr;

}  // namespace

void FieldMenuBase::clearSavedState() {
    m_savedStateFlags = 0;
    m_savedModeWord = 0;
    m_pausedByMenu[0] = 0;
    m_pausedByMenu[1] = 0;
}

void FieldMenuBase::beginMenu(FieldMenuHost& host) {
    host.setNowLoadingMode(0);
    m_savedModeWord = host.getModeWord();
    host.setModeWord(0);
    m_savedStateFlags = host.getStateFlags();
    host.setStateFlags(m_savedStateFlags | kMenuStateBits);
    host.stopPartyChatter();
    if (!host.isFieldPaused()) {
        m_pausedByMenu[0] = 1;
        host.pauseField();
    }
    host.closeFieldPrompts();
    host.setNoMenuOpen(false);
    host.latchInput();
}

void FieldMenuBase::endMenu(FieldMenuHost& host) {
    host.setModeWord(m_savedModeWord);
    host.setStateFlags(m_savedStateFlags);
    m_savedStateFlags = 0;
    if (m_pausedByMenu[0] != 0) {
        host.resumeField();
    }
    host.setNoMenuOpen(true);
}

void HelpMenu::setMaker(Maker maker) { s_helpMenuMaker = maker; }

HelpMenu* HelpMenu::make() { return s_helpMenuMaker != nullptr ? s_helpMenuMaker() : new HelpMenu(); }

void PauseMenu::setMaker(Maker maker) { s_pauseMenuMaker = maker; }

PauseMenu* PauseMenu::make() { return s_pauseMenuMaker != nullptr ? s_pauseMenuMaker() : new PauseMenu(); }

void NoteMenu::setMaker(Maker maker) { s_noteMenuMaker = maker; }

NoteMenu* NoteMenu::make() { return s_noteMenuMaker != nullptr ? s_noteMenuMaker() : new NoteMenu(); }
