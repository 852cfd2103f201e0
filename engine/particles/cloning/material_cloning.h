// Copies of single materials and of material sets for cloned hierarchies.
#pragma once

#include "engine/core/result.h"
#include "engine/particles/cloning/clone_predicate.h"

namespace Zizuz {

class PCluster;

namespace PGeometry {
class PMaterialSet;
}
namespace PRendering {
class PMaterial;
}

namespace PCloning {

class PCloneContext;
class PCloneHistoryBase;

// Fills clone (made for the source's effect variant when null) with the
// source's parameter values and remap pair, and records the pair. 13 when no
// material can be made.
PResult cloneMaterial(PCloneContext* context, PRendering::PMaterial* source, PCluster* target,
                      PRendering::PMaterial*& clone, PCloneHistoryBase* history);
// Fills clone (made when null) with the source's materials, copied where the
// predicate answers true and shared elsewhere. 13 when no set can be made.
PResult cloneMaterialSet(PCloneContext* context, PGeometry::PMaterialSet* source, PCluster* target,
                         PGeometry::PMaterialSet*& clone, PCloneHistoryBase* history, PClonePredicate& predicate);

// Deletes a material made by these operations with its parameter buffer.
void deleteMaterialCopy(PRendering::PMaterial* material, PCluster* cluster);

}  // namespace PCloning
}  // namespace Zizuz
