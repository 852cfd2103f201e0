// The equipment board: one holder however often it is made, the demo kit's
// board built from a character's lines, slots and quartz, its cover and
// cursor, everything but the holder given back on release, and nothing
// drawn or forwarded without a holder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "game/draw/texture_mgr.h"
#include "game/objects/object_ui.h"
#include "game/tables/character_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_lumicore.h"
#include "tests/game/ui/panel_test_support.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_panel_models.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using N = std::int64_t;

class LumicoreTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        startAssets();
        ASSERT_FALSE(HasFatalFailure());
        m_app->getTextureMgr().setAssetLoader(m_loader);
        for (const DemoTool::BoardKitModel& model : DemoTool::boardKitModels()) {
            writePackage(model.asset, model.asset + ".scene.clu", "p_scene", model.cluster);
        }
        for (std::uint32_t n = 0; n < DemoTool::kDemoCovers; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "I_3D_TEL_C%03u", n);
            writePackage(name, std::string(name) + ".tex.clu", "p_texture",
                         DemoTool::textureCluster(DemoTool::boardCoverPicture(n)));
        }
        // Character 2's board: slot types 1-7, a line going 2, 3, 2 and one
        // from the centre to 8; its default cover 4000.
        const auto line = [](N number, std::vector<N> slots) {
            TblTool::NamedValues values = {{"chrId", N{2}}, {"lineNo", number}};
            for (std::size_t k = 0; k < 7; ++k) {
                values.push_back({"slot" + std::to_string(k), k < slots.size() ? slots[k] : N{-1}});
            }
            return TblTool::schemaRow("OrbLineList", values);
        };
        TblTool::NamedValues base = {{"chrId", N{2}}, {"lineCount", N{2}}};
        for (N k = 0; k < 7; ++k) {
            base.push_back({"slotElement" + std::to_string(k), k + 1});
        }
        writeTable("t_orb", {TblTool::schemaRow("BaseList", base), line(0, {2, 3, 2}), line(1, {8})});
        m_app->getTables().lumicoreLine = new LumicoreLineTable();
        writeTable("t_chrdata", {TblTool::schemaRow("CharData", {{"id", N{2}}, {"coverItem", N{4000}}})});
        m_app->getTables().charData = new CharDataTable();
        // The covers (category 198, their texture number the first stat), a
        // quartz of element 12 and one that is not a cover.
        writeTable("t_item", {TblTool::schemaRow("item", {{"id", N{4000}}, {"category", N{198}}, {"stat0", N{0}}}),
                              TblTool::schemaRow("item", {{"id", N{4001}}, {"category", N{198}}, {"stat0", N{1}}}),
                              TblTool::schemaRow("item", {{"id", N{4002}}, {"category", N{198}}, {"stat0", N{7}}}),
                              TblTool::schemaRow("item", {{"id", N{3600}}, {"element", N{12}}})});
        m_app->getTables().item = new ItemTable();
        ItemArea& area = m_app->getItemManager()->area();
        for (std::uint32_t slot = 0; slot < UIItem_Lumicore::kSlots; ++slot) {
            area.quartzSlotLevel[2][slot] = 1;
            area.quartz[2][slot] = KX3App::kNoItem;
        }
        area.quartz[2][0] = 3570;           // a master quartz without a row: model 0
        area.quartzSlotLevel[2][1] = 0;     // the second core sealed
        area.quartz[2][4] = 3600;           // element 12
        area.quartzSlotLevel[2][6] = 0;     // a board slot sealed
        m_board->createHolder();
    }
    void TearDown() override {
        m_board.reset();
        m_app->getTextureMgr().releaseAll();
        m_app->getTextureMgr().setAssetLoader(nullptr);
        PanelTest::PanelTest::TearDown();
    }
    // The board node a model hangs at, and the first entry of its matrix.
    std::string nodeOf(const ObjectUI* object) const {
        const ObjectBase::Attachment* at = m_board->holder->model.findAttachment(object);
        return at != nullptr && at->m_handle != nullptr && at->m_handle->m_node != nullptr
                   ? at->m_handle->m_node->getName().c_str()
                   : "";
    }
    Zizuz::Math::Matrix4 offsetOf(const ObjectUI* object) const {
        const ObjectBase::Attachment* at = m_board->holder->model.findAttachment(object);
        return at != nullptr && at->m_handle != nullptr ? at->m_handle->m_offset : Zizuz::Math::Matrix4::identity();
    }
    std::unique_ptr<UIItem_Lumicore> m_board{UIItem_Lumicore::create(nullptr)};
};

TEST_F(LumicoreTest, OneHolderHoweverOftenItIsMade) {
    UIItem_3D* first = m_board->holder;
    ASSERT_NE(first, nullptr);
    m_board->createHolder();
    EXPECT_EQ(m_board->holder, first);
    EXPECT_EQ(first->getParent(), m_board.get());
}

// The board of a character: its lines' models at the line nodes (a pair
// the wrong way round turned by pi), a slot model of each slot's type, a
// quartz model on each node as its level and quartz say, and the cursor.
TEST_F(LumicoreTest, ABoardIsBuiltFromTheCharactersLinesSlotsAndQuartz) {
    m_board->setChr(-1, KX3App::kNoItem);
    EXPECT_EQ(m_board->holder->model.getModel(), nullptr) << "no character, no item: nothing built";
    m_board->setChr(2, KX3App::kNoItem);
    ObjectUI& board = m_board->holder->model;
    ASSERT_NE(board.getModel(), nullptr);
    EXPECT_STREQ(board.uiName, "I_3D_TELLAR");
    EXPECT_FLOAT_EQ(m_board->holder->lightAngles[0], -30.0f);

    // 2, 3, 2 from the centre: node 1 turned, 8, 8 turned; then 8 from the
    // centre: node 7 turned.
    ASSERT_EQ(m_board->lineCount(), 4u);
    const struct {
        const char* model;
        const char* node;
        float xx;
        float yy;
    } lines[] = {{"I_3D_TEL_LINE1", "line1", -1.0f, -0.9f},
                 {"I_3D_TEL_LINE1", "line8", 1.0f, 0.75f},
                 {"I_3D_TEL_LINE1", "line8", -1.0f, -0.75f},
                 {"I_3D_TEL_LINE2", "line7", -1.0f, -0.9f}};
    for (std::uint32_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_STREQ(m_board->lineModels[n]->uiName, lines[n].model);
        EXPECT_EQ(nodeOf(m_board->lineModels[n]), lines[n].node);
        const Zizuz::Math::Matrix4 m = offsetOf(m_board->lineModels[n]);
        EXPECT_NEAR(m.getCol(0).getX(), lines[n].xx, 1e-6f);
        EXPECT_NEAR(m.getCol(1).getY(), lines[n].yy, 1e-6f);
        EXPECT_NEAR(m.getCol(3).getZ(), 0.001f, 1e-6f) << "lifted off the board";
    }
    ASSERT_EQ(m_board->slotModelCount, 7u);
    EXPECT_STREQ(m_board->slotModels[0]->uiName, "I_3D_TEL_SLOT1");
    EXPECT_EQ(nodeOf(m_board->slotModels[0]), "slot1");
    EXPECT_STREQ(m_board->slotModels[6]->uiName, "I_3D_TEL_SLOT7");
    ASSERT_NE(m_board->cursorModel, nullptr);
    EXPECT_STREQ(m_board->cursorModel->uiName, "I_3D_CURSOR");

    const struct {
        std::uint32_t slot;
        const char* model;
        const char* node;
        float scale;
    } quartz[] = {{0, "I_3D_MQUARTZ00", "Core1", 1.0f}, {1, "I_3D_QUARTZ8", "Core2", 1.5f},
                  {2, "", "", 0.0f},                    {4, "I_3D_QUARTZ9", "slot3", 1.0f},
                  {6, "I_3D_QUARTZ8", "slot5", 1.0f}};
    for (const auto& q : quartz) {
        SCOPED_TRACE(q.slot);
        const ObjectUI* object = m_board->quartzModels[q.slot];
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(nodeOf(object), q.node);
        if (q.model[0] != '\0') {
            EXPECT_STREQ(object->uiName, q.model);
            EXPECT_FLOAT_EQ(offsetOf(object).getCol(0).getX(), q.scale);
        } else {
            EXPECT_EQ(object->getModel(), nullptr) << "an open, empty slot shows nothing";
        }
    }

    // The cursor: full size on a core, 0.65 on a slot.
    m_board->setCursor(1);
    EXPECT_EQ(nodeOf(m_board->cursorModel), "Core2");
    EXPECT_FLOAT_EQ(offsetOf(m_board->cursorModel).getCol(0).getX(), 1.0f);
    m_board->setCursor(5);
    EXPECT_EQ(m_board->cursorSlot, 5);
    EXPECT_EQ(nodeOf(m_board->cursorModel), "slot4");
    EXPECT_FLOAT_EQ(offsetOf(m_board->cursorModel).getCol(2).getZ(), 0.65f);

    // Taking the quartz out of slot 4 leaves it empty at the next refresh.
    m_app->getItemManager()->area().quartz[2][4] = KX3App::kNoItem;
    m_board->refreshQuartzModels();
    EXPECT_EQ(m_board->quartzModels[4]->getModel(), nullptr);
    EXPECT_EQ(nodeOf(m_board->quartzModels[4]), "");
    EXPECT_TRUE(m_board->update(1.0f / 60.0f));

    UIItem_3D* holder = m_board->holder;
    m_board->releaseModel();
    EXPECT_EQ(m_board->holder, holder) << "the holder stays";
    EXPECT_EQ(m_board->quartzCount(), 0u);
    EXPECT_EQ(board.getAttachmentCount(), 0u);
    EXPECT_EQ(board.assetHandle, 0u);
    EXPECT_EQ(m_board->cursorModel, nullptr);
    m_board->releaseModel();
    m_board->setChr(2, 0);
    EXPECT_NE(board.getModel(), nullptr) << "and the board builds again";
    EXPECT_EQ(m_board->quartzCount(), 9u);
}

// The cover: the one the character wears, else its default; a cover
// already on is not loaded again; a board without the cover material says
// so and keeps the texture; anything but a cover changes nothing.
TEST_F(LumicoreTest, TheCoverIsTheWornOneOrTheDefaultAndLoadsOnce) {
    m_board->setChr(2, KX3App::kNoItem);
    ASSERT_NE(m_board->coverTexture, nullptr) << "the default cover 4000";
    EXPECT_STREQ(m_board->coverTexture->name, "I_3D_TEL_C000");
    EXPECT_FALSE(m_log.contains(1, "setCovoer(")) << "the board has the cover material";
    m_app->getItemManager()->area().specialItem[2] = 4001;
    m_board->setCover(KX3App::kNoItem);
    ASSERT_NE(m_board->coverTexture, nullptr);
    EXPECT_STREQ(m_board->coverTexture->name, "I_3D_TEL_C001") << "the worn one";
    TextureEntry* worn = m_board->coverTexture;
    m_log.clear();
    m_board->setCover(4001);
    EXPECT_EQ(m_board->coverTexture, worn) << "the same cover: nothing loaded";
    EXPECT_TRUE(m_log.lines().empty());
    m_board->setCover(3600);
    EXPECT_EQ(m_board->coverTexture, worn) << "not a cover";
    m_board->setCover(4002);
    EXPECT_EQ(m_board->coverTexture, worn) << "a cover without its texture";
    EXPECT_EQ(m_app->getTextureMgr().findTexture("I_3D_TEL_C000"), nullptr) << "the old cover given back";
}

TEST_F(LumicoreTest, ABoardWithoutTheCoverMaterialSaysSoAndKeepsTheCover) {
    writePackage("I_3D_TELLAR", "o_plain.scene.clu", "p_scene", DemoTool::quartzModelCluster());
    m_board->setChr(2, KX3App::kNoItem);
    EXPECT_TRUE(m_log.contains(1, "setCovoer(I_3D_TEL_C000) is failed.  MaterialId(10) is not found on I_3D_TELLAR\n"));
    ASSERT_NE(m_board->coverTexture, nullptr);
    EXPECT_STREQ(m_board->coverTexture->name, "I_3D_TEL_C000");
}

TEST_F(LumicoreTest, WithoutAHolderNothingIsDrawnOrForwarded) {
    m_board->destroyModel();
    ASSERT_TRUE(m_board->update(1.0f / 60.0f));
    m_board->render3D();
    m_board->render();
    m_board->setChr(2, KX3App::kNoItem);
    m_board->setCursor(3);
    m_board->setCover(4001);
    EXPECT_TRUE(m_recorder.calls.empty());
    EXPECT_EQ(m_board->getObject3D(), nullptr);
    m_board->createHolder();
    m_board->destroyModel();
    EXPECT_EQ(m_board->holder, nullptr);
    m_board->render3D();
}

TEST_F(LumicoreTest, LinePiecesFollowTheConnectionTableEitherWayRound) {
    const struct {
        std::int32_t from, to, node;
        float scale;
    } pairs[] = {{2, 0, 1, 0.9f},   {8, 0, 7, 0.9f},  {0, 5, -4, 0.9f}, {2, 3, 8, 0.75f},
                 {7, 8, 13, 0.75f}, {3, 2, -8, 0.75f}, {2, 5, 0, 0.0f},  {8, 9, 0, 0.0f}};
    for (const auto& p : pairs) {
        float scale = 0.0f;
        EXPECT_EQ(UIItem_Lumicore::connectionNode(p.from, p.to, &scale), p.node) << p.from << "-" << p.to;
        if (p.node != 0) {
            EXPECT_FLOAT_EQ(scale, p.scale);
        }
    }
    // A line going 2, 3, 2: from the centre to 2 (node 1 turned round), node
    // 8 forwards, then node 8 again turned round.
    const std::int16_t line[7] = {2, 3, 2, -1, 5, 6, 7};
    std::int32_t nodes[7];
    float scales[7];
    ASSERT_EQ(UIItem_Lumicore::lineNodes(line, nodes, scales), 3u);
    EXPECT_EQ(nodes[0], -1);
    EXPECT_EQ(nodes[1], 8);
    EXPECT_EQ(nodes[2], -8);
    EXPECT_FLOAT_EQ(scales[2], 0.75f);
    // A pair the board cannot join takes no piece; the walk goes on.
    const std::int16_t broken[7] = {2, 5, 6, -1, -1, -1, -1};
    ASSERT_EQ(UIItem_Lumicore::lineNodes(broken, nodes, scales), 2u);
    EXPECT_EQ(nodes[1], 11);
}

TEST_F(LumicoreTest, EachSlotShowsItsQuartzByElementOrTheSealedLook) {
    const struct {
        std::uint32_t slot;
        std::uint16_t level, quartz;
        std::uint8_t element;
        std::uint16_t model;
        bool shown;
        const char* name;
        float scale;
    } cases[] = {
        {4, 2, 4100, 3, 0, true, "I_3D_QUARTZ3", 1.0f},
        {4, 1, 4100, 12, 0, true, "I_3D_QUARTZ9", 1.0f},  // compound elements look alike
        {4, 1, 4100, 15, 0, true, "I_3D_QUARTZ9", 1.0f},
        {0, 3, 3575, 0, 7, true, "I_3D_MQUARTZ07", 1.0f},
        {4, 1, 9999, 0, 0, false, "", 0.0f},              // open and empty: none
        {4, 0, 4100, 3, 0, true, "I_3D_QUARTZ8", 1.0f},   // closed: sealed
        {1, 0, 9999, 0, 0, true, "I_3D_QUARTZ8", 1.5f},   // the second core's sealed look is larger
        {0, 0, 9999, 0, 0, true, "I_3D_QUARTZ8", 1.0f},
    };
    for (const auto& c : cases) {
        char name[32] = {};
        float scale = 0.0f;
        EXPECT_EQ(UIItem_Lumicore::quartzModelFor(c.slot, c.level, c.quartz, c.element, c.model, name, sizeof name,
                                                  &scale),
                  c.shown)
            << c.slot << " at level " << c.level;
        if (c.shown) {
            EXPECT_STREQ(name, c.name);
            EXPECT_FLOAT_EQ(scale, c.scale);
        }
    }
}

}  // namespace
