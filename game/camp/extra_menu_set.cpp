// The extra-screen set's mission screen: made through the installed maker,
// opened, stepped while open and deleted when closed or asked.
#include "engine/core/log.h"
#include "game/camp/field_menus.h"

namespace {

MissionScreenMaker s_missionScreenMaker = nullptr;
// Indexed by screen kind up to kRewardScreen; the mission screen has its own maker and is not in
// these tables.
ExtraScreenMaker s_extraScreenMakers[ExtraMenuSet::kRewardScreen + 1] = {};
ExtraScreenContentQuery s_contentQueries[ExtraMenuSet::kRewardScreen + 1] = {};

}  // namespace

void setMissionScreenMaker(MissionScreenMaker maker) { s_missionScreenMaker = maker; }

void setExtraScreenMaker(std::uint32_t kind, ExtraScreenMaker maker) {
    if (kind <= ExtraMenuSet::kRewardScreen) {
        s_extraScreenMakers[kind] = maker;
    }
}

bool ExtraMenuSet::open(std::uint32_t kind, bool deleteWhenClosed, bool fromMenu) {
    // Without a maker, kind 0 has no screen object: its state byte alone marks it open, and update
    // counts that byte.
    if (kind == 0 && s_extraScreenMakers[0] == nullptr) {
        m_screens[kind] = kOpenState;
        m_open = true;
        return true;
    }
    if (kind <= kRewardScreen) {
        if (m_extraScreens[kind] != nullptr && m_extraScreens[kind]->isScreenOpen(true)) {
            Zizuz::logPrintf(2, "ExtraMenuSet::open: screen %u already exists\n", kind);
            return false;
        }
        // One the player closed while no script waited to delete it goes now:
        // it would keep the kind from opening again.
        closeExtraScreen(kind);
        ExtraScreenMaker maker = s_extraScreenMakers[kind];
        // The new screen is stored in its slot within the test, so a maker that returns null
        // leaves the slot null.
        if (maker == nullptr || (m_extraScreens[kind] = maker(kind)) == nullptr) {
            // Left closed: a script waiting for the screen goes on.
            Zizuz::logPrintf(1, "ExtraMenuSet::open: no screen of kind %u\n", kind);
            return false;
        }
        m_extraScreens[kind]->openScreen(deleteWhenClosed);
        // Combined with the old value, because another screen of the set may already be holding it
        // open.
        m_open = m_open || m_extraScreens[kind]->isScreenOpen(false);
        return true;
    }
    if (kind != kMissionScreen) {
        return false;
    }
    if (m_missionScreen != nullptr) {
        // Scripts close a screen before they open it again.
        Zizuz::logPrintf(2, "ExtraMenuSet::open: mission screen already exists\n");
        return false;
    }
    if (s_missionScreenMaker == nullptr || (m_missionScreen = s_missionScreenMaker()) == nullptr) {
        Zizuz::logPrintf(1, "ExtraMenuSet::open: no mission screen\n");
        return false;
    }
    // Kept here because update deletes the mission screen itself; the other kinds are only handed
    // the flag through openScreen.
    m_deleteWhenClosed = deleteWhenClosed;
    const bool opened = m_missionScreen->openScreen(deleteWhenClosed, fromMenu);
    m_open = m_open || m_missionScreen->isScreenOpen();
    return opened;
}

// True while the gacha screen's state is 4 to 9, whatever the argument says, or while the reward
// screen is open and a menu script runs.
bool ExtraMenuSet::isRunningEvent(bool menuScriptRunning) const {
    if (const ExtraScreenBase* gacha = m_extraScreens[kGachaScreen];
        gacha != nullptr && gacha->getGachaState() >= 4 && gacha->getGachaState() <= 9) {
        return true;
    }
    const ExtraScreenBase* reward = m_extraScreens[kRewardScreen];
    return reward != nullptr && reward->isScreenOpen(false) && menuScriptRunning;
}

void setExtraScreenContentQuery(std::uint32_t kind, ExtraScreenContentQuery query) {
    if (kind <= ExtraMenuSet::kRewardScreen) {
        s_contentQueries[kind] = query;
    }
}

bool ExtraMenuSet::hasContent(std::uint32_t kind) {
    // The kind is compared first, so a kind beyond the table never reaches the index.
    return kind == kTrialScreen && s_contentQueries[kind] != nullptr && s_contentQueries[kind]();
}

void ExtraMenuSet::closeAll() {
    for (std::uint32_t kind = 0; kind <= kRewardScreen; ++kind) {
        m_screens[kind] = kClosedState;
        closeExtraScreen(kind);
    }
    m_screens[kMissionScreen] = kClosedState;
    closeMissionScreen();
}

void ExtraMenuSet::closeMissionScreen() {
    if (m_missionScreen == nullptr) {
        return;
    }
    (void)m_missionScreen->close();
    delete m_missionScreen;
    m_missionScreen = nullptr;
    m_deleteWhenClosed = false;
}

void ExtraMenuSet::closeExtraScreen(std::uint32_t kind) {
    // A reference to the slot, not a copy of the pointer, so that setting it to null below clears
    // the array entry.
    ExtraScreenBase*& screen = m_extraScreens[kind];
    if (screen == nullptr) {
        return;
    }
    screen->closeScreen();
    delete screen;
    screen = nullptr;
}

void ExtraMenuSet::update(float dt) {
    // The base may clear m_open here on a close request, but the last line sets it afresh from the
    // screens' own states.
    FieldMenuBase::update(dt);
    bool any = false;
    for (ExtraScreenBase* screen : m_extraScreens) {
        if (screen != nullptr) {
            screen->update(dt);
            // Asked after the step, so a screen that closes during it no longer counts. Its object
            // stays in the slot until closeAll or the next open of that kind deletes it.
            any = any || screen->isScreenOpen(false);
        }
    }
    for (std::uint8_t& state : m_screens) {
        // A closing state lasts until the next update, which turns it into closed and does not
        // count it as open.
        state = state == kClosingState ? kClosedState : state;
        any = any || state == kOpenState;
    }
    if (m_missionScreen != nullptr) {
        if (m_missionScreen->isScreenOpen()) {
            m_missionScreen->update(dt);
        } else if (m_deleteWhenClosed) {
            closeMissionScreen();
        }
    }
    // The mission screen is asked again because its step above may have closed it or the branch
    // may have deleted it.
    m_open = any || (m_missionScreen != nullptr && m_missionScreen->isScreenOpen());
}
