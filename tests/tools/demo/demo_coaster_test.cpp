// The coaster ride's data as the demo writes it, read back by the game: the
// ride's scene played by the animated scene player on a real field with the
// real asset loader (the camera on its three nodes, the car's locator from
// the track's start to the platform where the ride places the car, one
// shot of 20 seconds), "t_mg11" read by the ride's table (every kind,
// the targets' big and gargoyle rows, the finish last and the pass score),
// and the ride itself on that data: the gargoyle's event starts the demo's
// discovery hook, which counts and calls out while the ride goes on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/asset_loader.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/draw_object.h"
#include "game/draw/windows/text_window.h"
#include "game/minigames/coaster/mg11_data_table.h"
#include "game/minigames/coaster/minigame11.h"
#include "game/missions/maya_scene.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/field/field_app_fixture.h"
#include "tools/demo/demo_coaster.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Zizuz::Math::Vector3;

// Runs the demo's coaster data through the scene player, the table reader and the ride itself, all
// on one fixture. The fixture writes the files and a small map, then puts a real asset loader into
// the application in place of its own and takes it out again afterwards. Time moves only when a
// test steps it, by the thirtieth of a second below, so the results do not depend on the machine's
// speed.
constexpr float kDt = 1.0f / 30.0f;

class DemoCoaster : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        ZizuzTest::ensureDaeTestsStarted();
        std::vector<DemoTool::DemoFile> files;
        std::string problem;
        ASSERT_TRUE(DemoTool::buildDemoCoaster(files, &problem)) << problem;
        // These files go to disk, as the scene and the ride load them by name through the real
        // loader.
        for (const DemoTool::DemoFile& file : files) {
            writeText(file.path, std::string(file.bytes.begin(), file.bytes.end()));
        }
        const TblTool::Bytes table = TblTool::writeTable(DemoTool::coasterTable());
        writeText("data/text/dat/t_mg11.tbl", std::string(table.begin(), table.end()));
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n");
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        // A fatal failure in the base's SetUp returns only from that function, so it has to be
        // asked for here before the application is used.
        ASSERT_FALSE(HasFatalFailure());
        m_loader = std::make_unique<FAssetLoader>();
        // The presented frame is reported as 0 throughout, since the test presents none.
        m_loader->setPresentedFrameSource([](void*) -> std::uint16_t { return 0; }, nullptr);
        m_app.useAssetLoader(m_loader.get());
    }
    // The order matters: the scene goes first, while the loader behind its assets still exists,
    // then the waiting unloads are carried out, and the application lets go of the loader before
    // it is freed. The null check covers a SetUp that stopped before making one.
    void TearDown() override {
        m_scene.reset();
        if (m_loader != nullptr) {
            m_loader->processUnloadRequests(true);
        }
        m_app.useAssetLoader(nullptr);
        m_loader.reset();
        FieldOnMaps::TearDown();
    }
    // Taking the array by reference fixes its length at three when compiling. The tolerance of
    // 0.002 on each axis leaves room for rounding in the animation.
    static void expectAt(const Vector3& actual, const float (&expected)[3], const char* what) {
        EXPECT_NEAR(actual.getX(), expected[0], 2e-3f) << what;
        EXPECT_NEAR(actual.getY(), expected[1], 2e-3f) << what;
        EXPECT_NEAR(actual.getZ(), expected[2], 2e-3f) << what;
    }

    std::unique_ptr<FAssetLoader> m_loader;
    // Held by pointer so that TearDown can destroy it ahead of the loader instead of leaving it to
    // the fixture's destructor.
    std::unique_ptr<MayaScene> m_scene = std::make_unique<MayaScene>();
};

TEST_F(DemoCoaster, TheSceneCarriesTheCarFromTheTrackToThePlatformInOneShotOfTwentySeconds) {
    ASSERT_TRUE(m_scene->load(DemoTool::kDemoCoasterScene, DemoTool::kDemoCoasterScene));
    m_scene->attachCamera("gameCamera");
    const MayaSceneCamera* binding = m_scene->getCamera();
    ASSERT_NE(binding, nullptr);
    EXPECT_NE(binding->camera, nullptr);
    EXPECT_NE(binding->aim, nullptr);
    EXPECT_NE(binding->fov, nullptr);
    MayaSceneAttachment* car = m_scene->attachObj("locator_coaster");
    ASSERT_NE(car, nullptr);
    m_scene->setRoot(nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(m_scene->play("", -1.0f, -1.0f, -1.0f, 0));
    // Read before any update: play has to place the car at the first frame by itself.
    expectAt(car->world.getTranslation(), DemoTool::kDemoCoasterTrackStart, "the car at the track's start");
    KX3CameraMngr* camera = m_app.getCameraMngr();
    ASSERT_NE(camera, nullptr);
    // The camera's eye is given relative to the car, so its place in the world is the track's
    // start plus that offset.
    EXPECT_NEAR(camera->getParam().eye[2], DemoTool::kDemoCoasterTrackStart[2] + DemoTool::kDemoCoasterEye[2], 2e-3f);
    EXPECT_GT(camera->getParam().target[2], camera->getParam().eye[2]) << "looking down the track";
    // Twenty seconds make 600 steps. The bound lies half a step early because t is a sum of
    // rounded floats: a plain comparison with the end could run one step too many or too few.
    for (float t = 0.0f; t < DemoTool::kDemoCoasterRideSeconds - kDt * 0.5f; t += kDt) {
        ASSERT_TRUE(m_scene->update(kDt));
    }
    expectAt(car->world.getTranslation(), DemoTool::kDemoCoasterPlatform, "the car at the platform");
    // One step past the end: the update still succeeds, and only then is the scene asked whether
    // it has finished.
    ASSERT_TRUE(m_scene->update(kDt));
    EXPECT_TRUE(m_scene->isFinished()) << "one shot";
}

TEST_F(DemoCoaster, TheTableHoldsEveryKindWithTheFinishLast) {
    const Mg11DataTable table;
    ASSERT_EQ(table.targetCount, std::size(DemoTool::kDemoCoasterTargets));
    // The fixed indices make the order of the target rows part of what is tested, so moving a row
    // in the demo's table fails here.
    EXPECT_EQ(table.targets[3].charaId, 4172) << "the big one";
    EXPECT_EQ(table.targets[4].charaId, 4173) << "the gargoyle";
    EXPECT_STREQ(table.targets[0].modelName, "mon001");
    EXPECT_STREQ(table.targets[2].aniScript, "mg11_mon2");
    std::int32_t hits = 0;
    for (std::uint16_t n = 0; n < table.targetCount; ++n) {
        hits += table.targets[n].hitPoints;
        EXPECT_GT(table.targets[n].hitPoints, 0);
    }
    EXPECT_EQ(hits, 13);
    // Fatal, because the index of the last entry is the count less one, which an empty timeline
    // would not have.
    ASSERT_GT(table.mainTimeCount, 2u);
    const MG11Time& last = table.mainTimeline[table.mainTimeCount - 1];
    EXPECT_EQ(last.type, 3) << "the finish last";
    EXPECT_EQ(last.passScore, DemoTool::kDemoCoasterPassScore);
    bool kinds[7] = {};
    for (std::uint16_t n = 0; n < table.mainTimeCount; ++n) {
        const MG11Time& e = table.mainTimeline[n];
        // The range is asserted, not just expected, because the type indexes the seven flags
        // below.
        ASSERT_GE(e.type, 0);
        ASSERT_LE(e.type, 6);
        kinds[e.type] = true;
        // With the check on the last row this makes the finish last in time as well as in
        // position; an entry at the same time as the finish is allowed.
        EXPECT_LE(e.time, last.time);
    }
    for (int kind = 0; kind <= 6; ++kind) {
        EXPECT_TRUE(kinds[kind]) << "main timeline kind " << kind;
    }
    EXPECT_EQ(table.eventTimeCount, 2u);
    ASSERT_EQ(table.charaCount, 2u);
    EXPECT_EQ(table.characters[0].charaId, DemoTool::kDemoCoasterSeatOne);
    EXPECT_EQ(table.characters[1].charaId, DemoTool::kDemoCoasterSeatTwo);
    EXPECT_EQ(table.textCount, 1u);
}

// The demo's ride from its title: when the gargoyle's event brings it into
// play, the demo's discovery hook runs once, holds the shots and calls out
// its line for two seconds, and the ride goes on to its end.
TEST_F(DemoCoaster, TheGargoylesEventStartsTheDemosDiscoveryHook) {
    enter("m0100", "EN_a");
    m_app.resetFades(255);
    m_app.setWork(MiniGame11::kWork, static_cast<std::int32_t>(DemoTool::kDemoCoasterRideWork));
    for (const std::uint16_t id : {DemoTool::kDemoCoasterSeatOne, DemoTool::kDemoCoasterSeatTwo}) {
        (void)m_field->addCharacter(id);
    }
    // Finds the gargoyle by its character id, and the same index then picks it among the running
    // game's targets. If no row has the id, the index ends at the list's size and the assertion
    // after the loop stops the test.
    std::uint32_t gargoyle = 0;
    while (gargoyle < std::size(DemoTool::kDemoCoasterTargets) &&
           DemoTool::kDemoCoasterTargets[gargoyle].charaId != 4173) {
        ++gargoyle;
    }
    ASSERT_LT(gargoyle, std::size(DemoTool::kDemoCoasterTargets));
    const float comes = DemoTool::kDemoCoasterTargets[gargoyle].comes;

    auto game = std::make_unique<MiniGame11>();
    game->init(DemoTool::kDemoCoasterSeatTwo);
    // One frame of the application: input, fades, windows, then the game. The confirm is set as
    // held for one frame and cleared after the update, so a press reaches a single update and
    // cannot carry over into the next state.
    const auto frame = [&](bool confirm) {
        m_app.setActionHoldFrames(2, confirm ? 1 : 0);
        m_app.updateScreenFades(kDt);
        for (DrawList& list : m_app.windowLists) {
            updateDrawList(list, kDt);
        }
        (void)game->update(kDt);
        m_app.setActionHoldFrames(2, 0);
    };
    // Steps without input until the condition holds. It is tested before each frame, so nothing
    // runs if it is already true. The limit of 2000 frames, about 67 seconds of game time, keeps a
    // ride that never gets there from hanging the test, and the last call then returns false.
    const auto until = [&](auto done) {
        for (int n = 0; n < 2000 && !done(); ++n) {
            frame(false);
        }
        return done();
    };
    ASSERT_TRUE(until([&] { return game->state == MiniGame11::Title; }));
    frame(true);
    ASSERT_TRUE(until([&] { return game->state == MiniGame11::Ride; }));
    // Stops about three frames ahead of the event, so that the target can be seen inactive and the
    // counter at 0 just before it comes.
    ASSERT_TRUE(until([&] { return game->stateTime >= comes - 0.1f; }));
    ASSERT_NE(game->targets.at(gargoyle), nullptr);
    EXPECT_FALSE(game->targets.at(gargoyle)->active);
    EXPECT_EQ(m_app.getWork(DemoTool::kDemoCoasterGargoyleWork), 0);
    // Also ends half a second, or 15 frames, after the due time. A missing event is therefore
    // noticed by the next check, which names the time, and not after the full frame limit.
    ASSERT_TRUE(until([&] { return game->targets.at(gargoyle)->active || game->stateTime > comes + 0.5f; }));
    EXPECT_TRUE(game->targets.at(gargoyle)->active) << "its event at " << comes << " s";
    EXPECT_TRUE(game->scriptBusy());
    // Two more frames give the started hook time to raise its counter and open the window before
    // either is read.
    frame(false);
    frame(false);
    EXPECT_EQ(m_app.getWork(DemoTool::kDemoCoasterGargoyleWork), 1) << "the hook ran";
    const TextWindow& message = m_field->m_msgWindow;
    EXPECT_TRUE(message.isOpen()) << "its line shows";
    // The line is searched for within the text, so the window may hold more than the line itself.
    EXPECT_NE(std::string(message.text).find(DemoTool::kDemoCoasterGargoyleLine), std::string::npos) << message.text;
    EXPECT_TRUE(game->scriptBusy()) << "the shots wait while it calls out";
    // Taken two frames after the event, so the measured wait comes out near 1.93 seconds rather
    // than 2; the tolerance of 0.2, six frames, covers that.
    const float called = game->stateTime;
    ASSERT_TRUE(until([&] { return !game->scriptBusy(); }));
    EXPECT_NEAR(game->stateTime - called, 2.0f, 0.2f) << "two seconds";
    EXPECT_EQ(game->state, MiniGame11::Ride) << "the ride went on";
    // The count is read again only after the rest of the ride has run, since a second start of the
    // hook could come at any time until then.
    ASSERT_TRUE(until([&] { return game->state == MiniGame11::Arrival; }));
    EXPECT_EQ(m_app.getWork(DemoTool::kDemoCoasterGargoyleWork), 1) << "once a ride";
    game->end();
}

}  // namespace
