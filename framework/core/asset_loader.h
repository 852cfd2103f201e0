// FAssetLoader: loads asset packages (packed archives with the index
// "asset_D3D11.xml") by name, shares their clusters between assets by
// reference count, and unloads packages a few presented frames later.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"
#include "framework/core/intrusive_list.h"

namespace Zizuz {
class PCluster;
}
class FAssetLoader;
class FAssetGroup;
class FPackedFile;

// Cluster types by their index in the index's type-name table.
enum FClusterType : std::int32_t {
    kClusterScene = 0,
    kClusterEffect = 1,
    kClusterFx = 2,
    kClusterTexture = 3,
    kClusterLevel = 4,
    kClusterLevelComponent = 5,
    kClusterLua = 6,
    kClusterLuaAssetGeneration = 7,
    kClusterFont = 8,
    kClusterSoundBank = 9,
    kClusterUnknown = 10,
    kClusterBinary = 11,
    kClusterText = 12,
};
// The type named so in an index; kClusterUnknown for any other name.
std::int32_t clusterTypeFromName(const char* name);

class FClusterContainer : public Zizuz::PSimpleListElement<FClusterContainer>, public Zizuz::PMemoryBase {
public:
    ~FClusterContainer();
    // Reads the cluster on its first reference; 0 or the read's result.
    int loadCluster(FAssetLoader& loader);
    void freeCluster();
    // Folder, base name and extension of the path ("D3D11" and the character
    // after it removed); each output optional (256 characters); 0 or 9.
    int splitPath(char* folderOut, char* baseOut, char* extensionOut) const;
    const char* path() const;

    char* m_path = nullptr;  // engine string
    std::uint32_t m_pathHash = 0;
    std::int32_t m_type = kClusterUnknown;
    Zizuz::PCluster* m_cluster = nullptr;
    std::int32_t m_references = 0;
    bool m_retain = false;
    bool m_retained = false;
    bool m_fieldScoped = false;
};

class FAsset : public Zizuz::PSimpleListElement<FAsset>, public Zizuz::PMemoryBase {
public:
    ~FAsset();
    std::uint32_t getGroupHash() const;
    FClusterContainer* findClusterByType(std::int32_t type) const;
    // Runs each cluster's two link passes once.
    int linkClusters();
    void release(FAssetLoader& loader);
    const char* name() const;

    char* m_name = nullptr;  // engine string
    std::uint32_t m_assetHash = 0;
    Zizuz::PArray<FClusterContainer*> m_clusters;
    std::int32_t m_loadCount = 0;
    FAssetGroup* m_group = nullptr;
};

class FAssetGroup : public Zizuz::PSimpleListElement<FAssetGroup>, public Zizuz::PMemoryBase {
public:
    ~FAssetGroup();
    bool isFullyLoaded() const;
    const char* name() const;

    char* m_name = nullptr;  // engine string
    std::uint32_t m_groupHash = 0;
    Zizuz::PArray<FAsset*> m_assets;
};

struct FAssetLoadRequest : Zizuz::PSimpleListElement<FAssetLoadRequest>, Zizuz::PMemoryBase {
    ~FAssetLoadRequest();
    char* m_assetId = nullptr;      // engine string
    char* m_pathPattern = nullptr;  // engine string or null
    std::uint32_t m_fileReqId = 0;
    std::uint32_t m_groupHash = 0;
    bool m_done = false;
    std::int32_t m_result = 9;
    bool m_prefetch = false;
};

struct FAssetUnloadRequest : Zizuz::PSimpleListElement<FAssetUnloadRequest>, Zizuz::PMemoryBase {
    std::uint32_t m_groupHash = 0;
    std::uint32_t m_assetHash = 0;
    std::uint16_t m_frame = 0;
};

// The presented-frame counter the deferred unloads count with (16 bits, wraps).
using FPresentedFrameSource = std::uint16_t (*)(void* context);

class FAssetLoader : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kUnloadDelayFrames = 4;

    FAssetLoader();
    FAssetLoader(const FAssetLoader&) = delete;
    FAssetLoader& operator=(const FAssetLoader&) = delete;
    virtual ~FAssetLoader();

    // symbols: null, or an array of texts that the loader sets to null as
    // it loads (or finds loaded) each.
    int load(const char* name, std::uint32_t* groupHashOut, Zizuz::PArray<const char*>* symbols,
             const char* pathPattern);
    FAssetLoadRequest* loadAsync(const char* name, const char* pathPattern, bool prefetch);
    void processAsyncLoads();
    void cancelAsyncLoad(FAssetLoadRequest* request, bool unloadIfLoaded);
    void cancelAllAsyncLoads();
    int unload(std::uint32_t groupHash, std::uint32_t assetHash);
    int processUnloadRequests(bool force);
    void purgeClusters(bool deleteRetained, bool onlyFieldScoped);
    FAsset* findAsset(const char* name) const;
    bool isLoaded(const char* name, const char* symbol) const;
    bool exists(const char* name, const char* pathPattern);
    void makePackagePath(char* buffer, std::uint32_t capacity, const char* name);
    // The caller's pattern (one %s) with the name, or makePackagePath without one.
    void formatPackagePath(char* buffer, std::uint32_t capacity, const char* name, const char* pathPattern);
    int collectAssets(Zizuz::PArray<FAsset*>& out, std::uint32_t groupHash, const char* text) const;
    int loadGroupAssets(std::uint32_t groupHash, const char* symbol);

    FAssetGroup* findGroup(std::uint32_t groupHash) const;
    void setLanguage(std::uint32_t language) { m_language = language; }
    std::uint32_t language() const { return m_language; }
    void setPresentedFrameSource(FPresentedFrameSource source, void* context);
    std::uint16_t currentFrame() const;
    bool isKeepCached() const { return m_keepCached; }
    FPackedFile* currentPackage() const { return m_currentPackage; }

    FList::TailList<FClusterContainer> m_clusterContainers;
    FList::TailList<FAsset> m_assets;
    FList::TailList<FAssetGroup> m_groups;
    char* m_packagePathFormat = nullptr;  // engine string
    FList::TailList<FAssetLoadRequest> m_asyncLoads;
    FList::TailList<FAssetUnloadRequest> m_deferredUnloads;
    bool m_deferUnloads = true;

private:
    friend struct FAssetIndexParse;
    int loadIndexedAssets(FAssetGroup* group, Zizuz::PArray<const char*>* symbols, std::uint32_t* counted);
    int loadAssetClusters(FAsset* asset);
    FAsset* newAsset(const char* symbol, FAssetGroup* group);
    FClusterContainer* findOrAddContainer(const char* path);
    void removeAsset(FAsset* asset);
    void removeCluster(FClusterContainer* container);
    void removeGroup(FAssetGroup* group);
    void reportUnfreed();

    bool m_keepCached = false;
    FPackedFile* m_currentPackage = nullptr;
    std::uint32_t m_language = 0;
    FPresentedFrameSource m_frameSource = nullptr;
    void* m_frameContext = nullptr;
};

// The name hash of an asset name, upper-cased first (at most 255 characters) when asked.
std::uint32_t hashAssetName(const char* name, bool upperCase);
// The loader the index handler reaches; set by the loader's constructor.
FAssetLoader* getAssetLoader();
