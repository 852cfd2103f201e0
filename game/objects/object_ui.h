// The field object a 3D widget of the interface shows: its model's package
// handle, its name and the asset's scene node; its model (the object's
// animation controller) is made in its own cluster. Loading is the widget's; the object keeps what it
// got, shows itself and gives the package back when released.
#pragma once

#include <cstdint>

#include "game/objects/object_base.h"

namespace Zizuz::PScene {
class PNode;
}

class ObjectUI : public ObjectBase {
public:
    static constexpr std::uint32_t kNameLength = 25;

    ObjectUI() = default;
    ~ObjectUI() override;

    // Visible, at the origin, unturned and unscaled.
    void setUp();
    // Unloads the package (when a handle is held) and the model.
    void release() override;

    std::uint32_t assetHandle = 0;
    char uiName[kNameLength + 1] = {};
    Zizuz::PScene::PNode* assetNode = nullptr;
};
