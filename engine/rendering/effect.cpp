// The context-variant search of effects, the pass lookup of effect variants
// and its post-load fix-up, and the reflection of both.
#include "engine/rendering/effect.h"

#include <cstring>
#include <new>

#include "engine/core/class_descriptor.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/rendering/fixed_up_descriptor.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Turns the state of a draw into the index of a compiled context variant, and a pass type into a
// scene render pass of an effect variant. For a draw, the effect's context switches append words
// to one key on the stack, and a binary search then looks for it among the sorted keys. For
// passes, the post-load fix-up gives each loaded variant a table of pass pointers inside the
// list's trailing block; the pass lookup reads that table first and scans the passes when it finds
// no entry. The table points at elements of the variant's own pass array, so that array must not
// move or shrink after the fix-up.
bool g_keyOverflowLogged = false;

// The match is by exact, case-sensitive name, and the first hit wins. Definitions without a name
// are stepped over because strcmp must not get a null. The name must not be null either;
// findParameter checks that. The result points into the array and lasts only as long as its
// elements stay in place.
const PShaderParameterDefinition* findIn(const PArray<PShaderParameterDefinition>& definitions, const char* name) {
    for (const PShaderParameterDefinition& definition : definitions) {
        const char* own = definition.getName();
        if (own != nullptr && std::strcmp(own, name) == 0) {
            return &definition;
        }
    }
    return nullptr;
}

// A variant cannot be built without an effect, so this one is constructed over the default effect
// instance. On false nothing has been constructed at objectStart.
bool constructVariantOverDefaultEffect(void* objectStart) {
    auto* effect = static_cast<PEffect*>(PClassDescriptor::getDefaultInstance(PEffect::getStaticClassDescriptor()));
    if (effect == nullptr) {
        return false;
    }
    ::new (objectStart) PEffectVariant(effect);
    return true;
}

// The most words the effect's switches may write.
std::uint32_t keyCapacityNeeded(const PEffect& effect) {
    // Three switches that declare 2, 0 and 1 words need 2 + 1 + 1 = 4. Null entries count nothing,
    // just as findContextVariant steps over them.
    std::uint32_t words = 0;
    for (PContextSwitch* entry : effect.m_contextSwitches) {
        if (entry != nullptr) {
            // A switch outside the list still writes its one word.
            words += entry->getKeyWords() != 0 ? entry->getKeyWords() : 1;
        }
    }
    return words;
}

}  // namespace

PEffect::~PEffect() {
    PString::release(m_effectFile.m_buffer);
    PString::release(m_effectFileFromBasePath.m_buffer);
    PString::release(m_effectSource.m_buffer);
}

// The search relies on m_contextVariantSwitches being sorted ascending by compareContextKeys; in
// any other order it can miss a key that is there. The open range is low up to but not including
// high. With 5 keys it probes 2; if that entry is smaller it probes 4, and if that one is greater
// it probes 3, after which the range is empty.
std::uint32_t PEffect::findKey(const std::uint32_t* key, std::uint32_t wordCount) const {
    std::uint32_t low = 0;
    std::uint32_t high = m_contextVariantSwitches.count();
    while (low < high) {
        std::uint32_t middle = low + (high - low) / 2;
        const PNodeContext& entry = m_contextVariantSwitches[middle];
        int order = compareContextKeys(entry.getWords(), entry.getWordCount(), key, wordCount);
        if (order == 0) {
            return middle;
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            // High is exclusive, so it becomes middle and not middle - 1, which would drop an
            // entry not yet compared.
            high = middle;
        }
    }
    return kNoContextVariant;
}

std::uint32_t PEffect::findContextVariant(const PMeshInstance* instance, const PRendererSettings* settings,
                                          PMeshSegmentContext* lights, const PRenderContext* context) {
    // Without stored keys nothing can match, so the switches are not asked at all.
    if (m_contextVariantSwitches.count() == 0) {
        return kNoContextVariant;
    }
    // Each switch writes at most its declared words (the lights switch keeps
    // its key within them), so the buffer holds every key that fits.
    if (keyCapacityNeeded(*this) > kMaxKeyWords) {
        // The flag is one for all effects: the first refused effect is logged, and later refusals,
        // of whatever effect, return without a message.
        if (!g_keyOverflowLogged) {
            g_keyOverflowLogged = true;
            logPrintf(1, "Effect '%s' has context switches of more than %u key words; it draws nothing\n",
                      m_effectFile.c_str() != nullptr ? m_effectFile.c_str() : "", kMaxKeyWords);
        }
        return kNoContextVariant;
    }
    // The array is left uninitialised; only the words before the cursor are passed on to the
    // search.
    std::uint32_t key[kMaxKeyWords];
    std::uint32_t* cursor = key;
    // The words land in the key in the order of this array, so the stored keys must have been
    // built with the switches in the same order.
    for (PContextSwitch* entry : m_contextSwitches) {
        if (entry == nullptr) {
            continue;
        }
        // Each switch gets the address of the cursor and moves it past the words it wrote. A
        // failing switch ends the gathering but not the search: the words before the cursor still
        // go to findKey.
        if (entry->appendKey(this, instance, settings, &cursor, lights, context) != ZE_RESULT_NO_ERROR) {
            break;
        }
    }
    return findKey(key, static_cast<std::uint32_t>(cursor - key));
}

PEffectVariant::~PEffectVariant() {
    // The lookup points into the cluster's trailing block after a load and
    // is not owned then; the array frees only what it owns.
    m_sceneRenderPassLookup.reset();
}

const PShaderParameterDefinition* PEffectVariant::findParameter(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    const PShaderParameterDefinition* found = findIn(m_tweakableShaderParameterDefinitions, name);
    return found != nullptr ? found : findIn(m_untweakableShaderParameterDefinitions, name);
}

PSceneRenderPass* PEffectVariant::findSceneRenderPass(const PSceneRenderPassType* type) {
    if (type == nullptr) {
        return nullptr;
    }
    // The sign is tested before the cast to unsigned. A type with a negative index or one beyond
    // the table goes on to the scan, and so does a type whose entry is null.
    if (type->m_index >= 0 && static_cast<std::uint32_t>(type->m_index) < m_sceneRenderPassLookup.count()) {
        if (PSceneRenderPass* entered = m_sceneRenderPassLookup[static_cast<std::uint32_t>(type->m_index)]) {
            return entered;
        }
    }
    // The scan compares type pointers, not indices, so it also finds passes whose type has no
    // place in the table.
    for (PSceneRenderPass& pass : m_sceneRenderPasses) {
        if (pass.m_passType == type) {
            return &pass;
        }
    }
    return nullptr;
}

// Slot n of the list gets the run of typeCount pointers that starts at n * typeCount. With 4 types
// and 3 slots the runs start at 0, 4 and 8, and the last stays at 8 even if slot 1 is free. The
// trailing block must therefore hold m_count * typeCount pointers.
PResult PEffectVariant::fixupLoaded(PInstanceList* list) {
    // This is called even when the list is refused just below.
    markEffectVariantsLoaded();
    const std::uint32_t typeCount = getSceneRenderPassTypeCount();
    if (typeCount != 0 && list->m_reserved == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    auto* cursor = static_cast<PSceneRenderPass**>(list->m_reserved);
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        void* basePointer = list->getInstance(index);
        if (basePointer == nullptr) {
            // A free slot keeps its run, so the runs stay in list order.
            cursor += typeCount;
            continue;
        }
        auto* variant = static_cast<PEffectVariant*>(basePointer);
        // With no numbered types there is no run to hand out. The lookup becomes an empty array
        // that carries just the not-owned flag, and findSceneRenderPass then depends on its scan.
        if (typeCount == 0) {
            variant->m_sceneRenderPassLookup.reset();
            variant->m_sceneRenderPassLookup.m_count = PArray<PSceneRenderPass*>::kNotOwned;
            continue;
        }
        // Types the variant has no pass for must read as null, since findSceneRenderPass takes a
        // null entry as the sign to scan.
        std::memset(static_cast<void*>(cursor), 0, std::uint64_t{typeCount} * sizeof(PSceneRenderPass*));
        // The count word carries the flag as well as the number: the array then has typeCount
        // entries and does not free the run, which is part of the list's block.
        variant->m_sceneRenderPassLookup.adopt(cursor, typeCount | PArray<PSceneRenderPass*>::kNotOwned);
        for (PSceneRenderPass& pass : variant->m_sceneRenderPasses) {
            const PSceneRenderPassType* type = pass.m_passType;
            // The later of two passes of one type stays entered.
            if (type != nullptr && type->m_index >= 0 && static_cast<std::uint32_t>(type->m_index) < typeCount) {
                cursor[type->m_index] = &pass;
            }
        }
        cursor += typeCount;
    }
    return ZE_RESULT_NO_ERROR;
}

ZIZUZ_DEFINE_CLASS(PEffectSupportedLightType, PClassDescriptorConcrete, Zizuz::PBase, "PEffectSupportedLightType")
void PEffectSupportedLightType::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEffectSupportedLightType, m_lightType, 0);
    ZIZUZ_DATA_MEMBER(PEffectSupportedLightType, m_maxLightCount, 0);
}

ZIZUZ_DEFINE_CLASS(PEffect, PClassDescriptorConcrete, Zizuz::PBase, "PEffect")
void PEffect::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEffect, m_supportedLightMask, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_supportedShadowCasterMask, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_effectFile, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_effectFileFromBasePath, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_effectSource, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_effectVariants, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_supportedLightTypes, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_supportedShadowCasterTypes, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_contextSwitches, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_contextVariantSwitches, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_materialSwitches, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_materialSwitchDescriptions, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_maxLightCount, 0);
    ZIZUZ_DATA_MEMBER(PEffect, m_numSupportedShaderLODLevels, 0);
}

// This descriptor kind makes a cluster load run fixupLoaded over each list of variants, and a
// non-zero result fails the load. The function passed last replaces the missing default
// constructor.
ZIZUZ_DEFINE_CLASS(PEffectVariant, PClassDescriptorWithoutDefaultConstructorFixedUp, Zizuz::PBase, "PEffectVariant",
                   &constructVariantOverDefaultEffect)
void PEffectVariant::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEffectVariant, m_effect, 0);
    ZIZUZ_DATA_MEMBER(PEffectVariant, m_switches, 0);
    ZIZUZ_DATA_MEMBER(PEffectVariant, m_sceneRenderPasses, 0);
    // The lookup is registered like the other members, although fixupLoaded sets it anew after a
    // load.
    ZIZUZ_DATA_MEMBER(PEffectVariant, m_sceneRenderPassLookup, 0);
    ZIZUZ_DATA_MEMBER(PEffectVariant, m_largestShaderPassCount, 0);
    ZIZUZ_DATA_MEMBER(PEffectVariant, m_tweakableShaderParameterDefinitions, 0);
    ZIZUZ_DATA_MEMBER(PEffectVariant, m_untweakableShaderParameterDefinitions, 0);
    ZIZUZ_DATA_MEMBER(PEffectVariant, m_tweakableParameterBufferSize, 0);
    ZIZUZ_DATA_MEMBER(PEffectVariant, m_untweakableParameterBufferSize, 0);
}

}  // namespace PRendering
}  // namespace Zizuz
