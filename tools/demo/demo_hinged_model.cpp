#include "tools/demo/demo_hinged_model.h"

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

// A clip of the hinge node turning about the axis, holding its last key.
PAnimationClip* hingeClip(PCluster& cluster, const HingedModel& model, const HingeTurn& turn) {
    auto* times = ZizuzTools::make<PAnimationChannelTimes>(cluster);
    auto* channel = ZizuzTools::make<PAnimationChannel>(cluster);
    auto* clip = ZizuzTools::make<PAnimationClip>(cluster);
    if (times == nullptr || channel == nullptr || clip == nullptr ||
        times->m_timeKeys.resize(2) != Zizuz::ZE_RESULT_NO_ERROR ||
        channel->m_valueKeys.resize(8) != Zizuz::ZE_RESULT_NO_ERROR ||
        channel->setTargetName(model.hingeNode) != Zizuz::ZE_RESULT_NO_ERROR ||
        clip->setName(turn.clip) != Zizuz::ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    times->m_timeKeys[0] = 0.0f;
    times->m_timeKeys[1] = turn.seconds;
    times->m_keyCount = 2;
    channel->m_type = kTargetSceneNode;
    channel->m_instanceObjectType = Zizuz::PScene::PNode::getStaticClassDescriptor();
    channel->m_keyType = getKeyDataType(kKeyRotation);
    channel->m_interp = kInterpRotation;
    channel->m_times = times;
    channel->m_keyCount = 2;
    // Quaternions (x, y, z, w) about the axis.
    std::uint32_t n = 0;
    for (const float angle : {turn.from, turn.to}) {
        const float s = std::sin(angle * 0.5f);
        channel->m_valueKeys[n++] = model.axis[0] * s;
        channel->m_valueKeys[n++] = model.axis[1] * s;
        channel->m_valueKeys[n++] = model.axis[2] * s;
        channel->m_valueKeys[n++] = std::cos(angle * 0.5f);
    }
    return clip->m_channels.pushBack(channel) == Zizuz::ZE_RESULT_NO_ERROR ? clip : nullptr;
}

Zizuz::PScene::PNode* placedNode(PCluster& cluster, Zizuz::PScene::PNode& parent, const char* name, const float at[3]) {
    auto* node = ZizuzTools::make<Zizuz::PScene::PNode>(cluster);
    if (node == nullptr) {
        return nullptr;
    }
    node->setName(name);
    node->m_localMatrix = Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(at[0], at[1], at[2])));
    parent.addChild(*node);
    return node;
}

}  // namespace

Bytes hingedModelCluster(const HingedModel& model, const Picture& picture) {
    // As the shared box: the map's material with its programs, the picture
    // in its texture, the field culling front faces.
    PCluster cluster;
    MapMaterial map;
    if (!buildMapMaterial(cluster, map)) {
        return {};
    }
    const ZizuzTools::DrawFixture fixture = mapMaterialFixture(map);
    auto* root = ZizuzTools::make<Zizuz::PScene::PNode>(cluster);
    // A model without clips carries no animation set.
    auto* set = model.turns.empty() ? nullptr : ZizuzTools::make<PAnimationSet>(cluster);
    for (const HingeTurn& turn : model.turns) {
        PAnimationClip* clip = hingeClip(cluster, model, turn);
        if (clip == nullptr || set == nullptr || set->appendAnimation(clip) != Zizuz::ZE_RESULT_NO_ERROR) {
            return {};
        }
    }
    // Compiled, the set holds the targets its clips drive (the hinge).
    if (root == nullptr || (set != nullptr && set->compile(cluster) != Zizuz::ZE_RESULT_NO_ERROR) ||
        map.m_texture->setDimensions(picture.width, picture.height, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"),
                                     0) != Zizuz::ZE_RESULT_NO_ERROR) {
        return {};
    }
    root->setName("Root");
    Zizuz::PScene::PNode* hinge = placedNode(cluster, *root, model.hingeNode, model.hinge);
    if (hinge == nullptr) {
        return {};
    }
    // Each part its own mesh over its stretch of the vertex and index data;
    // a part on the hinge stands where it rests: its node sits under the
    // hinge node and back by the hinge, so that turning the hinge turns it.
    Bytes vertices;
    std::uint32_t n = 0;
    for (const HingedPart& part : model.parts) {
        Zizuz::PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(cluster, fixture);
        Zizuz::PRendering::PMeshInstance* instance = ZizuzTools::buildInstance(cluster, mesh);
        Zizuz::PScene::PNode* shown =
            mesh == nullptr || instance == nullptr
                ? nullptr
                : addInstanceNode(cluster, part.onHinge ? *hinge : *root, part.node, *instance, part.centre, part.half);
        if (shown == nullptr ||
            !fillCuboidSegment(mesh->m_meshSegments[0], n * kBoxVertexCount * kBoxVertexStride, 0)) {
            return {};
        }
        if (part.onHinge) {
            shown->m_localMatrix = Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(
                Zizuz::Math::Vector3(-model.hinge[0], -model.hinge[1], -model.hinge[2])));
        }
        float faces[6][2];
        for (int face = 0; face < 6; ++face) {
            // Face 2 is +y.
            const float* point = face == 2 ? part.top : part.sides;
            faces[face][0] = point[0];
            faces[face][1] = point[1];
        }
        appendCuboidVertices(vertices, part.centre, part.half, faces);
        ++n;
    }
    ZizuzTools::ClusterWriter writer;
    ZizuzTools::ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    if (!graph.finish().empty()) {
        return {};
    }
    writer.m_vertexData = std::move(vertices);
    // Every part shares the one cuboid's indices.
    writer.m_indexData = boxIndexBytes();
    writer.m_textureImages = {picture.rgba};
    return writer.write(ZizuzTools::ByteOrder::kLittle);
}

}  // namespace DemoTool
