// The field's state queries: events, menus and screens, pauses and the
// flag counts of the notebook.
#include <utility>

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/field/field_state_flags.h"
#include "game/missions/field_windows.h"
#include "game/missions/minimap_work.h"
#include "game/script/script_image.h"

// The result is never null: a thread without a script or image, an index outside the image's names
// and a null name all give the empty string. The negative test comes before the cast to unsigned.
const char* FieldMap::getEventFunctionName() const {
    static const char kNone[] = "";
    const ScriptScnThread& thread = m_fieldThreads[0];
    const std::uint8_t* image = thread.m_script != nullptr ? thread.m_script->m_image : nullptr;
    if (image == nullptr || thread.m_functionIndex < 0 ||
        static_cast<std::uint32_t>(thread.m_functionIndex) >= ScriptImage::nameCount(image)) {
        return kNone;
    }
    const char* name = ScriptImage::functionName(image, static_cast<std::uint32_t>(thread.m_functionIndex));
    return name != nullptr ? name : kNone;
}

// Reads the same first field thread as getEventFunctionName. -1 means that the thread has no
// script.
std::int32_t FieldMap::getEventScriptKind() const {
    const ScriptScnThread& thread = m_fieldThreads[0];
    return thread.m_script != nullptr ? thread.m_script->m_kindId : -1;
}

// An id of 0xFFFF marks a free slot. Index 2 is not a slot but asks whether either of the first
// two is used; other indices go straight into the array unchecked, so the caller must keep them in
// range.
bool FieldMap::isEventSlotUsed(std::uint32_t index) const {
    if (index == 2) {
        return m_eventSlots[0].id != 0xFFFF || m_eventSlots[1].id != 0xFFFF;
    }
    return m_eventSlots[index].id != 0xFFFF;
}

bool FieldMap::testGameFlag28() const {
    return app != nullptr && (app->getStateFlags() & StateFlag::kDuct.mask) != 0;
}

// Selection is a set of bits, one or more for each menu, and the first open menu asked for ends
// the search. 0x3 asks about the camp and shop menus, and -1 sets every bit and so asks about all
// of them. What is not found open here is passed on to FieldScene's own test.
bool FieldMap::isMenuOpen(std::int32_t selection) const {
    const auto flags = static_cast<std::uint32_t>(selection);
    // A menu object that does not exist counts as closed.
    const auto open = [](const FieldMenuBase* menu) { return menu != nullptr && menu->isOpen(); };
    if ((flags & 0x1) != 0 && open(m_heap.campMenu)) {
        return true;
    }
    if ((flags & 0x2) != 0 && open(m_heap.shopMenu)) {
        return true;
    }
    if ((flags & 0x100000) != 0 && open(m_heap.horseMenu)) {
        return true;
    }
    if ((flags & 0x4) != 0 && open(m_heap.pauseMenu)) {
        return true;
    }
    // The notebook does not count here while it shows its reader page.
    if ((flags & 0x8) != 0 && open(m_heap.noteMenu) && m_heap.noteMenu->m_page != NoteMenu::kReaderPage) {
        return true;
    }
    if ((flags & 0x10) != 0 && open(m_heap.helpMenu)) {
        return true;
    }
    // The minimap counts as a menu only in its full map view; in other view modes it is not
    // reported here.
    if ((flags & 0x80) != 0 && m_minimap != nullptr && m_minimap->viewMode == MinimapWork::kFullMapView) {
        return true;
    }
    if ((flags & 0x1000000) != 0 && m_heap.route != nullptr && m_heap.route->isOpen()) {
        return true;
    }
    // Either of the two bits, 0x200 or 0x400, asks about the same menu.
    if ((flags & 0x600) != 0 && open(m_heap.partySelectMenu)) {
        return true;
    }
    if ((flags & 0x1000) != 0) {
        for (const ListMenu& menu : m_listMenus) {
            if (menu.isOpen()) {
                return true;
            }
        }
    }
    if ((flags & 0x2000) != 0) {
        for (const ButtonMenu& menu : m_buttonMenus) {
            if (menu.isOpen()) {
                return true;
            }
        }
    }
    if ((flags & 0x10000) != 0 && m_heap.mg08SelectMenu != nullptr && m_heap.mg08SelectMenu->isOpen()) {
        return true;
    }
    if (const ExtraMenuSet* extra = m_heap.extraMenuSet; extra != nullptr) {
        // Pairs a selection bit with the kind the extra menu set knows: 0x4000000, for example,
        // asks for kind 2. A new kind needs its own pair here to be seen by callers.
        const std::pair<std::uint32_t, std::uint32_t> kinds[] = {
            {0x200000, 0}, {0x2000000, 1}, {0x4000000, 2}, {0x8000000, 3}, {0x20000000, 4}};
        for (const auto& [bit, kind] : kinds) {
            if ((flags & bit) != 0 && extra->isOpen(kind, true)) {
                return true;
            }
        }
    }
    if ((flags & 0x10000000) != 0 && m_heap.noticePlate != nullptr && m_heap.noticePlate->isActive()) {
        return true;
    }
    if ((flags & 0x400000) != 0 && open(m_heap.vardanPartyMenu)) {
        return true;
    }
    // The fast-travel screen while it covers the field with its lists.
    if (const MapJump* travel = m_heap.mapJump;
        (flags & 0x20) != 0 && travel != nullptr && travel->state != 0 && !travel->isOverviewOpen() &&
        travel->isNormalDisplay()) {
        return true;
    }
    // The screens the field holds no object of yet (the map jump's modes, the
    // minimap's full map, the backlog, the quest and link windows) are
    // reported open through the scene's own bits.
    return FieldScene::isMenuOpen(selection);
}

bool FieldMap::isWorldPaused() const {
    // A game speed of exactly 0 pauses the world just as the field's own pause does; a very small
    // speed does not.
    return m_worldPaused != 0 || (app != nullptr && app->getGameSpeed() == 0.0f);
}

// A running event alone is not enough: it must be of kind 0 and the letterbox bars must have a
// target above 0. Events run without bars therefore leave isFreeField true as far as this test
// goes.
bool FieldMap::isCinemaEventRunning() const {
    return m_fieldThreads[0].isRunning() && m_eventKind == 0 && app != nullptr &&
           app->getLetterboxBars().target > 0.0f;
}

// Besides a running battle, one that is only pending blocks the free field, since m_pendingBattle
// is -1 only when none waits.
bool FieldMap::isFreeField() const {
    const bool battleRunning = m_heap.battle != nullptr && m_heap.battle->isActive();
    return !battleRunning && m_pendingBattle == -1 && !isCinemaEventRunning() && !testGameFlag28() && m_viewFlag == 0;
}

bool FieldMap::isMenuEventRunning() const {
    return m_heap.extraMenuSet != nullptr && m_heap.extraMenuSet->isRunningEvent(isMenuScriptRunning());
}

// Asks about the set as a whole, where isMenuOpen asks kind by kind.
bool FieldMap::isExtraScreenBusy() const {
    return m_heap.extraMenuSet != nullptr && m_heap.extraMenuSet->isOpen();
}

// Both factors apply: 0.02 at speed 2 and slow motion 0.5 stays 0.02. At speed 0 the result is 0,
// in step with isWorldPaused.
float FieldMap::scaleFrameTime(float time) const {
    return app != nullptr ? time * app->getGameSpeed() * app->getSlowMotionFactor() : time;
}

// Unlike scaleFrameTime, each factor applies only if the application says the camera follows it.
// useSpeed can hold back the game speed but not the slow motion: with both followed, speed 2 and
// slow motion 0.5, a time of 0.02 gives 0.02 with useSpeed and 0.01 without.
float FieldMap::scaleTime(float time, bool useSpeed) const {
    if (app == nullptr) {
        return time;
    }
    if (useSpeed && app->cameraFollowsSpeed()) {
        time *= app->getGameSpeed();
    }
    if (app->cameraFollowsSlowMotion()) {
        time *= app->getSlowMotionFactor();
    }
    return time;
}

// Counts only the even flags from 5120 to 6062, so the result lies between 0 and 472. Without an
// application the loop does not start and the count is 0.
std::uint32_t FieldMap::countFlagsInRange() const {
    std::uint32_t count = 0;
    for (std::uint32_t flag = 5120; app != nullptr && flag <= 6062; flag += 2) {
        count += app->checkFlag(static_cast<std::uint16_t>(flag)) ? 1 : 0;
    }
    return count;
}

// Here every flag from 6064 to 6081 is checked, both ends included, for at most 18.
std::uint32_t FieldMap::countFlagsInRange2() const {
    std::uint32_t count = 0;
    for (std::uint32_t flag = 6064; app != nullptr && flag <= 6081; ++flag) {
        count += app->checkFlag(static_cast<std::uint16_t>(flag)) ? 1 : 0;
    }
    return count;
}
