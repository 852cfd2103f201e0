// The asset loader: package paths by language, the index parse, cluster
// reading (stored entries streamed from the archive, compressed ones from
// memory), load counts and references, deferred unloads.
#include "framework/core/asset_loader.h"

#include <expat.h>

#include <cstring>
#include <iterator>

#include "engine/core/cluster.h"
#include "engine/core/engine_string.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "framework/core/file.h"
#include "framework/core/file_system.h"
#include "framework/core/name_hash.h"
#include "framework/core/packed_file.h"
#include "framework/core/text_helpers.h"
#include "engine/core/thread.h"

namespace {

// Loads packages of assets and frees them again by counting. load() mounts a package and lets
// expat drive FAssetIndexParse::onElement() over its index, which builds a group, its assets and
// their cluster containers; the clusters are then read and linked while the package is still
// mounted. Assets can share a container, so each load adds a count to the asset and a reference to
// each of its containers, and release() takes them back. unload() queues its work while
// m_deferUnloads is set. processAsyncLoads() must be called repeatedly, as it drives both the
// queued loads and the queued unloads.
FAssetLoader* g_assetLoader = nullptr;
// Holds the upper-cased name for the length of one hashAssetName() call; the next such call
// overwrites it.
char g_upperCaseScratch[256];

// makePackagePath() compares pattern pointers with this one, not their text, so the same constant
// has to be used in both places.
constexpr const char* kBasePattern = "data/asset/D3D11/%s.pkg";
constexpr const char* kIndexName = "asset_D3D11.xml";

// The position in this table is the type number stored in m_type: "p_scene" gives 0, "p_texture"
// gives 3. A new name must keep the order in step with the kCluster constants that m_type is
// compared with.
const char* const kClusterTypeNames[] = {
    "p_scene", "p_effect", "p_fx", "p_texture", "p_level", "p_level_component", "p_lua",
    "p_lua_asset_generation", "p_font", "p_soundbank", "p_unknown", "binary", "text",
};

// Turns a missing string into "", so the name() and path() results can go straight into strcmp,
// strstr or a log format.
const char* textOrEmpty(const char* field) {
    const char* text = Zizuz::PString::textOf(field);
    return text != nullptr ? text : "";
}

template <class T>
T* allocateObject() {
    return new T();
}

}  // namespace

// The comparison is case-sensitive, and a name that is not in the table becomes kClusterUnknown
// instead of an error.
std::int32_t clusterTypeFromName(const char* name) {
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(std::size(kClusterTypeNames)); ++index) {
        if (std::strcmp(name, kClusterTypeNames[index]) == 0) {
            return index;
        }
    }
    return kClusterUnknown;
}

// Symbols are hashed in upper case, so "Hero" and "HERO" find the same asset. A null name gives 0,
// which unload() in turn reads as "all assets of the group".
std::uint32_t hashAssetName(const char* name, bool upperCase) {
    if (name == nullptr) {
        return 0;
    }
    if (!upperCase) {
        return nameHashText(name);
    }
    std::strncpy(g_upperCaseScratch, name, 255);
    // strncpy writes no terminator when the name has 255 characters or more. Longer names are cut
    // here, so names that agree in their first 255 characters hash alike.
    g_upperCaseScratch[255] = '\0';
    _strupr_s(g_upperCaseScratch, sizeof g_upperCaseScratch);
    return nameHashText(g_upperCaseScratch);
}

FAssetLoader* getAssetLoader() { return g_assetLoader; }

// ---- containers, assets, groups --------------------------------------------

FClusterContainer::~FClusterContainer() {
    freeCluster();
    Zizuz::PString::release(m_path);
}

const char* FClusterContainer::path() const { return textOrEmpty(m_path); }

// The pointer is cleared because loadCluster() takes a null m_cluster, together with zero
// references, as the sign to read the cluster again.
void FClusterContainer::freeCluster() {
    delete m_cluster;
    m_cluster = nullptr;
}

// Takes one reference, reading the cluster from the loader's current package only if there are no
// references and no cluster in memory. A cluster kept from an earlier load is therefore reused
// without touching the package. A read needs load() to have a package mounted; without one the
// result is 9.
int FClusterContainer::loadCluster(FAssetLoader& loader) {
    if (m_references == 0 && m_cluster == nullptr) {
        FPackedFile* package = loader.currentPackage();
        // Package entries are looked up by file name alone, so the folders in the index path play
        // no part here.
        const char* entryName = fileNamePart(path());
        const FPackedFileEntry* entry = package != nullptr ? package->findEntry(entryName) : nullptr;
        if (entry == nullptr) {
            // An index that names a cluster its package lacks fails that load.
            frameworkLog(3, "failed to load file: %s in %s%s, result=%d\n", path(),
                         package != nullptr ? package->name() : "", "", 9);
            logSeparator();
            return 9;
        }
        auto* cluster = new Zizuz::PCluster();
        if (cluster == nullptr) {
            return 13;
        }
        int result = 0;
        const bool packed = entry->isCompressed();
        if (packed) {
            std::uint8_t* buffer = nullptr;
            std::uint32_t size = 0;
            // extract() hands over a heap buffer, which the stream only reads from; it is freed
            // after readCluster() has finished with it.
            result = package->extract(&buffer, &size, entryName);
            if (result == 0) {
                Zizuz::PSerialization::PStreamReaderMemory stream(buffer, size);
                result = Zizuz::PSerialization::readCluster(stream, *cluster);
                Zizuz::PMemoryBase::operator delete(buffer);
            }
        } else if (std::uint64_t{entry->m_offset} + entry->m_packedSize > package->m_totalSize ||
                   (entry->hasStoredHash() && entry->m_packedSize < 4)) {
            // The entry must lie inside the package, and one with a stored hash needs at least the
            // hash's 4 bytes. The sum is done in 64 bits, since in 32 bits an offset of 4294967000
            // plus 500 would wrap to 204 and pass.
            result = 9;
        } else {
            // The stream starts after a stored hash: the reader sees only the file.
            PStreamReaderFPackedFile stream(package, entry);
            result = Zizuz::PSerialization::readCluster(stream, *cluster);
        }
        // On failure neither m_cluster nor m_references has changed, so a later load can try the
        // read again.
        if (result != 0) {
            delete cluster;
            frameworkLog(3, "failed to load file: %s in %s%s, result=%d\n", path(), package->name(),
                         packed ? "(packed)" : "", result);
            logSeparator();
            return result;
        }
        m_cluster = cluster;
    }
    // Counted for a fresh read and for a cluster already in memory alike; FAsset::release() takes
    // it back.
    m_references += 1;
    return 0;
}

// Splits a path into folder, base name and the extension between its first two dots, leaving out
// the "D3D11" folder. For example, "common/D3D11/hero.dae.phyre" becomes "common/hero.dae.phyre"
// and gives "common", "hero" and "dae". An output may be null if it is not wanted. With fewer than
// two dots the result is 9 and no output is written.
int FClusterContainer::splitPath(char* folderOut, char* baseOut, char* extensionOut) const {
    char text[256];
    std::strncpy(text, path(), 255);
    text[255] = '\0';
    char* marker = std::strstr(text, "D3D11");
    if (marker != nullptr) {
        // Drops the separator after the marker too, unless the text ends there; then only the 5
        // characters go, so the move does not start past the terminator.
        const std::size_t cut = marker[5] != '\0' ? 6 : 5;
        // Source and target overlap, hence memmove; the extra 1 carries the terminator along.
        std::memmove(marker, marker + cut, std::strlen(marker + cut) + 1);
    }
    char* firstDot = std::strchr(text, '.');
    if (firstDot == nullptr) {
        return 9;
    }
    char* secondDot = std::strchr(firstDot + 1, '.');
    if (secondDot == nullptr) {
        return 9;
    }
    if (extensionOut != nullptr) {
        const std::size_t length = static_cast<std::size_t>(secondDot - firstDot - 1);
        std::memcpy(extensionOut, firstDot + 1, length);
        extensionOut[length] = '\0';
    }
    char* separator = nullptr;
    for (char* cursor = text; cursor < firstDot; ++cursor) {
        if (*cursor == '/' || *cursor == '\\') {
            separator = cursor;
        }
    }
    const char* baseStart = separator != nullptr ? separator + 1 : text;
    if (baseOut != nullptr) {
        const std::size_t length = static_cast<std::size_t>(firstDot - baseStart);
        std::memcpy(baseOut, baseStart, length);
        baseOut[length] = '\0';
    }
    if (folderOut != nullptr) {
        // The folder comes without its closing separator, and is empty when the path has none.
        const std::size_t length = separator != nullptr ? static_cast<std::size_t>(separator - text) : 0;
        std::memcpy(folderOut, text, length);
        folderOut[length] = '\0';
    }
    return 0;
}

FAsset::~FAsset() { Zizuz::PString::release(m_name); }
const char* FAsset::name() const { return textOrEmpty(m_name); }
std::uint32_t FAsset::getGroupHash() const { return m_group != nullptr ? m_group->m_groupHash : 0; }

// Returns the first match in index order. The containers need no null check, as onElement() only
// adds ones that exist.
FClusterContainer* FAsset::findClusterByType(std::int32_t type) const {
    for (FClusterContainer* container : m_clusters) {
        if (container->m_type == type) {
            return container;
        }
    }
    return nullptr;
}

// Works in two passes: the asset references of all the clusters are resolved before the first
// fix-up runs. The state flags keep clusters shared with another asset from going through a
// finished step again. The first failure ends the work and is returned.
int FAsset::linkClusters() {
    for (FClusterContainer* container : m_clusters) {
        Zizuz::PCluster* cluster = container->m_cluster;
        if (cluster != nullptr && (cluster->m_stateFlags & Zizuz::PCluster::kStateAssetReferencesResolved) == 0) {
            const int result = cluster->resolveAssetReferences();
            if (result != 0) {
                return result;
            }
        }
    }
    for (FClusterContainer* container : m_clusters) {
        Zizuz::PCluster* cluster = container->m_cluster;
        if (cluster != nullptr && (cluster->m_stateFlags & Zizuz::PCluster::kStateFixupsDone) == 0) {
            const int result = cluster->runFixups();
            // Set before the result is looked at, so fix-ups that failed are not run a second time
            // on the same cluster.
            cluster->m_stateFlags |= Zizuz::PCluster::kStateFixupsDone;
            if (result != 0) {
                return result;
            }
        }
    }
    return 0;
}

// Undoes one loadAssetClusters() call: one load count from the asset, one reference from each
// container. Neither count goes below zero, so an extra release is harmless to them. While
// isKeepCached() holds, nothing is freed or marked here.
void FAsset::release(FAssetLoader& loader) {
    if (m_loadCount > 0) {
        m_loadCount -= 1;
    }
    for (FClusterContainer* container : m_clusters) {
        if (container->m_references > 0) {
            container->m_references -= 1;
        }
        if (container->m_references == 0 && !loader.isKeepCached()) {
            // A container with m_retain set survives its first drop to zero: it is only marked
            // m_retained and keeps its cluster. If it is released again with the mark still set,
            // the cluster is freed. findOrAddContainer() clears the mark when the path is used
            // again.
            if (!container->m_retain || container->m_retained) {
                container->freeCluster();
            } else {
                container->m_retained = true;
            }
        }
    }
}

FAssetGroup::~FAssetGroup() { Zizuz::PString::release(m_name); }
const char* FAssetGroup::name() const { return textOrEmpty(m_name); }

// A null slot stands for an asset that a symbol list left out or that has been removed. Only the
// slots are checked, not the load counts, and a group with no slots counts as fully loaded.
bool FAssetGroup::isFullyLoaded() const {
    for (const FAsset* asset : m_assets) {
        if (asset == nullptr) {
            return false;
        }
    }
    return true;
}

FAssetLoadRequest::~FAssetLoadRequest() {
    Zizuz::PString::release(m_assetId);
    Zizuz::PString::release(m_pathPattern);
}

// ---- the index parse --------------------------------------------------------

struct FAssetIndexParse {
    FAssetLoader* m_loader;
    const char* m_packageName;
    // Null means that every asset in the index is wanted. Entries that load() has already
    // satisfied are null and match nothing.
    Zizuz::PArray<const char*>* m_symbols;
    FAssetGroup* m_group = nullptr;
    // Null while the current asset's clusters are to be skipped, either because it was not
    // requested or because it already has its containers.
    FAsset* m_asset = nullptr;
    FClusterContainer* m_container = nullptr;
    // True when the group was there before this parse; only then are the listed symbols looked up
    // among the assets already known.
    bool m_groupExisted = false;
    // Out of memory while building: the load then answers 13.
    bool m_outOfMemory = false;

    static void onElement(void* context, const char* element, const char** attributes);
};

// Called by expat for each opening tag, with attributes as name and value pairs ended by a null
// name. It cannot return an error, so failures are left in m_outOfMemory for load() to check after
// the parse. Elements that come before "fassets" are ignored, as there is no group to put them in.
void FAssetIndexParse::onElement(void* context, const char* element, const char** attributes) {
    auto* parse = static_cast<FAssetIndexParse*>(context);
    FAssetLoader& loader = *parse->m_loader;
    if (std::strcmp(element, "fassets") == 0) {
        const std::uint32_t groupHash = nameHashText(parse->m_packageName);
        FAssetGroup* group = loader.findGroup(groupHash);
        if (group != nullptr) {
            // The listing is rebuilt from the index. The assets themselves stay in the loader's
            // m_assets, where the search below finds them again.
            group->m_assets.reset();
            parse->m_groupExisted = true;
        } else {
            group = allocateObject<FAssetGroup>();
            if (group == nullptr || Zizuz::PString::assign(group->m_name, parse->m_packageName) != 0) {
                delete group;
                parse->m_outOfMemory = true;
                return;
            }
            // The hash comes from the package name given to load(), not from the index, so
            // findGroup() with that same name finds this group.
            group->m_groupHash = groupHash;
            loader.m_groups.append(group);
        }
        parse->m_group = group;
        return;
    }
    if (parse->m_group == nullptr) {
        return;
    }
    if (std::strcmp(element, "asset") == 0) {
        for (const char** attribute = attributes; attribute[0] != nullptr; attribute += 2) {
            if (std::strcmp(attribute[0], "symbol") != 0) {
                continue;
            }
            const char* symbol = attribute[1];
            if (parse->m_groupExisted) {
                const std::uint32_t hash = hashAssetName(symbol, true);
                FAsset* known = nullptr;
                for (FAsset* asset = loader.m_assets.first(); asset != nullptr; asset = asset->m_next) {
                    if (asset->m_assetHash == hash) {
                        known = asset;
                        break;
                    }
                }
                if (known != nullptr) {
                    if (parse->m_group->m_assets.pushBack(known) != 0) {
                        parse->m_outOfMemory = true;
                    }
                    // A known asset already has its containers. Without an asset set, the
                    // "cluster" elements that follow are passed over and not added twice.
                    parse->m_asset = nullptr;
                    continue;
                }
            }
            // With a symbol list, assets that are not requested still get a slot, holding null. If
            // the index lists A, B and C and only B is wanted, the slots are null, B, null; the
            // group is then not fully loaded, and a later load for everything reads the index
            // again.
            bool wanted = parse->m_symbols == nullptr;
            if (!wanted) {
                for (const char* requested : *parse->m_symbols) {
                    wanted = wanted || (requested != nullptr && _stricmp(requested, symbol) == 0);
                }
            }
            FAsset* asset = wanted ? loader.newAsset(symbol, parse->m_group) : nullptr;
            if (wanted && asset == nullptr) {
                parse->m_outOfMemory = true;
            }
            if (parse->m_group->m_assets.pushBack(asset) != 0) {
                parse->m_outOfMemory = true;
            }
            parse->m_asset = asset;
        }
        return;
    }
    if (std::strcmp(element, "cluster") == 0 && parse->m_asset != nullptr) {
        for (const char** attribute = attributes; attribute[0] != nullptr; attribute += 2) {
            if (std::strcmp(attribute[0], "path") == 0) {
                // Two assets that name the same path receive the same container, so its cluster is
                // read once and referenced by both.
                FClusterContainer* container = loader.findOrAddContainer(attribute[1]);
                if (container == nullptr || parse->m_asset->m_clusters.pushBack(container) != 0) {
                    parse->m_outOfMemory = true;
                    parse->m_container = nullptr;
                    continue;
                }
                // Remembered for the "type" attribute, which therefore has to come after "path" in
                // the element.
                parse->m_container = container;
            } else if (std::strcmp(attribute[0], "type") == 0 && parse->m_container != nullptr) {
                parse->m_container->m_type = clusterTypeFromName(attribute[1]);
            }
        }
    }
}

// ---- the loader -------------------------------------------------------------

FAssetLoader::FAssetLoader() { g_assetLoader = this; }

FAssetLoader::~FAssetLoader() {
    reportUnfreed();
    Zizuz::PString::release(m_packagePathFormat);
    // Another loader may have taken over the global pointer since; only this loader's own entry is
    // cleared.
    if (g_assetLoader == this) {
        g_assetLoader = nullptr;
    }
}

void FAssetLoader::setPresentedFrameSource(FPresentedFrameSource source, void* context) {
    m_frameSource = source;
    m_frameContext = context;
}

// Without a frame source the frame is 0, so queued unloads do not age and wait for a forced run.
std::uint16_t FAssetLoader::currentFrame() const {
    return m_frameSource != nullptr ? m_frameSource(m_frameContext) : 0;
}

FAssetGroup* FAssetLoader::findGroup(std::uint32_t groupHash) const {
    for (FAssetGroup* group = m_groups.first(); group != nullptr; group = group->m_next) {
        if (group->m_groupHash == groupHash) {
            return group;
        }
    }
    return nullptr;
}

// Adds the asset to the loader's list and records the group it belongs to, but the caller has to
// put it into the group's m_assets. Returns null when memory runs out, with nothing left in the
// lists.
FAsset* FAssetLoader::newAsset(const char* symbol, FAssetGroup* group) {
    auto* asset = allocateObject<FAsset>();
    if (asset == nullptr || Zizuz::PString::assign(asset->m_name, symbol) != 0) {
        delete asset;
        return nullptr;
    }
    asset->m_assetHash = hashAssetName(symbol, true);
    asset->m_group = group;
    m_assets.append(asset);
    return asset;
}

FClusterContainer* FAssetLoader::findOrAddContainer(const char* path) {
    // The hash covers only the file name and serves as a quick filter. Equal file names in
    // different folders pass it, so the whole path is compared as well, ignoring case.
    const std::uint32_t hash = nameHashText(fileNamePart(path));
    for (FClusterContainer* container = m_clusterContainers.first(); container != nullptr;
         container = container->m_next) {
        if (container->m_pathHash == hash && _stricmp(container->path(), path) == 0) {
            // A retained container is wanted again: the mark goes, so that unload() may remove it
            // once it is unused, and it moves to the end of the list.
            if (container->m_retained) {
                container->m_retained = false;
                m_clusterContainers.remove(container);
                m_clusterContainers.append(container);
            }
            return container;
        }
    }
    auto* container = allocateObject<FClusterContainer>();
    if (container == nullptr || Zizuz::PString::assign(container->m_path, path) != 0) {
        delete container;
        return nullptr;
    }
    container->m_pathHash = hash;
    m_clusterContainers.append(container);
    return container;
}

// Matches by hash alone, ignoring case, and searches the assets of all groups.
FAsset* FAssetLoader::findAsset(const char* name) const {
    const std::uint32_t hash = hashAssetName(name, true);
    for (FAsset* asset = m_assets.first(); asset != nullptr; asset = asset->m_next) {
        if (asset->m_assetHash == hash) {
            return asset;
        }
    }
    return nullptr;
}

// Tells whether the group lists the asset, or, with a null symbol, whether the group has no empty
// slot. It does not look at load counts or clusters.
bool FAssetLoader::isLoaded(const char* name, const char* symbol) const {
    if (name == nullptr) {
        return false;
    }
    const FAssetGroup* group = findGroup(nameHashText(name));
    if (group == nullptr) {
        return false;
    }
    if (symbol == nullptr) {
        return group->isFullyLoaded();
    }
    const std::uint32_t hash = hashAssetName(symbol, true);
    for (const FAsset* asset : group->m_assets) {
        if (asset != nullptr && asset->m_assetHash == hash) {
            return true;
        }
    }
    return false;
}

// Prefers the package of the current language and falls back to the base folder if that file is
// missing. With language 2 and the name "hero" it tries "data/asset_ko/D3D11/hero.pkg", then
// "data/asset/D3D11/hero.pkg". The base path is not checked, so the buffer may name a file that
// does not exist. The pattern chosen is kept in m_packagePathFormat.
void FAssetLoader::makePackagePath(char* buffer, std::uint32_t capacity, const char* name) {
    const char* pattern = m_language == 1   ? "data/asset_tc/D3D11/%s.pkg"
                          : m_language == 2 ? "data/asset_ko/D3D11/%s.pkg"
                                            : kBasePattern;
    Zizuz::PString::assign(m_packagePathFormat, pattern);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    snprintf_s(buffer, capacity, pattern, name);
    if (!FFile::fileExists(buffer, 0, nullptr) && pattern != kBasePattern) {
        Zizuz::PString::assign(m_packagePathFormat, kBasePattern);
        snprintf_s(buffer, capacity, kBasePattern, name);
    }
#pragma GCC diagnostic pop
}

void FAssetLoader::formatPackagePath(char* buffer, std::uint32_t capacity, const char* name, const char* pathPattern) {
    if (pathPattern == nullptr) {
        makePackagePath(buffer, capacity, name);
        return;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // A pattern given by the caller is used as the format string itself, so it must hold exactly
    // one %s. There is no language choice and no fallback on this way.
    snprintf_s(buffer, capacity, pathPattern, name);
#pragma GCC diagnostic pop
}

bool FAssetLoader::exists(const char* name, const char* pathPattern) {
    char path[256];
    formatPackagePath(path, sizeof path, name, pathPattern);
    return FFile::fileExists(path, 0, nullptr);
}

int FAssetLoader::loadAssetClusters(FAsset* asset) {
    for (FClusterContainer* container : asset->m_clusters) {
        const int result = container->loadCluster(*this);
        if (result != 0) {
            return result;
        }
    }
    // Reached only when all the clusters have loaded, so a failed load does not add to the asset's
    // count.
    asset->m_loadCount += 1;
    return 0;
}

// Loads one asset, or all with a null symbol, for a group that is already listed. The answer is 19
// without a group but 0 when the symbol matches nothing, which is why load() asks isLoaded()
// first.
int FAssetLoader::loadGroupAssets(std::uint32_t groupHash, const char* symbol) {
    FAssetGroup* group = findGroup(groupHash);
    if (group == nullptr) {
        return 19;
    }
    const std::uint32_t symbolHash = symbol != nullptr ? hashAssetName(symbol, true) : 0;
    for (FAsset* asset : group->m_assets) {
        if (asset == nullptr || (symbol != nullptr && asset->m_assetHash != symbolHash)) {
            continue;
        }
        const int result = loadAssetClusters(asset);
        if (result != 0 || symbol != nullptr) {
            return result;
        }
    }
    return 0;
}

// Loads and links the assets of a freshly parsed group. With a symbol list, each match is set to
// null in the caller's array and added to the count, which starts at what load() had already
// satisfied. A symbol given twice loads its asset twice and so needs two unloads.
int FAssetLoader::loadIndexedAssets(FAssetGroup* group, Zizuz::PArray<const char*>* symbols,
                                    std::uint32_t* counted) {
    for (FAsset* asset : group->m_assets) {
        if (asset == nullptr) {
            continue;
        }
        if (symbols == nullptr) {
            int result = loadAssetClusters(asset);
            if (result == 0) {
                result = asset->linkClusters();
            }
            if (result != 0) {
                return result;
            }
            continue;
        }
        for (const char*& symbol : *symbols) {
            if (symbol == nullptr || _stricmp(symbol, asset->name()) != 0) {
                continue;
            }
            int result = loadAssetClusters(asset);
            if (result == 0) {
                result = asset->linkClusters();
            }
            if (result != 0) {
                return result;
            }
            symbol = nullptr;
            *counted += 1;
        }
        // Everything requested has been found, so the rest of the index need not be compared.
        if (*counted == symbols->count()) {
            break;
        }
    }
    return 0;
}

// Loads a package, or only the symbols listed. A null name gives 5, a malformed index 6, and 10
// means that some symbols were not found while the others stay loaded. The symbol array is used
// up: satisfied entries become null, so after a 10 the remaining texts are the missing ones.
int FAssetLoader::load(const char* name, std::uint32_t* groupHashOut, Zizuz::PArray<const char*>* symbols,
                       const char* pathPattern) {
    if (name == nullptr) {
        return 5;
    }
    const std::uint32_t h = nameHashText(name);
    std::uint32_t counted = 0;
    if (symbols != nullptr) {
        for (const char*& symbol : *symbols) {
            // Assets the group already lists only take one more count here, without opening the
            // package.
            if (symbol == nullptr || !isLoaded(name, symbol)) {
                continue;
            }
            const int result = loadGroupAssets(h, symbol);
            if (result != 0) {
                return result;
            }
            symbol = nullptr;
            counted += 1;
        }
        // True at once for an empty list, which therefore succeeds without a file being opened.
        if (counted == symbols->count()) {
            if (groupHashOut != nullptr) {
                *groupHashOut = h;
            }
            return 0;
        }
        frameworkLog(7, "load asset (%d symbols): %s (0x%08x)\n", static_cast<int>(symbols->count() - counted), name,
                     h);
    } else {
        FAssetGroup* group = findGroup(h);
        // Every asset is present, so each takes one more count and the package stays closed. The
        // full check also means that no slot in the loop is null.
        if (group != nullptr && group->isFullyLoaded()) {
            for (FAsset* asset : group->m_assets) {
                const int result = loadAssetClusters(asset);
                if (result != 0) {
                    return result;
                }
            }
            if (groupHashOut != nullptr) {
                *groupHashOut = h;
            }
            return 0;
        }
        frameworkLog(7, "load asset: %s (0x%08x)\n", name, h);
    }

    char path[256];
    formatPackagePath(path, sizeof path, name, pathPattern);
    FPackedFile package;
    int result = package.mount(path, 0);
    if (result != 0) {
        return result;
    }
    // loadCluster() finds its package through this pointer. The package is a local object, so the
    // pointer has to be cleared again before the function returns.
    m_currentPackage = &package;
    std::uint8_t* index = nullptr;
    std::uint32_t indexSize = 0;
    result = package.extract(&index, &indexSize, kIndexName);
    if (result == 0) {
        FAssetIndexParse parse{this, name, symbols};
        XML_Parser parser = XML_ParserCreate(nullptr);
        if (parser == nullptr) {
            result = 13;
        } else {
            XML_SetUserData(parser, &parse);
            XML_SetStartElementHandler(parser, FAssetIndexParse::onElement);
            Zizuz::PSerialization::PStreamReaderMemory stream(index, indexSize);
            // Feeds the index to expat in pieces of up to 8192 bytes. An index of 10000 bytes goes
            // in as 8192, 1808 and 0; the last, empty piece is the final call, in which expat
            // reports an element left open.
            for (;;) {
                void* buffer = XML_GetBuffer(parser, 8192);
                if (buffer == nullptr) {
                    result = 9;
                    break;
                }
                const std::uint64_t got = Zizuz::PSerialization::readCount(stream, buffer, 8192);
                if (XML_ParseBuffer(parser, static_cast<int>(got), got == 0 ? 1 : 0) == XML_STATUS_ERROR) {
                    frameworkLog(1, "malformed asset index of %s: line %d: %s\n", name,
                                 static_cast<int>(XML_GetCurrentLineNumber(parser)),
                                 XML_ErrorString(XML_GetErrorCode(parser)));
                    result = 6;
                    break;
                }
                if (got == 0) {
                    break;
                }
            }
            XML_ParserFree(parser);
        }
        // The stream has read its last byte and the handler made its own copies of names and
        // paths, so the index text is no longer needed.
        Zizuz::PMemoryBase::operator delete(index);
        if (result == 0 && parse.m_outOfMemory) {
            result = 13;
        }
        if (result == 0 && parse.m_group == nullptr) {
            // An index without its fassets element lists nothing.
            result = 6;
        }
        if (result == 0) {
            // Has to run before the package is closed, because the clusters are read from it.
            result = loadIndexedAssets(parse.m_group, symbols, &counted);
            if (result == 0 && symbols != nullptr && counted < symbols->count()) {
                result = 10;
            }
            // The hash is also given out for a partial result, as the caller needs it to unload
            // what did load.
            if (groupHashOut != nullptr && (result == 0 || result == 10)) {
                *groupHashOut = h;
            }
        }
    }
    m_currentPackage = nullptr;
    package.close();
    return result;
}

// Only queues the request; the load itself happens in processAsyncLoads(). The loader's list keeps
// the request, finished or not, until cancelAsyncLoad() deletes it, so the caller can read m_done
// and m_result from the returned pointer. Null means that memory ran out.
FAssetLoadRequest* FAssetLoader::loadAsync(const char* name, const char* pathPattern, bool prefetch) {
    auto* request = allocateObject<FAssetLoadRequest>();
    if (request == nullptr || Zizuz::PString::assign(request->m_assetId, name) != 0 ||
        Zizuz::PString::assign(request->m_pathPattern, pathPattern) != 0) {
        delete request;
        return nullptr;
    }
    request->m_prefetch = prefetch;
    char path[256];
    makePackagePath(path, sizeof path, name);
    const FAssetGroup* group = findGroup(nameHashText(name));
    // A group that is fully loaded needs no file, so m_fileReqId keeps its initial value and no
    // file request is started.
    if (group == nullptr || !group->isFullyLoaded()) {
        request->m_fileReqId = requestAsyncFileLoad(path, 0, false);
    }
    m_asyncLoads.append(request);
    frameworkLog(7, "async-load begin: assetId=%s fileReqId=0x%08x\n", name, request->m_fileReqId);
    return request;
}

// Handles at most one load per call. The first unfinished request holds back those behind it until
// its file request has left state 1, so loads finish in the order they were made.
void FAssetLoader::processAsyncLoads() {
    FAssetLoadRequest* request = m_asyncLoads.first();
    while (request != nullptr && request->m_done) {
        request = request->m_next;
    }
    if (request != nullptr && !(request->m_fileReqId != 0 && getAsyncFileState(request->m_fileReqId) == 1)) {
        const char* name = textOrEmpty(request->m_assetId);
        int result = load(name, &request->m_groupHash, nullptr, Zizuz::PString::textOf(request->m_pathPattern));
        if (result == 0 && request->m_prefetch) {
            // release() must not free or mark clusters here, and unload() must act now and not
            // join the queue. Both flags are put back straight after.
            m_keepCached = true;
            m_deferUnloads = false;
            unload(request->m_groupHash, 0);
            m_deferUnloads = true;
            m_keepCached = false;
        }
        // Released only after load() has read the package.
        if (request->m_fileReqId != 0) {
            releaseAsyncFileRequest(request->m_fileReqId);
        }
        frameworkLog(7, "async-load end: assetId=%s fileReqId=0x%08x result=%d\n", name, request->m_fileReqId, result);
        // The request stays in the list, marked as done, and later calls step over it.
        request->m_done = true;
        request->m_result = result;
    }
    processUnloadRequests(false);
}

// Does nothing for a request that is not in the list. Otherwise the request is deleted, and the
// caller's pointer must not be used again.
void FAssetLoader::cancelAsyncLoad(FAssetLoadRequest* request, bool unloadIfLoaded) {
    if (request == nullptr || !m_asyncLoads.remove(request)) {
        return;
    }
    if (!request->m_done && request->m_fileReqId != 0) {
        // Blocks until the file request has left state 1, because it is released right after. A
        // finished request had its file request released by processAsyncLoads().
        while (getAsyncFileState(request->m_fileReqId) == 1) {
            Zizuz::sleep(1);
        }
        releaseAsyncFileRequest(request->m_fileReqId);
    }
    // Only a load that succeeded took counts, so only that one is given back; the asset hash 0
    // covers the whole group.
    if (request->m_done && request->m_result == 0 && unloadIfLoaded) {
        unload(request->m_groupHash, 0);
    }
    delete request;
}

// Packages that have already been loaded stay loaded. The loop ends because each call takes the
// first request off the list.
void FAssetLoader::cancelAllAsyncLoads() {
    while (FAssetLoadRequest* request = m_asyncLoads.first()) {
        cancelAsyncLoad(request, false);
    }
}

// The pointer is taken by value, so it stays usable although the loop may clear the very slot the
// caller passed. The asset's containers are not touched; unload() sweeps them later.
void FAssetLoader::removeAsset(FAsset* asset) {
    // A package loaded again lists the assets it already knew once more, in
    // its own group or another's: no listing may keep the freed asset.
    for (FAssetGroup* group = m_groups.first(); group != nullptr; group = group->m_next) {
        for (FAsset*& slot : group->m_assets) {
            if (slot == asset) {
                slot = nullptr;
            }
        }
    }
    m_assets.remove(asset);
    delete asset;
}

// A container an asset still lists stays, even without references: that
// asset's next load reads it (an asset whose load failed keeps its list).
static bool isListedByAnAsset(const FList::TailList<FAsset>& assets, const FClusterContainer* container) {
    for (const FAsset* asset = assets.first(); asset != nullptr; asset = asset->m_next) {
        for (const FClusterContainer* listed : asset->m_clusters) {
            if (listed == container) {
                return true;
            }
        }
    }
    return false;
}

// The container carries its own list link, so it leaves the list before it is deleted. A caller
// walking the list must have read m_next beforehand.
void FAssetLoader::removeCluster(FClusterContainer* container) {
    container->m_retained = true;
    m_clusterContainers.remove(container);
    delete container;
}

// Deletes only the group and its listing; assets it still lists are not deleted with it.
void FAssetLoader::removeGroup(FAssetGroup* group) {
    m_groups.remove(group);
    delete group;
}

// Gives back one load of an asset, or of every asset in the group when the asset hash is 0. An
// unknown group gives 19 at once, even while unloads are deferred. With A loaded once and B twice,
// the first call for the whole group removes A, and the second removes B and the group.
int FAssetLoader::unload(std::uint32_t groupHash, std::uint32_t assetHash) {
    FAssetGroup* group = findGroup(groupHash);
    if (group == nullptr) {
        return 19;
    }
    if (m_deferUnloads) {
        auto* request = allocateObject<FAssetUnloadRequest>();
        if (request != nullptr) {
            request->m_groupHash = groupHash;
            request->m_assetHash = assetHash;
            // The age is counted from this frame; processUnloadRequests() carries the request out
            // later.
            request->m_frame = currentFrame();
            m_deferredUnloads.append(request);
        }
        return 0;
    }
    std::uint32_t present = 0;
    for (FAsset*& slot : group->m_assets) {
        if (slot == nullptr) {
            continue;
        }
        present += 1;
        if (assetHash != 0 && slot->m_assetHash != assetHash) {
            continue;
        }
        slot->release(*this);
        if (slot->m_loadCount == 0) {
            // Assets of another group listed here are that group's to remove.
            if (slot->m_group == group) {
                removeAsset(slot);
            }
            // For an asset owned by another group only this listing goes; the asset itself stays
            // in the loader.
            slot = nullptr;
        }
    }
    // Removing an asset also clears its other listings here, those already
    // passed among them: the group goes once nothing it listed is left.
    std::uint32_t left = 0;
    for (const FAsset* slot : group->m_assets) {
        left += slot != nullptr ? 1 : 0;
    }
    FClusterContainer* container = m_clusterContainers.first();
    while (container != nullptr) {
        FClusterContainer* next = container->m_next;
        // A container goes only if nothing references it, it is not retained and no asset lists it
        // any more. The sweep covers all containers, not just those of this group.
        if (container->m_references == 0 && !container->m_retained && !isListedByAnAsset(m_assets, container)) {
            removeCluster(container);
        }
        container = next;
    }
    // A group that had no assets left before this call is not removed; at least one slot must have
    // been filled on entry.
    if (present > 0 && left == 0) {
        frameworkLog(7, "unload asset: %s (0x%08x)\n", group->name(), group->m_groupHash);
        removeGroup(group);
    }
    return 0;
}

// Carries out the queued unloads that are older than kUnloadDelayFrames, or all of them when
// forced. A request that fails is logged and dropped, not tried again, and the result is 0 either
// way.
int FAssetLoader::processUnloadRequests(bool force) {
    // With deferral on, unload() would only add a new request to the list being walked here.
    m_deferUnloads = false;
    const std::uint16_t now = currentFrame();
    FAssetUnloadRequest* request = m_deferredUnloads.first();
    while (request != nullptr) {
        FAssetUnloadRequest* next = request->m_next;
        // The cast back to 16 bits keeps the age right when the frame counter wraps: frame 65530
        // seen from frame 5 gives 11.
        const std::uint16_t age = static_cast<std::uint16_t>(now - request->m_frame);
        if (force || age > kUnloadDelayFrames) {
            if (unload(request->m_groupHash, request->m_assetHash) != 0) {
                frameworkLog(1,
                             "FAssetLoader::processUnloadRequests(): unload() failed: groupHash=0x%08x, "
                             "assetHash=0x%08x, delay=%d\n",
                             request->m_groupHash, request->m_assetHash, static_cast<int>(age));
            }
            m_deferredUnloads.remove(request);
            delete request;
        }
        request = next;
    }
    m_deferUnloads = true;
    return 0;
}

// Removes containers without references that no asset lists. Retained ones go only with
// deleteRetained set, and onlyFieldScoped limits the sweep to containers marked m_fieldScoped.
void FAssetLoader::purgeClusters(bool deleteRetained, bool onlyFieldScoped) {
    FClusterContainer* container = m_clusterContainers.first();
    while (container != nullptr) {
        FClusterContainer* next = container->m_next;
        if (container->m_references == 0 && (!onlyFieldScoped || container->m_fieldScoped) &&
            !isListedByAnAsset(m_assets, container)) {
            if (deleteRetained) {
                removeCluster(container);
            } else if (!container->m_retained) {
                removeCluster(container);
            }
        }
        container = next;
    }
}

// Appends to out without clearing it first. The text may stand anywhere in the name and is
// case-sensitive; null takes every asset the group holds.
int FAssetLoader::collectAssets(Zizuz::PArray<FAsset*>& out, std::uint32_t groupHash, const char* text) const {
    const FAssetGroup* group = findGroup(groupHash);
    if (group == nullptr) {
        return 19;
    }
    for (FAsset* asset : group->m_assets) {
        if (asset != nullptr && (text == nullptr || std::strstr(asset->name(), text) != nullptr)) {
            out.pushBack(asset);
        }
    }
    return 0;
}

// Empties the three lists in a fixed order. Groups can go first because releasing an asset does
// not use its group; containers go last because that release still works on them.
void FAssetLoader::reportUnfreed() {
    while (FAssetGroup* group = m_groups.popFront()) {
        frameworkLog(7, "unfreed asset group found: %s\n", group->name());
        delete group;
    }
    while (FAsset* asset = m_assets.popFront()) {
        frameworkLog(7, "unfreed asset found: %s(ref=%d)\n", asset->name(), asset->m_loadCount);
        // One release for each load still counted, so the container references fall by the same
        // number. Those that remain are reported as unfreed below.
        for (std::int32_t count = asset->m_loadCount; count > 0; --count) {
            asset->release(*this);
        }
        delete asset;
    }
    FClusterContainer* container = m_clusterContainers.first();
    while (container != nullptr) {
        FClusterContainer* next = container->m_next;
        if (container->m_references != 0) {
            frameworkLog(7, "unfreed cluster found: %s(ref=%d)\n", container->path(), container->m_references);
            container->m_references = 0;
        }
        removeCluster(container);
        container = next;
    }
}
