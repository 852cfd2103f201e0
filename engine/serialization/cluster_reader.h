// Reading one cluster file from a stream into a freshly constructed cluster.
#pragma once

#include "engine/core/result.h"

namespace Zizuz {
class PCluster;
namespace PSerialization {

class PStreamReader;

// 0 when the cluster holds every stored list converted to the running
// program with pointers, arrays and references set; otherwise the failure
// (21 before the module is initialised, 11 for a closed stream, 9 for short
// data, 6 for damaged data, 13 without memory, 19 for names not found). On
// failure the caller destroys the cluster.
PResult readCluster(PStreamReader& stream, PCluster& cluster);

}  // namespace PSerialization
}  // namespace Zizuz
