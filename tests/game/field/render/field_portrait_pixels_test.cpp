// A character's portrait on the Vulkan device (Mesa's software driver): the
// figure drawn alone into the caller's target from the portrait's own camera
// over a cleared background, with the portrait's outline parameters in its
// meshes while it draws and its own afterwards; the target is written into
// the build folder as a PNG.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/rendering/mesh_instance.h"
#include "framework/animation/dae_controller.h"
#include "game/field/char_work.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

// The outline parameters of every mesh instance of the character's model.
std::vector<Vector4> edgeParameters(const CharWork& character) {
    std::vector<Vector4> out;
    const FDaeController* model = character.getModel();
    for (std::uint32_t n = 0; model != nullptr && n < model->getModelInstanceCount(); ++n) {
        if (const PMeshInstance* instance = model->getModelInstance(n)) {
            out.push_back(instance->m_edgeParameters);
        }
    }
    return out;
}

TEST_F(FieldRenderPixels, APortraitDrawsTheFigureAloneWithThePortraitsOutline) {
    // The figure's material draws in the portrait's opaque pass.
    std::vector<std::string> problems;
    writeBytes(std::string(DemoTool::kDemoAssetFolder) + "CHR_TOVIN.pkg",
               ZizuzTools::writeModelKitFigurePackage("CHR_TOVIN", &problems, "PortraitOpaque"));
    EXPECT_TRUE(problems.empty());
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    CharWork* character = m_field->createChara("CHR_TOVIN", "Tovin", 1, zero, zero, Vector3(1.0f, 1.0f, 1.0f), 0.48f,
                                               1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(character, nullptr);
    ASSERT_NE(character->getModel(), nullptr);
    character->setColor(kRed, 0.0f, 0);
    character->update(0.0f, -1);
    const std::vector<Vector4> own = edgeParameters(*character);
    ASSERT_FALSE(own.empty());

    struct Seen {
        const CharWork* character;
        std::vector<Vector4> parameters;
    } seen{character, {}};
    m_field->setPortraitPostHook(
        [](void* user) {
            auto* s = static_cast<Seen*>(user);
            s->parameters = edgeParameters(*s->character);
        },
        &seen);
    const PostProcessTargets& t = m_app.getPostProcessTargets();
    const float lookAt[3] = {0.0f, 1.0f, 0.0f};
    const float angles[3] = {0.0f, 0.0f, 0.0f};
    constexpr float kDistance = 6.0f;
    constexpr float kFov = 0.8f;
    constexpr float kSize = 0.5f;
    ASSERT_EQ(m_field->renderPortrait(t.viewColour[2], t.viewDepth[1], false, character, lookAt, angles, kDistance, kFov,
                                      0.1f, 50.0f, 0, 0, kSize),
              0);
    ASSERT_EQ(m_app.renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PRendering::getRenderThread().sync(), Zizuz::ZE_RESULT_NO_ERROR);
    m_field->setPortraitPostHook(nullptr, nullptr);
    std::vector<std::uint8_t> alpha;
    const ZizuzTest::DrawnImage image = readTarget(t.viewColour[2], "field_portrait", &alpha);
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);

    // The look-at point is the picture's middle: the figure in its colour;
    // the corner is the cleared background, transparent.
    EXPECT_TRUE(near(pixel(image, kWidth / 2, kHeight / 2), kRed, 2.0f)) << "the figure";
    EXPECT_TRUE(near(pixel(image, 8, 8), kBlack, 0.0f)) << "the background";
    EXPECT_EQ(alpha[8 * kWidth + 8], 0) << "a transparent background";

    // While it drew the meshes held the portrait's outline, its screen size
    // last; its own are written back at its next colour update.
    const float screenSize = std::tan(kFov * 0.5f) * 2.0f * kDistance * kSize;
    ASSERT_EQ(seen.parameters.size(), own.size());
    for (const Vector4& p : seen.parameters) {
        EXPECT_FLOAT_EQ(p.getX(), 0.7f);
        EXPECT_FLOAT_EQ(p.getY(), 0.5f);
        EXPECT_FLOAT_EQ(p.getZ(), 0.3f);
        EXPECT_FLOAT_EQ(p.getW(), screenSize);
    }
    character->update(0.0f, -1);
    const std::vector<Vector4> after = edgeParameters(*character);
    ASSERT_EQ(after.size(), own.size());
    for (std::size_t n = 0; n < own.size(); ++n) {
        EXPECT_FLOAT_EQ(after[n].getW(), own[n].getW()) << "mesh " << n;
        EXPECT_FLOAT_EQ(after[n].getX(), own[n].getX()) << "mesh " << n;
    }
    (void)Zizuz::PRendering::getRenderThread().sync();
    m_field->releaseCharacter(character);
}

}  // namespace
