// The instance lists of a cluster load: created for every stored list of a
// known class, filled with converted objects and array data, and the
// payloads of header-class objects converted once the user fix-ups are done.
#pragma once

#include "engine/core/result.h"

namespace Zizuz {
namespace PSerialization {

struct PClusterLoadState;

// Largest share of one cluster's instance lists; larger files are refused.
constexpr std::uint64_t kMaxClusterListBytes = 0x40000000;

PResult createInstanceLists(PClusterLoadState& state);
PResult readInstanceObjects(PClusterLoadState& state);
PResult convertHeaderPayloads(PClusterLoadState& state);

}  // namespace PSerialization
}  // namespace Zizuz
