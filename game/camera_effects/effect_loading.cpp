// Loading effects by name and under ids, and releasing them: one loaded
// effect per file name, shared by reference count, with its sub-effects,
// meshes, models and textures.
#include <cstring>

#include "framework/core/file.h"
#include "framework/core/text_helpers.h"
#include "game/camera_effects/effect_mesh_entry.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/camera_effects/kx3_effect_object.h"

void KX3EffectMgr::setRootFolder(const char* folder) {
    // The folder is put before the paths as it is, with no separator added, so it must end in one.
    snprintf_s(m_rootFolder, sizeof m_rootFolder, "%s", folder != nullptr ? folder : "");
}

// Returns a pointer into path itself, valid only as long as path is. Both kinds of slash separate:
// "a/b\c.eff" gives "c.eff", and a path ending in a slash gives an empty name.
const char* KX3EffectMgr::effectNameOf(const char* path) {
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') {
            name = c + 1;
        }
    }
    return name;
}

void KX3EffectMgr::makeEffectPath(char* path, std::uint32_t capacity, const char* name) const {
    // Languages 1 and 2 look in their own folder first and fall back to the common one when the
    // file is not there.
    if (m_language == 1 || m_language == 2) {
        snprintf_s(path, capacity, m_language == 1 ? "%seffects_tc/%s" : "%seffects_ko/%s", m_rootFolder, name);
        if (FFile::fileExists(path, 0, nullptr)) {
            return;
        }
    }
    snprintf_s(path, capacity, "%seffects/%s", m_rootFolder, name);
}

// Compares bare file names, case-sensitively. Files of the same name in different folders
// therefore count as one effect.
KX3EffectData* KX3EffectMgr::findLoadedEffect(const char* effectName) const {
    for (KX3EffectData* effect : m_loaded) {
        if (effect != nullptr && std::strcmp(effect->name, effectName) == 0) {
            return effect;
        }
    }
    return nullptr;
}

std::int32_t KX3EffectMgr::freeLoadedSlot() const {
    for (std::uint32_t n = 0; n < kLoadedFileCount; ++n) {
        if (m_loaded[n] == nullptr) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

void KX3EffectMgr::installEffect(KX3EffectData** slot, KX3EffectData* effect, std::int32_t tableSlot,
                                 const char* effectName) {
    *slot = effect;
    effect->refCount = 1;
    snprintf_s(effect->name, sizeof effect->name, "%s", effectName);
    m_loaded[tableSlot] = effect;
}

bool KX3EffectMgr::isBeingLoaded(const char* effectName) const {
    for (std::uint32_t n = 0; n < m_loadChainDepth; ++n) {
        if (std::strcmp(m_loadChain[n], effectName) == 0) {
            return true;
        }
    }
    return false;
}

// Whatever the slot held is released first, even if the new load then fails and leaves the slot
// null. An effect already loaded under the same file name only gains a reference, and
// loadResources plays no part then.
bool KX3EffectMgr::loadEffectFile(KX3EffectData** slot, const char* name, bool loadResources) {
    if (slot == nullptr || name == nullptr) {
        return false;
    }
    if (*slot != nullptr) {
        releaseEffectFile(*slot, true);
        *slot = nullptr;
    }
    char path[260];
    makeEffectPath(path, sizeof path, name);
    m_loadStarted = true;
    const char* effectName = effectNameOf(path);
    // The name is the key of the loaded table; one cut short on storing would no longer be found.
    if (std::strlen(effectName) > kEffectNameLength) {
        frameworkLog(6, "Effect file name is too long!  \"%s\"\n", name);
        return false;
    }
    if (KX3EffectData* loaded = findLoadedEffect(effectName)) {
        *slot = loaded;
        ++loaded->refCount;
        return true;
    }
    const std::int32_t tableSlot = freeLoadedSlot();
    if (tableSlot < 0) {
        frameworkLog(1, "エフェクト読込みワークが足りません\n");
        return false;
    }
    auto* effect = new KX3EffectData();
    if (!loadEffectData(*effect, path, loadResources)) {
        delete effect;
        return false;
    }
    // Installed before the sub-effects load, so that nested loads see this table slot as taken.
    installEffect(slot, effect, tableSlot, effectName);
    registerMeshes(*effect);
    if (loadResources) {
        acquireModels(*effect);
    }
    // A sub-effect that fails to load leaves its data null and does not fail the parent.
    loadSubEffects(*effect);
    return true;
}

// Recurses through loadEffectFile, with the chain of names limiting the depth and catching cycles.
// Sub-effects load their resources even when the parent was loaded without them.
void KX3EffectMgr::loadSubEffects(KX3EffectData& effect) {
    if (m_loadChainDepth >= kLoadChainDepth) {
        frameworkLog(1, "KX3EffectMgr::loadEffectFile( %s ): sub-effects nested too deeply\n", effect.name);
        return;
    }
    // The chain stores a pointer to the name, not a copy; the effect must live until the matching
    // decrement below, and no path may return in between.
    m_loadChain[m_loadChainDepth++] = effect.name;
    for (EffectSubFileRef& sub : effect.subEffects) {
        // Cleared first because loadEffectFile releases anything it finds in the slot.
        sub.data = nullptr;
        char subName[sizeof sub.name + 1] = {};
        // The stored name may fill its array without a terminator; the extra zero byte ends it.
        std::memcpy(subName, sub.name, sizeof sub.name);
        char subPath[260];
        makeEffectPath(subPath, sizeof subPath, subName);
        // An effect holding itself, directly or through its sub-effects,
        // would never lose its last reference.
        if (isBeingLoaded(effectNameOf(subPath))) {
            frameworkLog(1, "KX3EffectMgr::loadEffectFile( %s ): sub-effect %s holds the effect itself\n", effect.name,
                         subName);
            continue;
        }
        (void)loadEffectFile(&sub.data, subName, true);
    }
    --m_loadChainDepth;
}

bool KX3EffectMgr::loadEffectFileWidtId(std::uint32_t id, const char* name) {
    const char* shown = name != nullptr ? name : "";
    // Id 0 is refused because releaseEffectById takes it to mean all rows.
    if (id == 0) {
        frameworkLog(1, "loadEffectFileWidtId: %s(id=%d) 0は使えません。\n", shown, 0);
        return false;
    }
    // Only the id must be unique. One file may stand under several ids, each row holding its own
    // reference.
    for (const EffectIdEntry& row : m_ids) {
        if (row.id == id && row.data != nullptr) {
            frameworkLog(1, "loadEffectFileWidtId: %s(id=%d) エフェクトＩＤが %s とかぶっています\n", shown,
                         static_cast<int>(id), row.name);
            return false;
        }
    }
    EffectIdEntry row;
    if (!loadEffectFile(&row.data, name, true)) {
        return false;
    }
    row.id = id;
    snprintf_s(row.name, sizeof row.name, "%s", row.data->name);
    if (m_ids.pushBack(row) != Zizuz::ZE_RESULT_NO_ERROR) {
        // Without its row nobody could ever release the reference.
        frameworkLog(1, "loadEffectFileWidtId: %s(id=%d) no room for the id\n", shown, static_cast<int>(id));
        releaseEffectFile(row.data, true);
        return false;
    }
    return true;
}

KX3EffectData* KX3EffectMgr::findEffectById(std::uint32_t id) const {
    for (const EffectIdEntry& row : m_ids) {
        if (row.id == id) {
            return row.data;
        }
    }
    return nullptr;
}

// Gives back the reference a row holds; the effect itself survives while other rows, slots or
// parents still refer to it.
void KX3EffectMgr::releaseEffectById(std::uint32_t id) {
    if (id == 0) {
        for (EffectIdEntry& row : m_ids) {
            releaseEffectFile(row.data, true);
            row.data = nullptr;
            row.id = 0;
        }
        m_ids.reset();
        return;
    }
    const std::uint32_t count = m_ids.count();
    for (std::uint32_t n = 0; n < count; ++n) {
        if (m_ids[n].id != id) {
            continue;
        }
        releaseEffectFile(m_ids[n].data, true);
        // The last row fills the gap, so the order of rows is not kept: removing row 1 of 4 moves
        // row 3 into its place and clears row 3.
        m_ids[n] = m_ids[count - 1];
        m_ids[count - 1] = EffectIdEntry();
        if (count == 1) {
            m_ids.reset();
            return;
        }
        // Into a buffer of exactly the new size; when none can be had the
        // table keeps its size with the cleared row in it.
        Zizuz::PArray<EffectIdEntry> smaller;
        if (smaller.resize(count - 1) == Zizuz::ZE_RESULT_NO_ERROR) {
            for (std::uint32_t k = 0; k + 1 < count; ++k) {
                smaller[k] = m_ids[k];
            }
            (void)m_ids.assign(smaller);
        }
        return;
    }
}

// Gives back one reference. The last one tears the effect down in order: playing works,
// sub-effects, meshes and models, textures and nodes, and finally the table slot.
void KX3EffectMgr::releaseEffectFile(KX3EffectData* effect, bool stopPlaying) {
    if (effect == nullptr) {
        return;
    }
    if (EffectLoadRequest* request = m_loadThread.findRequestHolding(effect)) {
        m_loadThread.destroyRequest(request);
    }
    std::int32_t tableSlot = -1;
    for (std::uint32_t n = 0; n < kLoadedFileCount && tableSlot < 0; ++n) {
        if (m_loaded[n] == effect) {
            tableSlot = static_cast<std::int32_t>(n);
        }
    }
    // An effect that is not in the table is neither counted down nor deleted.
    if (tableSlot < 0) {
        return;
    }
    if (effect->refCount > 0) {
        --effect->refCount;
        if (effect->refCount > 0) {
            return;
        }
    }
    if (stopPlaying) {
        // Stopped while the data still exists, before anything the effect owns is released.
        stopEffectsOf(effect);
    }
    for (EffectSubFileRef& sub : effect->subEffects) {
        // Recursive, but a sub-effect shared with another parent only loses one reference here.
        releaseEffectFile(sub.data, true);
        sub.data = nullptr;
    }
    releaseMeshesAndModels(*effect);
    releaseEffectData(*effect);
    delete effect;
    m_loaded[tableSlot] = nullptr;
}

void KX3EffectMgr::releaseMeshesAndModels(KX3EffectData& effect) {
    for (EffectNode* node : effect.nodes) {
        if (node == nullptr) {
            continue;
        }
        if (EffectMeshEntry* entry = node->meshEntry) {
            // Mesh entries are shared between nodes, so the mesh goes only with its last user.
            if (--entry->useCount <= 0) {
                entry->useCount = 0;
                entry->release();
            }
            node->meshEntry = nullptr;
        }
        // A model name shorter than three characters counts as no model. The length is bounded
        // because the name may lack a terminator.
        if (strnlen(node->modelName, sizeof node->modelName) < 3) {
            continue;
        }
        char modelName[sizeof node->modelName + 1] = {};
        std::memcpy(modelName, node->modelName, sizeof node->modelName);
        for (EffectModelEntry* entry : m_modelEntries) {
            if (entry == nullptr || !entry->holdsModel(modelName)) {
                continue;
            }
            if (entry->useCount > 0) {
                --entry->useCount;
            }
            if (entry->useCount == 0) {
                entry->clear();
            }
        }
    }
}

void KX3EffectMgr::releaseEffectData(KX3EffectData& effect) {
    if (std::strlen(effect.name) > 1) {
        // Logged before the name is wiped below.
        frameworkLog(2, "KX3EffectData::release( %s )\n", effect.name);
    }
    std::memset(effect.name, 0, sizeof effect.name);
    // One release per row, so a texture listed twice is released twice. This must come before the
    // list is reset, as the names live in it.
    for (const EffectTextureRef& texture : effect.textures) {
        char name[sizeof texture.name + 1] = {};
        std::memcpy(name, texture.name, sizeof texture.name);
        releaseTexture(name);
    }
    effect.textures.reset();
    effect.destroyNodes();
    effect.refCount = 0;
}

// Gives nodes of equal mesh one shared entry and builds a new entry only when none matches.
void KX3EffectMgr::registerMeshes(KX3EffectData& effect) {
    for (EffectNode* node : effect.nodes) {
        // Only nodes with bit 0 set in nodeFlags and clear in modeFlags take a mesh entry.
        if (node == nullptr || (node->modeFlags & 1) != 0 || (node->nodeFlags & 1) == 0) {
            continue;
        }
        EffectMeshEntry* free = nullptr;
        EffectMeshEntry* match = nullptr;
        for (EffectMeshEntry* entry : m_meshEntries) {
            if (entry == nullptr) {
                continue;
            }
            if (entry->matches(*node)) {
                match = entry;
                break;
            }
            // The first free entry is remembered while the search goes on, since a match further
            // along is preferred to building again.
            if (free == nullptr && entry->isFree()) {
                free = entry;
            }
        }
        if (match != nullptr) {
            ++match->useCount;
            node->meshEntry = match;
            continue;
        }
        if (free == nullptr) {
            frameworkLog(1, "エフェクトデータ：これ以上新規メッシュを登録できません。(%s:%.16s) は表示されません。\n",
                         effect.name, node->name);
            return;
        }
        node->meshEntry = nullptr;
        if (!EffectMesh::hasBuilder(node->nodeType)) {
            continue;
        }
        // The entry is counted and linked only after a successful build; otherwise the node keeps
        // a null entry.
        if (free->build(*node)) {
            free->useCount = 1;
            node->meshEntry = free;
        }
    }
}
