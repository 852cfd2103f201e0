// The 3D items' passes over a real application on the null device: the
// model item's pass into its target from its own camera, with the renderer
// and the scene's light as they were afterwards; the character item's
// target from the bust-shot pool, its hand-back and its portrait's camera.
#include "game/ui/ui_3d.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/scene_settings.h"
#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/field/render/field_frame_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Zizuz::Math::Vector3;
using N = std::int64_t;

class UI3DPass : public FieldTest::FieldFrameOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n");
        // Character 7 is seen from 2 units, character 8 from 10; their
        // look-at points 1.5 (or 0.5) above their feet.
        TblTool::Table characters;
        for (const auto& [id, distance] : {std::pair{7, 2.0}, std::pair{8, 10.0}}) {
            characters.rows.push_back(TblTool::schemaRow(
                "CharData", {{"id", N{id}}, {"portraitHeight", 1.5}, {"portraitHeightAlt", 0.5},
                             {"portraitDistance", distance}}));
        }
        const auto bytes = TblTool::writeTable(characters);
        writeText("data/text/dat/t_chrdata.tbl", std::string(bytes.begin(), bytes.end()));
    }
    void SetUp() override {
        FieldFrameOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    }
    void TearDown() override {
        terminateSpriteRenderer();
        FieldFrameOnMaps::TearDown();
    }
    std::uint8_t* commandsAt() const { return m_app.renderer.m_commandNext; }
};

TEST_F(UI3DPass, AModelItemWithoutATargetRendersNothing) {
    UIItem_3D item;
    item.lightAngles[0] = 10.0f;
    const std::uint8_t* before = commandsAt();
    item.render3D();
    EXPECT_EQ(commandsAt(), before) << "nothing recorded";
    EXPECT_EQ(item.renderToTarget(nullptr, nullptr, false, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), 1.0f,
                                  0.1f, 100.0f),
              1);
    EXPECT_EQ(commandsAt(), before);
    EXPECT_FLOAT_EQ(m_field->m_uiLightAngles[0], -45.0f) << "the scene's light untouched";
    EXPECT_EQ(item.getObject3D(), nullptr);
}

// The pass looks at the point from the distance along the angles through a
// narrow lens, its light white and turned with the eye; afterwards the
// renderer has the field's camera, its viewport and the scene's light back.
TEST_F(UI3DPass, AModelPassDrawsFromItsOwnCameraAndPutsTheSceneBack) {
    Zizuz::PRendering::PRenderer& renderer = m_app.renderer;
    Zizuz::PRendering::PRendererSettings* settings = renderer.m_sceneSettings;
    ASSERT_NE(settings, nullptr);
    const float ambient[3] = {0.2f, 0.3f, 0.4f};
    std::memcpy(settings->m_ambientColour, ambient, sizeof ambient);
    const float lightBefore[3] = {m_app.m_charaLightDirection[0], m_app.m_charaLightDirection[1],
                                  m_app.m_charaLightDirection[2]};
    ASSERT_EQ(renderer.setViewport(3, 4, 640, 360), Zizuz::ZE_RESULT_NO_ERROR);

    Zizuz::PRendering::PRenderTarget* colour = m_app.acquireRenderTarget(1);
    ASSERT_NE(colour, nullptr);
    UIItem_3D item;
    item.setRenderTarget(colour, m_app.getBustShotDepthTarget());
    EXPECT_EQ(item.modelShown, 1);
    EXPECT_EQ(item.getObject3D(), colour);
    item.lookAt.set(Vector3(1.0f, 2.0f, 3.0f), 0.0f, 0);
    item.viewAngles.set(Vector3(0.3f, 1.2f, 0.0f), 0.0f, 0);
    item.viewDistance.set(5.0f, 0.0f, 0);
    item.lightAngles[1] = -30.0f;
    ASSERT_TRUE(item.update(0.0f));
    const std::uint8_t* before = commandsAt();
    item.render3D();
    EXPECT_NE(commandsAt(), before) << "the pass was recorded";

    const Vector3 eye = item.camera.getWorldMatrix().getCol(3).getXYZ();
    EXPECT_NEAR(Zizuz::Math::length(eye - Vector3(1.0f, 2.0f, 3.0f)), 5.0f, 1e-4f);
    const Vector3 expectedEye = KX3CameraMngr::calcEyePosition(Vector3(1.0f, 2.0f, 3.0f), 5.0f, 1.2f, 0.3f);
    EXPECT_NEAR(Zizuz::Math::length(eye - expectedEye), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(item.camera.m_FOV, 0.05f);
    EXPECT_FLOAT_EQ(item.camera.m_nearPlane, 0.1f);
    EXPECT_FLOAT_EQ(item.camera.m_farPlane, 100.0f);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(Zizuz::PRendering::getRenderTargetDrawableSize(*colour, &width, &height));
    EXPECT_FLOAT_EQ(item.camera.m_aspect, static_cast<float>(width) / static_cast<float>(height));

    EXPECT_EQ(renderer.m_cameras[0], &m_field->getCameraMngr()) << "the field's camera again";
    EXPECT_EQ(renderer.m_viewport[0], 3);
    EXPECT_EQ(renderer.m_viewport[2], 640);
    EXPECT_EQ(renderer.m_viewport[3], 360);
    EXPECT_EQ(std::memcmp(settings->m_ambientColour, ambient, sizeof ambient), 0) << "the scene's light colours";
    EXPECT_EQ(std::memcmp(m_app.m_charaLightDirection, lightBefore, sizeof lightBefore), 0);
    EXPECT_FLOAT_EQ(m_field->m_uiLightAngles[1], 30.0f) << "the scene's UI light again";
    m_app.unregisterDrawEntry(1, colour);
}

// The pass clears and tests depth only when it has a depth target: its
// scene begins with the depth kind (3), else with colour alone (1).
TEST_F(UI3DPass, OnlyAPassWithADepthTargetClearsDepth) {
    Zizuz::PRendering::PRenderer& renderer = m_app.renderer;
    Zizuz::PRendering::PRenderTarget* colour = m_app.acquireRenderTarget(1);
    ASSERT_NE(colour, nullptr);
    const struct {
        Zizuz::PRendering::PRenderTarget* depth;
        std::uint32_t kind;
    } cases[] = {{m_app.getBustShotDepthTarget(), 3}, {nullptr, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        UIItem_3D item;
        item.setRenderTarget(colour, c.depth);
        item.viewDistance.set(5.0f, 0.0f, 0);
        ASSERT_TRUE(item.update(0.0f));
        const auto* first = reinterpret_cast<const Zizuz::PRendering::PRenderCommand*>(commandsAt());
        item.render3D();
        std::vector<std::uint32_t> kinds;
        for (const auto* command = first;
             command < reinterpret_cast<const Zizuz::PRendering::PRenderCommand*>(commandsAt()); ++command) {
            if (command->m_opcode == Zizuz::PRendering::kOpcodeBeginScene) {
                kinds.push_back(command->get<std::uint32_t>(8));
            }
        }
        EXPECT_EQ(kinds, std::vector<std::uint32_t>{c.kind});
        EXPECT_EQ(renderer.m_cameras[0], &m_field->getCameraMngr());
    }
    m_app.unregisterDrawEntry(1, colour);
}

// A character item takes a bust shot; with none free its sprite keeps the
// default texture and the pool says why; another character's release leaves
// it as it is, its own gives the target back.
TEST_F(UI3DPass, ACharacterItemTakesAndGivesBackABustShot) {
    CharWork* held = m_field->addCharacter(7);
    CharWork* other = m_field->addCharacter(8);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(other, nullptr);
    UIItem_3DChar item;
    ASSERT_TRUE(item.createImageSprite());
    item.setChara(held, true);
    EXPECT_EQ(item.ready, 1);
    EXPECT_FALSE(held->hasFlags(CharWork::kFlagInactive)) << "brought back to the scene";
    const std::uint32_t inUse = m_app.getBustShotTargetsInUse();
    item.acquireRenderTarget();
    ASSERT_NE(item.drawEntry, nullptr);
    EXPECT_EQ(item.modelShown, 1);
    EXPECT_EQ(m_app.getBustShotTargetsInUse(), inUse + 1);
    EXPECT_EQ(item.imageSprite->sprite->m_texture, item.drawEntry->m_texture) << "the sprite shows the target";

    item.releaseChara(other);
    EXPECT_EQ(item.character, held) << "another character changes nothing";
    EXPECT_NE(item.drawEntry, nullptr);
    EXPECT_EQ(m_app.getBustShotTargetsInUse(), inUse + 1);

    item.releaseChara(held);
    EXPECT_EQ(item.character, nullptr);
    EXPECT_EQ(item.ready, 0);
    EXPECT_EQ(item.drawEntry, nullptr);
    EXPECT_EQ(item.modelShown, 0);
    EXPECT_TRUE(held->hasFlags(CharWork::kFlagInactive)) << "put to rest";
    EXPECT_EQ(m_app.getBustShotTargetsInUse(), inUse) << "the target back in the pool";
    EXPECT_EQ(item.imageSprite->sprite->m_texture, UIServices::defaultTexture());

    // Both large targets taken elsewhere.
    Zizuz::PRendering::PRenderTarget* taken[2] = {m_app.acquireRenderTarget(1), m_app.acquireRenderTarget(1)};
    m_sink.clear();
    item.setChara(held, false);
    item.acquireRenderTarget();
    EXPECT_EQ(item.drawEntry, nullptr);
    EXPECT_EQ(item.imageSprite->sprite->m_texture, UIServices::defaultTexture());
    EXPECT_TRUE(m_sink.contains(1, "バストショットレンダーターゲットの空きがありません。\n"));
    const std::uint8_t* before = commandsAt();
    item.render3D();
    EXPECT_EQ(commandsAt(), before) << "no portrait without a target";
    item.releaseChara(nullptr);
    for (Zizuz::PRendering::PRenderTarget* target : taken) {
        m_app.unregisterDrawEntry(1, target);
    }
}

// The portrait looks at the character's position raised by the table's
// height from the table's distance, its clip planes 4 units either side of
// it within 0.05 and 100.
TEST_F(UI3DPass, APortraitsDistanceSetsItsClipPlanes) {
    struct Case {
        std::uint16_t id;
        bool alternate;
        float distance;
        float nearClip;
        float farClip;
        float height;
    };
    const Case cases[] = {{7, false, 2.0f, 0.05f, 6.0f, 1.5f}, {8, true, 10.0f, 6.0f, 14.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CharWork* character = m_field->addCharacter(c.id);
        ASSERT_NE(character, nullptr);
        character->setPosition(Vector3(2.0f, 0.0f, -1.0f));
        UIItem_3DChar item;
        item.setChara(character, true);
        item.acquireRenderTarget();
        ASSERT_NE(item.drawEntry, nullptr);
        item.renderCharacter(c.alternate);
        const Zizuz::PCameraPerspective& camera = m_field->getPortraitCamera();
        EXPECT_FLOAT_EQ(camera.m_nearPlane, c.nearClip);
        EXPECT_FLOAT_EQ(camera.m_farPlane, c.farClip);
        EXPECT_FLOAT_EQ(camera.m_FOV, UIItem_3DChar::kFieldOfView);
        const Vector3 eye = camera.getWorldMatrix().getCol(3).getXYZ();
        EXPECT_NEAR(Zizuz::Math::length(eye - Vector3(2.0f, c.height, -1.0f)), c.distance, 1e-4f);
        item.releaseChara(nullptr);
    }
    // Without the table: the zoom is the distance.
    CharWork* character = m_field->addCharacter(9);
    ASSERT_NE(character, nullptr);
    UIItem_3DChar item;
    item.distanceMode = 1;
    item.zoom = 30.0f;
    item.setChara(character, true);
    item.acquireRenderTarget();
    item.render3D();
    EXPECT_FLOAT_EQ(m_field->getPortraitCamera().m_nearPlane, 26.0f);
    EXPECT_FLOAT_EQ(m_field->getPortraitCamera().m_farPlane, 34.0f);
    item.releaseChara(nullptr);
}

}  // namespace
