// 3D content in the widget tree: the model widget, whose field object is
// drawn into an off-screen target that the widget composites full screen at
// its place. Its model pass (render3D) comes with the 3D items of the
// interface.
#pragma once

#include <cstdint>

#include "game/objects/object_ui.h"
#include "game/ui/ui_item.h"


namespace Zizuz::PRendering {
class PTexture2D;
}

// A render target the application lends a widget: its texture, and whether
// it is not ready to be shown yet.
struct UIRenderTargetEntry {
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    std::uint8_t notReady = 0;
};

class UIItem_3D : public UIItem {
public:
    UIItem_3D() = default;
    ~UIItem_3D() override;

    // Loads the model's package (selector: the additional-content index, -1
    // the base game) and makes its controller; false, with a log line when
    // the package is missing, on any failure.
    bool create(const char* assetName, std::int32_t selector);
    void attach(UIRenderTargetEntry* entry, void* data);
    void render() override;

    UIRenderTargetEntry* renderEntry = nullptr;
    void* entryData = nullptr;
    ObjectUI model;
    LerpedValue<Vector3> modelPosition;
    LerpedValue<Vector3> modelRotation;
    LerpedValue<float> modelScale;
    LerpedValue<float> imageAlpha;
};
