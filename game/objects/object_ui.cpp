/*
 * Gives a widget's field object its default pose and, on release or destruction, lets its model go
 * before unloading the package.
 */
#include "game/objects/object_ui.h"

#include "framework/core/asset_loader.h"

ObjectUI::~ObjectUI() { ObjectUI::release(); }

void ObjectUI::setUp() {
    m_visible = 1;
    setPosition(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
    setRotation(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
    setScale(Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f));
}

void ObjectUI::release() {
    // The model refers to the package's objects: it goes first.
    assetNode = nullptr;
    ObjectBase::release();
    if (assetHandle != 0) {
        if (FAssetLoader* loader = getAssetLoader()) {
            (void)loader->unload(assetHandle, 0);
        }
        // The cleared handle keeps the destructor from unloading again after an explicit release.
        assetHandle = 0;
    }
}
