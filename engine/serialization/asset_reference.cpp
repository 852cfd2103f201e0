// The asset-reference class: its descriptor with the load pass that registers
// loaded references, creation in a cluster, and the owning cluster of moved lists.
#include "engine/serialization/asset_reference.h"

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/serialization/asset_reference_cluster_passes.h"

namespace Zizuz {
namespace {

// A constructed reference is never registered: it has no id yet.
bool constructReference(void* objectStart) {
    auto* reference = ::new (objectStart) PAssetReference();
    reference->m_asset = static_cast<PBase*>(PClassDescriptor::getDefaultInstance(getPBaseClassDescriptor()));
    reference->m_assetType = getPBaseClassDescriptor();
    PAssetReference::registerReference(reference);
    return reference->m_asset != nullptr;
}

class PAssetReferenceClassDescriptor : public PClassDescriptorWithoutDefaultConstructor<PAssetReference> {
public:
    PAssetReferenceClassDescriptor(const char* name, PClassDescriptor* parent, std::int32_t offsetFromParent,
                                   PInternal::PDescribeClass describe)
        : PClassDescriptorWithoutDefaultConstructor<PAssetReference>(name, parent, offsetFromParent, describe,
                                                                     &constructReference) {}

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        return PAssetReference::registerLoadedReferences(list);
    }
};

PAssetReference* referenceAt(PInstanceList* list, std::uint32_t index) {
    return static_cast<PAssetReference*>(static_cast<PBase*>(list->getInstance(index)));
}

// The asset's reflected type is the reference's own class of it.
PType* typeOfAsset(PAssetReference* holder, void*) {
    return holder != nullptr ? holder->m_assetType : nullptr;
}

void describeAssetReference(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAssetReference, m_id, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PAssetReference, m_asset, PClassMember::kFlagReadOnly);
    alignas(PAssetReference) unsigned char probe[sizeof(PAssetReference)];
    static PClassDataMemberDynamicType<PAssetReference> assetType(
        &s_m_asset, &typeOfAsset, -PInternal::offsetOfParentPart<PAssetReference, PBase>(probe));
    ZIZUZ_DATA_MEMBER(PAssetReference, m_assetType, PClassMember::kFlagReadOnly);
    // The script bridge binds the callers of these entries.
    static PClassMethod getID;
    static PClassMethod getAsset;
    static PClassMethod getAssetType;
    static PClassMethod getByAsset;
    static PClassMethod getByID;
    PClassMember::addMethodToClass(&getID, descriptor, "getID", 0);
    PClassMember::addMethodToClass(&getAsset, descriptor, "getAsset", 0);
    PClassMember::addMethodToClass(&getAssetType, descriptor, "getAssetType", 0);
    PClassMember::addFunctionToClass(&getByAsset, descriptor, "GetAssetReferenceByAsset", 0);
    PClassMember::addFunctionToClass(&getByID, descriptor, "GetAssetReferenceByID", 0);
}

}  // namespace

PClassDescriptor* PAssetReference::getStaticClassDescriptor() {
    static PStaticClassRegistration<PAssetReferenceClassDescriptor, PAssetReference, PBase> registration(
        "PAssetReference", &describeAssetReference);
    static const bool installed = installAssetReferenceClusterPasses();
    (void)installed;
    return &registration.m_descriptor;
}

PAssetReference::~PAssetReference() {
    unregisterReference(this);
    PString::release(m_id.m_buffer);
}

PResult PAssetReference::registerLoadedReferences(PInstanceList* list) {
    // The node and key of a loaded reference are whatever its bytes held:
    // every reference of the list starts unregistered, so that those after a
    // failure are destroyed as unregistered ones.
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        if (auto* reference = referenceAt(list, index)) {
            reference->m_key = nullptr;
            reference->detach();
            reference->m_cluster = list->m_cluster;
        }
    }
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        PAssetReference* reference = referenceAt(list, index);
        PResult result = reference != nullptr ? registerReference(reference) : ZE_RESULT_NO_ERROR;
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

void PAssetReference::setClusterOfInstances(PInstanceList* list) {
    if (list->m_class == nullptr || !PClassDescriptor::derivesFrom(list->m_class, getStaticClassDescriptor())) {
        return;
    }
    std::uint32_t size = list->m_class->m_size;
    auto* base = static_cast<unsigned char*>(list->m_firstInstance);
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        static_cast<PAssetReference*>(static_cast<PBase*>(static_cast<void*>(base + index * size)))->m_cluster =
            list->m_cluster;
    }
}

PAssetReference* PAssetReference::createAssetReference(const char* id, PBase* asset, PClassDescriptor* assetType,
                                                       PCluster* cluster, PResult* result) {
    PResult ignored;
    PResult& outcome = result != nullptr ? *result : ignored;
    if (id == nullptr || cluster == nullptr) {
        outcome = ZE_RESULT_NULL_POINTER_ARGUMENT;
        return nullptr;
    }
    PInstanceList* list = cluster->allocateInstances(1, getStaticClassDescriptor(), 0);
    if (list == nullptr) {
        outcome = ZE_RESULT_OUT_OF_MEMORY;
        return nullptr;
    }
    auto* reference = ::new (list->m_data) PAssetReference();
    reference->m_id.m_buffer = stringDuplicate(id);
    reference->m_asset = asset;
    reference->m_assetType = assetType;
    reference->m_cluster = cluster;
    if (reference->m_id.m_buffer == nullptr) {
        cluster->deleteObject(static_cast<PBase*>(reference));
        outcome = ZE_RESULT_OUT_OF_MEMORY;
        return nullptr;
    }
    outcome = registerReference(reference);
    if (outcome != ZE_RESULT_NO_ERROR) {
        // A reference that cannot be found by its id would only mislead.
        logPrintf(1, "Asset reference '%s' is not created: an asset of that id exists already\n", id);
        cluster->deleteObject(static_cast<PBase*>(reference));
        return nullptr;
    }
    return reference;
}

}  // namespace Zizuz
