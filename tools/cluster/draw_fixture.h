// The drawing fixture: live objects for drawing mesh instances. One effect
// without context switches (a single context variant) whose variant has a
// material layout of a colour, a texture and a sampler, a transform block of
// the model-view-projection and model matrices (and, for skinned meshes,
// the bone matrices and palette), and an "Opaque" pass data with an object
// block of the ambient colour and two vertex streams. Meshes: a textured
// cube (24 vertices, 36 16-bit indices), a 2-bone 3-segment skinned mesh,
// meshes of many segments and of many matrices.
#pragma once

#include <cstdint>

#include "engine/d3d11/shader_program_d3d11.h"

namespace Zizuz {
class PCluster;
namespace PGeometry {
class PMesh;
}
namespace PRendering {
class PEffectVariant;
class PMaterial;
class PMeshInstance;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {

constexpr std::uint32_t kDrawFixtureCubeVertices = 24;
constexpr std::uint32_t kDrawFixtureCubeIndices = 36;
constexpr std::uint32_t kDrawFixtureVertexStride = 32;
// Bone matrices the transform block holds (4 x 4 each).
constexpr std::uint32_t kDrawFixtureBoneSlots = 8;

// Offsets of the layouts.
namespace DrawFixtureLayout {
constexpr std::uint32_t kMaterialColour = 32;
constexpr std::uint32_t kMaterialTexture = 48;
constexpr std::uint32_t kMaterialSampler = 72;
constexpr std::uint32_t kMaterialBytes = 96;
// "GameMaterialID" after the others, where the effect has one.
constexpr std::uint32_t kMaterialGameId = 96;
constexpr std::uint32_t kMaterialBytesWithId = 112;
constexpr std::uint32_t kModelViewProjection = 16;
constexpr std::uint32_t kModel = 80;
constexpr std::uint32_t kBoneMatrices = 144;
constexpr std::uint32_t kBonePalette = kBoneMatrices + 64 * kDrawFixtureBoneSlots;
constexpr std::uint32_t kTransformBytes = kBonePalette + 32;
constexpr std::uint32_t kObjectAmbient = 16;
constexpr std::uint32_t kObjectPosition = 32;
constexpr std::uint32_t kObjectTexCoord = 56;
constexpr std::uint32_t kObjectBytes = 80;
}  // namespace DrawFixtureLayout

struct DrawFixture {
    Zizuz::PRendering::PEffectVariant* m_variant = nullptr;
    Zizuz::PRendering::PMaterial* m_material = nullptr;
    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
    bool m_nodeColour = false;
    // The material's texture parameter; the game's objects change a
    // material's texture by the name "DiffuseMapSampler".
    const char* m_textureName = "DiffuseTexture";
    // Nonzero: the material has this "GameMaterialID", by which objects pick
    // the materials whose texture they change.
    float m_gameMaterialId = 0.0f;
};

struct DrawEffectOptions {
    // The bucket the effect's one pass draws in.
    const char* m_passName = "Opaque";
    // The object block's colour is "nodeMaterialDiffuse", the instance's
    // colour draw parameter, instead of the ambient colour, and the pass
    // blends by its alpha.
    bool m_nodeColour = false;
    // The material's texture parameter; the game's objects change a
    // material's texture by the name "DiffuseMapSampler".
    const char* m_textureName = "DiffuseTexture";
    // Nonzero: the material has this "GameMaterialID", by which objects pick
    // the materials whose texture they change.
    float m_gameMaterialId = 0.0f;
    // A second pass in "Shadow", as a character's effect has, so that the
    // instances cast into the shadow map: the same vertex program and
    // tables, depth alone written.
    bool m_shadowPass = false;
};

// The effect, its variant and a material with its texture (4 x 4 "RGBA8");
// false when an object cannot be made. Needs the rendering module.
bool buildDrawEffect(Zizuz::PCluster& cluster, DrawFixture& fixture, const DrawEffectOptions& options = {});

// A mesh of segments cube segments over the fixture's material, with
// matrices pose matrices (a chain, each the child of the one before) and no
// bones; segment i is placed by matrix i - 1 when it has one.
Zizuz::PGeometry::PMesh* buildCubeMesh(Zizuz::PCluster& cluster, const DrawFixture& fixture, std::uint32_t segments = 1,
                                       std::uint32_t matrices = 0);
// Two bones (a root and its child, 1 unit apart on y) and three segments:
// the first skinned by both bones, the second by bone 1 only, the third by
// none.
Zizuz::PGeometry::PMesh* buildSkinnedMesh(Zizuz::PCluster& cluster, const DrawFixture& fixture);
// The cube's geometry for a device: 24 vertices of kDrawFixtureVertexStride
// bytes (position, outward normal, texture coordinate) on a cube of edge 2
// about the origin, each face covering the texture once with v = 0 at its
// top, and 36 indices, two triangles a face, clockwise seen from outside.
void writeCubeGeometry(std::uint8_t* vertices, std::uint16_t* indices);
// Gives the mesh these default materials (copied pointers); segments pick
// theirs by m_materialIndex. False without memory.
bool setMeshMaterials(Zizuz::PGeometry::PMesh& mesh, Zizuz::PRendering::PMaterial* const* materials, std::uint32_t count);
// An instance of the mesh placed at (x, y, z), in every pass (attribute
// word all ones).
Zizuz::PRendering::PMeshInstance* buildInstance(Zizuz::PCluster& cluster, Zizuz::PGeometry::PMesh* mesh, float x = 0.0f,
                                                float y = 0.0f, float z = 0.0f);
// New bounds of the instance, placed with it, around the cube's extent
// (-1 to 1 on each axis): the view test culls the drawn cube by them. False
// without memory.
bool attachCubeBounds(Zizuz::PCluster& cluster, Zizuz::PRendering::PMeshInstance& instance);

// The cube pass's programs, compiled at build time from the HLSL of
// tools/cluster/shaders to SPIR-V. They outlive the pass that points at them.
struct DrawFixturePrograms {
    Zizuz::PRendering::PShaderVertexProgram m_vertex;
    Zizuz::PRendering::PShaderFragmentProgram m_fragment;
    // The shadow pass's, when the effect has one.
    Zizuz::PRendering::PShaderFragmentProgram m_depthFragment;
};

// Gives the fixture's pass the programs and the location tables their
// constant buffers are packed by. Vertex: level 2's model-view-projection
// at byte 0, transposed on upload; streams POSITION and TEXCOORD0 from the
// object block's records, input slots 0 and 1. Fragment: level 1's colour
// at byte 0, level 3's ambient colour at byte 16, level 1's texture at t0
// and sampler at s0 (with the node colour the colour draw parameter at byte
// 16). The pass owns its depth test and writes (less or equal), its culling
// (back faces) and its colour writes (all channels); with the node colour
// also its blending (source alpha over the target). An effect with the
// shadow pass gets it filled too (the same vertex program and tables, the
// depth program; depth test and writes its own, culling the caller's).
// With bones 1 or 2 the vertex program also takes the bone matrices at
// byte 64 and moves each position by that many of the segment's bones (two
// blend by height); it expects the instance at the origin. False for more
// bones or when an array cannot be made.
bool attachDrawPrograms(const DrawFixture& fixture, DrawFixturePrograms& programs, std::uint32_t bones = 0);
// The plain programs made in the cluster, so that a cluster file written
// from it carries them; false when an object cannot be made. Unlit, the
// fragment program's ambient colour is the material colour too, so a scene
// without lights shows the texture tinted by the material alone.
bool attachClusterDrawPrograms(Zizuz::PCluster& cluster, const DrawFixture& fixture, bool unlit = false);

}  // namespace ZizuzTools
