// The operation types the particle module lists by name at start-up, and
// the state classes it completes for them.
#pragma once

#include <cstdint>

namespace Zizuz {

class PClassDescriptor;

namespace PParticle {

// The emission, update and geometry types, in that order, into their registries.
void registerParticleOperationTypes();
void unregisterParticleOperationTypes();
// The operations' state classes; count receives their number.
PClassDescriptor* const* getParticleStateClasses(std::uint32_t* count);

}  // namespace PParticle
}  // namespace Zizuz
