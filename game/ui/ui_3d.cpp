// The model widget: loading, attaching and compositing.
#include "game/ui/ui_3d.h"

#include <cstdio>

#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/kx3_app.h"
#include "game/title/dlc_paths.h"
#include "game/ui/ui_draw.h"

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

bool UIItem_3D::create(const char* assetName, std::int32_t selector) {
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
    FDaeController* controller = FDaeController::create(cluster, cluster, nullptr, 0, 1, 1, assetName);
    if (controller == nullptr) {
        return false;
    }
    std::snprintf(model.uiName, sizeof(model.uiName), "%s", assetName);
    model.controller = controller;
    model.assetNode = controller->ensureRootNode(nullptr);
    model.setUp();
    return true;
}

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
