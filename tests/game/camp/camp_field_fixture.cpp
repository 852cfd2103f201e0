#include "tests/game/camp/camp_field_fixture.h"

#include "game/app/kx3_app.h"
#include "game/camp/menu/camp_menu_services.h"
#include "game/camp/screens/camp_pages.h"
#include "game/field/field_map.h"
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
    for (int n = 0; n < count && !done(); ++n) {
        step(kFrame);
    }
    return done();
}

}  // namespace CampTest
