// What the crash hook knows about the fault being handled on this thread;
// shared by the Linux crash hook and symbol lookup only.
#pragma once

namespace Platform {

// The instruction at which the calling thread faulted while its crash filter
// runs, else null. Stack frames at that address are not return addresses.
const void* currentFaultInstruction();

}  // namespace Platform
