// The stage's framing: the 24 composition values blended from one table
// row to another, the field camera placed from them and the player every
// frame, and the two sticks read with a dead zone during a special
// sequence.
#include <algorithm>
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_world.h"

using Zizuz::Math::Vector3;

namespace {

constexpr float kCameraDegree = 3.14159265f / 180.0f;
// The one value the blend does not ease: the course objects' side offset.
constexpr std::uint32_t kUnblended = 13;
constexpr float kDeadZone = 0.1f;
// Scenario flags that flip stick 0's y and x.
constexpr std::uint16_t kFlipY = 28028;
constexpr std::uint16_t kFlipX = 28029;

}  // namespace

// The blend leaves from the previous target row, not from the values now on display, so a call
// made halfway through a blend starts from that row in full.
void MG16::setComposition(std::int32_t id, float seconds) {
    play.compositionFrom = play.compositionTo;
    play.compositionTo = id;
    // Written as a negation so that a NaN time, like zero or a negative one, takes the immediate
    // branch.
    if (!(seconds > 0.0f)) {
        play.compositionFrom = id;
        play.compositionBlend.set(1.0f, 0.0f, 0);
        return;
    }
    // The ease is put back to 0 first; the last blend normally left it at 1, and an ease from 1 to
    // 1 would show the new row at once.
    play.compositionBlend.set(0.0f, 0.0f, 0);
    play.compositionBlend.set(1.0f, seconds, 0);
}

// The ease advances before the table is looked at, so its time runs on even when no rows can be
// read. In that case, or when either row is not found, the values of the previous frame stay.
void MG16::blendComposition(float dt) {
    const float a = play.compositionBlend.update(dt);
    if (dataTable == nullptr) {
        return;
    }
    const MG16Composition* from = dataTable->findComposition(play.compositionFrom);
    const MG16Composition* to = play.compositionTo == play.compositionFrom
                                    ? from
                                    : dataTable->findComposition(play.compositionTo);
    if (from == nullptr || to == nullptr) {
        return;
    }
    // Linear mix: from 10 to 20 at a = 0.25 gives 0.75 * 10 + 0.25 * 20 = 12.5. The excepted index
    // has the new row's value from the first update.
    for (std::uint32_t k = 0; k < Mg16::kCompositionValues; ++k) {
        play.compositionValues[k] = k == kUnblended
                                        ? to->compositionValues[k]
                                        : (1.0f - a) * from->compositionValues[k] + a * to->compositionValues[k];
    }
}

void MG16::placeStageCamera() {
    float* v = play.compositionValues;
    // Values 0 and 1 are the share of the player's x and y that the camera target follows: 0
    // leaves the target at the row's place, 1 moves it by the player's full offset. The clamped
    // values are written back to the play state.
    v[0] = std::clamp(v[0], 0.0f, 1.0f);
    v[1] = std::clamp(v[1], 0.0f, 1.0f);
    const Mg16::Chr* player = play.player();
    if (player == nullptr || player->charWork == nullptr) {
        return;
    }
    const auto* roller = dynamic_cast<const Mg16::ChrPlayer*>(player);
    // Half the roll angle makes a full turn one arch: 0 at the start, 1 at pi, 0 again at 2 pi,
    // and the same below zero for the other direction. The camera is therefore back in place when
    // the roll ends.
    const float r = std::sin((roller != nullptr ? roller->roll.current : 0.0f) / 2.0f);
    const Vector3 at = player->charWork->getPosition();
    const float px = at.getX();
    const float py = at.getY();
    // Value 14 is the player x at which the sideways swing is full: x = 3 with a value of 6 gives
    // 0.5, which at v[5] = 1 turns the camera by 15 degrees. A zero means no swing and avoids the
    // division.
    const float sideways = v[14] != 0.0f ? std::clamp(px / v[14], -1.0f, 1.0f) : 0.0f;
    const float upwards = v[15] != 0.0f ? std::clamp(py / v[15], -1.0f, 1.0f) : 0.0f;
    // Starting from the last applied parameters keeps whatever this method does not set.
    CameraParam param = stageCamera != nullptr ? stageCamera->applied : CameraParam();
    param.target[0] = v[2] + px * v[0];
    param.target[1] = v[3] + py * v[1];
    param.target[2] = v[4] - 0.25f * r;
    param.angle[1] = (v[7] + 180.0f) * kCameraDegree - sideways * v[5] * 30.0f * kCameraDegree;
    param.angle[0] = upwards * v[6] * 30.0f * kCameraDegree + v[8] * kCameraDegree;
    param.angle[2] = sideways * 0.1f * kCameraDegree;
    param.distance = v[9];
    param.fov = (v[10] + r) * kCameraDegree;
    // Called after the target, angles and distance are set and before the copies below, so that
    // they carry its result.
    param.calcEye();
    if (stageCamera != nullptr) {
        stageCamera->applied = param;
        if (stageCamera->camera != nullptr) {
            stageCamera->camera->getFollowParam() = param;
            stageCamera->camera->getParam() = param;
        }
    }
}

void MG16::clearSpecialSticks() {
    for (auto& stick : specialSticks) {
        std::fill(std::begin(stick), std::end(stick), 0.0f);
    }
}

void MG16::readSpecialSticks() {
    // Cleared first so that without the app the sticks read as zero and not as they were last
    // frame.
    clearSpecialSticks();
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    for (std::uint32_t stick = 0; stick < 2; ++stick) {
        Vector3 v(0.0f, 0.0f, 0.0f);
        bool fromStick = false;
        (void)app->getStickVector(v, stick, false, 0, &fromStick);
        // The flips come before setSpecialStick, so the stored angle already belongs to the
        // flipped direction.
        if (stick == 0 && Mg16::flagIsSet(kFlipY)) {
            v.setY(-v.getY());
        }
        if (stick == 0 && Mg16::flagIsSet(kFlipX)) {
            v.setX(-v.getX());
        }
        setSpecialStick(stick, v.getX(), v.getY());
    }
}

void MG16::setSpecialStick(std::uint32_t stick, float x, float y) {
    float* out = specialSticks[stick < 2 ? stick : 0];
    const float length = std::sqrt(x * x + y * y);
    // The test also keeps the division below away from a zero length, and its negated form sends a
    // NaN to the zero branch.
    if (!(length > kDeadZone)) {
        std::fill(out, out + 4, 0.0f);
        return;
    }
    // Shortens the vector by the dead zone without turning it, so output grows from 0 at the edge
    // with no jump. For (0.3, 0.4) the length is 0.5 and k is 0.8, which gives (0.24, 0.32) with
    // magnitude 0.4.
    const float k = (length - kDeadZone) / length;
    out[0] = x * k;
    out[1] = y * k;
    out[2] = std::atan2(out[1], out[0]);
    out[3] = length - kDeadZone;
}
