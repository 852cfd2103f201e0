// 3D content in the widget tree: the model widget, whose field object is
// drawn into an off-screen target from a small camera of its own and
// composited full screen at its place, and the character widget, which
// renders a field character into a bust-shot target as a portrait and shows
// it through a child sprite that fades in over its left edge.
#pragma once

#include <cstdint>

#include "engine/scene/camera_perspective.h"
#include "engine/serialization/world_matrix.h"
#include "game/objects/object_ui.h"
#include "game/ui/ui_item.h"

class CharWork;
class UIItem_Sprite;

namespace Zizuz::PRendering {
class PRenderTarget;
class PTexture2D;
}  // namespace Zizuz::PRendering

// Loads a model's package into a UI field object and makes its
// controller (selector: the additional-content index, -1 the base game);
// false, with a log line when the package is missing, on any failure.
bool loadUIModel(ObjectUI& model, const char* assetName, std::int32_t selector);

// The texture a colour target draws into, when it has GPU resources to show.
Zizuz::PRendering::PTexture2D* showableTargetTexture(const Zizuz::PRendering::PRenderTarget* target);

class UIItem_3D : public UIItem {
public:
    using RenderTarget = Zizuz::PRendering::PRenderTarget;
    static constexpr float kFieldOfView = 0.05f;
    static constexpr float kNear = 0.1f;
    static constexpr float kFar = 100.0f;

    UIItem_3D() = default;
    ~UIItem_3D() override;

    // Loads the model's package (selector: the additional-content index, -1
    // the base game) and makes its controller; false, with a log line when
    // the package is missing, on any failure.
    bool create(const char* assetName, std::int32_t selector);
    // The colour target the model is drawn into and its depth target (either
    // may be null); the item takes part in the 3D pass from now on.
    void setRenderTarget(RenderTarget* colour, RenderTarget* depth);
    // The colour target.
    void* getObject3D() override { return renderEntry; }
    bool update(float dt) override;
    // The model into the colour target under the item's light angles.
    void render3D() override;
    // The model alone into the targets: a camera distance from lookAt along
    // the view angles (radians: the second the turn about y, the first the
    // pitch), lit from the eye turned by the scene's UI light; 0, else the
    // renderer's failure. The renderer's viewport, camera and lights are
    // what they were afterwards.
    int renderToTarget(RenderTarget* colour, RenderTarget* depth, bool mirrored, const Vector3& lookAtPoint,
                       const Vector3& angles, float distance, float nearClip, float farClip);
    // The colour target over the screen from the widget's place.
    void render() override;

    RenderTarget* renderEntry = nullptr;
    RenderTarget* entryData = nullptr;
    ObjectUI model;
    LerpedValue<Vector3> lookAt;
    LerpedValue<Vector3> viewAngles;
    LerpedValue<float> viewDistance;
    LerpedValue<float> alphaFactor;
    // Degrees.
    float lightAngles[3] = {};
    // The pass's own camera and its placement.
    Zizuz::PCameraPerspective camera;
    Zizuz::PWorldMatrix cameraPlacement;
};

class UIItem_3DChar : public UIItem {
public:
    using RenderTarget = Zizuz::PRendering::PRenderTarget;
    static constexpr float kFadeWidth = 75.0f;
    static constexpr float kFieldOfView = 0.610865f;
    // Without a table row: the look-at point's height and the distance.
    static constexpr float kDefaultHeight = 1.2f;
    static constexpr float kDefaultDistance = 1.0f;

    UIItem_3DChar() = default;
    ~UIItem_3DChar() override;

    // Holds the character (not owned); with activate it is brought back to
    // the scene.
    void setChara(CharWork* chara, bool activate);
    // Lets the character go (only the held one, or whichever is held for
    // null) with the target back to the pool; the sprite shows the default
    // texture again.
    void releaseChara(CharWork* chara);
    // A target of the kind from the pool, shown by the sprite (the default
    // texture when none is free).
    void acquireRenderTarget();
    void setAngle(float degrees) { angleA = degrees; }
    // The child sprite covering the screen, fading in over its left 75
    // units; false when it cannot be made.
    bool createImageSprite();
    bool update(float dt) override;
    void render3D() override { renderCharacter(false); }
    // The character into the target through the field's portrait render,
    // the look-at point raised by the table's alternate height with
    // alternate.
    void renderCharacter(bool alternate);
    // The portrait's clip planes about the distance: 4 units either side,
    // within 0.05 and 100.
    static void clipPlanes(float distance, float* nearClip, float* farClip);
    void render() override;

    UIItem_Sprite* imageSprite = nullptr;
    std::uint8_t ready = 0;
    CharWork* character = nullptr;
    RenderTarget* drawEntry = nullptr;
    // The pool's kind of the target (1 a bust shot); 1 also picks the first
    // shared depth target, anything else the second.
    std::uint8_t entrySlot = 1;
    // Degrees added to the character's rotation.
    float angleA = 0.0f;
    float angleB = 0.0f;
    // The distance factor, the look-at point's x and height offsets.
    float zoom = 1.0f;
    float offsetX = 0.0f;
    float heightOffset = 0.0f;
    std::uint8_t updateChara = 0;
    // How the distance is found: 0 the character table's times `zoom`, 1
    // `zoom` itself, else 1.
    std::uint8_t distanceMode = 0;
    std::uint8_t renderOption = 0;
    // Look at the character's head node rather than its position.
    std::uint8_t useHeadNode = 0;

private:
    void showTexture(Zizuz::PRendering::PTexture2D* texture);
};
