// Quantities against a whole: the horizontal gauge whose fill image is
// cropped to the value's share, the circle gauge revealing a pie sector of a
// round image (optionally looping past its maximum), and the vertical
// scroll bar with its track and thumb.
#pragma once

#include <cstdint>

#include "game/ui/ui_sprite.h"

class UIItem_Gauge : public UIItem {
public:
    UIItem_Gauge() = default;
    ~UIItem_Gauge() override;

    // Texel rectangles are u1, v1, u2, v2.
    static UIItem_Gauge* create(UIItem* parent, float backgroundWidth, float backgroundHeight,
                                const float* backgroundTexels, float fillX, float fillY, float fillWidth,
                                float fillHeight, const float* fillTexels, std::int16_t x, std::int16_t y,
                                Zizuz::PRendering::PTexture2D* texture, float alpha);
    // The background texels are divided by the texture's size in place.
    void setData(Zizuz::PRendering::PTexture2D* texture, std::int32_t maximum, std::int32_t value,
                 float backgroundWidth, float backgroundHeight, float* backgroundTexels, float fillX, float fillY,
                 float fillWidth, float fillHeight, const float* fillTexels);
    // Eases the fill to the value's share; a maximum of -1 keeps the stored one.
    void setValue(std::int32_t value, float duration, std::int32_t maximum);

    bool update(float dt) override;
    void render() override;

    UIItem_Sprite* background = nullptr;
    UIItem_Sprite2* fill = nullptr;
    std::int32_t maxValue = 0;
    std::int32_t currentValue = 0;

private:
    void applyFill(float duration);
};

class UIItem_CircleGauge : public UIItem_Sprite {
public:
    static UIItem_CircleGauge* create(UIItem* parent, float x1, float y1, float x2, float y2, float u1, float v1,
                                      float u2, float v2, const float* position,
                                      Zizuz::PRendering::PTexture2D* texture, float alpha);
    void setImage(float u1, float v1, float u2, float v2, Zizuz::PRendering::PTexture2D* texture);
    // Folds the value's target into [0, maximum] (an exact lap shows full)
    // without animation, first clearing a finished full gauge when asked;
    // the new fraction. The mesh is not rebuilt.
    float wrapValue(bool reset);
    // Rebuilds the sector for the shown fraction; the old mesh stays when no
    // temporary buffer is free.
    void buildMesh();

    bool update(float dt) override;
    void render() override;

    std::int32_t segments = 32;
    float startAngle = 0.0f;
    float sweepAngle = 360.0f;
    float shownFraction = 0.0f;
    float maxValue = 0.0f;
    std::uint8_t dirty = 0;
    std::uint8_t reverse = 0;
    std::uint8_t wrap = 0;
    LerpedValue<float> value;
    // The ring's sweep and the fraction shown under the ring builder's names.
    float rangeAngle() const { return sweepAngle; }
    float shownRatio() const { return shownFraction; }

private:
    bool applyImage(float u1, float v1, float u2, float v2, Zizuz::PRendering::PTexture2D* texture);
};

class UIItem_VScrollbar : public UIItem {
public:
    static UIItem_VScrollbar* create(UIItem* parent);
    void setPosition(float firstRow) { firstVisible = firstRow; }
    void setLength(float length) { trackHeight = length; }
    // Drawn only while the total exceeds what is visible.
    void setRange(float visible, float total) {
        visibleCount = visible;
        totalCount = total;
    }
    // Its eased values never advance.
    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* barTexture = nullptr;
    float visibleCount = 0.0f;
    float totalCount = 0.0f;
    float firstVisible = 0.0f;
    float trackHeight = 0.0f;
    // The amounts under the setters' names.
    float visibleAmount() const { return visibleCount; }
    float totalAmount() const { return totalCount; }
};
