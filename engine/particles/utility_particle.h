// The particle module: at engine start-up it completes the particle classes
// and lists the element types and operation types by name; at shutdown it
// takes them out of their registries again.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PParticle {

class PUtilityParticle : public PUtility {
public:
    PUtilityParticle() : PUtility("Particle") {}

    PResult initialize() override;
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityParticle& getUtilityParticle();

}  // namespace PParticle
}  // namespace Zizuz
