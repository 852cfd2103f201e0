// Writer-made clusters of the reflection test classes, shared by the reader
// tests, the fuzz seeds and the load benchmark.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/cluster/cluster_writer.h"

namespace ZizuzTest {

// Starts the object model, the test classes and the serialization module once.
void ensureClusterReading();

// Scalars (3), composites with a pointer, a class reference and a label (2),
// arrays (1), circles (2) and a chunk with two children: every member kind.
ZizuzTools::ClusterWriter makeSampleCluster();
// count PTestComposite objects, each pointing at the scalar object of its index.
ZizuzTools::ClusterWriter makeLargeCluster(std::uint32_t count);
// Values the sample cluster stores.
constexpr std::int16_t kSampleShort = -2;
constexpr float kSampleRadius = 2.5f;

}  // namespace ZizuzTest
