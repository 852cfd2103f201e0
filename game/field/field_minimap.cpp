// The field's side of the minimap work: the map objects' "_MI" models made
// after a map load, the areas revealed after the map's "Init", the frame's
// update, trail and reveal, and the field held while the full map is open.
#include <cstdio>
#include <cstring>

#include "framework/animation/dae_controller.h"
#include "framework/core/asset_loader.h"
#include "game/field/field_map.h"
#include "game/field/field_object_world.h"
#include "game/missions/field_windows.h"
#include "game/missions/minimap_work.h"
#include "game/modes/infinity/infinity.h"

namespace {

constexpr std::uint32_t kMinimapAssetNameLength = 15;
constexpr float kMinimapRevealLift = 0.05f;
constexpr float kMinimapDuctScale = 2.0f;

// The kind the map description gave the object: 1 for the map's main model
// (an asset beginning with "M_" or the name "map"), 2 for any other. Not the
// collision owner's kind, which every map object shares.
bool isMinimapObject(const ObjectWork& object, bool infinityMap) {
    const char* name = object.getName();
    const std::int32_t kind = object.m_role;
    if (!infinityMap) {
        return kind == ObjectBase::kRoleMapModel;
    }
    return (kind == ObjectBase::kRoleMapObject && std::strncmp(name, "O_I", 3) == 0 && (object.getFlags() & 0x2) != 0) ||
           (kind == ObjectBase::kRoleMapModel && std::strncmp(name, "M_M", 3) == 0);
}

}  // namespace

void FieldMap::loadMinimapModels() {
    MinimapWork* work = getMinimapWork();
    if (work == nullptr) {
        return;
    }
    work->floorOffset = 0.0f;
    if (work->modelCount != 0) {
        return;
    }
    Infinity* infinity = app != nullptr ? app->getInfinity() : nullptr;
    const bool infinityMap = infinity != nullptr && infinity->isInInfinityMap();
    for (ObjectWork* object : m_mapObjects) {
        if (object == nullptr || !isMinimapObject(*object, infinityMap)) {
            continue;
        }
        char asset[kMinimapAssetNameLength + 1] = {};
        std::snprintf(asset, sizeof asset, "%.15s_MI", object->getName());
        FAsset* found = findAsset(asset);
        FClusterContainer* scene = found != nullptr ? found->findClusterByType(kClusterScene) : nullptr;
        if (scene == nullptr || scene->m_cluster == nullptr || work->modelCount >= MinimapWork::kModelCount) {
            continue;
        }
        FDaeController* controller = FDaeController::create(
            scene->m_cluster, &work->cluster,
            getObjectWorld() != nullptr ? getObjectWorld()->getPhysicsWorld() : nullptr, 0xFFFFFFFFu, 1, 1, asset);
        if (controller == nullptr) {
            continue;
        }
        if (infinityMap) {
            infinity->registerMinimapPiece(object->getName(), static_cast<std::int32_t>(work->modelCount));
        } else if (work->modelCount == 1) {
            // One model on a normal map.
            delete controller;
            continue;
        }
        (void)work->addModel(controller, object->getPosition(), object->getRotation());
    }
}

void FieldMap::setUpMinimapForMap() {
    MinimapWork* work = getMinimapWork();
    if (work == nullptr || app == nullptr || isBattleRunning()) {
        return;
    }
    const float mapScale = m_heap.minimap != nullptr ? m_heap.minimap->m_scale : 1.0f;
    if (work->modelCount == 0) {
        loadMinimapModels();
        work->setupForMap(mapScale);
    }
    if ((app->getStateFlags() & StateFlag::kHudHidden.mask) == 0) {
        work->show();
    }
    work->resetTrail();
    const bool duct = (app->getStateFlags() & StateFlag::kDuct.mask) != 0;
    work->setScale(duct ? kMinimapDuctScale : mapScale);
    work->heightLow = duct ? 1.0f : m_environment.minimapHeights[0];
    work->heightHigh = duct ? 4.0f : m_environment.minimapHeights[1];
}

void FieldMap::stepMinimap(float dt, bool battle) {
    MinimapWork* work = getMinimapWork();
    if (work == nullptr) {
        return;
    }
    work->update(dt);
    if (battle) {
        return;
    }
    work->updateTrail();
    Infinity* infinity = app != nullptr ? app->getInfinity() : nullptr;
    const bool infinityMap = infinity != nullptr && infinity->isInInfinityMap();
    if (work->viewMode == MinimapWork::kFullMapView && !infinityMap) {
        return;
    }
    if (const CharWork* player = getPlayerChara(); player != nullptr) {
        const Zizuz::Math::Vector3& at = player->getPosition();
        (void)work->revealAt(Zizuz::Math::Vector3(at.getX(), at.getY() + kMinimapRevealLift, at.getZ()));
    }
}

void FieldMap::holdFieldForFullMap(bool open) {
    setMapObjectsAnimationHold(open);
    if (!open) {
        setRiderRunAnimations();
    }
}
