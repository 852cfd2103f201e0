// The link status page: for the character in the selector, the link status
// panel with its pages and the link abilities its link levels open, in two
// columns that slide when the character changes.
#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/ui/ui_link_status.h"
#include "game/ui/ui_sprite.h"

namespace {

// These are entries of m_uiPanels. What slides exists twice: columns 117 and 118, and ability
// panels 120 and 121, the lower number for the character being left and the higher for the one now
// shown. The status panel exists once.
constexpr std::uint32_t kPageRoot = 116;
constexpr std::uint32_t kLeavingColumn = 117;
constexpr std::uint32_t kStatusPanel = 119;
constexpr std::uint32_t kLeavingAbilities = 120;
constexpr std::uint32_t kAbilities = 121;
constexpr std::uint32_t kActionPage = 3;
constexpr std::uint16_t kSePage = 35006;
constexpr float kColumnSlide = 0.2f;

// An empty entry and a widget of another type both come back as null, so callers test the result
// before use.
UIItem_LinkAbility* abilities(CampMenu& menu, std::uint32_t entry) {
    return dynamic_cast<UIItem_LinkAbility*>(menu.m_uiPanels[entry]);
}

UIItem_LinkStatus* status(CampMenu& menu) { return dynamic_cast<UIItem_LinkStatus*>(menu.m_uiPanels[kStatusPanel]); }

// The two strips that sweep in with a new character or page.
void sweepStrips(CampMenu& menu, float firstFrom, float thirdFrom) {
    struct Sweep {
        UIItem_Sprite* strip;
        float fromX, toX, y;
    };
    // The strips run along x in opposite directions at a fixed y. A character change starts them
    // at 560 and 1360, so they travel 436 to the left and 430 to the right; a page change starts
    // at 360 and 1560 for a shorter sweep.
    const Sweep sweeps[2] = {{menu.m_uiDecoration[0][0], firstFrom, 124.0f, 804.0f},
                             {menu.m_uiDecoration[0][2], thirdFrom, 1790.0f, 148.0f}};
    for (const Sweep& sweep : sweeps) {
        if (sweep.strip == nullptr) {
            continue;
        }
        sweep.strip->show();
        // The zero-time calls set the starting place and opacity, and the timed calls run from
        // there. Without them a repeated sweep would begin where the last one ended.
        sweep.strip->moveTo(sweep.fromX, sweep.y, 0.0f, 0);
        sweep.strip->moveTo(sweep.toX, sweep.y, kColumnSlide, 3);
        sweep.strip->fadeTo(0.0f, 0.0f, 0);
        sweep.strip->fadeTo(1.0f, kColumnSlide, 3);
    }
}

}  // namespace

// The leaving column takes over the character and cursor that the current column shows, then the
// current column and the status panel get the new character.
void CampMenu::showLinkCharacter(std::int16_t id) {
    UIItem_LinkAbility* leaving = abilities(*this, kLeavingAbilities);
    UIItem_LinkAbility* current = abilities(*this, kAbilities);
    // Read before any setCharacter call, so that the row is still the one the player sees.
    const std::int16_t formerCursor = current != nullptr ? current->selectedRow : 0;
    if (leaving != nullptr) {
        (void)leaving->setCharacter(m_shownChar);
        // The column that slides away keeps its place when its levels reach it.
        if (formerCursor >= 0 && formerCursor < leaving->m_linkMaxLv) {
            leaving->selectedRow = formerCursor;
        }
    }
    if (current != nullptr) {
        (void)current->setCharacter(id);
    }
    if (UIItem_LinkStatus* panel = status(*this)) {
        panel->setCharacter(id);
        (void)panel->setPage(panel->page);
    }
    // Set last, because the leaving column above needs the former character from this field.
    m_shownChar = id;
}

// Both columns travel the same way: backward, the old one goes from 0 to 105 while the new one
// comes from -105 to 0; forward, the signs are reversed.
void CampMenu::slideLinkColumns(bool backward) {
    UIItem* leaving = m_uiPanels[kLeavingColumn];
    UIItem* current = m_uiPanels[kLeavingColumn + 1];
    if (leaving != nullptr) {
        leaving->moveTo(0.0f, 0.0f, 0.0f, 0);
        leaving->moveTo(backward ? 105.0f : -105.0f, 0.0f, kColumnSlide, 3);
        leaving->fadeTo(1.0f, 0.0f, 0);
        leaving->fadeTo(0.0f, kColumnSlide, 3);
    }
    if (current != nullptr) {
        current->moveTo(backward ? -105.0f : 105.0f, 0.0f, 0.0f, 0);
        current->moveTo(0.0f, 0.0f, kColumnSlide, 3);
        current->fadeTo(0.0f, 0.0f, 0);
        current->fadeTo(1.0f, kColumnSlide, 3);
    }
}

void CampMenu::prepareLinkPage() {
    if (UIItem_LinkStatus* panel = status(*this)) {
        // The page number is zeroed before showLinkCharacter, which passes it on to setPage, so
        // the panel opens on page 0 whatever was shown last.
        panel->setCharacter(-1);
        panel->page = 0;
    }
    showLinkCharacter(static_cast<std::int16_t>(m_stage.selectedCharacter()));
    // Both columns get the face of m_shownChar, which the call above has just set; loading earlier
    // would show the former character.
    for (std::uint32_t entry : {kLeavingAbilities, kAbilities}) {
        if (UIItem_LinkAbility* column = abilities(*this, entry)) {
            column->portrait = loadBattleFace(m_shownChar);
        }
    }
    m_stage.placeCursorOn(m_uiPanels[kAbilities], 0.0f, 0.0f, 0.0f, 2, true);
    // The first and third strip of the first set sweep in under the page,
    // turned for it; the other set's are hidden.
    if (UIItem* page = m_uiPanels[kPageRoot]) {
        const float turns[2] = {70.0f, 250.0f};
        UIItem_Sprite* const sweeping[2] = {m_uiDecoration[0][0], m_uiDecoration[0][2]};
        for (int n = 0; n < 2; ++n) {
            if (sweeping[n] != nullptr) {
                sweeping[n]->setParent(page);
                sweeping[n]->rotateTo(turns[n], 0.0f, 0);
            }
        }
    }
    sweepStrips(*this, 560.0f, 1360.0f);
    for (UIItem_Sprite* other : {m_uiDecoration[1][0], m_uiDecoration[1][2]}) {
        if (other != nullptr) {
            other->hide();
        }
    }
}

// Handles at most one input per call, in the order cancel, character, status page, cursor.
bool CampMenu::updateLinkStatusPage(float) {
    const bool busy = m_uiBusy != 0;
    UIItem_LinkAbility* current = abilities(*this, kAbilities);
    if (CampMenuFlow::cancelPressed(busy)) {
        CampMenuFlow::playSe(CampMenuFlow::kSeCancel);
        setPage(kMainPage);
        return true;
    }
    // A negative result means no change of character; 1 slides backward and other values forward.
    if (const std::int32_t slide = CampStagePages::characterSwitch(m_stage); slide >= 0) {
        showLinkCharacter(static_cast<std::int16_t>(m_stage.selectedCharacter()));
        slideLinkColumns(slide == 1);
        m_stage.placeCursorOn(current, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
        // The old face is handed to the leaving column before the current one is overwritten, so
        // one face is loaded per change.
        if (UIItem_LinkAbility* leaving = abilities(*this, kLeavingAbilities); leaving != nullptr && current != nullptr) {
            leaving->portrait = current->portrait;
        }
        if (current != nullptr) {
            current->portrait = loadBattleFace(m_shownChar);
        }
        sweepStrips(*this, 560.0f, 1360.0f);
        return true;
    }
    if (m_stage.checkInput(kActionPage, 1)) {
        UIItem_LinkStatus* panel = status(*this);
        // The page wraps round: with 3 pages, 0, 1, 2, then 0 again. With a single page there is
        // neither sound nor sweep.
        if (panel != nullptr && panel->pageCount > 1) {
            (void)panel->setPage((panel->page + 1) % panel->pageCount);
            CampMenuFlow::playSe(kSePage);
            sweepStrips(*this, 360.0f, 1560.0f);
        }
        return true;
    }
    if (current == nullptr) {
        return true;
    }
    // The order must match the cases of the switch below. The first direction found ends the loop,
    // so two held at once give one move.
    static constexpr std::uint32_t kMoves[4] = {CampMenuFlow::kPadUp, CampMenuFlow::kPadDown, CampMenuFlow::kPadLeft,
                                                CampMenuFlow::kPadRight};
    for (std::uint32_t n = 0; n < 4; ++n) {
        if (CampMenuFlow::padRepeated(kMoves[n])) {
            CampMenuFlow::playSe(CampMenuFlow::kSeCursor);
            switch (n) {
                case 0: current->cursorUp(); break;
                case 1: current->cursorDown(); break;
                case 2: current->cursorFirst(); break;
                default: current->cursorLast(); break;
            }
            m_stage.placeCursorOn(current, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
            break;
        }
    }
    return true;
}
