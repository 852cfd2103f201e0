// The staged scene's nodes and clips.
#include "tools/cluster/animated_scene.h"

#include <cmath>
#include <vector>

#include "engine/animation/animation_channel.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/key_data_type.h"
#include "engine/core/cluster.h"
#include "engine/scene/node.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/scene_nodes.h"

namespace ZizuzTools {

using namespace Zizuz;
using namespace Zizuz::PAnimation;
using Zizuz::PScene::PNode;

namespace {

// Builds six named nodes and two clips in the caller's cluster, then gathers the clips in an
// animation set and compiles it. The clip helper turns flat lists of floats into one translation
// and one rotation channel, both bound to the node name "Cart" and sharing one set of key times.
// Nodes come first, parents before children, then the clips, then the set. A failure anywhere
// makes the build return false, and nothing already made is taken back here.
Math::Vector3 at(const float (&p)[3]) { return Math::Vector3(p[0], p[1], p[2]); }

// Expects three floats per key in translations and four in rotations, ordered x, y, z, w. Returns
// null as soon as a step fails.
PAnimationClip* clip(PCluster& cluster, const char* name, const std::vector<float>& keyTimes,
                     const std::vector<float>& translations, const std::vector<float>& rotations) {
    auto* times = make<PAnimationChannelTimes>(cluster);
    auto* made = make<PAnimationClip>(cluster);
    if (times == nullptr || made == nullptr ||
        times->m_timeKeys.resize(static_cast<std::uint32_t>(keyTimes.size())) != ZE_RESULT_NO_ERROR ||
        made->setName(name) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    // The resize above must have succeeded, because the keys are written by index. The key count
    // is a field of its own and has to be set as well.
    for (std::uint32_t n = 0; n < keyTimes.size(); ++n) {
        times->m_timeKeys[n] = keyTimes[n];
    }
    times->m_keyCount = static_cast<std::uint32_t>(keyTimes.size());
    // The count passed is the number of floats, not of keys: the three keys of "ride" give 9 here
    // and 12 for the rotation.
    PAnimationChannel* move = makeNodeChannel(cluster, times, "Cart", kKeyTranslation, translations.data(),
                                                     static_cast<std::uint32_t>(translations.size()));
    PAnimationChannel* turn = makeNodeChannel(cluster, times, "Cart", kKeyRotation, rotations.data(),
                                                     static_cast<std::uint32_t>(rotations.size()));
    if (move == nullptr || turn == nullptr || made->m_channels.pushBack(move) != ZE_RESULT_NO_ERROR ||
        made->m_channels.pushBack(turn) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    return made;
}

}  // namespace

bool buildAnimatedScene(PCluster& cluster) {
    PNode* root = makeSceneNode(cluster, "Root", nullptr, Math::Matrix4::identity());
    PNode* cart = makeSceneNode(cluster, "Cart", root, Math::Matrix4::identity());
    PNode* seat = makeSceneNode(cluster, "Seat", cart, Math::Matrix4::translation(Math::Vector3(0.0f, 1.0f, 0.0f)));
    PNode* camera = makeSceneNode(cluster, "cam", root, Math::Matrix4::translation(at(kAnimatedSceneCameraAt)));
    PNode* aim = makeSceneNode(cluster, "cam_aim", root, Math::Matrix4::translation(at(kAnimatedSceneAimAt)));
    PNode* lens = makeSceneNode(cluster, "cam_fov", root, Math::Matrix4::scale(at(kAnimatedSceneLens)));
    // One test covers all six nodes, so it has to come before anything else is built on them.
    if (root == nullptr || cart == nullptr || seat == nullptr || camera == nullptr || aim == nullptr ||
        lens == nullptr) {
        return false;
    }
    // A quarter turn about y, halfway and whole.
    const float eighth = std::sin(0.7853982f * 0.5f);
    // A quaternion holds the sine and cosine of half the angle. The whole 90 degrees give sin 45 =
    // 0.7071, and halfway, at 45 degrees, sin 22.5 = 0.3827.
    const float quarter = std::sin(0.7853982f);
    // Only x of the ride's end is used; the keys below write y and z as zero.
    const float e = kAnimatedSceneRideEnd[0];
    // The keys put the cart at x = 0, 5 and 10. The middle key's time is a literal 1.0, which is
    // halfway only while the ride lasts two seconds.
    PAnimationClip* ride = clip(cluster, "ride", {0.0f, 1.0f, kAnimatedSceneRideSeconds},
                                {0.0f, 0.0f, 0.0f, e / 2.0f, 0.0f, 0.0f, e, 0.0f, 0.0f},
                                {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, eighth, 0.0f, std::cos(0.7853982f * 0.5f), 0.0f,
                                 quarter, 0.0f, std::cos(0.7853982f)});
    const float* h = kAnimatedSceneHoldAt;
    // Two equal keys one second apart give the clip its length while the pose stays still.
    PAnimationClip* hold = clip(cluster, "hold", {0.0f, 1.0f}, {h[0], h[1], h[2], h[0], h[1], h[2]},
                                {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    auto* set = make<PAnimationSet>(cluster);
    // The order matters: both clips must be in the set before it is compiled, and a null clip
    // stops the chain before it is appended.
    return ride != nullptr && hold != nullptr && set != nullptr &&
           set->appendAnimation(ride) == ZE_RESULT_NO_ERROR && set->appendAnimation(hold) == ZE_RESULT_NO_ERROR &&
           set->compile(cluster) == ZE_RESULT_NO_ERROR;
}

}  // namespace ZizuzTools
