#include "game/app/shader_instance_post_fx.h"

#include "game/draw/generic_shader.h"

Zizuz::PResult ShaderInstancePostFX::initialize(Zizuz::PCluster* cluster, const FAssetLoader* loader,
                                                const char* assetName) {
    Zizuz::PRendering::PEffectVariant* effect = nullptr;
    const Zizuz::PResult result = findShaderEffect(loader, assetName, "ShaderInstancePostFX", &effect);
    return result != Zizuz::ZE_RESULT_NO_ERROR ? result : ShaderInstanceBase::initialize(cluster, effect);
}
