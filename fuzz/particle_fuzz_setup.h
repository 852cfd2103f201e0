// What the particle fuzz target and its seed program start: the particle
// module over the classes its objects build on, the cluster reader and the
// worker pool.
#pragma once

namespace ZizuzFuzz {

void startParticles();

}  // namespace ZizuzFuzz
