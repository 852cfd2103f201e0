// Calls into a library whose failed assertions end the process (the bytecode
// translator as the distribution builds it): an abort on the calling thread
// during the call returns instead.
#pragma once

namespace Platform::D3D11 {

// Runs body(argument); false when it aborted. What the library allocated
// before it aborted is lost. Calls are serialised; an abort on another
// thread meanwhile takes the course it would have taken without the guard.
bool runCatchingAbort(void (*body)(void* argument), void* argument);

}  // namespace Platform::D3D11
