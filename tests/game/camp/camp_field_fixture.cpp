/*
 * Runs the camp menu on the demo field map: set-up installs the screens, starts the application
 * and changes the map, and the helpers then step it in frames of kFrame. A test that listens to
 * sounds swaps the application's sound manager for the fixture's own, and tear-down swaps it back
 * before the base tear-down runs.
 */
#include "tests/game/camp/camp_field_fixture.h"

#include "game/app/kx3_app.h"
#include "game/camp/menu/camp_menu_services.h"
#include "game/camp/screens/camp_pages.h"
#include "game/field/field_map.h"
#include "tests/support/sound_command_reader.h"
#include "tools/demo/demo_maps.h"

namespace CampTest {

void CampFieldOnDemo::SetUp() {
    TitleOnDemo::SetUp();
    installScreens();
    startApplication();
    ASSERT_TRUE(m_app->requestMapChange(DemoTool::kDemoFieldMap, "DefaultEntry", 0, false, false));
    ASSERT_TRUE(stepUntilMap(DemoTool::kDemoFieldMap, 1200));
    m_app->fixedTimestep = kFrame;
}

void CampFieldOnDemo::TearDown() {
    // A non-null m_appSound marks a swap that has to be undone.
    if (m_appSound != nullptr) {
        m_app->m_soundManager = m_appSound;
        m_appSound = nullptr;
        m_sound.terminate();
    }
    TitleOnDemo::TearDown();
    uninstallScreens();
}

void CampFieldOnDemo::installScreens() {
    installCampScreens();
    installCampMenu();
}

void CampFieldOnDemo::uninstallScreens() {
    uninstallCampMenu();
    uninstallCampScreens();
}

void CampFieldOnDemo::frames(int count) {
    for (int n = 0; n < count; ++n) {
        step(kFrame);
    }
}

// One frame held and one released, so two presses in a row count as two.
void CampFieldOnDemo::press(std::uint32_t pad) {
    m_app->setActionHoldFrames(pad, 1);
    step(kFrame);
    m_app->setActionHoldFrames(pad, 0);
    step(kFrame);
}

void CampFieldOnDemo::waitForCampMenu() {
    CampMenu* menu = field().getHeapMembers().campMenu;
    for (int n = 0; n < 60 && menu != nullptr && menu->isOpen() && menu->isAnimating(); ++n) {
        step(kFrame);
    }
}

bool CampFieldOnDemo::runUntil(const std::function<bool()>& done, int count) {
    // The condition is asked before each step and once more at the end, so one met by the last
    // step still counts.
    for (int n = 0; n < count && !done(); ++n) {
        step(kFrame);
    }
    return done();
}

void CampFieldOnDemo::listenToSounds() {
    ASSERT_EQ(m_sound.init(), 0);
    m_appSound = m_app->m_soundManager;
    m_app->m_soundManager = &m_sound;
}

std::vector<std::string> CampFieldOnDemo::takeSounds() {
    std::vector<std::string> names;
    const std::vector<QueuedSoundCommand> queued = queuedSoundCommands(m_sound, FSoundBase::kPlaySe);
    // Starts after the sounds already handed out: with 5 seen and 7 queued, it returns the last 2.
    for (std::size_t n = m_soundsSeen; n < queued.size(); ++n) {
        names.push_back(queued[n].name);
    }
    m_soundsSeen = queued.size();
    return names;
}

bool CampFieldOnDemo::holds(const std::vector<std::string>& names, const std::string& file) {
    for (const std::string& name : names) {
        if (name.find(file) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace CampTest
