// The ground markers of a chosen action as the player sees them in the
// battle's frame on the Vulkan device: the area disc lies at the action's
// target point in the side's colour times the small disc picture, the line
// runs from the actor towards its target in the square picture, and the
// footprints under large enemies show only beneath an enemy wider than the
// limit. The frames go into the build folder; the first is the golden.
#include "tests/game/battle/battle_frame_pixels_fixture.h"

#include <algorithm>
#include <cmath>

#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_magic.h"
#include "game/battle/hud/battle_marker_mgr.h"
#include "game/battle/hud/ui_btl_marker.h"
#include "game/field/field_widget_camera.h"
#include "engine/rendering/texture_format.h"
#include "framework/app/primitive_renderer.h"
#include "framework/core/math_helpers.h"
#include "game/draw/generic_shader.h"
#include "game/ui/ui_script.h"
#include "tools/cluster/generic_shader_writer.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_data.h"

namespace {

using BattleTest::kHeight;
using BattleTest::kWidth;
using Zizuz::Math::Vector2;

class BattleMarkerPixels : public BattleTest::BattleFramePixels {
protected:
    // The sprite renderer over the field's renderer, as the application's
    // system assets set it up, and the battle's pictures loaded through the
    // fixture's loader.
    void SetUp() override {
        // The set-up's places drawn alike whatever ran before in the process.
        setRandomCounter(0);
        BattleFramePixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_generic = ZizuzTools::buildGenericShaderEffect(m_cluster, kGenericTechniques, kGenericTechniqueCount);
        ASSERT_NE(m_generic, nullptr);
        ASSERT_EQ(FPrimitiveRenderer::initializeGame(m_generic), Zizuz::ZE_RESULT_NO_ERROR);
        FPrimitiveRenderer::setRenderer(&m_app.renderer);
        auto* white = ZizuzTools::make<Zizuz::PRendering::PTexture2D>(m_cluster);
        ASSERT_EQ(white->setDimensions(2, 2, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
        {
            const std::vector<std::uint8_t> texels(16, 255);
            Zizuz::PDeviceContextLockGuard lock;
            ASSERT_EQ(white->create(texels.data(), true, false, false), Zizuz::ZE_RESULT_NO_ERROR);
        }
        initSpriteRenderer(white);
        setSpriteSampler(0);
        // The battle's script was made with the field, before the loader.
        ASSERT_NE(m_battle->ui, nullptr);
        for (const auto& [slot, asset] : {std::pair{BattleGroundMarker::kLargeDiscSlot, "I_BTLCIRCLE0"},
                                          std::pair{BattleGroundMarker::kSmallDiscSlot, "I_BTLCIRCLE1"},
                                          std::pair{BattleGroundMarker::kLargeSquareSlot, "I_BTLSQUARE0"},
                                          std::pair{BattleGroundMarker::kSmallSquareSlot, "I_BTLSQUARE1"}}) {
            ASSERT_NE(m_battle->ui->loadImage(slot, DemoTool::kDemoBattleImage, asset), 0) << asset;
        }
        // The HUD atlas, and the aim's marks made again on it.
        ASSERT_NE(m_battle->ui->loadImage(DemoTool::kDemoBattleImageSlot, DemoTool::kDemoBattleImage, "I_BTL001"), 0);
        delete m_battle->marker;
        m_battle->marker = new UIBtlMarker(m_battle->battleTable, m_battle->ui);
    }
    void TearDown() override {
        BattleFramePixels::TearDown();
        (void)FPrimitiveRenderer::terminate();
        FPrimitiveRenderer::releaseSamplerStates();
    }
    // The battle HUD's pictures (the discs and squares the markers draw
    // with) as the demo writes them.
    void writeBattleFiles() override {
        BattleFramePixels::writeBattleFiles();
        std::vector<DemoTool::DemoFile> files;
        std::string problem;
        ASSERT_TRUE(DemoTool::buildDemoBattle(files, &problem)) << problem;
        for (const DemoTool::DemoFile& file : files) {
            if (file.path.ends_with(std::string(DemoTool::kDemoBattleImage) + ".pkg")) {
                writeBytes(file.path, file.bytes);
            }
        }
    }
    BattleCharWork* firstOf(bool enemy) const {
        for (BattleCharWork* c : m_battle->chars) {
            if (c->isEnemy() == enemy && c->chara != nullptr) {
                return c;
            }
        }
        return nullptr;
    }
    void act(BattleCharWork* actor, std::uint16_t id, std::uint8_t type, float area, std::uint32_t reach,
             const Vector3& point) {
        MagicData& a = actor->magicWork->action;
        a.id = id;
        a.targetKind() = type;
        a.category = 0;
        a.areaSize() = area;
        a.setReach(reach);
        a.flags = 0;
        actor->magicWork->targetPoint = point;
    }
    Vector3 at(const ZizuzTest::DrawnImage& image, const Vector3& point) const {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        project(point, column, row);
        EXPECT_TRUE(column < kWidth && row < kHeight) << "in the frame";
        return column < kWidth && row < kHeight ? pixel(image, column, row) : Vector3(-1.0f, -1.0f, -1.0f);
    }
    // A picture's texel times the marker's colour, as 0..1.
    static Vector4 tinted(std::uint32_t argb, const Vector4& colour) {
        return Vector4(((argb >> 16) & 0xFF) / 255.0f * colour.getX(), ((argb >> 8) & 0xFF) / 255.0f * colour.getY(),
                       (argb & 0xFF) / 255.0f * colour.getZ(), 1.0f);
    }
    // The middle of the frame, where the markers lie, against its golden
    // (the HUD along the left is other tests').
    static void expectMiddleMatchesGolden(const std::string& name, const ZizuzTest::DrawnImage& image) {
        constexpr std::uint32_t kLeft = 700;
        constexpr std::uint32_t kTop = 300;
        constexpr std::uint32_t kCropWidth = 800;
        constexpr std::uint32_t kCropHeight = 440;
        ZizuzTest::DrawnImage middle;
        for (std::uint32_t y = kTop; y < kTop + kCropHeight; ++y) {
            const auto row = image.begin() + static_cast<std::ptrdiff_t>((std::size_t{y} * kWidth + kLeft) * 3);
            middle.insert(middle.end(), row, row + kCropWidth * 3);
        }
        ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", name, middle,
                                       kCropWidth, kCropHeight, 8);
    }
    Zizuz::PRendering::PEffectVariant* m_generic = nullptr;
    static std::uint32_t fillOf(const char* asset) {
        for (const DemoTool::DemoBattleImage& image : DemoTool::kDemoBattleImages) {
            if (std::string(image.asset) == asset) {
                return image.fill;
            }
        }
        return 0;
    }
};

// A member's hostile area action (disc of diameter 2 x 1.5 x 1.02) at a
// point between the sides, and another member's line 4 long towards the
// first enemy: the disc's middle shows the small disc picture in the party's
// hostile orange, the line's middle the small square in the same colour,
// and a point beyond the line's end is not covered by it.
TEST_F(BattleMarkerPixels, TheAreaDiscAndTheLineLieWhereTheActionLands) {
    startBattle();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(runFrames(30), 1) << "the battle goes on";
    BattleMarkerMgr* markers = m_battle->markerMgr;
    ASSERT_NE(markers, nullptr);
    BattleCharWork* member = firstOf(false);
    BattleCharWork* enemy = firstOf(true);
    ASSERT_NE(member, nullptr);
    ASSERT_NE(enemy, nullptr);
    BattleCharWork* second = nullptr;
    for (BattleCharWork* c : m_battle->chars) {
        if (!c->isEnemy() && c != member && c->chara != nullptr) {
            second = c;
            break;
        }
    }
    ASSERT_NE(second, nullptr);
    const Vector3 centre = (member->getPosition() + enemy->getPosition()) * 0.5f;
    act(member, 10, 12, 3.0f, 0, Vector3(centre.getX(), 0.0f, centre.getZ()));
    markers->setAction(member, true);
    const Vector3 from = second->getPosition();
    const Vector3 to = enemy->getPosition();
    const Vector3 along = Zizuz::Math::normalize(Vector3(to.getX() - from.getX(), 0.0f, to.getZ() - from.getZ()));
    act(second, 11, 19, 0.6f, 4, to);
    markers->setAction(second, true);
    markers->update(0.0f);
    ASSERT_EQ(markers->countMarkers(), 2u);

    const ZizuzTest::DrawnImage image = renderBattle("battle_markers");
    const Vector4 hostile(1.0f, 0.3f, 0.0f, 1.0f);
    const Vector3 disc = at(image, Vector3(centre.getX(), 0.0f, centre.getZ()));
    EXPECT_TRUE(near(disc, tinted(fillOf("I_BTLCIRCLE1"), hostile), 3.0f))
        << "the disc: " << disc.getX() << ", " << disc.getY() << ", " << disc.getZ();
    const Vector3 line = at(image, from + along * 2.0f);
    EXPECT_TRUE(near(line, tinted(fillOf("I_BTLSQUARE1"), hostile), 3.0f))
        << "the line: " << line.getX() << ", " << line.getY() << ", " << line.getZ();
    const float length = std::sqrt((to.getX() - from.getX()) * (to.getX() - from.getX()) +
                                   (to.getZ() - from.getZ()) * (to.getZ() - from.getZ()));
    if (length > 5.0f) {
        const Vector3 beyond = at(image, from + along * 4.6f);
        EXPECT_FALSE(near(beyond, tinted(fillOf("I_BTLSQUARE1"), hostile), 3.0f)) << "the line ends at its reach";
    }
    expectMiddleMatchesGolden("battle_frame_markers", image);
    markers->clear(nullptr, true);
    markers->update(0.0f);
    const ZizuzTest::DrawnImage cleared = renderBattle("battle_markers_cleared");
    const Vector3 gone = at(cleared, Vector3(centre.getX(), 0.0f, centre.getZ()));
    EXPECT_FALSE(near(gone, tinted(fillOf("I_BTLCIRCLE1"), hostile), 3.0f)) << "a released disc is not drawn";
}

// While the outline shows and the current actor's action is of type 16,
// the enemies wider than 2.5 get a footprint at their feet: the pixel at a
// wide enemy's feet changes against the same frame with an action of
// another type, a narrow enemy's does not.
TEST_F(BattleMarkerPixels, FootprintsShowOnlyUnderWideEnemies) {
    startBattle();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(runFrames(30), 1) << "the battle goes on";
    BattleMarkerMgr* markers = m_battle->markerMgr;
    ASSERT_NE(markers, nullptr);
    BattleCharWork* member = firstOf(false);
    std::vector<BattleCharWork*> enemies;
    for (BattleCharWork* c : m_battle->chars) {
        if (c->isEnemy() && c->chara != nullptr) {
            enemies.push_back(c);
        }
    }
    ASSERT_GE(enemies.size(), 2u);
    BattleCharWork* wide = enemies[0];
    BattleCharWork* narrow = enemies[1];
    wide->roomWidening = 2.6f - wide->getRadius();
    narrow->roomWidening = 2.5f - narrow->getRadius();
    ASSERT_NE(m_battle->atManager, nullptr);
    m_battle->atManager->currentActor = member;
    // Far away, so that no disc covers the feet.
    auto frameWith = [&](std::uint8_t type, const std::string& name) {
        act(member, 10, type, 0.2f, 0, Vector3(30.0f, 0.0f, 30.0f));
        markers->clear(nullptr, true);
        markers->setAction(member, true);
        markers->fieldOutline->colour.set(Vector4(0.75f, 1.0f, 0.75f, 0.5f), 0.0f, 0);
        markers->fieldOutline->updateWorldMatrix();
        markers->update(0.0f);
        return renderBattle(name);
    };
    const ZizuzTest::DrawnImage plain = frameWith(12, "battle_markers_no_footprints");
    EXPECT_FALSE(markers->showsFootprints());
    const ZizuzTest::DrawnImage printed = frameWith(16, "battle_markers_footprints");
    EXPECT_TRUE(markers->showsFootprints());
    EXPECT_TRUE(markers->hasFootprint(*wide));
    EXPECT_FALSE(markers->hasFootprint(*narrow)) << "2.5 is not above the limit";
    EXPECT_FALSE(markers->hasFootprint(*member)) << "allies get none";
    // Beside the wide enemy's feet (its figure stands over its own
    // footprint), on the floor the footprint covers.
    float change = 0.0f;
    for (const Vector3& side : {Vector3(1.2f, 0.0f, 0.0f), Vector3(-1.2f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.2f),
                                Vector3(0.0f, 0.0f, -1.2f)}) {
        const Vector3 before = pixelOf(plain, *wide, side);
        const Vector3 after = pixelOf(printed, *wide, side);
        change = std::max(change, std::abs(after.getX() - before.getX()) + std::abs(after.getY() - before.getY()) +
                                      std::abs(after.getZ() - before.getZ()));
    }
    EXPECT_GT(change, 20.0f) << "the wide enemy's footprint";
}

// The aim's marks over the fighters: the target's mark (the demo's teal
// plate) stands over the aimed enemy's head, two sub-targets' half-size
// marks over the other enemies, all drawn over the scene; hidden, none.
TEST_F(BattleMarkerPixels, TheAimsMarksFloatOverTheirTargets) {
    startBattle();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(runFrames(30), 1) << "the battle goes on";
    UIBtlMarker* marker = m_battle->marker;
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(marker->targetMark, nullptr) << "the demo's rows 10000-10003";
    std::vector<BattleCharWork*> enemies;
    for (BattleCharWork* c : m_battle->chars) {
        if (c->isEnemy() && c->chara != nullptr) {
            enemies.push_back(c);
        }
    }
    ASSERT_EQ(enemies.size(), 3u);
    const Vector3 head(0.0f, kFigureHeight + 0.3f, 0.0f);
    // The widgets project through the field's camera, which the battle
    // camera moves.
    FieldWidgetCamera::install(m_field->getCameraMngr());
    marker->show();
    marker->setMainTarget(enemies[0]->getPosition() + head, true, false, false);
    marker->clearSubTargets();
    marker->addSubTarget(enemies[1]->getPosition() + head);
    marker->addSubTarget(enemies[2]->getPosition() + head);
    (void)marker->update(0.0f);
    const ZizuzTest::DrawnImage image = renderBattle("battle_aim_marks");
    const Vector2 at = marker->getMarkerSpritePos();
    ASSERT_TRUE(at.getX() > 0.0f && at.getX() < 1920.0f && at.getY() > 0.0f && at.getY() < 1080.0f);
    const auto screenPixel = [&](const ZizuzTest::DrawnImage& frame, float x, float y) {
        return pixel(frame, static_cast<std::uint32_t>(x * kWidth / 1920.0f), static_cast<std::uint32_t>(y * kHeight / 1080.0f));
    };
    const Vector4 teal(0x40 / 255.0f, 0xC0 / 255.0f, 0xC0 / 255.0f, 1.0f);
    // The bob's middle at this frame: the plate's centre within 3 of it.
    const Vector3 plate = screenPixel(image, at.getX(), at.getY() + marker->targetMark->waveOffsetY);
    EXPECT_TRUE(near(plate, teal, 3.0f)) << "the target's plate: " << plate.getX() << ", " << plate.getY() << ", "
                                         << plate.getZ();
    for (std::uint32_t n = 0; n < 2; ++n) {
        const Vector2 sub = marker->subMarks[n]->getWorldPosition(true, true);
        if (sub.getX() < 0.0f || sub.getX() >= 1920.0f || sub.getY() < 0.0f || sub.getY() >= 1080.0f) {
            continue;
        }
        const Vector3 small = screenPixel(image, sub.getX(), sub.getY() + marker->subMarks[n]->waveOffsetY);
        EXPECT_TRUE(near(small, teal, 3.0f)) << "sub-target " << n << ": " << small.getX() << ", " << small.getY()
                                             << ", " << small.getZ();
    }
    expectMiddleMatchesGolden("battle_frame_aim_marks", image);
    marker->hide();
    FieldWidgetCamera::remove();
    const ZizuzTest::DrawnImage gone = renderBattle("battle_aim_marks_hidden");
    EXPECT_FALSE(near(screenPixel(gone, at.getX(), at.getY() + marker->targetMark->waveOffsetY), teal, 3.0f));
}

}  // namespace
