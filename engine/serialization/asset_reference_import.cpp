// Imports: their class with the reference callbacks of stored import
// indices, and their resolution through the asset-reference registry.
#include "engine/serialization/asset_reference_import.h"

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/asset_reference_cluster_passes.h"
#include "engine/serialization/load_context.h"

namespace Zizuz {
namespace {

void describeImport(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAssetReferenceImport, m_id, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PAssetReferenceImport, m_targetAssetType, PClassMember::kFlagReadOnly);
}

const char* classNameOf(const PClassDescriptor* descriptor) {
    return descriptor != nullptr ? descriptor->displayName() : "UNKNOWN";
}

// The import at a stored index of the list, or null when the index is not
// that of a live import.
PAssetReferenceImport* importAtIndex(PInstanceList* list, std::uint32_t index) {
    void* basePointer = list->getInstance(index);
    return basePointer != nullptr ? static_cast<PAssetReferenceImport*>(static_cast<PBase*>(basePointer)) : nullptr;
}

}  // namespace

PClassDescriptor* PAssetReferenceImport::getStaticClassDescriptor() {
    static PStaticClassRegistration<PClassDescriptorConcrete<PAssetReferenceImport>, PAssetReferenceImport, PBase>
        registration("PAssetReferenceImport", &describeImport);
    static const bool installed = installAssetReferenceClusterPasses();
    (void)installed;
    return &registration.m_descriptor;
}

PAssetReferenceImport::PAssetReferenceImport() : m_targetAssetType(getPBaseClassDescriptor()) {}

PAssetReferenceImport::~PAssetReferenceImport() {
    PString::release(m_id.m_buffer);
}

PInstanceList* PAssetReferenceImport::findImportList(PSerialization::PLoadContext* context) {
    if (context == nullptr) {
        return nullptr;
    }
    if (context->m_cache == nullptr) {
        PClassDescriptor* importClass = getStaticClassDescriptor();
        for (std::uint32_t index = 0; index < context->m_listCount && context->m_lists != nullptr; ++index) {
            PInstanceList* list = context->m_lists[index];
            if (list != nullptr && list->m_class == importClass) {
                context->m_cache = list;
                break;
            }
        }
    }
    return static_cast<PInstanceList*>(context->m_cache);
}

PResult PAssetReferenceImport::getImportReferenceName(const PAssetReferenceImport* import, std::uint8_t** bytes,
                                                      std::uint32_t* lengthWord,
                                                      PSerialization::PLoadContext* context) {
    PInstanceList* list = findImportList(context);
    if (list == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    auto* address = reinterpret_cast<const unsigned char*>(static_cast<const PBase*>(import));
    auto* first = static_cast<const unsigned char*>(list->m_firstInstance);
    std::uint32_t size = list->m_class->m_size;
    if (address < first || size == 0 || (address - first) % size != 0 ||
        static_cast<std::uint64_t>(address - first) / size >= list->m_count ||
        static_cast<std::uint64_t>(address - first) / size > 0xFFFF) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    auto index = static_cast<std::uint32_t>((address - first) / size);
    auto* stored = static_cast<std::uint8_t*>(PMemoryBase::operator new(kStoredIndexSize));
    if (stored == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    stored[0] = static_cast<std::uint8_t>(index >> 8);
    stored[1] = static_cast<std::uint8_t>(index);
    *bytes = stored;
    *lengthWord = kStoredLengthWord;
    return ZE_RESULT_NO_ERROR;
}

PResult PAssetReferenceImport::resolveImportReferenceName(void** slot, const std::uint8_t* bytes, std::uint32_t length,
                                                          PSerialization::PLoadContext* context) {
    PInstanceList* list = findImportList(context);
    if (list == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // The index comes from the file: it must name an import of the list.
    if (bytes == nullptr || (length & 0x7FFFFFFFu) < kStoredIndexSize) {
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    PAssetReferenceImport* import = importAtIndex(list, (std::uint32_t{bytes[0]} << 8) | bytes[1]);
    if (import == nullptr) {
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    *slot = import->m_pendingSlots;
    import->m_pendingSlots = slot;
    return ZE_RESULT_NO_ERROR;
}

PResult PAssetReferenceImport::resolve(PAssetReferenceImport* import) {
    if (import->m_pendingSlots == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // An import without a class expects any object.
    PClassDescriptor* target = import->m_targetAssetType != nullptr ? import->m_targetAssetType : getPBaseClassDescriptor();
    const char* id = import->getID() != nullptr ? import->getID() : "";
    void* asset = nullptr;
    PAssetReference* reference = PAssetReference::GetAssetReferenceByID(import->getID());
    if (reference != nullptr) {
        if (reference->m_assetType == nullptr || !PClassDescriptor::derivesFrom(reference->m_assetType, target)) {
            logPrintf(1, "Found asset %s of wrong type, wanted %s, got %s\n", id, classNameOf(target),
                      classNameOf(reference->m_assetType));
        }
        asset = reference->m_asset;
    } else {
        logPrintf(1, "Failed to find asset %s of type %s, using fallback\n", id, classNameOf(target));
        asset = PClassDescriptor::getDefaultInstance(target);
    }
    void* value = asset != nullptr ? static_cast<unsigned char*>(asset) - target->m_offsetToBase : nullptr;
    for (void** slot = import->m_pendingSlots; slot != nullptr;) {
        auto** next = static_cast<void**>(*slot);
        *slot = value;
        slot = next;
    }
    import->m_pendingSlots = nullptr;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace Zizuz
