// The field's reflection pass: the camera mirrored about the water plane or
// the mirror object's plane, the scene drawn from there with the user clip
// plane on into the reflection target pair.
#include "game/field/reflection_plane.h"

#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/visibility/check_visible_bounds_job.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_view_basis.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;

namespace {

constexpr std::uint32_t kReflectionExclusion = 0x40000;
// The water plane's up flips while the camera looks from upside down.
constexpr float kPitchFlipLow = 1.5707964f;
constexpr float kPitchFlipHigh = 4.712389f;

// The mask sits in the shared visibility settings and stays until the next call, so each use in
// the pass is followed by a call with 0.
void setViewExclusionMask(std::uint32_t mask) { Zizuz::PRendering::getVisibilitySettings().m_exclusionMask = mask; }

void setClipPlane(bool on) {
    if (Zizuz::PRendering::PContextSwitch* value = Zizuz::PRendering::findOrCreateContextSwitch("USER_CLIP_PLANE")) {
        value->setValue(on);
    }
}

// v turned about the vertical axis by the yaw: (0, 0, 1) becomes (sin, 0, cos).
Vector3 turnByYaw(const float v[3], float yaw) {
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    return Vector3(v[0] * c + v[2] * s, v[1], v[2] * c - v[0] * s);
}

}  // namespace

// A null or empty name, an unknown one or a missing field all lead back to the water plane and
// pair 0. A null point means the object's origin, a null normal its +z axis. Both are kept in the
// object's own space, so render follows the object when it moves or turns.
int ReflectionPlane::setMirrorObject(const char* name, const float point[3], const float normalIn[3]) {
    mirrorObject = name != nullptr && name[0] != '\0' && m_field != nullptr ? m_field->findMapObject(name) : nullptr;
    for (std::uint32_t n = 0; n < 3; ++n) {
        localPoint[n] = point != nullptr ? point[n] : 0.0f;
        localNormal[n] = normalIn != nullptr ? normalIn[n] : (n == 2 ? 1.0f : 0.0f);
    }
    targetIndex = mirrorObject != nullptr ? kMirrorPair : 0;
    return mirrorObject != nullptr ? 1 : 0;
}

// Render writes these constants itself only for a mirror object. For the water plane they hold
// what was published last, so a changed height or normal needs another call.
void ReflectionPlane::publish() {
    if (app == nullptr) {
        return;
    }
    app->m_planeNormal[0] = normal[0];
    app->m_planeNormal[1] = normal[1];
    app->m_planeNormal[2] = normal[2];
    app->m_planeNormal[3] = 0.0f;
    app->m_planePoint[0] = 0.0f;
    app->m_planePoint[1] = height;
    app->m_planePoint[2] = 0.0f;
}

// Calls must alternate, off then on: a second off in a row would store the 0 set by the first as
// the kept distance, and the next on would restore 0.
void ReflectionPlane::setCharacterFade(bool on) {
    if (app == nullptr) {
        return;
    }
    if (on) {
        app->m_charaNearFade = m_keptFade;
    } else {
        m_keptFade = app->m_charaNearFade;
        app->m_charaNearFade = 0.0f;
    }
    if (m_field == nullptr) {
        return;
    }
    for (void* entry : m_field->getCharaList()) {
        if (auto* character = static_cast<CharWork*>(entry)) {
            (void)character->updateColors(0.0f);
        }
    }
}

Zizuz::PRendering::PRenderTarget* ReflectionPlane::getColourTarget(std::uint32_t pair) const {
    return app != nullptr && pair < kPairCount ? app->getPostProcessTargets().viewColour[pair] : nullptr;
}

Zizuz::PRendering::PRenderTarget* ReflectionPlane::getDepthTarget(std::uint32_t pair) const {
    if (app == nullptr || pair == 1 || pair >= kPairCount) {
        return nullptr;
    }
    // Depth targets are stored without a slot for pair 1, so pair 0 reads slot 0 and pair 2 reads
    // slot 1.
    return app->getPostProcessTargets().viewDepth[pair == 0 ? 0 : 1];
}

int ReflectionPlane::render(const MeshList& casters, const MeshList& background, Zizuz::PCameraPerspective& camera,
                            float pitch, float roll) {
    // A pass switched off by the options counts as success, like the later returns for an eye on
    // the wrong side of the plane. All of them come before any renderer state changes, so nothing
    // has to be put back.
    if (app == nullptr || m_field == nullptr || (m_field->getRenderState().renderOptions & 0x2) != 0) {
        return 0;
    }
    FieldMap& field = *m_field;
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    const std::int32_t viewport[4] = {renderer.m_viewport[0], renderer.m_viewport[1], renderer.m_viewport[2],
                                      renderer.m_viewport[3]};
    const Zizuz::Math::Matrix4 placement = camera.getWorldMatrix();
    const Vector3 eye = placement.getCol(3).getXYZ();
    const Vector3 back = Zizuz::Math::normalize(placement.getCol(2).getXYZ());
    // The camera looks against its third axis, so one unit along the negated axis is a point
    // straight ahead. Eye and target are mirrored separately and the view is rebuilt from the
    // pair.
    const Vector3 target = eye - back;
    Vector3 mirroredEye;
    Vector3 mirroredTarget;
    float up = 1.0f;
    if (mirrorObject != nullptr) {
        // Only the object's yaw turns the plane; its other rotation angles do not enter.
        const float yaw = mirrorObject->getRotation().getY();
        const Vector3 n = Zizuz::Math::normalize(turnByYaw(localNormal, yaw));
        const Vector3 p = turnByYaw(localPoint, yaw) + mirrorObject->getPosition();
        const Vector3 toPlane = p - eye;
        // The distance also guards the division in the test below: an eye exactly on the plane's
        // point skips the test and the pass goes on.
        const float distance = Zizuz::Math::length(toPlane);
        // The mirror faces away from the eye.
        if (distance > 0.0f && Zizuz::Math::dot(toPlane * (1.0f / distance), n) >= 0.0f) {
            return 0;
        }
        app->m_planeNormal[0] = n.getX();
        app->m_planeNormal[1] = n.getY();
        app->m_planeNormal[2] = n.getZ();
        app->m_planeNormal[3] = 0.0f;
        app->m_planePoint[0] = p.getX();
        app->m_planePoint[1] = p.getY();
        app->m_planePoint[2] = p.getZ();
        // Moves the point by twice its signed distance along the normal, which must have unit
        // length. With the plane through the origin and normal (0, 0, 1), an eye at z 5 lands at z
        // -5 and its target at z 4 lands at -4.
        mirroredEye = eye - n * (2.0f * Zizuz::Math::dot(eye - p, n));
        mirroredTarget = target - n * (2.0f * Zizuz::Math::dot(target - p, n));
        up = -1.0f;
    } else {
        // An eye at or below the water has no reflection to show, and mirroring it would put the
        // camera above the surface.
        if (eye.getY() <= height) {
            return 0;
        }
        // With the water at height 2, an eye at 5 goes to 2 * 2 - 5 = -1, as far below the surface
        // as it was above.
        mirroredEye = Vector3(eye.getX(), 2.0f * height - eye.getY(), eye.getZ());
        mirroredTarget = Vector3(target.getX(), 2.0f * height - target.getY(), target.getZ());
        up = pitch >= kPitchFlipLow && pitch <= kPitchFlipHigh ? -1.0f : 1.0f;
    }
    // The copy brings over the main camera's settings; only its transform is then replaced. It
    // points at the member placement, which has to be filled before the update and must live as
    // long as the camera, since getCamera hands it out after the pass.
    m_camera = camera;
    m_placement.setMatrix(fieldViewBasis(mirroredEye, mirroredTarget, up, -roll));
    m_camera.m_localToWorldMatrix = &m_placement;
    m_camera.updateFromTransform();
    renderer.setCamera(&m_camera, 0);
    // From here on there is no early return, so the fade distance taken away here is put back at
    // the end whatever fails.
    setCharacterFade(false);

    Zizuz::PRendering::PRenderTarget* colour = getColourTarget(targetIndex);
    Zizuz::PRendering::PRenderTarget* depth = getDepthTarget(targetIndex);
    std::uint32_t targetWidth = 0;
    std::uint32_t targetHeight = 0;
    if (colour != nullptr) {
        (void)Zizuz::PRendering::getRenderTargetDrawableSize(*colour, &targetWidth, &targetHeight);
    }
    const auto w = static_cast<std::int32_t>(targetWidth);
    const auto h = static_cast<std::int32_t>(targetHeight);

    setViewExclusionMask(kReflectionExclusion);
    {
        Zizuz::PCameraPerspective far;
        field.fillInstanceGroups(FieldMap::perspectiveCopy(far, m_camera), true, kInstancePassReflection);
    }
    setViewExclusionMask(0);
    // From this call on, code holds the first failure: the later drawing steps run only while it
    // is 0, and the cleanup runs in either case.
    int code = field.renderBackground(colour, depth, background, m_camera, 0, 0, w, h, -1);
    FieldVisibleList visible;
    bool sceneOpen = false;
    if (code == 0) {
        renderer.setCamera(&m_camera, 0);
        setViewExclusionMask(kReflectionExclusion);
        visible = field.cull(m_camera, casters, field.getRenderState().visibleFallback);
        setViewExclusionMask(0);
        code = field.bindSceneTargets(colour, false, depth);
    }
    if (code == 0) {
        (void)renderer.setClearColour(0.0f, 0.0f, 0.0f, 0.0f);
        (void)renderer.setClearDepth(1.0f);
        (void)renderer.setClearStencil(0);
        code = static_cast<int>(renderer.beginScene(2));
        // Remembers that the scene really began, so that endScene is not called for one that
        // failed to open.
        sceneOpen = code == 0;
    }
    if (code == 0) {
        field.noteStep("reflectionScene");
        (void)renderer.setViewport(0, 0, w, h);
        (void)renderer.setScissor(0, 0, w, h);
        (void)renderer.setCullMode(1);
        // The pass draws over whatever state the frame's other passes left:
        // colour writes on, depth tested and written, no blending.
        (void)renderer.setColourWriteMask(true, true, true, true);
        (void)renderer.setDepthTest(true, FieldRenderState::kDepthLessEqual);
        (void)renderer.setDepthWrite(true);
        (void)renderer.setBlendMode(false, 6, 7);
        setClipPlane(true);
        // The visible list in order, then the instance groups, per pass;
        // the characters' passes unless the options leave them out.
        const bool characters = (field.getRenderState().renderOptions & 0x4) == 0;
        const char* const opaquePasses[] = {"OpaqueChr", "OpaqueChrAlphaTest", "Opaque", "OpaqueAlphaTest"};
        // Starting at 2 skips the two character passes at the head of the list.
        for (std::uint32_t n = characters ? 0 : 2; n < 4 && code == 0; ++n) {
            code = field.drawVisible(visible, opaquePasses[n], false);
            if (code == 0) {
                code = field.drawInstanceGroups(0);
            }
        }
        for (const char* pass : {"Opaque", "OpaqueAlphaTest"}) {
            if (code == 0) {
                renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType(pass);
                code = field.drawPlants(1);
            }
        }
        for (const char* pass : {"Transparent", "TransparentNoDepthMask", "TransparentDelay"}) {
            if (code == 0) {
                // Here the instance groups go before the visible list, the reverse of the opaque
                // loop, so the pass is set directly before they are drawn.
                renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType(pass);
                code = field.drawInstanceGroups(0);
                if (code == 0) {
                    code = field.drawVisible(visible, pass, true);
                }
            }
        }
    }
    // The switch is looked up by name and keeps its value after the pass, so it is turned off even
    // when the scene never opened.
    setClipPlane(false);
    visible.release();
    if (sceneOpen) {
        const Zizuz::PResult ended = renderer.endScene();
        // An earlier failure wins over the result of ending the scene.
        if (code == 0) {
            code = static_cast<int>(ended);
        }
    }
    (void)renderer.setViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    (void)renderer.setScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    field.unbindSceneTargets(false);
    // The renderer still points at the mirrored camera here; the caller's camera goes back in for
    // whatever is drawn next.
    renderer.setCamera(&camera, 0);
    // Also after a failed call: the characters keep their fade distance.
    setCharacterFade(true);
    return code;
}
