// The generic shader's effect and its registration with the primitive renderer.
#include "game/draw/generic_shader.h"

#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "framework/app/primitive_renderer.h"
#include "framework/core/cluster_objects.h"
#include "framework/core/text_helpers.h"

// These six names are also the first six entries of kGenericTechniques, in the same order, so a
// vertex-format index below 6 names the technique of the same number: index 4 is
// "PositionTextureColor3D" in both lists. A change to the order here must be made there as well.
const char* const GenericShader::kVertexFormats[kVertexFormatCount] = {
    "PositionColor2D",        "PositionTextureColor2D", "PositionTextureColorMonotone2D",
    "PositionColor3D",        "PositionTextureColor3D", "PositionNormalTextureColor3D",
};

// The GenericTechnique constants and InstanceDrawMeshMgr::kTechnique are plain positions in this
// array, so a name inserted in the middle shifts the number of each name after it. Position 9 must
// stay the "_Soft" entry for kSoft, 17 the first "3DMT" entry and 62 the last name. Numbers 25 to
// 59 are five groups of seven in the order B, A, S, M, N, each with second letters B, A, S, M, N,
// D, U: "M_xD_x__" is 25 + 3 * 7 + 5 = 51. The D group has only two entries, 60 and 61, so that
// sum does not hold there.
const char* const kGenericTechniques[kGenericTechniqueCount] = {
    "PositionColor2D",
    "PositionTextureColor2D",
    "PositionTextureColorMonotone2D",
    "PositionColor3D",
    "PositionTextureColor3D",
    "PositionNormalTextureColor3D",
    "PositionNormalTextureColor3D_Stealth",
    "PositionNormalTextureColor3D_ScreenUV",
    "PositionNormalTextureColor3D_CutinUV",
    "PositionNormalTextureColor3D_Soft",
    "PositionNormalTextureColor3D_DeferredDecal",
    "PositionNormalTextureColor3D_DeferredFakeLight",
    "PositionTextureColor2DMT",
    "CopyDepthToDepth",
    "PositionTextureColor2DZoomBlur",
    "PositionTextureColor3DZoomBlur",
    "PositionNormalTextureColor3DFootPrint",
    "PositionNormalTextureColor3DMT_________",
    "PositionNormalTextureColor3DMT___x__x__",
    "PositionNormalTextureColor3DMT_B_x__x__",
    "PositionNormalTextureColor3DMT_A_x__x__",
    "PositionNormalTextureColor3DMT_S_x__x__",
    "PositionNormalTextureColor3DMT_M_x__x__",
    "PositionNormalTextureColor3DMT_N_x__x__",
    "PositionNormalTextureColor3DMT_D_x__x__",
    "PositionNormalTextureColor3DMT_B_xB_x__",
    "PositionNormalTextureColor3DMT_B_xA_x__",
    "PositionNormalTextureColor3DMT_B_xS_x__",
    "PositionNormalTextureColor3DMT_B_xM_x__",
    "PositionNormalTextureColor3DMT_B_xN_x__",
    "PositionNormalTextureColor3DMT_B_xD_x__",
    "PositionNormalTextureColor3DMT_B_xU_x__",
    "PositionNormalTextureColor3DMT_A_xB_x__",
    "PositionNormalTextureColor3DMT_A_xA_x__",
    "PositionNormalTextureColor3DMT_A_xS_x__",
    "PositionNormalTextureColor3DMT_A_xM_x__",
    "PositionNormalTextureColor3DMT_A_xN_x__",
    "PositionNormalTextureColor3DMT_A_xD_x__",
    "PositionNormalTextureColor3DMT_A_xU_x__",
    "PositionNormalTextureColor3DMT_S_xB_x__",
    "PositionNormalTextureColor3DMT_S_xA_x__",
    "PositionNormalTextureColor3DMT_S_xS_x__",
    "PositionNormalTextureColor3DMT_S_xM_x__",
    "PositionNormalTextureColor3DMT_S_xN_x__",
    "PositionNormalTextureColor3DMT_S_xD_x__",
    "PositionNormalTextureColor3DMT_S_xU_x__",
    "PositionNormalTextureColor3DMT_M_xB_x__",
    "PositionNormalTextureColor3DMT_M_xA_x__",
    "PositionNormalTextureColor3DMT_M_xS_x__",
    "PositionNormalTextureColor3DMT_M_xM_x__",
    "PositionNormalTextureColor3DMT_M_xN_x__",
    "PositionNormalTextureColor3DMT_M_xD_x__",
    "PositionNormalTextureColor3DMT_M_xU_x__",
    "PositionNormalTextureColor3DMT_N_xB_x__",
    "PositionNormalTextureColor3DMT_N_xA_x__",
    "PositionNormalTextureColor3DMT_N_xS_x__",
    "PositionNormalTextureColor3DMT_N_xM_x__",
    "PositionNormalTextureColor3DMT_N_xN_x__",
    "PositionNormalTextureColor3DMT_N_xD_x__",
    "PositionNormalTextureColor3DMT_N_xU_x__",
    "PositionNormalTextureColor3DMT_D_xA_x__",
    "PositionNormalTextureColor3DMT_D_xN_x__",
    "PositionTextureColor3D_Soft",
};

// These strings are looked up by name, while the drawing uses the GenericParameter enum, and the
// two meet by position alone. "inputUVtraspose" is entry 10 and is reached as kUVTranspose, which
// also counts to 10. A new parameter therefore goes at the same place in both.
const char* const kGenericParameters[kGenericParameterCount] = {
    "inputColor",           "inputSpecular",          "inputDepth",          "inputSoftCheckDepthParam",
    "inputAlphaThreshold",  "inputShaderParam",       "inputScreenOffset",   "inputUVShift",
    "inputUVShift1",        "inputUVShift2",          "inputUVtraspose",     "inputUVtraspose1",
    "inputUVtraspose2",     "inputCenter",            "inputNearFadeClip",   "inputInvProjXY",
    "inputDirectionalLightVec", "inputDirectina_Ligh_Color", "inputAmbientColor", "inputDownscaleFactor",
    "inputDepthBufferSize", "inputDUDVParam1",        "inputDistortion",     "inputBlurParam",
    "inputMonotoneMul",     "inputMonotoneAdd",
};

// The order matches GenericTextureSlot: three colour samplers at 0 to 2, then the depth buffer at
// 3.
const char* const kGenericTextureSlots[kGenericTextureSlotCount] = {"TextureSampler", "Texture1Sampler",
                                                                     "Texture2Sampler", "DepthBuffer"};

// The result is written through effectOut before it is tested, so a failed search leaves null
// there and not the caller's old pointer. effectOut itself must not be null.
Zizuz::PResult findShaderEffect(const FAssetLoader* loader, const char* assetName, const char* owner,
                                Zizuz::PRendering::PEffectVariant** effectOut) {
    *effectOut = findAssetObject<Zizuz::PRendering::PEffectVariant>(loader, assetName);
    if (*effectOut == nullptr) {
        // A null name is replaced by an empty string because passing null to %s is undefined.
        frameworkLog(1, "%s: no effect in \"%s\"\n", owner, assetName != nullptr ? assetName : "");
        return Zizuz::ZE_RESULT_OBJECT_NOT_FOUND;
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// The search writes straight into m_effect. A failed call on a shader that already had an effect
// therefore clears it, and isInitialized turns false.
Zizuz::PResult GenericShader::initialize(const FAssetLoader* loader, const char* assetName) {
    return findShaderEffect(loader, assetName, "GenericShader", &m_effect);
}

// Built on the first call and kept until the program ends. It holds only a plain pointer to the
// effect, so neither release nor destruction frees the effect itself.
GenericShader& getGenericShader() {
    static GenericShader shader;
    return shader;
}

namespace {

// created[n] tells whether states[n] holds a device object. Set-up and release both go by it, so
// the two arrays must change together.
struct GameSamplers {
    Zizuz::PRendering::PSamplerState states[2];
    bool created[2] = {};
};

// A function-local static is built on first use, so it does not depend on the order in which
// globals are constructed. The created flags live as long as the program, which lets a later
// initializeGame see what an earlier one made.
GameSamplers& gameSamplers() {
    static GameSamplers samplers;
    return samplers;
}

}  // namespace

namespace FPrimitiveRenderer {

// Only the base set-up and the sampler creation can make this fail. A name the effect lacks does
// not change the result, so success does not mean that each technique or parameter was found.
Zizuz::PResult initializeGame(Zizuz::PRendering::PEffectVariant* shader) {
    Zizuz::PResult result = initialize(shader);
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Missing names are logged by the lists and keep their numbers as empty
    // entries: the drawing's numbers stay right, and what it asks of a
    // missing technique or parameter is skipped.
    for (const char* name : kGenericTechniques) {
        // A negative number means the name was not added. If entry 6 is missing, the empty entry
        // takes number 6 and "_ScreenUV" still gets 7. At kListCapacity there is no room for a
        // placeholder either, so none is tried.
        if (addTechnique(name) < 0 && getTechniqueCount() < kListCapacity) {
            (void)addEmptyTechnique();
        }
    }
    for (const char* name : kGenericParameters) {
        // Whether the name was added is read from the growth of the list: 8 entries becoming 9
        // needs nothing more, while 8 staying 8 gets an empty entry so that the next name is still
        // number 9.
        const std::uint32_t before = getShaderParameterCount();
        (void)AddShaderParameter(name);
        if (getShaderParameterCount() == before && before < kListCapacity) {
            (void)addEmptyShaderParameter();
        }
    }
    for (const char* name : kGenericTextureSlots) {
        // Same test by count as for the parameters, keeping "DepthBuffer" at slot 3 even if an
        // earlier sampler is missing.
        const std::uint32_t before = getTextureParameterCount();
        (void)addTextureParameter(name);
        if (getTextureParameterCount() == before && before < kListCapacity) {
            (void)addEmptyTextureParameter();
        }
    }
    GameSamplers& samplers = gameSamplers();
    // Linear then point filtering, both clamped.
    for (std::uint32_t n = 0; n < 2; ++n) {
        // A repeated set-up keeps the states it already has and creates only those released or
        // never made.
        if (samplers.created[n]) {
            continue;
        }
        Zizuz::PRendering::PSamplerState& state = samplers.states[n];
        const std::uint8_t filter = n == 0 ? 1 : 0;
        (void)state.setMinFilter(filter);
        (void)state.setMagFilter(filter);
        (void)state.setWrapS(0);
        (void)state.setWrapT(0);
        (void)state.setWrapR(0);
        // If the second state fails, the first stays created and flagged. A later call then
        // retries only the second, and releaseSamplerStates still frees the first.
        if ((result = state.createResource()) != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
        // Set only after the device object exists, so a failed state is never released.
        samplers.created[n] = true;
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// Clears each flag after the release, so a second call does nothing and the next initializeGame
// creates both states anew. The registered names are not touched.
void releaseSamplerStates() {
    GameSamplers& samplers = gameSamplers();
    for (std::uint32_t n = 0; n < 2; ++n) {
        if (samplers.created[n]) {
            (void)samplers.states[n].releaseResource();
            samplers.created[n] = false;
        }
    }
}

// Only the lowest bit of n counts, so the index stays in range: 2 gives the linear state again and
// 3 the point one. The pointer is never null, but the state behind it has a device object only
// between initializeGame and releaseSamplerStates.
Zizuz::PRendering::PSamplerState* getGameSamplerState(std::uint32_t n) { return &gameSamplers().states[n & 1]; }

}  // namespace FPrimitiveRenderer
