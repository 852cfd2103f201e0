// The engine's context switches: what each writes into a draw's key, the
// value sets of the lights and shader-level switches and the defines of
// the lights switch.
#include "engine/rendering/context_switches.h"

#include <cstdio>
#include <cstring>

#include "engine/core/engine_string.h"
#include "engine/core/log.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/scene_settings.h"
#include "engine/rendering/shadow_caster.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Turns the state of a draw into key words and, for some switches, lists the values those words
// may take. Each appendKey here writes at the caller's cursor and moves it on, writing a zero word
// when the state it reads is absent. The lights switch does the most: appendKey picks lights and
// packs their codes, enumerateValues builds the same packed form for the combinations an effect
// allows, and buildDefines unpacks a key into shader defines. All three depend on one bit layout,
// and the first two also on sorting the codes in ascending order.
constexpr std::uint32_t kAmbientLightCode = 2;
constexpr std::uint32_t kIndexType16Bit = 12;
// Repeats the rounding of keyWords as a constant expression, because it sizes an array. Six lights
// need 4 + 60 = 64 bits, and (60 + 35) / 32 gives exactly 2 words.
constexpr std::uint32_t kMaxLightKeyWords = (10 * PContextSwitchLights::kMaxLights + 35) / 32;

// Scans the streams of every block that has elements and compares type descriptors by address. A
// skinnable stream in an empty block does not count, as it has no vertices to skin.
bool hasSkinnableStream(const PGeometry::PMeshSegment& segment) {
    for (const PGeometry::PDataBlockD3D11& block : segment.m_vertexData) {
        if (block.m_elementCount == 0) {
            continue;
        }
        for (const PGeometry::PVertexStream& stream : block.m_streams) {
            if (stream.m_renderDataType == &PGeometry::g_renderDataTypeSkinnableVertex) {
                return true;
            }
        }
    }
    return false;
}

// Code 0 means no shadow: the light has no caster, the caster has no type, or the effect's mask
// lacks that type. A light with an unsupported caster is therefore still usable, but as an
// unshadowed one.
std::uint32_t shadowCodeOf(const PLight& light, const PEffect& effect) {
    const PShadowCaster* caster = light.m_shadowCaster;
    const PShadowCasterType* type = caster != nullptr ? caster->m_shadowCasterType : nullptr;
    return type != nullptr && (type->m_mask & effect.m_supportedShadowCasterMask) != 0 ? type->m_index : 0;
}

// Insertion sort in place, meant for the handful of codes in one key. With n of 0 or 1 the array
// is left as it is, and equal codes are kept, since two lights may share a code.
void sortCodes(std::uint32_t* codes, std::uint32_t n) {
    for (std::uint32_t i = 1; i < n; ++i) {
        const std::uint32_t code = codes[i];
        std::uint32_t j = i;
        for (; j > 0 && codes[j - 1] > code; --j) {
            codes[j] = codes[j - 1];
        }
        codes[j] = code;
    }
}

// Reports any failure of the assignment as out of memory, so callers have a single error to pass
// on.
PResult setText(PString& text, const char* value) {
    return PString::assign(text.m_buffer, value) == ZE_RESULT_NO_ERROR ? ZE_RESULT_NO_ERROR
                                                                        : ZE_RESULT_OUT_OF_MEMORY;
}

// Moves the first count sets of from into to (exactly count sets).
PResult takeValueSets(PContextSwitchValues& from, std::uint32_t count, PContextSwitchValues& to) {
    if (to.resize(count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Each set's buffer changes owner. The source must be cleared after adopt, or both arrays
    // would hold the same buffer when from is destroyed.
    for (std::uint32_t index = 0; index < count; ++index) {
        to[index].adopt(from[index].m_els, from[index].m_count);
        from[index].m_els = nullptr;
        from[index].m_count = 0;
    }
    return ZE_RESULT_NO_ERROR;
}

// Advances the caller's own cursor, so the next append lands on the following word. The buffer
// must have room for that word. The result is always success, which lets an appendKey return the
// call directly.
PResult appendWord(std::uint32_t** cursor, std::uint32_t word) {
    *(*cursor)++ = word;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

PResult PContextSwitchInstancing::appendKey(PEffect*, const PMeshInstance*, const PRendererSettings*,
                                            std::uint32_t** cursor, PMeshSegmentContext*,
                                            const PRenderContext* context) {
    return appendWord(cursor, context != nullptr && context->m_instanceSegment != nullptr ? 1 : 0);
}

PResult PContextSwitchLODBlend::appendKey(PEffect*, const PMeshInstance* instance,
                                          const PRendererSettings* settings, std::uint32_t** cursor,
                                          PMeshSegmentContext*, const PRenderContext*) {
    // The level-of-detail values are read through a table of functions that may be absent. If the
    // table, the instance's level, the settings or their reference is missing, the word stays 0
    // but is still appended, so the key keeps its length.
    const PMeshInstanceLODReaders* readers = getMeshInstanceLODReaders();
    std::uint32_t word = 0;
    if (instance != nullptr && instance->m_lodLevel != nullptr && settings != nullptr &&
        settings->m_lodReference != nullptr && readers != nullptr) {
        word = readers->m_blendSwitch(instance, settings->m_lodViewIndex);
    }
    return appendWord(cursor, word);
}

void PContextSwitchLights::packKey(const std::uint32_t* codes, std::uint32_t n, std::uint32_t* words) {
    const std::uint32_t count = keyWords(n);
    // The fields are merged with OR below, so whatever the destination held before must be cleared
    // first.
    std::memset(words, 0, count * sizeof(std::uint32_t));
    words[0] = n & 0xF;
    for (std::uint32_t k = 0; k < n; ++k) {
        // Light k starts at bit 4 + 10k. For k = 2 that is bit 24, so 8 bits of the code go into
        // word 0 and the top 2 into word 1. The 64-bit field keeps those two bits from being
        // shifted out. For k = 5 the field starts at bit 54 and ends exactly at bit 63.
        const std::uint32_t bit = 4 + 10 * k;
        const std::uint64_t field = std::uint64_t{codes[k] & 0x3FF} << (bit % 32);
        words[bit / 32] |= static_cast<std::uint32_t>(field);
        // Touches the next word only when bits spill into it. An unconditional write would pass
        // the end of a six-light key, whose last field ends with word 1.
        if ((field >> 32) != 0) {
            words[bit / 32 + 1] |= static_cast<std::uint32_t>(field >> 32);
        }
    }
}

PResult PContextSwitchLights::appendKey(PEffect* effect, const PMeshInstance*, const PRendererSettings* settings,
                                        std::uint32_t** cursor, PMeshSegmentContext* lights,
                                        const PRenderContext* context) {
    // Returns before the light record is touched, so without a context that record keeps its
    // former contents.
    if (context == nullptr) {
        return appendWord(cursor, 0);
    }
    float ambient[3] = {0.0f, 0.0f, 0.0f};
    if (settings != nullptr) {
        std::memcpy(ambient, settings->m_ambientColour, sizeof(ambient));
    }
    // The record's six slots bound the count whatever the effect says.
    std::uint32_t capacity = effect != nullptr ? effect->m_maxLightCount : 0;
    capacity = capacity < kMaxLights ? capacity : kMaxLights;
    // The best lights so far by ascending sort key, found without sorting
    // the whole candidate list.
    struct Kept {
        std::uint64_t key;
        PLight* light;
    } kept[kMaxLights];
    std::uint32_t held = 0;
    const std::uint32_t candidates = context->m_lights != nullptr ? context->m_lightCount : 0;
    for (std::uint32_t j = 0; j < candidates; ++j) {
        PLight* light = context->m_lights[j];
        const PLightType* type = light != nullptr ? light->m_lightType : nullptr;
        if (type == nullptr) {
            continue;
        }
        // Ambient lights are summed before the effect's checks, so they tint the draw even if the
        // effect is null, takes no lights or does not support their type. If the type is
        // supported, the light also competes for a slot below.
        if (type->m_index == kAmbientLightCode) {
            ambient[0] += light->m_color.getX() * light->m_intensity;
            ambient[1] += light->m_color.getY() * light->m_intensity;
            ambient[2] += light->m_color.getZ() * light->m_intensity;
        }
        if (effect == nullptr || (type->m_mask & effect->m_supportedLightMask) == 0 || capacity == 0) {
            continue;
        }
        // The shadow code sits above the type code, so both must fit in five bits. Type 3 with
        // shadow 1 gives (1 << 5) | 3 = 35.
        const std::uint32_t code = (shadowCodeOf(*light, *effect) << 5) | type->m_index;
        // The list index in the low half makes every sort key distinct and lets the earlier light
        // win between equal codes. As the shadow code weighs most, unshadowed lights sort ahead of
        // shadowed ones, whatever their type.
        const Kept entry{(std::uint64_t{code} << 32) | j, light};
        if (capacity == 1) {
            // One light: the first accepted in list order.
            if (held == 0) {
                kept[held++] = entry;
            }
            continue;
        }
        // A full list takes a new light only if it sorts before the last one held. The test needs
        // held above zero, which a capacity of at least 2 guarantees here.
        if (held == capacity && entry.key >= kept[held - 1].key) {
            continue;
        }
        // Grows the list while there is room; otherwise the last entry is the one overwritten.
        // With capacity 2 and codes 1 and 3 held, a light of code 2 starts at index 1, stops
        // behind code 1 and replaces code 3.
        std::uint32_t at = held < capacity ? held++ : held - 1;
        for (; at > 0 && kept[at - 1].key > entry.key; --at) {
            kept[at] = kept[at - 1];
        }
        kept[at] = entry;
    }
    const std::uint32_t n = held;
    // A draw without lights writes one zero word, the same key that enumerateValues adds last.
    if (n == 0) {
        appendWord(cursor, 0);
    } else {
        std::uint32_t codes[kMaxLights];
        // The upper half of each sort key is the light's code. The codes come out ascending, so
        // with room for two or more lights, reordering the candidate list does not change the key
        // as long as the same codes are kept.
        for (std::uint32_t k = 0; k < n; ++k) {
            codes[k] = static_cast<std::uint32_t>(kept[k].key >> 32);
        }
        packKey(codes, n, *cursor);
        *cursor += keyWords(n);
    }
    if (lights != nullptr) {
        // A draw without lights still gets its ambient colour, and no slot
        // of an earlier draw stays in use.
        std::memcpy(lights->m_ambientColour, ambient, sizeof(ambient));
        for (std::uint32_t slot = 0; slot < PMeshSegmentContext::kLightSlotCount; ++slot) {
            // Entries of kept from n on were never written, so the slot test must come before the
            // read.
            lights->m_lights[slot] = slot < n ? kept[slot].light : nullptr;
        }
        lights->m_lightCount = n;
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PContextSwitchLights::buildDefines(const std::uint32_t** cursor, PShaderDefines& defines) {
    const std::uint32_t* words = *cursor;
    std::uint32_t n = words[0] & 0xF;
    // A count beyond the record's slots cannot come from a key; the words
    // read stay within the key's three.
    n = n < kMaxLights ? n : kMaxLights;
    std::uint32_t typeCodes[kMaxLights];
    std::uint32_t shadowCodes[kMaxLights];
    std::uint32_t total = 1;
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t bit = 4 + 10 * k;
        std::uint64_t field = words[bit / 32] >> (bit % 32);
        // A 10-bit field starting above bit 22 of a word runs into the next one. With up to six
        // lights this happens for k = 2 alone, at bit 24, where the next word is shifted up by 8.
        // The field at bit 22, for k = 5, just fits, and no further word is read.
        if (bit % 32 > 22) {
            field |= std::uint64_t{words[bit / 32 + 1]} << (32 - bit % 32);
        }
        typeCodes[k] = static_cast<std::uint32_t>(field & 0x1F);
        shadowCodes[k] = static_cast<std::uint32_t>((field >> 5) & 0x1F);
        // One define for the light type and a second if it has a shadow, on top of the one for the
        // count. Two lights of which one casts a shadow give 1 + 1 + 2 = 4. The loop below must
        // fill exactly this many.
        total += shadowCodes[k] != 0 ? 2 : 1;
    }
    *cursor += keyWords(n);
    if (defines.resize(total) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    char text[128];
    std::snprintf(text, sizeof(text), "-D%s=%u", m_name, n);
    if (setText(defines[0], text) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::uint32_t next = 1;
    for (std::uint32_t k = 0; k < n; ++k) {
        const PLightType* type = PLightType::getByIndex(typeCodes[k]);
        // total was counted from the codes, not from successful lookups, so a code without a type
        // must still fill its entry.
        if (type != nullptr) {
            std::snprintf(text, sizeof(text), "-DLIGHTTYPE_%u=%s", k, type->getName());
        } else {
            std::snprintf(text, sizeof(text), "-DLIGHTTYPE_");
        }
        if (setText(defines[next++], text) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        if (shadowCodes[k] == 0) {
            continue;
        }
        const PShadowCasterType* shadow = PShadowCasterType::getByIndex(shadowCodes[k]);
        if (shadow != nullptr) {
            std::snprintf(text, sizeof(text), "-DSHADOWTYPE_%u=%s", k, shadow->getName());
        } else {
            std::snprintf(text, sizeof(text), "-DSHADOWTYPE_");
        }
        if (setText(defines[next++], text) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PContextSwitchLights::enumerateValues(PEffect* effect, PContextSwitchValues& values) {
    if (effect == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // T: the supported light types by ascending code.
    PArray<const PLightType*> types;
    std::uint32_t t = 0;
    // Sized for all entries, but those without a type are skipped, so only the first t elements
    // are valid from here on.
    if (types.resize(effect->m_supportedLightTypes.count()) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (const PEffectSupportedLightType& entry : effect->m_supportedLightTypes) {
        if (entry.m_lightType != nullptr) {
            types[t++] = entry.m_lightType;
        }
    }
    for (std::uint32_t i = 1; i < t; ++i) {
        const PLightType* type = types[i];
        std::uint32_t j = i;
        for (; j > 0 && types[j - 1]->m_index > type->m_index; --j) {
            types[j] = types[j - 1];
        }
        types[j] = type;
    }
    // S: no shadow, then the supported caster types.
    const std::uint32_t s = 1 + effect->m_supportedShadowCasterTypes.count();
    const std::uint32_t lightLimit = effect->m_maxLightCount < kMaxLights ? effect->m_maxLightCount : kMaxLights;

    // Upper bound on the sets: one empty key plus (t * s) to the power k ordered choices for each
    // light count k. Three types and three shadow choices give 7381 for up to four lights, which
    // is accepted, and 66430 for five, which is refused. Testing inside the loop stops the powers
    // at the first excess.
    std::uint64_t total = 1;
    std::uint64_t power = 1;
    for (std::uint32_t k = 1; k <= lightLimit && t != 0; ++k) {
        power *= std::uint64_t{t} * s;
        total += power;
        if (total > kMaxValueSets) {
            logPrintf(1, "Context switch %s: an effect with %u light types, %u shadow choices and %u lights has too "
                         "many value sets\n",
                      m_name, t, s, lightLimit);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    PContextSwitchValues made;
    if (made.resize(static_cast<std::uint32_t>(total)) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::uint32_t produced = 0;
    std::uint32_t digits[2 * kMaxLights];
    std::uint32_t codes[kMaxLights];
    std::uint32_t key[kMaxLightKeyWords];
    // Without light types the loop is skipped, since digit 0 would index an empty list; the result
    // is then the empty key alone.
    for (std::uint32_t k = 1; k <= lightLimit && t != 0; ++k) {
        const std::uint32_t firstOfK = produced;
        const std::uint32_t words = keyWords(k);
        // The first k digits choose a light type per light, the next k a shadow choice. All zeros
        // is the first combination: every light of the first type, without shadow.
        std::memset(digits, 0, sizeof(digits));
        for (bool more = true; more;) {
            bool valid = true;
            for (const PEffectSupportedLightType& entry : effect->m_supportedLightTypes) {
                // A type's own limit at or above lightLimit cannot be exceeded by k lights, so
                // there is nothing to count.
                if (entry.m_maxLightCount >= lightLimit) {
                    continue;
                }
                std::uint32_t chosen = 0;
                for (std::uint32_t light = 0; light < k; ++light) {
                    chosen += types[digits[light]] == entry.m_lightType ? 1 : 0;
                }
                valid = valid && chosen <= entry.m_maxLightCount;
            }
            for (std::uint32_t light = 0; light < k && valid; ++light) {
                // Shadow digit 0 is no shadow and digit d is the caster type at d - 1.
                // Compatibility is asked only for a real choice, so an unshadowed light always
                // passes.
                const std::uint32_t shadowDigit = digits[k + light];
                const PShadowCasterType* shadow =
                    shadowDigit == 0 ? nullptr : effect->m_supportedShadowCasterTypes[shadowDigit - 1];
                if (shadowDigit != 0 && !PShadowCaster::isCompatible(types[digits[light]], shadow)) {
                    valid = false;
                }
                codes[light] = types[digits[light]]->m_index | ((shadow != nullptr ? shadow->m_index : 0) << 5);
            }
            if (valid) {
                // Sorting gives the ascending order that appendKey produces and makes combinations
                // that differ only in light order equal. With two types, two shadow choices and
                // nothing ruled out, the 16 ordered pairs reduce to 10 keys.
                sortCodes(codes, k);
                packKey(codes, k, key);
                bool seen = false;
                // Starts at the first key of this light count. Keys of other counts differ in
                // their low four bits anyway and may be shorter than the words compared here.
                for (std::uint32_t index = firstOfK; index < produced && !seen; ++index) {
                    seen = std::memcmp(made[index].m_els, key, words * sizeof(std::uint32_t)) == 0;
                }
                if (!seen) {
                    if (made[produced].resize(words) != ZE_RESULT_NO_ERROR) {
                        return ZE_RESULT_OUT_OF_MEMORY;
                    }
                    std::memcpy(made[produced].m_els, key, words * sizeof(std::uint32_t));
                    ++produced;
                }
            }
            // The odometer: the last shadow digit turns fastest.
            for (std::uint32_t digit = 2 * k;;) {
                if (digit == 0) {
                    more = false;
                    break;
                }
                --digit;
                // Type digits run below t, shadow digits below s. A digit that overflows returns
                // to 0 and carries to the one before it; a carry out of digit 0 ends this light
                // count. For k = 1 with t = s = 2 the order is 00, 01, 10, 11.
                if (++digits[digit] < (digit < k ? t : s)) {
                    break;
                }
                digits[digit] = 0;
            }
        }
    }
    // The empty key always has a place: total includes one set beyond the combinations, so
    // produced is still below the size of made.
    if (made[produced].resize(1) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    made[produced][0] = 0;
    ++produced;
    // made was sized for the upper bound, so just the sets really produced are handed over. values
    // is not touched before this point, so an earlier failure leaves it as it was.
    return takeValueSets(made, produced, values);
}

PResult PContextSwitchShader16BitIndices::appendKey(PEffect*, const PMeshInstance*, const PRendererSettings*,
                                                    std::uint32_t** cursor, PMeshSegmentContext*,
                                                    const PRenderContext* context) {
    const PGeometry::PMeshSegment* segment = context != nullptr ? context->m_meshSegment : nullptr;
    return appendWord(cursor, segment != nullptr && segment->m_indexData.m_type == kIndexType16Bit ? 1 : 0);
}

// One set of one word per level, 0 to levels - 1. A null effect or one without levels gives an
// empty list and still succeeds.
PResult PContextSwitchShaderLODLevel::enumerateValues(PEffect* effect, PContextSwitchValues& values) {
    const std::uint32_t levels = effect != nullptr ? effect->m_numSupportedShaderLODLevels : 0;
    if (values.resize(levels) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t level = 0; level < levels; ++level) {
        if (values[level].resize(1) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        values[level][0] = level;
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PContextSwitchShaderLODLevel::appendKey(PEffect* effect, const PMeshInstance* instance,
                                                const PRendererSettings*, std::uint32_t** cursor,
                                                PMeshSegmentContext*, const PRenderContext*) {
    const PMeshInstanceLODReaders* readers = getMeshInstanceLODReaders();
    const std::uint32_t levels = effect != nullptr ? effect->m_numSupportedShaderLODLevels : 0;
    std::uint32_t word = 0;
    if (instance != nullptr && instance->m_lodLevel != nullptr && readers != nullptr && levels != 0) {
        word = readers->m_shaderLevel(instance, levels);
        // Keeps the word within the values enumerateValues lists: with 3 levels a reading of 5
        // becomes 2. The test for zero levels above keeps levels - 1 from wrapping round.
        word = word < levels ? word : levels - 1;
    }
    return appendWord(cursor, word);
}

PResult PContextSwitchShaderOrthoCamera::appendKey(PEffect*, const PMeshInstance*, const PRendererSettings*,
                                                   std::uint32_t** cursor, PMeshSegmentContext*,
                                                   const PRenderContext* context) {
    const PCamera* camera = context != nullptr ? context->m_camera : nullptr;
    // A perspective projection has 0 in this element and an orthographic one has 1, so a small
    // threshold tells them apart without an exact float comparison.
    return appendWord(cursor,
                      camera != nullptr && camera->m_projectionMatrix.getElem(3, 3) >= kOrthographicThreshold ? 1 : 0);
}

PResult PContextSwitchShaderSkinned::appendKey(PEffect*, const PMeshInstance* instance, const PRendererSettings*,
                                               std::uint32_t** cursor, PMeshSegmentContext*,
                                               const PRenderContext* context) {
    const bool posed = instance != nullptr && instance->m_currentPose.count() != 0;
    const PGeometry::PMeshSegment* segment = context != nullptr ? context->m_meshSegment : nullptr;
    // Without a segment there are no bones or streams to check, so the pose alone decides.
    if (segment == nullptr) {
        return appendWord(cursor, posed ? 1 : 0);
    }
    // All three conditions must hold; a segment with 1000 bones passes and one with 1001 does not.
    // The stream scan comes last, so it is skipped when a cheaper test has already failed.
    const bool skinned = posed && segment->m_skinBones.count() <= kMaxSkinBones && hasSkinnableStream(*segment);
    return appendWord(cursor, skinned ? 1 : 0);
}

// The static is constructed on the first call and shared by all later ones, so it may be fetched
// before registerEngineContextSwitches runs and still exists once.
PContextSwitch& getMultisliceVrSwitch() {
    static PContextSwitch multisliceVr("MULTISLICE_VR", 1, false);
    return multisliceVr;
}

// Function statics are constructed in the order control reaches them, so the order of these lines
// is the registration order. Moving one changes it. The call comes first so that the multi-slice
// switch precedes the rest, even if nothing has asked for it yet.
void registerEngineContextSwitches() {
    (void)getMultisliceVrSwitch();
    static PContextSwitchInstancing instancing;
    static PContextSwitchLODBlend lodBlend;
    static PContextSwitchLights lights;
    static PContextSwitchLowResParticles lowResParticles;
    static PContextSwitchShader16BitIndices indices16Bit;
    static PContextSwitchShaderLODLevel shaderLODLevel;
    static PContextSwitchShaderOrthoCamera orthoCamera;
    static PContextSwitchShaderSkinned skinned;
}

}  // namespace PRendering
}  // namespace Zizuz
