// The extra-screen set's mission screen: made through the installed maker,
// opened, stepped while open and deleted when closed or asked.
#include "engine/core/log.h"
#include "game/camp/field_menus.h"

namespace {

MissionScreenMaker s_missionScreenMaker = nullptr;

}  // namespace

void setMissionScreenMaker(MissionScreenMaker maker) { s_missionScreenMaker = maker; }

bool ExtraMenuSet::open(std::uint32_t kind, bool deleteWhenClosed, bool fromMenu) {
    if (kind != kMissionScreen) {
        openScreen(kind);
        return kind < kScreenCount;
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
    m_deleteWhenClosed = deleteWhenClosed;
    const bool opened = m_missionScreen->openScreen(deleteWhenClosed, fromMenu);
    m_open = m_open || m_missionScreen->isScreenOpen();
    return opened;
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

void ExtraMenuSet::update(float dt) {
    FieldMenuBase::update(dt);
    bool any = false;
    for (std::uint8_t& state : m_screens) {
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
    m_open = any || (m_missionScreen != nullptr && m_missionScreen->isScreenOpen());
}
