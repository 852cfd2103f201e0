// The running AT bar as a player sees it on the Vulkan device: five fighters
// of the demo's party and enemies with their faces (loaded through the
// battle UI script from the demo's "I_BTLS" packages) and a row of bonuses,
// over the bar drawn from the demo's "I_BATTLE" atlas, written as
// battle_at_bar.png into the build folder. The flat-colour boxes of the bar,
// its cover and every face must lie where the layout rows put them, to a
// pixel of the frame. Beside it the brave order's banner of the party and of
// the enemy side, slid in to its place (the party's 30 pixels lower with
// fewer than four reserves), written as battle_brave_order_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/at_bonus_strip.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/ui_item_brave_order_eff.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/field/char_work.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_script.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tests/game/battle/battle_fighter.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_battle.h"

namespace {

using DrawTest::Image;

// A pixel of the frame within the tolerance of a 0xAARRGGBB colour.
bool isColour(const std::uint8_t* pixel, std::uint32_t colour, int tolerance = 24) {
    return DrawTest::near(pixel, static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                          static_cast<std::uint8_t>(colour), tolerance);
}

// The frame pixels' box of a colour around a frame pixel inside it: the last
// pixel of the colour going left, right, up and down.
struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;
};

class BattleAtBarVulkan : public DrawTest::PackageVulkanFixture {
protected:
    BattleAtBarVulkan() : PackageVulkanFixture("battle_at_bar_vulkan") {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        writeTexturePackage(DemoTool::kDemoBattleImage, DemoTool::demoBattleImagePicture());
        for (const DemoTool::DemoFace& face : DemoTool::kDemoFaces) {
            writeTexturePackage(std::string("I_BTLS") + face.code, DemoTool::demoFacePicture(face));
        }
        const std::filesystem::path tables = m_root.path() / "data/text/dat";
        std::filesystem::create_directories(tables);
        ASSERT_TRUE(TblTool::writeFileBytes((tables / "t_btlsys.tbl").string(), DemoTool::demoBattleLayoutTable()));
        ASSERT_TRUE(TblTool::writeFileBytes((tables / "t_battle.tbl").string(), DemoTool::demoBattleBonusTable()));
        m_app = std::make_unique<GameAppTest::TestApp>();
        m_app->useAssetLoader(m_loader);
        m_app->getTextureMgr().setAssetLoader(m_loader);
        m_table = std::make_unique<BattleTable>();
        m_battle.battleTable = m_table.get();
        m_battle.ui = &m_ui;
    }
    void releaseLoaded() override {
        m_battle.atManager = nullptr;
        m_bar.reset();
        m_battle.releaseChars();
        m_models.clear();
        for (std::int32_t slot = 0; slot < 128; ++slot) {
            m_ui.releaseImage(slot);
        }
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
            m_app->useAssetLoader(nullptr);
        }
    }
    void TearDown() override {
        PackageVulkanFixture::TearDown();
        m_battle.ui = nullptr;
        m_battle.battleTable = nullptr;
        m_table.reset();
        m_app.reset();
    }

    BattleCharWork* fighter(std::uint16_t id, const char* model, bool enemy) {
        m_models.push_back(std::make_unique<CharWork>(id));
        m_models.back()->setModelName(model);
        BattleCharWork* work = BattleTest::joinBattle(m_battle, *m_models.back());
        work->status.spd = 20;
        work->status.hp = work->status.maxHp = 100;
        work->stateFlags = enemy ? BattleCharWork::kEnemySide : 0;
        EXPECT_GE(m_bar->addActor(work), 0);
        return work;
    }
    Box boxAround(const Image& image, float x, float y, std::uint32_t colour) const {
        const auto at = [&](int px, int py) {
            return px >= 0 && py >= 0 && px < static_cast<int>(DrawTest::kFrameWidth) &&
                   py < static_cast<int>(DrawTest::kFrameHeight) &&
                   isColour(&image[(static_cast<std::size_t>(py) * DrawTest::kFrameWidth + px) * 3], colour);
        };
        const int px = static_cast<int>(x * DrawTest::kFrameWidth / DrawTest::kScreenWidth);
        const int py = static_cast<int>(y * DrawTest::kFrameHeight / DrawTest::kScreenHeight);
        Box box;
        if (!at(px, py)) {
            return box;
        }
        box.left = box.right = px;
        box.top = box.bottom = py;
        while (at(box.left - 1, py)) {
            --box.left;
        }
        while (at(box.right + 1, py)) {
            ++box.right;
        }
        while (at(px, box.top - 1)) {
            --box.top;
        }
        while (at(px, box.bottom + 1)) {
            ++box.bottom;
        }
        return box;
    }
    // The frame pixels a virtual rectangle covers, its last column and row
    // inside.
    static Box expected(float left, float top, float right, float bottom) {
        const float sx = static_cast<float>(DrawTest::kFrameWidth) / DrawTest::kScreenWidth;
        const float sy = static_cast<float>(DrawTest::kFrameHeight) / DrawTest::kScreenHeight;
        return {static_cast<int>(left * sx + 0.5f), static_cast<int>(top * sy + 0.5f),
                static_cast<int>(right * sx + 0.5f) - 1, static_cast<int>(bottom * sy + 0.5f) - 1};
    }
    static void expectBox(const Box& got, const Box& want, const std::string& what) {
        EXPECT_NEAR(got.left, want.left, 1) << what << " left";
        EXPECT_NEAR(got.right, want.right, 1) << what << " right";
        EXPECT_NEAR(got.top, want.top, 1) << what << " top";
        EXPECT_NEAR(got.bottom, want.bottom, 1) << what << " bottom";
    }

    std::unique_ptr<GameAppTest::TestApp> m_app;
    std::unique_ptr<BattleTable> m_table;
    BattleProc m_battle{nullptr};
    UIScript m_ui{32, "Battle"};
    std::unique_ptr<BattleAtManager> m_bar;
    std::vector<std::unique_ptr<CharWork>> m_models;
    ZizuzTest::RecordingSink m_log;
};

TEST_F(BattleAtBarVulkan, FiveFightersTheirFacesAndABonusRowAtTheirPlaces) {
    ASSERT_NE(m_ui.loadImage(DemoTool::kDemoBattleImageSlot, DemoTool::kDemoBattleImage, ""), 0);
    m_bar = std::make_unique<BattleAtManager>(&m_battle);
    m_battle.atManager = m_bar.get();
    // The party of three, then two enemies (mon001 and mon002 give the
    // codes 001 and 002); the second icons behind every main icon.
    const struct {
        std::uint16_t id;
        const char* model;
        bool enemy;
    } cast[] = {{0, "C_CHR000", false}, {1, "C_CHR001", false}, {2, "C_CHR002", false},
                {2610, "mon001", true}, {2611, "mon002", true}};
    std::vector<BattleCharWork*> fighters;
    for (const auto& c : cast) {
        fighters.push_back(fighter(c.id, c.model, c.enemy));
    }
    for (std::size_t n = 0; n < fighters.size(); ++n) {
        m_bar->findIcon(fighters[n], false)->setDelay(static_cast<std::int32_t>(10 + 10 * n));
        m_bar->findIcon(fighters[n], true)->setDelay(static_cast<std::int32_t>(200 + 10 * n));
        ASSERT_NE(m_bar->loadFaceImage(fighters[n], 0), 0) << cast[n].model;
    }
    // The bonuses the demo's row 0 drew, laid out beside the places by the
    // first turn.
    m_bar->bonuses->reset(0);
    ASSERT_EQ(m_bar->nextActor(true), fighters[0]);
    m_bar->show();
    m_bar->displayState = 1;
    for (int frame = 0; frame < 240 && m_bar->displayState != 5; ++frame) {
        finishTextureReads(m_app->getTextureMgr());
        m_app->getTextureMgr().updateAsync(1.0f / 60.0f);
        ASSERT_TRUE(m_bar->update(1.0f / 60.0f));
    }
    ASSERT_EQ(m_bar->displayState, 5) << "the bar runs";
    for (int frame = 0; frame < 30; ++frame) {
        (void)m_bar->update(1.0f / 60.0f);
    }

    const Image image = drawFrame([&] { m_bar->render(); });
    writeFrame("battle_at_bar", image);
    ASSERT_FALSE(image.empty());

    // The bar's base below its cover (rows 10050 and 10051 at (0, 0)), the
    // one-texel borders of their pieces scaled with them.
    const float borderX = 380.0f / 38.0f;
    const float borderY = 920.0f / 92.0f;
    const Box base = boxAround(image, 40.0f, 920.0f, DemoTool::kDemoBarBase.fill);
    const Box wantBase = expected(borderX, 48, 380 - borderX, 968 - borderY);
    EXPECT_NEAR(base.left, wantBase.left, 1) << "the bar's base";
    EXPECT_NEAR(base.right, wantBase.right, 1) << "the bar's base";
    EXPECT_NEAR(base.bottom, wantBase.bottom, 1) << "the bar's base";
    const Box cover = boxAround(image, 40.0f, 68.0f, DemoTool::kDemoBarCover.fill);
    expectBox(cover, expected(0, 48, 380, 88), "the bar's cover");

    // Each main icon's face at its place, in the order of the delays.
    for (std::size_t n = 0; n < fighters.size(); ++n) {
        const Zizuz::Math::Vector2 at = m_bar->placeOf(static_cast<std::uint32_t>(n));
        const DemoTool::DemoFace& face = DemoTool::kDemoFaces[n];
        const Box got = boxAround(image, at.getX(), at.getY(), face.fill);
        Box want = expected(at.getX() - 39, at.getY() - 27, at.getX() + 39, at.getY() + 27);
        // The cover lies over the first place's top.
        want.top = std::max(want.top, cover.bottom + 1);
        expectBox(got, want, std::string("the face ") + face.code + " at place " + std::to_string(n));
    }
    // The bonus icons beside their places, blue cells of the atlas.
    int bonuses = 0;
    for (const UIBtlAtIcon* icon : m_bar->bonuses->icons->strip) {
        if (icon->bonusKind == 0 || isUIItemHidden(icon) || icon->delay < 0 || icon->delay > 9) {
            continue;
        }
        const auto place = static_cast<std::uint32_t>(icon->delay);
        const Zizuz::Math::Vector2 at = m_bar->placeOf(place);
        const std::int32_t* offset = place == 0 ? DemoTool::kDemoNearBonusOffset : DemoTool::kDemoBonusOffset;
        const std::uint8_t* pixel = pixelAt(image, at.getX() + offset[0], at.getY() + offset[1]);
        EXPECT_GT(pixel[2], 180) << "the bonus of kind " << icon->bonusKind << " beside place " << place;
        EXPECT_NEAR(pixel[1], 0x80, 40) << "the bonus of kind " << icon->bonusKind << " beside place " << place;
        ++bonuses;
    }
    EXPECT_GT(bonuses, 0) << "a row of bonuses";

    // A fighter without a face package keeps the placeholder, with the line.
    BattleCharWork* faceless = fighter(7, "C_CHR007", false);
    EXPECT_EQ(m_bar->loadFaceImage(faceless, 0), 0);
    EXPECT_TRUE(m_log.contains(2, "ＡＴアイコン用の画像が読み込めませんでした。AssetID:I_BTLSC007\n"));
    EXPECT_EQ(m_bar->findIcon(faceless, false)->getFaceImage(), nullptr);
}

TEST_F(BattleAtBarVulkan, TheBraveOrderBannersSlideInToTheirPlaces) {
    ASSERT_NE(m_ui.loadImage(DemoTool::kDemoBattleImageSlot, DemoTool::kDemoBattleImage, ""), 0);
    m_bar = std::make_unique<BattleAtManager>(&m_battle);
    m_battle.atManager = m_bar.get();
    BattleBraveOrder order(&m_battle);
    order.init(&m_battle);
    ASSERT_NE(order.banner, nullptr);
    BattleCharWork* actor = fighter(0, "C_CHR000", false);
    m_bar->currentActor = actor;
    std::vector<BattleCharWork*> reserve;
    for (std::uint16_t id = 10; id < 14; ++id) {
        reserve.push_back(fighter(id, "C_CHR000", false));
    }
    BattleActionRow row;
    struct Case {
        const char* name;
        std::uint8_t side;
        std::uint32_t reserves;
        const DemoTool::DemoBattlePiece* plate;
        const std::int32_t* at;
        float lower;
    };
    const Case cases[] = {
        {"party_three_reserves", 0, 3, &DemoTool::kDemoOrderPlate, DemoTool::kDemoOrderBanner, 30.0f},
        {"party", 0, 4, &DemoTool::kDemoOrderPlate, DemoTool::kDemoOrderBanner, 0.0f},
        {"enemy", 1, 3, &DemoTool::kDemoEnemyOrderPlate, DemoTool::kDemoEnemyOrderBanner, 0.0f},
    };
    for (const Case& c : cases) {
        m_battle.reserveParty.clear();
        for (std::uint32_t n = 0; n < c.reserves; ++n) {
            (void)m_battle.reserveParty.append(reserve[n]);
        }
        BraveOrderRecord record;
        record.orderId = 1000;
        record.duration = 3;
        record.side = c.side;
        (void)actor->aiWork->enhanceRows.reset();
        (void)actor->aiWork->enhanceRows.pushBack(record);
        row.data.id = 1000;
        actor->aiWork->current = &row;
        order.start();
        ASSERT_TRUE(order.isActive()) << c.name;
        order.playEffect(0);
        // Halfway the banner is still on its way in from its edge.
        for (int frame = 0; frame < 4; ++frame) {
            ASSERT_TRUE(order.banner->update(1.0f / 60.0f)) << c.name;
        }
        const float midway = order.banner->getPosition().getX();
        EXPECT_TRUE(c.side != 0 ? midway < static_cast<float>(c.at[0]) : midway > static_cast<float>(c.at[0]))
            << c.name << " slides in from " << (c.side != 0 ? "the left" : "the right");
        for (int frame = 0; frame < 30; ++frame) {
            (void)order.banner->update(1.0f / 60.0f);
        }
        const Image image = drawFrame([&] { order.banner->render(); });
        writeFrame(std::string("battle_brave_order_") + c.name, image);
        ASSERT_FALSE(image.empty());
        const float left = static_cast<float>(c.at[0]);
        const float top = static_cast<float>(c.at[1]) + c.lower;
        const float width = static_cast<float>(c.plate->right - c.plate->left);
        const float height = static_cast<float>(c.plate->bottom - c.plate->top);
        // The title and lines are text, which this root has no font for: the
        // plate's flat colour shows from edge to edge.
        const Box got = boxAround(image, left + 4.0f, top + height - 4.0f, c.plate->fill);
        expectBox(got, expected(left, top, left + width, top + height), std::string("the plate of ") + c.name);
        order.end();
    }
    m_battle.reserveParty.clear();
}

}  // namespace
