// The camp menu's main page: the row of eight entries leading to the pages,
// the notebook shortcut, the quit question, the way up into the member row
// with the leader change, and the member-group frames drawn over it.
#include <cmath>
#include <cstdio>

#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/ui_camp_button.h"
#include "game/draw/three_slice.h"
#include "game/field/field_map.h"
#include "game/tables/character_tables.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_sprite.h"

namespace {

using namespace CampMenuFlow;

constexpr float kPi = 3.141592f;
// Subtracted from 861 in placeMainIcons, so a larger value lifts the entry: entry 0 lands at 861 -
// 41 = 820 and entry 4 at 861, which makes the row sag in the middle. Like kRowTilt it is indexed
// by entry, so a change in the number of entries needs both tables changed.
constexpr float kRowDrop[CampMenu::kMainEntries] = {41, 20, 9, 1, 0, 2, 11, 26};
constexpr float kRowTilt[CampMenu::kMainEntries] = {-9, -6, -4, -1, 1, 4, 6, 9};
constexpr std::uint16_t kNotebookBarredFlag = 856;
constexpr std::int32_t kQuitText = 236;
// Answers move state 1 of getMemberMoveState; the next text answers state 2. Both go through
// showMessage, which formats the member's name into them.
constexpr std::int32_t kMayNotLeadText = 244;
constexpr std::int32_t kNotFrontText = 245;
// Decides in renderGroupFrames where the third group's members are counted: team list 9 when set,
// the members' menu flags when not.
constexpr std::uint32_t kOtherTeamFlag = 897;

// Null for an entry outside the loaded icons, so callers can loop over kMainEntries even when
// fewer icons exist. The callers here test the result or hand it on as it is.
UIItem* iconOf(CampMenu& menu, std::int32_t entry) {
    return entry >= 0 && entry < static_cast<std::int32_t>(menu.m_uiMainIcons.count())
               ? reinterpret_cast<UIItem*>(menu.m_uiMainIcons[entry])
               : nullptr;
}

// The message is built in a local buffer whose size is passed to formatText, and the result of
// showing it is dropped.
void showMessage(KX3App& app, std::int32_t text, std::uint16_t id) {
    char message[256];
    CampMenuFlow::formatText(message, sizeof message, text, CampMenuFlow::displayName(id));
    (void)app.showSystemMessage(message, 3, true);
}

}  // namespace

// Puts the main page's elements at their starting state and begins their entrance. Each animated
// element first gets a call with time 0, which sets the start value, then one with the real time;
// swapping the two would leave it at the start value.
void CampMenu::layoutMainMenu(float time) {
    if (m_uiRoot != nullptr) {
        m_uiRoot->show();
        m_uiRoot->fadeTo(0.0f, 0.0f, 0);
        m_uiRoot->fadeTo(1.0f, time, 0);
    }
    // The bar rises by 1221 - 741 = 480 units while it fades in. The help text below makes the
    // same climb, 690 to 210, over the same time, so the two move as one.
    if (m_uiHelpBar != nullptr) {
        m_uiHelpBar->show();
        m_uiHelpBar->fadeTo(0.0f, 0.0f, 0);
        m_uiHelpBar->fadeTo(1.0f, time, 2);
        m_uiHelpBar->moveTo(0.0f, 1221.0f, 0.0f, 0);
        m_uiHelpBar->moveTo(0.0f, 741.0f, time, 2);
    }
    if (m_uiPageTitle != nullptr) {
        m_uiPageTitle->show();
    }
    if (m_uiHelp != nullptr) {
        reinterpret_cast<UIItem*>(m_uiHelp)->show();
        reinterpret_cast<UIItem*>(m_uiHelp)->fadeTo(0.0f, 0.0f, 0);
        reinterpret_cast<UIItem*>(m_uiHelp)->fadeTo(1.0f, time, 2);
        reinterpret_cast<UIItem*>(m_uiHelp)->moveTo(100.0f, 690.0f, 0.0f, 0);
        reinterpret_cast<UIItem*>(m_uiHelp)->moveTo(100.0f, 210.0f, time, 2);
    }
    if (m_uiCaption != nullptr) {
        reinterpret_cast<UIItem*>(m_uiCaption)->show();
        reinterpret_cast<UIItem*>(m_uiCaption)->fadeTo(0.0f, 0.0f, 0);
        reinterpret_cast<UIItem*>(m_uiCaption)->fadeTo(1.0f, time, 2);
    }
    for (UIItem* item : {static_cast<UIItem*>(m_uiPageBar), static_cast<UIItem*>(m_uiClockIcon),
                         static_cast<UIItem*>(m_uiCounterIcon), m_uiCursor}) {
        if (item != nullptr) {
            item->show();
        }
    }
    // Both bars are shown but left at alpha 0, with no fade-in here. placeMainIcons copies its
    // icons' alpha from these bars, so the icons stay invisible until something else fades a bar
    // in.
    for (UIItem* bar : {static_cast<UIItem*>(m_uiHeader), static_cast<UIItem*>(m_uiFooter)}) {
        if (bar != nullptr) {
            bar->show();
            bar->fadeTo(0.0f, 0.0f, 0);
        }
    }
    // Spreads the entries over an arc 6.25 degrees apart, from 248 to 291.75, flattened by a
    // horizontal stretch of 3.5. Entry 0 gets cos 248 = -0.375 and sin 248 = -0.927, so about x
    // 567, y 766. Screen y grows downwards, hence the minus before the sine. m_wheelAngle divides
    // the distance from 270 by the same stretch: (248 - 270) / 3.5 + 270 = 263.7.
    for (std::int32_t i = 0; i < kMainEntries; ++i) {
        const float angle = 248.0f + 6.25f * static_cast<float>(i);
        const float theta = angle * kPi / 180.0f;
        m_wheelX[i] = 960.0f + 300.0f * 3.5f * std::cos(theta);
        m_wheelY[i] = 488.0f - 300.0f * std::sin(theta);
        m_wheelAngle[i] = (angle - 270.0f) / 3.5f + 270.0f;
        // The wheel points are centres and the icon is placed by its corner, hence the 50 taken
        // off both axes. The wheel values above are stored even when the icon is missing.
        if (UIItem* icon = iconOf(*this, i)) {
            icon->moveTo(m_wheelX[i] - 50.0f, m_wheelY[i] - 50.0f, 0.0f, 0);
            icon->scaleTo(1.0f, 1.0f, 0.0f, 0);
            icon->rotateTo(angle + 90.0f, 0.0f, 0);
            icon->fadeTo(0.0f, 0.0f, 0);
        }
    }
    // 4.712388 is three quarters of a turn, where the cosine is practically 0, so this is the
    // arc's lowest point, (960, 788). placeMainIcons sets the sub-page icon relative to its y.
    m_wheelBottom[0] = 960.0f + 1050.0f * std::cos(4.712388f);
    m_wheelBottom[1] = 488.0f + 300.0f;
    if (m_uiCursor != nullptr) {
        m_uiCursor->fadeTo(0.0f, 0.0f, 0);
    }
    m_swapBlink = 0.0f;
}

// Sets positions and alphas directly, every call with time 0, so it has to run again whenever the
// bars move or fade. On the main page it lays out the whole row; on any other page it leaves a
// single icon visible.
void CampMenu::placeMainIcons() {
    const std::int32_t count = static_cast<std::int32_t>(m_uiMainIcons.count());
    if (m_page == kMainPage) {
        // The row takes its alpha from the header, so fading the header fades all entries with it.
        // Without a header the entries are fully opaque.
        const float barAlpha = m_uiHeader != nullptr ? m_uiHeader->getWorldAlpha(false) : 1.0f;
        for (std::int32_t i = 0; i < kMainEntries && i < count; ++i) {
            UIItem* icon = iconOf(*this, i);
            UIItem* plate = i < static_cast<std::int32_t>(m_uiMainButtons.count())
                                ? reinterpret_cast<UIItem*>(m_uiMainButtons[i])
                                : nullptr;
            if (icon == nullptr || plate == nullptr) {
                continue;
            }
            // Entries stand 120 apart from 540 to 1380, which centres the row on 960.
            const float x = 540.0f + 120.0f * static_cast<float>(i);
            const float y = 861.0f - kRowDrop[i];
            // The target colour is read, not the current one, so the plate takes the final colour
            // at once even while the icon's own colour is still changing.
            const auto colour = icon->getColorValue().target;
            // An entry has two images, and just one may be visible: the plate for the entry under
            // the cursor, the icon for the others. Each branch therefore fades out the image it
            // does not use, or the old one would remain when the cursor moves on.
            if (i == m_mainCursor) {
                plate->moveTo(x - 72.5f, y - 28.0f, 0.0f, 0);
                plate->rotateTo(kRowTilt[i], 0.0f, 0);
                plate->colorTo(colour.getX(), colour.getY(), colour.getZ(), colour.getW(), 0.0f, 0);
                plate->fadeTo(barAlpha, 0.0f, 0);
                const auto add = icon->getAddColor();
                plate->addColorTo(add.getX(), add.getY(), add.getZ(), add.getW(), 0.0f, 0);
                icon->fadeTo(0.0f, 0.0f, 0);
            } else {
                icon->moveTo(x - 50.0f, y, 0.0f, 0);
                icon->rotateTo(kRowTilt[i], 0.0f, 0);
                icon->fadeTo(barAlpha, 0.0f, 0);
                plate->fadeTo(0.0f, 0.0f, 0);
            }
        }
        return;
    }
    // Page numbers start at 1 and icons at 0. Page 3 gives icon 2, a page above 8 gives the last
    // icon, 7, and page 0 gives -1, which is raised to 0.
    std::int32_t shown = (m_lastSubPage < 8 ? m_lastSubPage : 8) - 1;
    shown = shown < 0 ? 0 : shown;
    const float barY = m_uiFooter != nullptr ? m_uiFooter->getWorldPosition(true, true).getY() : 836.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        UIItem* icon = iconOf(*this, i);
        if (icon == nullptr) {
            continue;
        }
        if (i == shown) {
            // Follows the footer: with m_wheelBottom[1] at 788 the sum comes to barY + 2, so 838
            // at the default height of 836. The x is 960 less half of the icon's 100 units.
            icon->moveTo(910.0f, barY + m_wheelBottom[1] - 836.0f - 50.0f + 100.0f, 0.0f, 0);
            icon->rotateTo(0.0f, 0.0f, 0);
            icon->fadeTo(m_uiFooter != nullptr ? m_uiFooter->getWorldAlpha(false) : 1.0f, 0.0f, 0);
            icon->addColorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
        } else {
            icon->fadeTo(0.0f, 0.0f, 0);
        }
    }
    // The plates belong to the main page's cursor entry, so none may stay visible on a sub-page.
    for (std::uint32_t i = 0; i < m_uiMainButtons.count(); ++i) {
        if (m_uiMainButtons[i] != nullptr) {
            reinterpret_cast<UIItem*>(m_uiMainButtons[i])->fadeTo(0.0f, 0.0f, 0);
        }
    }
}

// Gives each shown member's name plate its place and character. Panels are sorted separately from
// the members, so the plate is found through m_panelOfMember; layoutMemberRow has to have filled
// that for the current m_membersShown, or names land on the wrong figures.
void CampMenu::placeNamePlates() {
    const std::uint32_t shown = m_membersShown.count();
    const bool large = shown >= 8;
    for (std::uint32_t i = 0; i < shown && i < kRowPanels; ++i) {
        const std::uint16_t id = m_membersShown[i];
        if (id == 0xFFFF) {
            continue;
        }
        const std::uint32_t panel = m_panelOfMember[i];
        UIItem* name = panel < m_uiCharImageNames.count() ? m_uiCharImageNames[panel] : nullptr;
        if (name == nullptr) {
            continue;
        }
        // The offset is divided by the row's scale before it moves the plate, and layoutMemberRow
        // uses the same formula. Change both together, or the names jump between a layout and the
        // next update.
        const float o = rowOffset(id, large);
        const float x = shown == 1 ? 1152.0f : 786.6f;
        name->moveTo(x, 1073.28f - o / (large ? kLargeScale : kSmallScale), 0.0f, 0);
        if (auto* status = dynamic_cast<UIItem_CharStatus*>(name)) {
            status->charId = static_cast<std::int16_t>(id);
        }
    }
}

// Switches bit 0x80 on every name plate and on the two plates used by markMember, leaving their
// other option bits alone. updateMainPage turns it on when the member row is entered and off when
// it is left.
void CampMenu::setNameMode(bool on) {
    auto apply = [on](UIItem* item) {
        if (auto* status = dynamic_cast<UIItem_CharStatus*>(item)) {
            status->optionBits = static_cast<std::uint16_t>(on ? (status->optionBits | 0x80u) : (status->optionBits & ~0x80u));
        }
    };
    for (std::uint32_t n = 0; n < m_uiCharImageNames.count(); ++n) {
        apply(m_uiCharImageNames[n]);
    }
    apply(m_uiPortraitStatus[0]);
    apply(m_uiPortraitStatus[1]);
}

// Choosing the present leader again does nothing, so m_leaderChanged is set only by a real change.
// m_active is 0 while the field takes the new leader and returns to 1 at the end, also when there
// is no field.
void CampMenu::setLeader(std::int16_t id) {
    if (id == m_leader) {
        return;
    }
    m_active = 0;
    m_leaderChanged = 1;
    m_leader = id;
    KX3App* app = CampMenuFlow::app();
    FieldMap* map = CampMenuFlow::field();
    // In one-person play the field keeps its own leader (its Infinity
    // record), which the close applies.
    if (map != nullptr) {
        if (app != nullptr && app->hasAltPartyList()) {
            map->setAltLeaderChrId(static_cast<std::uint16_t>(id));
        } else {
            map->setPlayerChr(static_cast<std::uint16_t>(id));
        }
    }
    m_active = 1;
}

// Returns 0 if the member may become leader, 1 if the menu flags forbid it, 2 if the member is not
// in the front group and 3 for the present leader. The first match wins, so a reserve member who
// also has the flags gets 2, and the message shown is the one about the front group.
std::int32_t CampMenu::getMemberMoveState(std::uint16_t id) const {
    KX3App* app = CampMenuFlow::app();
    if (id == static_cast<std::uint16_t>(m_leader)) {
        return 3;
    }
    bool front = false;
    for (std::uint32_t n = 0; n < m_membersFront.count(); ++n) {
        front = front || m_membersFront[n] == id;
    }
    if (!front) {
        return 2;
    }
    if (app != nullptr && app->check_menu_chr_flag(id, kNoLeadFlag | kFixedFlag, -1)) {
        return 1;
    }
    return 0;
}

// Runs one step of the page and returns false only when the menu is to be left. m_pageState picks
// the part: 0 the entry row, 1 the member row, 2 the quit question. Nearly every path ends with
// placeNamePlates, because a layout may have given a member another panel.
bool CampMenu::updateMainPage(float dt) {
    (void)dt;
    KX3App* app = CampMenuFlow::app();
    FieldMap* map = CampMenuFlow::field();
    if (app == nullptr) {
        return true;
    }
    const bool busy = m_uiBusy != 0;
    const std::uint32_t shown = m_membersShown.count();
    if (m_pageState == 2) {
        // -1 means there is no answer yet and 1 confirms the quit; any other answer goes back to
        // the entry row.
        const std::int32_t answer = app->getChoiceResult(true);
        if (answer == -1) {
            placeNamePlates();
            return true;
        }
        if (answer == 1) {
            // Clears the lowest flag bit of both windows before leaving, since the page will not
            // be updated again to do it.
            app->messageWindow.m_flags &= ~0x1u;
            app->choiceMenu.m_flags &= ~0x1u;
            return false;
        }
        m_pageState = 0;
        placeNamePlates();
        return true;
    }
    if (m_pageState == 1) {
        // A running swap gets the input first. When it returns true the step is used up, so the
        // same key press cannot also move the cursor or change the leader.
        if (updateMemberSwap()) {
            return true;
        }
        const bool cancel = cancelPressed(busy);
        // Down leaves the row only while no swap is under way, but cancel gets through in any swap
        // state that updateMemberSwap lets pass.
        if (cancel || (m_swapState == 0 && padRepeated(kPadDown))) {
            playSe(cancel ? kSeCancel : kSeCursor);
            showPanelRoot();
            m_pageState = 0;
            // Must come before the cursor and scroll are reset, since their sum names the member
            // whose mark is taken off.
            markMember(0, m_memberScroll + m_memberCursor, true);
            layoutMemberRow(false, 0.25f, 0, false);
            m_memberCursor = 0;
            m_memberScroll = 0;
            m_swapHover = -1;
            setNameMode(false);
            if (m_uiPageTitle != nullptr) {
                m_uiPageTitle->show();
                m_uiPageTitle->fadeTo(0.0f, 0.0f, 0);
                m_uiPageTitle->fadeTo(1.0f, 0.2f, 2);
                m_uiPageTitle->moveTo(872.0f, 1236.0f, 0.0f, 0);
                m_uiPageTitle->moveTo(872.0f, 756.0f, 0.2f, 2);
            }
            showPageBar();
            m_stage.placeCursorOn(iconOf(*this, m_mainCursor), 0.075f, 24.0f, 0.0f, 2, true);
            placeNamePlates();
            return true;
        }
        const std::int32_t index = m_memberScroll + m_memberCursor;
        if (!busy && padPressed(kPadConfirm) && index < static_cast<std::int32_t>(shown)) {
            const std::uint16_t id = m_membersShown[index];
            // State 3, the present leader, falls to the default and gets the refusal sound without
            // a message.
            switch (getMemberMoveState(id)) {
                case 0:
                    setLeader(static_cast<std::int16_t>(id));
                    playSe(kSeDecide);
                    break;
                case 1:
                    playSe(kSeRefused);
                    showMessage(*app, kMayNotLeadText, id);
                    break;
                case 2:
                    playSe(kSeRefused);
                    showMessage(*app, kNotFrontText, id);
                    break;
                default: playSe(kSeRefused); break;
            }
            placeNamePlates();
            return true;
        }
        // The cursor walks over the front and reserve places only; the members behind them are
        // reached by scrolling. With 4 front, 2 reserve and 10 shown, the cursor runs from 0 to 5
        // and the scroll from 0 to 4, so the highest index is 5 + 4 = 9.
        const std::int32_t leading = static_cast<std::int32_t>(m_membersFront.count() + m_membersReserve.count());
        const std::int32_t last = leading - 1;
        const std::int32_t hidden = static_cast<std::int32_t>(shown) - leading;
        bool moved = false;
        if (padRepeated(kPadRight)) {
            playSe(kSeCursor);
            if (m_memberCursor < last) {
                ++m_memberCursor;
                // Set only when the cursor itself changes place. Scrolling keeps the cursor still,
                // slides the row under it and returns early.
                moved = true;
            } else if (m_memberScroll < hidden) {
                ++m_memberScroll;
                layoutMemberRow(false, 0.2f, m_memberScroll, false);
                placeNamePlates();
                return true;
            }
        } else if (padRepeated(kPadLeft)) {
            playSe(kSeCursor);
            // The mirror of moving right: the scroll is used up only once the cursor stands on the
            // first place. At scroll 0 nothing moves, though the sound has played.
            if (m_memberCursor == 0) {
                if (m_memberScroll > 0) {
                    --m_memberScroll;
                    layoutMemberRow(false, 0.2f, m_memberScroll, false);
                }
                placeNamePlates();
                return true;
            }
            --m_memberCursor;
            moved = true;
        }
        if (moved) {
            const std::int32_t member = m_memberScroll + m_memberCursor;
            const std::uint32_t panel = member >= 0 && member < static_cast<std::int32_t>(kRowPanels)
                                            ? m_panelOfMember[member]
                                            : 0;
            UIItem* name = panel < m_uiCharImageNames.count() ? m_uiCharImageNames[panel] : nullptr;
            // An index past the shown members yields 0xFFFF, the same value placeNamePlates treats
            // as an empty place.
            const std::uint16_t id = member < static_cast<std::int32_t>(shown) ? m_membersShown[member] : 0xFFFF;
            const bool large = shown >= 8;
            // Shifts the cursor by the member's own row offset, so it sits alike on figures of
            // different height. Rows of eight or more use 0.9 here and larger distances below.
            const float d = large ? rowOffset(id, true) * 0.9f : rowOffset(id, false) * kSmallScale;
            if (UIItem* cursor = m_stage.slot(CampCharStage::kCursor); cursor != nullptr && name != nullptr) {
                const auto at = name->getCursorPosition();
                cursor->moveTo(at.getX() + (shown > 7 ? -318.0f : -248.0f),
                               at.getY() + d - (shown > 7 ? 555.0f : 435.0f), 0.075f, 2);
            }
            // Time 0 rebuilds the row at once, without a slide, since the panels have not changed
            // place.
            layoutMemberRow(false, 0.0f, m_memberScroll, false);
        }
        placeNamePlates();
        return true;
    }
    // State 0: the entry row.
    if (m_uiCursor != nullptr) {
        m_uiCursor->fadeTo(0.0f, 0.0f, 0);
    }
    if (cancelPressed(busy)) {
        playSe(kSeCancel);
        // Without the ask bit, cancel leaves the menu directly; with it, the question is opened
        // and state 2 waits for the answer.
        if ((m_openFlags & static_cast<std::uint32_t>(kAskBeforeQuit)) == 0) {
            return false;
        }
        app->showYesNo(getSystemText(kQuitText), true, 3, false, nullptr, nullptr, -1.0f);
        m_pageState = 2;
        placeNamePlates();
        return true;
    }
    if (confirmPressed(busy)) {
        const std::int32_t entry = m_mainCursor;
        // A set bit bars its entry: the cursor may stand on it, but confirming is refused.
        if ((m_openFlags & kEntryBits[entry]) != 0) {
            playSe(kSeRefused);
        } else {
            playSe(kSeDecide);
            // Pages are numbered from 1, so entry 0 opens page 1; placeMainIcons takes the 1 off
            // again.
            setPage(entry + 1);
        }
        placeNamePlates();
        return true;
    }
    // With a single member shown there is nobody to choose, so the way up stays closed.
    if (padPressed(kPadUp) && shown > 1) {
        if (m_uiPanelRoot != nullptr) {
            m_uiPanelRoot->moveTo(0.0f, 0.0f, 0.0f, 0);
            m_uiPanelRoot->moveTo(-480.0f, 0.0f, 0.2f, 3);
            m_uiPanelRoot->fadeTo(1.0f, 0.0f, 0);
            m_uiPanelRoot->fadeTo(0.0f, 0.2f, 3);
        }
        m_pageState = 1;
        // Has to run before m_panelOfMember[0] is read below, because it decides which panel the
        // first member gets.
        layoutMemberRow(false, 0.25f, 0, false);
        m_memberCursor = 0;
        m_memberScroll = 0;
        setNameMode(true);
        if (m_uiCursor != nullptr) {
            m_uiCursor->fadeTo(1.0f, 0.0f, 0);
        }
        UIItem* name = m_uiCharImageNames.count() != 0 ? m_uiCharImageNames[m_panelOfMember[0]] : nullptr;
        if (UIItem* cursor = m_stage.slot(CampCharStage::kCursor); cursor != nullptr && name != nullptr) {
            const auto at = name->getCursorPosition();
            const bool wide = shown > 7;
            cursor->moveTo(at.getX() - (wide ? 93.0f + 318.0f : 93.0f + 248.0f),
                           at.getY() - (wide ? 34.0f + 555.0f : 34.0f + 435.0f), 0.075f, 2);
        }
        hidePageBar(true);
        placeNamePlates();
        return true;
    }
    std::int32_t step = 0;
    if (padPressed(kPadLeft) || padRepeated(4)) {
        step = -1;
    } else if (padPressed(kPadRight) || padRepeated(5)) {
        step = 1;
    }
    if (step != 0) {
        playSe(kSeCursor);
        // Adding the entry count before the remainder keeps the value from going negative: from 0
        // to the left gives (0 - 1 + 8) % 8 = 7, and from 7 to the right 8 wraps to 0.
        m_mainCursor = (m_mainCursor + step + kMainEntries) % kMainEntries;
        m_stage.placeCursorOn(iconOf(*this, m_mainCursor), 0.075f, 24.0f, 0.0f, 2, true);
        setCursorTarget(iconOf(*this, m_mainCursor));
        CampMenuUi::showTitleCell(m_uiPageTitle, m_mainCursor);
    }
    if (!busy && padPressed(8)) {
        // The notebook needs three things: an unrestricted menu, the barring flag clear, and a
        // field that has a note menu. If one is lacking, the refusal sound is the only effect.
        const bool allowed = (m_openFlags & kRestricted) == 0 && !app->checkFlag(kNotebookBarredFlag);
        if (allowed && map != nullptr && map->getHeapMembers().noteMenu != nullptr) {
            playSe(kSeDecide);
            if (UIItem* cursor = m_stage.slot(CampCharStage::kCursor)) {
                cursor->fadeTo(0.0f, 0.075f, 2);
            }
            (void)map->getHeapMembers().noteMenu->open(true, -1);
            m_fadeCursorIn = 1;
        } else {
            playSe(kSeRefused);
        }
    }
    placeNamePlates();
    return true;
}

// Draws a bar and a label for each member group. It depends on m_portraitSpacing and
// m_panelOfMember from layoutMemberRow, so the row must have been laid out first. The root's
// colour and alpha are applied by hand, since these textures are drawn directly and inherit
// nothing.
void CampMenu::renderGroupFrames() {
    KX3App* app = CampMenuFlow::app();
    if (app == nullptr || m_uiRoot == nullptr) {
        return;
    }
    Zizuz::PRendering::PTexture2D* sheet = app->getSystemTexture(CampMenuUi::kWindow4);
    const auto colourValue = m_uiRoot->getWorldColor(true);
    const auto addValue = m_uiRoot->getWorldAddColor();
    const float colour[4] = {colourValue.getX(), colourValue.getY(), colourValue.getZ(),
                             colourValue.getW() * m_uiRoot->getWorldAlpha(true)};
    const float add[4] = {addValue.getX(), addValue.getY(), addValue.getZ(), addValue.getW()};
    const std::uint32_t shown = m_membersShown.count();
    auto frame = [&](std::uint32_t group, UIItem* image, float width, float x, float rowV, float labelV) {
        // In swap state 2 the stored x is kept, so the frame stays where it was even if the
        // group's first image moves.
        if (image != nullptr && m_swapState != 2) {
            m_groupBarX[group] = image->getWorldPosition(true, true).getX() + 484.2857f;
        }
        // A negative x asks for the stored position that follows the image; zero or more is a
        // fixed place.
        const float at = x >= 0.0f ? x : m_groupBarX[group];
        drawThreeSliceSymmetric(sheet, at, 33.142857f, width, 44.0f, 36.0f, rowV, 36.0f, 1928.0f, colour, add, 0.0f,
                                1.0f, 0);
        (void)drawTexture(sheet, at + 20.0f, 25.142857f, 0.0f, 0.0f, 256.0f, 48.0f, 1312.0f / CampMenuUi::textureWidth(sheet),
                          labelV / CampMenuUi::textureHeight(sheet), 1568.0f / CampMenuUi::textureWidth(sheet),
                          (labelV + 48.0f) / CampMenuUi::textureHeight(sheet), 0.0f, colour, add, 0);
    };
    UIItem* first = m_uiCharImages[m_panelOfMember[0]];
    const std::uint32_t front = m_membersFront.count() < 4 ? m_membersFront.count() : 4;
    // Small rows get fixed frames centred on 960: 480 + 960 / 2 for one member and 96 + 1728 / 2
    // for up to four. Larger rows get one spacing for each front member, four at most.
    if (shown <= 1) {
        frame(0, first, 960.0f, 480.0f, 0.0f, 656.0f);
    } else if (shown <= 4) {
        frame(0, first, 1728.0f, 96.0f, 0.0f, 656.0f);
    } else {
        frame(0, first, static_cast<float>(front) * m_portraitSpacing, -1.0f, 0.0f, 656.0f);
    }
    const std::uint32_t support = m_membersReserve.count();
    if (support != 0 && m_membersFront.count() < kRowPanels) {
        UIItem* image = m_uiCharImages[m_panelOfMember[m_membersFront.count()]];
        const std::uint32_t rank = static_cast<std::uint32_t>(app->getRankLevel());
        if (image != nullptr) {
            // The frame covers no more places than the rank level allows: 3 reserve members at
            // rank level 2 give a width of two spacings.
            frame(1, image, static_cast<float>(rank < support ? rank : support) * m_portraitSpacing, -1.0f, 42.0f,
                  704.0f);
        }
    }
    // The third group is framed only while the member row is in use; the entry row shows the first
    // two at most.
    if (m_pageState == 1) {
        std::uint32_t count = 0;
        for (std::uint32_t n = 0; n < m_membersSpecial.count(); ++n) {
            const std::uint16_t id = m_membersSpecial[n];
            if (app->checkFlag(kOtherTeamFlag) ? app->getTeamList(9).contains(id)
                                               : !app->check_menu_chr_flag(id, 0x1 | 0x80000 | 0x100000, -1)) {
                ++count;
            }
        }
        // The special members follow front and reserve in m_membersShown, so this is the index of
        // the first of them. It has to lie inside both the panels and the shown list before it is
        // looked up.
        const std::uint32_t firstOther = m_membersFront.count() + support;
        if (count != 0 && firstOther < kRowPanels && firstOther < shown) {
            if (UIItem* image = m_uiCharImages[m_panelOfMember[firstOther]]) {
                frame(2, image, static_cast<float>(count) * m_portraitSpacing, -1.0f, 94.0f, 752.0f);
            }
        }
    }
}
