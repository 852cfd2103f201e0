#include "tools/demo/demo_treasure_box.h"

#include <cmath>

#include "engine/animation/animation_channel.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/key_data_type.h"
#include "engine/core/cluster.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/texture_format.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tools/cluster/draw_fixture.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_map_material.h"

namespace DemoTool {
namespace {

using Zizuz::PCluster;
using namespace Zizuz::PAnimation;

constexpr std::uint32_t kTextureSide = 4;
// The texture's two halves, sampled at their middles.
constexpr float kOutside[2] = {0.25f, 0.5f};
constexpr float kInside[2] = {0.75f, 0.5f};

struct Part {
    const char* node;
    float centre[3];
    float half[3];
    bool insideOnTop;
};
constexpr float kLidHalf = (1.0f - kDemoBoxBodyHeight) * 0.5f;
// The lid's geometry stands where it rests; its node sits under the hinge
// node and back by the hinge, so that turning the hinge turns the lid.
constexpr const char* kLidBoardNode = "lid_board";
constexpr Part kParts[] = {
    {"box", {0.0f, kDemoBoxBodyHeight * 0.5f, 0.0f}, {0.5f, kDemoBoxBodyHeight * 0.5f, 0.5f}, true},
    {kLidBoardNode, {0.0f, kDemoBoxBodyHeight + kLidHalf, 0.0f}, {0.5f, kLidHalf, 0.5f}, false},
};
constexpr float kHinge[3] = {0.0f, kDemoBoxBodyHeight, 0.5f};

Bytes vertexBytes() {
    Bytes out;
    for (const Part& part : kParts) {
        float faces[6][2];
        for (int n = 0; n < 6; ++n) {
            // Face 2 is +y.
            const float* uv = part.insideOnTop && n == 2 ? kInside : kOutside;
            faces[n][0] = uv[0];
            faces[n][1] = uv[1];
        }
        appendCuboidVertices(out, part.centre, part.half, faces);
    }
    return out;
}

// A clip of the hinge turning from one angle to another about x over its
// seconds, holding the last (the lid's near edge, -z, rises with the angle).
PAnimationClip* hingeClip(PCluster& cluster, const char* name, float from, float to, float seconds) {
    auto* times = ZizuzTools::make<PAnimationChannelTimes>(cluster);
    auto* channel = ZizuzTools::make<PAnimationChannel>(cluster);
    auto* clip = ZizuzTools::make<PAnimationClip>(cluster);
    if (times == nullptr || channel == nullptr || clip == nullptr ||
        times->m_timeKeys.resize(2) != Zizuz::ZE_RESULT_NO_ERROR ||
        channel->m_valueKeys.resize(8) != Zizuz::ZE_RESULT_NO_ERROR ||
        channel->setTargetName(kDemoBoxLidNode) != Zizuz::ZE_RESULT_NO_ERROR ||
        clip->setName(name) != Zizuz::ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    times->m_timeKeys[0] = 0.0f;
    times->m_timeKeys[1] = seconds;
    times->m_keyCount = 2;
    channel->m_type = kTargetSceneNode;
    channel->m_instanceObjectType = Zizuz::PScene::PNode::getStaticClassDescriptor();
    channel->m_keyType = getKeyDataType(kKeyRotation);
    channel->m_interp = kInterpRotation;
    channel->m_times = times;
    channel->m_keyCount = 2;
    // Quaternions (x, y, z, w) about x.
    const float keys[8] = {std::sin(from * 0.5f), 0.0f, 0.0f, std::cos(from * 0.5f),
                           std::sin(to * 0.5f),   0.0f, 0.0f, std::cos(to * 0.5f)};
    for (std::uint32_t n = 0; n < 8; ++n) {
        channel->m_valueKeys[n] = keys[n];
    }
    return clip->m_channels.pushBack(channel) == Zizuz::ZE_RESULT_NO_ERROR ? clip : nullptr;
}

Zizuz::PScene::PNode* placedNode(PCluster& cluster, Zizuz::PScene::PNode& parent, const char* name, float x, float y,
                                 float z) {
    auto* node = ZizuzTools::make<Zizuz::PScene::PNode>(cluster);
    if (node == nullptr) {
        return nullptr;
    }
    node->setName(name);
    node->m_localMatrix = Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(x, y, z)));
    parent.addChild(*node);
    return node;
}

}  // namespace

Picture treasureBoxPicture() {
    Picture picture(kTextureSide, kTextureSide);
    for (std::uint32_t y = 0; y < kTextureSide; ++y) {
        for (std::uint32_t x = 0; x < kTextureSide; ++x) {
            const std::uint8_t* colour = x < kTextureSide / 2 ? kDemoBoxOutsideColour : kDemoBoxInsideColour;
            std::uint8_t* texel = picture.at(x, y);
            texel[0] = colour[0];
            texel[1] = colour[1];
            texel[2] = colour[2];
            texel[3] = 255;
        }
    }
    return picture;
}

Bytes treasureBoxCluster() {
    // As the shared box: the map's material with its programs, the box's
    // picture in its texture, the field culling front faces.
    PCluster cluster;
    MapMaterial map;
    if (!buildMapMaterial(cluster, map)) {
        return {};
    }
    const ZizuzTools::DrawFixture fixture = mapMaterialFixture(map);
    const Picture picture = treasureBoxPicture();
    auto* root = ZizuzTools::make<Zizuz::PScene::PNode>(cluster);
    auto* set = ZizuzTools::make<PAnimationSet>(cluster);
    // The first clip is the one the map starts its objects on (after an
    // event too): the lid shut. "open" swings it up; "open_c", which the map
    // plays for a box opened before, holds it up.
    const float up = kDemoBoxLidRadians;
    PAnimationClip* const clips[] = {hingeClip(cluster, kDemoBoxShutClip, 0.0f, 0.0f, 1.0f),
                                     hingeClip(cluster, kDemoBoxOpenClip, 0.0f, up, kDemoBoxOpenSeconds),
                                     hingeClip(cluster, kDemoBoxOpenedClip, up, up, 1.0f)};
    for (PAnimationClip* clip : clips) {
        if (set == nullptr || set->appendAnimation(clip) != Zizuz::ZE_RESULT_NO_ERROR) {
            return {};
        }
    }
    // Compiled, the set holds the targets its clips drive (the lid's hinge).
    if (root == nullptr || set->compile(cluster) != Zizuz::ZE_RESULT_NO_ERROR ||
        map.m_texture->setDimensions(picture.width, picture.height, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"),
                                     0) != Zizuz::ZE_RESULT_NO_ERROR) {
        return {};
    }
    root->setName("Root");
    Zizuz::PScene::PNode* hinge = placedNode(cluster, *root, kDemoBoxLidNode, kHinge[0], kHinge[1], kHinge[2]);
    if (hinge == nullptr) {
        return {};
    }
    // Each part its own mesh over its stretch of the vertex and index data.
    std::uint32_t n = 0;
    for (const Part& part : kParts) {
        Zizuz::PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(cluster, fixture);
        Zizuz::PRendering::PMeshInstance* instance = ZizuzTools::buildInstance(cluster, mesh);
        const bool lid = part.node == kLidBoardNode;
        Zizuz::PScene::PNode* shown =
            mesh == nullptr || instance == nullptr
                ? nullptr
                : addInstanceNode(cluster, lid ? *hinge : *root, part.node, *instance, part.centre, part.half);
        if (shown == nullptr ||
            !fillCuboidSegment(mesh->m_meshSegments[0], n * kBoxVertexCount * kBoxVertexStride, 0)) {
            return {};
        }
        if (lid) {
            shown->m_localMatrix = Zizuz::PMatrix4(
                Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(-kHinge[0], -kHinge[1], -kHinge[2])));
        }
        ++n;
    }
    ZizuzTools::ClusterWriter writer;
    ZizuzTools::ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    if (!graph.finish().empty()) {
        return {};
    }
    writer.m_vertexData = vertexBytes();
    // Both parts share the one cuboid's indices.
    writer.m_indexData = boxIndexBytes();
    writer.m_textureImages = {picture.rgba};
    return writer.write(ZizuzTools::ByteOrder::kLittle);
}

}  // namespace DemoTool
