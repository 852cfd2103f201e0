// Start-up shared by the particle tests: the particle module as the engine
// starts it, over the scene's reflection and the cluster reader.
#pragma once

#include <initializer_list>

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/cluster.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_elements.h"

namespace ZizuzTest {

void ensureParticleTestsStarted();

// Appends the types to an element list.
void fillElementList(Zizuz::PArray<Zizuz::PParticle::PParticleElementType*>& list,
                     std::initializer_list<Zizuz::PParticle::PParticleElementType*> types);

// An emitter in the cluster holding the element types, with room for
// capacity particles per instance and no operations.
Zizuz::PParticle::PEmitter* makeEmitter(Zizuz::PCluster& cluster,
                                        std::initializer_list<Zizuz::PParticle::PParticleElementType*> elements,
                                        std::uint32_t capacity);
// Sets the emitter's emission list and its state block (one object of each
// type's state class, in the cluster).
void setEmissions(Zizuz::PCluster& cluster, Zizuz::PParticle::PEmitter& emitter,
                  std::initializer_list<Zizuz::PParticle::PParticleEmissionType*> types);
void setUpdates(Zizuz::PCluster& cluster, Zizuz::PParticle::PEmitter& emitter,
                std::initializer_list<Zizuz::PParticle::PParticleUpdateType*> types);
void setGeomGens(Zizuz::PCluster& cluster, Zizuz::PParticle::PEmitter& emitter,
                 std::initializer_list<Zizuz::PParticle::PParticleGeomGenType*> types);
// An instance of the emitter in the cluster, drawn with a material (none)
// at a world matrix placed at the position.
Zizuz::PParticle::PEmitterInstance* makeInstance(Zizuz::PCluster& cluster, Zizuz::PParticle::PEmitter& emitter,
                                                 float x = 0.0f, float y = 0.0f, float z = 0.0f);

}  // namespace ZizuzTest
