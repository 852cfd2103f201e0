// The texture manager's loads, background reads and releases.
#include "game/draw/texture_mgr.h"

#include <new>

#include "engine/core/engine_string.h"
#include "engine/core/memory_base.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "framework/core/file.h"
#include "framework/core/file_system.h"
#include "framework/core/text_helpers.h"
#include "game/title/dlc_paths.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// The one state that updateAsync waits on. Any other state, a failed read included, goes on to the
// load, which then decides between success and failure.
constexpr std::int32_t kReadPending = 1;

// The entry owns its own copy of the name, so the caller's string may go away. Null comes back if
// either allocation fails. The new entry is in no list yet.
TextureEntry* newEntry(const char* name, std::uint32_t userValue, std::int16_t dlcIndex) {
    auto* entry = new (std::nothrow) TextureEntry();
    if (entry == nullptr) {
        return nullptr;
    }
    entry->name = Zizuz::stringDuplicate(name);
    if (entry->name == nullptr) {
        delete entry;
        return nullptr;
    }
    entry->userValue = userValue;
    entry->dlcIndex = dlcIndex;
    return entry;
}

// Takes the entry out of no list, so it must be unlinked first, or the list would keep a pointer
// to freed memory.
void freeEntry(TextureEntry* entry) {
    Zizuz::PMemoryBase::operator delete(entry->name);
    delete entry;
}

// Case does not matter in the comparison. New entries go to the front, so of several with one name
// the newest is found.
TextureEntry* findByName(TextureEntry* list, const char* name) {
    for (TextureEntry* entry = list; entry != nullptr; entry = entry->next) {
        if (entry->name != nullptr && _stricmp(entry->name, name) == 0) {
            return entry;
        }
    }
    return nullptr;
}

// Takes the entry out of the list; false when the list does not hold it.
bool unlink(TextureEntry*& head, const TextureEntry* entry) {
    // Walks the links rather than the entries, so removing the head needs no case of its own. The
    // removed entry keeps its old next pointer.
    for (TextureEntry** link = &head; *link != nullptr; link = &(*link)->next) {
        if (*link == entry) {
            *link = entry->next;
            return true;
        }
    }
    return false;
}

// Overwrites the entry's next pointer, so an entry still held by another list would cut that list
// short.
void pushFront(TextureEntry*& head, TextureEntry* entry) {
    entry->next = head;
    head = entry;
}

}  // namespace

// The outputs are written on success only. The group is what a later unload needs, so whoever
// keeps the texture must keep the group with it.
PTexture2D* TextureMgr::loadAsset(const char* textureName, const char* packageName, std::uint32_t* groupOut,
                                  std::uint32_t* assetKeyOut, std::int16_t dlcIndex) {
    if (m_assetLoader == nullptr) {
        return nullptr;
    }
    const char* name = textureName != nullptr ? textureName : "";
    // A package name that is null, empty or a single character means that the package has the
    // texture's own name.
    const char* package = packageName == nullptr || packageName[0] == '\0' || packageName[1] == '\0' ? name : packageName;
    if (package[0] == '\0') {
        return nullptr;
    }
    const char* pattern = getDlcAssetPathFormat(dlcIndex, m_assetLoader->language());
    std::uint32_t group = 0;
    if (m_assetLoader->load(package, &group, nullptr, pattern) != 0) {
        return nullptr;
    }
    // Without a texture name the asset is looked up under the package's name.
    const FAsset* asset = m_assetLoader->findAsset(name[0] != '\0' ? name : package);
    auto* texture = asset != nullptr ? findFirstObject<PTexture2D>(getFirstCluster(asset)) : nullptr;
    if (texture == nullptr) {
        // The package came without the texture: give it back rather than
        // leave it loaded with no entry to unload it.
        (void)m_assetLoader->unload(group, 0);
        return nullptr;
    }
    if (groupOut != nullptr) {
        *groupOut = group;
    }
    if (assetKeyOut != nullptr) {
        *assetKeyOut = asset->m_assetHash;
    }
    return texture;
}

// Does not look for an existing entry: a second call with the same name loads again and adds
// another entry, each with its own release. The fade duration stays 0, so fadeProgress is 1 at
// once.
TextureEntry* TextureMgr::loadTexture(const char* textureName, const char* packageName, std::uint32_t userValue,
                                      std::int16_t dlcIndex) {
    std::uint32_t group = 0;
    std::uint32_t assetKey = 0;
    PTexture2D* texture = loadAsset(textureName, packageName, &group, &assetKey, dlcIndex);
    if (texture == nullptr) {
        frameworkLog(1, "TextureMgr::loadTexture( %s, %s ) is failed\n", packageName != nullptr ? packageName : "(null)",
                     textureName != nullptr ? textureName : "(null)");
        return nullptr;
    }
    TextureEntry* entry = newEntry(textureName, userValue, dlcIndex);
    // No entry will hold the group, so the package is given back here.
    if (entry == nullptr) {
        (void)m_assetLoader->unload(group, 0);
        return nullptr;
    }
    entry->texture = texture;
    entry->group = group;
    entry->assetKey = assetKey;
    pushFront(m_loaded, entry);
    return entry;
}

TextureEntry* TextureMgr::loadTextureAsync(const char* name, const void*, std::uint32_t userValue,
                                           std::int16_t dlcIndex, float fadeDuration) {
    if (name == nullptr) {
        return nullptr;
    }
    // A name already pending or loaded gives the existing entry, and the new userValue, dlcIndex
    // and fade are ignored. No holders are counted, so one releaseTexture ends the entry for all
    // of them.
    if (TextureEntry* entry = findByName(m_pending, name)) {
        return entry;
    }
    if (TextureEntry* entry = findByName(m_loaded, name)) {
        return entry;
    }
    std::uint32_t request = 0;
    if (m_assetLoader != nullptr) {
        // The language's folder when it has the package, else the base one.
        const std::uint32_t language = m_assetLoader->language();
        char path[256];
        path[0] = '\0';
        if (language == 1 || language == 2) {
            snprintf_s(path, sizeof path, language == 1 ? "data/asset_tc/D3D11/%s.pkg" : "data/asset_ko/D3D11/%s.pkg",
                       name);
            // Emptying the path marks the language's package as absent, which makes the test below
            // build the base path.
            if (!FFile::fileExists(path, 0, nullptr)) {
                path[0] = '\0';
            }
        }
        if (path[0] == '\0') {
            snprintf_s(path, sizeof path, "data/asset/D3D11/%s.pkg", name);
        }
        request = requestAsyncFileLoad(path, 0, false);
    }
    TextureEntry* entry = request != 0 ? newEntry(name, userValue, dlcIndex) : nullptr;
    if (entry == nullptr) {
        // The read was started before the entry was made, so it has to be given back when the
        // entry could not be allocated.
        if (request != 0) {
            releaseAsyncFileRequest(request);
        }
        frameworkLog(2, "loadTextureAsync %s isFaild.\n", name);
        return nullptr;
    }
    entry->asyncRequest = request;
    entry->fadeDuration = fadeDuration;
    pushFront(m_pending, entry);
    return entry;
}

// Moves finished reads from the pending to the loaded list, then advances the fades. Without a
// loader both steps are skipped.
void TextureMgr::updateAsync(float dt) {
    if (m_assetLoader == nullptr) {
        return;
    }
    for (TextureEntry* entry = m_pending; entry != nullptr;) {
        // Read before the entry moves: pushFront points its next at the loaded list, and the walk
        // would carry on there.
        TextureEntry* next = entry->next;
        if (entry->asyncRequest == 0) {
            (void)unlink(m_pending, entry);
        } else if (getAsyncFileState(entry->asyncRequest) != kReadPending) {
            (void)unlink(m_pending, entry);
            entry->next = nullptr;
            entry->texture = loadAsset(entry->name, entry->name, &entry->group, &entry->assetKey, entry->dlcIndex);
            // The read is given back after the load, which takes the package
            // from the read's memory copy.
            releaseAsyncFileRequest(entry->asyncRequest);
            entry->asyncRequest = 0;
            if (entry->texture != nullptr) {
                pushFront(m_loaded, entry);
            } else {
                // A failed entry stays allocated but is in neither list, so its holder can still
                // read the flag and frees it with releaseTexture. A new request for the name
                // starts a fresh read.
                entry->failed = 1;
                frameworkLog(1, "TextureMgr::updateAsync(): \"%s\" load is faild.\n", entry->name);
            }
        }
        entry = next;
    }
    // Entries that arrived in the loop above get this step too. The time stops at the duration:
    // 0.9 plus 0.2 with duration 1 gives 1.
    for (TextureEntry* entry = m_loaded; entry != nullptr; entry = entry->next) {
        if (entry->fadeDuration > 0.0f && entry->texture != nullptr) {
            const float time = entry->fadeTime + dt;
            entry->fadeTime = time < entry->fadeDuration ? time : entry->fadeDuration;
        }
    }
}

// Searches loaded entries only, so a texture still being read is not found.
TextureEntry* TextureMgr::findTexture(const char* name) const {
    return name != nullptr ? findByName(m_loaded, name) : nullptr;
}

// Frees the entry itself, so every pointer to it is dead afterwards. Null is accepted.
void TextureMgr::releaseTexture(TextureEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    if (entry->texture != nullptr && m_assetLoader != nullptr) {
        // A load takes every asset of the package, so all of them are given
        // back, not only the texture's.
        (void)m_assetLoader->unload(entry->group, 0);
    }
    // Set only while the read is still pending, since updateAsync clears it after the load.
    if (entry->asyncRequest != 0) {
        releaseAsyncFileRequest(entry->asyncRequest);
    }
    // An entry in neither list, such as a failed one, passes both attempts and is still freed
    // below.
    if (!unlink(m_pending, entry)) {
        (void)unlink(m_loaded, entry);
    }
    freeEntry(entry);
}

// Releases the loaded entry of that name completely. An unknown name gives null, which
// releaseTexture ignores; pending entries are not touched.
void TextureMgr::detachNamedEntry(const char* name) {
    if (name != nullptr) {
        releaseTexture(findByName(m_loaded, name));
    }
}

// Each call unlinks the list's head, so both loops end. Pending reads are given back along with
// their entries.
void TextureMgr::releaseAll() {
    while (m_loaded != nullptr) {
        releaseTexture(m_loaded);
    }
    while (m_pending != nullptr) {
        releaseTexture(m_pending);
    }
}
