// The event-scene band the scene scripts show and hide: a strip along the
// screen's bottom with black bars at its edges, drawn by the field frame's
// 2D pass after the letterbox bars. In the headset view the virtual screen
// lies on a plane in front of the field camera, with a taller strip of its
// own picture and no bars.
#include <cmath>

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/screen_overlay_layout.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/windows/window_view_placement.h"

namespace {

using ScreenOverlay::kBarHeight;
using ScreenOverlay::kScreenHeight;
using ScreenOverlay::kScreenWidth;
using ScreenOverlay::kWhiteImage;

constexpr std::uint32_t kBandImage = 10;
constexpr std::uint32_t kHeadsetBandImage = 38;
constexpr float kBandTop = 840.0f;
constexpr float kBandHeight = 240.0f;
constexpr float kHeadsetBandHeight = 336.0f;
// The strip starts 17 texels down its picture.
constexpr float kBandPictureRow = 17.0f;
// A blacked view lies a little further away, beyond what the windows leave
// in front of it.
constexpr float kBlackPlaneDepth = 0.5f;
constexpr std::uint16_t kBandBlackFlag = 789;
constexpr std::uint16_t kBandNoBarsFlag = 841;

}  // namespace

void KX3App::drawEventBand() {
    if (m_eventSkipState >= 2 && m_eventSkipState <= 4) {
        return;
    }
    const SpriteCameraGuard camera;
    const FieldScene* field = getFieldMap();
    const KX3CameraMngr* fieldCamera = getCameraMngr();
    const bool headset = field != nullptr && field->isVrMode() && fieldCamera != nullptr;
    float plane[16];
    if (headset) {
        headsetScreenPlane(fieldCamera->getWorldMatrix(), plane,
                           checkFlag(kBandBlackFlag) ? kBlackPlaneDepth : kHeadsetPlaneDepth);
        setSpriteCamera(plane);
    } else {
        setSpriteCamera(nullptr);
    }
    if (m_eventBand.target == 0.0f) {
        return;
    }
    ScreenOverlay::setBlendStates(renderer);
    if (checkFlag(kBandBlackFlag)) {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        (void)drawTextureRect(getSystemTexture(kWhiteImage), -kScreenWidth, -2.0f * kScreenHeight, 2.0f * kScreenWidth,
                              3.0f * kScreenHeight, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, black, nullptr, nullptr, 0);
        return;
    }
    const float alpha = m_eventBand.value / std::fabs(m_eventBand.target);
    const SystemImage& own = getSystemImage(headset ? kHeadsetBandImage : kBandImage);
    const SystemImage& strip = own.texture != nullptr ? own : getSystemImage(kFallbackImage);
    const float bandHeight = headset ? kHeadsetBandHeight : kBandHeight;
    const float width = strip.width > 0.0f ? strip.width : kScreenWidth;
    const float height = strip.height > 0.0f ? strip.height : bandHeight;
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    (void)drawTextureRect(strip.texture, 0.0f, kBandTop, kScreenWidth, kBandTop + bandHeight, 0.0f,
                          kBandPictureRow / height, kScreenWidth / width, (bandHeight + kBandPictureRow) / height,
                          0.0f, colour, nullptr, nullptr, 0);
    if (headset || checkFlag(kBandNoBarsFlag)) {
        return;
    }
    const float shade[4] = {0.0f, 0.0f, 0.0f, alpha};
    (void)fillRect(nullptr, 0.0f, 0.0f, kScreenWidth, kBarHeight, shade);
    (void)fillRect(nullptr, 0.0f, kScreenHeight - kBarHeight, kScreenWidth, kBarHeight, shade);
}
