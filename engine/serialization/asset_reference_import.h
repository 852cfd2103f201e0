// Imports: the assets a cluster needs from other clusters, by id and
// expected class. Pointers to an import wait, chained through their own
// slots, until the import is resolved through the asset-reference registry.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/result.h"

namespace Zizuz {

class PInstanceList;

namespace PSerialization {
struct PLoadContext;
}

class PAssetReferenceImport : public PBase {
public:
    static PClassDescriptor* getStaticClassDescriptor();

    // Expects PBase; no id, nothing waiting.
    PAssetReferenceImport();
    ~PAssetReferenceImport();
    PAssetReferenceImport(const PAssetReferenceImport&) = delete;
    PAssetReferenceImport& operator=(const PAssetReferenceImport&) = delete;

    // Bytes of a stored pointer to an import: its index in the cluster's
    // import list, most significant byte first.
    static constexpr std::uint32_t kStoredIndexSize = 2;
    // The length word of a stored index: its size with the top bit set.
    static constexpr std::uint32_t kStoredLengthWord = 0x80000000u | kStoredIndexSize;

    // The first list of exactly this class among the load's lists, kept in
    // the context's cache; null when the cluster has none.
    static PInstanceList* findImportList(PSerialization::PLoadContext* context);
    // Stores the index of the import in its list as two bytes from the
    // engine heap (freed by the caller) with the length word 0x80000002.
    // 7 without an import list; 5 when the import is not in it or its index
    // does not fit in two bytes; 0 with nothing written when memory is short.
    static PResult getImportReferenceName(const PAssetReferenceImport* import, std::uint8_t** bytes,
                                          std::uint32_t* lengthWord, PSerialization::PLoadContext* context);
    // Chains the pointer slot onto the import that the stored index names.
    // 7 without an import list; 6 for fewer than two bytes or an index
    // outside the list (the slot is left as it was).
    static PResult resolveImportReferenceName(void** slot, const std::uint8_t* bytes, std::uint32_t length,
                                              PSerialization::PLoadContext* context);
    // Patches every waiting slot with the registered asset of the id, or the
    // expected class's default instance (with a warning) when the id is not
    // registered; always 0.
    static PResult resolve(PAssetReferenceImport* import);

    const char* getID() const { return PString::textOf(m_id.m_buffer); }

    PClassDescriptor* m_targetAssetType;
    PString m_id;
    // Head of the chain of waiting slots: each holds the next one's address.
    void** m_pendingSlots = nullptr;
};

}  // namespace Zizuz
