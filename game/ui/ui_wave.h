// Sprites that move their image by themselves: the wave sprite bobbing along
// a periodic curve (its displacement is added only while it draws, so its
// position and its children's stay put), and the wheel trim, a fixed quad
// through which a texture turns about a centre.
#pragma once

#include <cstdint>

#include "game/ui/ui_sprite.h"

class UIItem_WaveSprite : public UIItem_Sprite {
public:
    // Flag bit: add the parent's wave offsets as well.
    static constexpr std::uint32_t kAddParentWave = 0x20000;

    static UIItem_WaveSprite* create(UIItem* parent, float x1, float y1, float x2, float y2, float u1, float v1,
                                     float u2, float v2, float x, float y, Zizuz::PRendering::PTexture2D* texture,
                                     float alpha);
    bool init(UIItem* parent, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
              Zizuz::PRendering::PTexture2D* texture);
    // The full quad showing the texel rectangle through the sprite's UV
    // transform.
    bool initMapped(UIItem* parent, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
                    Zizuz::PRendering::PTexture2D* texture);
    // The pad-button icon of a game action (4 the left shoulder, 5 the
    // right) as a quad under the parent, its size into width and height: from
    // (0, 0), or centred about x 0 by its whole half width. Null when it
    // cannot be made.
    static UIItem_WaveSprite* createButtonArrow(UIItem* parent, std::int32_t action, bool centred, float* width,
                                                float* height);
    void setWave(float amplitudeX, float amplitudeY, float period, bool pingPong, std::int32_t curve);

    Vector4 getParam0() const override { return Vector4(waveOffsetX, 0.0f, 0.0f, 0.0f); }
    Vector4 getParam1() const override { return Vector4(waveOffsetY, 0.0f, 0.0f, 0.0f); }
    // Always true: the wave runs on while the widget is hidden.
    bool update(float dt) override;
    // The curve's value last worked out, for sprites waving in step: the
    // next one at the same point of the same curve takes it as it is.
    struct CurveMemo {
        float t = -1.0f;
        std::int32_t curve = -1;
        float value = 0.0f;
    };
    // The wave's own step alone: what the update adds to the sprite's.
    void advanceWave(float dt, CurveMemo* memo = nullptr);
    void render() override;

    float waveTime = 0.0f;
    float amplitudeX = 0.0f, amplitudeY = 0.0f;
    float period = 0.0f;
    float waveOffsetX = 0.0f, waveOffsetY = 0.0f;
    std::uint8_t rotateWithItem = 1;
    std::uint8_t pingPong = 1;
    std::int32_t curve = 3;
    // The wave's amplitudes and curve under the update's names.
    float waveAmplitudeX() const { return amplitudeX; }
    float waveAmplitudeY() const { return amplitudeY; }
    std::int32_t waveCurve() const { return curve; }
};

class UIItem_WheelTrim : public UIItem_Sprite {
public:
    void setData(UIItem* parent, Zizuz::PRendering::PTexture2D* texture, float speed, float u, float v, float width,
                 float height, float scale, float originX, float originY);
    void setDataCentred(UIItem* parent, Zizuz::PRendering::PTexture2D* texture, float speed, float u, float v,
                        float width, float height, float scale, float originX, float originY, float centreX,
                        float centreY, float centreRadius);

    bool update(float dt) override;
    // Turns about the texture's centre.
    void render() override;
    // The owner's draw of a centred trim: turns about (centreX + centreRadius,
    // centreY + centreRadius).
    void draw();

    Zizuz::PRendering::PTexture2D* wheelTexture = nullptr;
    float angle = 0.0f;
    float speed = 0.0f;
    float imageU = 0.0f, imageV = 0.0f;
    float windowWidth = 0.0f, windowHeight = 0.0f;
    float quadScale = 1.0f;
    float originX = 0.0f, originY = 0.0f;
    float centreX = 0.0f, centreY = 0.0f, centreRadius = 0.0f;
    // The turn's speed, the quad's scale and the hub's offset under the
    // menus' names.
    float wheelSpeed() const { return speed; }
    float wheelScale() const { return quadScale; }
    float hubOffset() const { return centreRadius; }

private:
    void drawAbout(float hubX, float hubY);
};
