/*
 * Holds the tables that materials share: the vertex streams, the definitions of the two matrices
 * in the transform block and the constants a vertex program takes from that block. The definitions
 * and constants use the same TransformBlock offsets, so they must change together.
 */
#include "tools/demo/demo_material_blocks.h"

#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/shader.h"
#include "tools/cluster/fixture_objects.h"

namespace DemoTool {

const std::array<ZizuzTools::ProgramStream, kMeshStreamCount>& meshStreams() {
    using namespace Zizuz;
    // Order matters: meshStreamsThen copies these into slots 0 to 2, so a material's own streams
    // start at 3.
    static const std::array<ZizuzTools::ProgramStream, kMeshStreamCount> streams = {{
        {"POSITION", &PGeometry::g_renderDataTypeVertex, "POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT},
        {"NORMAL", &PGeometry::g_renderDataTypeNormal, "NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT},
        {"TEXCOORD0", &PGeometry::g_renderDataTypeST, "TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT},
    }};
    return streams;
}

bool defineTransformBlock(Zizuz::PRendering::PShaderParameterDefinition* definitions) {
    // Needs room for two definitions; if the first fails, the second is left untouched.
    return ZizuzTools::defineParameter(definitions[0], "modelviewproj", 132, ZizuzTools::kDataMatrix4x4,
                                       TransformBlock::kModelViewProjection, 64) &&
           ZizuzTools::defineParameter(definitions[1], "model", 130, ZizuzTools::kDataMatrix4x4,
                                       TransformBlock::kModel, 64);
}

const std::array<ZizuzTools::LevelEntry, 2>& transformBlockConstants() {
    // The program's offsets are packed from 0, unlike the block's: model sits at 80 there but at
    // 64 here, ending at 128.
    static const std::array<ZizuzTools::LevelEntry, 2> entries = {{
        {ZizuzTools::kParameterLevelTransforms, TransformBlock::kModelViewProjection, 0, 64,
         ZizuzTools::kDataMatrix4x4},
        {ZizuzTools::kParameterLevelTransforms, TransformBlock::kModel, 64, 64, ZizuzTools::kDataMatrix4x4},
    }};
    return entries;
}

}  // namespace DemoTool
