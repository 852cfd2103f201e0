// Render data types: the named, process-wide meanings of vertex attributes
// ("Vertex", "Normal", "InstanceTransform0", ...), compared by identity and
// stored in clusters by name.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/named_semantic.h"
#include "engine/core/result.h"
#include "engine/core/named_semantic_type.h"

namespace Zizuz {
namespace PGeometry {

class PRenderDataType : public PNamedSemantic<PRenderDataType> {
public:
    // Unlisted until registerRenderDataType.
    PRenderDataType(const char* name, std::uint8_t perInstance)
        : PNamedSemantic(name), m_perInstance(perInstance) {}

    // 1 for data that advances once per instance, 0 once per vertex.
    std::uint8_t m_perInstance;
};

// The "PRenderDataType" descriptor, built on first use.
PNamedSemanticDescriptor* getRenderDataTypeDescriptor();

// 17 for an entry without a name, 18 when an entry of that name is listed
// (the list unchanged); otherwise the entry heads the list.
PResult registerRenderDataType(PRenderDataType* entry);
// Takes the entry out of the list when it is in it.
void unregisterRenderDataType(PRenderDataType* entry);
// The listed entry of exactly that name, or null (also for a null name).
PRenderDataType* findRenderDataType(const char* name);
// The parse step of cluster loads: 19 and null when no listed entry matches.
PResult parseRenderDataType(const char* name, PRenderDataType** entry);
// Every listed entry, the most recently listed first; 13 without memory.
PResult enumerateRenderDataTypes(PArray<PRenderDataType*>& entries);

// The built-in entries in the order the geometry module lists them.
constexpr std::uint32_t kBuiltInRenderDataTypeCount = 30;
PRenderDataType* const* getBuiltInRenderDataTypes();

// The entries other code names directly.
extern PRenderDataType g_renderDataTypeScreenVertex;
extern PRenderDataType g_renderDataTypeWorldVertex;
extern PRenderDataType g_renderDataTypeWorldNormal;
extern PRenderDataType g_renderDataTypeSkinnableVertex;
extern PRenderDataType g_renderDataTypeSkinnableNormal;
extern PRenderDataType g_renderDataTypeSkinnableTangent;
extern PRenderDataType g_renderDataTypeSkinnableBinormal;
extern PRenderDataType g_renderDataTypeSkinWeights;
extern PRenderDataType g_renderDataTypeSkinIndices;
extern PRenderDataType g_renderDataTypeVertex;
extern PRenderDataType g_renderDataTypeNormal;
extern PRenderDataType g_renderDataTypeLightMapST;
extern PRenderDataType g_renderDataTypeST;
extern PRenderDataType g_renderDataTypeColor;
extern PRenderDataType g_renderDataTypeTangent;
extern PRenderDataType g_renderDataTypeBinormal;
extern PRenderDataType g_renderDataTypeTriangleVertexIndex;
extern PRenderDataType g_renderDataTypeTriangleEdgeIndex;
extern PRenderDataType g_renderDataTypeEdgeVertexIndex;
extern PRenderDataType g_renderDataTypeEdgeFaceIndex;
extern PRenderDataType g_renderDataTypeBoundaryTriangleVertexIndex;
extern PRenderDataType g_renderDataTypeVertexIndex;
extern PRenderDataType g_renderDataTypeInstanceTransform0;
extern PRenderDataType g_renderDataTypeInstanceTransform1;
extern PRenderDataType g_renderDataTypeInstanceTransform2;
extern PRenderDataType g_renderDataTypeInstanceTransformPrev0;
extern PRenderDataType g_renderDataTypeInstanceTransformPrev1;
extern PRenderDataType g_renderDataTypeInstanceTransformPrev2;
extern PRenderDataType g_renderDataTypeInstanceColor;
extern PRenderDataType g_renderDataTypeNULL;
// Exists but is never listed: a lookup of its name finds nothing.
extern PRenderDataType g_renderDataTypeVertexIndexWithRestart;

}  // namespace PGeometry
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PGeometry::PRenderDataType, PGeometry::getRenderDataTypeDescriptor)
