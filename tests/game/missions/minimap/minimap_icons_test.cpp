// The minimap's icon pass on a real field: monsters faded by their
// distance and remembered once seen, the queue's limit with its warning
// lines, the height shading, area-only mode, the kind bits and the sort of
// the field's markers; the rules the passes share, and the dial's turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/instance_draw_mesh_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/minimap_marker.h"
#include "game/missions/minimap/minimap_screen.h"
#include "game/missions/minimap_work.h"
#include "game/objects/object_work.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

constexpr std::uint32_t kWander = 152;
constexpr std::uint32_t kTrail = 157;

TEST(MinimapIconRules, HeightShadingAndMonsterFade) {
    struct Brightness {
        float h;
        float c;
    };
    for (const Brightness& b : {Brightness{0.0f, 1.0f}, Brightness{5.0f, 0.8f}, Brightness{12.5f, 0.5f},
                                Brightness{25.0f, 0.5f}, Brightness{80.0f, 0.5f}}) {
        EXPECT_NEAR(MinimapScreen::heightBrightness(b.h), b.c, 1e-6f) << b.h;
    }
    struct Fade {
        float h, low, high, f;
    };
    // No lower clamp; the range is held within [0.0001, 100].
    for (const Fade& f : {Fade{0.0f, 0.0f, 4.0f, 1.0f}, Fade{4.0f, 0.0f, 4.0f, 0.0f}, Fade{6.0f, 0.0f, 4.0f, -0.5f},
                          Fade{-2.0f, 0.0f, 4.0f, 1.0f}, Fade{50.0f, 0.0f, 1000.0f, 0.5f}}) {
        EXPECT_NEAR(MinimapScreen::heightFade(f.h, f.low, f.high), f.f, 1e-5f) << f.h << " in " << f.low << ".." << f.high;
    }
    EXPECT_FLOAT_EQ(MinimapScreen::monsterFade(100.0f, 1.0f), 1.0f) << "10 units away";
    EXPECT_FLOAT_EQ(MinimapScreen::monsterFade(5725.0f, 1.0f), 0.0f) << "about 75.7 units away";
    EXPECT_NEAR(MinimapScreen::monsterFade(2912.5f, 1.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(MinimapScreen::monsterFade(1456.25f, 2.0f), 0.5f, 1e-6f) << "half the distances at scale 2";
    EXPECT_FLOAT_EQ(MinimapScreen::monsterFade(0.0f, 0.0f), 1.0f) << "scale 0 counts as 1";
}

// The shading of four heights at once and the shortcuts of the scalar rules
// give, bit for bit, what the rules' own divisions give: around 0, 12.5 and
// the fade range's ends, and for a NaN height.
TEST(MinimapIconRules, TheFastShadingMatchesTheRulesDivisions) {
    const auto bits = [](float v) {
        std::uint32_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    const float low = 0.5f;
    const float high = 4.0f;
    const float range = std::clamp(high - low, 0.0001f, 100.0f);
    std::vector<float> heights = {0.0f, -0.0f, 1e-30f, 0.4999f, 0.5f, 0.5001f, 3.9999f, 4.0f, 4.5f, 12.4999f,
                                  12.5f, 12.5001f, 25.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()};
    for (float h = 0.0f; h < 30.0f; h += 0.37f) {
        heights.push_back(h);
    }
    heights.resize((heights.size() + 3) / 4 * 4, 7.0f);
    std::vector<float> brightness(heights.size());
    std::vector<float> fade(heights.size());
    MinimapScreen::shadeByHeight(heights.data(), brightness.data(), fade.data(),
                                 static_cast<std::uint32_t>(heights.size()), low, high);
    for (std::size_t n = 0; n < heights.size(); ++n) {
        const float h = heights[n];
        const float c = std::clamp(1.0f - h / 25.0f, 0.5f, 1.0f);
        const float f = std::min(1.0f - (h - low) / range, 1.0f);
        EXPECT_EQ(bits(MinimapScreen::heightBrightness(h)), bits(c)) << h;
        EXPECT_EQ(bits(brightness[n]), bits(c)) << h;
        EXPECT_EQ(bits(MinimapScreen::heightFade(h, low, high)), bits(f)) << h;
        EXPECT_EQ(bits(fade[n]), bits(f)) << h;
    }
    for (const float scale : {1.0f, 2.0f, 0.5f, 0.0f}) {
        const float s = scale != 0.0f ? 1.0f / scale : 1.0f;
        for (float d2 = -10.0f; d2 < 12000.0f; d2 += 13.7f) {
            for (const float at : {d2, 100.0f * s, 100.0f * s + 5625.0f * s, std::nextafter(100.0f * s, 0.0f),
                                   std::nextafter(100.0f * s + 5625.0f * s, 0.0f)}) {
                const float expected = std::clamp(1.0f - (at - 100.0f * s) / (5625.0f * s), 0.0f, 1.0f);
                ASSERT_EQ(bits(MinimapScreen::monsterFade(at, scale)), bits(expected)) << at << " at scale " << scale;
            }
        }
    }
}

TEST(MinimapIconRules, LabelsDrawInsideTheScreenAndItsMargin) {
    struct Case {
        float x, y;
        bool drawn;
    };
    for (const Case& c : {Case{1952.0f, 500.0f, true}, Case{1953.0f, 500.0f, false}, Case{-32.0f, -32.0f, true},
                          Case{-32.5f, 10.0f, false}, Case{10.0f, 1112.0f, true}, Case{10.0f, 1112.5f, false}}) {
        EXPECT_EQ(MinimapScreen::isLabelOnScreen(c.x, c.y), c.drawn) << c.x << ", " << c.y;
    }
}

class MinimapIconPass : public FieldTest::FieldOnMaps {
protected:
    void SetUp() override {
        installMinimapScreen();
        FieldOnMaps::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_work = m_field->getMinimapWork();
        ASSERT_NE(m_work, nullptr);
        m_screen = dynamic_cast<MinimapScreen*>(m_work->getView());
        ASSERT_NE(m_screen, nullptr) << "the installed maker made the view";
        m_player = m_field->addCharacter(m_field->getPlayerChrId());
        ASSERT_NE(m_player, nullptr);
        m_player->setPosition(Vector3(0.0f, 0.0f, 0.0f));
        m_work->heightLow = 0.0f;
        m_work->heightHigh = 100.0f;
    }
    void TearDown() override {
        FieldOnMaps::TearDown();
        setMinimapViewMaker(nullptr);
    }
    CharWork* addMonster(std::uint16_t id, const Vector3& at) {
        CharWork* monster = m_field->addCharacter(id);
        EXPECT_NE(monster, nullptr);
        if (monster != nullptr) {
            monster->m_characterRole = CharWork::kRoleMonster;
            monster->setPosition(at);
        }
        return monster;
    }
    // The queued entry of the icon at that world position (the queue keeps
    // the world position until it is drawn).
    const MinimapWork::QueuedIcon* queued(std::uint32_t icon) const {
        for (std::uint32_t n = 0; n < m_work->queuedCount; ++n) {
            if (m_work->queuedIcons[n].icon == icon) {
                return &m_work->queuedIcons[n];
            }
        }
        return nullptr;
    }
    // The instanced records of the icon pass for one texture rectangle key:
    // the first batch holding any.
    const InstanceDrawMeshMgr::Batch& firstBatch() { return m_app.getInstanceDrawMeshMgr().getBatch(0); }
    std::size_t warnings() {
        std::size_t n = 0;
        for (const std::string& line : m_sink.lines()) {
            n += line.find("ミニマップのアイコン描画限界") != std::string::npos ? 1 : 0;
        }
        return n;
    }

    MinimapWork* m_work = nullptr;
    MinimapScreen* m_screen = nullptr;
    CharWork* m_player = nullptr;
};

TEST_F(MinimapIconPass, AMonsterFadesWithDistanceAndStaysOnceSeen) {
    CharWork* near = addMonster(300, Vector3(10.0f, 0.0f, 0.0f));
    CharWork* far = addMonster(301, Vector3(0.0f, 0.0f, 75.67f));
    m_screen->drawIcons(false);
    ASSERT_EQ(m_work->queuedCount, 2u);
    // Sorted far to near within one priority.
    EXPECT_FLOAT_EQ(m_work->queuedIcons[0].alpha, 0.0f) << "the far one is not seen";
    EXPECT_FLOAT_EQ(m_work->queuedIcons[1].alpha, 1.0f) << "the near one is opaque";
    EXPECT_EQ(m_work->queuedIcons[1].icon, kWander);
    EXPECT_FLOAT_EQ(m_work->queuedIcons[1].minAlpha, 0.0f);
    EXPECT_FLOAT_EQ(m_screen->getSeenAlpha(near), 1.0f);
    EXPECT_FLOAT_EQ(m_screen->getSeenAlpha(far), 0.0f);
    // The near one walks away: it keeps its icon.
    near->setPosition(Vector3(80.0f, 0.0f, 0.0f));
    m_screen->drawIcons(false);
    ASSERT_EQ(m_work->queuedCount, 2u);
    for (std::uint32_t n = 0; n < 2; ++n) {
        EXPECT_FLOAT_EQ(m_work->queuedIcons[n].alpha, n == 0 ? 1.0f : 0.0f) << n;
    }
    // Hidden monsters (bit 1 of the second flag word) are left out; those
    // with bit 27 show the chasing icon, at least half opaque.
    far->m_charFlags2 = 0x2;
    near->m_charFlags2 = 1u << 27;
    m_screen->drawIcons(false);
    ASSERT_EQ(m_work->queuedCount, 1u);
    EXPECT_EQ(m_work->queuedIcons[0].icon, 147u);
    EXPECT_FLOAT_EQ(m_work->queuedIcons[0].minAlpha, 0.5f);
}

// The remembered opacity lasts as long as the map's characters: once the
// map is left or a new game begins, every monster (even one made later at a
// freed character's address) starts unseen again.
TEST_F(MinimapIconPass, TheRememberedMonstersAreForgottenWithTheMapAndOnANewGame) {
    std::vector<CharWork*> seen;
    for (std::uint16_t n = 0; n < MinimapScreen::kSeenMonsterCount; ++n) {
        seen.push_back(addMonster(static_cast<std::uint16_t>(300 + n), Vector3(1.0f, 0.0f, 0.0f)));
        ASSERT_NE(seen.back(), nullptr);
    }
    m_screen->drawIcons(false);
    ASSERT_FLOAT_EQ(m_screen->getSeenAlpha(seen.back()), 1.0f);
    for (CharWork* monster : seen) {
        monster->setPosition(Vector3(0.0f, 0.0f, 90.0f));
    }
    const struct {
        const char* what;
        void (*forget)(KX3App&, MinimapWork&);
    } kForgetters[] = {
        {"the map left", [](KX3App&, MinimapWork& work) { work.releaseMap(); }},
        {"a new game", [](KX3App& app, MinimapWork&) { app.resetGameData(); }},
    };
    for (const auto& forgetter : kForgetters) {
        m_screen->drawIcons(false);
        EXPECT_FLOAT_EQ(m_screen->getSeenAlpha(seen.front()), 1.0f) << forgetter.what << ": kept before";
        forgetter.forget(m_app, *m_work);
        EXPECT_FLOAT_EQ(m_screen->getSeenAlpha(seen.front()), 0.0f) << forgetter.what;
        m_screen->drawIcons(false);
        ASSERT_EQ(m_work->queuedCount, MinimapScreen::kSeenMonsterCount) << forgetter.what;
        for (std::uint32_t n = 0; n < m_work->queuedCount; ++n) {
            EXPECT_FLOAT_EQ(m_work->queuedIcons[n].alpha, 0.0f) << forgetter.what << ": 90 units away, unseen";
        }
        // Seen again, near.
        for (CharWork* monster : seen) {
            monster->setPosition(Vector3(1.0f, 0.0f, 0.0f));
        }
        m_screen->drawIcons(false);
        for (CharWork* monster : seen) {
            monster->setPosition(Vector3(0.0f, 0.0f, 90.0f));
        }
    }
}

// Switches: the map objects of kind 6 in the map's description, and those
// named "switch…", shown unless bit 11 is clear or bit 12 (hidden) set;
// queued half opaque at least. The collision kind (2 for every map object)
// chooses nothing.
TEST_F(MinimapIconPass, SwitchesAreTheObjectsOfKindSixOrNamedSwitch) {
    constexpr std::uint32_t kSwitch = 137;
    struct Case {
        const char* name;
        std::int32_t role;
        std::uint32_t flags;
        bool shown;
    };
    const Case cases[] = {
        {"lever01", 6, 0x801, true},      {"switch_gate", ObjectBase::kRoleMapObject, 0x801, true},
        {"lever02", ObjectBase::kRoleMapObject, 0x801, false}, {"lever03", 6, 0x1801, false},
        {"lever04", 6, 0x001, false},      {"lever05", 6, 0x800, false},
    };
    for (const Case& c : cases) {
        const float at[3] = {2.0f, 0.0f, 3.0f};
        const float rot[3] = {0.0f, 0.0f, 0.0f};
        const float scl[3] = {1.0f, 1.0f, 1.0f};
        ObjectWork* object = m_field->createMapObject(nullptr, c.name, 0, at, rot, scl);
        ASSERT_NE(object, nullptr) << c.name;
        ASSERT_EQ(object->getObjectKind(), ObjectBase::kKindMapObject);
        object->m_role = c.role;
        object->assignFlags(c.flags);
        m_screen->drawIcons(false);
        const MinimapWork::QueuedIcon* icon = queued(kSwitch);
        EXPECT_EQ(icon != nullptr, c.shown) << c.name << " kind " << c.role << " flags " << c.flags;
        if (icon != nullptr) {
            EXPECT_FLOAT_EQ(icon->minAlpha, 0.5f) << c.name;
            EXPECT_NEAR(icon->matrix.getTranslation().getY(), 1.0f, 1e-4f) << c.name << ": one unit up";
            EXPECT_TRUE((m_work->iconKinds & (1u << 12)) != 0) << c.name << ": the switch's kind bit";
        }
        object->assignFlags(0);
    }
}

// A treasure box shows once the field's search has found it: not while the
// player is more than 8 units away or a wall stands between them; closed,
// then opened.
TEST_F(MinimapIconPass, ABoxShowsOnceTheSearchFindsItNotBeforeNorThroughAWall) {
    constexpr std::uint32_t kClosed = 149;
    constexpr std::uint32_t kOpened = 150;
    GameAppTest::BulletBoxes world(m_app);
    const float rot[3] = {0.0f, 0.0f, 0.0f};
    const float scl[3] = {1.0f, 1.0f, 1.0f};
    const float at[3] = {0.0f, 0.0f, 10.0f};
    ObjectWork* box = m_field->createMapObject(nullptr, "tbox", 0, at, rot, scl);
    ASSERT_NE(box, nullptr);
    box->assignFlags(0x1);
    m_field->setTreasureBox("tbox", "B", 700, 1);
    // A wall of the search's group 8 across the box's right-hand approach.
    world.addBox(btVector3(1.5f, 0.0f, 8.0f), btVector3(1.0f, 1.0f, 0.1f), 8);
    world.world()->updateAabbs();
    const auto stepAt = [&](const Vector3& where) {
        m_player->setPosition(where);
        m_field->updateTreasureSearch();
        m_screen->drawIcons(false);
    };
    stepAt(Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(queued(kClosed), nullptr) << "9 units away";
    stepAt(Vector3(4.5f, 0.0f, 4.0f));
    EXPECT_EQ(queued(kClosed), nullptr) << "7.5 units away behind the wall";
    stepAt(Vector3(0.0f, 0.0f, 2.5f));
    ASSERT_NE(queued(kClosed), nullptr) << "7.5 units away in the open";
    EXPECT_EQ(queued(kOpened), nullptr);
    stepAt(Vector3(0.0f, 0.0f, -20.0f));
    EXPECT_NE(queued(kClosed), nullptr) << "found stays found";
    m_app.setFlag(700);
    m_screen->drawIcons(false);
    EXPECT_EQ(queued(kClosed), nullptr);
    EXPECT_NE(queued(kOpened), nullptr) << "opened";
    box->assignFlags(0);
}

TEST_F(MinimapIconPass, TheQueueHolds128AndLogsEachDroppedIcon) {
    for (std::uint16_t n = 0; n < 130; ++n) {
        ASSERT_NE(addMonster(static_cast<std::uint16_t>(300 + n), Vector3(static_cast<float>(n), 0.0f, 1.0f)), nullptr);
    }
    m_screen->drawIcons(false);
    EXPECT_EQ(m_work->queuedCount, 128u);
    EXPECT_EQ(warnings(), 2u) << "one line for each dropped monster";
    m_screen->drawIcons(false);
    EXPECT_EQ(warnings(), 4u) << "and again in the next pass";
}

TEST_F(MinimapIconPass, TrailIconsAreShadedByTheirHeightAboveThePlayer) {
    m_work->trail[0] = {Vector3(0.0f, 25.0f, 0.0f), 1.0f};
    m_work->trail[1] = {Vector3(3.0f, 0.0f, 0.0f), 0.5f};
    m_screen->drawIcons(false);
    const InstanceDrawMeshMgr::Batch& batch = firstBatch();
    // Without an icon sheet every icon shares one batch: the trail first.
    ASSERT_GE(batch.count, 2u);
    // 25 units up: colour 0.5, faded to 1 - 25 / 100.
    EXPECT_FLOAT_EQ(batch.records[0].colour[0], 0.5f);
    EXPECT_FLOAT_EQ(batch.records[0].colour[3], 0.75f);
    // At the player's height: white, its life as the alpha.
    EXPECT_FLOAT_EQ(batch.records[1].colour[0], 1.0f);
    EXPECT_FLOAT_EQ(batch.records[1].colour[3], 0.5f);
    // Placed in the minimap scene, lifted towards the view by 1.01 for the
    // second point of the sequence.
    const float* world = batch.records[1].world;
    EXPECT_NEAR(world[12], 3.0f * m_work->scale, 1e-4f);
    const Vector3 lift = Vector3(world[12], world[13], world[14]) - Vector3(3.0f, 0.0f, 0.0f) * m_work->scale;
    EXPECT_NEAR(std::sqrt(lift.getX() * lift.getX() + lift.getY() * lift.getY() + lift.getZ() * lift.getZ()), 1.01f,
                1e-4f);
    // With the fade range 0..4 the point 4 units up falls to its minimum.
    m_work->heightHigh = 4.0f;
    m_work->trail[0] = {Vector3(0.0f, 4.0f, 0.0f), 1.0f};
    m_screen->drawIcons(false);
    EXPECT_FLOAT_EQ(firstBatch().records[0].colour[3], 0.0f);
    EXPECT_EQ(m_work->iconKinds, 1u) << "the trail sets no kind bit; bit 0 every pass";
}

TEST_F(MinimapIconPass, AreaOnlyModeDrawsNothingOutsideTheShownAreas) {
    m_work->trail[0] = {Vector3(0.0f, 0.0f, 0.0f), 1.0f};
    addMonster(300, Vector3(5.0f, 0.0f, 0.0f));
    m_work->areaOnly = true;
    m_screen->drawIcons(false);
    EXPECT_EQ(firstBatch().count, 0u) << "no area is shown on this map";
    EXPECT_EQ(m_work->iconKinds, 1u);
    m_work->areaOnly = false;
    m_screen->drawIcons(false);
    EXPECT_GE(firstBatch().count, 1u);
}

TEST_F(MinimapIconPass, MarkersQueueByPriorityAndNameTheirKinds) {
    ASSERT_NE(m_field->addMinimapMarker(MinimapMarker::kAtPoint, 10, 396, 0, 0, 0, 0xFFFF, Vector3(1.0f, 0.0f, 1.0f),
                                        nullptr),
              nullptr);
    ASSERT_NE(m_field->addMinimapMarker(MinimapMarker::kAtPoint, 20, 130, 0, 0, 0, 0xFFFF, Vector3(2.0f, 0.0f, 2.0f),
                                        nullptr),
              nullptr);
    m_screen->drawIcons(false);
    ASSERT_EQ(m_work->queuedCount, 2u);
    EXPECT_EQ(m_work->queuedIcons[0].icon, 130u) << "priority 1 first";
    EXPECT_EQ(m_work->queuedIcons[1].icon, 396u) << "priority 8 last, on top";
    EXPECT_FLOAT_EQ(m_work->queuedIcons[0].minAlpha, 0.5f);
    EXPECT_EQ(m_work->iconKinds, 1u | (1u << 17) | (1u << 4));
    ASSERT_NE(queued(396), nullptr);
    // A point marker stands one unit up, moved a tenth towards the view.
    EXPECT_GT(queued(396)->matrix.getTranslation().getY(), 1.0f - 1e-4f);
}

TEST_F(MinimapIconPass, TheDialTurnsAgainstTheCameraUnlessTheMapIsKeptStill) {
    KX3CameraMngr* camera = m_app.getCameraMngr();
    ASSERT_NE(camera, nullptr);
    camera->setAnglesDirect(0.3f, 1.2f, 0.0f);
    m_app.setMinimapOrientation(0);
    EXPECT_NEAR(m_screen->dialAngle(), 3.1415927f - camera->getParam().yaw(), 1e-5f);
    m_app.setMinimapOrientation(1);
    EXPECT_FLOAT_EQ(m_screen->dialAngle(), 3.1415927f);
    camera->setAnglesDirect(0.3f, -0.4f, 0.0f);
    EXPECT_FLOAT_EQ(m_screen->dialAngle(), 3.1415927f) << "the setting keeps the dial still";
}

}  // namespace
