// The effect widget on the application's real effect manager (null device):
// which node and file a play starts, the screen play following its widget,
// the {work, serial} handle against a finished play and a work the manager
// has given to another effect since, stop and release.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/rendering/camera.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/ui/ui_effect.h"
#include "tests/game/ui/ui_test_support.h"
#include "tests/test_folder.h"
#include "tools/eff/eff_writer.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Each test runs one widget against the real effect manager that the fixture creates without a
// device, using effect files written beforehand to a scratch folder. A start through the widget
// makes the manager hand out an EffectPlayWork, which the tests reach through getPlay() and read
// directly. Plays advance when a test calls effects().update() or frames(), and skipAhead() steps
// a single play on its own. At the end the widget goes first, then the plays are stopped and the
// manager updated, and only then is the manager destroyed.
constexpr std::uint32_t kAltId = 4401;
constexpr float kFrame = 1.0f / 30.0f;

// Two sprite nodes: "spark" (id 0) and "glow" (id 7), living the seconds.
EffTool::EffectModel twoNodeEffect(float life) {
    EffTool::EffectModel effect = EffTool::spriteEffect("I_UI_EFFECT_TEST");
    effect.nodes[0].name = "spark";
    effect.nodes[0].life = life;
    EffTool::NodeModel glow = effect.nodes[0];
    glow.name = "glow";
    // The id differs from the node's place in the list, so a test can tell a lookup by id from one
    // by position: id 7 must lead to node index 1.
    glow.id = 7;
    effect.nodes.push_back(glow);
    return effect;
}

// Holds a widget with its own file and a second file registered under kAltId. Both files have the
// same two nodes, so the tests tell them apart by their KX3EffectData pointers, which SetUp checks
// to be different.
class EffectWidget : public UITest::WidgetTest {
protected:
    void SetUp() override {
        // Each test process writes its own effect files.
        m_scratch = std::make_unique<TestSupport::ScratchRoot>("ui_effect");
        // The scratch root is made before the base set-up and reset after the base tear-down, so
        // it spans everything that happens between them.
        WidgetTest::SetUp();
        ASSERT_EQ(effects().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        effects().setEffectCamera(&m_camera, false);
        // 600 s is 18000 frames of 1/30 s, far more than the tests step, so a play of the first
        // two files ends only when something stops it. The 0.1 s file is for the play that has to
        // run out by itself.
        write("uitest/widget.eff", twoNodeEffect(600.0f));
        write("uitest/alt.eff", twoNodeEffect(600.0f));
        write("uitest/short.eff", twoNodeEffect(0.1f));
        ASSERT_TRUE(effects().loadEffectFileWidtId(kAltId, "uitest/alt.eff"));
        m_alt = effects().findEffectById(kAltId);
        ASSERT_NE(m_alt, nullptr);
        m_widget = UIItem_Effect::create(nullptr);
        ASSERT_TRUE(m_widget->loadEffect("uitest/widget.eff"));
        ASSERT_NE(m_widget->getEffectFile(), nullptr);
        ASSERT_NE(m_widget->getEffectFile(), m_alt);
    }
    void TearDown() override {
        // The widget's destructor releases its play and its file through the manager, so it has to
        // run while the manager still exists. If SetUp stopped early the pointer is still null,
        // and deleting null does nothing.
        delete m_widget;
        effects().stopAllEffects(true);
        effects().update(0.0f);
        // The manager was given the address of the fixture's own camera, so that pointer is taken
        // back while the camera is still alive.
        effects().setEffectCamera(nullptr, false);
        effects().destroy();
        WidgetTest::TearDown();
        m_scratch.reset();
    }
    KX3EffectMgr& effects() { return m_app->getEffectMgr(); }
    // The path given is the part below data/effects, the same text that loadEffect takes:
    // "uitest/alt.eff" is written to data/effects/uitest/alt.eff.
    void write(const char* relative, const EffTool::EffectModel& effect) {
        const std::filesystem::path path = std::filesystem::path("data/effects") / relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(EffTool::saveFile(path.string(), EffTool::writeEffect(effect, {})));
    }
    // The manager steps before the widget, so the widget's update sees the plays as they stand
    // after this frame.
    void frames(int count) {
        for (int n = 0; n < count; ++n) {
            effects().update(kFrame);
            (void)m_widget->update(kFrame);
        }
    }
    // The node index of the play's first node in its file.
    static std::int32_t firstNodeIndex(const EffectPlayWork& work) {
        // The play's first node work points at a node in the effect's data, and the effect turns
        // that pointer back into an index: 0 for "spark", 1 for "glow". A play without node works
        // gives -1, which no case expects.
        return work.nodes != nullptr ? work.effect->findNodeIndexByPointer(work.nodes->node) : -1;
    }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    Zizuz::PCamera m_camera;
    KX3EffectData* m_alt = nullptr;
    UIItem_Effect* m_widget = nullptr;
};

TEST_F(EffectWidget, PlayChoosesTheNodeByNameIdOrFirstAndHoldsTheWorkBySerial) {
    const struct {
        std::int32_t index;
        const char* name;
        std::int32_t expected;
    } cases[] = {
        {-1, nullptr, 0},   // a negative index with no name is node 0
        {7, nullptr, 1},    // an index is a node id
        {0, nullptr, 0},
        {7, "spark", 0},    // a name wins over the index
        {-1, "glow", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " name " << (c.name != nullptr ? c.name : "-"));
        m_widget->play(c.index, c.name, 0);
        EffectPlayWork* work = m_widget->getPlay();
        ASSERT_NE(work, nullptr);
        EXPECT_EQ(work->effect, m_widget->getEffectFile());
        EXPECT_EQ(firstNodeIndex(*work), c.expected);
        EXPECT_NE(m_widget->getHandle().serial, 0u);
        // The handle is good only while its serial equals the work's. The reuse test further down
        // breaks this equality by letting the manager give the work to another effect.
        EXPECT_EQ(work->serial, m_widget->getHandle().serial);
        EXPECT_NE(work->playFlags & EffectPlayWork::kImmediateOnly, 0u) << "drawn only by the widget";
        EXPECT_FALSE(m_widget->isScreenMode());
        EXPECT_EQ(m_widget->getPlayIndex(), -1);
        EXPECT_TRUE(m_widget->isPlaying());
        m_widget->stop();
        // The widget's stop is only a request and leaves the play running for now, so the manager
        // stops it outright and is updated once before the next case.
        effects().stopAllEffects(true);
        effects().update(0.0f);
    }
}

// The file chosen by id serves the play that playById starts, while playScreen goes back to the
// widget's own file. getAltFile() follows the latest playById: m_alt for the registered id, null
// for an unknown one.
TEST_F(EffectWidget, PlayByIdTakesTheRegisteredFileButTheScreenPlaysTheWidgetsOwn) {
    m_widget->playById(kAltId, -1, "glow", 0);
    EXPECT_EQ(m_widget->getAltFile(), m_alt);
    ASSERT_NE(m_widget->getPlay(), nullptr);
    EXPECT_EQ(m_widget->getPlay()->effect, m_alt);
    EXPECT_EQ(firstNodeIndex(*m_widget->getPlay()), 1);
    EffectPlayWork* world = m_widget->getPlay();

    m_widget->playScreen(-1, nullptr, 0);
    ASSERT_NE(m_widget->getPlay(), nullptr);
    EXPECT_NE(m_widget->getPlay(), world) << "each start takes a new work";
    EXPECT_EQ(m_widget->getPlay()->effect, m_widget->getEffectFile()) << "not the id's file";
    EXPECT_TRUE(m_widget->isScreenMode());
    // Comparing with the whole mask requires the bits 0x8000, 0x800 and 0x10 together; a test for
    // non-zero would pass with just one of them.
    EXPECT_EQ(m_widget->getPlay()->playFlags & 0x8810u, 0x8810u);

    // An id with nothing registered plays the widget's own file.
    m_widget->playById(kAltId + 1, -1, nullptr, 0);
    EXPECT_EQ(m_widget->getAltFile(), nullptr);
    ASSERT_NE(m_widget->getPlay(), nullptr);
    EXPECT_EQ(m_widget->getPlay()->effect, m_widget->getEffectFile());
}

TEST_F(EffectWidget, AScreenPlayFollowsTheWidgetAndEveryPlayTakesItsColour) {
    m_widget->playScreen(-1, nullptr, 0);
    ASSERT_NE(m_widget->getPlay(), nullptr);
    // The expected position goes through pixelToScreen because the work holds converted
    // coordinates, not pixels. Pixel (960, 540) is the middle of a 1920 by 1080 picture.
    const Vector3 centre = KX3EffectMgr::pixelToScreen(960.0f, 540.0f);
    EXPECT_NEAR(m_widget->getPlay()->position.getX(), centre.getX(), 1e-5f) << "it starts at the centre";
    EXPECT_NEAR(m_widget->getPlay()->position.getY(), centre.getY(), 1e-5f);
    // A time of 0 means no easing, so the position, scale and colour set here reach the work
    // within the single frame below.
    m_widget->moveTo(480.0f, 270.0f, 0.0f, 0);
    m_widget->scaleTo(2.0f, 3.0f, 0.0f, 0);
    m_widget->colorTo(0.25f, 0.5f, 0.75f, 0.5f, 0.0f, 0);
    frames(1);
    const EffectPlayWork& work = *m_widget->getPlay();
    const Vector3 at = KX3EffectMgr::pixelToScreen(480.0f, 270.0f);
    EXPECT_NEAR(work.position.getX(), at.getX(), 1e-5f);
    EXPECT_NEAR(work.position.getY(), at.getY(), 1e-5f);
    EXPECT_FLOAT_EQ(work.scale.getX(), 2.0f);
    EXPECT_FLOAT_EQ(work.scale.getY(), 3.0f);
    const Vector4 c = work.colour.current;
    EXPECT_FLOAT_EQ(c.getX(), 0.25f);
    EXPECT_FLOAT_EQ(c.getY(), 0.5f);
    EXPECT_FLOAT_EQ(c.getZ(), 0.75f);
    EXPECT_FLOAT_EQ(c.getW(), 0.5f);
}

TEST_F(EffectWidget, StopAsksTheEndAndAFinishedPlayIsNoLongerPlaying) {
    m_widget->play(-1, nullptr, 0);
    ASSERT_TRUE(m_widget->isPlaying());
    m_widget->stop();
    EXPECT_TRUE(m_widget->isPlaying()) << "a stop request counts as playing";
    // The requested end is carried out while the manager steps, and three frames are enough for it
    // here although the file's life is 600 s.
    frames(3);
    EXPECT_FALSE(m_widget->isPlaying());
    m_widget->render();

    // A play that ends by itself.
    UIItem_Effect other;
    ASSERT_TRUE(other.loadEffect("uitest/short.eff"));
    other.play(-1, nullptr, 0);
    ASSERT_TRUE(other.isPlaying());
    // A life of 0.1 s is three frames of 1/30 s. The limit of 30 only keeps the loop finite if the
    // play fails to end.
    for (int n = 0; n < 30 && other.isPlaying(); ++n) {
        effects().update(kFrame);
    }
    EXPECT_FALSE(other.isPlaying());
    (void)other.update(kFrame);
    other.render();
}

TEST_F(EffectWidget, ARequestStopEndsAPausedPlayAtOnceAndAsksARunningOneToEnd) {
    const struct {
        bool paused;
        bool playingAfter;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paused);
        m_widget->play(-1, nullptr, 0);
        // The work is fetched before the request, so its state can be read afterwards without
        // going through the widget's handle.
        EffectPlayWork* work = m_widget->getPlay();
        ASSERT_NE(work, nullptr);
        work->setActive(!c.paused);
        m_widget->requestStop();
        EXPECT_EQ(m_widget->getPlayIndex(), -1);
        EXPECT_EQ(work->finishRequested, 1);
        EXPECT_EQ(work->isPlaying(false), c.playingAfter);
        // Releasing drops the widget's file along with the play, so the next case needs the file
        // loaded again.
        m_widget->releaseEffect();
        ASSERT_TRUE(m_widget->loadEffect("uitest/widget.eff"));
    }
}

TEST_F(EffectWidget, SkippingAheadStepsThePlayInThirtiethsOfASecond) {
    m_widget->play(-1, nullptr, 0);
    EffectPlayWork* work = m_widget->getPlay();
    ASSERT_NE(work, nullptr);
    const float before = work->elapsed;
    m_widget->skipAhead(0.1f);
    // 0.1 s is covered by three or four steps of 1/30 (the float sum).
    EXPECT_GE(work->elapsed - before, 0.1f - 1e-4f);
    // Three steps give about 0.1 s. If their float sum falls just short, a fourth step follows and
    // the total is 4/30, about 0.133 s.
    EXPECT_LE(work->elapsed - before, 4.0f / 30.0f + 1e-4f);
    m_widget->skipAhead(0.0f);
    m_widget->skipAhead(-1.0f);
    EXPECT_LE(work->elapsed - before, 4.0f / 30.0f + 1e-4f) << "no time, no step";
}

TEST_F(EffectWidget, AWorkGivenToAnotherEffectIsLeftAlone) {
    m_widget->play(-1, nullptr, 0);
    EffectPlayWork* held = m_widget->getPlay();
    ASSERT_NE(held, nullptr);
    // The play ends and the manager hands its work to the next effect.
    effects().stopEffect(held, true);
    effects().update(0.0f);
    // The position and the alpha of 1 checked at the end differ from what the widget is told
    // below, (100, 100) and alpha 0, so a write from the widget into this work would show.
    const Vector3 there(5.0f, 6.0f, 7.0f);
    EffectPlayWork* reused = nullptr;
    for (int n = 0; n < 4 && reused != held; ++n) {
        reused = effects().playEffect(nullptr, nullptr, &there, nullptr, nullptr, m_alt, 0, nullptr, nullptr, nullptr,
                                      0, 0, 0.0f);
    }
    ASSERT_EQ(reused, held) << "the manager reuses the freed work first";
    ASSERT_TRUE(reused->isPlaying(true));

    // The work is live again, but its serial is no longer the one in the widget's handle.
    // getPlay() therefore gives null and the calls below find nothing to act on.
    EXPECT_EQ(m_widget->getPlay(), nullptr);
    EXPECT_FALSE(m_widget->isPlaying());
    m_widget->moveTo(100.0f, 100.0f, 0.0f, 0);
    m_widget->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    (void)m_widget->update(kFrame);
    m_widget->render();
    m_widget->stop();
    EXPECT_TRUE(reused->isPlaying(true)) << "the widget's stop must not end the other effect";
    EXPECT_FLOAT_EQ(reused->position.getX(), 5.0f) << "nor its update move it";
    EXPECT_FLOAT_EQ(reused->colour.current.getW(), 1.0f) << "nor tint it";
    EXPECT_EQ(reused->effect, m_alt);
}

TEST_F(EffectWidget, ReleaseStopsAtOnceAndGivesTheFileBack) {
    // Counts the manager's slots that hold a file, so that a release shows as one fewer.
    const auto loaded = [&] {
        std::uint32_t n = 0;
        for (std::uint32_t k = 0; k < KX3EffectMgr::kLoadedFileCount; ++k) {
            n += effects().getLoadedEffect(k) != nullptr ? 1 : 0;
        }
        return n;
    };
    const std::uint32_t before = loaded();
    m_widget->play(-1, nullptr, 0);
    // Fetched before the release, since the handle's work is null afterwards.
    EffectPlayWork* work = m_widget->getPlay();
    ASSERT_NE(work, nullptr);
    m_widget->releaseEffect();
    EXPECT_FALSE(work->isBusy()) << "stopped at once";
    EXPECT_EQ(m_widget->getEffectFile(), nullptr);
    EXPECT_EQ(m_widget->getHandle().work, nullptr);
    EXPECT_EQ(loaded(), before - 1);
    m_widget->play(-1, nullptr, 0);
    EXPECT_EQ(m_widget->getPlay(), nullptr) << "without a file nothing plays";

    // The destructor releases as well.
    auto* second = UIItem_Effect::create(nullptr);
    // This load brings the count back up to before, and the delete below has to bring it down to
    // before - 1 again.
    ASSERT_TRUE(second->loadEffect("uitest/widget.eff"));
    second->playScreen(-1, nullptr, 0);
    EffectPlayWork* screen = second->getPlay();
    ASSERT_NE(screen, nullptr);
    delete second;
    // The work belongs to the manager, so it can still be read after its widget is gone.
    EXPECT_FALSE(screen->isBusy());
    EXPECT_EQ(loaded(), before - 1);
}

}  // namespace
