// The event-scene band the scene scripts show and hide: a strip along the
// screen's bottom with black bars at its edges, drawn by the field frame's
// 2D pass after the letterbox bars.
#include <cmath>

#include "framework/app/primitive_renderer.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"

namespace {

constexpr std::uint32_t kWhiteImage = 0;
constexpr std::uint32_t kBandImage = 10;
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
constexpr float kBarHeight = 32.0f;
constexpr float kBandTop = 840.0f;
constexpr float kBandHeight = 240.0f;
// The strip starts 17 texels down its picture.
constexpr float kBandPictureRow = 17.0f;
constexpr std::uint16_t kBandBlackFlag = 789;
constexpr std::uint16_t kBandNoBarsFlag = 841;

}  // namespace

void KX3App::drawEventBand() {
    if (m_eventSkipState >= 2 && m_eventSkipState <= 4) {
        return;
    }
    const SpriteCameraGuard camera;
    setSpriteCamera(nullptr);
    if (m_eventBand.target == 0.0f) {
        return;
    }
    // Blended by alpha without depth, whatever the layers before it left.
    Zizuz::PRendering::PRendererBase* target = FPrimitiveRenderer::getRenderer();
    if (target == nullptr) {
        target = &renderer;
    }
    (void)target->setAlphaTest(true, 7, 0.0f);
    (void)target->setBlendMode(true, 6, 7);
    (void)target->setDepthTest(false, 7);
    if (checkFlag(kBandBlackFlag)) {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        (void)drawTextureRect(getSystemTexture(kWhiteImage), -kScreenWidth, -2.0f * kScreenHeight, 2.0f * kScreenWidth,
                              3.0f * kScreenHeight, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, black, nullptr, nullptr, 0);
        return;
    }
    const float alpha = m_eventBand.value / std::fabs(m_eventBand.target);
    const SystemImage& own = getSystemImage(kBandImage);
    const SystemImage& strip = own.texture != nullptr ? own : getSystemImage(kFallbackImage);
    const float width = strip.width > 0.0f ? strip.width : kScreenWidth;
    const float height = strip.height > 0.0f ? strip.height : kBandHeight;
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    (void)drawTextureRect(strip.texture, 0.0f, kBandTop, kScreenWidth, kBandTop + kBandHeight, 0.0f,
                          kBandPictureRow / height, kScreenWidth / width, (kBandHeight + kBandPictureRow) / height,
                          0.0f, colour, nullptr, nullptr, 0);
    if (checkFlag(kBandNoBarsFlag)) {
        return;
    }
    const float shade[4] = {0.0f, 0.0f, 0.0f, alpha};
    (void)fillRect(nullptr, 0.0f, 0.0f, kScreenWidth, kBarHeight, shade);
    (void)fillRect(nullptr, 0.0f, kScreenHeight - kBarHeight, kScreenWidth, kBarHeight, shade);
}
