// The system assets start-up loads after the save icons: the two sampler
// states, the system packages and their images, the shaders that must be in
// the shader package, the shared mesh instance and the 2D drawing's texture.
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "framework/core/file.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/screen_overlay_layout.h"
#include "game/draw/generic_shader.h"
#include "framework/app/primitive_renderer.h"
#include "game/draw/sprite_renderer.h"
#include "game/objects/simple_particles.h"
#include "game/app/script_machine.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// By slot; slot 37 is never filled.
constexpr const char* kSystemImageNames[KX3App::kSystemImageCount] = {
    "I_WHITE",       "I_FAILCHECK",       "I_DBGFONT",      "I_WINDOW1",         "I_WINDOW2",
    "I_WINDOW3",     "I_WINDOW4",         "I_WINDOW5",      "I_WINDOW6",         "I_WINDOW7",
    "I_WINDOW8",     "I_TXLINE",          "I_TXLINE2",      "I_TXRHOMBUS",       "I_WHEEL",
    "I_WHEEL2",      "I_LOADING3",        "I_AUTOSAVE",     "I_ICONS",           "I_ICONS2",
    "I_R_SHADOW",    "I_FLT_001",         "I_FLT_BLACK_A0", "I_FLT_BLACK_A1",    "I_SIMPLE_PARTICLE",
    "I_BLACK",       "I_SELECT",          "I_SELECT2",      "I_LINKMENU",        "I_CLOUDNOISE",
    "I_RANDOM",      "I_FOG",             "I_GODRAYMASK",   "I_DITHER_MATRIX",   "I_SMAA_AREA_DX9",
    "I_SMAA_AREA_DX10", "I_SMAA_SEARCH",  nullptr,          "I_WINDOW8B",        "I_STEAMKEY",
};

// The images of "I_SYSTEM", in their registration order.
constexpr std::uint8_t kSystemPackageOrder[] = {0,  1,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                                18, 19, 2,  20, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 39};

// Slot 33 is "I_DITHER_MATRIX" in kSystemImageNames; moving entries in that table means changing
// this number too.
constexpr std::uint32_t kDitherImage = 33;
using ScreenOverlay::kBlackImage;

}  // namespace

// Clears the slot before looking the texture up, so a name that isn't found leaves an empty entry
// with a null texture, not the previous image. The size is copied from the texture as floats; the
// texture itself stays a plain pointer.
void KX3App::registerSystemImage(std::uint32_t slot, const char* assetName) {
    if (slot >= kSystemImageCount) {
        return;
    }
    SystemImage& image = m_systemImages[slot];
    image = SystemImage();
    PTexture2D* texture = findAssetObject<PTexture2D>(m_assetLoader, assetName);
    if (texture == nullptr) {
        return;
    }
    image.texture = texture;
    image.width = static_cast<float>(texture->m_width);
    image.height = static_cast<float>(texture->m_height);
}

// An out-of-range slot gives a reference to one shared empty entry, so the returned reference is
// valid for any number.
const KX3App::SystemImage& KX3App::getSystemImage(std::uint32_t slot) const {
    static const SystemImage kEmpty;
    return slot < kSystemImageCount ? m_systemImages[slot] : kEmpty;
}

// An empty or out-of-range slot is replaced by the kFallbackImage texture. That slot is read
// directly, without a second fallback, so the result is still null while the fallback image itself
// is not registered.
PTexture2D* KX3App::getSystemTexture(std::uint32_t slot) const {
    PTexture2D* texture = getSystemImage(slot).texture;
    return texture != nullptr ? texture : m_systemImages[kFallbackImage].texture;
}

// Maps one index onto two tables: 0 to 25 pick from the caller's table, 50 and up pick system
// images, so 83 means system slot 33. Numbers 26 to 49, negative ones and those past the last
// system slot give null. The caller's table must hold at least 26 entries.
KX3App::SystemImage* KX3App::getSystemTextureSlot(SystemImage* table, std::int32_t index) {
    if (index >= 50 && index - 50 < static_cast<std::int32_t>(kSystemImageCount)) {
        return &m_systemImages[index - 50];
    }
    return table != nullptr && index >= 0 && index <= 25 ? &table[index] : nullptr;
}

// Loads one package and keeps its handle in m_systemAssetHandles. Loader errors are passed on by
// casting the number, with 0 as success.
Zizuz::PResult KX3App::loadSystemPackage(const char* name) {
    if (m_assetLoader == nullptr) {
        return Zizuz::ZE_RESULT_NOT_INITIALIZED;
    }
    std::uint32_t handle = 0;
    const int result = m_assetLoader->load(name, &handle, nullptr, nullptr);
    if (result != 0) {
        return static_cast<Zizuz::PResult>(result);
    }
    return m_systemAssetHandles.pushBack(handle);
}

// Runs the steps in a fixed order and returns at the first failure that counts, leaving the
// earlier steps done. Packages come before the images, effects and meshes looked up in them,
// because findAssetObject and findShaderEffect search the same asset loader.
Zizuz::PResult KX3App::loadSystemAssets() {
    using Zizuz::PRendering::PSamplerState;
    Zizuz::PResult result = Zizuz::ZE_RESULT_NO_ERROR;

    // The flag is set after createResource has succeeded, so a call after a failure builds this
    // sampler again, while a call after success skips it.
    if (!m_samplerCreated[0]) {
        PSamplerState& linear = m_samplerStates[0];
        (void)linear.setMinFilter(1);
        (void)linear.setMagFilter(1);
        (void)linear.setWrapS(2);
        (void)linear.setWrapT(2);
        (void)linear.setWrapR(2);
        if ((result = linear.createResource()) != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
        m_samplerCreated[0] = true;
    }

    if ((result = loadSystemPackage("I_SYSTEM")) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Slots 21 to 24 are absent from this order because their images come from "I_FILTER" and
    // "I_SIMPLE_PARTICLE", which are loaded further down.
    for (std::uint8_t slot : kSystemPackageOrder) {
        registerSystemImage(slot, kSystemImageNames[slot]);
    }
    // Has to follow the registration loop; before it, slot 33 would be empty and the fallback
    // lookup would be used.
    m_ditherTexture = getSystemTexture(kDitherImage);

    // Once the second sampler exists, a repeated call ends here: it has loaded "I_SYSTEM" and
    // registered its images again, but it does not repeat the shader, filter and renderer steps.
    if (m_samplerCreated[1]) {
        return Zizuz::ZE_RESULT_ALREADY_SET;
    }
    PSamplerState& point = m_samplerStates[1];
    (void)point.setMinFilter(0);
    (void)point.setMagFilter(0);
    (void)point.setWrapS(1);
    (void)point.setWrapT(1);
    if ((result = point.createResource()) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    m_samplerCreated[1] = true;
    // Points into the app's own sampler array, so it stays valid as long as the app object does.
    m_defaultSampler = &point;

    // The shader package must be loaded before the generic shader, which is initialised from the
    // same loader. The || also skips the initialisation when the load has failed, and result then
    // holds the load's error.
    if ((result = loadSystemPackage("S_SHADER")) != Zizuz::ZE_RESULT_NO_ERROR ||
        (result = getGenericShader().initialize(m_assetLoader)) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Takes the effect from the generic shader, so it cannot move above that shader's
    // initialisation.
    if ((result = FPrimitiveRenderer::initializeGame(getGenericShader().getEffect())) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    FPrimitiveRenderer::setRenderer(&renderer);
    (void)ParticleInstancing::initializeShared(&renderer, m_assetLoader);
    ParticleInstancing::setScreenSize(1920.0f, 1080.0f);
    if ((result = m_postFx.initialize(&m_systemCluster, m_assetLoader)) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Without its effect the movie renderer stays idle: a movie then fails to
    // play, which the start-up does not wait for.
    Zizuz::PRendering::PEffectVariant* videoEffect = nullptr;
    if (findShaderEffect(m_assetLoader, "VIDEO_SHADER", "FVideoRenderer", &videoEffect) == Zizuz::ZE_RESULT_NO_ERROR) {
        (void)getVideoRenderer().initialize(&m_systemCluster, videoEffect, getSystemTexture(kBlackImage), &renderer);
    }

    if ((result = loadSystemPackage("I_FILTER")) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Slots 21, 22 and 23 are the three "I_FLT_" images, registered once their package is in.
    for (std::uint32_t slot = 21; slot <= 23; ++slot) {
        registerSystemImage(slot, kSystemImageNames[slot]);
    }
    if ((result = loadSystemPackage("I_SIMPLE_PARTICLE")) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    registerSystemImage(24, kSystemImageNames[24]);
    (void)SimpleParticleManager::loadDefinitions("data");

    const PostProcessTargets& targets = m_postProcessTargets;
    // Null both when there is no scene colour target and when that target has no texture; either
    // way the luminance target below is made 1920 by 1080. Otherwise it takes the scene texture's
    // size.
    const auto* sceneTexture =
        targets.sceneColour != nullptr ? static_cast<const PTexture2D*>(targets.sceneColour->m_texture) : nullptr;
    if ((result = m_fxaa.createLuminanceTarget(&m_systemCluster, sceneTexture != nullptr ? sceneTexture->m_width : 1920,
                                               sceneTexture != nullptr ? sceneTexture->m_height : 1080)) !=
        Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    Zizuz::PRendering::PEffectVariant* fxaaEffect = nullptr;
    // Unlike the movie effect above, a missing FXAA effect ends the start-up with the lookup's
    // error.
    if ((result = findShaderEffect(m_assetLoader, "FXAA_SHADER", "PFXAA", &fxaaEffect)) != Zizuz::ZE_RESULT_NO_ERROR ||
        (result = m_fxaa.setEffect(&m_systemCluster, fxaaEffect)) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }

    if ((result = loadSystemPackage("O_S00ETC99")) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    // A missing object is not reported as an error here; the member then stays null.
    m_sharedMeshInstance = findAssetObject<Zizuz::PRendering::PMeshInstance>(m_assetLoader, "O_S00ETC99");

    // The save logo: read through the PNG loader, which on this platform
    // decodes no picture, so the logo stays empty and the thumbnails and
    // save screens go without it.
    const std::int32_t language = getLanguage();
    (void)loadPNG(nullptr, language == 1   ? "data/system_tc/win32/savelogo.png"
                               : language == 2 ? "data/system_ko/win32/savelogo.png"
                                               : "data/system/win32/savelogo.png");

    if (!allocateSpriteTemporaryBuffers()) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    // Slot 0 is "I_WHITE", so this relies on "I_SYSTEM" having been registered above.
    initSpriteRenderer(getSystemTexture(0));
    m_instanceDrawMeshMgr.init();
    // The script machine is optional. Its common initialisation comes last, when the packages,
    // shaders and renderers above are ready.
    if (ScriptMachine* machine = getScriptMachine()) {
        machine->commonInit();
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}
