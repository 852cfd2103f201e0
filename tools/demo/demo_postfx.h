// The demo's "POSTFX_SHADER": the application's post-process effect with the
// parameters its shader instance binds, in that order, and the techniques
// the field frame selects, each with programs compiled from shaders/postfx.
#pragma once

#include "tools/cluster/post_effect_writer.h"

namespace DemoTool {

ZizuzTools::PostEffectDescription postFxEffectDescription();

}  // namespace DemoTool
