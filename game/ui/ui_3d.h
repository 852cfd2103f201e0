// 3D content in the widget tree: the model widget, whose field object is
// drawn into an off-screen target that the widget composites full screen at
// its place, and the character widget, which shows a field character's
// target through a child sprite that fades in over its left edge. Their
// model passes (render3D) come with the 3D items of the interface.
#pragma once

#include <cstdint>

#include "game/objects/object_ui.h"
#include "game/ui/ui_item.h"

class CharWork;
class UIItem_Sprite;

namespace Zizuz::PRendering {
class PTexture2D;
}

// A render target the application lends a widget: its texture, and whether
// it is not ready to be shown yet.
struct UIRenderTargetEntry {
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    std::uint8_t notReady = 0;
};

// Loads a model's package into a UI field object and makes its
// controller (selector: the additional-content index, -1 the base game);
// false, with a log line when the package is missing, on any failure.
bool loadUIModel(ObjectUI& model, const char* assetName, std::int32_t selector);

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

class UIItem_3DChar : public UIItem {
public:
    static constexpr float kFadeWidth = 75.0f;

    UIItem_3DChar() = default;
    ~UIItem_3DChar() override;

    void setChara(CharWork* chara, bool refreshPose);
    // The child sprite covering the screen, flipped, fading in over its left
    // 75 units; false when it cannot be made.
    bool createImageSprite();
    void render() override;

    UIItem_Sprite* imageSprite = nullptr;
    std::uint8_t ready = 0;
    CharWork* character = nullptr;
    UIRenderTargetEntry* drawEntry = nullptr;
    std::uint8_t entrySlot = 0;
    // The view its owner sets: a turn added to the character's (degrees),
    // the distance factor and the height added to the look-at point; how
    // the distance is found (0 the character table's times `zoom`, 1 `zoom`
    // itself, else 1) and whether the character is updated each frame.
    float angleA = 0.0f;
    float zoom = 1.0f;
    float heightOffset = 0.0f;
    std::uint8_t distanceMode = 0;
    std::uint8_t updateChara = 0;
};
