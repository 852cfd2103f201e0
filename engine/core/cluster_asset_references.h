// The asset references' part in the passes over loaded clusters. Asset
// references live above the core, so they install this when their classes
// are first described; until then clusters hold none and the passes skip it.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {

class PClassDescriptor;
class PInstanceList;

namespace PSerialization {
struct PLoadContext;
}

class PClusterAssetReferences {
public:
    virtual ~PClusterAssetReferences() = default;

    virtual PClassDescriptor* getReferenceClass() = 0;
    virtual PClassDescriptor* getImportClass() = 0;
    // While a cluster is read: chains a pointer slot onto the import that the
    // stored bytes name; 6 when they name none, 7 when the cluster has no imports.
    virtual PResult resolveImportReference(void** slot, const std::uint8_t* bytes, std::uint32_t length,
                                           PSerialization::PLoadContext* context) = 0;
    // Patches the pointer slots that wait for the import at basePointer.
    virtual void resolveImport(void* basePointer) = 0;
    // For an import of a class: the class object published under the import's
    // id when the id equals name, else null.
    virtual PClassDescriptor* findImportedClass(void* importBasePointer, const char* name) = 0;
    // Points the references of a list that moved to another cluster at it.
    virtual void setClusterOfInstances(PInstanceList* list) = 0;
};

void setClusterAssetReferences(PClusterAssetReferences* references);
PClusterAssetReferences* getClusterAssetReferences();

}  // namespace Zizuz
