// The program's registration table of scene render pass types.
#pragma once

#include <cstdint>

namespace Korvane {

// Registers the engine's fourteen types, then the game's, then the engine
// systems', in that fixed order; records listed already stay. Runs before
// the rendering module numbers the list.
void registerSceneRenderPassTypes();
// How many types the table registers.
std::uint32_t getProgramSceneRenderPassTypeCount();

}  // namespace Korvane
