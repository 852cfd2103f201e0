// The minimap work on real models: areas under "minimap_" collected, the
// reveal search's box with its margins, locks, shared trailing digits and
// the records per place group, area-only mode, the clipping box; the full
// map's opening, controls and closing; the trail's aging; the icon queue's
// limit and order.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "game/app/kx3_app.h"
#include "game/missions/minimap_work.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tools/cluster/minimap_model.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using ZizuzTools::MinimapArea;

// The model stands at (100, 0, 0); its areas in model space.
const Vector3 kModelAt(100.0f, 0.0f, 0.0f);
// The two digits ending a name, not the place in this table, choose the area's flag, so hall01 and
// wall01 share flag 1 and attic02 has flag 2. Each row gives the least corner, then the size:
// hall01 spans x 10 to 20, which is 110 to 120 in the world. The attic stands 18 units above the
// room's top, so the upward and downward margins of the two never meet.
const MinimapArea kAreas[] = {
    {"room00", {0.0f, 0.0f, 0.0f}, {10.0f, 2.0f, 10.0f}, nullptr},
    {"hall01", {10.0f, 0.0f, 0.0f}, {10.0f, 2.0f, 4.0f}, nullptr},
    {"wall01", {10.0f, 2.0f, -1.0f}, {10.0f, 1.0f, 1.0f}, nullptr},
    {"attic02", {0.0f, 20.0f, 0.0f}, {10.0f, 2.0f, 10.0f}, nullptr},
};

// Each test starts with a fresh app, one built source model and a work that has loaded it once
// with every area hidden. Tests call load() again to act out a return to the map.
class MinimapWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureDaeTestsStarted();
        // The app comes before the work: the work is never handed it, yet calls on the work change
        // the app's state flags and read its held actions.
        m_app = std::make_unique<KX3App>();
        // The source is built once; every load() makes a new controller from it, so it must
        // outlive them all.
        ASSERT_TRUE(ZizuzTools::buildMinimapModel(m_source, m_fixture, kAreas, std::size(kAreas)));
        m_app->setPlaceId(1234);
        load();
    }
    void TearDown() override {
        // The work goes first because its controller was made from m_source, and the app goes
        // last.
        m_work.reset();
        m_source.releaseContents();
        m_app.reset();
    }
    // A map load: the model made again, its areas collected, the records
    // restored after the map's script.
    void load() {
        // Only the first call makes a work. Later calls keep it and drop just the map, because the
        // reveal records live in the work and must outlast a load.
        if (!m_work) {
            m_work = std::make_unique<MinimapWork>();
        } else {
            m_work->releaseMap();
        }
        FDaeController* model = FDaeController::create(&m_source, &m_work->cluster, nullptr, 0, 1, 1, "map_MI");
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(m_work->addModel(model, kModelAt, Vector3::zero()));
        // The areas have to be collected before the records can be put back on them, so
        // restoreReveals() comes last. For a place with nothing recorded it leaves every area
        // hidden.
        m_work->setupForMap(1.0f);
        m_work->restoreReveals();
    }
    // Looked up on each call, since load() replaces the controller; a reference kept across a load
    // would point at the released one.
    FDaeController& model() { return *m_work->models[0].controller; }
    bool shown(const char* area) { return model().isNodeShown(model().findNode(area), false); }

    std::unique_ptr<KX3App> m_app;
    Zizuz::PCluster m_source;
    ZizuzTools::DrawFixture m_fixture;
    std::unique_ptr<MinimapWork> m_work;
};

TEST_F(MinimapWorkTest, AreasAreCollectedUnderTheirRootAndHiddenUntilRevealed) {
    EXPECT_EQ(m_work->areaCount, 4u);
    for (const MinimapArea& area : kAreas) {
        ASSERT_NE(m_work->findArea(area.m_name), nullptr) << area.m_name;
        EXPECT_EQ(m_work->findArea(area.m_name)->node, model().findNode(area.m_name));
    }
    // The index comes from the name: attic02 is the fourth area but has index 2. The root's name
    // has no digits and gives kNoArea.
    EXPECT_EQ(MinimapWork::areaIndexOf(model().findNode("attic02")), 2u);
    EXPECT_EQ(MinimapWork::areaIndexOf(model().findNode("minimap_")), MinimapWork::kNoArea);
    EXPECT_FALSE(shown("room00")) << "nothing recorded for the place yet";
    // The bounds are in world space: 100 + 0 on the west, and 100 + 10 + 10 at the hall's east
    // end.
    EXPECT_FLOAT_EQ(m_work->boundsMin.getX(), 100.0f);
    EXPECT_FLOAT_EQ(m_work->boundsMax.getX(), 120.0f);
}

// In the world room00 fills x 100 to 110 and y 0 to 2. The search accepts y from 0 - 1 = -1 to 2 +
// 4 = 6, with the limits themselves included, and gives no margin at the sides, so x 99.9 misses.
TEST_F(MinimapWorkTest, TheRevealBoxHoldsItsFacesOneBelowAndFourAbove) {
    struct Case {
        const char* what;
        Vector3 at;
        bool reveals;
    };
    const Case cases[] = {
        {"on the west face", Vector3(100.0f, 1.0f, 5.0f), true},
        {"on the east face", Vector3(110.0f, 1.0f, 5.0f), true},
        {"one below the floor", Vector3(105.0f, -1.0f, 5.0f), true},
        {"just under that", Vector3(105.0f, -1.01f, 5.0f), false},
        {"four above the top", Vector3(105.0f, 6.0f, 5.0f), true},
        {"just over that", Vector3(105.0f, 6.01f, 5.0f), false},
        {"beside the box", Vector3(99.9f, 1.0f, 5.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the record and loading again hides the room before each case. Without this a
        // room revealed by an earlier case would be passed over, and revealAt() would return false
        // for a point inside it.
        m_work->clearRevealRecord(1234);
        load();
        EXPECT_EQ(m_work->revealAt(c.at), c.reveals);
        EXPECT_EQ(shown("room00"), c.reveals);
        // The record exists after a miss as well; only its flag stays 0.
        const RevealRecord* record = m_work->getRevealRecord(1234);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->shown[0], c.reveals ? 1 : 0);
    }
}

TEST_F(MinimapWorkTest, ALockedAreaIsNotRevealedUntilAScriptShowsIt) {
    const Vector3 attic(105.0f, 21.0f, 5.0f);
    // The point lies inside the attic, whose y runs from 20 to 22, so the lock alone can make the
    // reveal fail.
    m_work->setAreaFlagsByName("attic02", MinimapWork::kLocked);
    EXPECT_FALSE(m_work->revealAt(attic));
    EXPECT_FALSE(shown("attic02"));
    // Showing by name overrides the lock, removes it and writes the record. Hiding by name sets
    // the lock again, so that walking through the area does not bring it back until the flag is
    // cleared.
    m_work->showAreaByName("attic02", true);
    EXPECT_TRUE(shown("attic02"));
    EXPECT_EQ(m_work->findArea("attic02")->flags & MinimapWork::kLocked, 0u) << "the lock is gone";
    EXPECT_EQ(m_work->getRevealRecord(1234)->shown[2], 1);
    m_work->showAreaByName("attic02", false);
    EXPECT_FALSE(shown("attic02"));
    EXPECT_NE(m_work->findArea("attic02")->flags & MinimapWork::kLocked, 0u) << "hidden by name is locked";
    m_work->clearAreaFlagsByName("attic02", MinimapWork::kLocked);
    EXPECT_TRUE(m_work->revealAt(attic));
}

TEST_F(MinimapWorkTest, SharedDigitsShareAFlagAndTheRecordComesBackAfterALoad) {
    // In model space the point is (15, 1, 2). The wall's height margin reaches down to y 1, but
    // its z range ends at 0, so only the hall is hit.
    EXPECT_TRUE(m_work->revealAt(Vector3(115.0f, 1.0f, 2.0f)));
    EXPECT_TRUE(shown("hall01"));
    EXPECT_FALSE(shown("wall01")) << "only the area walked into shows now";
    // The restore goes by flag, not by node: flag 1 was set through the hall and now shows every
    // area whose name ends in 01.
    load();
    EXPECT_TRUE(shown("hall01"));
    EXPECT_TRUE(shown("wall01")) << "the same two digits: one flag";
    EXPECT_FALSE(shown("room00"));
    // Another place of the same group of ten keeps the record; the next group does not.
    m_app->setPlaceId(1239);
    load();
    // Places are grouped by their number divided by ten: 1234 and 1239 both give 123, while 1240
    // gives 124 and starts with an empty record.
    EXPECT_TRUE(shown("hall01"));
    m_app->setPlaceId(1240);
    load();
    EXPECT_FALSE(shown("hall01"));
    EXPECT_NE(m_work->getRevealRecord(1240), m_work->getRevealRecord(1230));
    EXPECT_EQ(m_work->getRevealRecord(0), nullptr);
}

TEST_F(MinimapWorkTest, AreaOnlyModeDrawsTheCurrentAreaAndStillRecords) {
    // In this mode a reveal also hides the area left behind, so what is drawn and what is recorded
    // part ways.
    m_work->areaOnly = true;
    EXPECT_TRUE(m_work->revealAt(Vector3(105.0f, 1.0f, 5.0f)));
    EXPECT_TRUE(shown("room00"));
    EXPECT_TRUE(m_work->revealAt(Vector3(115.0f, 1.0f, 2.0f)));
    EXPECT_FALSE(shown("room00")) << "only the area that holds the player";
    EXPECT_TRUE(shown("hall01"));
    EXPECT_EQ(m_work->getRevealRecord(1234)->shown[0], 1) << "recorded all the same";
    // A miss returns false but still has an effect here: it hides the area that was current.
    EXPECT_FALSE(m_work->revealAt(Vector3(500.0f, 1.0f, 5.0f)));
    for (const char* area : {"room00", "hall01", "wall01", "attic02"}) {
        EXPECT_FALSE(shown(area)) << area << ": outside every area nothing is drawn";
    }
    // The point is inside room00, but the test counts only areas that are shown, and the miss
    // above hid them all.
    EXPECT_FALSE(m_work->isInShownArea(Vector3(105.0f, 1.0f, 5.0f)));
}

TEST_F(MinimapWorkTest, TheShownAreaTestHasItsMarginsAndAClipBoxExcludes) {
    (void)m_work->revealAt(Vector3(105.0f, 1.0f, 5.0f));
    // These margins differ from the reveal search's: 7 units at the sides, 100 - 7 = 93, and 2
    // above the top, 2 + 2 = 4.
    EXPECT_TRUE(m_work->isInShownArea(Vector3(93.0f, 1.0f, 5.0f))) << "7 units beside";
    EXPECT_FALSE(m_work->isInShownArea(Vector3(92.9f, 1.0f, 5.0f)));
    EXPECT_TRUE(m_work->isInShownArea(Vector3(105.0f, 4.0f, 5.0f))) << "2 above";
    EXPECT_FALSE(m_work->isInShownArea(Vector3(105.0f, 4.1f, 5.0f)));
    // A clipping box around the room alone: the others leave the bounds.
    Matrix4 box = Matrix4::scale(Vector3(1.0f / 12.0f, 1.0f / 4.0f, 1.0f / 12.0f)) *
                  Matrix4::translation(Vector3(-105.0f, -1.0f, -5.0f));
    // The matrix takes world points into the box's own space, centred on (105, 1, 5). The room's
    // corners land at 5/12 either way in x and z and 1/4 in y, while the hall's centre at x 115
    // lands at 10/12.
    m_work->setClipBox(box);
    m_work->computeBounds();
    EXPECT_TRUE(m_work->isExcluded(model().findNode("hall01")));
    EXPECT_FALSE(m_work->isExcluded(model().findNode("room00")));
    // The east end was 120 with the hall and wall counted; without them the room's own face at 110
    // remains.
    EXPECT_FLOAT_EQ(m_work->boundsMax.getX(), 110.0f);
}

// Areas inside areas, children beside their parents, an excluded area
// holding another and a locked one: every reveal over a grid of points finds
// the node the tree walk finds at that moment (shown areas are passed over,
// so the answers change as the grid is walked), never one below the excluded
// node, never the locked one.
TEST_F(MinimapWorkTest, TheRevealFindsWhatTheTreeWalkFindsNestedExcludedAndLocked) {
    // The last field names the parent area. Positions stay in model space for children too: nook04
    // lies at x 24 to 28, beside its parent side03 at 30 to 34.
    const MinimapArea nested[] = {
        {"outer00", {0.0f, 0.0f, 0.0f}, {20.0f, 2.0f, 20.0f}, nullptr},
        {"inner01", {2.0f, 0.0f, 2.0f}, {4.0f, 2.0f, 4.0f}, "outer00"},
        {"deep02", {3.0f, 0.0f, 3.0f}, {1.0f, 2.0f, 1.0f}, "inner01"},
        {"side03", {30.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, nullptr},
        {"nook04", {24.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, "side03"},
        {"loft05", {0.0f, 10.0f, 0.0f}, {10.0f, 2.0f, 10.0f}, nullptr},
        {"gate06", {50.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 4.0f}, nullptr},
        {"yard07", {44.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, "gate06"},
    };
    Zizuz::PCluster source;
    ASSERT_TRUE(ZizuzTools::buildMinimapModel(source, m_fixture, nested, std::size(nested)));
    // The map loaded by SetUp() has to go first, so that models[0] is the nested model from here
    // on.
    m_work->releaseMap();
    FDaeController* controller = FDaeController::create(&source, &m_work->cluster, nullptr, 0, 1, 1, "nest_MI");
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(m_work->addModel(controller, kModelAt, Vector3::zero()));
    m_work->setupForMap(1.0f);
    m_work->restoreReveals();
    // Excluding gate06 takes its child yard07 out as well, though the child's box at x 44 to 48
    // lies apart from it.
    ASSERT_EQ(m_work->excludedNodes.pushBack(controller->findNode("gate06")), Zizuz::ZE_RESULT_NO_ERROR);
    m_work->setAreaFlagsByName("loft05", MinimapWork::kLocked);
    Zizuz::PScene::PNode* root = m_work->models[0].areaRoot;
    ASSERT_NE(root, nullptr);
    std::vector<std::string> found;
    // Height 1 is within all the ground boxes, and height 11 reaches only the locked loft. On the
    // row z = 0 the walk meets outer00 at x 0, nook04 at x 24 and side03 at x 30, which gives the
    // order expected at the end.
    for (float y : {1.0f, 11.0f}) {
        for (float z = -2.0f; z <= 22.0f; z += 0.5f) {
            // Steps of 0.5 are exact in floating point, so grid points fall precisely on the box
            // faces and test that they are included.
            for (float x = -2.0f; x <= 54.0f; x += 0.5f) {
                const Vector3 at = kModelAt + Vector3(x, y, z);
                // The tree walk must be asked before revealAt(), which shows the area it finds;
                // asked afterwards, the walk would pass over that area and give another answer.
                const Zizuz::PScene::PNode* expected = m_work->findAreaAt(at, kModelAt, *controller, root, false);
                ASSERT_EQ(m_work->revealAt(at), expected != nullptr) << x << ", " << y << ", " << z;
                if (expected != nullptr) {
                    EXPECT_TRUE(controller->isNodeShown(expected, false)) << expected->getName().c_str();
                    found.emplace_back(expected->getName().c_str());
                }
            }
        }
    }
    // Each reveal shows the area's subtree: a child is found on its own only
    // while its parent's box does not hold the point.
    EXPECT_EQ(found, (std::vector<std::string>{"outer00", "nook04", "side03"}));
    // The controller was made from the local source, which is gone before TearDown() runs, so the
    // map is released here, ahead of the source's contents.
    m_work->releaseMap();
    source.releaseContents();
}

TEST_F(MinimapWorkTest, TheFullMapOpensClampsItsPitchZoomsAndClosesAtOnce) {
    m_work->show();
    EXPECT_EQ(m_work->viewMode, MinimapWork::kMinimapView);
    // Opening takes time: state 1 lasts through the first 0.1 s update and turns to 2 on the
    // second. The controls, and with them the pitch limit, act only from the update after that.
    m_work->changeMode(MinimapWork::kFullMapView, 0);
    ASSERT_EQ(m_work->viewMode, MinimapWork::kFullMapView);
    EXPECT_FLOAT_EQ(m_work->pitch, 30.0f);
    EXPECT_EQ(m_work->fullMapState, 1u);
    EXPECT_NE(m_app->getStateFlags() & 0x12u, 0u);
    m_work->update(0.1f);
    EXPECT_EQ(m_work->fullMapState, 1u);
    m_work->update(0.1f);
    EXPECT_EQ(m_work->fullMapState, 2u);
    // A step of no time still applies the limit, so the pitch goes from 30 to 45 without depending
    // on the frame's length.
    m_work->update(0.0f);
    EXPECT_FLOAT_EQ(m_work->pitch, 45.0f) << "clamped on the first update with the controls";
    // Both zoom actions held: zooming in wins.
    m_app->setActionHoldFrames(4, 5);
    m_app->setActionHoldFrames(5, 5);
    m_work->update(0.25f);
    EXPECT_FLOAT_EQ(m_work->zoom, 1.05f);
    EXPECT_FLOAT_EQ(m_work->zoomDefault, 1.05f);
    m_app->setActionHoldFrames(5, 0);
    // Action 4 is still held; ten seconds of it run into the upper limit, and the zoom stops at
    // 2.5.
    for (int n = 0; n < 10; ++n) {
        m_work->update(1.0f);
    }
    EXPECT_FLOAT_EQ(m_work->zoom, 2.5f);
    m_app->setActionHoldFrames(4, 0);
    m_app->setActionHoldFrames(9, 1);
    m_work->update(0.01f);
    m_app->setActionHoldFrames(9, 0);
    EXPECT_EQ(m_work->viewMode, MinimapWork::kMinimapView) << "closing is immediate";
    EXPECT_FLOAT_EQ(m_work->pitch, 45.0f);
    // Opening had set at least one of these two bits; closing must leave both clear.
    EXPECT_EQ(m_app->getStateFlags() & 0x12u, 0u);
    // A model without areas opens nothing.
    m_work->models[0].areaRoot = nullptr;
    // With no area root the request is refused and the mode stays as it was, rather than opening
    // an empty map.
    m_work->changeMode(MinimapWork::kFullMapView, 0);
    EXPECT_EQ(m_work->viewMode, MinimapWork::kMinimapView);
}

TEST_F(MinimapWorkTest, TheIconQueueDropsPastItsLimitAndSortsByPriorityThenFarToNear) {
    std::uint32_t warnings = 0;
    {
        ZizuzTest::RecordingSink sink;
        // Of the 130 icons 128 fit; the last two are dropped, each with its own warning.
        for (std::uint32_t n = 0; n < 130; ++n) {
            m_work->queueIcon(152, Matrix4::translation(Vector3(static_cast<float>(n), 0.0f, 0.0f)), 1.0f, 0.0f,
                              Vector3::zero());
        }
        const std::vector<std::string> lines = sink.lines();
        const std::vector<std::uint32_t> levels = sink.levels();
        for (std::size_t n = 0; n < lines.size(); ++n) {
            // Level and text must both match, so other lines logged meanwhile do not change the
            // count.
            warnings += levels[n] == 1 && lines[n] == "ミニマップのアイコン描画限界\n" ? 1 : 0;
        }
    }
    EXPECT_EQ(m_work->queuedCount, MinimapWork::kQueueCount);
    EXPECT_EQ(warnings, 2u) << "one line for each dropped icon";

    m_work->queuedCount = 0;
    m_work->queueIcon(396, Matrix4::translation(Vector3(1.0f, 0.0f, 0.0f)), 1.0f, 0.0f, Vector3::zero());
    m_work->queueIcon(152, Matrix4::translation(Vector3(2.0f, 0.0f, 0.0f)), 1.0f, 0.0f, Vector3::zero());
    m_work->queueIcon(130, Matrix4::translation(Vector3(3.0f, 0.0f, 0.0f)), 1.0f, 0.0f, Vector3::zero());
    m_work->queueIcon(152, Matrix4::translation(Vector3(9.0f, 0.0f, 0.0f)), 1.0f, 0.0f, Vector3::zero());
    m_work->queueIcon(0, Matrix4::identity(), 1.0f, 0.0f, Vector3::zero());
    ASSERT_EQ(m_work->queuedCount, 4u) << "icon 0 is not queued";
    m_work->sortQueuedIcons();
    // 9 units away gives 9 * 9 = 81. Later entries are drawn over earlier ones, so the nearer 152
    // follows the far one, then 130, then 396, whatever their distances.
    EXPECT_FLOAT_EQ(m_work->queuedIcons[0].distanceSq, 81.0f) << "no priority, the far one first";
    EXPECT_EQ(m_work->queuedIcons[1].icon, 152u);
    EXPECT_EQ(m_work->queuedIcons[2].icon, 130u);
    EXPECT_EQ(m_work->queuedIcons[3].icon, 396u) << "the highest rank last, on top";
    EXPECT_EQ(MinimapWork::iconKindBit(146), 6);
    EXPECT_EQ(MinimapWork::iconKindBit(399), 21);
    // An icon without a kind gives -1, which must be checked before it is used as a shift count.
    EXPECT_EQ(MinimapWork::iconKindBit(141), -1);
}

// The draw order is the exchange sort's to the last entry, ties included:
// queues of few distinct keys (three priorities, three distances) against
// the exchange sort done entry by entry, and a queue holding a NaN distance.
std::vector<MinimapWork::QueuedIcon> exchangeSorted(std::vector<MinimapWork::QueuedIcon> queue) {
    // This sort is not stable, which is why the tests compare ties too. Places 0, 1, 2 at
    // distances 2, 2, 3 end as 2, 1, 0, because exchanging the first and last carries place 0
    // behind its equal; a stable sort would give 2, 0, 1.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (std::size_t j = i + 1; j < queue.size(); ++j) {
            // Both priorities are read anew for each pair, since an exchange puts another entry at
            // i.
            const std::int32_t pi = MinimapWork::minimapIconPriority(queue[i].icon);
            const std::int32_t pj = MinimapWork::minimapIconPriority(queue[j].icon);
            // Both comparisons are strict, so equal entries are not exchanged. A NaN distance
            // makes the second one false whichever side it is on; such an entry moves only by
            // priority or when others are exchanged with it.
            if (pj < pi || (pj == pi && queue[j].distanceSq > queue[i].distanceSq)) {
                std::swap(queue[i], queue[j]);
            }
        }
    }
    return queue;
}

TEST_F(MinimapWorkTest, TheQueueEndsInTheExchangeSortsOrderTiesIncluded) {
    const std::uint32_t icons[] = {152, 130, 396};
    const float distances[] = {1.0f, 2.0f, 3.0f};
    // A fixed seed makes every run build the same queues, so a failing trial can be repeated.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t range) {
        // Unsigned arithmetic wraps, as the generator needs. The low eight bits are shifted away
        // because they repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int trial = 0; trial < 300; ++trial) {
        // The first three trials take lengths 0, 1 and 2; the rest take 1 to kQueueCount, so no
        // icon is dropped and the queue holds exactly count entries.
        const std::uint32_t count = trial < 3 ? trial : 1 + next(MinimapWork::kQueueCount);
        std::vector<MinimapWork::QueuedIcon> queue;
        m_work->queuedCount = 0;
        for (std::uint32_t n = 0; n < count; ++n) {
            // The alpha tells entries of one key apart.
            m_work->queueIcon(icons[next(3)], Matrix4::translation(Vector3(distances[next(3)], 0.0f, 0.0f)),
                              static_cast<float>(n), 0.0f, Vector3::zero());
        }
        if (trial == 3) {
            // The count is at least 1 here, so count / 2 is a valid place.
            m_work->queuedIcons[count / 2].distanceSq = std::numeric_limits<float>::quiet_NaN();
        }
        // Copied before the sort, which works in place; both sorts then start from the same
        // entries, the NaN included.
        queue.assign(m_work->queuedIcons, m_work->queuedIcons + count);
        const std::vector<MinimapWork::QueuedIcon> expected = exchangeSorted(queue);
        m_work->sortQueuedIcons();
        for (std::uint32_t n = 0; n < count; ++n) {
            ASSERT_EQ(m_work->queuedIcons[n].alpha, expected[n].alpha) << "trial " << trial << ", place " << n;
        }
    }
}

// The order a pass found is kept for the next passes only while their keys
// compare as they did: frame after frame of the same queue places, each
// changed in one way, against the exchange sort.
TEST_F(MinimapWorkTest, TheKeptDrawOrderGivesWayWhenTheKeysCompareOtherwise) {
    constexpr std::uint32_t kCount = 40;
    std::vector<std::uint32_t> icons(kCount, 152);
    std::vector<float> distances(kCount);
    // 7 and 40 share no factor, so n * 7 % 40 takes each value from 0 to 39 once, and halving
    // gives each distance from 1 to 20 exactly twice. Place 3, for example, gets 21 / 2 + 1 = 11.
    for (std::uint32_t n = 0; n < kCount; ++n) {
        // Pairs of equal distances among distinct ones, in no order.
        distances[n] = static_cast<float>((n * 7) % kCount / 2 + 1);
    }
    icons[5] = 130;
    icons[17] = 396;
    // The changes add up: each works on the icons and distances the frames before it left, so
    // their order matters.
    struct Frame {
        const char* what;
        std::function<void()> change;
    };
    const Frame frames[] = {
        {"the first sort", [] {}},
        {"nothing changed", [] {}},
        {"every distance grown alike", [&] {
             // Doubling alters every key but no comparison, and ties stay ties. It also leaves
             // gaps of 2 between distinct distances, so the 0.5 added next parts one pair without
             // passing another: 22 becomes 22.5, still below 24.
             for (float& d : distances) {
                 d *= 2.0f;
             }
         }},
        {"a tie broken", [&] { distances[3] += 0.5f; }},
        {"a new tie", [&] { distances[9] = distances[10]; }},
        {"two ranks swapped", [&] { std::swap(distances[0], distances[21]); }},
        {"a priority changed", [&] { icons[30] = 130; }},
        {"the nearest made the farthest", [&] { distances[12] = 1000.0f; }},
        {"nothing changed again", [] {}},
    };
    for (const Frame& frame : frames) {
        frame.change();
        // The queue is filled again in the same places every frame, so an order kept by place from
        // the last sort can be tried on the new keys.
        m_work->queuedCount = 0;
        for (std::uint32_t n = 0; n < kCount; ++n) {
            // The alpha tells entries of one key apart.
            m_work->queueIcon(icons[n], Matrix4::translation(Vector3(distances[n], 0.0f, 0.0f)),
                              static_cast<float>(n), 0.0f, Vector3::zero());
        }
        const std::vector<MinimapWork::QueuedIcon> expected =
            exchangeSorted({m_work->queuedIcons, m_work->queuedIcons + kCount});
        m_work->sortQueuedIcons();
        for (std::uint32_t n = 0; n < kCount; ++n) {
            ASSERT_EQ(m_work->queuedIcons[n].alpha, expected[n].alpha) << frame.what << ", place " << n;
        }
    }
    // A new tie can reorder more than the two: queue places 0, 1, 2 at 1, 2
    // and 3 units end 2, 1, 0; with place 1 moved to 3 units the exchanges
    // leave 1, 2, 0, which the neighbours 2 and 1 of the kept order, now
    // equal, must not keep.
    const auto sortThree = [&](float middle) {
        m_work->queuedCount = 0;
        // The count is read before the call adds to it, so the alphas are the queue places 0, 1
        // and 2.
        for (const float d : {1.0f, middle, 3.0f}) {
            m_work->queueIcon(152, Matrix4::translation(Vector3(d, 0.0f, 0.0f)),
                              static_cast<float>(m_work->queuedCount), 0.0f, Vector3::zero());
        }
        m_work->sortQueuedIcons();
        return std::vector<float>{m_work->queuedIcons[0].alpha, m_work->queuedIcons[1].alpha,
                                  m_work->queuedIcons[2].alpha};
    };
    EXPECT_EQ(sortThree(2.0f), (std::vector<float>{2.0f, 1.0f, 0.0f}));
    // Place 1 at 3 units is exchanged with place 0, and place 2, only equal to it, stays behind;
    // then place 2 is exchanged with place 0, which ends last.
    EXPECT_EQ(sortThree(3.0f), (std::vector<float>{1.0f, 2.0f, 0.0f}));
    // A queue of another length is sorted anew.
    m_work->queuedCount = kCount - 1;
    // Raising the count brings back entries still lying in the array behind the three just queued.
    // The expected order is taken from that same content, so it does not matter which entries they
    // are.
    const std::vector<MinimapWork::QueuedIcon> expected =
        exchangeSorted({m_work->queuedIcons, m_work->queuedIcons + kCount - 1});
    m_work->sortQueuedIcons();
    for (std::uint32_t n = 0; n + 1 < kCount; ++n) {
        ASSERT_EQ(m_work->queuedIcons[n].alpha, expected[n].alpha) << "one entry fewer, place " << n;
    }
}

}  // namespace
