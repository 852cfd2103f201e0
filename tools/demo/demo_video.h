// The movie renderer's effect: one full-screen technique "VideoScreen" whose
// program turns the movie's luma and chroma textures into colour at the
// brightness "VideoParam" gives (shaders/video).
#pragma once

#include "tools/cluster/post_effect_writer.h"

namespace DemoTool {

ZizuzTools::PostEffectDescription videoEffectDescription();

}  // namespace DemoTool
