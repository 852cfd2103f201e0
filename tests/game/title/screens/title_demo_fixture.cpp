/*
 * Builds a fresh game root for each test, starts a real application on it and steps its field by
 * frames. SetUp stops at creating the application; a test or subclass then calls startApplication,
 * whose scene the stepping functions need. The title's hooks are compared as decimal numbers, one
 * read from a work value of the map and one built from hook names.
 */
#include "tests/game/title/screens/title_demo_fixture.h"

#include <cstring>
#include <filesystem>

#include "framework/app/save_data_manager.h"
#include "game/title/screens/title_objects.h"
#include "platform/os/process.h"
#include "tests/game/app/system_data.h"
#include "tests/tools/demo/demo_data_once.h"
#include "tools/demo/demo_assets.h"

namespace TitleTest {

void TitleOnDemo::SetUpTestSuite() { DemoTool::startDemoAssetWriting(); }

void TitleOnDemo::SetUp() {
    GameAppTest::startSystemDataReading();
    ASSERT_TRUE(Platform::getCurrentDirectory(m_previousDirectory, sizeof m_previousDirectory));
    m_root = m_user.folder().path().string() + "/game/";
    std::string problem;
    ASSERT_TRUE(DemoTest::writeDemoData(m_root, &problem)) << problem;
    overrideGameRootPath(m_root.c_str());
    installTitleObjects();
    m_app = std::make_unique<GameAppTest::TestApp>();
    m_app->getLogConsole().forwardTo(&m_sink);
}

void TitleOnDemo::startApplication() {
    ASSERT_EQ(m_app->initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    // Comes after initApplication, so an override can use the application's settings and save-data
    // manager, and before the scene is requested.
    beforeStart();
    m_app->requestScene(0);
    ASSERT_EQ(m_app->initScene(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(m_app->getFieldMap(), nullptr);
    // Set last: a failed assertion above returns early, and TearDown then leaves out exitScene.
    m_started = true;
}

void TitleOnDemo::TearDown() {
    if (m_started) {
        EXPECT_EQ(m_app->exitScene(), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Null when an assertion ended SetUp early.
    if (m_app != nullptr) {
        (void)m_app->exitApplication();
        m_app.reset();
    }
    setTitleObjectMakers(nullptr);
    overrideGameRootPath(nullptr);
    ASSERT_TRUE(Platform::setCurrentDirectory(m_previousDirectory));
}

// As the application's sub-step runs them: the scene, the save-data
// manager's jobs, then the UI scripts and the windows (the system dialogs
// take their input there).
void TitleOnDemo::step(float dt) {
    ASSERT_EQ(field().update(dt), 0);
    if (FSaveDataManager* manager = m_app->getSaveDataManager()) {
        (void)manager->update();
    }
    field().updateUiScripts(dt);
}

bool TitleOnDemo::stepUntilMap(const char* map, int frames) {
    for (int n = 0; n < frames; ++n) {
        // Checked before each frame, so a map that is already current costs none; a pending change
        // must finish first even if the name matches.
        if (std::strcmp(m_app->getCurrentMapName(), map) == 0 && !m_app->isMapChangeRequested()) {
            return true;
        }
        if (field().update(1.0f / 60.0f) != 0) {
            return false;
        }
        field().updateUiScripts(1.0f / 60.0f);
    }
    return std::strcmp(m_app->getCurrentMapName(), map) == 0 && !m_app->isMapChangeRequested();
}

std::int32_t TitleOnDemo::titleHooks(const char* map) const {
    for (const DemoTool::DemoMap& m : DemoTool::kDemoMaps) {
        if (std::strcmp(m.name, map) == 0) {
            return m_app->getWork(m.titleWork);
        }
    }
    return -1;
}

std::int32_t TitleOnDemo::hookDigits(std::initializer_list<const char*> hooks) {
    std::int32_t value = 0;
    for (const char* hook : hooks) {
        for (const DemoTool::DemoHookDigit& digit : DemoTool::kDemoTitleHookDigits) {
            if (std::strcmp(digit.hook, hook) == 0) {
                // Appends one decimal digit per hook in the order given: digits 1, 3, 3 make 133.
                // A name not in the table adds nothing.
                value = value * 10 + digit.digit;
            }
        }
    }
    return value;
}

}  // namespace TitleTest
