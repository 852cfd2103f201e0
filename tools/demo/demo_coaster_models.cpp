// The coaster ride's models: the car (a red body with two grey seats whose
// nodes carry the riders and a safety bar on a hinge that "wait" holds
// down), the ride's scene (the camera, its aim and lens, and the car's
// locator on the track) and the platform's block.
#include <vector>

#include "engine/animation/animation_channel.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/key_data_type.h"
#include "engine/core/cluster.h"
#include "engine/scene/node.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/cluster/scene_nodes.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_coaster.h"
#include "tools/demo/demo_hinged_model.h"

namespace DemoTool {
namespace {

using namespace Zizuz::PAnimation;
using Zizuz::PCluster;
using Zizuz::PScene::PNode;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using ZizuzTools::makeSceneNode;

// The car's picture: red on the left half, grey on the right.
constexpr float kCarRed[2] = {0.25f, 0.5f};
constexpr float kCarGrey[2] = {0.75f, 0.5f};
constexpr HingedPart kCarParts[] = {
    {"car_body", {0.0f, 0.35f, 0.0f}, {0.75f, 0.35f, 1.3f}, {kCarRed[0], kCarRed[1]}, {kCarRed[0], kCarRed[1]}, false},
    {"locator_chr1", {-0.35f, 0.72f, -0.4f}, {0.25f, 0.02f, 0.25f}, {kCarGrey[0], kCarGrey[1]}, {kCarGrey[0], kCarGrey[1]}, false},
    {"locator_chr2", {0.35f, 0.72f, -0.4f}, {0.25f, 0.02f, 0.25f}, {kCarGrey[0], kCarGrey[1]}, {kCarGrey[0], kCarGrey[1]}, false},
    {"bar", {0.0f, 0.95f, 0.1f}, {0.7f, 0.04f, 0.04f}, {kCarGrey[0], kCarGrey[1]}, {kCarGrey[0], kCarGrey[1]}, true},
};
constexpr HingeTurn kCarTurns[] = {{"wait", 0.0f, 0.0f, 1.0f}};
constexpr HingedModel kCar = {"car_bar", {0.0f, 0.95f, 0.1f}, {1.0f, 0.0f, 0.0f}, kCarParts, kCarTurns, true};

Picture carPicture() {
    Picture picture(4, 4);
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 4; ++x) {
            picture.set(x, y, x < 2 ? 0xFFC83030u : 0xFF909090u);
        }
    }
    return picture;
}

// The node's place at the clip's start and end, straight between: the
// track's start and the platform, moved by the offset from the car.
PAnimationChannel* trackChannel(PCluster& cluster, PAnimationChannelTimes* times, const char* target,
                                const float (&offset)[3]) {
    float keys[6];
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        keys[axis] = kDemoCoasterTrackStart[axis] + offset[axis];
        keys[3 + axis] = kDemoCoasterPlatform[axis] + offset[axis];
    }
    return ZizuzTools::makeNodeChannel(cluster, times, target, kKeyTranslation, keys, 6);
}

Vector3 startOf(const float (&offset)[3]) {
    return Vector3(kDemoCoasterTrackStart[0] + offset[0], kDemoCoasterTrackStart[1] + offset[1],
                   kDemoCoasterTrackStart[2] + offset[2]);
}

bool buildRideScene(PCluster& cluster) {
    static constexpr float kCarOffset[3] = {0.0f, 0.0f, 0.0f};
    PNode* root = makeSceneNode(cluster, "Root", nullptr, Matrix4::identity());
    if (root == nullptr ||
        makeSceneNode(cluster, "gameCamera", root, Matrix4::translation(startOf(kDemoCoasterEye))) == nullptr ||
        makeSceneNode(cluster, "gameCamera_aim", root, Matrix4::translation(startOf(kDemoCoasterAim))) == nullptr ||
        makeSceneNode(cluster, "gameCamera_fov", root,
                  Matrix4::scale(Vector3(kDemoCoasterLens[0], kDemoCoasterLens[1], kDemoCoasterLens[2]))) == nullptr ||
        makeSceneNode(cluster, "locator_coaster", root, Matrix4::translation(startOf(kCarOffset))) == nullptr) {
        return false;
    }
    auto* times = ZizuzTools::make<PAnimationChannelTimes>(cluster);
    auto* ride = ZizuzTools::make<PAnimationClip>(cluster);
    if (times == nullptr || ride == nullptr || times->m_timeKeys.resize(2) != Zizuz::ZE_RESULT_NO_ERROR ||
        ride->setName("ride") != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    times->m_timeKeys[0] = 0.0f;
    times->m_timeKeys[1] = kDemoCoasterRideSeconds;
    times->m_keyCount = 2;
    for (const auto& [target, offset] : {std::pair{"gameCamera", &kDemoCoasterEye},
                                         std::pair{"gameCamera_aim", &kDemoCoasterAim},
                                         std::pair{"locator_coaster", &kCarOffset}}) {
        PAnimationChannel* channel = trackChannel(cluster, times, target, *offset);
        if (channel == nullptr || ride->m_channels.pushBack(channel) != Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
    }
    auto* set = ZizuzTools::make<PAnimationSet>(cluster);
    return set != nullptr && set->appendAnimation(ride) == Zizuz::ZE_RESULT_NO_ERROR &&
           set->compile(cluster) == Zizuz::ZE_RESULT_NO_ERROR;
}

}  // namespace

Bytes coasterCarCluster() { return hingedModelCluster(kCar, carPicture()); }

Bytes coasterSceneCluster() {
    PCluster cluster;
    if (!buildRideScene(cluster)) {
        return {};
    }
    std::vector<std::string> problems;
    Bytes bytes = ZizuzTools::writeObjectGraph(cluster, ZizuzTools::ByteOrder::kLittle, &problems);
    return problems.empty() ? bytes : Bytes{};
}

Bytes coasterGroundCluster() {
    // Its top at the car's stop; wide enough for the arrival, the host and
    // the way back beside the car.
    Picture picture(2, 2);
    picture.fill(0xFF8A8A7Au);
    const float centre[3] = {-1.5f, -0.5f, -1.14f};
    const float half[3] = {3.5f, 0.5f, 5.5f};
    return cuboidCluster(picture, centre, half);
}

}  // namespace DemoTool
