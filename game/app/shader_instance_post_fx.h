// The post-effect shader instance: built at start-up from the loaded
// "POSTFX_SHADER" effect in the application's system cluster.
#pragma once

#include "game/objects/shader_instance_base.h"

class FAssetLoader;

class ShaderInstancePostFX : public ShaderInstanceBase {
public:
    // 19 with a log line when the effect is not loaded.
    Zizuz::PResult initialize(Zizuz::PCluster* cluster, const FAssetLoader* loader,
                              const char* assetName = "POSTFX_SHADER");
};
