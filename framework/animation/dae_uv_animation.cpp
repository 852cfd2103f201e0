// The model controller's material and UV animation: activation by animation
// name, the per-frame step that writes materials and instance colours, and
// the entries' release.
#include <cstring>

#include "engine/geometry/mesh.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/uv_animation.h"
#include "framework/core/text_helpers.h"

using Zizuz::PRendering::PMaterial;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PShaderParameterDefinition;

namespace {

// The material parameter each target bit feeds, in the order written.
struct TargetParameter {
    // Tested against the state's m_targets with a bitwise and, so one state can feed several
    // parameters at once.
    std::int32_t m_bit;
    const char* m_name;
};
constexpr TargetParameter kTargetParameters[] = {
    {FDaeUvAnimation::kTargetTexcoord, "GameMaterialTexcoord"},
    {FDaeUvAnimation::kTargetProjection, "UVaProjTexcoord"},
    {FDaeUvAnimation::kTargetMultiUv, "UVaMUvTexcoord"},
    {FDaeUvAnimation::kTargetMultiUv2, "UVaMUv2Texcoord"},
    {FDaeUvAnimation::kTargetDuDv, "UVaDuDvTexcoord"},
};
// Has no target bit: writeColour tries it for each matching material, and an effect without the
// parameter is passed over.
constexpr const char* kColourParameter = "UVaMUvColor";
// Four floats. Both sources handed to setMaterialParameter, the local block and m_colorC.m_value,
// must hold at least this much.
constexpr std::uint32_t kBlockBytes = 16;

// Active for an empty list; otherwise the last pattern that matches decides,
// a '!' one switching the entry off. '@' in front keeps the running state.
bool matchesAnimation(const char* list, const char* aniName, bool* keepState) {
    *keepState = false;
    // This test comes before the '@' is stripped, so a lone "@" does not count as an empty list.
    // An empty list also leaves keepState false, so its entry restarts at each play.
    if (list == nullptr || list[0] == '\0') {
        return true;
    }
    if (list[0] == '@') {
        *keepState = true;
        ++list;
    }
    // Starting from false, a list holding only '!' patterns never activates its entry. Order
    // matters: for the name "walk", "walk, !walk" ends false while "!walk, walk" ends true,
    // because the loop runs on after a match.
    bool active = false;
    char token[kUvTokenCapacity];
    const char* rest = list;
    while (rest != nullptr) {
        rest = nextToken(token, kUvTokenCapacity, rest, ", ");
        // An empty token carries no pattern and must not alter the result reached so far.
        if (token[0] == '\0') {
            continue;
        }
        const bool exclusion = token[0] == '!';
        if (wildcardMatch(exclusion ? token + 1 : token, aniName)) {
            active = !exclusion;
        }
    }
    return active;
}

// The per-frame step and hasActiveUvAnimation share this test, so they agree on which entries
// count. With none of the three sources, materials and instance colours keep their last values.
bool producesValues(const FDaeUvAnimationState& state) {
    return state.m_scroll != nullptr || state.m_pattern != nullptr || state.m_pc != 0;
}

void writeMaterial(PMaterial& material, const FDaeUvAnimationState& state) {
    if (material.m_effectVariant == nullptr || material.m_parameterBuffer == nullptr) {
        return;
    }
    // Offset first, then scale: an offset of (0.25, 0.5) with a scale of (2, 1) gives {0.25, 0.5,
    // 2, 1}. Each selected target receives this same block.
    const float block[4] = {state.m_uvOffset[0], state.m_uvOffset[1], state.m_uvScale[0], state.m_uvScale[1]};
    for (const TargetParameter& target : kTargetParameters) {
        if ((state.m_targets & target.m_bit) == 0) {
            continue;
        }
        // A slot over the buffer's head or past its end is left alone; a
        // narrower one takes what fits of the block.
        Zizuz::PRendering::setMaterialParameter(
            material.m_parameterBuffer, Zizuz::PRendering::findMaterialParameter(material.m_effectVariant, target.m_name),
            block, kBlockBytes);
    }
}

void writeColour(PMaterial& material, const FDaeUvAnimationState& state) {
    if (material.m_effectVariant == nullptr || material.m_parameterBuffer == nullptr) {
        return;
    }
    const PShaderParameterDefinition* colour =
        Zizuz::PRendering::findMaterialParameter(material.m_effectVariant, kColourParameter);
    if (colour != nullptr) {
        Zizuz::PRendering::setMaterialParameter(material.m_parameterBuffer, colour, state.m_colorC.m_value, kBlockBytes);
    }
}

Zizuz::Math::Vector4 toVector(const float* colour) {
    return Zizuz::Math::Vector4(colour[0], colour[1], colour[2], colour[3]);
}

}  // namespace

// Entries and states are paired by index. A suspended entry's state is not reset here, so a '@'
// entry that becomes active again goes on from what its state holds, while others start over. A
// null name is matched as an empty one.
void FDaeController::playUvAnimations(const char* aniName) {
    const char* name = aniName != nullptr ? aniName : "";
    for (std::uint32_t index = 0; index < m_uvAnimations.count(); ++index) {
        FDaeUvAnimation* entry = m_uvAnimations[index];
        bool keepState = false;
        const bool active = matchesAnimation(entry->m_applyAni.c_str(), name, &keepState);
        entry->m_suspended = !active;
        if (active && !keepState && index < m_uvAnimationStates.count()) {
            m_uvAnimationStates[index]->reset();
        }
    }
}

void FDaeController::updateUvAnimations(float dt) {
    if ((m_uvAnimationOff & 1u) != 0 || m_rootNode == nullptr || m_uvAnimations.count() == 0) {
        return;
    }
    const char* rootName = m_rootNode->getName().c_str();
    for (std::uint32_t index = 0; index < m_uvAnimations.count() && index < m_uvAnimationStates.count(); ++index) {
        const FDaeUvAnimation& entry = *m_uvAnimations[index];
        FDaeUvAnimationState& state = *m_uvAnimationStates[index];
        // Run comes before the checks below because it takes the state by mutable reference:
        // producesValues has to judge this frame's state, not the last one's. Suspended entries
        // are therefore handed to run as well.
        entry.run(state, rootName, dt);
        if (entry.m_suspended || !producesValues(state)) {
            continue;
        }
        for (PMeshInstance* instance : m_modelInstances) {
            Zizuz::PGeometry::PMaterialSet* materials = instance->m_materialSet;
            if (materials == nullptr) {
                continue;
            }
            const std::uint32_t slots = materials->getMaterialCount();
            // Slot numbers index both the material set and the ID list, so the shorter one bounds
            // the walk: with 4 materials and 3 IDs, slot 3 is never visited.
            for (std::uint32_t slot = 0; slot < slots && slot < instance->m_gameMaterialIDs.count(); ++slot) {
                if (!entry.appliesTo(instance->m_gameMaterialIDs[slot])) {
                    continue;
                }
                PMaterial* material = materials->getMaterial(slot);
                if (material != nullptr) {
                    writeMaterial(*material, state);
                }
                // These colours belong to the instance, not to the slot, so they are set even when
                // the slot's material is null. If several entries match one instance, the last in
                // list order wins.
                instance->m_nodeMaterialDiffuse = toVector(state.m_colorA.m_value);
                instance->m_nodeMaterialEmission = toVector(state.m_colorB.m_value);
                if (material != nullptr) {
                    writeColour(*material, state);
                }
            }
        }
    }
}

// Applies the step's conditions without running anything, so the answer rests on the states as
// they now stand. One matching slot is enough, even if its material is null, since the step would
// still write the instance colours.
bool FDaeController::hasActiveUvAnimation() const {
    if ((m_uvAnimationOff & 1u) != 0 || m_rootNode == nullptr || m_uvAnimations.count() == 0) {
        return false;
    }
    for (std::uint32_t index = 0; index < m_uvAnimations.count() && index < m_uvAnimationStates.count(); ++index) {
        const FDaeUvAnimation& entry = *m_uvAnimations[index];
        if (entry.m_suspended || !producesValues(*m_uvAnimationStates[index])) {
            continue;
        }
        for (PMeshInstance* instance : m_modelInstances) {
            const std::uint32_t slots = instance->m_materialSet != nullptr ? instance->m_materialSet->getMaterialCount() : 0;
            for (std::uint32_t slot = 0; slot < slots && slot < instance->m_gameMaterialIDs.count(); ++slot) {
                if (entry.appliesTo(instance->m_gameMaterialIDs[slot])) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The controller owns the entries and the states. They are deleted in separate loops, so lists of
// different lengths are both released in full, and resetting them afterwards leaves no dangling
// pointers for a later step or a second call.
void FDaeController::releaseUvAnimations() {
    for (FDaeUvAnimation* entry : m_uvAnimations) {
        delete entry;
    }
    for (FDaeUvAnimationState* state : m_uvAnimationStates) {
        delete state;
    }
    m_uvAnimations.reset();
    m_uvAnimationStates.reset();
}
