/*
 * Builds a small animated scene as a cluster, packs it into a package file and writes the look
 * point and script text that play it. addOrchardScene drives the build: orchardSceneCluster fills
 * a cluster through buildOrchardScene and serializes it, and empty bytes carry a failure back up.
 * Node names, clip name, package and symbol come from the constants in the header, used both for
 * the scene and for the script of orchardViewSource, so the two stay in step as long as neither
 * spells a name out by itself.
 */
#include "tools/demo/demo_orchard_scene.h"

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
#include "tools/demo/demo_assets.h"

namespace DemoTool {
namespace {

using namespace Zizuz::PAnimation;
using Zizuz::PCluster;
using Zizuz::PScene::PNode;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using ZizuzTools::makeSceneNode;

Vector3 point(const float (&p)[3]) { return Vector3(p[0], p[1], p[2]); }

// The node's place at the flight's three key times, straight between them.
PAnimationChannel* pathChannel(PCluster& cluster, PAnimationChannelTimes* times, const char* target,
                               const float (&path)[3][3]) {
    // The path's three rows lie back to back in memory, so a pointer to the first float reaches
    // all 9 values: three keys of x, y and z.
    return ZizuzTools::makeNodeChannel(cluster, times, target, kKeyTranslation, &path[0][0], 9);
}

// Returns false at the first step that fails and leaves what it has made so far in the cluster,
// which the caller then drops.
bool buildOrchardScene(PCluster& cluster) {
    const std::string aimName = std::string(kDemoOrchardCamera) + "_aim";
    const std::string lensName = std::string(kDemoOrchardCamera) + "_fov";
    PNode* root = makeSceneNode(cluster, "Root", nullptr, Matrix4::identity());
    // The root is tested first because the later calls hand it on as the parent. Camera, aim and
    // kite stand at the first row of their paths, so their resting place matches the clip's key at
    // time 0.
    if (root == nullptr ||
        makeSceneNode(cluster, kDemoOrchardCamera, root, Matrix4::translation(point(kDemoOrchardCameraPath[0]))) ==
            nullptr ||
        makeSceneNode(cluster, aimName.c_str(), root, Matrix4::translation(point(kDemoOrchardAimPath[0]))) == nullptr ||
        makeSceneNode(cluster, lensName.c_str(), root, Matrix4::scale(point(kDemoOrchardLens))) == nullptr ||
        makeSceneNode(cluster, kDemoOrchardKite, root, Matrix4::translation(point(kDemoOrchardKitePath[0]))) ==
            nullptr ||
        makeSceneNode(cluster, kDemoOrchardPerch, root, Matrix4::translation(point(kDemoOrchardPerchAt))) == nullptr) {
        return false;
    }
    auto* times = ZizuzTools::make<PAnimationChannelTimes>(cluster);
    auto* flight = ZizuzTools::make<PAnimationClip>(cluster);
    // The null tests have to come first, as the calls after them go through both pointers.
    if (times == nullptr || flight == nullptr || times->m_timeKeys.resize(3) != Zizuz::ZE_RESULT_NO_ERROR ||
        flight->setName(kDemoOrchardSceneClip) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    // With a flight of 4 seconds the keys fall at 0, 2 and 4. All three channels share this one
    // object, so a change here retimes camera, aim and kite together.
    times->m_timeKeys[0] = 0.0f;
    times->m_timeKeys[1] = kDemoOrchardFlightSeconds / 2.0f;
    times->m_timeKeys[2] = kDemoOrchardFlightSeconds;
    // Set apart from the array's size; it has to agree with resize(3) above and with the three
    // rows of each path.
    times->m_keyCount = 3;
    // Each pair points to a whole 3 by 3 array, which keeps its size for pathChannel. The lens and
    // the perch get no channel and stay as built.
    for (const auto& [target, path] : {std::pair{kDemoOrchardCamera, &kDemoOrchardCameraPath},
                                       std::pair{aimName.c_str(), &kDemoOrchardAimPath},
                                       std::pair{kDemoOrchardKite, &kDemoOrchardKitePath}}) {
        PAnimationChannel* channel = pathChannel(cluster, times, target, *path);
        if (channel == nullptr || flight->m_channels.pushBack(channel) != Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
    }
    // The set is compiled last, once the flight is in it and holds its channels.
    auto* set = ZizuzTools::make<PAnimationSet>(cluster);
    return set != nullptr && set->appendAnimation(flight) == Zizuz::ZE_RESULT_NO_ERROR &&
           set->compile(cluster) == Zizuz::ZE_RESULT_NO_ERROR;
}

}  // namespace

Bytes orchardSceneCluster() {
    PCluster cluster;
    if (!buildOrchardScene(cluster)) {
        return {};
    }
    std::vector<std::string> problems;
    Bytes bytes = ZizuzTools::writeObjectGraph(cluster, ZizuzTools::ByteOrder::kLittle, &problems);
    // Bytes written despite a reported problem are thrown away, so a caller needs to test only for
    // empty.
    return problems.empty() ? bytes : Bytes{};
}

bool addOrchardScene(std::vector<DemoFile>& files, std::string* problem) {
    Bytes cluster = orchardSceneCluster();
    // Tested before the bytes are moved into the package below; nothing is added to files on this
    // path.
    if (cluster.empty()) {
        if (problem != nullptr) {
            *problem = "the orchard's scene";
        }
        return false;
    }
    DemoPackage package;
    package.add(kDemoOrchardSceneSymbol, "scn_demo02.scene.clu", "p_scene", std::move(cluster),
                PkgTool::Method::Zstd);
    files.push_back({std::string(kDemoAssetFolder) + kDemoOrchardScenePackage + ".pkg", package.write()});
    return true;
}

std::string orchardViewLookPoint() {
    const float* at = kDemoOrchardViewAt;
    // std::to_string writes six decimals, so the position reads 7.500000,0.000000,-2.500000.
    return "    LookPoint name=\"" + std::string(kDemoOrchardViewLookPoint) + "\" flag=0x1 pos=" +
           std::to_string(at[0]) + "," + std::to_string(at[1]) + "," + std::to_string(at[2]) + " radius=1.0\n";
}

// The function's label is the look point's own name. Its work value, 228, is set to 1 ahead of the
// first scene command.
std::string orchardViewSource() {
    const std::string name = kDemoOrchardViewLookPoint;
    const std::string work = std::to_string(kDemoOrchardSceneWork);
    const std::string camera = kDemoOrchardCamera;
    // Scene 0 of the field's eight: loaded, the camera on its nodes, the
    // kite tracked, the flight played and waited on; then the camera and
    // the scene given back as they were.
    return name + ":\n  if [ work:" + work + " ] @" + name + "_fresh\n  return\n" + name + "_fresh:\n  set_work " + work +
           " [ 1 ]\n  maya_scene 0 \"" + kDemoOrchardScenePackage + "\" \"" + kDemoOrchardSceneSymbol +
           "\" 0\n  maya_scene 10 \"" + camera + "\" 0\n  maya_scene 40 \"" + kDemoOrchardKite +
           "\" 0\n  maya_scene 40 \"" + kDemoOrchardPerch + "\" 0\n  maya_scene 2 \"" + kDemoOrchardSceneClip +
           "\" -1 -1 -1 0 0\n  maya_scene 3 0\n  maya_scene 11 2 0\n  maya_scene 1 2 0\n  return\n";
}

}  // namespace DemoTool
