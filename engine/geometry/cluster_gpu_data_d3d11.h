// The Direct3D 11 platform's GPU-data step of cluster loads: index and vertex
// data and texture images into the resources of the cluster's blocks and
// textures, then the device objects of samplers, pass states and programs.
#pragma once

#include "engine/serialization/cluster_gpu_data.h"

namespace Zizuz {
namespace PGeometry {

// Runs under the device-context lock; 23 when there is no device.
PResult loadClusterGPUDataD3D11(const PSerialization::PClusterGPUDataSizes& sizes,
                                PSerialization::PStreamReader& stream, PCluster& cluster);
// Makes cluster loads use the step above.
void installClusterGPUDataLoader();

}  // namespace PGeometry
}  // namespace Zizuz
