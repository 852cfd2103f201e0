// The scene render pass type registry: the engine's fourteen records, the
// pools of records made by name, numbering and shutdown.
#include "engine/rendering/scene_render_pass_type.h"

#include <new>

#include "engine/core/class_descriptor.h"
#include "engine/core/dynamic_named_values.h"
#include "engine/rendering/effect.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Keeps the numbering of pass types in step with the trailing storage of effect variants. Engine
// records sit in a static table and records made by name come from a pool; registration links both
// into one list. Types have to be listed before numbering, and numbering has to precede the first
// variant load, because the count fixes how many pointers each variant carries. The loaded mark
// then blocks renumbering until the release function clears it.
static_assert(sizeof(PSceneRenderPassType) == 32 && alignof(PSceneRenderPassType) == 8,
              "pass type records are 32 bytes at 8");

// Row order matters: the accessors below fetch "Opaque" as row 0 and "NULL" as row 5. A row too
// many fails to compile, but a missing one leaves a default record with a null name at the end.
PSceneRenderPassType g_engineTypes[kEngineSceneRenderPassTypeCount] = {
    {"Opaque", false, 1},
    {"Transparent", false, 16},
    {"Shadow", false, 256},
    {"ShadowTransparent", false, 512},
    {"ZPrePass", false, 4096},
    {"NULL", false, 0},
    {"DeferredRender", false, 0},
    {"ApplySSAO", false, 0},
    {"CopyColorBuffer", false, 0},
    {"OnlySSAO", false, 0},
    {"GenerateLinearDepthCS", false, 0},
    {"SAO", false, 0},
    {"SAOWithNormalBuffer", false, 0},
    {"SAOBlur", false, 0},
};

std::uint32_t g_numberedCount = 0;
bool g_variantsLoaded = false;

using PSceneRenderPassTypePools = PDynamicNamedValues<PSceneRenderPassType, &PSceneRenderPassType::m_dynamic>;

PSceneRenderPassTypePools& passTypePools() {
    // Built on the first call, so it does not depend on the order in which other static objects
    // are initialised.
    static PSceneRenderPassTypePools instance("PSceneRenderPassType", kSceneRenderPassTypeNameBlockSize,
                                              kSceneRenderPassTypesPerChunk);
    return instance;
}

}  // namespace

PSceneRenderPassType* getEngineSceneRenderPassType(std::uint32_t order) {
    return order < kEngineSceneRenderPassTypeCount ? &g_engineTypes[order] : nullptr;
}

PSceneRenderPassType* getOpaqueSceneRenderPassType() {
    return &g_engineTypes[0];
}

PSceneRenderPassType* getNullSceneRenderPassType() {
    // Points into the static table, so it is valid even while the type is unlisted;
    // PSceneRenderPass starts with it as its pass type.
    return &g_engineTypes[5];
}

PResult registerSceneRenderPassType(PSceneRenderPassType* type) {
    if (type == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    return PSceneRenderPassType::registerValue(type);
}

void initSceneRenderPassType(PSceneRenderPassType* type, const char* name, bool dynamic, std::uint32_t mask) {
    if (type == nullptr) {
        return;
    }
    type->m_name = name;
    // Cleared before registration, which links the record. The record must not be listed already,
    // or this would cut off the older records behind it.
    type->m_next = nullptr;
    type->m_dynamic = dynamic;
    type->m_index = -1;
    type->m_mask = mask;
    registerSceneRenderPassType(type);
}

void unregisterSceneRenderPassType(PSceneRenderPassType* type) {
    if (type != nullptr) {
        PSceneRenderPassType::unregisterValue(type);
    }
}

PSceneRenderPassType* findOrCreateSceneRenderPassType(const char* name) {
    return passTypePools().findOrCreate(name, "Scene render pass type", [](void* record, const char* text) {
        // The dynamic flag marks the record as pool storage. Its mask is 0 and its index stays -1
        // until a numbering runs.
        return ::new (record) PSceneRenderPassType(text, true, 0);
    });
}

PResult numberSceneRenderPassTypes() {
    // Loaded variants were sized for the old count, so new indices could point past their trailing
    // pointers.
    if (g_variantsLoaded) {
        return ZE_RESULT_NAME_EXISTS;
    }
    for (PSceneRenderPassType* type = PSceneRenderPassType::first(); type != nullptr;
         type = PSceneRenderPassType::next(type)) {
        type->m_index = -1;
    }
    std::uint32_t count = 0;
    for (PSceneRenderPassType* type = PSceneRenderPassType::first(); type != nullptr;
         type = PSceneRenderPassType::next(type)) {
        // The list runs newest first: if A is registered and then B, B gets 0, A gets 1 and the
        // count is 2.
        type->m_index = static_cast<std::int32_t>(count++);
    }
    // Types made after this point are not counted. With 14 types and 8-byte pointers, the call
    // below asks for 112 bytes per variant.
    g_numberedCount = count;
    // One pass pointer per numbered type behind every variant loaded from now on.
    PClassDescriptor::setExtraSizePerInstance(PEffectVariant::getStaticClassDescriptor(),
                                              count * static_cast<std::uint32_t>(sizeof(void*)), 8);
    return ZE_RESULT_NO_ERROR;
}

void releaseSceneRenderPassTypes() {
    passTypePools().release();
    g_numberedCount = 0;
    PClassDescriptor::setExtraSizePerInstance(PEffectVariant::getStaticClassDescriptor(), 0, 0);
    // Lets numbering run again, with a fresh count, after a restart of rendering.
    g_variantsLoaded = false;
}

std::uint32_t getSceneRenderPassTypeCount() {
    return g_numberedCount;
}

void markEffectVariantsLoaded() {
    g_variantsLoaded = true;
}

bool areEffectVariantsLoaded() {
    return g_variantsLoaded;
}

PResult listSceneRenderPassTypes(PArray<PSceneRenderPassType*>& types) {
    return PNamedSemanticDescriptorOf<PSceneRenderPassType>::listValues(types);
}

PNamedSemanticDescriptor* getSceneRenderPassTypeDescriptor() {
    static PNamedSemanticDescriptorForDynamicType<PSceneRenderPassType> descriptor(
        "PSceneRenderPassType", &findOrCreateSceneRenderPassType);
    return &descriptor;
}

}  // namespace PRendering
}  // namespace Zizuz
