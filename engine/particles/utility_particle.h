// The particle module: at engine start-up it completes the emitter-instance
// class, the part of particles that scenes place and clone.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PParticle {

class PUtilityParticle : public PUtility {
public:
    PUtilityParticle() : PUtility("Particle") {}

    PResult initialize() override;
};

// The module object that the start-up table links.
PUtilityParticle& getUtilityParticle();

}  // namespace PParticle
}  // namespace Zizuz
