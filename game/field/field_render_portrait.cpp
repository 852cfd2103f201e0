// Character portraits: one character drawn
// alone into a caller's targets from a camera of its own, lit by the
// portrait light, for windows, menus and the character render slots.
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/scene_settings.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camp/field_menus.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/window_family.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "game/script/support_routines.h"
#include "game/field/field_view_basis.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::kDegreesToRadians;

namespace {

constexpr std::uint32_t kHiddenByScript = 0x40;
constexpr std::uint32_t kMaxPortraitCharacters = 5;
const char* const kPortraitPasses[] = {"Opaque", "PortraitOpaque", "PortraitOpaqueAlphaTest", "PortraitTransparent"};

// The third axis of the rotation by Euler angles x, y, z (the camera's eye
// rule turns the pitch about x, then the yaw about y).
Vector3 thirdAxis(float x, float y, float z) {
    const Matrix4 rotation = Matrix4::rotationY(y) * Matrix4::rotationX(x) * Matrix4::rotationZ(z);
    return rotation.getCol(2).getXYZ();
}

void normaliseInto(float out[3], const Vector3& v) {
    const float length = Zizuz::Math::length(v);
    const Vector3 unit = length > 0.0f ? v * (1.0f / length) : Vector3(0.0f, -1.0f, 0.0f);
    out[0] = unit.getX();
    out[1] = unit.getY();
    out[2] = unit.getZ();
}

bool isHandPoint(const char* name) {
    return name != nullptr && (std::strcmp(name, "R_hand_point") == 0 || std::strcmp(name, "L_hand_point") == 0);
}

// Whether the attachment hangs at one of the hands' attach points.
bool atHandPoint(const ObjectBase::Attachment* attachment) {
    const Zizuz::PScene::PNode* node =
        attachment != nullptr && attachment->m_handle != nullptr ? attachment->m_handle->m_node : nullptr;
    return node != nullptr && isHandPoint(node->getName().c_str());
}

// Draws every mesh instance of the character's model, of its worn
// equipment's and of its attachments' models in the pass, as the field's
// frame gathers them; with withoutHands what hangs at the hands' attach
// points stays out.
Zizuz::PResult drawObjectModels(Zizuz::PRendering::PRenderer& renderer, const CharWork& object,
                                bool withoutHands = false) {
    Zizuz::PResult result = Zizuz::ZE_RESULT_NO_ERROR;
    const auto drawModel = [&](const FDaeController* model) {
        for (std::uint32_t n = 0; model != nullptr && n < model->getModelInstanceCount() && result == 0; ++n) {
            Zizuz::PRendering::PMeshInstance* instance = model->getModelInstance(n);
            if (instance != nullptr) {
                result = Zizuz::PRendering::renderMeshInstancesInOrder(renderer, &instance, &instance + 1, nullptr,
                                                                       nullptr);
            }
        }
    };
    drawModel(object.getModel());
    for (std::uint32_t n = 0; n < object.getEquipmentCount(); ++n) {
        const EquipObject* worn = object.getEquipment(n);
        if (worn != nullptr && !(withoutHands && isHandPoint(worn->getAttachPointName()))) {
            drawModel(worn->getModel());
        }
    }
    for (std::uint32_t n = 0; n < object.getAttachmentCount(); ++n) {
        const ObjectBase* child = object.getAttachedChild(n);
        if (child != nullptr && !(withoutHands && atHandPoint(object.findAttachment(child)))) {
            drawModel(child->getModel());
        }
    }
    return result;
}

// The portrait's outline parameters (its screen size last) in the meshes of
// the object and of its attachments, their level of detail chosen for the
// portrait's eye. The object's own parameters go back at its next colour
// update.
void writePortraitParameters(ObjectBase& object, float screenSize, const Vector3& eye) {
    ObjectBase::OutlineRecord portrait;
    portrait.m_parameters = Zizuz::Math::Vector4(0.7f, 0.5f, 0.3f, screenSize);
    portrait.m_colour = Zizuz::Math::Vector4(1.1f, 1.1f, 1.1f, 1.0f);
    portrait.m_special = 1;
    const auto write = [&](ObjectBase& o) {
        FDaeController* model = o.getModel();
        if (model == nullptr) {
            return;
        }
        model->updateLod(eye);
        ObjectBase::writeDrawParameters(model, nullptr, &portrait, nullptr, nullptr, nullptr, 1.0f,
                                        static_cast<std::uint8_t>(o.getObjectFlags() & 0xFF));
        o.setShaderParameterCache(1, &portrait.m_colour);
        o.m_drawParametersDirty = 1;
    };
    write(object);
    for (std::uint32_t n = 0; n < object.getAttachmentCount(); ++n) {
        if (ObjectBase* child = object.getAttachedChild(n); child != nullptr) {
            write(*child);
        }
    }
}

// The character and, when its linked object is a character (its face
// model), that one; the count written.
std::uint32_t characterAndLinked(CharWork* character, CharWork** out) {
    if (character == nullptr) {
        return 0;
    }
    out[0] = character;
    ScriptCharacter* linked = character->getPartnerObject();
    out[1] = linked != nullptr ? static_cast<CharWork*>(linked) : nullptr;
    return out[1] != nullptr ? 2 : 1;
}

// The character's attached effects that still play: advanced by nothing
// first (with advance), then drawn at once with the flag.
void drawAttachedEffects(CharWork& character, bool advance, std::uint32_t flag) {
    for (std::int32_t slot = 0; slot < CharWork::kEffectSlotCount; ++slot) {
        EffectPlayWork* effect = character.getEffectSlot(slot);
        if (effect == nullptr || !effect->isPlaying(false)) {
            continue;
        }
        if (advance) {
            effect->update(0.0f);
            if (!effect->isPlaying(false)) {
                continue;
            }
            effect->drawImmediate(8);
        }
        effect->drawImmediate(flag);
    }
}

// The character's own popup drawn with the camera the step names.
void drawCharacterPopup(const FieldMap& field, CharWork* character, Zizuz::PCamera* camera, const char* step) {
    const Popup* popup = character != nullptr ? character->getPopup() : nullptr;
    if (popup != nullptr && popup->isOpen()) {
        field.noteStep(step);
        character->drawPopup(camera);
    }
}

}  // namespace

int FieldMap::renderPortrait(RenderTarget* colour, RenderTarget* depth, bool mirrorLight, CharWork* character,
                             const float lookAt[3], const float angles[3], float distance, float fov, float nearClip,
                             float farClip, std::uint32_t drawFlags, std::uint32_t drawOption, float sizeFactor) {
    if (colour == nullptr || app == nullptr) {
        return 1;
    }
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    const std::int32_t viewport[4] = {renderer.m_viewport[0], renderer.m_viewport[1], renderer.m_viewport[2],
                                      renderer.m_viewport[3]};
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    (void)Zizuz::PRendering::getRenderTargetDrawableSize(*colour, &width, &height);
    int code = bindSceneTargets(colour, false, depth);
    Vector3 eye(0.0f, 0.0f, 0.0f);
    Zizuz::PRendering::PRendererSettings* sceneSettings = renderer.m_sceneSettings;
    float sceneLight[3] = {};
    bool portraitLit = false;
    if (code == 0) {
        (void)renderer.setDepthTest(true, 1);
        (void)renderer.setDepthWrite(true);
        // The portrait camera: the camera manager's eye rule from lookAt.
        const Vector3 target(lookAt[0], lookAt[1], lookAt[2]);
        eye = target + thirdAxis(-angles[0], angles[1], 0.0f) * distance;
        m_portraitCamera.m_aspect = static_cast<float>(width) / static_cast<float>(height != 0 ? height : 1);
        m_portraitCamera.m_FOV = fov;
        m_portraitCamera.m_nearPlane = nearClip;
        m_portraitCamera.m_farPlane = farClip;
        m_portraitCamera.m_projectionMatrix = Matrix4::perspective(fov, m_portraitCamera.m_aspect, nearClip, farClip);
        m_portraitPlacement.setMatrix(fieldViewBasis(eye, target, 1.0f, angles[2]));
        m_portraitCamera.m_localToWorldMatrix = &m_portraitPlacement;
        m_portraitCamera.updateFromTransform();
        renderer.setCamera(&m_portraitCamera, 0);
        app->getEffectMgr().setEffectCamera(&m_portraitCamera, false);
        // The portrait light.
        const float* preset = m_portraitLights[(drawFlags & 0x4) != 0 ? 0 : 1];
        const float side = mirrorLight ? -1.0f : 1.0f;
        normaliseInto(app->m_charaLightDirection, thirdAxis(preset[0] * kDegreesToRadians + angles[0],
                                                            side * preset[1] * kDegreesToRadians + angles[1],
                                                            preset[2] * kDegreesToRadians + angles[2]));
        // The portrait's characters are drawn under that light; the scene's
        // own comes back after them.
        if (sceneSettings != nullptr) {
            std::memcpy(sceneLight, sceneSettings->m_characterLightDirection, sizeof sceneLight);
            std::memcpy(sceneSettings->m_characterLightDirection, app->m_charaLightDirection, sizeof sceneLight);
            portraitLit = true;
        }
        (void)renderer.setClearColour(0.0f, 0.0f, 0.0f, 0.0f);
        (void)renderer.setClearDepth(1.0f);
        code = static_cast<int>(renderer.beginScene(3));
    }
    if (code == 0) {
        (void)renderer.setViewport(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        (void)renderer.setScissor(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        // The 2D layer's clearing quad, colour and depth.
        clearPass(3);
        if (m_portraitPreHook != nullptr) {
            m_portraitPreHook(m_portraitPreHookUser);
        }
        if (character != nullptr) {
            drawAttachedEffects(*character, true, 0);
        }
        // The open horse menu shows its vehicle and riders; else the
        // character with its linked one.
        CharWork* drawn[kMaxPortraitCharacters] = {};
        const HorseMenu* horses = m_heap.horseMenu;
        const std::uint32_t count = horses != nullptr && horses->isOpen()
                                        ? horses->fillPreviewCharacters(drawn, kMaxPortraitCharacters)
                                        : characterAndLinked(character, drawn);
        for (std::uint32_t n = 0; n < count && code == 0; ++n) {
            CharWork* c = drawn[n];
            // Hidden by a script, it still shows in its own portrait.
            const bool hidden = (c->getFlags() & kHiddenByScript) != 0;
            if (hidden) {
                resetChrFlags(c, kHiddenByScript);
            }
            writePortraitParameters(*c, std::tan(fov * 0.5f) * 2.0f * distance * sizeFactor, eye);
            for (const char* pass : kPortraitPasses) {
                if (code == 0) {
                    renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType(pass);
                    code = static_cast<int>(drawObjectModels(renderer, *c, drawOption != 0));
                }
            }
            if (hidden) {
                setChrFlags(c, kHiddenByScript);
            }
        }
        if (character != nullptr && code == 0) {
            drawAttachedEffects(*character, false, 0);
        }
        if (m_portraitPostHook != nullptr) {
            m_portraitPostHook(m_portraitPostHookUser);
        }
        (void)renderer.setDepthTest(false, 1);
        drawCharacterPopup(*this, character, &m_portraitCamera, "characterPopup:portraitCamera");
        const Zizuz::PResult ended = renderer.endScene();
        if (code == 0) {
            code = static_cast<int>(ended);
        }
    }
    unbindSceneTargets(false);
    if (portraitLit) {
        std::memcpy(sceneSettings->m_characterLightDirection, sceneLight, sizeof sceneLight);
    }
    (void)renderer.setViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    (void)renderer.setScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    renderer.setCamera(&cameraMngr, 0);
    setEffectDrawCamera();
    // The characters are lit as the map's colour set says again.
    const MapColorSet& set = m_environment.activeColorSet;
    const bool turned = set.chrLightRotation[0] != 0.0f || set.chrLightRotation[1] != 0.0f || set.chrLightRotation[2] != 0.0f;
    const float* light = turned ? set.chrLightDirection : set.lightDirection;
    normaliseInto(app->m_charaLightDirection, Vector3(light[0], light[1], light[2]));
    return code;
}

int FieldMap::drawCharacterPasses(CharWork* character, std::size_t firstPass) {
    if (character == nullptr || app == nullptr) {
        return 0;
    }
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    CharWork* drawn[2] = {};
    const std::uint32_t count = characterAndLinked(character, drawn);
    int code = 0;
    for (std::uint32_t n = 0; n < count && code == 0; ++n) {
        CharWork* c = drawn[n];
        (void)renderer.setDepthTest(true, 1);
        const bool hidden = (c->getFlags() & kHiddenByScript) != 0;
        if (hidden) {
            resetChrFlags(c, kHiddenByScript);
        }
        for (std::size_t p = firstPass; p < sizeof kPortraitPasses / sizeof kPortraitPasses[0] && code == 0; ++p) {
            renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType(kPortraitPasses[p]);
            noteStep(kPortraitPasses[p]);
            code = static_cast<int>(drawObjectModels(renderer, *c));
        }
        (void)renderer.setDepthTest(false, 1);
        drawCharacterPopup(*this, c, &cameraMngr, "characterPopup:fieldCamera");
        if (hidden) {
            setChrFlags(c, kHiddenByScript);
        }
    }
    return code;
}

// The portrait passes without the plain opaque one: the caller's scene has
// drawn its own.
int FieldMap::drawCharacterNow(CharWork* character) { return drawCharacterPasses(character, 1); }

int FieldMap::drawCharacterImmediate(CharWork* character) { return drawCharacterPasses(character, 0); }

void FieldMap::isolateCharacter(CharWork* character) {
    const auto hide = [](ObjectBase* object, bool keep) {
        object->setOption1(keep ? 0 : 1);
        object->setShown(keep);
    };
    for (ObjectWork* object : m_mapObjects) {
        if (object != nullptr) {
            hide(object, false);
        }
    }
    for (void* entry : m_objectLists[0]) {
        if (auto* other = static_cast<CharWork*>(entry); other != nullptr) {
            hide(other, other == character);
        }
    }
    if (character != nullptr) {
        hide(character, true);
    }
    if (app != nullptr) {
        app->getEffectMgr().hideEffectsExceptCharacter(true, character);
    }
    setPlantsOption(1);
}

void FieldMap::showAllObjects() {
    const auto show = [](ObjectBase* object) {
        object->setOption1(0);
        object->setShown(true);
    };
    for (ObjectWork* object : m_mapObjects) {
        if (object != nullptr) {
            show(object);
        }
    }
    for (void* entry : m_objectLists[0]) {
        if (entry != nullptr) {
            show(static_cast<CharWork*>(entry));
        }
    }
    if (app != nullptr) {
        app->getEffectMgr().hideEffectsExceptCharacter(false, nullptr);
    }
    noteStep("effectCameraRefresh");
    setEffectDrawCamera();
    setPlantsOption(0);
}
