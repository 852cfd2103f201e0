// A fighter's condition icons as a player sees them on the Vulkan device:
// three conditions over its mini status meter at scale 0.5, 25 pixels apart,
// with the remaining turns of the counted ones in the digit cells of the
// demo's battle atlas, and the marking icon above a marked fighter in its
// side's colour, halved for a darkened fighter. The frames go into the build
// folder (battle_icon_marks*.png); the icons' and digits' pixels are checked
// at the places the drawing rules give.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/field/char_work.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_services.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tests/game/battle/battle_fighter.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_icons.h"

namespace {

using DrawTest::Image;

constexpr std::uint32_t kIconSheet = 18;
constexpr float kMeterX = 600.0f;
constexpr float kMeterY = 400.0f;

// The colour of a piece's cell as the demo's atlas paints it.
std::uint32_t digitCellFill(const DemoTool::DemoBattlePiece& piece, std::uint32_t cell) {
    const std::uint32_t step = (cell * 37u) % 160u;
    return (piece.fill & 0xFF00FFFFu) | ((0x40u + step) << 16);
}

bool matchesColour(const std::uint8_t* pixel, std::uint32_t colour, int tolerance = 12) {
    return DrawTest::near(pixel, static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                          static_cast<std::uint8_t>(colour), tolerance);
}

std::string rgbText(const std::uint8_t* p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

class BattleIconMarksVulkan : public DrawTest::PackageVulkanFixture {
protected:
    BattleIconMarksVulkan() : PackageVulkanFixture("battle_icon_marks_vulkan", 1920, 1080) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        writeTexturePackage(DemoTool::kDemoBattleImage, DemoTool::demoBattleImagePicture());
        const std::filesystem::path tables = m_root.path() / "data/text/dat";
        std::filesystem::create_directories(tables);
        ASSERT_TRUE(TblTool::writeFileBytes((tables / "t_btlsys.tbl").string(), DemoTool::demoBattleLayoutTable()));
        m_app = std::make_unique<GameAppTest::TestApp>();
        m_app->useAssetLoader(m_loader);
        m_app->getTextureMgr().setAssetLoader(m_loader);
        const DemoTool::Picture sheet = DemoTool::iconSheetPicture();
        *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(kIconSheet)) = {
            makeTexture(sheet.width, sheet.height, DrawTest::argbTexels(sheet.rgba)),
            static_cast<float>(sheet.width), static_cast<float>(sheet.height)};
        m_table = std::make_unique<BattleTable>();
        m_battle.battleTable = m_table.get();
        m_battle.ui = &m_ui;
        m_battle.miniMeters = &m_meters;
        m_battle.atManager = &m_bar;
        m_battle.phase = 2;
        ASSERT_NE(m_ui.loadImage(DemoTool::kDemoBattleImageSlot, DemoTool::kDemoBattleImage, ""), 0);
        // The camera looks down -z: the fighter's centre at (0, 0.8, 0.5)
        // lands on the middle of the screen.
        UIServices::CameraView view;
        UIServices::setCameraView(&view);
    }
    void releaseLoaded() override {
        UIServices::setCameraView(nullptr);
        m_battle.atManager = nullptr;
        m_battle.miniMeters = nullptr;
        m_battle.releaseChars();
        m_models.clear();
        for (std::int32_t slot = 0; slot < 128; ++slot) {
            m_ui.releaseImage(slot);
        }
        if (m_app != nullptr) {
            *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(kIconSheet)) = KX3App::SystemImage();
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

    BattleCharWork* fighter(std::uint16_t id, bool enemy) {
        m_models.push_back(std::make_unique<CharWork>(id));
        BattleCharWork* work = BattleTest::joinBattle(m_battle, *m_models.back());
        work->status.hp = work->status.maxHp = 100;
        work->stateFlags = enemy ? BattleCharWork::kEnemySide : 0;
        work->iconMarks.lookUp(m_table.get());
        EXPECT_TRUE(m_meters.add(work));
        BattleMiniStatusMeter::Meter* meter = m_meters.findMeter(work);
        meter->position[0] = kMeterX;
        meter->position[1] = kMeterY;
        return work;
    }
    // A listed condition of the owner's rules work with its count mode and turns.
    ConditionSlot* condition(BattleCharWork* c, std::uint32_t n, std::uint32_t kind, bool second,
                             std::int32_t countMode, std::int32_t turns) {
        ConditionSlot& slot = (second ? c->magicWork->cond2 : c->magicWork->conditions)[n];
        slot.kind = kind;
        slot.active = 1;
        slot.isCond2 = second ? 1 : 0;
        slot.countMode = countMode;
        slot.turns = turns;
        (void)c->iconMarks.addIconMark(c, &slot);
        return &slot;
    }
    // The diamond's own colour, above the glyph in the cell's upper middle,
    // of the icon drawn at (left, top) at scale 0.5.
    const std::uint8_t* diamondPixel(const Image& image, float left, float top) const {
        return pixelAt(image, left + 12.0f, top + 4.5f);
    }

    std::unique_ptr<GameAppTest::TestApp> m_app;
    std::unique_ptr<BattleTable> m_table;
    BattleProc m_battle{nullptr};
    UIScript m_ui{32, "Battle"};
    BattleMiniStatusMeter m_meters;
    BattleAtManager m_bar{&m_battle};
    std::vector<std::unique_ptr<CharWork>> m_models;
};

TEST_F(BattleIconMarksVulkan, ThreeIconsOverTheMeterWithTheirTurns) {
    BattleCharWork* member = fighter(1, false);
    // Poison for 3 turns (count mode 0), a sleep about to go (pending
    // removal: not drawn, no step), the seal counted by AT (mode 1, 12),
    // and the defence of mode 2 without a number.
    condition(member, 0, COND_POISON, false, 0, 3);
    ConditionSlot* leaving = condition(member, 1, COND_SLEEP, false, 0, 2);
    leaving->pendingRemoval = 1;
    condition(member, 2, COND_SEAL, false, 1, 12);
    condition(member, 3, COND2_ABS_DEFENSE, true, 2, 5);
    ASSERT_EQ(member->iconMarks.count(), 4u);

    const Image image = drawFrame([&] { member->drawConditions(); });
    writeFrame("battle_icon_marks", image);
    ASSERT_FALSE(image.empty());

    // The icons at the meter plus n x 0.5, 14 lower (party side), 25 apart.
    const std::uint32_t icons[3] = {256, 257, 276};
    for (std::uint32_t n = 0; n < 3; ++n) {
        const float left = kMeterX + 25.0f * static_cast<float>(n);
        const float top = kMeterY + 14.0f;
        const std::uint32_t colour = n == 0 ? 0xFF8840B0u : n == 1 ? 0xFFA02830u : 0xFF3080C0u;
        const std::uint8_t* p = diamondPixel(image, left, top);
        EXPECT_TRUE(matchesColour(p, colour)) << "icon " << icons[n] << " at " << left << " got " << rgbText(p);
    }
    // The sleep's icon is nowhere: past the third icon only the clear frame.
    const std::uint8_t* past = pixelAt(image, kMeterX + 75.0f + 12.0f, kMeterY + 14.0f + 4.5f);
    EXPECT_FALSE(matchesColour(past, 0xFF304090u)) << rgbText(past);

    // Turn numbers 24 right and 12 below each icon, one 16 x 24 digit cell
    // each: the poison's "3" where the seal's transparent corner lets it
    // through, the seal's "1" and "2" under and beside the third icon.
    const auto digitAt = [&](float x, float y, std::uint32_t digit) {
        const std::uint8_t* p = pixelAt(image, x, y);
        EXPECT_TRUE(matchesColour(p, digitCellFill(DemoTool::kDemoDigits, digit), 16))
            << "digit " << digit << " at " << x << "," << y << " got " << rgbText(p);
    };
    digitAt(kMeterX + 24.0f + 3.0f, kMeterY + 14.0f + 12.0f + 20.0f, 3);
    digitAt(kMeterX + 25.0f + 24.0f + 3.0f, kMeterY + 14.0f + 12.0f + 20.0f, 1);
    digitAt(kMeterX + 25.0f + 24.0f + 16.0f + 8.0f, kMeterY + 14.0f + 12.0f + 12.0f, 2);
    // The defence counts no turns: nothing right of its icon.
    const std::uint8_t* noTurns = pixelAt(image, kMeterX + 50.0f + 24.0f + 8.0f, kMeterY + 14.0f + 12.0f + 12.0f);
    EXPECT_FALSE(matchesColour(noTurns, digitCellFill(DemoTool::kDemoDigits, 5), 16)) << rgbText(noTurns);

    // An enemy's icons stand 12 lower; the hide byte and a link scene hide them.
    BattleCharWork* enemy = fighter(2600, true);
    condition(enemy, 0, COND_POISON, false, 4, 0);
    const Image lower = drawFrame([&] { enemy->drawConditions(); });
    EXPECT_TRUE(matchesColour(diamondPixel(lower, kMeterX, kMeterY + 26.0f), 0xFF8840B0u))
        << rgbText(diamondPixel(lower, kMeterX, kMeterY + 26.0f));
    EXPECT_FALSE(matchesColour(diamondPixel(lower, kMeterX, kMeterY + 14.0f), 0xFF8840B0u));
    for (const int hidden : {0, 1}) {
        hideConditionTickers = hidden == 0 ? 1 : 0;
        linkSceneFlag = hidden == 1 ? 1 : 0;
        const Image none = drawFrame([&] { member->drawConditions(); });
        EXPECT_FALSE(matchesColour(diamondPixel(none, kMeterX, kMeterY + 14.0f), 0xFF8840B0u))
            << (hidden == 0 ? "the hide byte" : "the link scene");
    }
    hideConditionTickers = 0;
    linkSceneFlag = 0;
}

TEST_F(BattleIconMarksVulkan, TheMarkingIconInItsSidesColours) {
    // Character 46's turn shows the marks of every marked fighter.
    BattleCharWork* actor = fighter(46, false);
    m_bar.currentActor = actor;
    BattleCharWork* member = fighter(1, false);
    BattleCharWork* enemy = fighter(2600, true);
    ASSERT_TRUE(m_battle.partyChars.append(member));
    ASSERT_NE(member->iconMarks.settings, nullptr) << "row 10004 of the demo's layout table";
    // The camera's identity maps the centre (0, 0.8, 0) to the screen's middle.
    float centre[2] = {};
    float depth = 0.0f;
    const float world[3] = {0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(UIServices::projectToScreen(world, centre, &depth));
    struct Case {
        const char* name;
        BattleCharWork* who;
        float tint;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"party", member, 1.0f, 0xFFBF00FFu},
        {"enemy", enemy, 1.0f, 0xFFFFFFFFu},
        {"party_dark", member, 0.25f, 0xFF600080u},
        {"enemy_dark", enemy, 0.25f, 0xFF808080u},
    };
    for (const Case& c : cases) {
        // The marking condition is listed as the condition writer lists it
        // (its own icon shows over the meter, far from the mark).
        ConditionSlot* marking = condition(c.who, 0, COND2_MARKING, true, 0, 3);
        for (int k = 0; k < 3; ++k) {
            c.who->magicWork->tint[k] = c.tint;
        }
        float at[2] = {};
        const Zizuz::Math::Vector3 mid = c.who->chara->getPosition() +
                                          Zizuz::Math::Vector3(0.0f, c.who->getHeight() * 0.5f, 0.0f);
        const float point[3] = {mid.getX(), mid.getY(), mid.getZ()};
        ASSERT_TRUE(UIServices::projectToScreen(point, at, &depth));
        const Image image = drawFrame([&] { c.who->drawConditions(); });
        writeFrame(std::string("battle_icon_marks_marking_") + c.name, image);
        // The 32 x 32 mark centred 60 above the projected centre.
        const float x = at[0] + static_cast<float>(DemoTool::kDemoMarkingOffset[0]);
        const float y = at[1] + static_cast<float>(DemoTool::kDemoMarkingOffset[1]);
        for (const float dx : {-12.0f, 0.0f, 12.0f}) {
            const std::uint8_t* p = pixelAt(image, x + dx, y + dx);
            EXPECT_TRUE(matchesColour(p, c.colour, 4)) << c.name << " at " << dx << " got " << rgbText(p);
        }
        EXPECT_FALSE(matchesColour(pixelAt(image, x, y + 20.0f), c.colour, 4)) << c.name << ": the mark is 32 high";
        c.who->iconMarks.removeIconMark(marking);
        *marking = ConditionSlot();
    }
    // Without the marking condition nothing stands there.
    const Image plain = drawFrame([&] { member->drawConditions(); });
    EXPECT_FALSE(matchesColour(pixelAt(plain, centre[0], centre[1] - 60.0f), 0xFFBF00FFu, 4));
    m_battle.partyChars.clear();
}

}  // namespace
