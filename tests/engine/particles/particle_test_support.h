// Start-up shared by the particle tests: the particle module as the engine
// starts it, over the scene's reflection and the cluster reader.
#pragma once

#include <initializer_list>

#include "engine/core/array.h"
#include "engine/particles/particle_elements.h"

namespace ZizuzTest {

void ensureParticleTestsStarted();

// Appends the types to an element list.
void fillElementList(Zizuz::PArray<Zizuz::PParticle::PParticleElementType*>& list,
                     std::initializer_list<Zizuz::PParticle::PParticleElementType*> types);

}  // namespace ZizuzTest
