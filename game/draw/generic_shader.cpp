#include "game/draw/generic_shader.h"

#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "framework/core/cluster_objects.h"
#include "framework/core/text_helpers.h"

const char* const GenericShader::kVertexFormats[kVertexFormatCount] = {
    "PositionColor2D",        "PositionTextureColor2D", "PositionTextureColorMonotone2D",
    "PositionColor3D",        "PositionTextureColor3D", "PositionNormalTextureColor3D",
};

Zizuz::PResult findShaderEffect(const FAssetLoader* loader, const char* assetName, const char* owner,
                                Zizuz::PRendering::PEffectVariant** effectOut) {
    *effectOut = findAssetObject<Zizuz::PRendering::PEffectVariant>(loader, assetName);
    if (*effectOut == nullptr) {
        frameworkLog(1, "%s: no effect in \"%s\"\n", owner, assetName != nullptr ? assetName : "");
        return Zizuz::ZE_RESULT_OBJECT_NOT_FOUND;
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

Zizuz::PResult GenericShader::initialize(const FAssetLoader* loader, const char* assetName) {
    return findShaderEffect(loader, assetName, "GenericShader", &m_effect);
}

GenericShader& getGenericShader() {
    static GenericShader shader;
    return shader;
}
