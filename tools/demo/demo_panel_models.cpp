/*
 * Builds models out of cuboid blocks on named nodes and packs them, along with covers, member
 * pictures and sheets, into package files. boardKitModels collects the models; each comes from
 * uiBlocksCluster, either through blockModel for a single block or from the board's table of
 * parts. buildDemoPanelAssets then wraps every cluster in its own package and sends the pictures
 * through addPicturePackage. An empty cluster means that building failed, and it is only tested
 * there, when the models are packed.
 */
#include "tools/demo/demo_panel_models.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <utility>

#include "engine/core/cluster.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/texture_format.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tools/cluster/draw_fixture.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/cluster/pass_building.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_hinged_model.h"
#include "tools/demo/demo_note_pages.h"
#include "tools/demo/demo_panel_sheets.h"

namespace DemoTool {
namespace {

// The kit's colours: each model is drawn in one of them.
constexpr std::uint32_t kColours[8] = {0xFF506070u, 0xFFE0C040u, 0xFF60C0E0u, 0xFFC050A0u,
                                       0xFF40C060u, 0xFFE06040u, 0xFFF0F0F0u, 0xFF8060E0u};

// The middle of one cell in a row of eight, as a share of the row's width: colour 2 gives 2.5 / 8
// = 0.3125, half a cell from either neighbour.
constexpr float point(std::uint32_t colour) { return (static_cast<float>(colour) + 0.5f) / 8.0f; }

constexpr std::uint32_t kPlateColour = 0;
constexpr std::uint32_t kCoreColour = 1;
constexpr std::uint32_t kSlotColour = 2;
constexpr std::uint32_t kGemColour = 3;
constexpr std::uint32_t kLineColour = 4;
constexpr std::uint32_t kDisplayColour = 5;
constexpr std::uint32_t kCursorColour = 6;

// The sizes hx, hy and hz are half extents, so the plate's 1.2 makes it 2.4 wide. The colour's
// point is used for both coordinate pairs.
constexpr HingedPart part(const char* node, float x, float y, float z, float hx, float hy, float hz,
                          std::uint32_t colour, bool onHinge = true) {
    return {node, {x, y, z}, {hx, hy, hz}, {point(colour), 0.5f}, {point(colour), 0.5f}, onHinge};
}

// The slots' places on the plate, slot1-slot7; the cores sit either side
// of the centre.
constexpr float kSlotPlaces[7][2] = {{-0.9f, -0.6f}, {-0.3f, -0.9f}, {0.3f, -0.9f}, {0.9f, -0.6f},
                                     {0.9f, 0.6f},   {0.0f, 0.9f},   {-0.9f, 0.6f}};

// The bar sits at the mean of its two ends: line8, from slot 1 to slot 2, lands at x = (-0.9 -
// 0.3) / 2 = -0.6 and z = (-0.6 - 0.9) / 2 = -0.75. The slot numbers start at 1, hence the - 1 in
// each lookup. As the board's table is constexpr, a number out of range there fails to compile.
constexpr HingedPart lineBar(const char* node, std::uint32_t from, std::int32_t to) {
    // A bar halfway between board slot "from" (1-7) and "to" (1-7, or 0 the
    // centre).
    const float x0 = kSlotPlaces[from - 1][0];
    const float z0 = kSlotPlaces[from - 1][1];
    const float x1 = to == 0 ? 0.0f : kSlotPlaces[to - 1][0];
    const float z1 = to == 0 ? 0.0f : kSlotPlaces[to - 1][1];
    return part(node, (x0 + x1) * 0.5f, 0.07f, (z0 + z1) * 0.5f, 0.04f, 0.02f, 0.04f, kLineColour);
}

// Heights are set to stack: the plate's top is at 0.05, cores and slots span 0.05 to 0.15, and the
// line bars 0.05 to 0.09, so all of these rest on the plate.
constexpr HingedPart kBoardParts[] = {
    part("Plate", 0.0f, 0.0f, 0.0f, 1.2f, 0.05f, 1.2f, kPlateColour, false),
    part("Core1", -0.3f, 0.1f, 0.0f, 0.1f, 0.05f, 0.1f, kCoreColour),
    part("Core2", 0.3f, 0.1f, 0.0f, 0.1f, 0.05f, 0.1f, kCoreColour),
    part("slot1", kSlotPlaces[0][0], 0.1f, kSlotPlaces[0][1], 0.08f, 0.05f, 0.08f, kSlotColour),
    part("slot2", kSlotPlaces[1][0], 0.1f, kSlotPlaces[1][1], 0.08f, 0.05f, 0.08f, kSlotColour),
    part("slot3", kSlotPlaces[2][0], 0.1f, kSlotPlaces[2][1], 0.08f, 0.05f, 0.08f, kSlotColour),
    part("slot4", kSlotPlaces[3][0], 0.1f, kSlotPlaces[3][1], 0.08f, 0.05f, 0.08f, kSlotColour),
    part("slot5", kSlotPlaces[4][0], 0.1f, kSlotPlaces[4][1], 0.08f, 0.05f, 0.08f, kSlotColour),
    part("slot6", kSlotPlaces[5][0], 0.1f, kSlotPlaces[5][1], 0.08f, 0.05f, 0.08f, kSlotColour),
    part("slot7", kSlotPlaces[6][0], 0.1f, kSlotPlaces[6][1], 0.08f, 0.05f, 0.08f, kSlotColour),
    // Lines 1-7 run from a slot to the centre, 8-13 from a slot to the next.
    lineBar("line1", 1, 0), lineBar("line2", 2, 0), lineBar("line3", 3, 0), lineBar("line4", 4, 0),
    lineBar("line5", 5, 0), lineBar("line6", 6, 0), lineBar("line7", 7, 0), lineBar("line8", 1, 2),
    lineBar("line9", 2, 3), lineBar("line10", 3, 4), lineBar("line11", 4, 5), lineBar("line12", 5, 6),
    lineBar("line13", 6, 7),
    part("display", 0.0f, 0.12f, 0.3f, 0.15f, 0.02f, 0.05f, kDisplayColour),
};
// The board's cover material.
constexpr float kCoverMaterialId = 10.0f;

Bytes uiBlocksCluster(std::span<const HingedPart> blocks, std::uint32_t colour, float materialId);

// A model of one block on its node, standing on the node it is set into.
Bytes blockModel(const char* node, float hx, float hy, float hz, std::uint32_t colour) {
    // The centre is raised by the half height, so the block's underside is at 0: a gem with hy 0.1
    // reaches from 0 to 0.2.
    const HingedPart parts[] = {part(node, 0.0f, hy, 0.0f, hx, hy, hz, colour)};
    return uiBlocksCluster(parts, kColours[colour % 8], 0.0f);
}

// A model the UI's 3D pass draws: cuboid blocks on named nodes under
// "Root", drawn in "PortraitOpaque" in one colour (its texture's) tinted by
// the object's, its material of the game material id (0 none) whose
// "DiffuseMapSampler" a cover replaces.
Bytes uiBlocksCluster(std::span<const HingedPart> blocks, std::uint32_t colour, float materialId) {
    using Zizuz::PScene::PNode;
    Zizuz::PCluster cluster;
    ZizuzTools::DrawFixture fixture;
    ZizuzTools::DrawEffectOptions options;
    options.m_passName = "PortraitOpaque";
    options.m_nodeColour = true;
    options.m_textureName = "DiffuseMapSampler";
    options.m_gameMaterialId = materialId;
    // The effect comes first because it fills the fixture whose variant, material and texture are
    // used from here on.
    if (!ZizuzTools::buildDrawEffect(cluster, fixture, options) ||
        !ZizuzTools::attachClusterDrawPrograms(cluster, fixture, false)) {
        return {};
    }
    // Clears the cull bits alone; the rest of the pass's state stays as the fixture made it.
    fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0].m_passes[0].m_state.m_importantState &=
        ~ZizuzTools::kPassStateCull;
    fixture.m_material->setParameterVector4("DiffuseColour", Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    constexpr std::uint32_t kSide = 4;
    // The size has to match the texels filled in near the end, which is why both use kSide.
    if (fixture.m_texture->setDimensions(kSide, kSide, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0) !=
        Zizuz::ZE_RESULT_NO_ERROR) {
        return {};
    }
    // One cube mesh serves every block; each block gets its own instance and its size from its
    // node's matrix.
    Zizuz::PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(cluster, fixture);
    auto* root = ZizuzTools::make<PNode>(cluster);
    if (mesh == nullptr || root == nullptr) {
        return {};
    }
    root->setName("Root");
    for (const HingedPart& block : blocks) {
        // The named node stands at the block's centre unscaled, so that what
        // hangs there keeps its size; the block's cube (spanning -1 to 1) is
        // its child, scaled by the half extents.
        auto* node = ZizuzTools::make<PNode>(cluster);
        auto* shape = ZizuzTools::make<PNode>(cluster);
        Zizuz::PRendering::PMeshInstance* instance = ZizuzTools::buildInstance(cluster, mesh);
        if (node == nullptr || shape == nullptr || instance == nullptr ||
            !ZizuzTools::attachCubeBounds(cluster, *instance)) {
            return {};
        }
        node->setName(block.node);
        node->m_localMatrix = Zizuz::PMatrix4(
            Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(block.centre[0], block.centre[1], block.centre[2])));
        // The suffix keeps the child's name apart from the named node's, so the plain name belongs
        // to one node only.
        shape->setName((std::string(block.node) + "_shape").c_str());
        shape->m_localMatrix =
            Zizuz::PMatrix4(Zizuz::Math::Matrix4::scale(Zizuz::Math::Vector3(block.half[0], block.half[1], block.half[2])));
        root->addChild(*node);
        node->addChild(*shape);
        // The instance goes with the scaled child, not with the named node, so the cube is drawn
        // at the block's size.
        shape->m_worldMatrix = instance->m_localToWorldMatrix;
    }
    ZizuzTools::ClusterWriter writer;
    ZizuzTools::ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    // finish() reports problems in what it returns. It must have run before writer.write below,
    // since the graph puts its objects into that writer.
    if (!graph.finish().empty()) {
        return {};
    }
    // The mesh's vertices and indices travel beside the objects, as raw data in the writer. Their
    // sizes come from the fixture's constants, which describe the same cube as buildCubeMesh.
    std::vector<std::uint8_t> vertices(ZizuzTools::kDrawFixtureVertexStride * ZizuzTools::kDrawFixtureCubeVertices);
    std::vector<std::uint16_t> indices(ZizuzTools::kDrawFixtureCubeIndices);
    ZizuzTools::writeCubeGeometry(vertices.data(), indices.data());
    // Each triangle turned round: the outer faces wind counter-clockwise.
    for (std::size_t n = 0; n + 2 < indices.size(); n += 3) {
        // Swapping two corners reverses the winding and keeps the triangle: (0, 1, 2) becomes (0,
        // 2, 1).
        std::swap(indices[n + 1], indices[n + 2]);
    }
    writer.m_vertexData = std::move(vertices);
    // The writer holds bytes, not numbers, so each index takes two.
    writer.m_indexData.resize(indices.size() * sizeof(std::uint16_t));
    std::memcpy(writer.m_indexData.data(), indices.data(), writer.m_indexData.size());
    Picture texels(kSide, kSide);
    texels.fill(colour);
    writer.m_textureImages = {texels.rgba};
    return writer.write(ZizuzTools::ByteOrder::kLittle);
}

// One name serves as the asset's symbol, the stem of the entry inside the package and the stem of
// the file, so a loader's name for a picture has to match all three.
void addPicturePackage(std::vector<DemoFile>& files, const std::string& name, const Picture& picture) {
    DemoPackage package;
    package.add(name, name + ".tex.clu", "p_texture", textureCluster(picture), PkgTool::Method::Lz4);
    files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
}

// The format must hold exactly one unsigned conversion, since n is the only argument:
// "I_3D_MQUARTZ%02u" with 2 gives I_3D_MQUARTZ02. snprintf cuts names longer than 31 characters.
std::string numbered(const char* format, std::uint32_t n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

// The whole board has one colour, passed here; from each part uiBlocksCluster takes the name,
// centre and half extents.
Bytes boardModelCluster() { return uiBlocksCluster(kBoardParts, kColours[kPlateColour], kCoverMaterialId); }

Bytes quartzModelCluster() { return blockModel("Gem", 0.06f, 0.1f, 0.06f, kGemColour); }

// The result holds 30 models: board, cursor, 7 lines, 8 slots, 10 quartz and 3 master quartz. A
// model that could not be built stays in the list with an empty cluster, so that the caller can
// name it.
std::vector<BoardKitModel> boardKitModels() {
    std::vector<BoardKitModel> models;
    models.push_back({kDemoBoardAsset, boardModelCluster()});
    models.push_back({"I_3D_CURSOR", blockModel("Frame", 0.12f, 0.01f, 0.12f, kCursorColour)});
    // Lines are numbered from 1, the kinds below from 0.
    for (std::uint32_t n = 1; n <= kDemoBoardLines; ++n) {
        models.push_back({numbered("I_3D_TEL_LINE%u", n), blockModel("Bar", 0.03f, 0.01f, 0.25f, kLineColour)});
    }
    for (std::uint32_t n = 0; n < kDemoSlotKinds; ++n) {
        // Colours start one further on, so slot 7 wraps round to colour 0.
        models.push_back({numbered("I_3D_TEL_SLOT%u", n), blockModel("Ring", 0.09f, 0.01f, 0.09f, (n + 1) % 8)});
    }
    for (std::uint32_t n = 0; n < kDemoQuartzKinds; ++n) {
        // Number 8 is the sealed quartz, with the gem colour 3 where n % 8 would give 0. Its block
        // has the same size as the others, and number 9 wraps to colour 1.
        models.push_back({numbered("I_3D_QUARTZ%u", n),
                          n == 8 ? quartzModelCluster() : blockModel("Gem", 0.06f, 0.1f, 0.06f, n % 8)});
    }
    for (std::uint32_t n = 0; n < kDemoMasterModels; ++n) {
        models.push_back({numbered("I_3D_MQUARTZ%02u", n), blockModel("Gem", 0.09f, 0.12f, 0.09f, (n + 4) % 8)});
    }
    return models;
}

Picture boardCoverPicture(std::uint32_t n) {
    Picture picture(4, 4);
    picture.fill(n == 0 ? 0xFF305080u : 0xFF803040u);
    return picture;
}

// Stops at the first model that is empty and names it. Packages added before that stay in files,
// so a caller that gets false should not take the list as complete.
bool buildDemoPanelAssets(std::vector<DemoFile>& files, std::string* problem) {
    for (const BoardKitModel& model : boardKitModels()) {
        if (model.cluster.empty()) {
            if (problem != nullptr) {
                *problem = "the model " + model.asset;
            }
            return false;
        }
        DemoPackage package;
        package.add(model.asset, model.asset + ".scene.clu", "p_scene", model.cluster, PkgTool::Method::Zstd);
        files.push_back({std::string(kDemoAssetFolder) + model.asset + ".pkg", package.write()});
    }
    for (std::uint32_t n = 0; n < kDemoCovers; ++n) {
        addPicturePackage(files, numbered("I_3D_TEL_C%03u", n), boardCoverPicture(n));
    }
    // Member pictures count from 1 and pad to three digits, I_SRAID001 to I_SRAID003.
    for (std::uint32_t n = 1; n <= kDemoRaidPictures; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "I_SRAID%03u", n);
        addPicturePackage(files, name, raidMemberPicture(n));
    }
    addPicturePackage(files, kNoteSheet, noteSheetPicture());
    // The pages bring their own names, and each becomes a package of its own.
    for (const auto& [name, picture] : notePagePictures()) {
        addPicturePackage(files, name, picture);
    }
    addPicturePackage(files, kMissionSheet, missionSheetPicture());
    return true;
}

}  // namespace DemoTool
