/*
 * Turns a FigureRig into the files a figure is loaded from: a model package, a motion package and
 * a settings document. For the model, buildFigure makes the material, mesh and node tree in a
 * cluster, ObjectGraphWriter passes them to a ClusterWriter, and the vertex, index and texture
 * bytes are added beside them. Those bytes are made apart from the objects that describe them, so
 * bodyVertices, bodyIndices and fillBodySegment must agree on box order, counts and stride. An
 * object that cannot be made ends the work with an empty result and, if the caller gave a list, a
 * line in it.
 */
#include "tools/demo/demo_figures.h"

#include <algorithm>
#include <cstring>

#include "engine/core/cluster.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/texture_format.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tools/cluster/draw_fixture.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_figure_clips.h"
#include "tools/demo/demo_figure_material.h"
#include "tools/demo/demo_mesh_bytes.h"
#include "tools/inf/inf_writer.h"
#include "tools/pkg/pkg_writer.h"

namespace DemoTool {
namespace {

using Zizuz::PCluster;
using Zizuz::PGeometry::PMesh;
using Zizuz::PGeometry::PMeshSegment;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;

// Flat normals keep the faces from sharing corners: 6 faces of 4 corners, and 6 faces of 2
// triangles of 3 indices. Both must match what appendCuboidVertices and boxIndexBytes put out.
constexpr std::uint32_t kBoxCorners = 24;
constexpr std::uint32_t kBoxIndices = 36;

// The body's vertices: each box's corners as the shared cuboid has them
// (flat normals, outer faces counter-clockwise), each at its palette cell,
// bound wholly to the box's joint.
Bytes bodyVertices(const FigureRig& rig) {
    Bytes out;
    for (const FigureBox& box : rig.boxes) {
        float centre[3];
        float half[3];
        for (int axis = 0; axis < 3; ++axis) {
            // The cuboid wants a centre and half sizes: a box from 0.42 to 0.84 becomes 0.63 and
            // 0.21.
            centre[axis] = 0.5f * (box.min[axis] + box.max[axis]);
            half[axis] = 0.5f * (box.max[axis] - box.min[axis]);
        }
        float cell[2];
        figurePaletteCoordinates(box.colour, cell);
        // One point of the palette for each face, the same for all six, so the box has a single
        // flat colour whatever its size.
        const float faces[6][2] = {{cell[0], cell[1]}, {cell[0], cell[1]}, {cell[0], cell[1]},
                                   {cell[0], cell[1]}, {cell[0], cell[1]}, {cell[0], cell[1]}};
        Bytes corners;
        appendCuboidVertices(corners, centre, half, faces);
        // The joint's number serves as the bone index because fillBodySegment maps slot n to joint
        // n. The other three slots name joint 0 with weight 0 and so add nothing.
        const float bones[4] = {static_cast<float>(box.joint), 0.0f, 0.0f, 0.0f};
        const float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
        for (std::uint32_t corner = 0; corner < kBoxCorners; ++corner) {
            // The order and sizes must follow the streams in fillBodySegment: 32 bytes of
            // position, normal and coordinate, then the bone indices at 32 and the weights at 48,
            // 64 in all.
            appendRaw(out, corners.data() + corner * kBoxVertexStride, kBoxVertexStride);
            appendRaw(out, bones, sizeof bones);
            appendRaw(out, weights, sizeof weights);
        }
    }
    return out;
}

Bytes bodyIndices(const FigureRig& rig) {
    const Bytes one = boxIndexBytes();
    Bytes out;
    for (std::size_t box = 0; box < rig.boxes.size(); ++box) {
        for (std::size_t n = 0; n < one.size(); n += 2) {
            std::uint16_t index = 0;
            std::memcpy(&index, one.data() + n, 2);
            // Each box's corners follow the last box's, so index 5 of the third box becomes 2 * 24
            // + 5 = 53. Sixteen bits reach as far as 2730 boxes.
            index = static_cast<std::uint16_t>(index + box * kBoxCorners);
            appendRaw(out, &index, 2);
        }
    }
    return out;
}

bool fillBodySegment(PMeshSegment& segment, const FigureRig& rig) {
    const auto joints = static_cast<std::uint32_t>(rig.joints.size());
    const auto corners = static_cast<std::uint32_t>(rig.boxes.size()) * kBoxCorners;
    const auto indices = static_cast<std::uint32_t>(rig.boxes.size()) * kBoxIndices;
    segment.m_materialIndex = 0;
    segment.m_matrixIndex = -1;
    segment.m_primitiveType = kTriangleList;
    if (segment.m_skinBones.resize(joints) != Zizuz::ZE_RESULT_NO_ERROR ||
        segment.m_vertexData.resize(1) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t n = 0; n < joints; ++n) {
        // Every joint of the rig gets a slot, with or without boxes, and slot and joint have the
        // same number; bodyVertices relies on this.
        segment.m_skinBones[n] = {static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(n)};
    }
    auto& vertices = segment.m_vertexData[0];
    vertices.m_stride = kFigureVertexStride;
    // A fish of 12 boxes has 288 vertices, or 18432 bytes, and 432 indices. The offsets into both
    // buffers are 0, as this segment is the only one in them.
    vertices.m_elementCount = corners;
    vertices.m_dataSize = kFigureVertexStride * corners;
    vertices.m_offsetInVertexBuffer = 0;
    if (Zizuz::PGeometry::resizeVertexStreams(vertices.m_streams, 5) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Float data types: components - 1.
    const struct {
        std::uint32_t offset;
        Zizuz::PGeometry::PRenderDataType* meaning;
        std::uint8_t type;
    } streams[] = {{0, &Zizuz::PGeometry::g_renderDataTypeVertex, 2},
                   {12, &Zizuz::PGeometry::g_renderDataTypeNormal, 2},
                   {24, &Zizuz::PGeometry::g_renderDataTypeST, 1},
                   {32, &Zizuz::PGeometry::g_renderDataTypeSkinIndices, 3},
                   {48, &Zizuz::PGeometry::g_renderDataTypeSkinWeights, 3}};
    // The offsets are running sums of 3, 3, 2, 4 and 4 floats. The count of 5 has to match the
    // resize above.
    for (std::uint32_t n = 0; n < 5; ++n) {
        vertices.m_streams[n].m_offset = streams[n].offset;
        vertices.m_streams[n].m_renderDataType = streams[n].meaning;
        vertices.m_streams[n].m_type = streams[n].type;
        vertices.m_streams[n].m_streamSet = 0;
    }
    auto& index = segment.m_indexData;
    index.m_type = Zizuz::PGeometry::PIndexDataBlockBase::kIndex16;
    index.m_elementCount = indices;
    index.m_minimumIndex = 0;
    // The boxes use every corner from 0 up, so the last one is the highest index. The rig needs at
    // least one box, since corners is unsigned.
    index.m_maximumIndex = corners - 1;
    index.m_dataSize = indices * 2;
    index.m_offsetInIndexBuffer = 0;
    return true;
}

// The mesh's joints as the rig has them: names, parents, the rest pose's
// local matrices and the inverse of each joint's rest place.
bool fillJoints(PMesh& mesh, const FigureRig& rig) {
    const auto joints = static_cast<std::uint32_t>(rig.joints.size());
    // All four arrays go by the rig's joint numbers, the same ones the skin slots use.
    if (mesh.m_defaultPose.resize(joints) != Zizuz::ZE_RESULT_NO_ERROR ||
        mesh.m_matrixNames.resize(joints) != Zizuz::ZE_RESULT_NO_ERROR ||
        mesh.m_matrixParents.resize(joints) != Zizuz::ZE_RESULT_NO_ERROR ||
        mesh.m_skeletonMatrices.resize(joints) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t n = 0; n < joints; ++n) {
        const FigureJoint& joint = rig.joints[n];
        float rest[3];
        rig.restPosition(static_cast<std::int32_t>(n), rest);
        // The pose is relative to the parent, while the skeleton matrix takes a vertex from model
        // space to the joint. Nothing is turned at rest, so negating the rest position is the
        // whole inverse. A person's head 1.44 up and 0.08 above its neck gets a pose of 0.08 and a
        // skeleton matrix of -1.44 on y.
        mesh.m_defaultPose[n] = Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(
            Zizuz::Math::Vector3(joint.offset[0], joint.offset[1], joint.offset[2])));
        mesh.m_skeletonMatrices[n] =
            Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(-rest[0], -rest[1], -rest[2])));
        mesh.m_matrixParents[n] = joint.parent;
        if (Zizuz::PString::assign(mesh.m_matrixNames[n].m_buffer, joint.name.c_str()) != Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
    }
    return true;
}

// Moves the node along y only. A null parent leaves it unattached, as for the root; a null result
// means the node could not be made.
PNode* plainNode(PCluster& cluster, const char* name, PNode* parent, float height) {
    auto* node = ZizuzTools::make<PNode>(cluster);
    if (node == nullptr) {
        return nullptr;
    }
    node->setName(name);
    node->m_localMatrix = Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(0.0f, height, 0.0f)));
    if (parent != nullptr) {
        parent->addChild(*node);
    }
    return node;
}

// A locator: a node at the place under the parent showing an instance of
// the empty mesh (nothing drawn, but a place the model's tree keeps).
bool addLocator(PCluster& cluster, PMesh& empty, PNode& parent, const char* name, float height, float x = 0.0f,
                float z = 0.0f) {
    PMeshInstance* instance = ZizuzTools::buildInstance(cluster, &empty);
    if (instance == nullptr) {
        return false;
    }
    instance->m_renderPassAttr = 0;
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    const float half[3] = {0.05f, 0.05f, 0.05f};
    PNode* node = addInstanceNode(cluster, parent, name, *instance, centre, half);
    if (node == nullptr) {
        return false;
    }
    // The locator's place goes into its node's matrix, which addInstanceNode has to make first.
    node->m_localMatrix = Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(x, height, z)));
    return true;
}

bool buildFigure(PCluster& cluster, const FigureRig& rig) {
    FigureMaterial material;
    // The joint count is tested before anything is built: the vertex program has no slots beyond
    // kFigureBoneSlots. The texture starts at 4 x 4 and must be given the palette's size to match
    // the image figureModelCluster writes.
    if (rig.joints.empty() || rig.joints.size() > kFigureBoneSlots || !buildFigureMaterial(cluster, material) ||
        material.m_texture->setDimensions(kFigurePaletteSize, kFigurePaletteSize,
                                          Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0) !=
            Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    auto* mesh = ZizuzTools::make<PMesh>(cluster);
    // One mesh without segments serves the instances of all the locators.
    auto* empty = ZizuzTools::make<PMesh>(cluster);
    Zizuz::PRendering::PMaterial* materials[] = {material.m_material};
    if (mesh == nullptr || empty == nullptr || mesh->m_meshSegments.resize(1) != Zizuz::ZE_RESULT_NO_ERROR ||
        !fillBodySegment(mesh->m_meshSegments[0], rig) || !fillJoints(*mesh, rig) ||
        !ZizuzTools::setMeshMaterials(*mesh, materials, 1)) {
        return false;
    }
    PMeshInstance* body = ZizuzTools::buildInstance(cluster, mesh);
    PNode* root = plainNode(cluster, "Root", nullptr, 0.0f);
    if (body == nullptr || root == nullptr) {
        return false;
    }
    // The bounds hold every pose: a reach beyond the figure on every side.
    const float reach = 0.5f * rig.height;
    // For a person of 1.64 the box runs from y -0.3 to 1.94 and 1.02 to each side.
    const float centre[3] = {0.0f, 0.5f * rig.height, 0.0f};
    const float half[3] = {reach + 0.2f, 0.5f * rig.height + 0.3f, reach + 0.2f};
    PNode* head = plainNode(cluster, "Head", root, rig.head);
    // The order of the tests matters: head is checked before it is dereferenced, and the first
    // failure ends the chain. NODE_HEAD has height 0 because its parent already stands at
    // rig.head; the others hang from the root at their own heights. A rig without locators of its
    // own passes the last test.
    return addInstanceNode(cluster, *root, "Body", *body, centre, half) != nullptr && head != nullptr &&
           addLocator(cluster, *empty, *head, "NODE_HEAD", 0.0f) &&
           addLocator(cluster, *empty, *root, "NODE_NECK", rig.neck) &&
           addLocator(cluster, *empty, *root, "NODE_CENTER", rig.centre) &&
           addLocator(cluster, *empty, *root, "NODE_EMOTION", rig.emotion) &&
           std::all_of(rig.locators.begin(), rig.locators.end(), [&](const FigureLocator& locator) {
               return addLocator(cluster, *empty, *root, locator.name.c_str(), locator.at[1], locator.at[0],
                                 locator.at[2]);
           });
}

}  // namespace

// Twelve triangles a box: a person of 31 boxes has 372.
std::uint32_t figureTriangleCount(const FigureRig& rig) {
    return static_cast<std::uint32_t>(rig.boxes.size()) * kBoxIndices / 3;
}

// The problems list may be null. On failure the half-built cluster goes away with the call and
// nothing of it is written.
Bytes figureModelCluster(const FigureRig& rig, const std::uint32_t (&palette)[kFigureColourCount],
                         std::vector<std::string>* problems) {
    PCluster cluster;
    if (!buildFigure(cluster, rig)) {
        if (problems != nullptr) {
            problems->push_back("the figure's objects cannot be made");
        }
        return {};
    }
    ZizuzTools::ClusterWriter writer;
    ZizuzTools::ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    const std::vector<std::string> found = graph.finish();
    // A single problem found in the object graph withholds the whole cluster.
    if (!found.empty()) {
        if (problems != nullptr) {
            problems->insert(problems->end(), found.begin(), found.end());
        }
        return {};
    }
    // The buffers must come from the same rig as the objects above, since the segment's counts and
    // the bone numbers were taken from it.
    writer.m_vertexData = bodyVertices(rig);
    writer.m_indexData = bodyIndices(rig);
    writer.m_textureImages = {figurePalette(palette).rgba};
    return writer.write(ZizuzTools::ByteOrder::kLittle);
}

Bytes figureModelPackage(const std::string& asset, const FigureRig& rig,
                         const std::uint32_t (&palette)[kFigureColourCount], std::vector<std::string>* problems) {
    Bytes cluster = figureModelCluster(rig, palette, problems);
    // The reasons are already in problems, so only the empty result is passed on.
    if (cluster.empty()) {
        return {};
    }
    // Cluster paths are shared between packages by name: each its own.
    const std::string file = asset + "_figure.scene.clu";
    // The index gives the path under data/chr/D3D11, while the package's entry has the bare file
    // name; both are made from one string so that they match.
    const std::vector<PkgTool::IndexAsset> assets = {{asset, {{"data/chr/D3D11/" + file, "p_scene"}}}};
    return PkgTool::writePackage({{file, std::move(cluster), PkgTool::Method::Zstd}, PkgTool::assetIndexEntry(assets)});
}

Bytes figureMotionPackage(const std::string& packageName, const FigureRig& rig, std::vector<std::string>* problems) {
    // Assets are named by the part before the last underscore: "demo_npc_mot" gives
    // "demo_npc_CLIP_" and the clip's name. A name without an underscore is used whole.
    const std::size_t cut = packageName.rfind('_');
    const std::string prefix = cut == std::string::npos ? packageName : packageName.substr(0, cut);
    std::vector<PkgTool::Entry> entries;
    std::vector<PkgTool::IndexAsset> assets;
    for (const FigureClip& clip : kFigureClips) {
        // A new cluster for each clip, so that a file holds the objects of one clip alone.
        PCluster cluster;
        if (!buildFigureClip(cluster, rig, clip)) {
            if (problems != nullptr) {
                problems->push_back(std::string("the clip ") + clip.name + " cannot be made");
            }
            return {};
        }
        const std::string file = packageName + "_" + clip.name + ".scene.clu";
        entries.push_back(
            {file, ZizuzTools::writeObjectGraph(cluster, ZizuzTools::ByteOrder::kLittle, problems), PkgTool::Method::Zstd});
        assets.push_back({prefix + "_CLIP_" + clip.name, {{"data/chr/D3D11/" + file, "p_scene"}}});
    }
    entries.push_back(PkgTool::assetIndexEntry(assets));
    return PkgTool::writePackage(entries);
}

std::string figureSettings(const FigureRig& rig) {
    InfTool::Document settings;
    settings.add("chr_head_type").attr("type", "HEAD_JOINT_Z");
    // Only a person gets foot IK. The beast and the flyer have joints of the same names but are
    // left with the head entry.
    if (rig.kind == FigureKind::kPerson) {
        for (const char* side : {"Left", "Right"}) {
            const std::string foot = std::string(side) + "Foot";
            // These names must be those personRig gives its joints; the chain runs from the hip's
            // joint through the knee to the foot.
            settings.add("ik_joint").attr("goalName", foot).attr("rootName", std::string(side) + "UpLeg");
            // Standing, the hip bends ahead first, so that a foot raised
            // onto a step takes a bent knee (a straight leg has no bend to
            // find).
            settings.add("foot_ik").attr("type", "LEG").attr("name", foot).attr("forceAngle", {-30.0, 0.0, 0.0});
        }
    }
    return InfTool::writeDocument(settings);
}

// Shares the "_figure" ending with the model's file name.
std::string figureSettingsPath(const std::string& asset) { return "data/chr/" + asset + "_figure.inf"; }

}  // namespace DemoTool
