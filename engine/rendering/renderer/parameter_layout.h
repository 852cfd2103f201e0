// The layout of a parameter block from a list of parameter definitions:
// offsets and sizes chosen so that large values come first and small ones
// fill the alignment gaps.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {

class PShaderParameterDefinition;

// The bytes and alignment of one definition's value: its element size times
// the array count (when not 0), a resource's capture record; false when it
// has neither.
bool measureParameterDefinition(const PShaderParameterDefinition& definition, std::uint32_t* size,
                                std::uint32_t* alignment);

// Places the definitions from start on and writes each one's offset and
// size back (the high 3 bits of the size word stay); *totalSize is the end
// offset. 1 for a missing list with a non-zero count, 9 when a definition
// cannot be measured (nothing written), 13 when the work array cannot be
// had.
PResult packParameterLayout(std::uint32_t start, PShaderParameterDefinition* definitions, std::uint32_t count,
                            std::uint32_t* totalSize);

}  // namespace PRendering
}  // namespace Zizuz
