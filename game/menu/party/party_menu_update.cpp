// The party menu's frame: the hook thread, the message window, the fade
// given back after a camp page, the animations and scrolling, the state's
// handler, the cursor sprite and the key-help line.
#include "game/menu/party/party_select_menu.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/missions/table_text_format.h"
#include "game/ui/ui_char_status_overview.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_extra_order.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_save_raid.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

// Drives the menu through update in a fixed order: script thread, message window, fade, visuals,
// side panels, the handler for m_state, cursor, help line. An open message or camp page lowers
// inputOn, which reaches the handlers through go; their result says whether the cursor is placed
// again. Editing ends in finishEditing, which closes at once or goes through the end dialog or a
// fade-out state. m_frameCount is raised last, so the first frame takes no input.
constexpr std::int32_t kConfirm = 1000;
constexpr std::int32_t kCancel = 1001;
constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kRepeat = 2;
constexpr std::uint32_t kHelpLineBytes = 384;

// The scroll target that keeps index within a window of size rows.
float scrollTarget(std::int32_t index, float current, std::int32_t window, std::int32_t total) {
    // Moves the window no further than needed. With window 3 and total 6, index 4 seen from 0
    // gives 2, index 3 from 2 stays at 2, and index 1 from 2 gives 1.
    std::int32_t d = static_cast<std::int32_t>(current);
    std::int32_t e = index;
    if (!(d > 0 && d > e)) {
        e = e > d + window - 1 ? e - (window - 1) : d;
    }
    // The upper bound is applied before the lower one: with fewer rows than the window, last is
    // negative and the result still has to come out as 0.
    const std::int32_t last = total - window;
    e = e > last ? last : e;
    e = e < 0 ? 0 : e;
    return static_cast<float>(e);
}

// Called frame after frame, so it starts the ease just when the target changes. Setting the same
// target again each time would keep restarting it.
void aim(LerpedValue<float>& value, float target) {
    if (value.target != target) {
        value.set(target, 0.1f, 2);
    }
}

}  // namespace

// Besides the closing states and a running hook script, a frame count of 0 blocks input, so a
// press during the menu's first frame is not taken.
bool PartySelectMenuScreen::isInputAllowed() const {
    return m_selectEnabled != 0 && m_frameCount != 0 && m_state != kClosed && m_state != kCloseAtRender &&
           m_state != kFadeOut && m_state != kClosing && !m_hookThread.isRunning();
}

void PartySelectMenuScreen::stepSlotAnimations(float dt) {
    for (std::int32_t row = 0; row < 8; ++row) {
        for (MemberSlot& slot : m_rows[row]) {
            (void)slot.appear.update(dt);
        }
    }
}

// States below kEditing are skipped whole: nothing is animated and m_frameCount stands still.
void PartySelectMenuScreen::update(float dt) {
    if (m_state < kEditing) {
        return;
    }
    KX3App* a = app();
    FieldMap* map = field();
    if (a == nullptr) {
        return;
    }
    m_hookThread.update(dt);
    bool inputOn = true;
    if (a->isSystemMessageOpen(false)) {
        if (UIItem_CharStatusOverview* panel = overview()) {
            panel->setIndicatorsOn(0);
        }
        // Stays false for the rest of the frame even if the message is closed below, so the press
        // that dismisses it is not also read by handleInput as a confirm or cancel.
        inputOn = false;
        const bool busy = map != nullptr && map->isEventControlBusy();
        if (busy ||
            (isInputAllowed() && (a->checkAction(kConfirm, kPressed) || a->checkAction(kCancel, kPressed)))) {
            a->closeSystemMessage();
        }
    }
    // m_fadeState is 1 after openCampScreen and 2 once the camp menu has been seen open. When that
    // menu is closed or absent the saved fade comes back and the state drops to 0, so this happens
    // once per opening. An open message postpones it.
    if ((m_fadeState == 1 || m_fadeState == 2) && inputOn) {
        const CampMenu* camp = map != nullptr ? map->getHeapMembers().campMenu : nullptr;
        if (camp != nullptr && camp->isOpen()) {
            m_fadeState = 2;
            inputOn = false;
        } else {
            m_fadeState = 0;
            Zizuz::logPrintf(2, "restore fade\n");
            restoreSavedFade();
        }
    }
    // Keeps the fraction alone, so the phase wraps within 0 to 1: 0.75 + 0.5 becomes 0.25.
    m_wavePhase = m_wavePhase + dt - std::floor(m_wavePhase + dt);
    const bool visualsOk = updateVisuals(dt);
    const bool panelsOk = updateSidePanels(dt, inputOn && visualsOk);
    for (ExtraSlotPair& pair : m_extraSlots) {
        for (std::int32_t n = 0; n < pair.count && n < 2; ++n) {
            (void)pair.appear[n].update(dt);
        }
    }
    // go lets a handler act in this frame; place collects whether the cursor has to be moved
    // afterwards.
    bool go = panelsOk && inputOn && visualsOk;
    bool place = false;
    switch (m_state) {
        case kSortDialog:
        case kEndDialog:
            if (UIItem_CharStatusOverview* panel = overview()) {
                panel->setIndicatorsOn(0);
            }
            place = go && (m_state == kSortDialog ? updateSortDialog() : updateEndDialog());
            break;
        case kActionList0:
        case kActionList1:
            if (UIItem_CharStatusOverview* panel = overview()) {
                panel->setIndicatorsOn(0);
            }
            if (go) {
                // The camp menu's action lists come with the camp pages the
                // menu opens; until they answer the list is left at once.
                a->closeSystemDialog(false);
                m_state = kEditing;
                m_dialogFade.set(0.0f, 0.1f, 0);
                refreshOverview();
                place = true;
            }
            break;
        case kCandidateList: place = go && updateCandidateList(); break;
        case kFadeOut:
            if (UIItem_CharStatusOverview* panel = overview()) {
                panel->setIndicatorsOn(0);
            }
            // Waits until fade 2, started by finishEditing, no longer reports state 1. Then fade 0
            // takes over from fade 2 before the menu closes.
            if (go && m_state == kFadeOut && !a->isFadeState(2, 1)) {
                a->fadeIn(2, 0, 0.0f, 1.0f);
                a->fadeOut(0, 0, 0.0f, 1.0f);
                closeMenu();
            }
            break;
        case kClosing:
            // A missing panel counts as faded out, so the menu can still close.
            if (go && m_state == kClosing && (m_panelItem == nullptr || m_panelItem->getWorldTargetAlpha(false) <= 0.0f)) {
                closeMenu();
            }
            break;
        default: {
            if (go) {
                go = moveCursor();
            }
            UIItem_CharStatusOverview* panel = overview();
            if (panel != nullptr && m_selectEnabled != 0 && isInputAllowed()) {
                if (a->isPadAction(5, kRepeat, false)) {
                    panel->nextPage();
                    playSe(35006);
                } else if (a->isPadAction(4, kRepeat, false)) {
                    panel->previousPage();
                    playSe(35006);
                }
                panel->setIndicatorsOn(m_selectEnabled);
            }
            // Read after moveCursor and before the input handlers, because the panel and
            // handleInput work on the character at the new position.
            m_cursorChrId = slotId(m_cursorRow, m_cursorSlot);
            if (panel != nullptr) {
                panel->setCharacter(m_cursorChrId, false);
            }
            if (go) {
                place = m_pickedChrId == -1 ? handleInput(dt) : handleHeldInput(dt);
            }
            break;
        }
    }
    // A handler may have closed the menu, so the state is tested again before the cursor is
    // touched.
    if (place && m_state != kClosed) {
        placeCursor();
    }
    updateHelpLine();
    ++m_frameCount;
}

// Works out a world position for the candidate list, a row slot or an extra slot, then makes it
// relative to the panel. If the widget for the case is missing, the cursor keeps its place.
void PartySelectMenuScreen::placeCursor() {
    UIItem_WaveSprite* cursor = cursorSprite();
    if (cursor == nullptr) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    if (m_state == kCandidateList) {
        UIItem_ExtraOrderList* list = candidateList();
        if (list == nullptr) {
            return;
        }
        const Zizuz::Math::Vector2 at = list->getWorldPosition(true, true);
        x = at.getX() - 80.0f;
        y = at.getY() - 8.0f;
    } else if (m_extraRow == -1 && m_cursorRow >= 0 && m_cursorRow < 8) {
        UIItem_Frame* frame = rowFrame(m_cursorRow);
        if (frame == nullptr) {
            return;
        }
        const Zizuz::Math::Vector2 at = frame->getTargetWorldPosition(true, true);
        // Slots are 132 apart, so slot 3 lies 396 to the right of slot 0.
        x = at.getX() - 48.0f + static_cast<float>(m_cursorSlot) * 132.0f;
        y = at.getY() + 56.0f;
        if (hasPool()) {
            if (isPoolRow(m_cursorRow, false) && m_cursorRow >= m_scrollGroupFirst) {
                // Takes the scroll's target, not its current value, so the cursor heads for where
                // the row comes to rest. At 147 a row, a target of 2 lifts it by 294.
                y -= m_poolScroll.target * 147.0f;
            }
        } else {
            // updateVisuals has already offset the frames by the current scroll, so just the part
            // still to come is subtracted: current 0.5 and target 2 leave 1.5 row pitches.
            y -= (m_rowScroll.target - m_rowScroll.current) * m_rowPitch;
        }
    } else if (m_extraRow >= 0 && m_extraRow < 8) {
        UIItem_Frame* frame = rowFrame(m_extraRow);
        if (frame == nullptr) {
            return;
        }
        const Zizuz::Math::Vector2 at = frame->getTargetWorldPosition(true, true);
        x = at.getX() + m_rowWidth - 64.0f;
        // Extra slots are 72 apart; slot 1 ends up 88 below the frame's position.
        y = at.getY() + static_cast<float>(m_extraSlot) * 72.0f + 16.0f;
    }
    // The cursor is a child of the panel: its place is the panel's.
    if (m_panelItem != nullptr) {
        const Zizuz::Math::Vector2 panel = m_panelItem->getTargetWorldPosition(true, true);
        x -= panel.getX();
        y -= panel.getY();
    }
    cursor->moveTo(x, y, 0.05f, 2);
}

// Steps the scroll values before the row frames and scroll bars read them, so both show this
// frame's position.
bool PartySelectMenuScreen::updateVisuals(float dt) {
    const bool pool = hasPool();
    const bool inPool = m_scrollGroupFirst >= 0 && m_cursorRow >= m_scrollGroupFirst;
    if (pool && m_scrollGroupSize > 0 && m_visiblePoolRows < m_scrollGroupSize) {
        // Leaving the pool sends its scroll back to 0. Inside it the index counts from the first
        // pool row: with the pool at row 2, four pool rows, two visible and the scroll at 0,
        // cursor row 5 is index 3 and the target becomes 2.
        const float target = !inPool ? 0.0f
                                      : scrollTarget(m_cursorRow - m_scrollGroupFirst, m_poolScroll.target,
                                                     m_visiblePoolRows, m_scrollGroupSize);
        aim(m_poolScroll, target);
    } else {
        m_poolScroll.set(0.0f, 0.0f, 0);
    }
    (void)m_poolScroll.update(dt);
    // Rows scroll just in a menu without a pool and with four or more rows, since the window holds
    // three. While an extra row is selected, the window follows it instead of the cursor row.
    if (pool || m_rowCount < 4) {
        m_rowScroll.set(0.0f, 0.0f, 0);
    } else {
        const std::int32_t index = m_extraRow >= 0 ? m_extraRow : m_cursorRow;
        aim(m_rowScroll, scrollTarget(index, m_rowScroll.target, 3, m_rowCount));
    }
    (void)m_rowScroll.update(dt);
    if (m_rootItem != nullptr) {
        (void)m_rootItem->update(dt);
    }
    if (m_panelItem != nullptr) {
        (void)m_panelItem->update(dt);
    }
    for (std::int32_t row = 0; row < 8; ++row) {
        if (UIItem_Frame* frame = rowFrame(row)) {
            // The offset takes no time of its own, because m_rowScroll already does the easing.
            frame->offsetTo(0.0f, -m_rowScroll.current * m_rowPitch, 0.0f, 0);
            (void)frame->update(dt);
        }
    }
    const float fade = m_poolOverflow != 0 && m_extraRow >= 0 ? 0.0f : 1.0f;
    if (m_fadeC.target != fade) {
        m_fadeC.set(fade, 0.2f, 2);
    }
    for (UIItem* item : {m_widgets[15], m_widgets[8], m_widgets[9], static_cast<UIItem*>(m_backgroundSprite)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    (void)m_slideA.update(dt);
    (void)m_slideB.update(dt);
    (void)m_dialogFade.update(dt);
    (void)m_fadeC.update(dt);
    (void)m_addHereBlink.update(dt);
    updateCaption(dt);
    for (UIItem* band : {m_widgets[17], m_widgets[18]}) {
        if (band != nullptr) {
            band->offsetTo(0.0f, m_slideA.current, 0.0f, 0);
            (void)band->update(dt);
        }
    }
    if (!flag(903)) {
        for (UIItem_Effect* effect : {m_effectB, m_effectA}) {
            if (effect != nullptr) {
                (void)effect->update(dt);
            }
        }
    }
    if (UIItem* title = m_widgets[20]) {
        // handleInput sets m_titleDimmed under flag 904 as well, but here that flag keeps the
        // title at full brightness.
        const float grey = !flag(904) && m_titleDimmed != 0 ? 0.4f : 1.0f;
        title->colorTo(grey, grey, grey, 1.0f, 0.0f, 0);
    }
    for (UIItem* item : {m_widgets[19], m_widgets[20]}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    if (m_scrollBarA != nullptr) {
        m_scrollBarA->setPosition(m_poolScroll.current);
    }
    if (m_scrollBarB != nullptr) {
        m_scrollBarB->setPosition(m_rowScroll.current);
    }
    stepSlotAnimations(dt);
    return true;
}

// Missing panels give true, because update joins the result into go and a false would stop the
// state handlers.
bool PartySelectMenuScreen::updateSidePanels(float dt, bool inputOn) {
    UIItem_CharStatusOverview* panel = overview();
    UIItem_ExtraOrderList* list = candidateList();
    UIItem_ExtraOrderInfo* info = candidateInfo();
    if (panel == nullptr || list == nullptr || info == nullptr) {
        return true;
    }
    if (rowFrame(0) != nullptr && m_rowCount > 0) {
        // m_extraRow is -1 while the cursor is on the main rows. The overview and the two
        // candidate panels take turns on that value; flag 903 hides the overview in either case.
        const bool onMain = m_extraRow == -1;
        panel->setHidden(!onMain || flag(903), false);
        list->setHidden(onMain, false);
        info->setHidden(onMain, false);
    }
    (void)panel->update(dt);
    if (!inputOn) {
        // Set before the list's update so that it holds for this frame.
        list->setSkipInput(1);
    }
    (void)list->update(dt);
    if (m_extraRow >= 0 && m_extraRow < 8 && m_extraSlot >= 0 && m_extraSlot < 2) {
        info->showDefaultOrder(static_cast<std::int16_t>(m_extraSlots[m_extraRow].id[m_extraSlot]), false);
    }
    (void)info->update(dt);
    return true;
}

void PartySelectMenuScreen::updateCaption(float dt) {
    if (m_widgets[11] != nullptr) {
        (void)m_widgets[11]->update(dt);
    }
    UIItem_Text* caption = captionText();
    if (caption == nullptr) {
        return;
    }
    // In these modes the text is set anew on each call; in the others the caption keeps the text
    // it has.
    if (flag(902) || (flag(904) && m_changesCaptionShown != 0)) {
        setCaptionText();
    }
    (void)caption->update(dt);
}

void PartySelectMenuScreen::updateHelpLine() {
    UIItem_Text* help = helpText();
    if (help == nullptr) {
        return;
    }
    // Entries in their order on the line, by key-help kind.
    static constexpr std::int32_t kKinds[kGuideEntries] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    BoundedText<kHelpLineBytes> line;
    for (std::uint32_t n = 0; n < kGuideEntries; ++n) {
        // 1 and 2 choose between two colour codes; another value leaves the entry out and the line
        // closes up. handleInput resets the values to 0 before it fills them in.
        if (m_buttonGuide[n] != 1 && m_buttonGuide[n] != 2) {
            continue;
        }
        ComposedText entry;
        line.append(m_buttonGuide[n] == 1 ? " #999c" : " #444c");
        line.append(formatKeyText(entry, kKinds[n]));
    }
    help->setText(line.c_str(), 0.0f);
}

// Takes one direction per frame, in the order tested. It returns true even without a move, so
// input is still handled in the same frame.
bool PartySelectMenuScreen::moveCursor() {
    KX3App* a = app();
    if (a == nullptr || !isInputAllowed() || m_extraRow != -1) {
        return true;
    }
    std::int32_t row = m_cursorRow;
    std::int32_t slot = m_cursorSlot;
    if (a->isPadAction(12, kRepeat, true)) {
        --row;
    } else if (a->isPadAction(14, kRepeat, true)) {
        ++row;
    } else if (a->isPadAction(15, kRepeat, true)) {
        --slot;
    } else if (a->isPadAction(13, kRepeat, true)) {
        ++slot;
    } else {
        return true;
    }
    // The row is clamped before its size is read, since the slot limit belongs to the new row:
    // from slot 7 into a row of 4 the cursor lands on slot 3. The ends do not wrap around.
    row = row < 0 ? 0 : (row >= m_rowCount ? m_rowCount - 1 : row);
    const std::int32_t size = rowSize(row);
    slot = slot < 0 ? 0 : (slot >= size ? size - 1 : slot);
    // An empty row gives size - 1 = -1 above; this brings the slot back to 0.
    slot = slot < 0 ? 0 : slot;
    if (row != m_cursorRow || slot != m_cursorSlot) {
        m_cursorRow = row;
        m_cursorSlot = slot;
        playSe(35005);
    }
    return true;
}

// Decides whether finishEditing may go on. Flag 902 asks for enough chosen slots, a pool asks for
// full rows before it, and without either the answer is true.
bool PartySelectMenuScreen::isComplete() const {
    if (flag(902)) {
        return countChosen() >= work(166);
    }
    if (hasPool()) {
        for (std::int32_t row = 0; row < m_scrollGroupFirst && row < m_rowCount; ++row) {
            for (const MemberSlot& slot : m_rows[row]) {
                if (slot.id == kNone) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool PartySelectMenuScreen::handleInput(float dt) {
    (void)dt;
    KX3App* a = app();
    if (a == nullptr || !isInputAllowed()) {
        return true;
    }
    // Comes out as 0 exactly when the world switch below is open: flag 908 on, 902 and 904 off.
    m_titleDimmed = flag(904) || flag(902) || !flag(908) ? 1 : 0;
    for (std::int32_t& entry : m_buttonGuide) {
        entry = 0;
    }
    // Bit 4 of m_openOptions takes the finish key away unless flag 904 is on. Flag 903 has no
    // finish, since a character is chosen there instead.
    const bool finishable = !flag(903) && (flag(904) || (m_openOptions & 4) == 0);
    if (finishable) {
        // The same test as in finishEditing, so the entry's colour shows beforehand whether the
        // key will be accepted.
        m_buttonGuide[12] = isComplete() ? 1 : 2;
    }
    // Cancel wins when several keys come together. It does not depend on finishable, so it reaches
    // finishEditing even where the finish key is off.
    if (a->checkAction(kCancel, kPressed)) {
        finishEditing(1);
    } else if (finishable && a->checkAction(9, kPressed)) {
        finishEditing(0);
    } else if (a->checkAction(kConfirm, kPressed)) {
        // Confirm has an effect under flag 903 alone: it records the character and leaves the menu
        // open. In the other modes it just plays sound 35004.
        if (flag(903) && m_cursorChrId != kNone &&
            !isUnavailable(m_cursorSlot, m_cursorRow, m_cursorChrId, false)) {
            m_chosenChrId = m_cursorChrId;
            playSe(35002);
        } else {
            playSe(35004);
        }
    } else if (flag(908) && !flag(902) && !flag(904) && a->checkAction(6, kPressed)) {
        playSe(35006);
        (void)switchWorld(false);
        // False keeps update from placing the cursor in the frame of the switch.
        return false;
    }
    return true;
}

// Picking a character up belongs to the moves between slots; nothing is
// held until then.
bool PartySelectMenuScreen::handleHeldInput(float dt) {
    (void)dt;
    return true;
}

// Lasts a single handled frame: the state goes back to editing and the fade begun by
// openSortDialog returns to 0.
bool PartySelectMenuScreen::updateSortDialog() {
    m_state = kEditing;
    m_dialogFade.set(0.0f, 0.1f, 0);
    return true;
}

// The end-of-editing question: until its choice list comes the answer the
// finish put into work 246 stands, confirmed (0: committed) or left (1).
bool PartySelectMenuScreen::updateEndDialog() {
    KX3App* a = app();
    m_dialogFade.set(0.0f, 0.1f, 0);
    if (a != nullptr && a->getWork(246) == 0) {
        commitBothWorlds();
    }
    // Closing follows whether or not the edits were committed.
    startClose();
    return true;
}

bool PartySelectMenuScreen::updateCandidateList() {
    m_state = kEditing;
    return true;
}

// answer is 0 from the finish key and 1 from cancel. The cases are tried in order: flag 903,
// incomplete rows, closing without a question, and last the end dialog.
void PartySelectMenuScreen::finishEditing(std::int32_t answer) {
    KX3App* a = app();
    if (a == nullptr) {
        return;
    }
    if (flag(903)) {
        // Under flag 903 leaving is the one thing handled; an answer of 0 is dropped without a
        // sound.
        if (answer == 1) {
            a->setWork(246, 1);
            playSe(35003);
            startClose();
        }
        return;
    }
    // Holds for cancel as well as finish: incomplete rows refuse both and the menu goes on
    // editing. The message shown then keeps input off in update until it is dismissed.
    if (!isComplete()) {
        KX3App* shown = a;
        (void)shown->showSystemMessage(tableText(flag(902) ? 1160 : 1157));
        playSe(35004);
        return;
    }
    // Bit 2 skips the end dialog. The commit follows for both answers, and work 246 keeps which
    // one it was.
    if (!flag(904) && (m_openOptions & 2) != 0) {
        a->setWork(246, answer);
        playSe(answer == 1 ? 35003 : 35002);
        commitBothWorlds();
        // With both flags on, closing is put off: update waits in kFadeOut for fade 2 and calls
        // closeMenu itself.
        if (flag(916) && flag(915)) {
            a->fadeOut(2, 0, 0.1f, 1.0f);
            m_state = kFadeOut;
        } else {
            closeMenu();
        }
        return;
    }
    // Stored before the dialog opens, because updateEndDialog reads work 246 to decide on the
    // commit. Under flag 904 the value is left as it was.
    if (!flag(904)) {
        a->setWork(246, answer);
    }
    playSe(35002);
    openEndDialog();
}
