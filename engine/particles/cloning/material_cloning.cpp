// Material and material-set copies: a new material over the source's effect
// variant with the source's parameter values.
#include "engine/particles/cloning/material_cloning.h"

#include <cstring>

#include "engine/core/clone_history.h"
#include "engine/particles/cloning/clone_objects.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/cloning/hierarchy_clone_data.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/parameter_buffer.h"

namespace Zizuz {
namespace PCloning {
namespace {

using PRendering::PMaterial;
using PRendering::PParameterBuffer;

// Makes material copies in two steps: the source's effect variant creates a fresh material, then
// the source's parameter bytes are written over its buffer. A source without a variant gives null.
// The single-material and the set operation share these steps and enter each pair of source and
// clone in a history, which later cloning steps consult. deleteMaterialCopy takes such a copy
// apart again together with its buffer.
PMaterial* createForVariant(PMaterial* source, PCluster* target) {
    return source->m_effectVariant != nullptr ? source->m_effectVariant->createMaterial(target) : nullptr;
}

// The buffers of one variant have one size; a source buffer claiming more
// than the clone's holds is copied only as far as the clone reaches.
void copyParameterValues(PMaterial* clone, PMaterial* source) {
    PParameterBuffer* to = clone->m_parameterBuffer;
    PParameterBuffer* from = source->m_parameterBuffer;
    if (to == nullptr || from == nullptr || to == from) {
        return;
    }
    std::uint32_t bytes = from->m_parameterBufferSize;
    if (bytes > to->m_parameterBufferSize) {
        logPrintf(1, "Cloning: a material's parameter buffer of %u bytes is copied into one of %u\n", bytes,
                  to->m_parameterBufferSize);
        bytes = to->m_parameterBufferSize;
    }
    std::memmove(to->bytes(), from->bytes(), bytes);
}

}  // namespace

PResult cloneMaterial(PCloneContext*, PMaterial* source, PCluster* target, PMaterial*& clone,
                      PCloneHistoryBase* history) {
    if (source == nullptr || target == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PCloneHistoryBase& used = historyOrNull(history);
    // A clone handed in by the caller is filled in place; only a null one is created here, so the
    // out-of-memory result can arise just in that case.
    if (clone == nullptr) {
        clone = createForVariant(source, target);
        if (clone == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    copyParameterValues(clone, source);
    // The pair is taken over as two pointers as soon as one of them is set. When both are null, a
    // clone passed in keeps the pair it had.
    if (source->m_remapFrom != nullptr || source->m_remapTo != nullptr) {
        clone->m_remapFrom = source->m_remapFrom;
        clone->m_remapTo = source->m_remapTo;
    }
    recordCloneOf(used, source, clone, PMaterial::getStaticClassDescriptor());
    return ZE_RESULT_NO_ERROR;
}

PResult cloneMaterialSet(PCloneContext*, PGeometry::PMaterialSet* source, PCluster* target,
                         PGeometry::PMaterialSet*& clone, PCloneHistoryBase* history, PClonePredicate& predicate) {
    if (source == nullptr || target == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    useDefaultWhenEmpty(predicate);
    PCloneHistoryBase& used = historyOrNull(history);
    PClassDescriptor* setClass = PGeometry::PMaterialSet::getStaticClassDescriptor();
    PClassDescriptor* materialClass = PMaterial::getStaticClassDescriptor();
    if (clone == nullptr) {
        clone = static_cast<PGeometry::PMaterialSet*>(static_cast<PBase*>(target->create(1, setClass, 0)));
        if (clone == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    const std::uint32_t count = source->m_materials.count();
    if (resizePointerSharray(&clone->m_materials, count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        PMaterial* material = source->m_materials[index];
        if (material == nullptr) {
            clone->m_materials[index] = nullptr;
            continue;
        }
        // The predicate is asked per material, so one set can mix copies and shared materials.
        // Source {A, null, B} with a refusal for B becomes {copy of A, null, B}. Slots keep their
        // index, and deleteMeshInstanceClone relies on that when it compares the two sets slot by
        // slot.
        if (!predicate.ask(PTypedObject(material, materialClass))) {
            clone->m_materials[index] = material;
            continue;
        }
        PMaterial* copy = createForVariant(material, target);
        if (copy != nullptr) {
            copyParameterValues(copy, material);
            recordCloneOf(used, material, copy, materialClass);
        }
        // A copy that could not be made leaves null in its slot, not the shared source, and the
        // call still reports success.
        clone->m_materials[index] = copy;
    }
    recordCloneOf(used, source, clone, setClass);
    return ZE_RESULT_NO_ERROR;
}

void deleteMaterialCopy(PMaterial* material, PCluster* cluster) {
    // The buffer pointer is read first, because the material that holds it is gone by the time the
    // buffer is deleted.
    PParameterBuffer* buffer = material->m_parameterBuffer;
    deleteClusterObject(cluster, material);
    if (buffer != nullptr) {
        deleteClusterObject(cluster, buffer);
    }
}

}  // namespace PCloning
}  // namespace Zizuz
