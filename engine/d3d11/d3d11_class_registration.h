// The reflection of the Direct3D 11 classes of the renderer, completed once
// by engine start-up after the modules have started.
#pragma once

#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {

// Textures, render targets, sampler states, constant buffers, shader pass
// states, passes and programs; always 0.
PResult registerRenderingClasses();

}  // namespace PRendering
}  // namespace Zizuz
