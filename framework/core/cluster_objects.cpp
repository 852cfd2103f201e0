/*
 * Looks an asset up by name, takes the cluster of its first container and returns the first object
 * of the wanted class there, with a null at one step passed on as null by the next.
 */
#include "framework/core/cluster_objects.h"

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "framework/core/asset_loader.h"

Zizuz::PBase* findFirstObject(Zizuz::PCluster* cluster, Zizuz::PClassDescriptor* type) {
    if (cluster == nullptr || type == nullptr) {
        return nullptr;
    }
    Zizuz::PClusterObjectIterator iterator;
    Zizuz::PCluster::beginObjectsOfType(iterator, cluster, type);
    return iterator.atEnd() ? nullptr : static_cast<Zizuz::PBase*>(iterator.object());
}

Zizuz::PCluster* getFirstCluster(const FAsset* asset) {
    // The count is checked before slot 0 is read, and the slot itself may be null.
    if (asset == nullptr || asset->m_clusters.count() == 0 || asset->m_clusters[0] == nullptr) {
        return nullptr;
    }
    return asset->m_clusters[0]->m_cluster;
}

Zizuz::PBase* findAssetObject(const FAssetLoader* loader, const char* assetName, Zizuz::PClassDescriptor* type) {
    if (loader == nullptr || assetName == nullptr) {
        return nullptr;
    }
    return findFirstObject(getFirstCluster(loader->findAsset(assetName)), type);
}
