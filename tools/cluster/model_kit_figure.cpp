/*
 * Builds a one-cube figure as a cluster in memory and turns it into the bytes of a package. The
 * scene objects are made first, then walked by the graph writer, which hands them to the cluster
 * writer. Vertices, indices and texture pixels are not taken from those objects but added to the
 * writer separately, so their sizes must match what the mesh and the texture declare. The finished
 * cluster goes into the package together with an index entry that names it as the asset.
 */
#include "tools/cluster/model_kit_figure.h"

#include <cstring>
#include <utility>

#include "engine/core/cluster.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/texture_format.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tools/cluster/draw_fixture.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/scene_nodes.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/cluster/pass_building.h"

namespace ZizuzTools {
namespace {

using Zizuz::PCluster;
using Zizuz::PScene::PNode;

// Used both for the texture's declared size and for the pixel data written later; the two must
// agree.
constexpr std::uint32_t kTextureSide = 4;

// The scale acts first and the lift second, so the lift is not scaled itself. With a height of 3
// the cube's bottom goes from -1 to -1.5 and is then raised by 1.5 to 0, the feet.
PNode* figureNode(PCluster& cluster, const char* name, PNode* parent, float up,
                  const Zizuz::Math::Vector3& scale = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f)) {
    return makeSceneNode(cluster, name, parent,
                         Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(0.0f, up, 0.0f)) *
                             Zizuz::Math::Matrix4::scale(scale));
}

// The figure's objects in the cluster; false when one cannot be made.
bool buildFigure(PCluster& cluster, const char* passName, const ModelKitFigureSize& size) {
    // The fixture only points to objects made in the cluster, so it can go away when this function
    // returns.
    DrawFixture fixture;
    DrawEffectOptions options;
    options.m_passName = passName;
    options.m_nodeColour = true;
    options.m_shadowPass = true;
    if (!buildDrawEffect(cluster, fixture, options) || !attachClusterDrawPrograms(cluster, fixture, false)) {
        return false;
    }
    // Clears the cull bit alone and leaves the pass's other state bits as they were.
    fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0].m_passes[0].m_state.m_importantState &= ~kPassStateCull;
    fixture.m_material->setParameterVector4("DiffuseColour", Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    if (fixture.m_texture->setDimensions(kTextureSide, kTextureSide,
                                         Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0) !=
        Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    Zizuz::PGeometry::PMesh* mesh = buildCubeMesh(cluster, fixture);
    Zizuz::PRendering::PMeshInstance* instance = buildInstance(cluster, mesh);
    PNode* root = figureNode(cluster, "Root", nullptr, 0.0f);
    PNode* joint = figureNode(cluster, "Elbow", root, 0.0f);
    // The cube spans -1 to 1: half the size scales it, half the height lifts it.
    PNode* body = figureNode(cluster, "Body", joint, size.height * 0.5f,
                             Zizuz::Math::Vector3(size.width * 0.5f, size.height * 0.5f, size.depth * 0.5f));
    // The two locators hang on "Root" and not on "Elbow", so they stay put when the joint turns.
    // For a height of 2 they are at 1 and 1.8.
    if (mesh == nullptr || instance == nullptr || root == nullptr || joint == nullptr || body == nullptr ||
        figureNode(cluster, "NODE_CENTER", root, size.height * 0.5f) == nullptr ||
        figureNode(cluster, "NODE_HEAD", root, size.height * 0.9f) == nullptr || !attachCubeBounds(cluster, *instance)) {
        return false;
    }
    // The node sits under the joint rather than under "Body", whose scale would stretch its
    // offset. For the default size it is at (0, 1.5, 1).
    if (size.frontNode != nullptr &&
        makeSceneNode(cluster, size.frontNode, joint,
                      Zizuz::Math::Matrix4::translation(
                          Zizuz::Math::Vector3(0.0f, size.height * 0.75f, size.depth * 0.5f))) == nullptr) {
        return false;
    }
    // The body node shows the instance: both share its world matrix.
    body->m_worldMatrix = instance->m_localToWorldMatrix;
    return true;
}

}  // namespace

PkgTool::Bytes writeModelKitFigurePackage(const std::string& assetName, std::vector<std::string>* problems,
                                          const char* passName, const ModelKitFigureSize& size) {
    PCluster cluster;
    if (!buildFigure(cluster, passName, size)) {
        if (problems != nullptr) {
            problems->push_back("the figure " + assetName + " cannot be made");
        }
        // Empty bytes mean that no figure could be made, with or without a list to receive the
        // reason.
        return {};
    }
    ClusterWriter writer;
    ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    // Problems found while writing do not stop the package: it is still returned, so a caller has
    // to look at the list as well as at the bytes.
    std::vector<std::string> found = graph.finish();
    if (problems != nullptr) {
        problems->insert(problems->end(), found.begin(), found.end());
    }
    std::vector<std::uint8_t> vertices(kDrawFixtureVertexStride * kDrawFixtureCubeVertices);
    std::vector<std::uint16_t> indices(kDrawFixtureCubeIndices);
    writeCubeGeometry(vertices.data(), indices.data());
    // Each triangle turned round: the outer faces wind counter-clockwise.
    for (std::size_t n = 0; n + 2 < indices.size(); n += 3) {
        // Swapping the last two corners reverses the winding and keeps the first corner: 0, 1, 2
        // becomes 0, 2, 1.
        std::swap(indices[n + 1], indices[n + 2]);
    }
    writer.m_vertexData = std::move(vertices);
    writer.m_indexData.resize(indices.size() * sizeof(std::uint16_t));
    std::memcpy(writer.m_indexData.data(), indices.data(), writer.m_indexData.size());
    // One image of 4 by 4 texels at four bytes each, 64 bytes of 255: opaque white.
    writer.m_textureImages = {std::vector<std::uint8_t>(kTextureSide * kTextureSide * 4, 255)};
    // Cluster paths are shared between packages by name: each its own.
    const std::string file = assetName + "_figure.scene.clu";
    // The index gives the full path while the package entry below uses the bare file name, and
    // both are built from the same string. An asset "hero" gets the file "hero_figure.scene.clu".
    const std::vector<PkgTool::IndexAsset> assets = {{assetName, {{"data/chr/D3D11/" + file, "p_scene"}}}};
    return PkgTool::writePackage({{file, writer.write(ByteOrder::kLittle), PkgTool::Method::Stored},
                                  PkgTool::assetIndexEntry(assets)});
}

}  // namespace ZizuzTools
