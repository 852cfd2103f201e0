// The sprite widgets: a retained sprite kept in step with the widget's
// world state (optionally a quad in the 3D scene), a two-image sprite drawn
// immediately with eased image rectangles, a mask and a fading texture
// entry, and the corner sprite with its own six-vertex mesh.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIScript;
struct TextureEntry;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_Sprite : public UIItem {
public:
    // Flag bits of the 3D quad.
    static constexpr std::uint32_t kBillboard = 0x200;
    static constexpr std::uint32_t kConstantScreenSize = 0x400;

    UIItem_Sprite() = default;
    ~UIItem_Sprite() override;

    static UIItem_Sprite* create(UIItem* parent, float x1, float y1, float x2, float y2, float u1, float v1, float u2,
                                 float v2, float x, float y, Zizuz::PRendering::PTexture2D* texture, float alpha);
    static UIItem_Sprite* createInScript(UIScript* script, std::int32_t index, std::int32_t x1, std::int32_t y1,
                                         std::int32_t x2, std::int32_t y2, std::int32_t u1, std::int32_t v1,
                                         std::int32_t u2, std::int32_t v2, Zizuz::PRendering::PTexture2D* texture,
                                         std::int16_t priority, std::int16_t parentIndex);
    bool init(UIItem* parent, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
              Zizuz::PRendering::PTexture2D* texture);
    // A sprite whose mesh is the given triangle list (9 floats a vertex,
    // without indices), at (0, 0) with alpha 1; null when no sprite can be
    // made.
    static UIItem_Sprite* createMesh(UIItem* parent, const float* vertices, std::uint32_t vertexCount,
                                     Zizuz::PRendering::PTexture2D* texture);

    CustomSprite* getSprite() override { return sprite; }
    bool update(float dt) override;
    void render() override;

    CustomSprite* sprite = nullptr;

protected:
    // The sprite of format 4101, or false (none made).
    bool makeSprite();
    // The quad in the scene (flag 0x100).
    void render3DQuad();
};

// The rectangle in pixels with its texels divided by the texture's size.
int setQuadInt(CustomSprite* sprite, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, float u1,
               float v1, float u2, float v2, Zizuz::PRendering::PTexture2D* texture);

class UIItem_Sprite2 : public UIItem {
public:
    UIItem_Sprite2() = default;
    ~UIItem_Sprite2() override = default;

    static UIItem_Sprite2* create(UIItem* parent, float x1, float y1, float x2, float y2, float u1, float v1, float u2,
                                  float v2, float x, float y, Zizuz::PRendering::PTexture2D* texture, float alpha);
    static UIItem_Sprite2* createInScript(UIScript* script, std::int32_t index, std::int32_t x1, std::int32_t y1,
                                          std::int32_t x2, std::int32_t y2, std::int32_t u1, std::int32_t v1,
                                          std::int32_t u2, std::int32_t v2, Zizuz::PRendering::PTexture2D* texture,
                                          std::int16_t priority, std::int16_t parentIndex);
    bool init(UIItem* parent, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
              Zizuz::PRendering::PTexture2D* texture);

    virtual Vector4 getImageUv(std::int32_t index) const;
    virtual Vector4 getImageUvTarget(std::int32_t index) const;
    virtual Vector4 getImageBaseUv(std::int32_t index) const;
    virtual void animateImageUv(std::int32_t index, float u1, float v1, float u2, float v2, float duration,
                                std::int32_t curve);
    virtual void setImageBaseUv(std::int32_t index, const Vector4& rect);

    // Index 0 the main texture, 1 the mask; a null texture warns when asked.
    void setImage(std::int32_t index, Zizuz::PRendering::PTexture2D* texture, bool warn);
    void setCursorRect(float left, float top, float third, float bottom) override;
    bool update(float dt) override;
    void render() override;

    LerpedValue<Vector4> imageUv[2];
    Vector4 imageBaseUv[2] = {Vector4::zero(), Vector4::zero()};
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    Zizuz::PRendering::PTexture2D* maskTexture = nullptr;
    TextureEntry* textureEntry = nullptr;
    std::uint8_t uvNormalized = 0;
};

class UIItem_CornerSprite : public UIItem_Sprite {
public:
    static UIItem_CornerSprite* create(UIItem* parent, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                       std::int32_t y2, std::int32_t u1, std::int32_t v1, std::int32_t u2,
                                       std::int32_t v2, std::int16_t x, std::int16_t y,
                                       Zizuz::PRendering::PTexture2D* texture, float alpha);

    // The two triangles of the widget's rectangle, each vertex in its
    // corner's colour: top-left, top-right, bottom-left, bottom-right RGBA.
    void setCornerColors(const float* topLeft, const float* topRight, const float* bottomLeft,
                         const float* bottomRight);

    float texRect[4] = {};
    float cornerColors[4][4] = {};
};
