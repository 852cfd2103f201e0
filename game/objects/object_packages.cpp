// Packages an object loads for itself: at once through the field map, or
// queued and loaded asynchronously while the owner polls isReady.
#include <cstring>

#include "engine/core/log.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file.h"
#include "game/objects/object_base.h"
#include "game/objects/object_world.h"

// Loads, tracks and releases the packages one object asks for. loadPackage either loads at once
// and records the hash in m_loadedPackages or, while m_deferPackageLoads is set, puts the name in
// m_pendingPackages. The queue moves only when isReady is called: it starts the requests, collects
// the finished ones and empties the queue once all are done. releasePackages ends both paths by
// cancelling open requests and unloading the recorded hashes.
const char* ObjectBase::dlcPackagePathFormat(std::int16_t selector) {
    return selector == -1 ? nullptr : "data/dlc/asset/D3D11/%s.pkg";
}

std::uint32_t ObjectBase::loadPackage(const char* name, std::int32_t value, std::int16_t dlcSelector) {
    if (name == nullptr) {
        return 0;
    }
    if (m_deferPackageLoads != 0) {
        // The deferred path returns 0 just as a null name or a failed load does, so 0 alone does
        // not tell a caller that the load failed.
        addPendingPackage(name, dlcSelector);
        return 0;
    }
    const std::uint32_t hash = getObjectWorld().loadAsset(name, dlcSelector);
    // A failed load is remembered too (hash 0), which release passes over.
    addLoadedPackage(value, hash);
    return hash;
}

void ObjectBase::addPendingPackage(const char* name, std::int16_t dlcSelector) {
    PendingPackage record;
    // At most the array size less one is copied and a longer name is cut. The last byte is not
    // written here, so the terminator of a full-length name comes from the record's own initial
    // state.
    std::strncpy(record.m_name, name != nullptr ? name : "", sizeof record.m_name - 1);
    record.m_dlcSelector = dlcSelector;
    m_pendingPackages.pushBack(record);
}

void ObjectBase::addLoadedPackage(std::int32_t value, std::uint32_t hash) {
    LoadedPackage record;
    record.m_value = value;
    record.m_hash = hash;
    m_loadedPackages.pushBack(record);
}

std::uint32_t ObjectBase::findLoadedPackage(const char* name) const {
    if (name == nullptr) {
        return 0;
    }
    const std::uint32_t hash = hashAssetName(name, true);
    for (const LoadedPackage& record : m_loadedPackages) {
        // A failed load is recorded under 0, so its name is not found here.
        if (record.m_hash == hash) {
            return hash;
        }
    }
    return 0;
}

void ObjectBase::unloadPackage(const char* name, std::uint32_t hash, std::uint8_t forget) {
    // A non-empty name overrides the hash passed in; the hash argument counts only without a name.
    if (name != nullptr && name[0] != '\0') {
        hash = hashAssetName(name, true);
    }
    for (std::uint32_t n = 0; n < m_loadedPackages.count(); ++n) {
        if (m_loadedPackages[n].m_hash != hash) {
            continue;
        }
        getObjectWorld().unloadAsset(name, hash);
        if (forget != 0) {
            const std::uint32_t last = m_loadedPackages.count() - 1;
            // The last record fills the gap, so the list's order is not kept: with three records,
            // removing index 0 moves record 2 there and leaves two.
            m_loadedPackages[n] = m_loadedPackages[last];
            if (last == 0) {
                m_loadedPackages.reset();
            } else {
                // Only the low 31 bits take the new count; the top bit of m_count is carried over
                // unchanged.
                m_loadedPackages.m_count = (m_loadedPackages.m_count & 0x80000000u) | last;
            }
        }
        return;
    }
}

bool ObjectBase::isReady() {
    if (m_pendingPackages.count() == 0) {
        return true;
    }
    FAssetLoader* loader = getObjectWorld().getAssetLoader();
    if (loader == nullptr) {
        return false;
    }
    for (PendingPackage& record : m_pendingPackages) {
        // A request that came back null stays null and not done, so the next poll tries that
        // package again.
        if (record.m_done == 0 && record.m_request == nullptr) {
            record.m_request = loader->loadAsync(record.m_name, dlcPackagePathFormat(record.m_dlcSelector), false);
        }
    }
    bool all = true;
    for (PendingPackage& record : m_pendingPackages) {
        if (record.m_done != 0) {
            continue;
        }
        if (record.m_request != nullptr && record.m_request->m_done) {
            // The package stays loaded; only the request goes.
            loader->cancelAsyncLoad(record.m_request, false);
            record.m_request = nullptr;
            record.m_done = 1;
        } else {
            all = false;
        }
    }
    if (!all) {
        return false;
    }
    m_pendingPackages.reset();
    return true;
}

void ObjectBase::releasePackages() {
    if (FAssetLoader* loader = getObjectWorld().getAssetLoader()) {
        // Requests are cancelled before the queue is reset, because the records hold the pointers
        // needed to cancel them.
        for (PendingPackage& record : m_pendingPackages) {
            if (record.m_request != nullptr) {
                loader->cancelAsyncLoad(record.m_request, false);
                record.m_request = nullptr;
            }
        }
    }
    m_pendingPackages.reset();
    for (const LoadedPackage& record : m_loadedPackages) {
        if (record.m_hash != 0) {
            getObjectWorld().unloadAsset(nullptr, record.m_hash);
        }
    }
    m_loadedPackages.reset();
}
