// Scene render pass types: the named kinds of scene pass ("Opaque",
// "Shadow", the post-effect passes ...). One process-wide list, newest
// first; data adds types by name; rendering start-up numbers the list so
// that effect variants can keep one lookup entry per type.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/named_semantic.h"
#include "engine/core/named_semantic_type.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {

class PSceneRenderPassType : public PNamedSemantic<PSceneRenderPassType> {
public:
    PSceneRenderPassType() : PNamedSemantic(nullptr) {}
    PSceneRenderPassType(const char* name, bool dynamic, std::uint32_t mask)
        : PNamedSemantic(name), m_dynamic(dynamic), m_mask(mask) {}

    const char* getName() const { return m_name; }

    // Made from a name at run time (pool storage, gone at shutdown).
    bool m_dynamic = false;
    // Position given by the last numbering; -1 before it or when made after it.
    std::int32_t m_index = -1;
    // Attribute word tested against a mesh instance's pass attributes.
    std::uint32_t m_mask = 0;
};

// A name block holds the name and its NUL.
constexpr std::uint32_t kSceneRenderPassTypeNameBlockSize = 64;
constexpr std::uint32_t kSceneRenderPassTypesPerChunk = 256;
constexpr std::uint32_t kEngineSceneRenderPassTypeCount = 14;

// The engine's fourteen types, complete records that exist whether
// registered or not: 0 "Opaque" ... 5 "NULL" ... 13 "SAOBlur".
PSceneRenderPassType* getEngineSceneRenderPassType(std::uint32_t order);
PSceneRenderPassType* getOpaqueSceneRenderPassType();
PSceneRenderPassType* getNullSceneRenderPassType();

// 17 for a record without a name, 18 when a record of exactly that name
// (case counts) is listed; else the record becomes the head of the list.
PResult registerSceneRenderPassType(PSceneRenderPassType* type);
// Fills a static record (name, no link, the flag, index -1, the mask) and
// registers it; the result is not wanted.
void initSceneRenderPassType(PSceneRenderPassType* type, const char* name, bool dynamic, std::uint32_t mask);
// Takes the record out of the list; one that is not listed is left alone.
void unregisterSceneRenderPassType(PSceneRenderPassType* type);
// The first listed record whose name equals the name without regard to
// case, else a new dynamic record at the head. Null for a null name, for a
// name of 64 characters or more (it would not fit its block; logged) and
// when the pools give no memory (nothing is added then).
PSceneRenderPassType* findOrCreateSceneRenderPassType(const char* name);

// Rendering start-up: 18 and nothing changed once effect variants were
// loaded; else every record is numbered from the head (0, 1, ...) and each
// loaded effect variant asks for N pointers of trailing storage.
PResult numberSceneRenderPassTypes();
// Rendering shutdown: unlinks the dynamic records, frees both pools, sets N
// to 0, drops the variants' trailing storage and clears the loaded mark.
void releaseSceneRenderPassTypes();
// N: the number of records the last numbering gave indices to.
std::uint32_t getSceneRenderPassTypeCount();
// Set by the first effect-variant load fix-up; numbering is refused while set.
void markEffectVariantsLoaded();
bool areEffectVariantsLoaded();

// Every listed record, newest first; 13 without memory (array unchanged).
PResult listSceneRenderPassTypes(PArray<PSceneRenderPassType*>& types);
// The "PSceneRenderPassType" type through which members store types by name.
PNamedSemanticDescriptor* getSceneRenderPassTypeDescriptor();

}  // namespace PRendering
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PRendering::PSceneRenderPassType, PRendering::getSceneRenderPassTypeDescriptor)
