// The first live object of a class in a loaded cluster: how the game picks
// the texture, effect or mesh instance an asset brings.
#pragma once

namespace Zizuz {
class PBase;
class PCluster;
class PClassDescriptor;
}  // namespace Zizuz

class FAsset;
class FAssetLoader;

// The first live object of the class or a class derived from it; null for
// no cluster or none.
Zizuz::PBase* findFirstObject(Zizuz::PCluster* cluster, Zizuz::PClassDescriptor* type);

template <class T>
T* findFirstObject(Zizuz::PCluster* cluster) {
    return static_cast<T*>(findFirstObject(cluster, T::getStaticClassDescriptor()));
}

// The loaded cluster of the asset's first container, or null.
Zizuz::PCluster* getFirstCluster(const FAsset* asset);

// The first object of the class in the first cluster of the loaded asset
// of that name; null when the loader, the asset or the object is missing.
Zizuz::PBase* findAssetObject(const FAssetLoader* loader, const char* assetName, Zizuz::PClassDescriptor* type);

template <class T>
T* findAssetObject(const FAssetLoader* loader, const char* assetName) {
    return static_cast<T*>(findAssetObject(loader, assetName, T::getStaticClassDescriptor()));
}
