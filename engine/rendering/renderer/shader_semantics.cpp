// The semantic table and the code sets.
#include "engine/rendering/renderer/shader_semantics.h"

#include <cstring>

#include "engine/rendering/shader_definitions.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Translates semantic names into numeric codes and counts the definitions whose code stands for a
// counted resource. findShaderSemantic walks this table from the top until the entry with a null
// name, which therefore has to stay last. Several names may share a code: shadowMap and
// shadowMapSplit0 both give 218, and lightDiffuseMap0 to lightDiffuseMap7 all give 224, so the
// number in such a name cannot be recovered from the code. Codes 0 to 56 are the ones the
// scene-constant pool fills, except that 29 has no name here.
constexpr PShaderSemantic kSemantics[] = {
    {"eyeDirectionWS", 0},
    {"eyePositionWS", 1},
    {"projection", 2},
    {"projectioni", 3},
    {"view", 4},
    {"viewi", 5},
    {"viewit", 6},
    {"viewprojection", 7},
    {"cameraNearFar", 8},
    {"cameraNearTimesFar", 9},
    {"cameraFarMinusNear", 10},
    {"cameraFarMinusNearI", 11},
    {"cameraAspectRatio", 12},
    {"viewportWidthHeight", 13},
    {"viewportWidthHeightInv", 14},
    {"screenWidthHeight", 15},
    {"screenWidthHeightInv", 16},
    {"time", 17},
    {"ditherNoiseTexture", 18},
    {"SceneWideParameterConstantBuffer", 19},
    {"MultiSliceParameterConstantBuffer", 20},
    {"RWDeferredLightBuffer", 21},
    {"lowResDepthTexture", 22},
    {"PbrPreintegratedDFG", 23},
    {"viewprojectionprev", 24},
    {"projectionjitter", 25},
    {"ProjectionJitter", 25},
    {"projectionjitterprev", 26},
    {"ProjectionJitterPrev", 26},
    {"PbrLtcAmpTex", 27},
    {"PbrLtcMatTex", 28},
    {"globalTexcoordFactor", 30},
    {"fogRangeParameters", 31},
    {"fogColor", 32},
    {"fakeRimLightDir", 33},
    {"hemiSphereSkyColor", 34},
    {"hemiSphereGndColor", 35},
    {"hemiSphereAxis", 36},
    {"alphaTestDirection", 37},
    {"lightDirForChar", 38},
    {"globalMainLightClamp", 39},
    {"refractionTexture", 40},
    {"reflectionTexture", 41},
    {"depthTexture", 42},
    {"movieTexture", 43},
    {"userClipPlane", 44},
    {"globaledgeparameters", 45},
    {"heightFogRangeParameters", 46},
    {"heightFogColor", 47},
    {"additionalshadowoffset", 48},
    {"light1_positionAndCount", 49},
    {"light1_colorIntensity", 50},
    {"light1_attenuation", 51},
    {"light2_position", 52},
    {"light2_colorIntensity", 53},
    {"light2_attenuation", 54},
    {"viewportsizeparameters", 55},
    {"cameranearfarparameters", 56},
    {"constant", 64},
    {"color", 65},
    {"texture", 66},
    {"texture3d", 67},
    {"textureCube", 68},
    {"custom", 69},
    {"unknown", 70},
    {"sampler", 71},
    {"structuredBuffer", 72},
    {"rwStructuredBuffer", 73},
    {"constantBuffer", 74},
    {"byteAddressBuffer", 75},
    {"rwByteAddressBuffer", 76},
    {"rwtexture2d", 77},
    {"rwtexture3d", 78},
    {"DataBlock", 79},
    {"IndexDataBlock", 80},
    {"eyeDirectionOS", 128},
    {"eyePositionOS", 129},
    {"model", 130},
    {"modelview", 131},
    {"modelviewproj", 132},
    {"modeli", 133},
    {"modelviewi", 134},
    {"modelviewproji", 135},
    {"modelit", 136},
    {"modelviewit", 137},
    {"modelviewprojit", 138},
    {"modelt", 139},
    {"modelviewt", 140},
    {"modelviewprojt", 141},
    {"boneCount", 142},
    {"boneTransforms", 143},
    {"BoneTransformConstantBuffer", 144},
    {"PrevBoneTransformConstantBuffer", 145},
    {"modelviewprojprev", 146},
    {"globalAmbientColor", 192},
    {"lightColor", 193},
    {"lightIntensity", 194},
    {"lightColorIntensity", 195},
    {"lightAttenuation", 196},
    {"lightInnerConeAngle", 197},
    {"lightOuterConeAngle", 198},
    {"lightCosInnerConeAngle", 199},
    {"lightCosOuterConeAngle", 200},
    {"lightSpotAngles", 201},
    {"lightDirectionOS", 202},
    {"lightPositionOS", 203},
    {"lightDirectionWS", 204},
    {"lightPositionWS", 205},
    {"lightDirectionCS", 206},
    {"lightPositionCS", 207},
    {"combinedlightattenuationcoeff0", 208},
    {"combinedlightattenuationcoeff1", 209},
    {"combinedlightspotcoeff0", 210},
    {"combinedlightspotcoeff1", 211},
    {"shadowTransformSplit0", 212},
    {"shadowTransform", 212},
    {"shadowTransformSplit1", 213},
    {"shadowTransformSplit2", 214},
    {"shadowTransformSplit3", 215},
    {"shadowTransformArray", 216},
    {"shadowSplitDistances", 217},
    {"shadowMapSplit0", 218},
    {"shadowMap", 218},
    {"shadowMapSplit1", 219},
    {"shadowMapSplit2", 220},
    {"shadowMapSplit3", 221},
    {"lightSpecularMap", 222},
    {"lightSpecularMap0", 222},
    {"lightSpecularMap1", 222},
    {"lightSpecularMap2", 222},
    {"lightSpecularMap3", 222},
    {"lightSpecularMap4", 222},
    {"lightSpecularMap5", 222},
    {"lightSpecularMap6", 222},
    {"lightSpecularMap7", 222},
    {"lightSpecularMapRes", 223},
    {"lightDiffuseMap", 224},
    {"lightDiffuseMap0", 224},
    {"lightDiffuseMap1", 224},
    {"lightDiffuseMap2", 224},
    {"lightDiffuseMap3", 224},
    {"lightDiffuseMap4", 224},
    {"lightDiffuseMap5", 224},
    {"lightDiffuseMap6", 224},
    {"lightDiffuseMap7", 224},
    {"lightDiffuseBuffer0", 225},
    {"lightDiffuseBuffer1", 225},
    {"lightDiffuseBuffer2", 225},
    {"lightDiffuseBuffer3", 225},
    {"lightDiffuseBuffer4", 225},
    {"lightDiffuseBuffer5", 225},
    {"lightDiffuseBuffer6", 225},
    {"lightDiffuseBuffer7", 225},
    {"lightRadius", 226},
    {"lightHalfWidth", 227},
    {"lightHalfHeight", 228},
    {"lightHalfDepth", 229},
    {"lightLog2ProbeRes", 230},
    {"ObjectVertexPositionBuffer", 232},
    {"ObjectVertexNormalBuffer", 233},
    {"ObjectVertexColor0Buffer", 234},
    {"ObjectVertexTexCoord0Buffer", 235},
    {"ObjectVertexTexCoord1Buffer", 235},
    {"ObjectVertexTexCoord2Buffer", 235},
    {"ObjectVertexTexCoord3Buffer", 235},
    {"ObjectVertexTexCoord4Buffer", 235},
    {"ObjectVertexTexCoord5Buffer", 235},
    {"ObjectVertexTexCoord6Buffer", 235},
    {"ObjectVertexTexCoord7Buffer", 235},
    {"ObjectIndexBuffer", 236},
    {"lodBlendValue", 237},
    {"nodeEdgeParameters", 238},
    {"nodeMaterialDiffuse", 239},
    {"nodeMaterialEmission", 240},
    {"nodeMaterialMonotone", 241},
    {"nodeDitherParams", 242},
    {nullptr, 0},
};
// Stops the build when an entry is added or removed without adjusting the number. It checks the
// count only, so the position of the end entry and the codes themselves remain the editor's
// concern.
static_assert(sizeof(kSemantics) / sizeof(kSemantics[0]) == 177, "176 names and the end entry");

}  // namespace

// Hands out the table without a length; a caller walks it until m_name is null. The table is
// static, so the pointer stays valid and must not be freed.
const PShaderSemantic* getShaderSemantics() {
    return kSemantics;
}

// The return value tells whether the name was found. On false the code is left untouched, so a
// caller has to test the result before using it, and the pointer for the code must not be null.
// The pool's own names are a different set: EyeDirWS is not found here, while eyeDirectionWS gives
// the same code 0.
bool findShaderSemantic(const char* name, std::uint32_t* code) {
    if (name == nullptr) {
        return false;
    }
    for (const PShaderSemantic* entry = kSemantics; entry->m_name != nullptr; ++entry) {
        // The comparison is exact, including case. That is why projectionjitter and
        // ProjectionJitter are separate entries with code 25, while a spelling such as
        // Projectionjitter is not found.
        if (std::strcmp(entry->m_name, name) == 0) {
            *code = entry->m_code;
            return true;
        }
    }
    return false;
}

// Works on the codes alone and never looks at the names. An empty array gives 0, and two
// definitions with the same code count twice.
std::uint32_t countCountedResources(const PArray<PShaderParameterDefinition>& definitions) {
    std::uint32_t count = 0;
    for (const PShaderParameterDefinition& definition : definitions) {
        // isCountedResourceCode alone decides what counts, so a change to its set of codes changes
        // this total as well.
        count += isCountedResourceCode(definition.m_parameterType) ? 1 : 0;
    }
    return count;
}

}  // namespace PRendering
}  // namespace Zizuz
