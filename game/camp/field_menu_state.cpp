// The field state every menu over the field saves when it opens and gives
// back when it closes; the menus' makers; the reader's book names.
#include <cstring>

#include "engine/core/log.h"
#include "game/camp/field_menu_host.h"
#include "game/camp/field_menus.h"

namespace {

// The field-state bits an open menu sets: a menu is up, the HUD hides.
constexpr std::uint32_t kMenuStateBits = 0x2 | 0x10;

HelpMenu::Maker s_helpMenuMaker = nullptr;
PauseMenu::Maker s_pauseMenuMaker = nullptr;
NoteMenu::Maker s_noteMenuMaker = nullptr;
ShopMenu::Maker s_shopMenuMaker = nullptr;
PartySelectMenu::Maker s_partySelectMenuMaker = nullptr;

// Copies at most capacity - 1 bytes; false when the text did not fit.
bool copyBounded(char* out, std::size_t capacity, const char* text) {
    const char* from = text != nullptr ? text : "";
    std::size_t length = 0;
    while (length + 1 < capacity && from[length] != '\0') {
        ++length;
    }
    std::memcpy(out, from, length);
    out[length] = '\0';
    return from[length] == '\0';
}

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

void ShopMenu::setMaker(Maker maker) { s_shopMenuMaker = maker; }

void PartySelectMenu::setMaker(Maker maker) { s_partySelectMenuMaker = maker; }

PartySelectMenu* PartySelectMenu::make() {
    return s_partySelectMenuMaker != nullptr ? s_partySelectMenuMaker() : new PartySelectMenu();
}

ShopMenu* ShopMenu::make() { return s_shopMenuMaker != nullptr ? s_shopMenuMaker() : new ShopMenu(); }

bool NoteMenu::keepBookNames(const char* scriptName, const char* secondName) {
    const bool whole = copyBounded(m_bookScript, sizeof m_bookScript, scriptName);
    // The script name becomes a file name in the book folder: it may
    // neither climb out of it nor name a folder.
    const bool inFolder = std::strchr(m_bookScript, '/') == nullptr && std::strchr(m_bookScript, '\\') == nullptr &&
                          std::strstr(m_bookScript, "..") == nullptr;
    if (!whole || !inFolder || m_bookScript[0] == '\0') {
        Zizuz::logPrintf(1, "本スクリプト名が使えません [%.*s]\n", static_cast<int>(kBookNameLength), m_bookScript);
        clearBookNames();
        return false;
    }
    // The second name only labels the book: a long one is cut.
    (void)copyBounded(m_bookSecondName, sizeof m_bookSecondName, secondName);
    return true;
}
