// Models of the map's objects: an asset loaded for the map and made an
// object's model controller, and a placed map object's model set up.
#include <cstring>

#include "framework/core/asset_loader.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"

namespace {

// Scenario flag that keeps map objects from loading their models.
constexpr std::uint32_t kFlagNoMapObjectModels = 773;
constexpr std::size_t kBindNameLength = 47;
// Every collision kind of the model's nodes is copied into bodies, whose
// meshes are not drawn (as the characters' models are made): the set-up
// then types, groups and adds those bodies, and flag 0x2 moves them.
constexpr std::uint32_t kMapObjectCreateFlags = static_cast<std::uint32_t>(-32769);

}  // namespace

int FieldMap::bindDaeToObject(ObjectBase& object, const char* assetName, std::uint32_t createFlags,
                              std::int16_t dlcIndex) {
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    if (loader == nullptr || assetName == nullptr || assetName[0] == '\0') {
        return 9;
    }
    const std::uint32_t handle = loadAsset(assetName, dlcIndex);
    if (handle == 0) {
        return 9;
    }
    FAsset* asset = loader->findAsset(assetName);
    if (asset == nullptr) {
        frameworkLog(3, "bindDaeToObject: not found asset symbol %s\n", assetName);
        // The object holds nothing of it: the map's reference goes again.
        (void)unloadAsset(nullptr, handle);
        return 9;
    }
    FClusterContainer* scene = asset->findClusterByType(kClusterScene);
    if (scene == nullptr || scene->m_cluster == nullptr) {
        (void)unloadAsset(nullptr, handle);
        return 9;
    }
    if (!object.createModel(scene->m_cluster, assetName, asset, createFlags)) {
        (void)unloadAsset(nullptr, handle);
        return 13;
    }
    object.m_drawParametersDirty = 1;
    return 0;
}

void FieldMap::releaseMapObjectModel(ObjectWork* object) {
    if (object != nullptr && object->getModel() != nullptr) {
        object->release();
    }
}

bool FieldMap::recordLoadedAsset(std::uint32_t hash) {
    return hash != 0 && m_loadedAssets.pushBack(hash) == Zizuz::ZE_RESULT_NO_ERROR;
}

void FieldMap::loadMapObjectModel(ObjectWork* object) {
    if (object == nullptr || object->getModel() != nullptr ||
        (app != nullptr && app->checkFlag(kFlagNoMapObjectModels))) {
        return;
    }
    const char* asset = object->getAssetName();
    if (asset != nullptr && asset[0] != '\0') {
        char name[kBindNameLength + 1] = {};
        std::strncpy(name, asset, kBindNameLength);
        if (bindDaeToObject(*object, name, kMapObjectCreateFlags, -1) != 0) {
            frameworkLog(1, "%s を読み込めませんでした。\n", name);
            return;
        }
    }
    if (object->getModel() == nullptr) {
        return;
    }
    // Without collision in the world the bodies stay out of it.
    if ((object->getFlags() & ObjectWork::kFlagCollision) == 0) {
        object->resetObjFlag(ObjectWork::kFlagCollision);
    }
    object->setUpLoadedModel(m_environment.timeType);
}
