/*
 * Turns the model names in an effect's nodes into loaded scene objects, pooled by model.
 * acquireModels looks each name up among the entries: a hit raises that entry's use count, a miss
 * loads the asset through create and puts the new object into a free entry. The entry owns its
 * objects, and deleting one asks the loader to unload the asset found under its name. Separately,
 * the manager threads a list through the objects' m_next.
 */
#include "game/camera_effects/kx3_effect_object.h"

#include <cstring>

#include "framework/core/asset_loader.h"
#include "framework/core/text_helpers.h"
#include "game/camera_effects/kx3_effect_mgr.h"

EffectModelEntry::~EffectModelEntry() { clear(); }

bool EffectModelEntry::holdsModel(const char* modelName) const {
    return objects.count() != 0 && objects[0] != nullptr && std::strcmp(objects[0]->getModelName(), modelName) == 0;
}

void EffectModelEntry::clear() {
    // The loop variable refers to the slot itself, so the null lands in the array and not in a
    // copy. useCount is left as it is.
    for (KX3EffectObject*& object : objects) {
        delete object;
        object = nullptr;
    }
    objects.reset();
}

KX3EffectObject::KX3EffectObject(KX3EffectMgr& manager) : m_manager(manager) { m_kind = kKindEffect; }

KX3EffectObject::~KX3EffectObject() {
    // create sets the name before it loads, so an object from a failed create passes through here
    // too and gives back what its load brought in. If no asset has that name, the log line is the
    // only result.
    if (std::strlen(m_modelName) > 1 && m_manager.getAssetLoader() != nullptr) {
        FAssetLoader* loader = m_manager.getAssetLoader();
        if (const FAsset* asset = loader->findAsset(m_modelName)) {
            (void)loader->unload(asset->getGroupHash(), 0);
        } else {
            frameworkLog(6, "読み込まれていないアセットIDをアンロードしようとした[%s]", m_modelName);
        }
    }
    std::memset(m_modelName, 0, sizeof m_modelName);
    m_followed = nullptr;
}

// The followed matrix is borrowed and read anew at each call, so it must stay valid until follow
// gets another pointer or null.
Zizuz::Math::Matrix4& KX3EffectObject::getWorldMatrix(Zizuz::Math::Matrix4& out) const {
    if (m_followed != nullptr) {
        out = *m_followed;
        return out;
    }
    return ObjectBase::getWorldMatrix(out);
}

KX3EffectObject* KX3EffectObject::create(KX3EffectMgr& manager, EffectModelEntry& entry, const char* modelName,
                                         const KX3EffectData* effect) {
    auto* object = new KX3EffectObject(manager);
    char name[kNameCopy + 1] = {};
    std::strncpy(name, modelName, kNameCopy);
    object->setModelName(name);
    FAssetLoader* loader = manager.getAssetLoader();
    bool made = false;
    if (loader != nullptr) {
        std::uint32_t group = 0;
        if (loader->load(name, &group, nullptr, nullptr) == 0 && group != 0) {
            object->m_assetGroup = group;
            char assetName[256] = {};
            std::strncpy(assetName, name, sizeof assetName - 1);
            FAsset* asset = loader->findAsset(assetName);
            FClusterContainer* scene = asset != nullptr ? asset->findClusterByType(kClusterScene) : nullptr;
            if (scene != nullptr && scene->m_cluster != nullptr) {
                made = object->createModel(scene->m_cluster, name, asset, 0);
            }
        }
    }
    // pushBack runs only once the model is made. After it succeeds the entry owns the object; on
    // either failure nothing else does, so it is deleted here.
    if (!made || entry.objects.pushBack(object) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(6, "エフェクト(%s): アセット %s を読み込めませんでした\n", effect != nullptr ? effect->name : "",
                     name);
        delete object;
        return nullptr;
    }
    (void)object->loadInfSettings(nullptr);
    return object;
}

EffectModelEntry* KX3EffectMgr::findModelEntry(const char* modelName) const {
    for (EffectModelEntry* entry : m_modelEntries) {
        if (entry != nullptr && entry->holdsModel(modelName)) {
            return entry;
        }
    }
    return nullptr;
}

void KX3EffectMgr::acquireModels(KX3EffectData& effect) {
    for (EffectNode* node : effect.nodes) {
        // The stored name may fill its array without a terminator, hence the bounded length and
        // the longer zeroed copy below. Names under three characters count as no model.
        if (node == nullptr || strnlen(node->modelName, sizeof node->modelName) < 3) {
            continue;
        }
        char modelName[sizeof node->modelName + 1] = {};
        std::memcpy(modelName, node->modelName, sizeof node->modelName);
        if (EffectModelEntry* entry = findModelEntry(modelName)) {
            // Counted per node: two nodes naming one new model end with a count of 2 over a single
            // object.
            ++entry->useCount;
            continue;
        }
        EffectModelEntry* free = nullptr;
        // Tested before the decrement, so index 0 is still tried; the highest free index wins.
        for (std::uint32_t n = kModelEntryCount; n-- > 0 && free == nullptr;) {
            if (m_modelEntries[n] != nullptr && m_modelEntries[n]->objects.count() == 0) {
                free = m_modelEntries[n];
            }
        }
        if (free == nullptr) {
            frameworkLog(1, "エフェクトで同時に扱えるdeaを超えた");
            continue;
        }
        // Counted only when the object exists: a free entry's count would
        // pass to the next model that takes it.
        if (KX3EffectObject::create(*this, *free, modelName, &effect) != nullptr) {
            ++free->useCount;
        }
    }
}

// Appends at the tail. The object must not be listed yet, since clearing m_next would cut off
// whatever follows it.
void KX3EffectMgr::listObject(KX3EffectObject* object) {
    object->m_next = nullptr;
    KX3EffectObject** link = &m_objectList;
    while (*link != nullptr) {
        link = &(*link)->m_next;
    }
    *link = object;
}

void KX3EffectMgr::unlistObject(KX3EffectObject* object) {
    for (KX3EffectObject** link = &m_objectList; *link != nullptr; link = &(*link)->m_next) {
        if (*link == object) {
            *link = object->m_next;
            object->m_next = nullptr;
            return;
        }
    }
}
