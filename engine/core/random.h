// The engine's script-visible random numbers: a stateless hash of a call
// counter, scaled to [0, 1].
#pragma once

#include <cstdint>

namespace Zizuz {

class PClassDescriptor;

namespace PRandom {

// The hash of one counter value; the n-th call of the process hashes n.
std::uint32_t hashCallCount(std::uint32_t count);
// bits × 2^-32 in single precision: values from 4294967168 up round to 1.0.
float toUnitInterval(std::uint32_t bits);

class PRandomGenerator {
public:
    // The reflected class "PRandomGenerator", built during static
    // construction; its class initialisation adds "GenerateRandomFloat01" and
    // registers it.
    static PClassDescriptor* getStaticClassDescriptor();

    // A pseudo-random number from 0 to 1, both included.
    static float GenerateRandomFloat01();
};

}  // namespace PRandom
}  // namespace Zizuz
