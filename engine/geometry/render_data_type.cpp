// The render data types and their named-semantic descriptor.
#include "engine/geometry/render_data_type.h"

namespace Zizuz {
namespace PGeometry {

// Defines the built-in vertex attribute meanings as global objects and wraps the named-semantic
// list that holds them. Constructing an entry does not list it: registerRenderDataType does, and
// until then the find and parse functions do not see it. The built-in table hands out the
// addresses of these same objects, so a pointer found by name can be compared directly with the
// globals.
PRenderDataType g_renderDataTypeScreenVertex("ScreenVertex", 0);
PRenderDataType g_renderDataTypeWorldVertex("WorldVertex", 0);
PRenderDataType g_renderDataTypeWorldNormal("WorldNormal", 0);
PRenderDataType g_renderDataTypeSkinnableVertex("SkinnableVertex", 0);
PRenderDataType g_renderDataTypeSkinnableNormal("SkinnableNormal", 0);
PRenderDataType g_renderDataTypeSkinnableTangent("SkinnableTangent", 0);
PRenderDataType g_renderDataTypeSkinnableBinormal("SkinnableBinormal", 0);
PRenderDataType g_renderDataTypeSkinWeights("SkinWeights", 0);
PRenderDataType g_renderDataTypeSkinIndices("SkinIndices", 0);
PRenderDataType g_renderDataTypeVertex("Vertex", 0);
PRenderDataType g_renderDataTypeNormal("Normal", 0);
PRenderDataType g_renderDataTypeLightMapST("LightMapST", 0);
PRenderDataType g_renderDataTypeST("ST", 0);
PRenderDataType g_renderDataTypeColor("Color", 0);
PRenderDataType g_renderDataTypeTangent("Tangent", 0);
PRenderDataType g_renderDataTypeBinormal("Binormal", 0);
PRenderDataType g_renderDataTypeTriangleVertexIndex("TriangleVertexIndex", 0);
PRenderDataType g_renderDataTypeTriangleEdgeIndex("TriangleEdgeIndex", 0);
PRenderDataType g_renderDataTypeEdgeVertexIndex("EdgeVertexIndex", 0);
PRenderDataType g_renderDataTypeEdgeFaceIndex("EdgeFaceIndex", 0);
PRenderDataType g_renderDataTypeBoundaryTriangleVertexIndex("BoundaryTriangleVertexIndex", 0);
PRenderDataType g_renderDataTypeVertexIndex("VertexIndex", 0);
// From here to InstanceColor the flag is 1: these streams advance once per instance, not once per
// vertex.
PRenderDataType g_renderDataTypeInstanceTransform0("InstanceTransform0", 1);
PRenderDataType g_renderDataTypeInstanceTransform1("InstanceTransform1", 1);
PRenderDataType g_renderDataTypeInstanceTransform2("InstanceTransform2", 1);
PRenderDataType g_renderDataTypeInstanceTransformPrev0("InstanceTransformPrev0", 1);
PRenderDataType g_renderDataTypeInstanceTransformPrev1("InstanceTransformPrev1", 1);
PRenderDataType g_renderDataTypeInstanceTransformPrev2("InstanceTransformPrev2", 1);
PRenderDataType g_renderDataTypeInstanceColor("InstanceColor", 1);
// The name is the four-letter text, not a null pointer: once this entry is listed, a search for
// "NULL" finds it, while a search with a null name finds nothing.
PRenderDataType g_renderDataTypeNULL("NULL", 0);
// Left out of the built-in table, which is why the table has 30 entries for the 31 objects defined
// here.
PRenderDataType g_renderDataTypeVertexIndexWithRestart("VertexIndexWithRestart", 0);

PNamedSemanticDescriptor* getRenderDataTypeDescriptor() {
    // A function-local static is constructed on the first call, so callers do not depend on the
    // order in which globals of different source files are initialized. Later calls return the
    // same object.
    static PNamedSemanticDescriptorForType<PRenderDataType> descriptor("PRenderDataType");
    return &descriptor;
}

PResult registerRenderDataType(PRenderDataType* entry) {
    // Null is answered here, before registerValue; the results for a missing or duplicate name
    // come from registerValue.
    return entry == nullptr ? ZE_RESULT_NULL_POINTER_ARGUMENT : PRenderDataType::registerValue(entry);
}

void unregisterRenderDataType(PRenderDataType* entry) {
    // Null is ignored, so a caller may pass on the result of a failed lookup.
    if (entry != nullptr) {
        PRenderDataType::unregisterValue(entry);
    }
}

PRenderDataType* findRenderDataType(const char* name) {
    return PRenderDataType::find(name);
}

PResult parseRenderDataType(const char* name, PRenderDataType** entry) {
    *entry = PRenderDataType::find(name);
    // The output has already been written at this point, so a failed parse replaces the caller's
    // earlier value with null. The entry argument itself must point to valid storage.
    return *entry != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_OBJECT_NOT_FOUND;
}

PResult enumerateRenderDataTypes(PArray<PRenderDataType*>& entries) {
    return PNamedSemanticDescriptorOf<PRenderDataType>::listValues(entries);
}

PRenderDataType* const* getBuiltInRenderDataTypes() {
    // The entries stand in the order of their definitions above. A new one needs a higher
    // kBuiltInRenderDataTypeCount too: too many initializers do not compile, while a count that is
    // too high leaves null pointers at the end. The table is static, so the returned pointer stays
    // valid after the call.
    static PRenderDataType* const table[kBuiltInRenderDataTypeCount] = {
        &g_renderDataTypeScreenVertex,
        &g_renderDataTypeWorldVertex,
        &g_renderDataTypeWorldNormal,
        &g_renderDataTypeSkinnableVertex,
        &g_renderDataTypeSkinnableNormal,
        &g_renderDataTypeSkinnableTangent,
        &g_renderDataTypeSkinnableBinormal,
        &g_renderDataTypeSkinWeights,
        &g_renderDataTypeSkinIndices,
        &g_renderDataTypeVertex,
        &g_renderDataTypeNormal,
        &g_renderDataTypeLightMapST,
        &g_renderDataTypeST,
        &g_renderDataTypeColor,
        &g_renderDataTypeTangent,
        &g_renderDataTypeBinormal,
        &g_renderDataTypeTriangleVertexIndex,
        &g_renderDataTypeTriangleEdgeIndex,
        &g_renderDataTypeEdgeVertexIndex,
        &g_renderDataTypeEdgeFaceIndex,
        &g_renderDataTypeBoundaryTriangleVertexIndex,
        &g_renderDataTypeVertexIndex,
        &g_renderDataTypeInstanceTransform0,
        &g_renderDataTypeInstanceTransform1,
        &g_renderDataTypeInstanceTransform2,
        &g_renderDataTypeInstanceTransformPrev0,
        &g_renderDataTypeInstanceTransformPrev1,
        &g_renderDataTypeInstanceTransformPrev2,
        &g_renderDataTypeInstanceColor,
        &g_renderDataTypeNULL,
    };
    return table;
}

}  // namespace PGeometry
}  // namespace Zizuz
