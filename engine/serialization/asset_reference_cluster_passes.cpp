// The asset references' part in the passes over loaded clusters.
#include "engine/serialization/asset_reference_cluster_passes.h"

#include <cstring>

#include "engine/core/cluster_asset_references.h"
#include "engine/core/class_descriptor.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/asset_reference_import.h"

namespace Zizuz {
namespace {

PAssetReferenceImport* importAt(void* basePointer) {
    return static_cast<PAssetReferenceImport*>(static_cast<PBase*>(basePointer));
}

class PAssetReferenceClusterPasses : public PClusterAssetReferences {
public:
    PClassDescriptor* getReferenceClass() override { return PAssetReference::getStaticClassDescriptor(); }
    PClassDescriptor* getImportClass() override { return PAssetReferenceImport::getStaticClassDescriptor(); }
    PResult resolveImportReference(void** slot, const std::uint8_t* bytes, std::uint32_t length,
                                   PSerialization::PLoadContext* context) override {
        return PAssetReferenceImport::resolveImportReferenceName(slot, bytes, length, context);
    }
    void resolveImport(void* basePointer) override { PAssetReferenceImport::resolve(importAt(basePointer)); }
    void setClusterOfInstances(PInstanceList* list) override { PAssetReference::setClusterOfInstances(list); }

    PClassDescriptor* findImportedClass(void* importBasePointer, const char* name) override {
        PAssetReferenceImport* import = importAt(importBasePointer);
        PClassDescriptor* classClass = PClassDescriptor::getStaticClassDescriptor();
        const char* id = import->getID();
        if (import->m_targetAssetType == nullptr || !PClassDescriptor::derivesFrom(import->m_targetAssetType, classClass) ||
            id == nullptr || name == nullptr || std::strcmp(id, name) != 0) {
            return nullptr;
        }
        PAssetReference* reference = PAssetReference::GetAssetReferenceByID(name);
        if (reference == nullptr || reference->m_asset == nullptr || reference->m_assetType == nullptr ||
            !PClassDescriptor::derivesFrom(reference->m_assetType, classClass)) {
            return nullptr;
        }
        return static_cast<PClassDescriptor*>(static_cast<PType*>(reference->m_asset));
    }
};

}  // namespace

bool installAssetReferenceClusterPasses() {
    static PAssetReferenceClusterPasses passes;
    setClusterAssetReferences(&passes);
    return true;
}

}  // namespace Zizuz
