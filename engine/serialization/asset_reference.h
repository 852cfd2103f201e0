// Asset references: the published assets of a cluster by textual id, in one
// program-wide registry under its own lock, found by id, by asset and by filter.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/red_black_tree.h"
#include "engine/core/result.h"
#include "engine/core/sharray.h"

namespace Zizuz {

class PCluster;
class PInstanceList;

class PAssetReference : public PRedBlackTreeNode, public PBase {
public:
    static PClassDescriptor* getStaticClassDescriptor();

    // Unregistered, without id, asset or class.
    PAssetReference() = default;
    // Leaves the registry when registered and frees an owned id.
    ~PAssetReference();

    // 22 when the lock exists already, else the lock's creation result.
    static PResult initializeRegistryLock();
    // 21 when the lock was never created, else 0 after closing it.
    static PResult terminateRegistryLock();

    // 21 without id; 18 when a reference of the same key is registered (this
    // one stays unregistered); 0 once linked.
    static PResult registerReference(PAssetReference* reference);
    // Sets the cluster of each reference of a loaded list and registers it;
    // the first failure is returned, those registered before it stay.
    static PResult registerLoadedReferences(PInstanceList* list);
    // Writes the list's cluster into the references of a list of this class
    // or a class derived from it.
    static void setClusterOfInstances(PInstanceList* list);

    // The registered reference of the same key as id, or null.
    static PAssetReference* GetAssetReferenceByID(const char* id);
    // The first registered reference in key order whose asset is object, or null.
    static PAssetReference* GetAssetReferenceByAsset(const void* object);
    // Replaces the array's contents by every registered reference, in key
    // order, whose class is assetType or derives from it (any class when
    // null) and whose id holds the filters: with a '#', the path filter
    // before the name part and the name filter in it; without, both anywhere.
    // The array's storage is written from its start and doubles when full;
    // 13 when it cannot grow (the contents are then not meaningful).
    static PResult findAssetReferences(PSharray<PAssetReference*>& results, const char* nameFilter,
                                       const char* pathFilter, PClassDescriptor* assetType);
    // Takes a registered reference out of the registry.
    static void unregisterReference(PAssetReference* reference);
    // A reference in the cluster with an owned copy of id, registered. Null
    // for a null id (result 1) or when memory runs short (13); also when the
    // id's key is registered already (18, logged): the refused reference is
    // deleted again instead of living on unregistered.
    static PAssetReference* createAssetReference(const char* id, PBase* asset, PClassDescriptor* assetType,
                                                 PCluster* cluster, PResult* result = nullptr);

    bool isRegistered() const { return m_key != nullptr && !isDetached(); }
    const char* getID() const { return PString::textOf(m_id.m_buffer); }

    std::uint32_t m_hash = 0;
    // The registry key, borrowed from m_id while registered.
    const char* m_key = nullptr;
    PString m_id;
    PBase* m_asset = nullptr;
    PClassDescriptor* m_assetType = nullptr;
    PCluster* m_cluster = nullptr;
};

// Order of two registry keys: negative when the first sorts before the second.
// Equal hashes compare the texts: whole texts with A-Z folded when either has
// no '#'; otherwise the name parts (after the last '#') exactly, then the
// path parts folded, a shorter path first.
int compareAssetReferenceKeys(std::uint32_t hashA, const char* keyA, std::uint32_t hashB, const char* keyB);

}  // namespace Zizuz
