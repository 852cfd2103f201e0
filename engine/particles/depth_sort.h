// The depth sort of an emitter's particles before its geometry is written:
// a draw-order list of record indices, farthest from the camera first, in one
// module-wide scratch. Fills run one at a time on the render thread, which
// is what lets them share it.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PParticle {

struct PGeometryContext;

// Sets the context's draw order to its records sorted by the ascending key
// (crossUpCamera x crossLeftCamera) . position; leaves it null, for
// storage order, when the scratch cannot hold the records.
void sortParticlesByDepth(PGeometryContext& context);
// The scratch's size in bytes; it only grows.
std::uint32_t getSortScratchSize();
// Frees the scratch (the particle module's shutdown).
void releaseSortScratch();

}  // namespace PParticle
}  // namespace Zizuz
