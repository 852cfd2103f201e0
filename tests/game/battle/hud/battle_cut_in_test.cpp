// The battle cut-ins stepped frame by frame: the pictures each request
// loads from packages in a scratch root, the panel kinds and placements of
// the rush and the burst, the eye strips over the negative scene, the
// valiant rage's wedges, the release of every picture at the end or on a
// new request, and the refusals (a missing picture, a name too long).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/file_system.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/scene_colour_filter.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/field/char_work.h"
#include "game/draw/temp_mesh_buffers.h"
#include "game/tables/text_tables.h"
#include "game/draw/texture_mgr.h"
#include "game/ui/ui_sprite.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/system_data.h"
#include "tests/game/battle/result/result_panel_fixture.h"
#include "tools/demo/demo_assets.h"

namespace {

using ResultTest::layoutRow;

// Rows of the cut-in pieces: eye pictures 600 x 200 at the bottom and the
// top, rush corners, decorations, the band, the burst corners and the
// strip of cells.
std::vector<TblTool::Row> cutInRows() {
    // The cut-in rows are added to the shared result rows, so the base fixture still finds its
    // own.
    std::vector<TblTool::Row> rows = ResultTest::resultLayoutRows();
    rows.push_back(layoutRow(10008, {0, -200, 600, 0, 10, 0, 610, 200, 0, 0, 0}));
    rows.push_back(layoutRow(10009, {0, 0, 600, 200, 10, 0, 610, 200, 0, 0, 0}));
    rows.push_back(layoutRow(10010, {0, -220, 1920, 0, 0, 0, 0, 0, 0, 0, 0}));
    rows.push_back(layoutRow(10011, {0, 0, 1920, 220, 0, 0, 0, 0, 0, 0, 0}));
    // Rush: A, B, C, D.
    rows.push_back(layoutRow(10012, {100, 0, 0, 1080, 700, 0, 600, 1080, 0, 0, 0}));
    rows.push_back(layoutRow(10013, {120, 0, 20, 1080, 720, 0, 620, 1080, 0, 0, 0}));
    rows.push_back(layoutRow(10014, {0, 0, 40, 400, 0, 0, 40, 400, 10, 20, 0}));
    rows.push_back(layoutRow(10015, {0, 0, 40, 400, 40, 0, 80, 400, 30, 40, 0}));
    rows.push_back(layoutRow(10016, {0, 0, 64, 16, 0, 0, 8, 16, 0, 0, 0}));
    rows.push_back(layoutRow(10025, {0, 0, 40, 100, 0, 0, 40, 100, 0, 0, 0}));
    for (std::int64_t id = 10017; id <= 10020; ++id) {
        rows.push_back(layoutRow(id, {0, 0, 0, 540, 960, 0, 960, 540, 0, 0, 0}));
    }
    rows.push_back(layoutRow(10021, {-20, -500, 20, 0, 0, 0, 32, 256, 0, 0, 0}));
    rows.push_back(layoutRow(10026, {200, 0, 0, 1080, 840, 0, 640, 1080, 0, 0, 0}));
    rows.push_back(layoutRow(10027, {300, 0, 100, 1080, 900, 0, 700, 1080, 0, 0, 0}));
    rows.push_back(layoutRow(10028, {200, 0, 0, 1080, 840, 0, 640, 1080, 0, 0, 0}));
    return rows;
}

// Expected counts are seconds times 60: 0.25 s is 15 updates, 1.5 s is 90 and 3 s is 180.
constexpr float kFrame = 1.0f / 60.0f;

// Gives each test a cut-in without a battle, a name table of its own and a texture manager that
// reads from packages the test writes. Tests act as the caller: they queue characters, write a
// request into the state and step until the cut-in waits for them.
class BattleCutInTest : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The pictures are read in the background.
        GameAppTest::startSystemDataReading();
        startAssets();
        ASSERT_FALSE(HasFatalFailure());
        // The manager keeps using the loader until TearDown takes it away again, after the last
        // texture has been released.
        m_app->getTextureMgr().setAssetLoader(m_loader);
        // Characters 1 to 16 on models "C_CHR001" and on: picture codes
        // of their own.
        std::vector<TblTool::Row> names;
        // Each character has a model of its own, so each adds a separate picture name. With a
        // shared model the counts of names, panels and textures below would come out smaller.
        for (std::int64_t id = 1; id <= 16; ++id) {
            char model[16];
            std::snprintf(model, sizeof model, "C_CHR%03d", static_cast<int>(id));
            names.push_back(TblTool::schemaRow(
                "NameTableData", {{"id", id}, {"name", "Member " + std::to_string(id)}, {"model", std::string(model)}}));
        }
        writeTable("t_name", names);
        delete m_app->getTables().name;
        m_app->getTables().name = new NameTable();
        m_cutIn = std::make_unique<UIBtlCutIn>(nullptr, m_table.get(), nullptr);
        // These four do not depend on a character, so they are written once here. The pictures of
        // the characters are written by queue() or by the test itself, which lets a test leave
        // them out on purpose.
        for (const char* name : {"I_BTLCEMSK1", "I_BTLCEMSK2", "I_BTLCBBACK0", "I_BTLCBBACK1"}) {
            writePicture(name);
        }
    }
    void TearDown() override {
        // The cut-in goes first because it holds textures of the manager. The colour filter is
        // shared by the whole program, so it is set back to zero here; otherwise a test that stops
        // halfway would pass its negative scene on to the next one.
        m_cutIn.reset();
        m_app->getTextureMgr().releaseAll();
        m_app->getTextureMgr().setAssetLoader(nullptr);
        sceneColourFilter().set(Zizuz::Math::Vector4::zero(), Zizuz::Math::Vector4::zero());
        ResultPanelTest::TearDown();
    }
    std::vector<TblTool::Row> layoutRows() const override { return cutInRows(); }

    void writePicture(const std::string& name) {
        DemoTool::Picture picture(64, 32);
        picture.fill(0xFF3060A0u);
        writePackage(name, name + ".tex.clu", "p_texture", DemoTool::textureCluster(picture));
    }
    // Characters by id with their pictures under the prefixes.
    void queue(std::initializer_list<std::uint16_t> ids, std::initializer_list<const char*> prefixes) {
        // Pictures are written for the names in the queue and not for the ids, since two
        // characters can share one name. Old names are cleared first so that a second call starts
        // from nothing.
        m_cutIn->clearNames();
        for (const std::uint16_t id : ids) {
            ASSERT_TRUE(m_cutIn->addCharById(id));
        }
        for (std::uint32_t n = 0; n < m_cutIn->nameCount(); ++n) {
            for (const char* prefix : prefixes) {
                writePicture(std::string(prefix) + m_cutIn->name(n));
            }
        }
    }
    // Frames until the state leaves the one it is in (the loads finish in
    // the background); the frames it took.
    int stepWhile(std::int32_t state, int most = 600) {
        int n = 0;
        for (; n < most && m_cutIn->state == state; ++n) {
            // The loads run on another thread, so the loop gives them real time, then lets the
            // manager take in finished ones before the cut-in looks at them. The count returned is
            // a duration only for states that animate; for a loading state it depends on the disk.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_app->getTextureMgr().updateAsync(kFrame);
            (void)m_cutIn->update(kFrame);
        }
        return n;
    }
    // Does not step the texture manager, so it suits states that wait for no picture.
    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            (void)m_cutIn->update(kFrame);
        }
    }
    // Counts the pending list as well as the loaded one. A picture still being read is therefore
    // seen too, and a request dropped in the middle of loading cannot hide a texture it left
    // behind.
    std::uint32_t loadedTextures() const {
        std::uint32_t n = 0;
        for (const TextureEntry* e = m_app->getTextureMgr().getLoaded(); e != nullptr; e = e->next) {
            ++n;
        }
        for (const TextureEntry* e = m_app->getTextureMgr().getPending(); e != nullptr; e = e->next) {
            ++n;
        }
        return n;
    }
    template <typename Panel>
    std::vector<std::int32_t> kinds() const {
        std::vector<std::int32_t> out;
        // The cast is unchecked: the caller must name the type the running cut-in really builds,
        // UIBtlCutIn_Rush for a rush and UIBtlCutIn_Burst for a burst.
        for (UIItem* panel : m_cutIn->panels) {
            out.push_back(static_cast<Panel*>(panel)->kind);
        }
        return out;
    }

    std::unique_ptr<UIBtlCutIn> m_cutIn;
};

TEST_F(BattleCutInTest, QueuesEachCharacterOnceAndBoundsTheQueue) {
    EXPECT_FALSE(m_cutIn->addCharById(0xFFFF));
    EXPECT_FALSE(m_cutIn->addChar(nullptr));
    EXPECT_TRUE(m_cutIn->addCharById(2));
    // A repeated character is a success that adds nothing, so a true result does not mean that the
    // queue grew.
    EXPECT_TRUE(m_cutIn->addCharById(2));
    EXPECT_EQ(m_cutIn->nameCount(), 1u) << "one picture for a character queued twice";
    // Runs from 3 to kNameCapacity + 1, which is kNameCapacity - 1 new names. Together with
    // character 2 the queue is then exactly full.
    for (std::uint16_t id = 3; id < 3 + UIBtlCutIn::kNameCapacity - 1; ++id) {
        EXPECT_TRUE(m_cutIn->addCharById(id));
    }
    ZizuzTest::RecordingSink log;
    // Character 16 is not in the queue yet, so the refusal comes from the missing room and not
    // from the check for duplicates.
    EXPECT_FALSE(m_cutIn->addCharById(16)) << "the queue is full";
    EXPECT_TRUE(log.contains(2, "no room"));
    EXPECT_EQ(m_cutIn->nameCount(), UIBtlCutIn::kNameCapacity);
}

TEST_F(BattleCutInTest, RushPanelsByCountStepThroughTheirStatesAndLetThePicturesGo) {
    struct Case {
        std::initializer_list<std::uint16_t> ids;
        std::vector<std::int32_t> kinds;
    };
    // Three and four characters give the same three panels: the fourth picture is loaded but gets
    // no panel of its own.
    for (const Case& c : {Case{{1, 2}, {0, 1}}, Case{{1, 2, 3}, {0, 2, 3}}, Case{{1, 2, 3, 4}, {0, 2, 3}}}) {
        const std::uint32_t before = loadedTextures();
        queue(c.ids, {"I_BTLCB"});
        m_cutIn->state = UIBtlCutIn::kRushRequest;
        (void)stepWhile(UIBtlCutIn::kRushRequest);
        (void)stepWhile(8);
        (void)stepWhile(8);
        ASSERT_EQ(m_cutIn->state, UIBtlCutIn::kRushReady) << "waits for the caller";
        // Nothing moves on from kRushReady by itself. Five updates without a change show that the
        // cut-in waits until the caller writes kRushShow.
        frames(5);
        EXPECT_EQ(m_cutIn->state, UIBtlCutIn::kRushReady);
        EXPECT_TRUE(m_cutIn->panels.count() == 0) << "nothing built before it shows";
        m_cutIn->state = UIBtlCutIn::kRushShow;
        frames(1);
        EXPECT_EQ(kinds<UIBtlCutIn_Rush>(), c.kinds) << "a rush of " << c.ids.size();
        const auto* first = static_cast<UIBtlCutIn_RushBase*>(m_cutIn->panels[0]);
        const float w = first->getSize().getX();
        // The rush rows are slanted: in row 10013 the top edge runs from 120 to 720 and the bottom
        // from 20 to 620. Each edge is 600 wide, while the whole shape spans 700. The position
        // checked next is then 0.6 x 600 = 360.
        EXPECT_FLOAT_EQ(w, 600.0f) << "widest across the corners";
        EXPECT_NEAR(first->getPosition().getX(), 0.6f * w, 1e-3f);
        EXPECT_EQ(m_cutIn->state, 11);
        // The unfold takes 0.25 s, then the hold 1.5 s, the fold 0.25 s.
        (void)stepWhile(11);
        EXPECT_EQ(m_cutIn->state, 12);
        EXPECT_FLOAT_EQ(m_cutIn->panels[0]->getScale3D().getX(), 1.0f);
        const int held = stepWhile(12);
        EXPECT_NEAR(held, 90, 2);
        EXPECT_FLOAT_EQ(first->picture->getAddColor().getX(), 0.0f) << "the flash is over";
        (void)stepWhile(13);
        (void)stepWhile(14);
        EXPECT_EQ(m_cutIn->state, UIBtlCutIn::kEnd);
        // kEnd is a step of its own: the panels and pictures are let go in the update after it is
        // reached, and only then is the state 0.
        frames(1);
        EXPECT_EQ(m_cutIn->state, 0);
        EXPECT_EQ(m_cutIn->panels.count(), 0u);
        EXPECT_EQ(loadedTextures(), before) << "every picture let go";
    }
}

TEST_F(BattleCutInTest, BurstOfThreeHasEdgeStripsAndOfFourCentrePieces) {
    struct Case {
        std::initializer_list<std::uint16_t> ids;
        std::vector<std::int32_t> kinds;
        std::uint32_t sprites;
    };
    // Three characters get two strips for each panel, six in all. Four characters get four panels
    // and four sprites, and the sprite count is what tells the two cases apart below.
    for (const Case& c : {Case{{1, 2, 3}, {9, 8, 10}, 6}, Case{{1, 2, 3, 4}, {4, 6, 5, 7}, 4}}) {
        queue(c.ids, {"I_BTLCB"});
        m_cutIn->state = UIBtlCutIn::kBurstRequest;
        (void)stepWhile(UIBtlCutIn::kBurstRequest);
        (void)stepWhile(16);
        ASSERT_EQ(m_cutIn->state, UIBtlCutIn::kBurstReady);
        m_cutIn->state = UIBtlCutIn::kBurstShow;
        frames(1);
        EXPECT_EQ(kinds<UIBtlCutIn_Burst>(), c.kinds);
        EXPECT_EQ(m_cutIn->sprites.count(), c.sprites);
        (void)stepWhile(19);
        ASSERT_EQ(m_cutIn->state, UIBtlCutIn::kBurstShown) << "holds until closed";
        if (c.sprites == 6) {
            // The outer panels rest at one fifth and four fifths of the 1920 width: 0.2 x 1920 =
            // 384 and 0.8 x 1920 = 1536.
            EXPECT_NEAR(m_cutIn->panels[1]->getPosition().getX(), 384.0f, 1e-3f);
            EXPECT_NEAR(m_cutIn->panels[2]->getPosition().getX(), 1536.0f, 1e-3f);
            for (std::uint32_t n = 0; n < 6; ++n) {
                // Strips come in pairs in panel order: 0 and 1 belong to panel 0, 2 and 3 to panel
                // 1, 4 and 5 to panel 2.
                EXPECT_EQ(m_cutIn->sprites[n]->getParent(), m_cutIn->panels[n / 2]) << "strip " << n;
            }
        } else {
            const Zizuz::Math::Vector2 size = m_cutIn->panels[3]->getSize();
            // Positions are centres, so a panel in the bottom right corner sits half its size in
            // from 1920 x 1080. One of 960 x 540 would be at (1440, 810).
            EXPECT_NEAR(m_cutIn->panels[3]->getPosition().getX(), 1920.0f - 0.5f * size.getX(), 1e-3f);
            EXPECT_NEAR(m_cutIn->panels[3]->getPosition().getY(), 1080.0f - 0.5f * size.getY(), 1e-3f);
            EXPECT_FLOAT_EQ(m_cutIn->sprites[1]->getRotation().getZ(), 80.0f);
        }
        // Unlike the rush, the shown burst has no timer: it stays until the caller writes
        // kBurstClose.
        frames(30);
        EXPECT_EQ(m_cutIn->state, UIBtlCutIn::kBurstShown);
        m_cutIn->state = UIBtlCutIn::kBurstClose;
        (void)stepWhile(UIBtlCutIn::kBurstClose);
        const int folded = stepWhile(22);
        // 0.125 s is 7.5 updates, so the fold ends on the eighth.
        EXPECT_NEAR(folded, 8, 1) << "the fold takes 0.125 s";
        frames(1);
        EXPECT_EQ(m_cutIn->state, 0);
    }
}

TEST_F(BattleCutInTest, EyeStripsOverTheNegativeSceneHoldThenSquash) {
    queue({1, 2}, {"I_BTLCE"});
    m_cutIn->state = UIBtlCutIn::kEyeRequest;
    (void)stepWhile(UIBtlCutIn::kEyeRequest);
    (void)stepWhile(2);
    ASSERT_EQ(m_cutIn->state, 3);
    ASSERT_EQ(m_cutIn->eyes.count(), 2u) << "two eyes from two pictures and two masks";
    EXPECT_EQ(m_cutIn->eyes[0]->mode, 1);
    EXPECT_EQ(m_cutIn->eyes[1]->mode, 0);
    EXPECT_FLOAT_EQ(m_cutIn->eyes[0]->getPositionValue().start.getY(), 1080.0f + 400.0f)
        << "from below by twice its height";
    EXPECT_FLOAT_EQ(m_cutIn->eyes[1]->getPositionValue().start.getY(), -400.0f);
    // Multiplying by -1 and adding 1 turns a channel of 0.2 into 0.8, the negative of the scene.
    // The fourth component gets nothing added.
    EXPECT_FLOAT_EQ(sceneColourFilter().multiply.getX(), -1.0f);
    EXPECT_FLOAT_EQ(sceneColourFilter().add.getX(), 1.0f);
    EXPECT_FLOAT_EQ(sceneColourFilter().add.getW(), 0.0f);
    (void)stepWhile(3);
    EXPECT_FLOAT_EQ(m_cutIn->eyes[0]->getPosition().getY(), 1080.0f);
    // The fixture builds the cut-in without a battle, so no enemy can be found and the hold is 3
    // s, or 180 updates.
    EXPECT_FLOAT_EQ(m_cutIn->holdTimer, 3.0f) << "no enemy actor: the long hold";
    const int held = stepWhile(4);
    EXPECT_NEAR(held, 180, 2);
    EXPECT_EQ(m_cutIn->state, UIBtlCutIn::kEyeSquash);
    // The filter is reset in the first update of the squash, while the eyes are still on the
    // screen. Zero in both vectors is the neutral setting here, the same one TearDown writes.
    frames(1);
    EXPECT_FLOAT_EQ(sceneColourFilter().multiply.getX(), 0.0f) << "the scene as it is again";
    (void)stepWhile(6);
    EXPECT_FLOAT_EQ(m_cutIn->eyes[0]->getScale3D().getY(), 0.0f);
    frames(1);
    EXPECT_EQ(m_cutIn->state, 0);
}

TEST_F(BattleCutInTest, ValiantRageWedgesStartByTheCountsParity) {
    // Covers both parities: an odd count starts at 135 degrees and an even one at 120, each with a
    // random turn added.
    for (const std::uint16_t count : {3, 4, 5}) {
        std::vector<std::uint16_t> ids;
        m_cutIn->clearNames();
        for (std::uint16_t id = 1; id <= count; ++id) {
            ASSERT_TRUE(m_cutIn->addCharById(id));
            writePicture(std::string("I_BTLCB") + m_cutIn->name(id - 1u));
        }
        m_cutIn->state = UIBtlCutIn::kRageRequest;
        (void)stepWhile(UIBtlCutIn::kRageRequest);
        (void)stepWhile(29);
        ASSERT_EQ(m_cutIn->state, UIBtlCutIn::kRageReady);
        const Zizuz::Math::Vector4 colour(0.5f, 0.25f, 1.0f, 1.0f);
        const Zizuz::Math::Vector4 add(0.1f, 0.0f, 0.0f, 0.0f);
        // The colours are set before kRageShow because the panels are built in the next update and
        // take them then.
        m_cutIn->setColors(colour, add);
        // Draws the number the cut-in is about to draw, then puts the counter back so that it gets
        // the same one. Another draw between here and the update would break the match. The result
        // lies from -10 up to 10 degrees: a raw value of 2147483648 gives 0.5 x 20 - 10 = 0.
        const std::uint32_t counter = getRandomCounter();
        const float t = static_cast<float>(randomUint()) / 4294967296.0f * 20.0f - 10.0f;
        setRandomCounter(counter);
        const std::size_t freeBuffers = TempMeshBuffers::freeCount();
        m_cutIn->state = UIBtlCutIn::kRageShow;
        frames(1);
        EXPECT_EQ(TempMeshBuffers::freeCount(), freeBuffers) << "the scratch buffers went back";
        ASSERT_EQ(m_cutIn->panels.count(), count);
        EXPECT_EQ(m_cutIn->sprites.count(), count) << "an edge for each wedge";
        const float start = (count % 2 != 0 ? 135.0f : 120.0f) + t;
        // The wedges share the full circle evenly. With four and no random turn they stand at 120,
        // 210, 300 and 390 degrees; with three at 135, 255 and 375.
        for (std::uint32_t n = 0; n < count; ++n) {
            auto* panel = static_cast<UIBtlCutIn_VRage*>(m_cutIn->panels[n]);
            const float a = (start + static_cast<float>(n) * 360.0f / count) * 3.14159265f / 180.0f;
            // The direction has length 1 and is a quarter turn ahead of the angle: 90 degrees
            // gives (-1, 0), and 135 degrees gives about (-0.71, -0.71).
            EXPECT_NEAR(panel->getFlyDirection().getX(), -std::sin(a), 1e-4f) << count << " wedge " << n;
            EXPECT_NEAR(panel->getFlyDirection().getY(), std::cos(a), 1e-4f) << count << " wedge " << n;
            EXPECT_FLOAT_EQ(panel->overlay->getColorValue().current.getY(), 0.25f) << "the back takes the colour";
            EXPECT_FLOAT_EQ(m_cutIn->sprites[n]->getRotation().getZ(), panel->rimAngle);
        }
        // Visible all at once after 0.25 s.
        frames(12);
        EXPECT_FLOAT_EQ(m_cutIn->panels[0]->getColorValue().current.getW(), 0.0f);
        frames(4);
        EXPECT_FLOAT_EQ(m_cutIn->panels[0]->getColorValue().current.getW(), 1.0f);
        EXPECT_EQ(m_cutIn->state, UIBtlCutIn::kRageShown);
        m_cutIn->state = UIBtlCutIn::kRageFlyOut;
        frames(1);
        // State 22 is also the one in which the burst folds, so a change to it affects both
        // cut-ins.
        EXPECT_EQ(m_cutIn->state, 22);
        (void)stepWhile(22);
        const auto* panel = static_cast<UIBtlCutIn_VRage*>(m_cutIn->panels[0]);
        EXPECT_NEAR(panel->getPosition().getX(), 216.0f * panel->getFlyDirection().getX(), 1e-2f);
        frames(1);
        EXPECT_EQ(m_cutIn->state, 0);
    }
}

TEST_F(BattleCutInTest, ANewRequestDropsTheRunningCutInAndItsPictures) {
    const std::uint32_t before = loadedTextures();
    // Both sets of pictures are written now, because the second request must find its eye pictures
    // while the burst is still running.
    queue({1, 2, 3}, {"I_BTLCB", "I_BTLCE"});
    m_cutIn->state = UIBtlCutIn::kBurstRequest;
    (void)stepWhile(UIBtlCutIn::kBurstRequest);
    (void)stepWhile(16);
    m_cutIn->state = UIBtlCutIn::kBurstShow;
    frames(3);
    ASSERT_EQ(m_cutIn->panels.count(), 3u);
    EXPECT_EQ(loadedTextures(), before + 3);
    // Only two characters are queued again and nothing is cleared by hand. Had the three names of
    // the burst stayed in the queue, the eye request would load three eye pictures instead of two.
    ASSERT_TRUE(m_cutIn->addCharById(1) && m_cutIn->addCharById(2));
    m_cutIn->state = UIBtlCutIn::kEyeRequest;
    frames(1);
    EXPECT_EQ(m_cutIn->panels.count(), 0u) << "the burst's panels went";
    EXPECT_EQ(m_cutIn->sprites.count(), 0u);
    // Two eye pictures and two masks make 4. The three burst pictures must already be gone after
    // this one update, although the new ones may still be pending.
    EXPECT_EQ(loadedTextures(), before + 4) << "only the eye pictures and masks";
    m_cutIn->releaseAll();
    EXPECT_EQ(loadedTextures(), before);
}

TEST_F(BattleCutInTest, TheStripHoldsABustShotTargetWhileItShows) {
    ASSERT_EQ(m_app->createPostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
    {
        // The inner scope ends before the render targets are released below, so nothing that uses
        // them is left by then. The battle is declared before the cut-in and therefore outlives
        // it.
        BattleProc battle{nullptr};
        UIBtlCutIn cutIn(&battle, m_table.get(), nullptr);
        CharWork model(1);
        BattleCharWork fighter(nullptr);
        fighter.chara = &model;
        const auto step = [&](int n) {
            for (int k = 0; k < n; ++k) {
                (void)cutIn.update(kFrame);
            }
        };
        cutIn.state = UIBtlCutIn::kStripRequest;
        // Without a character the strip request is neither refused nor dropped; it stays pending
        // until setStripChar supplies one.
        step(3);
        EXPECT_EQ(cutIn.state, UIBtlCutIn::kStripRequest) << "waits for its character";
        cutIn.setStripChar(&fighter);
        step(1);
        ASSERT_NE(cutIn.strip, nullptr);
        // The character is used up by one request, so a later strip needs setStripChar again, as
        // the second half of this test does.
        EXPECT_EQ(cutIn.stripChar, nullptr) << "taken by the strip";
        EXPECT_EQ(battle.bustshotInUse.count(), 1u);
        EXPECT_EQ(cutIn.strip->view.character, &model);
        EXPECT_FLOAT_EQ(cutIn.strip->zoom, 2.0f);
        EXPECT_FLOAT_EQ(cutIn.strip->view.cameraOffset[1], -0.2f);
        EXPECT_FLOAT_EQ(cutIn.strip->getPositionValue().start.getX(), 1920.0f);
        step(16);
        EXPECT_EQ(cutIn.state, UIBtlCutIn::kStripShown);
        // The strip enters from the right edge at 1920 and rests 384 further left; closing it
        // takes the same way back.
        EXPECT_FLOAT_EQ(cutIn.strip->getPosition().getX(), 1536.0f);
        cutIn.state = UIBtlCutIn::kStripClose;
        step(1);
        int out = 0;
        for (; out < 60 && cutIn.state == 27; ++out) {
            step(1);
        }
        EXPECT_NEAR(out, 15, 1) << "slides out in 0.25 s";
        EXPECT_EQ(cutIn.state, UIBtlCutIn::kEnd);
        EXPECT_FLOAT_EQ(cutIn.strip->getPosition().getX(), 1920.0f);
        step(1);
        EXPECT_EQ(cutIn.state, 0);
        EXPECT_EQ(battle.bustshotInUse.count(), 0u) << "the target given back";

        // Both targets out: refused with the battle's line.
        BattleProc::RenderTarget* taken[2] = {battle.getBustshotTarget(), battle.getBustshotTarget()};
        ASSERT_NE(taken[1], nullptr);
        ZizuzTest::RecordingSink log;
        cutIn.setStripChar(&fighter);
        cutIn.state = UIBtlCutIn::kStripRequest;
        step(1);
        EXPECT_EQ(cutIn.state, 0);
        EXPECT_EQ(cutIn.strip, nullptr);
        EXPECT_TRUE(log.contains(2, "■getBustshotTarget() 空きなし\n"));
        // The cut-in never held these two, so the test has to give them back itself for the count
        // to return to 0.
        for (BattleProc::RenderTarget* target : taken) {
            releaseBustshotTarget(battle, target, false);
        }
        EXPECT_EQ(battle.bustshotInUse.count(), 0u);
    }
    EXPECT_EQ(m_app->releasePostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(BattleCutInTest, RefusesMissingPicturesLongNamesAndShortQueues) {
    ZizuzTest::RecordingSink log;
    m_cutIn->clearNames();
    ASSERT_TRUE(m_cutIn->addCharById(1) && m_cutIn->addCharById(2));
    // The name is read before the update, because the refusal empties the queue and it could not
    // be read afterwards. No picture is written in this test, so the first name already fails.
    const std::string missing = std::string("I_BTLCB") + m_cutIn->name(0);
    m_cutIn->state = UIBtlCutIn::kRushRequest;
    frames(1);
    EXPECT_EQ(m_cutIn->state, 0);
    EXPECT_TRUE(log.contains(2, "崩しカットイン画像がありません。" + missing + "\n"));
    EXPECT_EQ(m_cutIn->nameCount(), 0u) << "the names dropped";
    EXPECT_EQ(loadedTextures(), 0u);

    // A rush of one picture (two characters on it) is refused, not waited
    // for.
    for (const std::int32_t request : {UIBtlCutIn::kRushRequest, UIBtlCutIn::kEyeRequest, UIBtlCutIn::kBurstRequest}) {
        log.clear();
        // Both calls succeed, yet the queue holds one name because the character is the same. Each
        // of the three requests needs more than one, so a single update must end it and drop the
        // name.
        ASSERT_TRUE(m_cutIn->addCharById(1) && m_cutIn->addCharById(1));
        m_cutIn->state = request;
        frames(1);
        EXPECT_EQ(m_cutIn->state, 0) << request;
        EXPECT_EQ(m_cutIn->nameCount(), 0u);
        EXPECT_TRUE(log.contains(2, "1 of the")) << request;
    }

    // A composed name past the 32-byte buffer is refused.
    ASSERT_TRUE(m_cutIn->addCharById(1));
    log.clear();
    // The prefix alone has 32 characters, which fill the buffer with no room for the terminator,
    // so the result does not depend on the character's name. The empty image list shows that
    // nothing was requested before the refusal.
    EXPECT_FALSE(m_cutIn->loadImages("I_A_VERY_LONG_PREFIX_FOR_A_NAME_"));
    EXPECT_TRUE(log.contains(2, "is too long"));
    EXPECT_EQ(m_cutIn->images.count(), 0u);
}

}  // namespace
