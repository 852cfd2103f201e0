// What the application takes from the field's picture, on the Vulkan device
// (Mesa's software driver): the save thumbnail captured from the field's
// frame, and the radial blur's centre on the spot where the field shows its
// target. The frames and the thumbnail are written into the build folder as
// PNGs.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/texture_format.h"
#include "framework/app/primitive_renderer.h"
#include "framework/app/save_thumbnail.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"
#include "tools/cluster/generic_shader_writer.h"

namespace {

using namespace FieldPixelTest;

using CapturePixels = FieldRenderPixels;

constexpr std::uint16_t kWorldPoint = 0xFE05;

// The thumbnail's pixel over the frame's pixel (column, row), red, green,
// blue: its rows are stored bottom first, blue first.
Vector3 thumbnailPixel(const std::uint8_t* bitmap, std::uint32_t column, std::uint32_t row) {
    const std::uint32_t c = column * kThumbnailWidth / kWidth;
    const std::uint32_t r = kThumbnailHeight - 1 - row * kThumbnailHeight / kHeight;
    const std::uint8_t* p = bitmap + kThumbnailHeaderSize + (r * kThumbnailWidth + c) * 3;
    return Vector3(p[2], p[1], p[0]);
}

void writeThumbnailPng(const std::uint8_t* bitmap, const std::string& name) {
    std::vector<std::uint8_t> rgb(kThumbnailPixelBytes);
    for (std::uint32_t y = 0; y < kThumbnailHeight; ++y) {
        for (std::uint32_t x = 0; x < kThumbnailWidth; ++x) {
            const std::uint8_t* p = bitmap + kThumbnailHeaderSize + ((kThumbnailHeight - 1 - y) * kThumbnailWidth + x) * 3;
            std::uint8_t* out = &rgb[(y * kThumbnailWidth + x) * 3];
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
        }
    }
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + name + ".png";
    EXPECT_TRUE(ZizuzTest::writeRgbPng(path, rgb.data(), kThumbnailWidth, kThumbnailHeight)) << path;
}

bool sameColour(const Vector3& a, const Vector3& b, float tolerance) {
    return std::abs(a.getX() - b.getX()) <= tolerance && std::abs(a.getY() - b.getY()) <= tolerance &&
           std::abs(a.getZ() - b.getZ()) <= tolerance;
}

// A lit box of one primary colour: that channel bright, the others dark.
bool shows(const Vector3& pixel, const Vector4& colour) {
    for (int n = 0; n < 3; ++n) {
        const float value = n == 0 ? pixel.getX() : n == 1 ? pixel.getY() : pixel.getZ();
        const float wanted = n == 0 ? colour.getX() : n == 1 ? colour.getY() : colour.getZ();
        if (wanted > 0.5f ? value < 80.0f : value > 40.0f) {
            return false;
        }
    }
    return true;
}

// The save thumbnail is the field's frame as the player saw it, the right
// way up: the red box in the upper left, the green one lower right, and
// what lies across the middle from them. A second capture replaces the
// first; without the thumbnail target nothing is captured.
TEST_F(CapturePixels, TheSaveThumbnailIsTheFieldsFrameTheRightWayUp) {
    const Vector3 redAt(-2.5f, 1.5f, 0.0f);
    const Vector3 greenAt(2.5f, -1.5f, 0.0f);
    addMapBox("red", redAt, Vector3(1.0f, 1.0f, 1.0f), kRed);
    addMapBox("green", greenAt, Vector3(1.0f, 1.0f, 1.0f), kGreen);
    ASSERT_FALSE(HasFatalFailure());
    const ZizuzTest::DrawnImage frame = renderField("thumbnail_source");
    ASSERT_EQ(frame.size(), kWidth * kHeight * 3);

    ASSERT_EQ(m_app.captureSaveThumbnail(), 0);
    const std::uint8_t* bitmap = m_app.getSaveThumbnail();
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(m_app.getSaveThumbnailSize(), kThumbnailFileSize);
    EXPECT_EQ(bitmap[0], 'B');
    EXPECT_EQ(bitmap[1], 'M');
    writeThumbnailPng(bitmap, "save_thumbnail");
    (void)readTarget(m_app.getPostProcessTargets().thumbnail, "thumbnail_target", nullptr, 512, 256);

    std::uint32_t column = 0;
    std::uint32_t row = 0;
    for (const auto& [at, colour, what] : {std::tuple{redAt, kRed, "the red box"}, {greenAt, kGreen, "the green box"}}) {
        project(at, column, row);
        ASSERT_TRUE(shows(pixel(frame, column, row), colour)) << what << " in the frame";
        EXPECT_TRUE(sameColour(thumbnailPixel(bitmap, column, row), pixel(frame, column, row), 3.0f))
            << what << " in the thumbnail";
        // Across the middle from the box the frame shows no box, nor does
        // the thumbnail.
        const std::uint32_t mirrored = kHeight - 1 - row;
        ASSERT_FALSE(shows(pixel(frame, column, mirrored), colour));
        EXPECT_TRUE(sameColour(thumbnailPixel(bitmap, column, mirrored), pixel(frame, column, mirrored), 3.0f))
            << "across the middle from " << what;
    }
    for (const auto& [x, y] : {std::pair{40u, 40u}, {1880u, 40u}, {960u, 540u}, {40u, 1040u}}) {
        EXPECT_TRUE(sameColour(thumbnailPixel(bitmap, x, y), pixel(frame, x, y), 3.0f)) << "at " << x << ", " << y;
    }

    // Again: the old bytes are freed, the new ones show the same picture.
    ASSERT_EQ(m_app.captureSaveThumbnail(), 0);
    ASSERT_NE(m_app.getSaveThumbnail(), nullptr);
    project(redAt, column, row);
    EXPECT_TRUE(shows(thumbnailPixel(m_app.getSaveThumbnail(), column, row), kRed));

    Zizuz::PRendering::PRenderTarget* const thumbnail = m_app.getPostProcessTargets().thumbnail;
    m_app.getPostProcessTargets().thumbnail = nullptr;
    EXPECT_EQ(m_app.captureSaveThumbnail(), 5);
    EXPECT_EQ(m_app.getSaveThumbnail(), nullptr);
    EXPECT_EQ(m_app.getSaveThumbnailSize(), 0u);
    m_app.getPostProcessTargets().thumbnail = thumbnail;
}

// The screen effect lays last frame's picture over this one the same way
// up: a box that moved away leaves its trail where it stood, and nothing
// shows across the middle from there.
// The field's frame with the 2D layer's generic shader, so that the
// screen effect's sprites draw.
class TrailPixels : public CapturePixels {
protected:
    void SetUp() override {
        CapturePixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_generic = ZizuzTools::buildGenericShaderEffect(m_spriteCluster, kGenericTechniques, kGenericTechniqueCount);
        ASSERT_NE(m_generic, nullptr);
        ASSERT_EQ(FPrimitiveRenderer::initializeGame(m_generic), Zizuz::ZE_RESULT_NO_ERROR);
        FPrimitiveRenderer::setRenderer(&m_app.renderer);
        ASSERT_EQ(m_white.setDimensions(2, 2, Zizuz::PRendering::findTextureFormat("RGBA8"), 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
        const std::vector<std::uint8_t> texels(16, 255);
        {
            Zizuz::PDeviceContextLockGuard lock;
            ASSERT_EQ(m_white.create(texels.data(), true, false, false), Zizuz::ZE_RESULT_NO_ERROR);
        }
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        initSpriteRenderer(&m_white);
        setSpriteSampler(0);
        m_sprites = true;
        // The field's entry fade would cover the frame now that sprites draw.
        m_app.resetFades(5);
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        if (m_sprites) {
            terminateSpriteRenderer();
        }
        if (m_generic != nullptr) {
            Zizuz::PDeviceContextLockGuard lock;
            for (Zizuz::PRendering::PSceneRenderPass& pass : m_generic->m_sceneRenderPasses) {
                for (Zizuz::PRendering::PShader& shader : pass.m_shaders) {
                    for (Zizuz::PRendering::PShaderPass& program : shader.m_passes) {
                        if (program.m_vertexProgram != nullptr) {
                            program.m_vertexProgram->releaseResources();
                        }
                        if (program.m_fragmentProgram != nullptr) {
                            program.m_fragmentProgram->releaseResources();
                        }
                    }
                }
            }
        }
        {
            Zizuz::PDeviceContextLockGuard lock;
            m_white.releaseResources();
        }
        (void)FPrimitiveRenderer::terminate();
        FPrimitiveRenderer::releaseSamplerStates();
        CapturePixels::TearDown();
        m_spriteCluster.releaseContents();
    }
    Zizuz::PCluster m_spriteCluster;
    Zizuz::PRendering::PEffectVariant* m_generic = nullptr;
    Zizuz::PRendering::PTexture2D m_white;
    bool m_sprites = false;
};

TEST_F(TrailPixels, TheScreenEffectsTrailLiesWhereTheBoxStoodTheSameWayUp) {
    const Vector3 firstAt(-2.5f, 1.5f, 0.0f);
    const Vector3 thenAt(2.5f, 1.5f, 0.0f);
    ObjectWork* box = addMapBox("red", firstAt, Vector3(1.0f, 1.0f, 1.0f), kRed);
    ASSERT_FALSE(HasFatalFailure());
    m_app.createScreenGradientMesh();
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(firstAt, column, row);
    const std::uint32_t mirrored = kHeight - 1 - row;
    // The veil (kind 1) shows the trail in the upper part only, where the
    // box stood, and less of it.
    for (const auto& [kind, least] : {std::pair<std::uint16_t, float>{0, 150.0f}, {1, 60.0f}, {2, 150.0f}}) {
        SCOPED_TRACE(kind);
        box->setPosition(firstAt);
        box->rebuildModelMatrix();
        m_app.startScreenEffect(kind, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 0xFFFF, nullptr, 0.0f, 0.0f, 0.0f);
        const ZizuzTest::DrawnImage before = renderField("trail_before_" + std::to_string(kind));
        ASSERT_EQ(before.size(), kWidth * kHeight * 3);
        ASSERT_EQ(m_app.getScreenEffectState().state, 2);
        box->setPosition(thenAt);
        box->rebuildModelMatrix();
        const ZizuzTest::DrawnImage after = renderField("trail_" + std::to_string(kind));
        const Vector3 trail = pixel(after, column, row);
        EXPECT_GT(trail.getX(), least) << "the trail where the box stood";
        EXPECT_LT(trail.getX(), pixel(before, column, row).getX()) << "fainter than the box";
        EXPECT_TRUE(sameColour(pixel(after, column, mirrored), pixel(before, column, mirrored), 4.0f))
            << "across the middle from where the box stood: " << pixel(after, column, mirrored).getX();
        m_app.resetScreenEffect();
    }
    m_app.releaseScreenGradientMesh();
}

// A capture fade, and the composition's cross-fade, hold the field's
// picture as it stood when they began, the right way up: the field frame
// serves the capture before its scene, and the held picture covers the scene
// that moves on beneath it.
TEST_F(TrailPixels, CapturedPicturesAreHeldTheRightWayUp) {
    const Vector3 firstAt(-2.5f, 1.5f, 0.0f);
    const Vector3 thenAt(2.5f, -1.5f, 0.0f);
    ObjectWork* box = addMapBox("red", firstAt, Vector3(1.0f, 1.0f, 1.0f), kRed);
    ASSERT_FALSE(HasFatalFailure());
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(firstAt, column, row);
    std::uint32_t movedColumn = 0;
    std::uint32_t movedRow = 0;
    project(thenAt, movedColumn, movedRow);

    for (const bool crossFade : {false, true}) {
        SCOPED_TRACE(crossFade ? "the cross-fade" : "the capture fade");
        const std::string name = crossFade ? "cross_fade" : "capture_fade";
        box->setPosition(firstAt);
        box->rebuildModelMatrix();
        if (crossFade) {
            // Rising from clear, its progress stays whole until it advances.
            m_app.fadeIn(0, 1, 10.0f, 1.0f);
        } else {
            m_app.fadeOut(2, 2, 0.0f, 1.0f);
        }
        ASSERT_EQ(m_app.getSceneCaptureRequest() & KX3App::kCaptureFieldView, KX3App::kCaptureFieldView);
        const ZizuzTest::DrawnImage held = renderField(name + "_first");
        ASSERT_EQ(held.size(), kWidth * kHeight * 3);
        EXPECT_EQ(m_app.getSceneCaptureRequest(), 0) << "the frame served the capture";
        const ZizuzTest::DrawnImage captured = readTarget(m_app.getPostProcessTargets().capture[0], name + "_target");
        ASSERT_EQ(captured.size(), kWidth * kHeight * 3);
        EXPECT_TRUE(shows(pixel(captured, column, row), kRed)) << "the capture target the frame's way up";

        box->setPosition(thenAt);
        box->rebuildModelMatrix();
        const ZizuzTest::DrawnImage after = renderField(name + "_held");
        ASSERT_EQ(after.size(), kWidth * kHeight * 3);
        for (const auto* image : {&held, &after}) {
            SCOPED_TRACE(image == &held ? "the frame of the capture" : "the next frame");
            EXPECT_TRUE(shows(pixel(*image, column, row), kRed)) << "the box where it stood";
            EXPECT_FALSE(shows(pixel(*image, column, kHeight - 1 - row), kRed)) << "across the middle from it";
            EXPECT_FALSE(shows(pixel(*image, movedColumn, movedRow), kRed)) << "where the box went";
        }
        // Without the fade the scene shows where the box went.
        m_app.resetFades(5);
        const ZizuzTest::DrawnImage live = renderField(name + "_gone");
        EXPECT_TRUE(shows(pixel(live, movedColumn, movedRow), kRed));
        EXPECT_FALSE(shows(pixel(live, column, row), kRed));
    }
}

// The blur's centre in -1..1 and the frame's pixel it names.
void centrePixel(const float centre[2], std::uint32_t& column, std::uint32_t& row) {
    column = static_cast<std::uint32_t>((centre[0] + 1.0f) * 0.5f * kWidth);
    row = static_cast<std::uint32_t>((1.0f - centre[1]) * 0.5f * kHeight);
}

// A world point, and a character's offset turned by its facing, centre the
// blur on the spot where the field shows them; so does a running radial
// blur on the character, whose centre the field hands to the 2D layer. An
// unknown character centres on the middle.
TEST_F(CapturePixels, TheRadialBlurCentresWhereTheFieldShowsItsTarget) {
    const Vector3 pointAt(2.0f, 1.0f, 0.0f);
    addMapBox("point", pointAt, Vector3(0.5f, 0.5f, 0.5f), kRed);
    // The character faces +x turned a quarter about y: its offset of 2 along
    // its own x lies 2 units along -z of the world, where the green box is.
    const Vector3 standsAt(-2.0f, -1.0f, 1.0f);
    const Vector3 offsetAt = standsAt + Vector3(0.0f, 0.0f, -2.0f);
    addMapBox("offset", offsetAt, Vector3(0.5f, 0.5f, 0.5f), kGreen);
    ASSERT_FALSE(HasFatalFailure());
    CharWork* character = m_field->addCharacter(77);
    ASSERT_NE(character, nullptr);
    character->setPosition(standsAt);
    character->setRotation(Vector3(0.0f, std::numbers::pi_v<float> / 2.0f, 0.0f));
    const ZizuzTest::DrawnImage frame = renderField("blur_centre_targets");
    ASSERT_EQ(frame.size(), kWidth * kHeight * 3);

    float centre[2] = {};
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    const float point[3] = {pointAt.getX(), pointAt.getY(), pointAt.getZ()};
    ASSERT_TRUE(m_field->findScreenEffectCentre(kWorldPoint, point, nullptr, centre));
    centrePixel(centre, column, row);
    EXPECT_TRUE(shows(pixel(frame, column, row), kRed)) << "the world point at " << column << ", " << row;

    const float offset[3] = {2.0f, 0.0f, 0.0f};
    ASSERT_TRUE(m_field->findScreenEffectCentre(77, offset, "", centre));
    centrePixel(centre, column, row);
    EXPECT_TRUE(shows(pixel(frame, column, row), kGreen)) << "the character's offset at " << column << ", " << row;
    const float characterCentre[2] = {centre[0], centre[1]};

    // The field draws a radial blur on the character and hands its centre on.
    m_app.startScreenEffect(3, 0.0f, 0.5f, 0.0f, 0.0f, 0.25f, 77, nullptr, 2.0f, 0.0f, 0.0f);
    float* blur = getSpritePendingParameters().blurParam;
    blur[0] = blur[1] = blur[2] = 9.0f;
    (void)renderField("blur_started");
    (void)renderField("blur_running");
    EXPECT_EQ(m_app.getScreenEffectState().state, 2);
    EXPECT_NEAR(blur[0], characterCentre[0], 1e-5f);
    EXPECT_NEAR(blur[1], characterCentre[1], 1e-5f);
    EXPECT_FLOAT_EQ(blur[2], 0.25f);
    m_app.resetScreenEffect();

    centre[0] = centre[1] = 5.0f;
    EXPECT_FALSE(m_field->findScreenEffectCentre(78, offset, nullptr, centre));
    EXPECT_EQ(centre[0], 0.0f);
    EXPECT_EQ(centre[1], 0.0f);
}

}  // namespace
