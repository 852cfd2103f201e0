// The model and character widgets: loading, attaching and compositing.
#include "game/ui/ui_3d.h"

#include <cstdio>

#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/title/dlc_paths.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;

namespace {

bool isShowable(const UIRenderTargetEntry* entry) {
    const PTexture2D* texture = entry != nullptr && entry->notReady == 0 ? entry->texture : nullptr;
    return texture != nullptr && texture->isCreated();
}

}  // namespace

// ---- UIItem_3D ----

UIItem_3D::~UIItem_3D() {
    renderEntry = nullptr;
    entryData = nullptr;
    modelShown = 0;
    model.release();
}

bool loadUIModel(ObjectUI& model, const char* assetName, std::int32_t selector) {
    FAssetLoader* loader = getAssetLoader();
    KX3App* app = getApp();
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

void UIItem_3D::attach(UIRenderTargetEntry* entry, void* data) {
    renderEntry = entry;
    entryData = data;
    modelShown = 1;
}

void UIItem_3D::render() {
    if (isUIItemHidden(this) || renderEntry == nullptr || !isShowable(renderEntry)) {
        return;
    }
    const Vector2 p = getWorldPosition(true, true);
    const Vector4 c = getWorldColor(true);
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW() * imageAlpha.current};
    // The target is upside down.
    (void)UIDraw::textureRect(renderEntry->texture, p.getX(), p.getY(), p.getX() + 1920.0f, p.getY() + 1080.0f, 0.0f,
                              0.0f, 1.0f, -1.0f, 0.0f, colour, nullptr, nullptr, 0);
}

// ---- UIItem_3DChar ----

UIItem_3DChar::~UIItem_3DChar() {
    if (character != nullptr) {
        character->deactivate(true);
    }
    ready = 0;
    character = nullptr;
    drawEntry = nullptr;
    modelShown = 0;
    if (imageSprite != nullptr) {
        if (imageSprite->sprite != nullptr) {
            // It must not keep referring to the lent target.
            imageSprite->sprite->m_texture = UIServices::systemTexture(UIServices::kImageWindow1);
        }
        delete imageSprite;
        imageSprite = nullptr;
    }
}

void UIItem_3DChar::setChara(CharWork* chara, bool refreshPose) {
    (void)refreshPose;
    character = chara;
    ready = chara != nullptr ? 1 : 0;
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
    const float fadeU = kFadeWidth / 1920.0f;
    // Two strips of two triangles: x 0-75 fading in, x 75-1920 opaque; v runs
    // 1 at the top to 0 at the bottom.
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
            const float vertex[9] = {c[0], c[1], 0.0f, c[2], c[1] == 0.0f ? 1.0f : 0.0f, 1.0f, 1.0f, 1.0f, c[3]};
            for (int k = 0; k < 9; ++k) {
                out[k] = vertex[k];
            }
        }
    }
    imageSprite->sprite->m_texture = UIServices::systemTexture(UIServices::kImageWindow1);
    (void)UIDraw::mesh(imageSprite->sprite, vertices, 12, nullptr, 0, 2);
    return true;
}

void UIItem_3DChar::render() {
    if (isUIItemHidden(this) || !(getWorldAlpha(true) > 0.0f) || ready == 0 || drawEntry == nullptr ||
        !isShowable(drawEntry)) {
        return;
    }
    setSpriteSampler(1);
    if (imageSprite != nullptr && imageSprite->sprite != nullptr && imageSprite->sprite->m_texture != nullptr) {
        imageSprite->moveTo(0.0f, 0.0f, 0.0f, 0);
        imageSprite->render();
    }
}
