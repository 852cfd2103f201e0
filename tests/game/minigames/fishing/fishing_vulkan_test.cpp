// What a player sees of the fishing game on the Vulkan device (Mesa's
// software driver), drawn by the real field frame: the game started at the
// demo's spot through the mini-game manager on the demo's tables, the
// demo's atlas "I_MG01_00", its leader as the fisher with the rod in his hand
// and its fish. The strike wheel with its sectors, needle and time gauge; the
// fight's gauges with no, one and two tension parts and the distance's
// digits turning red; the underwater view through its own target; the
// result panel of a new record and of a smaller fish. Each against a
// golden picture of its part of the screen; the frames in the build folder.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/field/char_work.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/texture_mgr.h"
#include "game/minigames/fishing/fishing_bytes.h"
#include "game/minigames/fishing/minigame01.h"
#include "game/minigames/minigame_manager.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_fishing.h"
#include "tools/demo/demo_script.h"
#include "tools/demo/demo_tables.h"

namespace {

using namespace FieldPixelTest;

constexpr std::uint16_t kFisherModelId = DemoTool::kDemoLeader;

// The leftmost column of a band with a pixel brighter than the minimum in
// all three channels, or x1 when none is.
std::uint32_t firstWhiteColumn(const ZizuzTest::DrawnImage& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                               std::uint32_t y1, int minimum) {
    for (std::uint32_t x = x0; x < x1; ++x) {
        for (std::uint32_t y = y0; y < y1; ++y) {
            const std::uint8_t* p = &image[(std::size_t{y} * kWidth + x) * 3];
            if (p[0] > minimum && p[1] > minimum && p[2] > minimum) {
                return x;
            }
        }
    }
    return x1;
}

void appendCrop(const ZizuzTest::DrawnImage& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t width,
                std::uint32_t height, std::vector<std::uint8_t>& rows) {
    for (std::uint32_t y = y0; y < y0 + height; ++y) {
        const std::uint8_t* row = image.data() + (std::size_t{y} * kWidth + x0) * 3;
        rows.insert(rows.end(), row, row + std::size_t{width} * 3);
    }
}

void expectGolden(const std::string& name, const std::vector<std::uint8_t>& rows, std::uint32_t width,
                  std::uint32_t height) {
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", name, rows, width, height, 8);
}

class FishingPixels : public FieldLayerPixels {
protected:
    // The demo's tables go into the folder before the field reads its own.
    FishingPixels() {
        std::vector<DemoTool::DemoTable> tables;
        std::string problem;
        EXPECT_TRUE(DemoTool::buildDemoTables(tables, &problem)) << problem;
        for (const DemoTool::DemoTable& table : tables) {
            writeBytes("data/text/dat/" + table.name + ".tbl", table.bytes);
        }
    }
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        GameDataTables& tables = m_app.getTables();
        own(tables.text);
        own(tables.item);
        own(tables.noteFish);
        own(tables.fishPointData);
        if (tables.name == nullptr) {
            tables.name = new NameTable();
            m_owned.push_back([&tables] {
                delete tables.name;
                tables.name = nullptr;
            });
        }
        m_app.setNameTable(tables.name);
        for (int n = 0; n < 120 && m_app.getFadeBusy() != 0; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }

        // The demo's leader as the fisher, and the demo's fishing files:
        // the atlas, the fish and the rod among them.
        {
            std::vector<DemoTool::DemoFile> files;
            std::string problem;
            ASSERT_TRUE(DemoTool::buildDemoCharacter(DemoTool::kDemoPlayer, files, &problem)) << problem;
            ASSERT_TRUE(DemoTool::buildDemoFishing(files, &problem)) << problem;
            for (const DemoTool::DemoFile& file : files) {
                writeBytes(file.path, file.bytes);
            }
        }
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        m_app.getTextureMgr().setAssetLoader(m_loader);

        const Vector3 zero(0.0f, 0.0f, 0.0f);
        m_fisher = m_field->createChara(DemoTool::kDemoPlayer.model, "Tovin", kFisherModelId, zero, zero,
                                        Vector3(1.0f, 1.0f, 1.0f), 0.48f, 1.6f, 0, 1, 3, 8, true, 0, false);
        ASSERT_NE(m_fisher, nullptr);
        ASSERT_TRUE(m_fisher->loadAniScript(DemoTool::kDemoPlayer.model, false, false));
        m_field->setPlayerChr(kFisherModelId);
        ASSERT_TRUE(m_app.addPartyMember(kFisherModelId));
        installMiniGame01();
        ASSERT_TRUE(m_app.getItemManager()->addPartyItem(DemoTool::kDemoBaitItem.id, 3) != 0);
        ASSERT_TRUE(m_app.getItemManager()->addPartyItem(DemoTool::kDemoRodItem.id, 1) != 0);

        // The manager's start as the spot's script gives it, then the
        // set-up's step: the fisher at the stand, the fish picked and made.
        MinigameMgr& games = m_app.getMinigameMgr();
        ASSERT_TRUE(games.start(101, DemoTool::kDemoFishingSpot));
        m_game = games.fishing;
        ASSERT_NE(m_game, nullptr);
        MinigameStartValues values;
        std::memcpy(values.floats, DemoTool::kDemoFishingStand, sizeof DemoTool::kDemoFishingStand);
        std::memcpy(values.floats + 4, DemoTool::kDemoFishingLanding, sizeof DemoTool::kDemoFishingLanding);
        values.floatCount = 7;
        games.setStartValues(values);
        ASSERT_NE(games.stepScript(1.0f / 60.0f), 0);
        ASSERT_EQ(m_game->state, 1) << "the set-up found its rod, its spot and a fish";
        ASSERT_NE(m_game->atlasTexture, nullptr) << "the demo's atlas";
        ASSERT_NE(m_game->fish, nullptr);
        ASSERT_NE(m_game->fishRow, nullptr);
        ASSERT_NE(m_game->rodObject, nullptr) << "the rod in the fisher's hand";
        // The models follow their places, as the field's step has them.
        m_fisher->update(0.0f, -1);
        m_game->fish->update(0.0f, -1);
        for (int n = 0; n < 120 && m_app.getFadeBusy() != 0; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_app.getMinigameMgr().releaseGames();
        m_game = nullptr;
        if (m_loader != nullptr) {
            m_app.getTextureMgr().setAssetLoader(nullptr);
        }
        for (auto& release : m_owned) {
            release();
        }
        m_app.setNameTable(nullptr);
        FieldLayerPixels::TearDown();
    }
    // The result panel's name, labels, sizes, holder and count.
    std::int32_t textRuns() const override { return 16; }
    template <typename Table>
    void own(Table*& table) {
        if (table == nullptr) {
            table = new Table();
            m_owned.push_back([&table] {
                delete table;
                table = nullptr;
            });
        }
    }
    // A layer of the HUD shown or hidden at once, its pictures with it.
    void show(UIItem* layer, bool shown) {
        ASSERT_NE(layer, nullptr);
        layer->fadeTo(shown ? 1.0f : 0.0f, 0.0f, 0);
        for (UIItem* item : {m_game->rootItem, m_game->strikeLayer, m_game->fightLayer, m_game->resultLayer,
                             m_game->resultLayer2}) {
            (void)item->update(0.0f);
        }
        for (UIItem_Sprite* sprite : m_game->uiSprites) {
            if (sprite != nullptr) {
                (void)sprite->update(0.0f);
            }
        }
    }
    void setShares(float a, float b, float c, float d) {
        const float shares[4] = {a, b, c, d};
        for (std::uint32_t n = 0; n < 4; ++n) {
            m_game->fishRow->params[n] = FishingBytes::floatToBits(shares[n]);
        }
    }
    // The fight on screen as state 12 draws it.
    void showFight() {
        m_game->state = 12;
        show(m_game->strikeLayer, false);
        show(m_game->fightLayer, true);
        for (CustomSprite* sector : m_game->wheelSectors) {
            sector->setColor(1.0f, 1.0f, 1.0f, 0.0f);
        }
    }

    CharWork* m_fisher = nullptr;
    MiniGame01* m_game = nullptr;
    std::vector<std::function<void()>> m_owned;
};

TEST_F(FishingPixels, TheWheelShowsItsSectorsTheNeedleAndTheTimeLeft) {
    // Sectors of 90, 10, 180 and 80 degrees; the wheel's first sector
    // starts at the top, the needle turned a quarter, half the time gone.
    setShares(0.25f, 10.0f / 360.0f, 0.5f, 80.0f / 360.0f);
    m_game->buildWheelSectors();
    EXPECT_NEAR(m_game->sectorAngles[0], 90.0f, 1e-3f);
    EXPECT_NEAR(m_game->sectorAngles[1], 10.0f, 1e-3f);
    show(m_game->strikeLayer, true);
    for (CustomSprite* sector : m_game->wheelSectors) {
        sector->setColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    m_game->wheelAngle = 0.0f;
    m_game->needleAngle = 90.0f;
    m_game->strikeElapsed = 0.5f * (m_game->strikeTimeLimit() - 1.0f);
    const ZizuzTest::DrawnImage image = renderField("fishing_wheel");
    ASSERT_EQ(image.size(), std::size_t{kWidth} * kHeight * 3);

    // Each sector shows its own quadrant's colour in the band at 190 from
    // the centre (960, 530), at the middle of its angle (counted from the
    // top towards the left).
    const auto at = [&](float degrees, float radius, std::uint32_t rgb) {
        const float a = degrees * FishingBytes::kPi / 180.0f;
        const auto x = static_cast<std::uint32_t>(960.0f - radius * std::sin(a));
        const auto y = static_cast<std::uint32_t>(530.0f - radius * std::cos(a));
        return pixelsNear(image, x, y, x + 1, y + 1, rgb, 6) == 1;
    };
    EXPECT_TRUE(at(45.0f, 190.0f, 0x30A0E0)) << "the first sector, 90 degrees";
    EXPECT_TRUE(at(95.0f, 190.0f, 0x40C060)) << "the second, 10 degrees";
    EXPECT_TRUE(at(85.0f, 190.0f, 0x30A0E0) && at(105.0f, 190.0f, 0xE0C040)) << "the second is no wider";
    EXPECT_TRUE(at(190.0f, 190.0f, 0xE0C040)) << "the third, 180 degrees";
    EXPECT_TRUE(at(320.0f, 190.0f, 0xC04040)) << "the fourth, the rest";
    // The rim of a sector is a vertex every 20 degrees: just inside the
    // circle a vertex is covered and the middle of its chord is not.
    for (const float vertex : {20.0f, 40.0f, 60.0f}) {
        EXPECT_TRUE(at(vertex, 228.5f, 0x30A0E0)) << "a rim vertex at " << vertex;
        EXPECT_FALSE(at(vertex - 10.0f, 228.5f, 0x30A0E0)) << "the chord before " << vertex;
    }
    // The time gauge's disc has lost its top half; the needle lies
    // across, turned a quarter; the hub over both.
    EXPECT_GT(pixelsNear(image, 900, 605, 1020, 660, 0xF0F0F0, 6), 6000u) << "the time left";
    EXPECT_EQ(pixelsNear(image, 900, 400, 1020, 520, 0xF0F0F0, 6), 0u) << "the time gone";
    EXPECT_GT(pixelsNear(image, 1040, 520, 1100, 540, 0xFF4020, 6), 500u) << "the needle to the right";
    EXPECT_EQ(pixelsNear(image, 950, 390, 970, 450, 0xFF4020, 6), 0u) << "not upright";
    EXPECT_TRUE(at(0.0f, 0.0f, 0x806040)) << "the hub";
    EXPECT_TRUE(at(30.0f, 240.0f, 0x204070)) << "the rim";

    std::vector<std::uint8_t> rows;
    appendCrop(image, 700, 270, 520, 520, rows);
    expectGolden("fishing_wheel", rows, 520, 520);
}

TEST_F(FishingPixels, TheFightShowsItsTensionPartsAndTheDistanceTurningRed) {
    showFight();
    std::vector<std::uint8_t> rows;
    // No tension part and the layer's white digits; one part with the
    // danger half grown; two parts with the digits full red. The distance
    // bar's end pieces follow the progress parts alike.
    constexpr std::uint16_t kDanger[3] = {0, 45, 90};
    for (std::int32_t parts = 0; parts < 3; ++parts) {
        SCOPED_TRACE(parts);
        m_game->tensionPartCount = parts;
        m_game->progressPartCount = parts;
        m_game->maxProgress = 1.0f + 0.2f * static_cast<float>(parts);
        m_game->progress = 0.5f * m_game->maxProgress;
        m_game->tensionRatio = 0.5f;
        m_game->dangerCounter = kDanger[parts];
        const ZizuzTest::DrawnImage image = renderField("fishing_fight_" + std::to_string(parts));
        ASSERT_EQ(image.size(), std::size_t{kWidth} * kHeight * 3);
        // The middle segments from 960, 120 each, then the right part.
        const auto piece = [&](std::uint32_t x) {
            if (pixelsNear(image, x, 420, x + 1, 421, 0x3E8E7E, 6) == 1) {
                return 'm';
            }
            return pixelsNear(image, x, 420, x + 1, 421, 0x4EAE9E, 6) == 1 ? 'r' : '-';
        };
        std::string gauge;
        for (const std::uint32_t x : {1020u, 1140u, 1260u, 1380u, 1500u, 1600u, 1640u}) {
            gauge += piece(x);
        }
        static const char* const kGauges[3] = {"mrr----", "mmrr---", "mmmrrr-"};
        EXPECT_EQ(gauge, kGauges[parts]);
        // The distance "%3d" right-aligned at X and "/%02d" at X + 60.
        const auto x = static_cast<std::uint32_t>((0.2f * static_cast<float>(parts) + 1.0f) * 360.0f + 800.0f);
        const std::uint32_t white = pixelsNear(image, x - 70, 916, x + 130, 956, 0xFFFFFF, 24);
        const std::uint32_t red = pixelsNear(image, x - 70, 916, x + 130, 956, 0xFF0000, 24);
        if (parts == 0) {
            EXPECT_GT(white, 300u) << "white digits";
            EXPECT_EQ(red, 0u);
        } else if (parts == 2) {
            EXPECT_GT(red, 300u) << "red digits";
            EXPECT_EQ(white, 0u);
        } else {
            EXPECT_EQ(white + red, 0u) << "digits between white and red";
        }
        appendCrop(image, 300, 340, 1620, 620, rows);
    }
    expectGolden("fishing_fight", rows, 1620, 620 * 3);
}

TEST_F(FishingPixels, TheUnderwaterViewShowsTheFisherAndTheFishThroughItsTarget) {
    showFight();
    ASSERT_NE(m_game->viewTarget, nullptr) << "the view's target";
    // The first pass puts the fisher and the fish in the view; their
    // models take the places in the next step, as the field's frame has it.
    (void)renderField("fishing_view_first");
    EXPECT_EQ(m_game->firstViewRender, 0) << "the fish was placed in the view";
    EXPECT_EQ(m_fisher->getPosition().getX(), 0.0f);
    m_fisher->update(0.0f, -1);
    m_game->fish->update(0.0f, -1);
    const ZizuzTest::DrawnImage image = renderField("fishing_view");
    ASSERT_EQ(image.size(), std::size_t{kWidth} * kHeight * 3);
    // The fisher near the view's left edge a silhouette of the shallow
    // water's colour, the rod in his hand; the fish washed deep, below the
    // view's middle (it swims below the camera's height): the view stands
    // upright.
    EXPECT_GT(pixelsNear(image, 0, 228, 960, 1052, 0x8CDEF5, 4), 20000u) << "the fisher";
    const auto washed = [&](std::uint32_t y0, std::uint32_t y1) {
        const std::uint32_t all = (1600 - 960) * (y1 - y0);
        return all - pixelsNear(image, 960, y0, 1600, y1, 0x0A2A4A, 6);
    };
    EXPECT_GT(washed(700, 800), 1500u) << "the fish below the middle";
    EXPECT_EQ(washed(250, 400), 0u) << "nothing of it above";
    // The fishing line from the rod's tip down to the fish's mouth.
    EXPECT_GT(pixelsNear(image, 760, 500, 1000, 780, 0xFFE6CC, 48), 60u) << "the line";
    std::vector<std::uint8_t> rows;
    appendCrop(image, 0, 228, 1440, 824, rows);
    expectGolden("fishing_view", rows, 1440, 824);
}

TEST_F(FishingPixels, TheResultPanelShowsTheBadgeTheNameTheSizeAndANewRecord) {
    m_game->state = 26;
    show(m_game->resultLayer, true);
    show(m_game->resultLayer2, true);
    std::vector<std::uint8_t> rows;
    struct Catch {
        float size;
        std::uint16_t grade;
    };
    // The first catch a record of 100.0 of grade 2, then a smaller one of
    // grade 3 that keeps it.
    constexpr Catch kCatches[2] = {{100.0f, 2}, {99.5f, 3}};
    for (const Catch& c : kCatches) {
        SCOPED_TRACE(c.size);
        m_game->fishSize = c.size;
        m_game->strikeGrade = c.grade;
        m_game->recordCatch(MiniGame01::kLanded);
        EXPECT_EQ(m_game->newRecord, c.size == 100.0f ? 1 : 0);
        const ZizuzTest::DrawnImage image = renderField(c.size == 100.0f ? "fishing_result_record" : "fishing_result");
        ASSERT_EQ(image.size(), std::size_t{kWidth} * kHeight * 3);
        // A size of 100 or more starts 15 pixels left of a smaller one;
        // the record row holds 100.0 both times.
        const std::uint32_t size = firstWhiteColumn(image, 530, 452, 700, 486, 200);
        const std::uint32_t record = firstWhiteColumn(image, 530, 492, 700, 526, 200);
        EXPECT_GE(record, 545u);
        EXPECT_LT(record, 553u);
        EXPECT_EQ(size, c.size == 100.0f ? record : size);
        if (c.size != 100.0f) {
            EXPECT_GE(size, 560u);
            EXPECT_LT(size, 568u);
        }
        // The grade's badge; the new-record badge beside the record row.
        const std::uint32_t badge = c.grade == 2 ? 0xC0C0D0 : 0xFFD700;
        EXPECT_GT(pixelsNear(image, 220, 360, 380, 420, badge, 6), 5000u) << "the grade's badge";
        EXPECT_EQ(pixelsNear(image, 228, 487, 332, 529, 0xFF3030, 6) > 3000u, c.size == 100.0f) << "the new record";
        appendCrop(image, 180, 310, 720, 410, rows);
    }
    expectGolden("fishing_result", rows, 720, 820);
}

}  // namespace
