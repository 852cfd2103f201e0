// The material snapshot, the object block and the pending-use walk.
#include "engine/rendering/renderer/parameter_binding.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/index_data_block.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/lighting/pbr_light_probe.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/light.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/renderer/default_resources.h"
#include "engine/rendering/renderer/log_once.h"
#include "engine/rendering/renderer/parameter_block.h"
#include "engine/rendering/renderer/render_instance_record.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/renderer/resource_counters.h"
#include "engine/rendering/renderer/shader_semantics.h"
#include "engine/rendering/renderer/transform_parameters.h"
#include "engine/rendering/renderer/stream_resolution.h"
#include "engine/rendering/renderer/scene_constants.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PRendering {
namespace {

using Math::Matrix4;
using Math::Vector4;

// A capture record starts with this fixed head: the kind at byte 0, the copy index at 4 and the
// sampler pointer at 8. The resource pointer follows at 16, so with 8-byte pointers a usable
// record has at least 24 bytes. The bounds checks and put helpers below all build on this layout.
constexpr std::uint32_t kRecordHeadBytes = 16;
// Stands in for the far plane of a split the shadow caster does not have.
constexpr float kNoSplitDistance = 100000.0f;
// Slack in radians, taken off the inner cone angle and added to the outer one, so a cone whose two
// angles are equal still gets a narrow band between them.
constexpr float kConeEpsilon = 1e-6f;

// One flag per message, so that one warning having been printed does not silence the other three.
// Each is tested last in its condition, after the case for warning is established.
PLogOnce g_splitTransformWarning;
PLogOnce g_missingShadowMapWarning;
PLogOnce g_missingDataBlockWarning;
PLogOnce g_missingIndexBlockWarning;

// The pointer of a capture record at a byte offset from its start.
template <class T>
T* pointerAt(const std::uint8_t* record, std::uint32_t offset) {
    // Copying the bytes avoids reading through a cast pointer, which would need the record to be
    // aligned and would break the aliasing rules. The same holds for the three helpers that
    // follow.
    T* value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}
template <class T>
void putPointer(std::uint8_t* record, std::uint32_t offset, T* value) {
    std::memcpy(record + offset, &value, sizeof value);
}
std::uint32_t wordAt(const std::uint8_t* record, std::uint32_t offset) {
    std::uint32_t value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}
void putWord(std::uint8_t* record, std::uint32_t offset, std::uint32_t value) {
    std::memcpy(record + offset, &value, sizeof value);
}

// A fresh record of a kind naming one resource (and no sampler).
void putRecord(std::uint8_t* slot, std::uint32_t bytes, std::uint32_t kind, void* resource, std::uint32_t copy = 0,
               PSamplerState* sampler = nullptr) {
    // Clearing the whole slot first removes whatever an earlier record left behind the resource
    // pointer, such as the second pointer that buffer records keep at byte 24. The writes below
    // reach byte 24 whatever the size given, so the slot must be at least that long.
    std::memset(slot, 0, bytes);
    putWord(slot, 0, kind);
    putWord(slot, 4, copy);
    putPointer(slot, 8, sampler);
    putPointer(slot, kRecordHeadBytes, resource);
}

// Works for any resource type with an m_currentBuffer member. A null resource gives copy 0, so
// callers can pass on a lookup result without testing it first.
template <class Resource>
std::uint32_t currentCopyOf(const Resource* resource) {
    return resource != nullptr ? resource->m_currentBuffer : 0;
}

// A texture record names its texture's current copy, or the placeholder.
template <class Texture>
void completeTexture(std::uint8_t* slot, Texture* texture, Texture* placeholder) {
    // Only the resource pointer and the copy index change; the kind and the sampler that the
    // material stored in the record stay as they were copied.
    if (texture == nullptr) {
        putPointer(slot, kRecordHeadBytes, placeholder);
    }
    putWord(slot, 4, texture != nullptr ? currentCopyOf(texture) : 0);
}

// Completes one copied record of a material snapshot.
void completeRecord(std::uint8_t* slot, std::uint32_t bytes, std::uint32_t semantic) {
    // Works in two stages. A kind known to the first switch keeps its resource and gets a fresh
    // copy index, since the one stored with the material may name an older copy of that resource.
    // Any other kind counts as a slot the material left unset, and the second switch builds a
    // record from the semantic instead.
    const std::uint32_t kind = wordAt(slot, 0);
    void* resource = bytes >= kRecordHeadBytes + sizeof(void*) ? pointerAt<void>(slot, kRecordHeadBytes) : nullptr;
    switch (kind) {
        case kCaptureTexture2D:
        case kCaptureRWTexture2D:
            completeTexture(slot, static_cast<PTexture2D*>(resource), getDefaultTexture2D());
            return;
        case kCaptureTextureCubeMap:
            completeTexture(slot, static_cast<PTextureCubeMap*>(resource), getDefaultCubeMap());
            return;
        case kCaptureTexture3D:
        case kCaptureRWTexture3D:
            completeTexture(slot, static_cast<PTexture3D*>(resource), getDefaultTexture3D());
            return;
        case kCaptureSampler:
            // A sampler record has its pointer in the head, at byte 8, and not at the resource
            // offset, so the default goes there too.
            if (pointerAt<PSamplerState>(slot, 8) == nullptr) {
                putPointer(slot, 8, getDefaultSamplerState());
            }
            putWord(slot, 4, 0);
            return;
        case kCaptureStructuredBuffer:
        case kCaptureRWStructuredBuffer:
        case kCaptureByteAddressBuffer:
        case kCaptureRWByteAddressBuffer: {
            if (resource != nullptr) {
                putWord(slot, 4, currentCopyOf(static_cast<PStructuredBuffer*>(resource)));
                return;
            }
            // A buffer record without a buffer may name a data block at byte 24 that supplies the
            // contents. Reading that pointer needs 32 bytes; a shorter record, or a null supplier,
            // ends with copy 0.
            auto* supplier = bytes >= 32 ? pointerAt<PGeometry::PDataBlock>(slot, 24) : nullptr;
            putWord(slot, 4, currentCopyOf(supplier));
            return;
        }
        case kCaptureConstantBuffer:
            putWord(slot, 4, currentCopyOf(static_cast<PConstantBuffer*>(resource)));
            return;
        case kCaptureDataBlock:
        case 232:
        case 233:
        case 234:
        case 235:
            putWord(slot, 4, currentCopyOf(static_cast<PGeometry::PDataBlock*>(resource)));
            return;
        case kCaptureIndexDataBlock:
        case kCaptureIndexDataBlockSemantic:
            putWord(slot, 4, currentCopyOf(static_cast<PGeometry::PIndexDataBlock*>(resource)));
            return;
        default:
            break;
    }
    // Never set by the material: the semantic chooses a default record.
    switch (semantic) {
        // Here the record is rebuilt from nothing, kind included, because the copied bytes hold no
        // kind that the first switch knows. A semantic outside these lists keeps its copied bytes
        // apart from the copy index, which becomes 0.
        case 18: case 22: case 23: case 27: case 28: case 66: case 218: case 219: case 220: case 221:
            putRecord(slot, bytes, kCaptureTexture2D, getDefaultTexture2D());
            return;
        case 67:
            putRecord(slot, bytes, kCaptureTexture3D, getDefaultTexture3D());
            return;
        case 68: case 222: case 224:
            putRecord(slot, bytes, kCaptureTextureCubeMap, getDefaultCubeMap());
            return;
        case 71:
            putRecord(slot, bytes, kCaptureSampler, nullptr, 0, getDefaultSamplerState());
            return;
        case 77:
            putRecord(slot, bytes, kCaptureRWTexture2D, getDefaultTexture2D());
            return;
        case 78:
            putRecord(slot, bytes, kCaptureRWTexture3D, getDefaultTexture3D());
            return;
        default:
            putWord(slot, 4, 0);
            return;
    }
}

Matrix4 lightMatrixOf(const PLight& light) {
    // A light without a transform counts as sitting at the origin with unrotated axes.
    return light.m_localToWorldMatrix != nullptr ? light.m_localToWorldMatrix->getMatrix().toMatrix4() : Matrix4::identity();
}

Vector4 splat(float value) {
    return Vector4(value, value, value, value);
}

Vector4 directionOf(const Vector4& axis) {
    const float length = std::sqrt(axis.getX() * axis.getX() + axis.getY() * axis.getY() + axis.getZ() * axis.getZ());
    // A zero axis stays zero, where dividing by its length would fill the result with NaN.
    if (length == 0.0f) {
        return Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return Vector4(axis.getX() / length, axis.getY() / length, axis.getZ() / length, 0.0f);
}

Vector4 rotated(const Matrix4& m, const Vector4& axis) {
    // With w at 0 the matrix's translation has no effect, and normalizing afterwards takes out any
    // scale it carries. Only the direction is left.
    return directionOf(m * Vector4(axis.getX(), axis.getY(), axis.getZ(), 0.0f));
}

Vector4 placed(const Matrix4& m, const Vector4& point) {
    // With w at 1 the translation applies. The result's own w is replaced by 1 and there is no
    // division by it, so this suits affine matrices and not projections.
    Vector4 result = m * Vector4(point.getX(), point.getY(), point.getZ(), 1.0f);
    return Vector4(result.getX(), result.getY(), result.getZ(), 1.0f);
}

// The axis is not normalized here, so a scale in the light's matrix carries over into the scaled
// vector.
Vector4 scaledAxis(float scale, const Vector4& axis) {
    return Vector4(axis.getX() * scale, axis.getY() * scale, axis.getZ() * scale, 0.0f);
}

// A matrix in the definition's format: 12 floats (the first three of each
// column) for 3x4 matrices, else all 16.
void putMatrix(std::uint8_t* destination, const Matrix4& m, bool threeByFour) {
    // Relies on Matrix4 being 16 consecutive floats, column after column. In the short format
    // column 2, for example, is read from float 8 and written at byte 24, and the fourth float of
    // each column is dropped.
    const float* values = reinterpret_cast<const float*>(&m);
    if (!threeByFour) {
        std::memcpy(destination, values, 16 * sizeof(float));
        return;
    }
    for (std::uint32_t column = 0; column < 4; ++column) {
        std::memcpy(destination + column * 12, values + column * 4, 3 * sizeof(float));
    }
}

std::uint32_t matrixBytes(bool threeByFour) {
    return threeByFour ? 48 : 64;
}

// Identity matrices filling the slot in the definition's format.
void putIdentities(std::uint8_t* slot, std::uint32_t bytes, std::uint32_t count, bool threeByFour) {
    std::memset(slot, 0, bytes);
    const std::uint32_t each = matrixBytes(threeByFour);
    // Stops before a matrix that would only partly fit. With 100 bytes and 3x4 matrices, two are
    // written (96 bytes) and the last 4 bytes keep the zeros from the memset, however large the
    // count is.
    for (std::uint32_t index = 0; index < count && (index + 1) * each <= bytes; ++index) {
        putMatrix(slot + index * each, Matrix4::identity(), threeByFour);
    }
}

// Null means the split has no map. The caller puts that null into the record as it is, with copy
// 0.
PTexture2D* shadowMapOf(const PShadowCaster::PShadowSplit& split) {
    if (split.m_shadowMap == nullptr) {
        if (g_missingShadowMapWarning.first()) {
            logPrintf(1, "Error: shadow caster has no shadow map for this split.\n");
        }
        return nullptr;
    }
    return static_cast<PTexture2D*>(split.m_shadowMap->m_texture);
}

// Lanes for slots 0 to 3: attenuation 0 and 1, spot 0 and 1.
struct PCombinedLightLanes {
    // The first index is the coefficient and the second the light slot, so each row is one
    // four-float value that can be written to the block in one piece.
    float m_values[4][4];
};

PCombinedLightLanes combineLights(const PMeshSegmentContext* lights) {
    PCombinedLightLanes lanes;
    for (std::uint32_t lane = 0; lane < 4; ++lane) {
        // An unused lane gets factor 0 and offset 1 for both attenuation and spot. The linear term
        // is then 1 for any input, which leaves a product unchanged. A slot past m_lightCount and
        // a null light pointer both keep these values.
        lanes.m_values[0][lane] = 0.0f;
        lanes.m_values[1][lane] = 1.0f;
        lanes.m_values[2][lane] = 0.0f;
        lanes.m_values[3][lane] = 1.0f;
        if (lights != nullptr && lane < lights->m_lightCount && lights->m_lights[lane] != nullptr) {
            computeCombinedLightCoefficients(&lanes.m_values[0][lane], &lanes.m_values[1][lane], &lanes.m_values[2][lane],
                                             &lanes.m_values[3][lane], *lights->m_lights[lane]);
        }
    }
    return lanes;
}

const char* definitionName(const PShaderParameterDefinition& definition) {
    return definition.getName() != nullptr ? definition.getName() : "";
}

// Called for semantics 232 to 235 only, as 236 is handled by the index branch of
// writeStreamRecord. The default case therefore stands for 235.
PGeometry::PRenderDataType* streamTypeOf(std::uint32_t semantic) {
    switch (semantic) {
        case 232: return &PGeometry::g_renderDataTypeVertex;
        case 233: return &PGeometry::g_renderDataTypeNormal;
        case 234: return &PGeometry::g_renderDataTypeColor;
        default: return &PGeometry::g_renderDataTypeST;
    }
}

// The segment's block of a stream type: the one of the index, else the
// first of the type.
PGeometry::PDataBlockD3D11* findSegmentBlock(PGeometry::PMeshSegment& segment, const PGeometry::PRenderDataType* type,
                                            std::uint32_t index) {
    // Counts only blocks that carry the type, and counts a block once even if several of its
    // streams do. With blocks A (vertex), B (normal) and C (vertex), index 1 of the vertex type
    // gives C, and index 5 falls back to A. Null means no block has the type. The result points
    // into the segment's own array.
    PGeometry::PDataBlockD3D11* first = nullptr;
    std::uint32_t seen = 0;
    for (PGeometry::PDataBlockD3D11& block : segment.m_vertexData) {
        bool holds = false;
        for (const PGeometry::PVertexStream& stream : block.m_streams) {
            holds = holds || stream.m_renderDataType == type;
        }
        if (!holds) {
            continue;
        }
        if (seen == index) {
            return &block;
        }
        if (first == nullptr) {
            first = &block;
        }
        ++seen;
    }
    return first;
}

PGeometry::PDataBlockD3D11* findStreamBlock(const PRenderContext& context, std::uint32_t semantic, std::uint32_t index) {
    PGeometry::PMeshSegment* segment = context.m_meshSegment;
    if (segment == nullptr) {
        return nullptr;
    }
    const PGeometry::PRenderDataType* type = streamTypeOf(semantic);
    // The instance's own stream bindings may point a stream index elsewhere.
    if (PSharray<PMeshInstanceSegmentStreamBinding*>* bindings = getSegmentStreamBindings(context)) {
        for (std::uint32_t at = 0; at < bindings->count(); ++at) {
            const PMeshInstanceSegmentStreamBinding* binding = (*bindings)[at];
            if (binding != nullptr && binding->m_renderDataType == type && binding->m_index == index) {
                // The break matters because index has just changed: going on could match the new
                // value and redirect it again. With bindings 0 to 2 and 2 to 1, stream 0 must end
                // at 2, not at 1.
                index = binding->m_inputSet;
                break;
            }
        }
    }
    PGeometry::PDataBlockD3D11* block = findSegmentBlock(*segment, type, index);
    // Skinned meshes may hold their positions under the skinnable vertex type only, so a failed
    // vertex lookup tries that type with the same index, after any redirection by a binding.
    if (block == nullptr && semantic == 232) {
        block = findSegmentBlock(*segment, &PGeometry::g_renderDataTypeSkinnableVertex, index);
    }
    return block;
}

// Writes one object value; lanes are computed on first use.
class PObjectBlockBuilder {
public:
    // Keeps references to the writer and the context and a plain pointer to the lights, so all
    // three must outlive the builder. One builder serves one object block; the cached light lanes
    // belong to that block's lights and must not be carried over to another segment.
    PObjectBlockBuilder(const PParameterBlockWriter& writer, const PRenderContext& context, const PMeshSegmentContext* lights)
        : m_writer(writer), m_context(context), m_lights(lights) {}

    void write(const PShaderParameterDefinition& definition);

private:
    // The definition's stream index selects the light slot. The slot is checked against both the
    // array size and the number of lights in use, and null covers a missing light context, a slot
    // out of range and an empty slot alike.
    PLight* lightOf(const PShaderParameterDefinition& definition) const {
        const std::uint32_t slot = definition.m_bufferLoc.streamIndex();
        if (m_lights == nullptr || slot >= PMeshSegmentContext::kLightSlotCount || slot >= m_lights->m_lightCount) {
            return nullptr;
        }
        return m_lights->m_lights[slot];
    }
    void zero(const PShaderParameterDefinition& definition) const { (void)m_writer.write(definition, nullptr, 0); }
    void vector(const PShaderParameterDefinition& definition, const Vector4& value) const {
        (void)m_writer.write(definition, value);
    }
    void writeLightValue(const PShaderParameterDefinition& definition, const PLight& light, std::uint8_t* slot);
    void writeShadowTransforms(const PShaderParameterDefinition& definition, const PLight* light, std::uint8_t* slot);
    void writeStreamRecord(const PShaderParameterDefinition& definition, bool lightInSlot, std::uint8_t* slot);

    const PParameterBlockWriter& m_writer;
    const PRenderContext& m_context;
    const PMeshSegmentContext* m_lights;
    // Up to four definitions read the lanes, one row each, so they are computed for all lights at
    // once and kept for the rest of the block.
    bool m_lanesMade = false;
    PCombinedLightLanes m_lanes{};
};

void PObjectBlockBuilder::writeShadowTransforms(const PShaderParameterDefinition& definition, const PLight* light,
                                               std::uint8_t* slot) {
    const std::uint32_t semantic = definition.m_parameterType;
    const std::uint32_t bytes = definition.m_bufferLoc.size();
    const bool threeByFour = definition.m_dataType == kDataTypeMatrix3x4;
    const PShadowCaster* caster = light != nullptr ? light->m_shadowCaster : nullptr;
    if (semantic == 216) {
        // An element count of 0 marks a plain matrix instead of an array, which still needs one
        // element.
        const std::uint32_t wanted = definition.m_arrayElementCount == 0 ? 1 : definition.m_arrayElementCount;
        if (caster == nullptr) {
            putIdentities(slot, bytes, wanted, threeByFour);
            return;
        }
        const std::uint32_t count = wanted < caster->m_splits.count() ? wanted : caster->m_splits.count();
        const std::uint32_t each = matrixBytes(threeByFour);
        // Writes only the splits that exist. For an array of four and a caster with two, the last
        // two elements are not touched and keep the zeros buildObjectParameters filled the block
        // with. A missing caster is different: all the wanted elements become identity.
        for (std::uint32_t index = 0; index < count && (index + 1) * each <= bytes; ++index) {
            putMatrix(slot + index * each, caster->m_splits[index].m_shadowTransform, threeByFour);
        }
        return;
    }
    // Semantics 212 to 215 name splits 0 to 3, so 214 asks for split 2.
    const std::uint32_t split = semantic - 212;
    if (caster == nullptr || split >= caster->m_splits.count()) {
        // Having no caster is an ordinary case and stays silent. Only a caster with fewer splits
        // than the shader asks for is worth the message; both cases get an identity matrix.
        if (caster != nullptr && g_splitTransformWarning.first()) {
            logPrintf(1, "Shadow split transform %d requested by shader; shadow caster only has %d splits.\n",
                      static_cast<int>(split), static_cast<int>(caster->m_splits.count()));
        }
        putIdentities(slot, bytes, 1, threeByFour);
        return;
    }
    // A slot too small for one matrix is left alone, so the write cannot run into the next
    // parameter.
    if (bytes >= matrixBytes(threeByFour)) {
        std::memset(slot, 0, bytes);
        putMatrix(slot, caster->m_splits[split].m_shadowTransform, threeByFour);
    }
}

void PObjectBlockBuilder::writeStreamRecord(const PShaderParameterDefinition& definition, bool lightInSlot, std::uint8_t* slot) {
    const std::uint32_t semantic = definition.m_parameterType;
    const std::uint32_t bytes = definition.m_bufferLoc.size();
    if (semantic == 236) {
        PGeometry::PIndexDataBlock* block = nullptr;
        // A segment always has its index data member, so an element count of 0 is what tells that
        // it has no indices.
        if (m_context.m_meshSegment != nullptr && m_context.m_meshSegment->m_indexData.m_elementCount != 0) {
            block = static_cast<PGeometry::PIndexDataBlock*>(&m_context.m_meshSegment->m_indexData);
        }
        // A light in the slot of the same number only suppresses the message. The record is
        // written either way, with a null block and copy 0 when nothing was found.
        if (block == nullptr && !lightInSlot && g_missingIndexBlockWarning.first()) {
            logPrintf(1, "Could not find index data block on mesh instance for shader parameter '%s'.\n",
                      definitionName(definition));
        }
        putRecord(slot, bytes, kCaptureIndexDataBlockSemantic, block, currentCopyOf(block));
        return;
    }
    // The same stream index field that picks a light for the light semantics picks the vertex
    // stream here.
    auto* block = static_cast<PGeometry::PDataBlock*>(findStreamBlock(m_context, semantic, definition.m_bufferLoc.streamIndex()));
    if (block == nullptr && !lightInSlot && g_missingDataBlockWarning.first()) {
        logPrintf(1, "Could not find data block on mesh instance for shader parameter '%s'.\n", definitionName(definition));
    }
    putRecord(slot, bytes, kCaptureDataBlockSemantic, block, currentCopyOf(block));
}

void PObjectBlockBuilder::writeLightValue(const PShaderParameterDefinition& definition, const PLight& light, std::uint8_t* slot) {
    const std::uint32_t semantic = definition.m_parameterType;
    const std::uint32_t bytes = definition.m_bufferLoc.size();
    const Matrix4 lightMatrix = lightMatrixOf(light);
    const Vector4 axisX = lightMatrix.getCol(0);
    const Vector4 axisY = lightMatrix.getCol(1);
    const Vector4 axisZ = lightMatrix.getCol(2);
    const Vector4 origin = lightMatrix.getCol(3);
    // Without a view matrix the view-space values below come out in world space.
    const Matrix4 view = m_context.m_viewMatrix != nullptr ? *reinterpret_cast<const Matrix4*>(m_context.m_viewMatrix)
                                                            : Matrix4::identity();
    const float inner = light.m_innerConeAngle;
    const float outer = light.m_outerConeAngle;
    switch (semantic) {
        // This value and 205 come from the mesh instance, not from the light. They are still
        // reached only when the slot holds a light; otherwise write takes the branch for empty
        // slots.
        case 193: vector(definition, m_context.m_meshInstance != nullptr ? m_context.m_meshInstance->m_pointLightColor : Vector4(0, 0, 0, 0)); return;
        case 194: vector(definition, splat(light.m_intensity)); return;
        case 195: vector(definition, light.m_color * light.m_intensity); return;
        case 196: {
            // The last two values form a ramp over distance, z * d + w. An unlimited range gets
            // slope 0 and offset -100000, so the ramp stays far below 0 at every distance and the
            // falloff never begins.
            if (light.m_outerRange == FLT_MAX) {
                vector(definition, Vector4(99999.0f, 100000.0f, 0.0f, -100000.0f));
                return;
            }
            // The lower bound avoids a division by zero when both ranges are equal. With an inner
            // range of 2 and an outer of 6 the span is 4 and the vector is (2, 6, 0.25, -0.5): the
            // ramp is 0 at distance 2 and 1 at distance 6.
            const float span = std::fmax(light.m_outerRange - light.m_innerRange, 1e-6f);
            vector(definition, Vector4(light.m_innerRange, light.m_outerRange, 1.0f / span, -light.m_innerRange / span));
            return;
        }
        case 197: vector(definition, splat(inner - kConeEpsilon)); return;
        case 198: vector(definition, splat(outer + kConeEpsilon)); return;
        case 199: vector(definition, splat(std::cos(inner - kConeEpsilon))); return;
        case 200: vector(definition, splat(std::cos(outer + kConeEpsilon))); return;
        case 201: {
            const float cosInner = std::cos(inner);
            const float cosOuter = std::cos(outer);
            // Both pairs are kept at least 0.001 apart, so a shader can divide by their
            // difference. With inner and outer both 0.5, y becomes 0.501 and w lies 0.001 below
            // the cosine in z.
            vector(definition, Vector4(inner, inner + std::fmax(outer - inner, 0.001f), cosInner,
                                       cosInner - std::fmax(cosInner - cosOuter, 0.001f)));
            return;
        }
        case 202: vector(definition, rotated(m_context.m_worldToObjectMatrix, axisZ)); return;
        case 203: vector(definition, placed(m_context.m_worldToObjectMatrix, origin)); return;
        case 204: vector(definition, directionOf(axisZ)); return;
        case 205: vector(definition, m_context.m_meshInstance != nullptr ? m_context.m_meshInstance->m_pointLightParams : Vector4(0, 0, 0, 0)); return;
        case 206: vector(definition, rotated(view, axisZ)); return;
        case 207: vector(definition, placed(view, origin)); return;
        case 217: {
            const PShadowCaster* caster = light.m_shadowCaster;
            if (caster == nullptr) {
                zero(definition);
                return;
            }
            float distances[4];
            for (std::uint32_t split = 0; split < 4; ++split) {
                // All four lanes are filled, so a shader can compare a depth with each of them.
                // Two splits ending at 10 and 40 give (10, 40, 100000, 100000), and the missing
                // splits lie beyond any usual depth.
                distances[split] = split < caster->m_splits.count() ? caster->m_splits[split].m_farPlane : kNoSplitDistance;
            }
            (void)m_writer.write(definition, distances, sizeof distances);
            return;
        }
        case 218: case 219: case 220: case 221: {
            const std::uint32_t split = semantic - 218;
            const PShadowCaster* caster = light.m_shadowCaster;
            if (caster == nullptr || split >= caster->m_splits.count()) {
                putRecord(slot, bytes, kCaptureTexture2D, getDefaultTexture2D());
                return;
            }
            PTexture2D* texture = shadowMapOf(caster->m_splits[split]);
            // The sampler comes from the caster and is shared by its splits. The record stores its
            // address, so the caster has to live as long as the block is in use. The cast only
            // removes const to fit the record's field.
            putRecord(slot, bytes, kCaptureTexture2D, texture, currentCopyOf(texture),
                      const_cast<PSamplerState*>(&caster->m_shadowSampler));
            return;
        }
        case 222: case 224: {
            // A map that is not ready yet is the probe's empty value.
            const PShaderParameterCaptureBufferTextureCubeMap* binding = nullptr;
            if (light.m_lightProbe != nullptr) {
                binding = semantic == 222 ? light.m_lightProbe->getSpecularMap() : light.m_lightProbe->getDiffuseMap();
            }
            // The probe's binding is copied whole, sampler and copy index included, so it needs a
            // slot of at least its own size. A smaller slot, or a binding without a texture, gets
            // the default cube map.
            if (binding != nullptr && binding->m_texture != nullptr && bytes >= sizeof *binding) {
                std::memcpy(slot, binding, sizeof *binding);
                return;
            }
            putRecord(slot, bytes, kCaptureTextureCubeMap, getDefaultCubeMap());
            return;
        }
        case 223: {
            const PTextureCubeMap* cube = light.m_lightProbe != nullptr ? light.m_lightProbe->getSpecularMap()->m_texture : nullptr;
            if (cube == nullptr) {
                zero(definition);
                return;
            }
            vector(definition, Vector4(static_cast<float>(cube->m_size), static_cast<float>(cube->m_mipmapCount + 1), 0.0f, 0.0f));
            return;
        }
        case 225:
            // Without a volume the record still carries the structured buffer kind, with a null
            // buffer, so a reader of the block finds the expected type of record.
            if (light.m_radianceVolume != nullptr && bytes >= sizeof *light.m_radianceVolume->getProbeBuffer()) {
                std::memcpy(slot, light.m_radianceVolume->getProbeBuffer(), sizeof *light.m_radianceVolume->getProbeBuffer());
                return;
            }
            putRecord(slot, bytes, kCaptureStructuredBuffer, nullptr);
            return;
        case 226: vector(definition, splat(light.m_areaRadius)); return;
        // The three area axes are half extents: the light's own axis times half its size, with w
        // at 0. A half width of 2 on an unscaled x axis gives (2, 0, 0, 0).
        case 227: vector(definition, scaledAxis(light.m_areaHalfWidth, axisX)); return;
        case 228: vector(definition, scaledAxis(light.m_areaHalfHeight, axisY)); return;
        case 229: vector(definition, scaledAxis(light.m_areaHalfDepth, axisZ)); return;
        case 230: {
            const std::uint32_t resolution = light.m_radianceVolume != nullptr ? light.m_radianceVolume->getLog2ProbeRes() : 0;
            (void)m_writer.write(definition, resolution);
            return;
        }
        default: zero(definition); return;
    }
}

void PObjectBlockBuilder::write(const PShaderParameterDefinition& definition) {
    std::uint8_t* slot = m_writer.slotOf(definition);
    if (slot == nullptr) {
        return;
    }
    const std::uint32_t semantic = definition.m_parameterType;
    const std::uint32_t bytes = definition.m_bufferLoc.size();
    const PMeshInstance* instance = m_context.m_meshInstance;
    if (semantic == 192) {
        const float* ambient = m_lights != nullptr ? m_lights->m_ambientColour : nullptr;
        vector(definition, ambient != nullptr ? Vector4(ambient[0], ambient[1], ambient[2], 0.0f) : Vector4(0, 0, 0, 0));
        return;
    }
    // Has to come before the light range below, which includes these numbers. The value covers all
    // light slots at once, so the definition's stream index must not be taken as a single light.
    // Semantic 210, for example, writes row 2, the first spot coefficient of each light.
    if (semantic >= 208 && semantic <= 211) {
        if (!m_lanesMade) {
            m_lanes = combineLights(m_lights);
            m_lanesMade = true;
        }
        (void)m_writer.write(definition, m_lanes.m_values[semantic - 208], sizeof m_lanes.m_values[0]);
        return;
    }
    if (semantic >= 232 && semantic <= 236) {
        writeStreamRecord(definition, lightOf(definition) != nullptr, slot);
        return;
    }
    if (semantic >= 193 && semantic <= 230 && semantic != 231) {
        PLight* light = lightOf(definition);
        // Handled before the test for a light, because writeShadowTransforms accepts a null light
        // and answers with identity matrices, where the branch for empty slots would write no
        // matrix.
        if (semantic >= 212 && semantic <= 216) {
            writeShadowTransforms(definition, light, slot);
            return;
        }
        if (light != nullptr) {
            writeLightValue(definition, *light, slot);
            return;
        }
        // An empty slot.
        if (semantic >= 218 && semantic <= 221) {
            putRecord(slot, bytes, kCaptureTexture2D, getDefaultTexture2D());
        } else if (semantic == 222 || semantic == 224) {
            putRecord(slot, bytes, kCaptureTextureCubeMap, getDefaultCubeMap());
        } else if (semantic == 225) {
            putRecord(slot, bytes, kCaptureStructuredBuffer, nullptr);
        } else {
            zero(definition);
        }
        return;
    }
    switch (semantic) {
        case 237: {
            // The blend value stays 1 unless the instance has a LOD level and a reader for the
            // blend value is installed.
            float value = 1.0f;
            const PMeshInstanceLODReaders* readers = getMeshInstanceLODReaders();
            if (instance != nullptr && instance->m_lodLevel != nullptr && readers != nullptr && readers->m_blendValue != nullptr) {
                value = readers->m_blendValue(instance, 0);
            }
            vector(definition, splat(value));
            return;
        }
        case 238: vector(definition, instance != nullptr ? instance->m_edgeParameters : Vector4(0, 0, 0, 0)); return;
        case 239: vector(definition, instance != nullptr ? instance->m_nodeMaterialDiffuseForShader : Vector4(0, 0, 0, 0)); return;
        case 240:
            if (instance != nullptr) {
                // The fourth component of the emission is not passed on; its place carries the
                // shade ratio.
                const Vector4& emission = instance->m_nodeMaterialEmissionForShader;
                vector(definition, Vector4(emission.getX(), emission.getY(), emission.getZ(), instance->m_shadeRatio));
            } else {
                zero(definition);
            }
            return;
        case 241: {
            const float monochrome = instance != nullptr && (instance->m_exFlags & PMeshInstance::kExFlagMonochrome) != 0 ? 1.0f : 0.0f;
            (void)m_writer.write(definition, monochrome);
            return;
        }
        case 242: vector(definition, instance != nullptr ? instance->m_ditherParameters : Vector4(0, 0, 0, 0)); return;
        default: zero(definition); return;
    }
}

}  // namespace

// Gives two linear functions, each as a factor and an offset. Attenuation is meant for the squared
// distance and spot for the cosine of the angle to the light's axis. Light types without a range
// or a cone get factor 0 and offset 1, which is a constant 1.
void computeCombinedLightCoefficients(float* attenuation0, float* attenuation1, float* spot0, float* spot1, const PLight& light) {
    const bool point = light.m_lightType == getPointLightType();
    const bool spot = light.m_lightType == getSpotLightType();
    if (point || spot) {
        // The function is 1 at the inner range and 0 at the outer one. With ranges 1 and 3, d is
        // 1/8, the factor -0.125 and the offset 1.125: a squared distance of 1 gives 1, and 9
        // gives 0. It is not clamped, so it goes above 1 nearer than the inner range and below 0
        // past the outer one.
        const float a = light.m_innerRange;
        const float b = light.m_outerRange;
        const float d = 1.0f / (b * b - a * a);
        *attenuation0 = -d;
        *attenuation1 = a * a * d + 1.0f;
    } else {
        *attenuation0 = 0.0f;
        *attenuation1 = 1.0f;
    }
    if (spot) {
        // The function is 0 at the outer cosine and 1 at the inner one. With cosines 0.8 and 0.9
        // the factor is 10 and the offset -8, so 0.9 gives 1 and 0.8 gives 0. The difference is
        // negative because the wider angle has the smaller cosine.
        const float cosOuter = std::cos(light.m_outerConeAngle + kConeEpsilon);
        const float cosInner = std::cos(light.m_innerConeAngle - kConeEpsilon);
        *spot0 = -1.0f / (cosOuter - cosInner);
        *spot1 = cosOuter / (cosOuter - cosInner);
    } else {
        *spot0 = 0.0f;
        *spot1 = 1.0f;
    }
}

void* snapshotParameterBuffer(PRendererBase& renderer, const PParameterBuffer& buffer) {
    // The allocation is rounded up to 16 bytes, 70 becoming 80 for example, but only the real size
    // is copied, so the padding is not initialized.
    const std::uint32_t size = buffer.m_parameterBufferSize;
    auto* copy = static_cast<std::uint8_t*>(renderer.allocateData((size + 15) & ~15u));
    if (copy == nullptr) {
        return nullptr;
    }
    std::memcpy(copy, buffer.bytes(), size);
    // Fills in defaults and copy indices in the snapshot only. The material's own buffer is not
    // written, so several draws can take snapshots of it with different current copies.
    completeParameterRecords(copy, buffer);
    return copy;
}

void completeParameterRecords(std::uint8_t* copy, const PParameterBuffer& buffer) {
    const std::uint32_t size = buffer.m_parameterBufferSize;
    for (const PShaderParameterDefinition& definition : buffer.m_tweakableShaderParameterDefinitions) {
        const std::uint32_t offset = definition.m_bufferLoc.m_offset;
        const std::uint32_t bytes = definition.m_bufferLoc.size();
        // Skips plain values, slots too short for a resource pointer and slots reaching past the
        // buffer. Offsets below 4 would overlap the block's first word, which
        // collectResourceCounters reads as the size. The sum is made in 64 bits so that a large
        // offset cannot wrap around and pass the test.
        if (!isResourceSemantic(definition.m_parameterType) || offset < sizeof(std::uint32_t) ||
            bytes < kRecordHeadBytes + sizeof(void*) || std::uint64_t{offset} + bytes > size) {
            continue;
        }
        completeRecord(copy + offset, bytes, definition.m_parameterType);
    }
}

// Returns null both when the context has no pass data and when the data area has no room. The
// extra bytes are reserved behind the parameters and left uninitialized for whoever writes the
// stream states.
void* buildObjectParameters(PRendererBase& renderer, const PRenderContext& context, const PMeshSegmentContext* lights,
                            std::uint32_t extraBytes) {
    const PShader* passData = context.m_passData;
    if (passData == nullptr) {
        return nullptr;
    }
    const std::uint32_t size = passData->m_parameterBufferSize;
    // Stream states follow on a 16-byte boundary.
    void* block = renderer.allocateData(((size + 15) & ~15u) + extraBytes);
    if (block == nullptr) {
        return nullptr;
    }
    // Definitions may write nothing, or less than their whole slot, so the block has to be zero
    // before the first of them runs.
    std::memset(block, 0, size);
    PParameterBlockWriter writer(block, size);
    PObjectBlockBuilder builder(writer, context, lights);
    for (const PShaderParameterDefinition& definition : passData->m_parameterDefinitionsForPasses) {
        builder.write(definition);
    }
    return block;
}

// Appends to the caller's array and returns the new end, so calls for several blocks can be
// chained. The array needs room for one entry per counted definition, since no limit is passed in.
// A counter found through two definitions is stored twice.
std::int32_t** collectResourceCounters(const void* block, const PArray<PShaderParameterDefinition>& definitions,
                                       std::int32_t** cursor) {
    if (block == nullptr) {
        return cursor;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    // The bound is the size stored in the block itself, so the definitions passed in may describe
    // slots this block does not have; those are skipped below.
    const std::uint32_t size = wordAt(bytes, 0);
    for (const PShaderParameterDefinition& definition : definitions) {
        if (!isCountedResourceCode(definition.m_parameterType)) {
            continue;
        }
        const std::uint32_t offset = definition.m_bufferLoc.m_offset;
        const std::uint32_t slotBytes = definition.m_bufferLoc.size();
        if (offset < sizeof(std::uint32_t) || std::uint64_t{offset} + slotBytes > size ||
            slotBytes < kRecordHeadBytes + sizeof(void*)) {
            continue;
        }
        // Not every record of a counted type has a counter, so a null result is simply left out.
        if (std::int32_t* counter = findRecordCounter(bytes + offset, slotBytes)) {
            *cursor++ = counter;
        }
    }
    return cursor;
}

PResult prepareDrawParameters(PRendererBase& renderer, PDrawParameters& result, std::uint32_t flags,
                              const PParameterBuffer* materialBuffer, PRenderContext& context,
                              const PMeshSegmentContext* lights, std::uint32_t extraBytes,
                              PDynamicMeshInstance* dynamicMeshInstance) {
    // Every set starts out empty, and each flag below fills one of them. A set whose block could
    // not be allocated stays null while the result still says no error, so the caller has to look
    // at the sets as well.
    result = PDrawParameters{};
    if ((flags & kFrequencySceneWide) != 0) {
        PSceneConstantPool* pool = sceneConstantPoolOf(renderer);
        // The scene constants are fetched once and kept on the renderer; later draws reuse them
        // for as long as the pointer is set. Without a camera or a pool the set stays as the
        // renderer has it, possibly null.
        if (renderer.m_sceneConstants == nullptr && context.m_camera != nullptr && pool != nullptr) {
            renderer.m_sceneConstants = getSceneConstantsBlocking(*pool, *context.m_camera, sceneSettingsOf(renderer), renderer);
        }
        result.m_sets[kParameterSetSceneConstants] = renderer.m_sceneConstants;
    }
    if ((flags & kFrequencyMaterial) != 0 && materialBuffer != nullptr) {
        result.m_sets[kParameterSetMaterial] = snapshotParameterBuffer(renderer, *materialBuffer);
        result.m_materialBuffer = materialBuffer;
    }
    if ((flags & kFrequencyVariant) != 0) {
        result.m_sets[kParameterSetTransforms] = buildTransformParameters(renderer, context);
    }
    if ((flags & kFrequencyInstance) != 0) {
        // The object block has to exist before the streams are resolved, because both resolvers
        // below take it as input. If it is null they are skipped.
        void* object = buildObjectParameters(renderer, context, lights, extraBytes);
        result.m_sets[kParameterSetObject] = object;
        if (object != nullptr) {
            std::uint32_t resolved = 0;
            // The dynamic instance goes first, and its result is handed to resolveVertexStreams,
            // which also receives the instance count. The count is therefore set to 1 for an
            // instanced draw before that call.
            if (dynamicMeshInstance != nullptr) {
                resolved = resolveDynamicStreams(renderer, object, context, &result.m_instanced, dynamicMeshInstance,
                                                 &result.m_streamStates, &result.m_indexDataBlock);
                if (result.m_instanced) {
                    result.m_instanceCount = 1;
                }
            }
            const PResult streams = resolveVertexStreams(renderer, object, context, &result.m_instanceCount, resolved);
            // An early return leaves the sets made so far in the result and skips the dynamic draw
            // data, so after an error the result is incomplete.
            if (streams != ZE_RESULT_NO_ERROR) {
                return streams;
            }
        }
    }
    if (dynamicMeshInstance != nullptr) {
        // In the data area, which the window's completion takes back; the
        // caller counted these bytes in its space test.
        const std::uint32_t dataBytes = dynamicMeshInstance->getDrawDataSize(&context);
        // Size 0 means the instance has no draw data. In that case, and when the allocation fails,
        // m_instanceData keeps its default. The same context is given to both calls, as the size
        // must match what is then written.
        if (dataBytes != 0) {
            if (void* data = renderer.allocateData(dataBytes)) {
                dynamicMeshInstance->writeDrawData(data, &context);
                result.m_instanceData = data;
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
