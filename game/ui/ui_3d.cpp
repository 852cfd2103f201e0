// The model and character widgets: loading, their 3D passes into their
// targets, the target hand-over and compositing.
#include "game/ui/ui_3d.h"

#include <cstdio>

#include "engine/core/angles.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/scene_settings.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_view_basis.h"
#include "game/tables/character_tables.h"
#include "game/title/dlc_paths.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PRenderTarget;
using Zizuz::PRendering::PTexture2D;

namespace {

FieldMap* currentField() {
    KX3App* app = getApp();
    return app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

void copy3(float* to, const float* from) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// The scene's light values a model pass replaces: the direction the
// characters are lit from and the light and ambient colours.
struct SceneLight {
    float appDirection[3] = {};
    float sceneDirection[3] = {};
    float light1[3] = {};
    float light2[3] = {};
    float ambient[3] = {};

    // Without scene settings only the app's direction is saved and the other arrays keep their
    // zeros. restore has to be given the same settings pointer, or those zeros would be written
    // into the scene.
    void save(const KX3App& app, const Zizuz::PRendering::PRendererSettings* settings) {
        copy3(appDirection, app.m_charaLightDirection);
        if (settings != nullptr) {
            copy3(sceneDirection, settings->m_characterLightDirection);
            copy3(light1, settings->m_light1ColourIntensity);
            copy3(light2, settings->m_light2ColourIntensity);
            copy3(ambient, settings->m_ambientColour);
        }
    }
    void restore(KX3App& app, Zizuz::PRendering::PRendererSettings* settings) const {
        copy3(app.m_charaLightDirection, appDirection);
        if (settings != nullptr) {
            copy3(settings->m_characterLightDirection, sceneDirection);
            copy3(settings->m_light1ColourIntensity, light1);
            copy3(settings->m_light2ColourIntensity, light2);
            copy3(settings->m_ambientColour, ambient);
        }
    }
};

}  // namespace

// Null for a missing target, a target without a texture and a texture not yet created, so both
// render() methods can skip their draw on one test.
PTexture2D* showableTargetTexture(const PRenderTarget* target) {
    auto* texture = target != nullptr ? static_cast<PTexture2D*>(target->m_texture) : nullptr;
    return texture != nullptr && texture->isCreated() ? texture : nullptr;
}

// ---- UIItem_3D ----

UIItem_3D::~UIItem_3D() {
    // The widget only refers to its targets, so they are dropped and not deleted; the model is its
    // own and is released.
    renderEntry = nullptr;
    entryData = nullptr;
    modelShown = 0;
    model.release();
}

bool loadUIModel(ObjectUI& model, const char* assetName, std::int32_t selector) {
    FAssetLoader* loader = getAssetLoader();
    KX3App* app = getApp();
    // Language 0 stands in when there is no app. The same pattern goes to exists() and load(), so
    // both look in the same place.
    const char* pattern =
        getDlcAssetPathFormat(selector, app != nullptr ? static_cast<std::uint32_t>(app->getLanguage()) : 0u);
    if (loader == nullptr || assetName == nullptr || !loader->exists(assetName, pattern)) {
        Zizuz::logPrintf(1, "UIItem_3D::create(): %s is not found.\n", assetName != nullptr ? assetName : "");
        return false;
    }
    std::uint32_t handle = 0;
    if (loader->load(assetName, &handle, nullptr, pattern) != 0) {
        return false;
    }
    // Stored before the steps that can still fail, so the object already holds the handle if the
    // cluster is missing or the model cannot be made.
    model.assetHandle = handle;
    const FAsset* asset = loader->findAsset(assetName);
    Zizuz::PCluster* cluster = asset != nullptr ? getFirstCluster(asset) : nullptr;
    if (cluster == nullptr) {
        return false;
    }
    // The model's nodes are made in the object's own cluster: the package's
    // cluster is the source the controller walks while it builds them.
    if (!model.createModel(cluster, assetName, const_cast<FAsset*>(asset), 0)) {
        return false;
    }
    std::snprintf(model.uiName, sizeof(model.uiName), "%s", assetName);
    model.assetNode = model.getModel()->ensureRootNode(nullptr);
    model.setUp();
    return true;
}

bool UIItem_3D::create(const char* assetName, std::int32_t selector) { return loadUIModel(model, assetName, selector); }

// render3D draws into the colour target and render() puts that same one on the screen. A null
// depth is allowed and gives a pass without depth test or depth writes.
void UIItem_3D::setRenderTarget(RenderTarget* colour, RenderTarget* depth) {
    renderEntry = colour;
    entryData = depth;
    modelShown = 1;
}

// When the base update returns false nothing below is stepped, so the camera eases, the model's
// animation and the alpha stand still together.
bool UIItem_3D::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    (void)lookAt.update(dt);
    (void)viewAngles.update(dt);
    (void)viewDistance.update(dt);
    if (model.getModel() != nullptr) {
        model.update(dt, -1);
    }
    (void)alphaFactor.update(dt);
    return true;
}

void UIItem_3D::render3D() {
    if (isUIItemHidden(this) || renderEntry == nullptr) {
        return;
    }
    FieldMap* field = currentField();
    // renderToTarget takes the field's light angles whenever there is a field, so this widget's
    // own are put there for the pass and the field's are put back after it.
    float saved[3] = {};
    if (field != nullptr) {
        copy3(saved, field->m_uiLightAngles);
        copy3(field->m_uiLightAngles, lightAngles);
    }
    (void)renderToTarget(renderEntry, entryData, false, lookAt.current, viewAngles.current, viewDistance.current, kNear,
                         kFar);
    if (field != nullptr) {
        copy3(field->m_uiLightAngles, saved);
    }
}

// Binds the targets, places the widget's own camera and light, draws the model and puts the shared
// state back. Returns 0 on success, 1 without a colour target or app, and otherwise the renderer's
// code. Renderer, app and scene values are replaced on the way, so an exit added after the light
// is set must still pass through the restoring lines at the end.
int UIItem_3D::renderToTarget(RenderTarget* colour, RenderTarget* depth, bool mirrored, const Vector3& lookAtPoint,
                              const Vector3& angles, float distance, float nearClip, float farClip) {
    KX3App* app = getApp();
    if (colour == nullptr || app == nullptr) {
        return 1;
    }
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    const std::int32_t viewport[4] = {renderer.m_viewport[0], renderer.m_viewport[1], renderer.m_viewport[2],
                                      renderer.m_viewport[3]};
    Zizuz::PCamera* previousCamera = renderer.m_cameras[0];
    Zizuz::PRendering::PRenderTargetBindingRecord binding;
    auto code =
        static_cast<int>(renderer.setColourTarget(&Zizuz::PRendering::initRenderTargetBinding(binding, colour, 0), 0));
    if (code == 0) {
        code = static_cast<int>(
            depth != nullptr ? renderer.setDepthTarget(&Zizuz::PRendering::initRenderTargetBinding(binding, depth, 0))
                             : renderer.setDepthTarget(nullptr));
    }
    if (code != 0) {
        (void)renderer.setColourTarget(nullptr, 0);
        return code;
    }

    std::uint32_t width = 1;
    std::uint32_t height = 1;
    (void)Zizuz::PRendering::getRenderTargetDrawableSize(*colour, &width, &height);
    // Both sizes start at 1 and a zero height counts as 1, so the division is always defined. A
    // 1024 by 512 target gives an aspect of 2.
    camera.m_aspect = static_cast<float>(width) / static_cast<float>(height != 0 ? height : 1);
    camera.m_FOV = kFieldOfView;
    camera.m_nearPlane = nearClip;
    camera.m_farPlane = farClip;
    camera.m_projectionMatrix = Matrix4::perspective(kFieldOfView, camera.m_aspect, nearClip, farClip);
    const Vector3 eye = KX3CameraMngr::calcEyePosition(lookAtPoint, distance, angles.getY(), angles.getX());
    // The camera keeps a pointer to cameraPlacement, so the placement has to outlive this call,
    // and its matrix has to be set before updateFromTransform.
    cameraPlacement.setMatrix(fieldViewBasis(eye, lookAtPoint, 1.0f, 0.0f));
    camera.m_localToWorldMatrix = &cameraPlacement;
    camera.updateFromTransform();
    renderer.setCamera(&camera, 0);

    // The light follows the eye, turned about the look-at point by the
    // scene's UI light.
    FieldMap* field = currentField();
    const float* uiAngles = field != nullptr ? field->m_uiLightAngles : lightAngles;
    const float turnX = uiAngles[0] * kDegreesToRadians;
    const float turnY = (mirrored ? -uiAngles[1] : uiAngles[1]) * kDegreesToRadians;
    const float turnZ = uiAngles[2] * kDegreesToRadians;
    // The product is applied to a column vector, so the Z turn acts first, then X, then Y.
    // Changing the order changes the light whenever more than one angle is set.
    const Matrix4 turn = Matrix4::rotationY(turnY) * Matrix4::rotationX(turnX) * Matrix4::rotationZ(turnZ);
    // With all angles zero the light points from the look-at point to the eye: eye (0, 1, 4) and
    // look-at (0, 1, 0) give (0, 0, 4), which is scaled to (0, 0, 1). The w of 0 makes this a
    // direction, untouched by translation.
    Vector3 light = (turn * Vector4(eye - lookAtPoint, 0.0f)).getXYZ();
    const float length = Zizuz::Math::length(light);
    // If the eye and the look-at point coincide there is no direction to scale, and a fixed one
    // avoids a division by zero.
    light = length > 0.0f ? light * (1.0f / length) : Vector3(0.0f, -1.0f, 0.0f);
    Zizuz::PRendering::PRendererSettings* settings = renderer.m_sceneSettings;
    SceneLight scene;
    // Has to come before the writes below, which replace exactly the values it keeps.
    scene.save(*app, settings);
    const float direction[3] = {light.getX(), light.getY(), light.getZ()};
    const float white[3] = {1.0f, 1.0f, 1.0f};
    copy3(app->m_charaLightDirection, direction);
    if (settings != nullptr) {
        copy3(settings->m_characterLightDirection, direction);
        copy3(settings->m_light1ColourIntensity, white);
        copy3(settings->m_light2ColourIntensity, white);
        copy3(settings->m_ambientColour, white);
    }

    (void)renderer.setClearColour(0.0f, 0.0f, 0.0f, 0.0f);
    (void)renderer.setClearDepth(1.0f);
    code = static_cast<int>(renderer.beginScene(depth != nullptr ? 3 : 1));
    // A failed beginScene skips the draw and endScene but not the clean-up, so the code is
    // returned only after targets, viewport, camera and light are set back.
    if (code == 0) {
        (void)renderer.setViewport(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        (void)renderer.setScissor(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        (void)renderer.setDepthTest(depth != nullptr, 1);
        (void)renderer.setDepthWrite(depth != nullptr);
        // The model goes into the target at full opacity; the widget's own colour and fade are
        // applied later, when render() draws the target's texture.
        const Vector4 opaque(1.0f, 1.0f, 1.0f, 1.0f);
        model.renderImmediate(nullptr, &opaque, 0, static_cast<std::uint8_t>(model.getObjectFlags() & 0xFF));
        (void)renderer.setDepthTest(false, 1);
        code = static_cast<int>(renderer.endScene());
    }

    (void)renderer.setColourTarget(nullptr, 0);
    (void)renderer.setDepthTarget(nullptr);
    (void)renderer.setViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    (void)renderer.setScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    KX3CameraMngr* fieldCamera = app->getCameraMngr();
    // The app's camera manager is preferred, and the camera found on entry is used only when there
    // is none. Either way the renderer stops pointing at this widget's camera.
    renderer.setCamera(fieldCamera != nullptr ? fieldCamera : previousCamera, 0);
    scene.restore(*app, settings);
    return code;
}

void UIItem_3D::render() {
    PTexture2D* texture = isUIItemHidden(this) ? nullptr : showableTargetTexture(renderEntry);
    if (texture == nullptr) {
        return;
    }
    const Vector2 p = getWorldPosition(true, true);
    const Vector4 c = getWorldColor(true);
    // The widget's fade multiplies the inherited alpha: a world alpha of 0.5 with an alphaFactor
    // of 0.5 draws at 0.25.
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW() * alphaFactor.current};
    // Render targets hold their rows top first, as the frame does: v runs
    // down the quad (turned over, the model would stand on its head).
    (void)UIDraw::textureRect(texture, p.getX(), p.getY(), p.getX() + 1920.0f, p.getY() + 1080.0f, 0.0f, 0.0f, 1.0f,
                              1.0f, 0.0f, colour, nullptr, nullptr, 0);
}

// ---- UIItem_3DChar ----

UIItem_3DChar::~UIItem_3DChar() {
    // The character is deactivated but not deleted, since the widget does not own it. The target
    // then goes back to the app under the slot it was acquired for.
    if (character != nullptr) {
        character->deactivate(true);
    }
    ready = 0;
    character = nullptr;
    if (KX3App* app = getApp(); app != nullptr && drawEntry != nullptr) {
        app->unregisterDrawEntry(entrySlot, drawEntry);
    }
    drawEntry = nullptr;
    modelShown = 0;
    if (imageSprite != nullptr) {
        // It must not keep referring to the lent target.
        showTexture(UIServices::systemTexture(UIServices::kImageWindow1));
        delete imageSprite;
        imageSprite = nullptr;
    }
}

// Does nothing until createImageSprite has run. That method also sets its own starting texture, so
// it has to come before acquireRenderTarget for the lent target to be seen.
void UIItem_3DChar::showTexture(PTexture2D* texture) {
    if (imageSprite != nullptr && imageSprite->sprite != nullptr) {
        imageSprite->sprite->m_texture = texture;
    }
}

// The character is only referred to, and a null one clears ready, which stops renderCharacter and
// render(). Passing activate as false leaves activation to the caller, though releaseChara
// deactivates in either case.
void UIItem_3DChar::setChara(CharWork* chara, bool activate) {
    character = chara;
    ready = chara != nullptr ? 1 : 0;
    if (chara != nullptr && activate) {
        chara->activate(true);
    }
}

void UIItem_3DChar::releaseChara(CharWork* chara) {
    // Null releases whichever character is held. A character other than the current one is
    // ignored, so a late release for an earlier character cannot take the target from its
    // successor.
    if (chara != nullptr && chara != character) {
        return;
    }
    if (character != nullptr) {
        character->deactivate(true);
    }
    ready = 0;
    character = nullptr;
    if (KX3App* app = getApp(); app != nullptr && drawEntry != nullptr) {
        app->unregisterDrawEntry(entrySlot, drawEntry);
    }
    drawEntry = nullptr;
    modelShown = 0;
    showTexture(UIServices::defaultTexture());
}

void UIItem_3DChar::acquireRenderTarget() {
    KX3App* app = getApp();
    drawEntry = app != nullptr ? app->acquireRenderTarget(entrySlot) : nullptr;
    modelShown = 1;
    auto* texture = drawEntry != nullptr ? static_cast<PTexture2D*>(drawEntry->m_texture) : nullptr;
    // The sprite gets a default texture when no target could be had, so it does not go on showing
    // an earlier one. render() still draws nothing then, because it tests drawEntry itself.
    showTexture(texture != nullptr ? texture : UIServices::defaultTexture());
}

bool UIItem_3DChar::createImageSprite() {
    delete imageSprite;
    imageSprite = new UIItem_Sprite;
    if (imageSprite == nullptr) {
        return false;
    }
    imageSprite->setParent(this);
    imageSprite->sprite = new CustomSprite(kSpriteVertexFormat);
    if (imageSprite->sprite == nullptr) {
        delete imageSprite;
        imageSprite = nullptr;
        return false;
    }
    // The u where the fade ends matches its place on the 1920 wide quad: 75 / 1920 is about 0.039,
    // so the picture is not stretched where the strips meet.
    const float fadeU = kFadeWidth / 1920.0f;
    // Two strips of two triangles: x 0-75 fading in, x 75-1920 opaque; v runs
    // 0 at the top to 1 at the bottom, as the target holds its rows.
    const float columns[3][3] = {{0.0f, 0.0f, 0.0f}, {kFadeWidth, fadeU, 1.0f}, {1920.0f, 1.0f, 1.0f}};
    float vertices[12 * 9];
    int n = 0;
    for (int strip = 0; strip < 2; ++strip) {
        const float* l = columns[strip];
        const float* r = columns[strip + 1];
        const float corners[6][4] = {{l[0], 0.0f, l[1], l[2]},  {l[0], 1080.0f, l[1], l[2]}, {r[0], 1080.0f, r[1], r[2]},
                                     {l[0], 0.0f, l[1], l[2]},  {r[0], 1080.0f, r[1], r[2]}, {r[0], 0.0f, r[1], r[2]}};
        for (const auto& c : corners) {
            float* out = &vertices[n++ * 9];
            // Nine floats a vertex: position, u and v, then a white colour with the column's
            // alpha. The shared middle column has alpha 1 in both strips, so no seam shows at x
            // 75.
            const float vertex[9] = {c[0], c[1], 0.0f, c[2], c[1] == 0.0f ? 0.0f : 1.0f, 1.0f, 1.0f, 1.0f, c[3]};
            for (int k = 0; k < 9; ++k) {
                out[k] = vertex[k];
            }
        }
    }
    imageSprite->sprite->m_texture = UIServices::systemTexture(UIServices::kImageWindow1);
    (void)UIDraw::mesh(imageSprite->sprite, vertices, 12, nullptr, 0, 2);
    return true;
}

bool UIItem_3DChar::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (character == nullptr) {
        return true;
    }
    if (drawEntry != nullptr && imageSprite != nullptr) {
        (void)imageSprite->update(dt);
    }
    // With updateChara at zero the widget goes on living and showing its character but does not
    // advance it.
    if (updateChara != 0) {
        character->update(dt, -1);
    }
    return true;
}

void UIItem_3DChar::clipPlanes(float distance, float* nearClip, float* farClip) {
    *nearClip = distance - 4.0f > 0.05f ? distance - 4.0f : 0.05f;
    *farClip = distance + 4.0f < 100.0f ? distance + 4.0f : 100.0f;
}

void UIItem_3DChar::renderCharacter(bool alternate) {
    KX3App* app = getApp();
    FieldMap* field = currentField();
    if (ready == 0 || character == nullptr || drawEntry == nullptr || app == nullptr || field == nullptr) {
        return;
    }
    float distance = 1.0f;
    float height = 0.0f;
    // In mode 0 the table row frames the character and zoom scales its distance, so 0.5 halves it;
    // a character without a row gets the defaults. In mode 1 zoom is the distance itself. Other
    // modes keep a distance of 1, and outside mode 0 the height stays 0.
    if (distanceMode == 0) {
        const CharDataTable* table = app->getTables().charData;
        const CharDataTable::CharData* row = table != nullptr ? table->find(character->getId()) : nullptr;
        height = row != nullptr ? CharDataTable::portraitHeight(*row, alternate) : kDefaultHeight;
        distance = (row != nullptr ? CharDataTable::portraitDistance(*row) : kDefaultDistance) * zoom;
    } else if (distanceMode == 1) {
        distance = zoom;
    }
    Vector3 base = character->getPosition();
    const Zizuz::PScene::PNode* head = useHeadNode != 0 ? character->getHeadNode() : nullptr;
    // The head is followed only if it has a matrix; otherwise the character's own position stays
    // the base.
    if (head != nullptr && head->getLocalToWorldMatrix() != nullptr) {
        base = head->getLocalToWorldMatrix()->getMatrix().getTranslation();
    }
    // The offsets run along the world's axes, so offsetX does not turn with the character. A base
    // y of 0.2, a height of 1.2 and a heightOffset of 0.1 aim at y 1.5.
    const float lookAtPoint[3] = {base.getX() + offsetX, base.getY() + height + heightOffset, base.getZ()};
    const Vector3 turn = character->getRotation();
    // The character's rotation is used in radians while angleA and angleB are in degrees, hence
    // the conversion. Adding to the rotation keeps the view fixed relative to the character as it
    // turns.
    const float angles[3] = {turn.getX() + angleA * kDegreesToRadians, turn.getY() + angleB * kDegreesToRadians,
                             turn.getZ()};
    float nearClip = 0.0f;
    float farClip = 0.0f;
    clipPlanes(distance, &nearClip, &farClip);
    // The depth target has to go with the colour target, which was acquired for the same
    // entrySlot; slots other than 1 share the second one.
    PRenderTarget* depth = entrySlot == 1 ? app->getBustShotDepthTarget() : app->getSecondBustShotDepthTarget();
    (void)field->renderPortrait(drawEntry, depth, false, character, lookAtPoint, angles, distance, kFieldOfView, nearClip,
                                farClip, 0, renderOption, 0.75f * app->m_uiLightStrength);
}

void UIItem_3DChar::render() {
    // Written as a negated comparison, the alpha test also rejects a NaN.
    if (isUIItemHidden(this) || !(getWorldAlpha(true) > 0.0f) || ready == 0 ||
        showableTargetTexture(drawEntry) == nullptr) {
        return;
    }
    setSpriteSampler(1);
    if (imageSprite != nullptr && imageSprite->sprite != nullptr && imageSprite->sprite->m_texture != nullptr) {
        // The sprite is a child of this widget, so it is set to its parent's origin before each
        // draw.
        imageSprite->moveTo(0.0f, 0.0f, 0.0f, 0);
        imageSprite->render();
    }
}
