// A cluster of animation state machines as content would hold them: a
// machine with a clip state, a blend state with a tree of two children (one
// a nested tree), a nested-machine state, transitions with conditions and an
// exit time, and an animator naming the machine. Used by the round-trip test
// and written as a seed of the cluster reader's fuzz target.
#pragma once

namespace Zizuz {
class PCluster;
}

namespace StateMachineTest {

// False when an object cannot be made.
bool buildStateMachineCluster(Zizuz::PCluster& cluster);

}  // namespace StateMachineTest
