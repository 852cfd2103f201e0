// The emitter-instance step of hierarchy cloning: a new instance over the
// source's emitter that draws as the source does, on its own world matrix.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/particles/cloning/hierarchy_clone_data.h"

namespace Zizuz {

class PCluster;
class PWorldMatrix;

namespace PCloning {

class PCloneHistoryBase;

// The world matrix an emitter instance is placed at.
PWorldMatrix* emitterWorldMatrix(PParticle::PEmitterInstance* instance);
// A new instance over the source's emitter in a list of its own, or null.
PParticle::PEmitterInstance* newEmitterInstanceLike(PParticle::PEmitterInstance* source, PCluster* target);
// The history's clone, else the entry's (or a new one), set up to draw the
// source's mesh or material on its clone world matrix. 13 without memory; 19
// when the source has no mesh (mesh-drawing emitter) or no first material; 5
// for a mesh not of one segment. A clone that cannot draw is deleted again
// and the entry keeps none.
PResult cloneEmitterInstance(PObjectCloneEntry& entry, PParticle::PEmitterInstance* source, PCluster* target,
                             PCloneHistoryBase& history);
// Deletes a clone of cloneEmitterInstance with the bounds and the state
// blocks made for it in the cluster (those of its emitter and of source are
// left alone).
void deleteEmitterInstanceClone(PParticle::PEmitterInstance* clone, PParticle::PEmitterInstance* source,
                                PCluster* cluster);
// The death states of the clone at index spawn from the clones of their
// predecessors, and earlier clones' states that named its source now name it:
// copied states would otherwise read the template's particles.
void relinkDeathPredecessors(PHierarchyCloneData& record, std::uint32_t index);

}  // namespace PCloning
}  // namespace Zizuz
