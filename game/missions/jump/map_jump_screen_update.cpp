// The map-jump screen's frame: cursor tracking, previews, region switching,
// the confirmation and the jump with its script hooks, and the overview.
#include <cstring>

#include "engine/core/angles.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_screen_effects.h"
#include "game/missions/jump/map_jump_screen.h"
#include "game/missions/map_jump_table.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/script/support_routines.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_wave.h"

using namespace MapJumpScreenValues;

namespace {

// finishJump clears this flag and starts FC_MapJumpCall in place of the map change.
constexpr std::uint16_t kCallInsteadFlag = 10494;
// While set, cancel on the first list just buzzes; an open second list can still be closed.
constexpr std::uint16_t kNoCancelFlag = 10495;
// Cleared when the player leaves the screen by cancel, not when a jump closes it.
constexpr std::uint16_t kCancelClearsFlag = 1456;
// One of the four conditions for moving the character without loading a map.
constexpr std::uint16_t kInPlaceFlag = 29263;
constexpr std::uint16_t kDecideSound = 35002;
constexpr std::uint16_t kBuzzerSound = 35004;
constexpr std::int32_t kConfirmAction = 1000;
constexpr std::uint32_t kOverviewAction = 3;
// Compared with the summed dt of updateJumping, which waits this long when a screen effect plays
// instead of a fade.
constexpr float kEffectWait = 2.0f;

// Jumps to these episodes play a screen effect and wait a fixed time; the others fade out.
// updateConfirmation and updateJumping must agree on this test.
bool isSpecialEpisode(std::uint16_t episode) { return episode == 98 || episode == 99; }

}  // namespace

// Looks the row up by id at each call, so it follows cursorDestination. Null means no table or no
// such destination, as with the id 0 of a plain group row, and callers check for it.
const MapJumpData* MapJumpScreen::cursorRow() const {
    return getTable() != nullptr ? getTable()->findDestination(cursorDestination) : nullptr;
}

// Easings run first, then one mode takes the frame: overview, jump, confirmation, region switch or
// list input. The early returns keep the modes apart, so a press meant for the yes/no box cannot
// also move on in the lists.
void MapJumpScreen::update(float dt) {
    if (state == kClosed) {
        return;
    }
    KX3App* app = getApp();
    // The wave rests while the confirmation is open.
    if (m_wave != nullptr && confirmOpen == 0) {
        (void)m_wave->update(dt);
    }
    m_openTime += dt;
    m_previewClock += dt;
    m_animationClock += dt;
    // Subtracting instead of zeroing keeps the remainder, so 10.02 goes on from 0.02 and the loop
    // does not drift.
    if (m_animationClock >= 10.0f) {
        m_animationClock -= 10.0f;
    }
    (void)m_lists[0].opacity.update(dt);
    (void)m_lists[0].xPosition.update(dt);
    // Holds the second list's easing back for the first moments after the opening.
    if (m_openTime > 0.075f) {
        (void)m_lists[1].opacity.update(dt);
        (void)m_lists[1].xPosition.update(dt);
    }
    (void)m_headerSlide.update(dt);
    (void)m_frontOpacity.update(dt);
    (void)m_overlayOpacity.update(dt);
    (void)m_overviewFade.update(dt);
    (void)m_dimming.update(dt);
    for (ShortCutMenu& list : m_lists) {
        // The lists multiply their opacity by one minus this value, so passing 0 once the overview
        // has closed shows them in full again at once.
        list.setOverviewFade(overviewOpen != 0 ? m_overviewFade.current : 0.0f);
    }
    if (overviewOpen != 0) {
        if (state != kOverview) {
            return;
        }
        m_overview.update(*this, dt);
        // Undoes what updateListInput did when it opened the overview: the lists take input again
        // and the scene is hidden behind the screen.
        if (m_overview.isFinished()) {
            m_overviewFade.set(0.0f, 0.15f, 0);
            if (app != nullptr) {
                app->fadeIn(2, 0, 0.15f, 0.0f);
            }
            overviewOpen = 0;
            state = kLists;
            setListsInput(true);
            setFieldCovered(true);
        }
        return;
    }
    m_regionSwitched = regionTabs.updateSwitching(app);
    // The lists move their cursors in the window layer's update (the
    // field's UI step updates every window): moving them here as well ran
    // each press twice, and a press on the last row wrapped straight back.
    if (state == kLists || state == kRegionChange) {
        // Tracking comes before the input below, so confirm() acts on the row the cursor is on in
        // this frame.
        trackCursor();
        updateGroupChange();
    }
    if (state == kJumping) {
        updateJumping(dt);
        return;
    }
    // With the box open neither a tab switch nor list input is handled, so the chosen row cannot
    // change under the question.
    if (confirmOpen != 0) {
        updateConfirmation();
        return;
    }
    // The old lists are released, the other picture slot becomes the front one, and open() fills
    // everything for the new region. It returns there with the state back at kLists.
    if (m_regionSwitched) {
        m_lists[0].release();
        m_lists[1].release();
        secondListOpen = 0;
        // The first call puts the opacity at 0 at once and the second starts the fade to 1 from
        // there; the same pair is used for the other fades.
        m_frontOpacity.set(0.0f, 0.0f, 0);
        m_frontOpacity.set(1.0f, 0.25f, 0);
        // Flips between 0 and 1, so the picture shown until now stays in the back slot.
        frontPicture = static_cast<std::uint8_t>(frontPicture ^ 1u);
        region = shownImage = regionTabs.currentRegion;
        state = kRegionChange;
        open(true, false, 0);
        return;
    }
    if (state == kLists && m_lists[0].isShown()) {
        // Lifts the lock that confirm() put on the tabs, once the box is gone and the list is
        // showing.
        regionTabs.inputLock = 0;
        updateListInput();
    }
}

// Turns the list cursors into ids and enabled flags, which the previews, the confirmation and the
// jump then use. Rows past the end give id 0 and disabled, so an empty list cannot be confirmed.
void MapJumpScreen::trackCursor() {
    const auto firstIndex = static_cast<std::uint32_t>(m_lists[0].getCursorIndex());
    if (isFlatList()) {
        const GroupRecord* g = findOpenGroup();
        cursorGroup = g != nullptr ? g->groupId : 0;
        const GroupEntry* e = g != nullptr && firstIndex < g->entryCount ? &g->entries[firstIndex] : nullptr;
        cursorDestination = e != nullptr ? e->destination : 0;
        destinationEnabled = e != nullptr ? e->enabled : 0;
        m_lists[0].listsGroups = 0;
        return;
    }
    const GroupRecord* g = getListedGroup(firstIndex);
    cursorGroup = g != nullptr ? g->groupId : 0;
    if (secondListOpen != 0) {
        const auto secondIndex = static_cast<std::uint32_t>(m_lists[1].getCursorIndex());
        const GroupEntry* e = g != nullptr && secondIndex < g->entryCount ? &g->entries[secondIndex] : nullptr;
        cursorDestination = e != nullptr ? e->destination : 0;
        destinationEnabled = e != nullptr ? e->enabled : 0;
    } else if (g != nullptr && g->selfDestination != 0) {
        cursorDestination = g->headerId;
        destinationEnabled = g->enabled;
        groupEnabled = 0;
    } else {
        // A plain group has no destination until its list opens; destination 0 tells confirm() and
        // the previews so.
        cursorDestination = 0;
        destinationEnabled = 0;
        groupEnabled = g != nullptr ? g->enabled : 0;
    }
}

// Compares the cursor with the last one seen and loads pictures on a change only, so a resting
// cursor costs no loading.
void MapJumpScreen::updateGroupChange() {
    const MapJumpTable* table = getTable();
    if (table == nullptr) {
        return;
    }
    if (cursorGroup != prevCursorGroup) {
        if (cursorGroup != 0) {
            const MapJumpData* h = table->findGroupHeader(cursorGroup);
            releasePicture(m_groupPreview);
            // Numbers from kNoPicture upwards mean there is none; the slot was emptied just
            // before, so the old preview disappears.
            if (h != nullptr && h->picture < MapJumpTable::kNoPicture) {
                loadPicture(m_groupPreview, "I_JMPS%03u", h->picture, true);
                m_previewClock = 0.0f;
            }
        }
        prevCursorGroup = cursorGroup;
        const MapJumpRegionData* r = cursorGroup != 0 ? table->findRegionByGroup(cursorGroup) : nullptr;
        // The overlay shows for regions with a detail map and in local mode. In the other case it
        // fades out and the picture stays loaded, since it is still needed during the fade.
        if (cursorGroup != 0 && ((r != nullptr && r->detailMap != 0) || flag(kLocalModeFlag))) {
            if (r != nullptr) {
                loadPicture(m_overlay, "I_JMP%03u", r->id, false);
            }
            m_overlayOpacity.set(0.0f, 0.0f, 0);
            m_overlayOpacity.set(1.0f, 0.1f, 0);
        } else {
            m_overlayOpacity.set(0.0f, 0.1f, 0);
        }
        updateMarkMasks();
    } else if (flag(kLocalModeFlag)) {
        const MapJumpData* d = cursorRow();
        // A row without its own image falls back to its region: mapImage 0 with region 5 gives
        // I_JMP005. Comparing with shownImage avoids loading the same picture for neighbouring
        // rows.
        const std::uint16_t picture = d != nullptr ? (d->mapImage != 0 ? d->mapImage : d->region) : 0;
        if (d != nullptr && picture != shownImage) {
            shownImage = picture;
            if (picture >= 1 && picture <= 13) {
                loadPicture(m_overlay, "I_JMP%03u", picture, false);
                m_overlayOpacity.set(0.0f, 0.0f, 0);
                m_overlayOpacity.set(1.0f, 0.1f, 0);
            }
        }
        return;
    }
    const GroupRecord* g = isFlatList() ? nullptr : getListedGroup(static_cast<std::uint32_t>(m_lists[0].getCursorIndex()));
    // The preview of such a row came from the group part above, so the destination part must not
    // load a second one for it.
    const bool selfGroupRow = secondListOpen == 0 && g != nullptr && g->selfDestination != 0;
    if (cursorDestination != prevCursorDestination && !selfGroupRow) {
        if (cursorDestination != 0) {
            const MapJumpData* d = cursorRow();
            releasePicture(m_destinationPreview);
            if (d != nullptr && d->picture < MapJumpTable::kNoPicture) {
                loadPicture(m_destinationPreview, "I_JMPS%03u", d->picture, true);
                m_previewClock = 0.0f;
            }
        }
        prevCursorDestination = cursorDestination;
    }
}

// Special episodes wait until two units of dt have passed; the rest wait while the fade begun by
// updateConfirmation is still running. Without a FieldMap no effect was started, so the fade test
// is used then as well.
void MapJumpScreen::updateJumping(float dt) {
    KX3App* app = getApp();
    FieldMap* field = fieldMap();
    const MapJumpData* d = cursorRow();
    if (d != nullptr && isSpecialEpisode(d->episode) && field != nullptr) {
        m_jumpWait += dt;
        if (m_jumpWait < kEffectWait) {
            return;
        }
    } else if (app != nullptr && app->isFadeState(2, 1)) {
        return;
    }
    finishJump();
}

// Closes the screen and carries out the jump in one of three ways: a script call in its place, a
// move within the current map, or a map change.
void MapJumpScreen::finishJump() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // Both fades take no time, so fade 2 is lifted and fade 0 put on in one step before close()
    // brings the field's parts back.
    app->fadeIn(2, 0, 0.0f, 0.0f);
    app->fadeOut(0, 0, 0.0f, 1.0f);
    close();
    state = kClosed;
    m_dimming.set(0.0f, 0.1f, 0);
    // Resetting the flag makes it divert a single jump; the next one is normal unless the flag is
    // set again.
    if (flag(kCallInsteadFlag)) {
        app->resetFlag(kCallInsteadFlag);
        startFieldHook("FC_MapJumpCall");
        return;
    }
    // Still finds the chosen row after close(), because closing frees the lists but not
    // cursorDestination.
    const MapJumpData* d = cursorRow();
    if (d == nullptr) {
        return;
    }
    FieldMap* field = fieldMap();
    const char* current = app->getCurrentMapName();
    Infinity* infinity = app->getInfinity();
    const bool entrance = infinity != nullptr && infinity->isEntranceMapName(current);
    // All four must hold: the target is the current map, that map is an entrance, the flag is set
    // and the chosen episode is 96. Otherwise the map is requested as usual.
    const bool inPlace = std::strcmp(d->map, current) == 0 && entrance && flag(kInPlaceFlag) && chosenEpisode == 96;
    startFieldHook("FC_MapJumpPreJump");
    (void)app->fadeBgmVolume(1.0f, 0.5f, 0);
    if (entrance && infinity->isFloorMapName(d->map)) {
        infinity->setVoicePending(true);
    }
    CharWork* player = field != nullptr ? field->getControlledChara() : nullptr;
    if (inPlace && player != nullptr) {
        player->setPosition(Zizuz::Math::Vector3(d->x, d->y, d->z));
        // The table holds degrees and turnTo gets radians, so an angle of 90 becomes about 1.57.
        player->turnTo(Zizuz::Math::Vector3(0.0f, d->angle * Zizuz::Math::kDegreesToRadians, 0.0f), 0.0f, 0.0f);
        player->updateModelMatrix(1);
        player->stopScriptThread(4);
        (void)player->playAni("AniReset", true);
        resetFieldCamera(0, 0);
        // Lifts the fade put on at the top of this method. No map change follows on this path, so
        // the picture would otherwise stay faded out.
        app->fadeIn(0, 0, 0.5f, 0.0f);
        return;
    }
    if (infinity != nullptr && infinity->isActive()) {
        // An active Infinity gets the target's name before the map change is requested.
        infinity->setMapJump(d->map);
    }
    (void)app->requestMapChange(d->map, d->entry, 0, true, false);
    float position[3];
    float rotation[3];
    if (field != nullptr && arrivalOf(*d, position, rotation)) {
        // The row's place wins over the entry point the map names.
        field->setArrivalTransform(position, rotation);
        app->m_keepPosition = 1;
    }
    if (field != nullptr) {
        // Arrived by a jump: the next map's set-up asks for an auto-save.
        field->m_jumpPending = 1;
    }
}

// An answer of -1 means the box is still open. 1 starts the jump, and anything else gives the
// lists their input and brightness back.
void MapJumpScreen::updateConfirmation() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const std::int32_t choice = app->getChoiceResult(true);
    if (choice == -1) {
        return;
    }
    app->closeSystemDialog(false);
    confirmOpen = 0;
    if (choice != 1) {
        m_dimming.set(0.0f, 0.1f, 0);
        setListsInput(true);
        return;
    }
    const MapJumpTable* table = getTable();
    const MapJumpData* d = cursorRow();
    // Cleared first, so a missing row or table leaves zeros for the hook and the work values, not
    // the numbers of an earlier choice.
    chosenEpisode = 0;
    group = 0;
    chosenDestination = 0;
    if (table != nullptr && d != nullptr) {
        if (const MapJumpData* h = table->findGroupHeader(d->group)) {
            group = h->group;
        }
        chosenDestination = d->id;
        chosenEpisode = d->episode;
    }
    // Runs after the choice is stored and before the work values are written, so these get
    // whatever the fields hold when the script is done.
    runHook("FC_MapJumpCheck");
    // Work values 62 to 64 change only for a complete choice in a region with an overview position
    // and keep their old contents otherwise; 65 to 67 are written each time.
    if (table != nullptr && table->hasOverviewPosition(region) && group != 0 && chosenDestination != 0) {
        app->setWork(62, chosenDestination);
        app->setWork(63, group);
        app->setWork(64, region);
    }
    app->setWork(65, chosenDestination);
    app->setWork(66, group);
    app->setWork(67, region);
    FieldMap* field = fieldMap();
    if (isSpecialEpisode(chosenEpisode) && field != nullptr) {
        playScreenEffect(field->getScreenEffects(), 2, 0);
        // updateJumping adds dt to this, so a sum left from an earlier jump would cut the effect
        // short.
        m_jumpWait = 0.0f;
    } else {
        app->fadeOut(2, 0, 0.3f, 1.0f);
    }
    state = kJumping;
}

// Handles one action a frame, in the order overview, confirm, cancel. Cancel goes back one level:
// it closes the second list first and leaves the screen on a later press.
void MapJumpScreen::updateListInput() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    if (displayMode == 0 && app->isPadAction(kOverviewAction, 1, false)) {
        (void)app->playSe(kDecideSound, 1.0f);
        overviewOpen = 1;
        setListsInput(false);
        m_overviewFade.set(0.0f, 0.0f, 0);
        m_overviewFade.set(1.0f, 0.15f, 0);
        m_overview.open(*this);
        // The overview is seen with the field's scene, so the hiding set by open() is lifted until
        // the overview finishes.
        setFieldCovered(false);
        state = kOverview;
        return;
    }
    if (app->checkAction(kConfirmAction, 1)) {
        confirm();
        return;
    }
    if (!app->checkAction(kCancelAction, 1)) {
        return;
    }
    if (secondListOpen != 0) {
        (void)app->playSe(kCloseSound, 1.0f);
        closeSecondList();
        return;
    }
    if (flag(kNoCancelFlag)) {
        (void)app->playSe(kBuzzerSound, 1.0f);
        return;
    }
    const std::uint8_t mode = displayMode;
    close();
    state = kClosed;
    // Opened in another mode, the screen ends in a fade to full, not with the field simply showing
    // again.
    if (mode != 0) {
        app->fadeOut(0, 0, 0.3f, 1.0f);
    }
    (void)app->playSe(kCloseSound, 1.0f);
    if (flag(kCancelClearsFlag)) {
        app->resetFlag(kCancelClearsFlag);
    }
}

// A plain group row opens its destinations; a destination, or a group that is its own destination,
// brings up the yes/no box. Disabled rows buzz and change nothing.
void MapJumpScreen::confirm() {
    KX3App* app = getApp();
    const GroupRecord* g = isFlatList() ? nullptr : getListedGroup(static_cast<std::uint32_t>(m_lists[0].getCursorIndex()));
    if (secondListOpen == 0 && g != nullptr && g->selfDestination == 0) {
        if (g->enabled != 0) {
            (void)app->playSe(kDecideSound, 1.0f);
            openSecondList();
            // Points cursorDestination at the second list's first row now, so the marks are not
            // computed from the group row's values.
            trackCursor();
            updateMarkMasks();
        } else {
            (void)app->playSe(kBuzzerSound, 1.0f);
        }
        return;
    }
    if (cursorDestination == 0 || destinationEnabled == 0) {
        (void)app->playSe(kBuzzerSound, 1.0f);
        return;
    }
    (void)app->playSe(kDecideSound, 1.0f);
    BoundedText<128> text;
    buildConfirmText(text);
    app->showYesNo(text.c_str(), true, 0, false, nullptr, nullptr, -1);
    setListsInput(false);
    confirmOpen = 1;
    regionTabs.inputLock = 1;
    m_dimming.set(0.0f, 0.0f, 0);
    m_dimming.set(0.5f, 0.1f, 0);
}

// The wording depends on the episode of the row under the cursor. Without a row or text table the
// text stays empty.
void MapJumpScreen::buildConfirmText(BoundedText<128>& text) const {
    text.clear();
    KX3App* app = getApp();
    const MapJumpData* d = cursorRow();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    if (d == nullptr || texts == nullptr) {
        return;
    }
    // Returns an empty string for an unknown id, so the formatting below never receives null.
    const auto find = [texts](std::int32_t id) {
        const char* t = texts->find(id);
        return t != nullptr ? t : "";
    };
    const std::uint16_t k = d->episode;
    if (k == 98) {
        text.append(find(491));
    } else if (k == 99) {
        // The first set flag decides, so flag 829 wins when 830 is set too; the order of the tests
        // matters.
        if (flag(829)) {
            text.appendf(find(516), find(501));
        } else if (flag(830)) {
            text.appendf(find(516), find(502));
        } else if (flag(831)) {
            text.appendf(find(516), find(503));
        } else if (flag(26745)) {
            text.appendf(find(1571));
        } else {
            // The route menu's name of the route number (bit n: route n).
            const std::int32_t route = app->getWork(92) & 0xFF;
            // Routes 0 to 2 map to texts 501 to 503, so route 1 reads text 502; larger numbers use
            // 504.
            const std::int32_t name = route >= 0 && route <= 2 ? 501 + route : 504;
            text.appendf(find(492), find(name));
        }
    } else if (k >= 1 && k <= 37) {
        text.appendf(find(490), d->name);
    } else {
        BoundedText<128> wrapped;
        // The name goes between two inline codes, so a place called Harbour is passed on as
        // #3CHarbour#0C.
        wrapped.append("#3C");
        wrapped.append(d->name);
        wrapped.append("#0C");
        text.appendf(find(486), wrapped.c_str());
    }
}
