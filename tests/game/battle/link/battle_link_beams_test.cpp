// The links' beams on the condition fixture's fighters: placed between the
// members with their length, yaw and pitch, the plane beams scrolling
// against each other; the first placement of a frame's drawing does not
// establish a link, the first update does and raises the anchors; a link
// that is not active is neither placed nor drawn.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>

#include "game/battle/link/battle_link_mgr.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "tools/eff/eff_writer.h"
#include "tests/game/battle/battle_condition_fixture.h"
#include "tests/game/battle/link_fixture.h"

namespace {

class LinkBeams : public BattleTest::ConditionFixture {
protected:
    void SetUp() override {
        ConditionFixture::SetUp();
        m_battle.linkMgr = &m_links;
        m_app.setFlag(BattleTest::kLinksOpenFlag);
    }
    void TearDown() override {
        m_links.releaseLinks();
        m_battle.linkMgr = nullptr;
        ConditionFixture::TearDown();
    }
    static void place(BattleCharWork* c, float x, float y, float z) {
        c->chara->setPositionAxis(0, x);
        c->chara->setPositionAxis(1, y);
        c->chara->setPositionAxis(2, z);
    }
    BattleLinkMgr m_links;
};

TEST_F(LinkBeams, BeamsSpanTheMembersAndTheFirstUpdateEstablishesTheLink) {
    BattleCharWork* a = member(1);
    BattleCharWork* b = member(2);
    place(a, 2.0f, 0.0f, 0.0f);
    place(b, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(BattleTest::linkPair(m_links, a, b));
    BattleLink* link = m_links.findLink(a, b);
    ASSERT_EQ(link->state, BattleLink::kComplete);
    // The drawing pass places without establishing.
    m_links.drawLinkVisuals();
    EXPECT_EQ(link->state, BattleLink::kComplete);
    EXPECT_FLOAT_EQ(link->beamLength, 2.0f);
    EXPECT_FLOAT_EQ(link->beams.position.getX(), 2.0f) << "from the first member";
    EXPECT_FLOAT_EQ(link->beams.scale.getY(), 2.0f);
    EXPECT_FLOAT_EQ(link->beams.scale.getX(), 0.05f);
    EXPECT_NEAR(link->beams.rotation.getY(), std::atan2(1.0f, 0.0f), 1e-5f) << "the yaw towards +x";
    EXPECT_NEAR(link->beams.rotation.getX(), 1.5f * 3.14159265f, 1e-5f) << "level: pitch 3/2 pi";
    // The plane beams: the first 4 repeats a unit forwards, the second 2
    // back from the first's start.
    EXPECT_FLOAT_EQ(link->beams.scrollEnd[0] - link->beams.scrollStart[0], 8.0f);
    EXPECT_FLOAT_EQ(link->beams.scrollEnd[1], link->beams.scrollStart[0] - 4.0f);
    EXPECT_FLOAT_EQ(link->anchorOffset[1], 0.0f);
    m_links.updateLinkVisuals(1.0f / 60.0f);
    EXPECT_EQ(link->state, BattleLink::kEstablished);
    EXPECT_FLOAT_EQ(link->anchorOffset[1], 0.05f) << "the anchors lift once established";
    // Outside the action phase nothing flashes; without ring files no ring.
    EXPECT_EQ(link->ringA, nullptr);
    // The scroll runs on with the frames: its start moves.
    for (int n = 0; n < 30; ++n) {
        m_links.updateLinkVisuals(1.0f / 60.0f);
    }
    m_links.drawLinkVisuals();
    EXPECT_NEAR(link->beams.scrollStart[0], 31.0f / 60.0f, 2e-3f);
    EXPECT_FLOAT_EQ(link->beams.position.getY(), 0.05f);
    // A rise between the members tilts the beams.
    place(b, 2.0f, -2.0f, 0.0f);
    m_links.drawLinkVisuals();
    EXPECT_NEAR(link->beams.rotation.getX(), 1.5f * 3.14159265f - 0.5f * 3.14159265f, 1e-5f);
    EXPECT_FLOAT_EQ(link->beamLength, 2.0f);
}

TEST_F(LinkBeams, ALinkThatIsNotActiveIsNeitherPlacedNorEstablished) {
    BattleCharWork* a = member(1);
    BattleCharWork* b = member(2);
    place(a, 0.0f, 0.0f, 3.0f);
    ASSERT_TRUE(BattleTest::linkPair(m_links, a, b));
    BattleLink* link = m_links.findLink(a, b);
    link->active = 0;
    m_links.updateLinkVisuals(1.0f / 60.0f);
    m_links.drawLinkVisuals();
    EXPECT_EQ(link->state, BattleLink::kComplete);
    EXPECT_FLOAT_EQ(link->beamLength, 0.0f);
    link->active = 1;
    m_links.updateLinkVisuals(1.0f / 60.0f);
    EXPECT_EQ(link->state, BattleLink::kEstablished);
    EXPECT_FLOAT_EQ(link->beamLength, 3.0f);
}

// The rings play on the started application's effect manager.
class LinkRings : public LinkBeams {
protected:
    void SetUp() override {
        LinkBeams::SetUp();
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(m_app.getEffectMgr().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        publishStartedApp(&m_app);
    }
    void TearDown() override {
        m_links.releaseLinks();
        publishStartedApp(nullptr);
        m_app.getEffectMgr().stopAllEffects(true);
        m_app.getEffectMgr().update(0.0f);
        m_app.getEffectMgr().destroy();
        terminateSpriteRenderer();
        LinkBeams::TearDown();
    }
};

TEST_F(LinkRings, EstablishedLinksStartTheirRingsScaledForLargeMembers) {
    const std::vector<std::uint8_t> bytes = EffTool::writeEffect(EffTool::sampleEffect(), {});
    const std::filesystem::path path = m_root / "data/effects/battle_sys/link_ring1.eff";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const struct {
        float radius;
        float scale;
    } cases[] = {{2.5f, 5.0f}, {2.0f, 1.0f}};
    for (const auto& c : cases) {
        m_links.releaseLinks();
        BattleCharWork* a = member(1);
        BattleCharWork* b = enemy(100);
        b->roomWidening += c.radius - b->getRadius();
        ASSERT_FLOAT_EQ(b->getRadius(), c.radius);
        m_links.makeLink(a, b, 0, true, false, false, false);
        BattleLink* link = m_links.findLink(a, b);
        ASSERT_NE(link, nullptr);
        ASSERT_NE(link->ringFile, nullptr) << "the ring of colour 0";
        m_links.updateLinkVisuals(1.0f / 60.0f);
        ASSERT_NE(link->ringB, nullptr);
        EXPECT_FLOAT_EQ(link->ringB->scale.getX(), c.scale) << "radius " << c.radius;
        EXPECT_FLOAT_EQ(link->ringB->scale.getY(), 1.0f);
        ASSERT_NE(link->ringA, nullptr);
        EXPECT_FLOAT_EQ(link->ringA->scale.getX(), 1.0f);
        // Started once: a second update keeps the same rings.
        EffectPlayWork* first = link->ringB;
        m_links.updateLinkVisuals(1.0f / 60.0f);
        EXPECT_EQ(link->ringB, first);
        m_battle.releaseChars();
    }
}

}  // namespace
