#include "game/objects/object_ui.h"

#include "framework/animation/dae_controller.h"
#include "framework/core/asset_loader.h"

ObjectUI::~ObjectUI() { ObjectUI::release(); }

void ObjectUI::setUp() {
    m_visible = 1;
    setPosition(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
    setRotation(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
    setScale(Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f));
}

void ObjectUI::release() {
    if (assetHandle != 0) {
        if (FAssetLoader* loader = getAssetLoader()) {
            (void)loader->unload(assetHandle, 0);
        }
        assetHandle = 0;
    }
    if (controller != nullptr) {
        (void)controller->release();
        delete controller;
        controller = nullptr;
    }
    assetNode = nullptr;
    ObjectBase::release();
}
