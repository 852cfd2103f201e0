// Field frame rendering: the flat frame and its scene recorder, a fixed
// sequence of named passes over the scene targets and the scene depth,
// followed by the composition into the frame's target, the field's 2D
// layers and gamma correction to the back buffer.
#include <cmath>

#include "engine/core/profiler.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/visibility/check_visible_bounds_job.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_composition.h"
#include "game/app/battle_proc_base.h"
#include "engine/framework/vr/hmd_device.h"
#include "game/draw/field_drawables/chara_clone_slots.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_scene_capture.h"
#include "game/field/field_render_scopes.h"

using Zizuz::PRendering::PRenderTarget;

namespace {

// The menus that cover the whole screen: no scene is drawn under them.
constexpr std::uint32_t kMainCullExclusion = 0x40080000;
constexpr float kRenderSlotOutlineFactor = 0.001f;
constexpr std::uint32_t kScaledSource = 0x10000000;

// A missing target counts as not multisampled, so callers needn't test for null.
bool multisampled(const PRenderTarget* target) {
    const std::uint8_t samples = target != nullptr ? target->m_msaaType : 0;
    return samples == 2 || samples == 4 || samples == 8;
}

// Switches are looked up by name and keep their value until set again, so each pass that turns one
// on has to turn it off.
void setSwitch(const char* name, bool on) {
    if (Zizuz::PRendering::PContextSwitch* value = Zizuz::PRendering::findOrCreateContextSwitch(name); value != nullptr) {
        value->setValue(on);
    }
}

// The mask lives in the shared visibility settings. Each cull below sets it just before and
// returns it to 0 right after, or later queries would leave out the same objects.
void setExclusionMask(std::uint32_t mask) { Zizuz::PRendering::getVisibilitySettings().m_exclusionMask = mask; }

}  // namespace

int FieldMap::render() {
    if (app == nullptr) {
        return 0;
    }
    // Texts reach the screen only inside the font manager's frame, which
    // brackets everything the field draws.
    FontMgr& fonts = app->getFontMgr();
    fonts.beginFrame();
    int result = 0;
    if (!isVrMode()) {
        // In VR, eye 0 has to come before eye 1, because recordScene draws eye 1 from the lists it
        // filled for eye 0. The result is that of the second eye.
        result = renderFlatFrame();
    } else {
        (void)renderEyeFrame(0);
        result = renderEyeFrame(1);
    }
    fonts.endFrame();
    return result;
}

// Binds the colour target to slot 0 and, with allThree, the auxiliary targets 1 and 2 to the slots
// of the same number. The first failure stops the sequence and its code is returned; a null depth
// unbinds the depth target.
int FieldMap::bindSceneTargets(RenderTarget* colour, bool allThree, RenderTarget* depth) {
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    const PostProcessTargets& t = app->getPostProcessTargets();
    Zizuz::PRendering::PRenderTargetBindingRecord binding;
    Zizuz::PResult result = renderer.setColourTarget(&Zizuz::PRendering::initRenderTargetBinding(binding, colour, 0), 0);
    for (std::uint32_t slot = 1; allThree && slot < 3 && result == Zizuz::ZE_RESULT_NO_ERROR; ++slot) {
        result = renderer.setColourTarget(&Zizuz::PRendering::initRenderTargetBinding(binding, t.sceneAuxiliary[slot], 0), slot);
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = depth != nullptr ? renderer.setDepthTarget(&Zizuz::PRendering::initRenderTargetBinding(binding, depth, 0))
                                  : renderer.setDepthTarget(nullptr);
    }
    return static_cast<int>(result);
}

// Results are ignored because this also runs while a failed pass is being cleaned up, when there
// is nothing more to be done about them.
void FieldMap::unbindSceneTargets(bool allThree) {
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    (void)renderer.setColourTarget(nullptr, 0);
    if (allThree) {
        (void)renderer.setColourTarget(nullptr, 1);
        (void)renderer.setColourTarget(nullptr, 2);
    }
    (void)renderer.setDepthTarget(nullptr);
}

// Draws a frame without VR: captures first, then the scene unless something covers it, then the 2D
// layers and gamma correction. A full-screen movie ends the frame before any of this.
int FieldMap::renderFlatFrame() {
    KX3App& application = *app;
    // A movie shown full screen covers everything.
    if (application.moviePlayer.render() || application.isMoviePlaying()) {
        return 0;
    }
    PRenderTarget* main = application.getPostProcessTargets().frame;
    setEffectDrawCamera();
    // The default for a frame without a scene; recordScene replaces it with the scaled size of the
    // scene's drawn rectangle.
    application.m_renderSize[0] = 1920;
    application.m_renderSize[1] = 1080;
    // The scene is left out under a full-screen menu, behind a capture backdrop that has reached
    // 1.0, or when either of the two switches hides it.
    const bool sceneDrawn = !isMenuOpen(kFullScreenMenus) && application.getCaptureBackdrop().current < 1.0f &&
                            application.m_noFieldScene == 0 && m_render.hideScene == 0;
    m_monitors.render();
    m_cloneSlots.render();
    // The render slots' last value scales the portrait outline's size: the
    // pictures' small factor, not a clock that grows while the game runs.
    m_renderSlots.renderCharacters(kRenderSlotOutlineFactor);
    noteStep("MonitorMgr::prepareFrame");
    noteStep("processSceneCaptures");
    int result = serveSceneCaptures(*this);
    if (sceneDrawn) {
        result = recordFlatScene(main, false, false, false);
    } else {
        // recordScene builds these lists itself, so this keeps them up to date in a frame that
        // records no main scene.
        buildEffectDrawLists();
    }
    FieldRenderScopes scopes(*this);
    // A scope opened with two names is closed with close(2) and one opened with a single name with
    // close(). The counts have to match, or the scopes around it would close too early or too
    // late.
    scopes.open("__UI", "_UI");
    // An error in the layers ends the frame here, before gamma correction.
    if (const int layers = drawLayers2D(main); layers != 0) {
        return layers;
    }
    scopes.close(2);
    if (main != nullptr) {
        scopes.open(nullptr, "_GammaCorrect");
        const Zizuz::PResult corrected = application.gammaCorrect(nullptr, main->m_texture);
        scopes.close();
        // An error from the scene is kept in preference to the one from gamma correction.
        if (result == 0) {
            result = static_cast<int>(corrected);
        }
    }
    return result;
}

int FieldMap::recordFlatScene(RenderTarget* target, bool capture, bool snapshot, bool noFade) {
    return recordScene(-1, target, capture, snapshot, noFade);
}

int FieldMap::recordVrScene(std::int32_t eye, RenderTarget* target, bool capture, bool snapshot) {
    // A negative eye means the one the device is on at the moment; the low bit keeps it to 0 or 1,
    // and without a device it is 0. This matters because recordScene takes a negative eye as the
    // flat recorder.
    if (eye < 0) {
        const Zizuz::PVr::PHmdDevice* device = Zizuz::PVr::PHmdDevice::getInstance();
        eye = device != nullptr ? static_cast<std::int32_t>(device->getCurrentEye() & 1u) : 0;
    }
    return recordScene(eye, target, capture, snapshot, false);
}

// Eye -1 is the flat recorder; eye 0 and 1 the VR recorder, which gathers,
// shadows and culls for eye 0 and draws eye 1 from eye 0's caches.
int FieldMap::recordScene(std::int32_t eye, RenderTarget* target, bool capture, bool snapshot, bool noFade) {
    KX3App& application = *app;
    const bool vr = eye >= 0;
    Zizuz::PRendering::PRenderer& renderer = application.renderer;
    const PostProcessTargets& t = application.getPostProcessTargets();
    const std::uint32_t mapFlags = m_environment.mapFlags;
    FieldRenderScopes scopes(*this);
    FieldVisibleList visible;
    bool sceneOpen = false;

    // Set-up: the drawn rectangle is the scene colour's size times the render scale.
    const std::int32_t savedViewport[4] = {renderer.m_viewport[0], renderer.m_viewport[1], renderer.m_viewport[2],
                                           renderer.m_viewport[3]};
    std::int32_t rect[4] = {savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]};
    std::uint32_t sceneWidth = 0;
    std::uint32_t sceneHeight = 0;
    // A scene colour of 1920 by 1080 at a render scale of 0.5 gives a rectangle of 960 by 540,
    // with fractions cut off. If the size can't be read, the current viewport is used instead.
    if (t.sceneColour != nullptr && Zizuz::PRendering::getRenderTargetDrawableSize(*t.sceneColour, &sceneWidth, &sceneHeight)) {
        rect[0] = 0;
        rect[1] = 0;
        rect[2] = static_cast<std::int32_t>(static_cast<float>(sceneWidth) * t.renderScale);
        rect[3] = static_cast<std::int32_t>(static_cast<float>(sceneHeight) * t.renderScale);
    }
    application.m_renderSize[0] = static_cast<std::uint32_t>(rect[2]);
    application.m_renderSize[1] = static_cast<std::uint32_t>(rect[3]);
    (void)renderer.setCullMode(1);
    const std::uint8_t savedSettings[2] = {application.m_sceneSettings[1], application.m_sceneSettings[2]};
    Zizuz::PCameraPerspective& camera = cameraMngr;
    if (vr) {
        // camera refers to cameraMngr itself, so the new near plane also holds for whatever uses
        // that camera afterwards.
        cameraMngr.setNearPlane(0.05f);
    }
    // The camera every pass draws with: the eye's in VR.
    const auto setPassCamera = [&]() {
        // Called again after passes that may have left another camera in the renderer, such as the
        // background.
        renderer.setCamera(vr ? &getEyeCamera(camera, eye) : &camera, 0);
    };
    setPassCamera();

    // Ends the recorder with a failed call's code: scopes closed, lists freed.
    const auto fail = [&](int code) {
        // endScene may only follow a scene that was begun, and sceneOpen keeps track of that. The
        // exclusion mask and USE_MRT are shared state, so they are put back here or a pass that
        // broke off would affect later drawing.
        if (sceneOpen) {
            (void)renderer.endScene();
        }
        visible.release();
        setExclusionMask(0);
        setSwitch("USE_MRT", false);
        unbindSceneTargets(true);
        scopes.closeAll();
        frameworkLog(1, "FieldMap::render: a pass failed (%d)\n", code);
        return code;
    };
    // Binds targets, opens a scene and sets the state each pass starts from. Because viewport,
    // scissor, culling and depth are set again each time, a pass can't count on earlier changes to
    // them surviving a new begin. Without a depth target, both depth test and depth writes are
    // off.
    const auto begin = [&](RenderTarget* colour, bool allThree, RenderTarget* depth, std::uint32_t clearFlags) {
        int code = bindSceneTargets(colour, allThree, depth);
        if (code == 0) {
            code = static_cast<int>(renderer.beginScene(clearFlags));
            // Set only on success, so that end and fail never close a scene that didn't open.
            sceneOpen = code == 0;
        }
        if (code == 0) {
            (void)renderer.setViewport(rect[0], rect[1], rect[2], rect[3]);
            (void)renderer.setScissor(rect[0], rect[1], rect[2], rect[3]);
            (void)renderer.setCullMode(1);
            (void)renderer.setDepthTest(depth != nullptr, FieldRenderState::kDepthLessEqual);
            (void)renderer.setDepthWrite(depth != nullptr);
        }
        return code;
    };
    // Closes the scene if one is open and unbinds the targets in either case, so it may be called
    // twice in a row. Passes that read a scene target need this first, since Direct3D 11 doesn't
    // let a resource be a render target and a shader input at once.
    const auto end = [&]() {
        int code = 0;
        if (sceneOpen) {
            code = static_cast<int>(renderer.endScene());
            sceneOpen = false;
        }
        unbindSceneTargets(true);
        return code;
    };
    // The three-target set used by the opaque passes; clear flags of 0 keep what has been drawn so
    // far.
    const auto beginSceneTargets = [&](std::uint32_t clearFlags) {
        return begin(t.sceneAuxiliary[0], true, t.sceneDepth, clearFlags);
    };
    // Used once the picture has been copied into the scene colour. It doesn't clear, so each
    // reopening goes on from the existing picture.
    const auto beginSceneColour = [&](bool withDepth) {
        return begin(t.sceneColour, false, withDepth ? t.sceneDepth : nullptr, 0);
    };
    const auto colourWrites = [&](bool alpha) { (void)renderer.setColourWriteMask(true, true, true, alpha); };
    const auto effectGroup = [&](std::uint32_t group) { drawEffectGroup(group); };
    KX3EffectMgr& effects = application.getEffectMgr();
    // The captures effects read (stealth, afterimage) are made again this frame.
    effects.setScreenCopyReady(false);
    effects.setStealthImageReady(false);
    const bool battle = application.getBattleProc() != nullptr && application.getBattleProc()->isActive();
    // A recording that gets that far draws the characters once, at one of three places: early in
    // VR, before the refraction capture on maps with kUnderWaterDrawChr, and after that capture on
    // the others.
    const auto characters = [&](const FieldVisibleList& list) -> int {
        scopes.open("__Chr", "_Chr");
        int code = drawVisible(list, "OpaqueChr", false);
        if (code == 0) {
            code = drawInstanceGroups(0);
        }
        scopes.close(2);
        if (code != 0) {
            return code;
        }
        scopes.open("__Chr_AlphaTest", "_Chr_AlphaTest");
        code = drawVisible(list, "OpaqueChrAlphaTest", false);
        if (code == 0) {
            code = drawInstanceGroups(0);
        }
        scopes.close(2);
        return code;
    };
    const auto copyInto = [&](RenderTarget* output, RenderTarget* source, std::uint32_t flags) {
        // A target that doesn't exist counts as a success, so an optional copy is skipped without
        // ending the frame.
        if (output == nullptr || source == nullptr) {
            return 0;
        }
        return static_cast<int>(application.copyBuffer(output, source->m_texture, flags));
    };
    int code = 0;

    // VR has lists of its own, so a flat recording between the two eyes can't replace the meshes
    // that eye 1 still needs.
    FieldRenderState::MeshList& meshList = vr ? m_render.vrMeshList : m_render.meshList;
    FieldRenderState::MeshList& backgroundList = vr ? m_render.vrBackgroundList : m_render.backgroundList;
    // Gathering and shadows are shared by both eyes; eye 1 uses the lists and the shadow map made
    // for eye 0.
    if (eye != 1) {
        if (vr) {
            (void)m_occluders.reset();
        }
        scopes.open("__GatherMesh", nullptr);
        clearInstanceGroups();
        gatherMeshes(&meshList, &m_occluders, 14);
        gatherMeshes(&backgroundList, nullptr, 1);
        collectInstanceMeshes();
        scopes.close();
        (void)selectByFlags(meshList, m_render.shadowCasters, 0, 0x10000);
        if (!vr) {
            (void)selectByFlags(meshList, m_render.reflectionCasters, 0, 0x20000);
        }
        // 1: shadows.
        if (m_render.shadowCasters.count() != 0 && m_render.shadowSwitch != 0) {
            scopes.open("__Shadow", "_Shadow");
            code = renderShadowPass();
            scopes.close(2);
        } else {
            // Without casters the map is still cleared, so that shadows from an earlier frame
            // don't stay on the ground.
            code = clearShadowMap();
        }
        if (code != 0) {
            return fail(code);
        }
    }
    // 2: the scene light direction.
    updateSceneLightDirection();
    // 3: reflection (none in VR).
    if (vr) {
    } else if ((mapFlags & MapFlag::kReflection) != 0) {
        scopes.open("__Reflection", "_Reflection");
        code = renderReflectionPass();
        scopes.close(2);
        if (code != 0) {
            return fail(code);
        }
        m_render.reflectionTargetsUsed = 1;
    } else if (m_render.reflectionTargetsUsed != 0) {
        // The flag remembers that the target holds a picture, so it is cleared once when the map
        // stops using reflections and not in every frame after that.
        m_render.reflectionTargetsUsed = 0;
        if ((code = clearReflectionTarget()) != 0) {
            return fail(code);
        }
    }
    // 4: the instance groups' cull.
    if (eye <= 0) {
        scopes.open("__Culling_Instance", nullptr);
        setExclusionMask(kMainCullExclusion);
        {
            Zizuz::PCameraPerspective far;
            fillInstanceGroups(perspectiveCopy(far, camera), true, 0);
        }
        setExclusionMask(0);
        scopes.close();
    }
    // 5: the background.
    scopes.open("__BG", "_BG");
    // Uses its own mesh list, which the main cull below doesn't touch, and may change the
    // renderer's camera, which is why the pass camera is set again afterwards.
    code = renderBackground(t.sceneAuxiliary[0], t.sceneDepth, backgroundList, camera, rect[0], rect[1], rect[2], rect[3],
                            eye);
    scopes.close(2);
    if (code != 0) {
        return fail(code);
    }
    setPassCamera();
    // 6: the main cull; eye 1 draws eye 0's list.
    if (eye <= 0) {
        scopes.open("__Culling", nullptr);
        setExclusionMask(kMainCullExclusion);
        // The flat camera or eye 0's is used. The resulting list has to stay alive until the last
        // mesh pass has drawn from it, and is released there or in fail.
        visible = cull(vr ? static_cast<Zizuz::PCamera&>(getEyeCamera(camera, 0)) : camera, meshList, m_render.visibleFallback);
        setExclusionMask(0);
        scopes.close();
        if (eye == 0) {
            // The list is copied into the cache because visible is released at the end of this
            // eye, before eye 1 is recorded.
            storeVrCache(visible, m_render.vrVisibleCache, m_render.vrVisibleCount);
            // Eye 0 draws what it keeps for eye 1 (its pass masks stay aligned).
            visible.count = m_render.vrVisibleCount;
            visible.end = visible.begin + visible.count;
        }
    }
    FieldVisibleList cached;
    // Points straight at the cache without owning it. visible stays empty for eye 1, so releasing
    // that one leaves the cache alone.
    if (eye == 1) {
        cached.begin = m_render.vrVisibleCache;
        cached.count = m_render.vrVisibleCount;
        cached.end = cached.begin + cached.count;
    }
    FieldVisibleList& drawn = eye == 1 ? cached : visible;
    // 7, 8.
    scopes.open("__UpdateLight", nullptr);
    collectPointLights();
    scopes.close();
    if (eye != 1) {
        buildEffectDrawLists();
    }
    // The refraction captures below are skipped in VR, so the image is cleared to zero here for
    // whatever reads it.
    if (eye == 0 && t.viewColour[1] != nullptr && (code = static_cast<int>(application.clearTarget(t.viewColour[1], 0.0f, 0.0f, 0.0f, 0.0f))) != 0) {
        return fail(code);
    }
    // 9: the opaque scene over the three scene targets, depth cleared to 1.
    (void)renderer.setClearDepth(1.0f);
    (void)renderer.setClearStencil(0);
    // Only this first opening clears; the later ones pass 0 to keep colour and depth.
    if ((code = beginSceneTargets(2)) != 0) {
        return fail(code);
    }
    // Alpha writes are off while the effect groups draw into the scene targets and on again for
    // the meshes, so the effects leave the stored alpha as it is.
    colourWrites(false);
    // 10.
    scopes.open("__Particle", "_Particle_BackScr");
    effectGroup(1);
    scopes.close(2);
    colourWrites(true);
    setSwitch("USE_MRT", true);
    // In VR the characters come first, without shadows.
    if (vr) {
        // Limited to the characters: the switch goes off before the error check, so a failure
        // doesn't leave it on either.
        setSwitch("IGNORE_SHADOW", true);
        code = characters(drawn);
        setSwitch("IGNORE_SHADOW", false);
        if (code != 0) {
            return fail(code);
        }
    }
    // 11, 12.
    scopes.open("__Map", "_Map");
    if ((code = drawVisible(drawn, "Opaque", false)) != 0 || (code = drawInstanceGroups(0)) != 0) {
        return fail(code);
    }
    scopes.close(2);
    scopes.open("__Map_AlphaTest", "_Map_AlphaTest");
    if ((code = drawVisible(drawn, "OpaqueAlphaTest", false)) != 0 || (code = drawInstanceGroups(0)) != 0) {
        return fail(code);
    }
    scopes.close(2);
    // 13.
    scopes.open("__InstancePlants", "_InstancePlants");
    // Plants take their pass type from the renderer, so they are drawn twice, once for the solid
    // parts and once for the alpha-tested ones.
    renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("Opaque");
    if ((code = drawPlants(0)) != 0) {
        return fail(code);
    }
    renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("OpaqueAlphaTest");
    if ((code = drawPlants(0)) != 0) {
        return fail(code);
    }
    scopes.close(2);
    // 14.
    if ((mapFlags & MapFlag::kWaterPreDraw) != 0) {
        scopes.open(nullptr, "_Water");
        if ((code = drawVisible(drawn, "OpaqueReflection", false)) != 0) {
            return fail(code);
        }
        scopes.close();
    }
    // 15.
    colourWrites(false);
    if (!vr) {
        effectGroup(10);
    }
    setSwitch("USE_MRT", false);
    if (!vr) {
        noteStep("miniGameDraw3D");
        application.getMinigameMgr().drawScene(&renderer);
    }
    // 16: decals.
    if ((battle || application.m_decalRequest != 0) && !capture && !snapshot) {
        scopes.open(nullptr, "_DownsampleForDecal");
        // The scene has to end so that its depth can be read for the smaller copy.
        if ((code = end()) != 0) {
            return fail(code);
        }
        const bool msaa = multisampled(t.sceneDepth);
        // Tells the shader which kind of depth buffer it reads, and is turned off straight after
        // because the switch is shared.
        setSwitch("MSAA_DEPTH", msaa);
        code = t.depthCopy != nullptr ? static_cast<int>(application.downsampleDepth(t.depthCopy)) : 0;
        setSwitch("MSAA_DEPTH", false);
        scopes.close();
        if (code != 0) {
            return fail(code);
        }
        scopes.open(nullptr, "_DecalForBattle");
        // Opens the same targets again without clearing, so the decals go over the picture drawn
        // so far.
        if ((code = beginSceneTargets(0)) != 0) {
            return fail(code);
        }
        colourWrites(false);
        if (battle) {
            noteStep("battleDecals");
            application.getBattleProc()->drawMarkers();
        }
        scopes.close();
        scopes.open("__Particle", "_Particle_Decal");
        effectGroup(12);
        scopes.close(2);
        colourWrites(true);
    }
    // 17.
    scopes.open("__Particle", "_Particle_PrevChr");
    colourWrites(false);
    effectGroup(8);
    colourWrites(true);
    if (!vr) {
        setSwitch("USE_MRT", true);
    }
    scopes.close(2);
    if (!vr) {
        // 18.
        if ((mapFlags & MapFlag::kUnderWaterDrawChr) != 0 && (code = characters(drawn)) != 0) {
            return fail(code);
        }
        // 19.
        setSwitch("USE_MRT", false);
        (void)renderer.setCullMode(1);
        (void)renderer.setDepthTest(true, FieldRenderState::kDepthLessEqual);
        (void)renderer.setDepthWrite(false);
        // The overlays are blended and tested against depth without writing it, so they hide
        // nothing drawn later. Colour writes, blending and depth writes are all put back after
        // them.
        colourWrites(false);
        (void)renderer.setBlendMode(true, 6, 7);
        noteStep("characterOverlays");
        drawCharacterOverlays();
        colourWrites(true);
        (void)renderer.setBlendMode(false, 6, 7);
        (void)renderer.setDepthWrite(true);
        if (battle && !capture && !snapshot) {
            noteStep("battleSceneOverlay");
            application.getBattleProc()->drawBattleOverlay();
        }
        // 20.
        scopes.open(nullptr, "_CaptureForRefraction");
        // Takes the opaque picture as it stands for refraction. What is drawn after this point is
        // missing from the image until the second capture below.
        if ((code = end()) != 0 || (code = copyInto(t.viewColour[1], t.sceneAuxiliary[0], kScaledSource | 1)) != 0) {
            return fail(code);
        }
        m_render.refractionCaptureValid = 1;
        if ((code = beginSceneTargets(0)) != 0) {
            return fail(code);
        }
        scopes.close();
        // 21, 22.
        if ((mapFlags & MapFlag::kWaterPreDraw) == 0) {
            scopes.open(nullptr, "_Water");
            setSwitch("USE_MRT", true);
            if ((code = drawVisible(drawn, "OpaqueReflection", false)) != 0) {
                return fail(code);
            }
            scopes.close();
        }
        if ((mapFlags & MapFlag::kUnderWaterDrawChr) == 0) {
            setSwitch("USE_MRT", true);
            if ((code = characters(drawn)) != 0) {
                return fail(code);
            }
            setSwitch("USE_MRT", false);
        }
    }
    // Still needed after the branches above: with late water on a map that drew its characters
    // early, the water block leaves the switch on and the character block that would turn it off
    // doesn't run.
    setSwitch("USE_MRT", false);
    // 23.
    const bool msaaDepth = multisampled(t.sceneDepth);
    // Leaves no scene open, so whoever calls it has to begin one before drawing again. It is used
    // twice, here and after the transparent passes, because those may have written depth since.
    const auto resolveDepth = [&]() {
        scopes.open(nullptr, "_ResolveMSAADepthBuffer");
        int resolved = end();
        if (resolved == 0 && t.resolvedDepth != nullptr) {
            setSwitch("MSAA_DEPTH", true);
            resolved = static_cast<int>(application.resolveMsaaDepth(t.resolvedDepth));
            setSwitch("MSAA_DEPTH", false);
        }
        scopes.close();
        return resolved;
    };
    if (msaaDepth && (code = resolveDepth()) != 0) {
        return fail(code);
    }
    // 24.
    scopes.open(nullptr, "_CopyColorBuffer");
    // After a resolve the scene is already closed and this only unbinds; otherwise it ends the
    // opaque passes before their result is read.
    if ((code = end()) != 0) {
        return fail(code);
    }
    // Ambient occlusion is part of this copy and not a separate pass: the extra flag 0x40 is the
    // only difference. Either way the picture moves from the scene targets to the scene colour,
    // where the remaining passes draw.
    if (!vr && application.m_sceneSettings[0] != 0) {
        noteStep("renderAmbientOcclusion");
        code = copyInto(t.sceneColour, t.sceneAuxiliary[0], 0x40 | 1);
    } else {
        code = copyInto(t.sceneColour, t.sceneAuxiliary[0], 1);
    }
    if (code != 0) {
        return fail(code);
    }
    scopes.close();
    // 25.
    if (!vr) {
        scopes.open(nullptr, "_DynamicLights");
        // The light volumes collected earlier are added to the opaque picture here, before any
        // transparent mesh, so they light only what is already in it.
        if ((code = beginSceneColour(true)) != 0) {
            return fail(code);
        }
        renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("TransparentNoDepthMask");
        setSwitch("SHOW_LIGHT_VOL", false);
        if ((code = drawPointLights()) != 0 || (code = end()) != 0) {
            return fail(code);
        }
        scopes.close();
    }
    // 26: glow source.
    if ((code = beginSceneColour(true)) != 0) {
        return fail(code);
    }
    // Drawn before the glow copy so that this group is part of the glow source, while the groups
    // after it aren't.
    effectGroup(4);
    std::uint8_t& glowValid = vr ? m_render.vrGlowSourceValid : m_render.glowSourceValid;
    // While glow is on, its source is copied anew each time. When it goes off, the flag makes the
    // target be cleared once, so no old glow remains. VR and flat rendering have a flag each.
    if (application.m_sceneSettings[1] != 0) {
        glowValid = 1;
        // The threshold has to be set before the copy, which filters with it.
        setHighPassThreshold(application, 0, m_rendererValues.environment[2]);
        if ((code = end()) != 0 || (code = copyInto(t.glow, t.sceneColour, kScaledSource | 0x8)) != 0 ||
            (code = beginSceneColour(true)) != 0) {
            return fail(code);
        }
    } else if (glowValid != 0) {
        glowValid = 0;
        if ((code = end()) != 0 ||
            (code = t.glow != nullptr ? static_cast<int>(application.clearTarget(t.glow, 0.0f, 0.0f, 0.0f, 0.0f)) : 0) != 0 ||
            (code = beginSceneColour(true)) != 0) {
            return fail(code);
        }
    }
    // 27, 28.
    scopes.open("__Particle", "_Particle_Before");
    effectGroup(5);
    scopes.close(2);
    scopes.open("__Alpha", "_Alpha");
    // Here the instance groups come before the visible list, so the pass type is set by hand
    // first; in the opaque passes drawVisible goes first.
    renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("Transparent");
    if ((code = drawInstanceGroups(0)) != 0 || (code = drawVisible(drawn, "Transparent", true)) != 0) {
        return fail(code);
    }
    scopes.close(2);
    // 29.
    if (!vr) {
        scopes.open(nullptr, "_CaptureForRefraction2");
        // Renews the refraction image, which now also holds the point lights and the ordinary
        // transparent meshes, for the passes still to come.
        if ((code = end()) != 0 || (code = copyInto(t.viewColour[1], t.sceneColour, kScaledSource | 1)) != 0 ||
            (code = beginSceneColour(true)) != 0) {
            return fail(code);
        }
        scopes.close();
    }
    // 30, 31.
    if (drawn.count != 0) {
        scopes.open("__Alpha_Force", "_Alpha_Force");
        // The depth pass goes first, so that the colour pass after it can be tested against the
        // depth of these same meshes.
        if ((code = drawVisible(drawn, "ForceTransparentDepth", false)) != 0 ||
            (code = drawVisible(drawn, "ForceTransparent", false)) != 0) {
            return fail(code);
        }
        scopes.close(2);
    }
    scopes.open("__Add", "_Add");
    renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("TransparentNoDepthMask");
    if ((code = drawInstanceGroups(0)) != 0 || (code = drawVisible(drawn, "TransparentNoDepthMask", true)) != 0) {
        return fail(code);
    }
    scopes.close(2);
    // 32.
    if (vr) {
        setPassCamera();
    }
    scopes.open("__Particle", "_Particle");
    effectGroup(0);
    // The instances have to be filled before they are drawn.
    m_worldParticles.fillInstances();
    m_worldParticles.draw(true);
    scopes.close(2);
    // 33.
    scopes.open("__Alpha_Delay", "_Alpha_Delay");
    renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("TransparentDelay");
    if ((code = drawInstanceGroups(0)) != 0 || (code = drawVisible(drawn, "TransparentDelay", true)) != 0) {
        return fail(code);
    }
    // The last pass that uses the visible list is done. drawn must not be used from here on, and
    // release has to stand a second call, since a later failure runs it again through fail.
    visible.release();
    scopes.close(2);
    // 34.
    if (!vr && (application.m_stealthRequest != 0 || effects.isStealthImageRequested())) {
        scopes.open("__Particle", "_Particle_Stealth");
        m_render.stealthCaptureValid = 1;
        // Effects in group 6 read this image, so it is announced as ready only when the target
        // exists, and filled before the group is drawn.
        effects.setStealthImageReady(t.capture[1] != nullptr);
        if ((code = end()) != 0 || (code = copyInto(t.capture[1], t.sceneColour, kScaledSource | 0x2)) != 0 ||
            (code = beginSceneColour(true)) != 0) {
            return fail(code);
        }
        effectGroup(6);
        scopes.close(2);
    } else {
        m_render.stealthCaptureValid = 0;
    }
    // 35.
    if (msaaDepth) {
        // The resolved depth is made again to take in what the transparent passes wrote, and the
        // scene colour is opened again because resolving closed it.
        if ((code = resolveDepth()) != 0 || (code = beginSceneColour(true)) != 0) {
            return fail(code);
        }
    }
    // 36.
    if (!vr) {
        application.drawScreenEffect(0);
    }
    // Snapshots leave out the popups and the sun visibility update.
    if (!snapshot) {
        noteStep("popups:1");
        m_popups.renderDrawLayer(1);
    }
    // 37.
    if (!snapshot) {
        scopes.open(nullptr, "_LensFlare");
        // The scene stays closed from here through the optional afterimage copy; the next pass
        // opens it again.
        if ((code = end()) != 0) {
            return fail(code);
        }
        noteStep("updateSunVisibility");
        updateSunVisibility();
        scopes.close();
    }
    // 38: for the screen effect, or for effects that read the afterimage
    // capture (their "SCREEN" image) and asked for it in their update.
    if (!vr && (application.getScreenEffectState().state != 0 || effects.isScreenCopyRequested())) {
        noteStep("afterimageCapture");
        // Only a running screen effect moves on to showing its picture: an
        // effect's request alone would leave the state set and the copy made
        // every frame after the effect has gone.
        if (application.getScreenEffectState().state != 0) {
            application.getScreenEffectState().state = 2;
        }
        m_render.afterimageCaptureValid = 1;
        effects.setScreenCopyReady(t.blurSource[0] != nullptr);
        // Pass group 1 keeps the picture the right way up: the screen effect
        // lays it over the screen as it stands (group 0 would mirror the
        // trail top to bottom).
        if ((code = end()) != 0 || (code = copyInto(t.blurSource[0], t.sceneColour, kScaledSource | 0x2 | 1)) != 0) {
            return fail(code);
        }
    } else {
        m_render.afterimageCaptureValid = 0;
        effects.setScreenCopyReady(false);
    }
    // 39.
    if ((code = end()) != 0 || (code = beginSceneColour(false)) != 0) {
        return fail(code);
    }
    renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("Transparent");
    if (vr) {
        setPassCamera();
    }
    scopes.open("__Particle", "_Particle_Soft");
    effectGroup(11);
    scopes.close(2);
    scopes.open("__Particle", "_Particle_Blur");
    effectGroup(13);
    effectGroup(9);
    if (!vr) {
        application.drawScreenEffect(1);
    }
    scopes.close(2);
    // 40.
    if ((code = end()) != 0 || (code = beginSceneColour(true)) != 0) {
        return fail(code);
    }
    if (!vr && battle && !capture && !snapshot) {
        noteStep("battleFinalOverlay");
        application.getBattleProc()->drawLinkLines();
    }
    // The composition reads the scene colour, so it must no longer be bound as a target.
    if ((code = end()) != 0) {
        return fail(code);
    }
    // 41: the composition and anti-aliasing.
    std::uint32_t fadeFlags = 0;
    if (!capture) {
        (void)application.fadeToComposite(fadeFlags);
    }
    // Every target this writes is stored the way the frame is, so the capture
    // too takes the copy that keeps the picture's orientation (pass group 1):
    // the capture fade, the cross-fade and the loading zoom lay it over the
    // screen as it is. Pass group 0 would hold it upside down.
    const std::uint32_t copyBit = 1;
    if (noFade) {
        // Drops the two lowest bits and keeps the rest: 7 becomes 4.
        fadeFlags &= ~3u;
    }
    application.setCompositionInputs(mapFlags, m_render.noDepthOfField != 0, m_environment.dofRange, m_environment.dofRatio);
    application.setGodrayIntensity(m_environment.activeColorSet.godrayIntensity);
    // Method 1 the engine's FXAA, method 0 a plain copy into the target.
    const auto antiAlias = [&](RenderTarget* source) {
        scopes.open(nullptr, "_AntiAlias");
        // FXAA runs only when the method is 1 and it is enabled; otherwise the picture is copied,
        // so target is filled either way.
        const int done = application.m_antiAliasMethod == 1 && application.isFxaaEnabled()
                             ? static_cast<int>(application.getFxaa().renderFXAA(renderer, target, source, true))
                             : copyInto(target, source, copyBit);
        scopes.close();
        return done;
    };
    if (vr) {
        // No composition in VR: the scene colour itself is the eye's picture.
        if ((code = antiAlias(t.sceneColour)) != 0) {
            return fail(code);
        }
    } else if (application.getSettings().m_antiAliasing == 2 && t.antiAlias != nullptr) {
        // Anti-aliasing needs a finished picture to read, so the scene is composed into a target
        // of its own first and filtered from there into target. With any other setting the
        // composition writes straight into target.
        if ((code = static_cast<int>(application.composeScene(t.antiAlias, fadeFlags, copyBit | kScaledSource))) != 0) {
            return fail(code);
        }
        if ((code = antiAlias(t.antiAlias)) != 0) {
            return fail(code);
        }
    } else if ((code = static_cast<int>(application.composeScene(target, fadeFlags, copyBit | kScaledSource))) != 0) {
        return fail(code);
    }
    // Restore the viewport; the settings bytes only when that succeeds.
    if (renderer.setViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]) ==
            Zizuz::ZE_RESULT_NO_ERROR &&
        renderer.setScissor(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]) ==
            Zizuz::ZE_RESULT_NO_ERROR) {
        // The saved pair is shifted by one: its entries 0 and 1 hold settings bytes 1 and 2.
        application.m_sceneSettings[1] = savedSettings[0];
        application.m_sceneSettings[2] = savedSettings[1];
    }
    return 0;
}
