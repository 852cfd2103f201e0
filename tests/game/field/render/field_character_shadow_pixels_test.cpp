// The characters' shadows on the ground through the real field frame on the
// Vulkan device (Mesa's software driver): a figure flagged to cast its own
// shadow darkens the ground on the sun's far side through the shadow map,
// and with the real shadows off its blob stands at its feet instead; a
// figure left to the blob has it in either case and casts nothing. Each
// frame is written into the build folder as a PNG.
#include <cstdint>
#include <string>

#include "game/field/char_work.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

const Vector4 kGrey(0.6f, 0.6f, 0.6f, 1.0f);
// The ground's material takes away half where the shadow map covers it.
const Vector4 kShaded(0.3f, 0.3f, 0.3f, 1.0f);
// Thin figures, so that the blob (half a unit about the feet) shows round
// them: 0.4 across, 2 high, 0.2 deep.
const ZizuzTools::ModelKitFigureSize kThin{0.4f, 2.0f, 0.2f};
// How far in front of its feet the blob is looked at: beyond the figure's
// front face, inside the blob.
constexpr float kFront = 0.2f;
// The blob's material alpha, and the spot's alpha there (the demo's shadow
// image falls off as 1 - (r / R)^2 over the blob's half unit).
constexpr float kBlobAlpha = 0.1f;
constexpr float kSpotAlpha = 1.0f - (kFront / 0.5f) * (kFront / 0.5f);

using ShadowPixels = FieldLayerPixels;

TEST_F(ShadowPixels, ACharacterCastsItsShadowOrStandsOnItsBlob) {
    writeFigurePackage("CHR_CASTER", "OpaqueChr", kThin);
    writeFigurePackage("CHR_BLOBBED", "OpaqueChr", kThin);
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    // The field entry's fade-in ends first: the 2D layer draws it.
    stepWindows(80);
    ASSERT_EQ(m_app.getFadeBusy(), 0);
    // The sun shines steeply from the left: a shadow falls to the right,
    // half a unit aside for each unit of height.
    float* toSun = m_field->getEnvironment().activeColorSet.lightDirection;
    toSun[0] = -0.5f;
    toSun[1] = 1.0f;
    toSun[2] = 0.0f;
    m_field->applyMapLighting(false);
    // The ground's top at 0 (the kit's cube spans -1 to 1).
    addMapBox("ground", Vector3(0.0f, -1.0f, 0.0f), Vector3(40.0f, 1.0f, 40.0f), kGrey);
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 one(1.0f, 1.0f, 1.0f);
    CharWork* caster = m_field->createChara("CHR_CASTER", "Caster", 1, Vector3(-2.0f, 0.0f, 0.0f), zero, one, 0.2f,
                                            2.0f, 0, 1, 3, 8, true, 0, false);
    CharWork* blobbed = m_field->createChara("CHR_BLOBBED", "Blobbed", 2, Vector3(2.5f, 0.0f, 0.0f), zero, one, 0.2f,
                                             2.0f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(caster, nullptr);
    ASSERT_NE(blobbed, nullptr);
    ASSERT_TRUE(caster->hasFlags(CharWork::kFlagShadowOn)) << "field characters cast their own shadow";
    blobbed->clearFlags(CharWork::kFlagShadowOn, false);
    ASSERT_TRUE(caster->m_shadowSprite.hasSprite()) << "the blob is made from the system image";
    caster->setColor(kRed, 0.0f, 0);
    blobbed->setColor(kGreen, 0.0f, 0);
    placeCamera(Vector3(0.0f, 12.0f, 6.0f), Vector3(0.0f, 0.0f, 0.0f));

    const float blobbedGrey = 0.6f * (1.0f - kBlobAlpha * kSpotAlpha);
    const Vector4 kBlob(blobbedGrey, blobbedGrey, blobbedGrey, 1.0f);
    for (const std::uint8_t off : {std::uint8_t{0}, std::uint8_t{1}}) {
        m_app.m_realShadowsOff = off;
        for (CharWork* character : {caster, blobbed}) {
            character->update(1.0f / 30.0f, -1);
        }
        const ZizuzTest::DrawnImage frame = renderField(off != 0 ? "shadow_blobs" : "shadow_real");
        ASSERT_EQ(frame.size(), kWidth * kHeight * 3);
        // Beside each figure on the sun's far side (its top's shadow reaches
        // a unit past its right face), and on the ground before its feet.
        const struct {
            const CharWork* character;
            Vector3 offset;
            Vector4 expected;
            const char* what;
        } cases[] = {
            {caster, Vector3(0.6f, 0.0f, 0.0f), off != 0 ? kGrey : kShaded, "beside the caster"},
            {caster, Vector3(0.0f, 0.0f, kFront), off != 0 ? kBlob : kGrey, "before the caster's feet"},
            {blobbed, Vector3(0.6f, 0.0f, 0.0f), kGrey, "beside the blobbed figure"},
            {blobbed, Vector3(0.0f, 0.0f, kFront), kBlob, "before the blobbed figure's feet"},
            {caster, Vector3(0.0f, 1.0f, 0.1f), kRed, "the caster's front"},
        };
        for (const auto& c : cases) {
            std::uint32_t column = 0;
            std::uint32_t row = 0;
            project(c.character->getPosition() + c.offset, column, row);
            EXPECT_TRUE(near(pixel(frame, column, row), c.expected, 3.0f))
                << c.what << " with the real shadows " << (off != 0 ? "off" : "on");
        }
        (void)Zizuz::PRendering::getRenderThread().sync();
    }
    m_app.m_realShadowsOff = 0;
    m_field->releaseCharacter(caster);
    m_field->releaseCharacter(blobbed);
}

}  // namespace
