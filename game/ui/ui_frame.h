// Stretchable image widgets: the nine-cell frame held as a 16-vertex mesh
// (the widget pointer hit tests ask), and the horizontal, vertical and
// multi-segment bars drawn immediately each frame.
#pragma once

#include <cstdint>

#include "game/ui/ui_sprite.h"

class UIItem_Frame : public UIItem_Sprite {
public:
    // Flag bit of the frames that answer hit tests.
    static constexpr std::uint32_t kHitTest = 0x2;

    static UIItem_Frame* create(UIItem* parent, std::int16_t width, std::int16_t height, std::int16_t imageU,
                                std::int16_t imageV, std::int16_t left, std::int16_t right, std::int16_t top,
                                std::int16_t bottom, std::int16_t centreWidth, std::int16_t centreHeight,
                                Zizuz::PRendering::PTexture2D* texture, bool fitInside);
    static UIItem_Frame* createUniform(UIItem* parent, std::int16_t width, std::int16_t height, std::int16_t imageU,
                                       std::int16_t imageV, std::int16_t side, std::int16_t topBottom,
                                       std::int16_t centreWidth, std::int16_t centreHeight,
                                       Zizuz::PRendering::PTexture2D* texture, bool fitInside);

    // Stores every value, sets the cursor rectangle and size to the frame's
    // and builds the mesh (replacing it after the first time). A null
    // texture is logged and builds no mesh.
    void setMeshData(std::int32_t width, std::int32_t height, std::int32_t u, std::int32_t v, std::int32_t left,
                     std::int32_t right, std::int32_t top, std::int32_t bottom, std::int32_t centreWidth,
                     std::int32_t centreHeight, Zizuz::PRendering::PTexture2D* texture, bool fitInside);
    void setFrame(std::int32_t width, std::int32_t height, std::int32_t u, std::int32_t v, std::int32_t side,
                  std::int32_t topBottom, std::int32_t centreWidth, std::int32_t centreHeight,
                  Zizuz::PRendering::PTexture2D* texture, bool fitInside);

    // Drawn as the sprite widget draws (its hidden checks are the frame's).
    bool update(float dt) override;
    bool hitTest(const UIPointerState& pointer) const override;

    Zizuz::PRendering::PTexture2D* frameTexture = nullptr;
    std::int16_t frameWidth = 0, frameHeight = 0;
    std::int16_t imageU = 0, imageV = 0;
    std::int16_t leftWidth = 0, rightWidth = 0, topHeight = 0, bottomHeight = 0;
    std::int16_t centreWidth = 0, centreHeight = 0;
    std::uint8_t fitInside = 0;
    // The mesh parameters under the mesh builder's names.
    std::int16_t borderLeft() const { return leftWidth; }
    std::int16_t borderRight() const { return rightWidth; }
    std::int16_t borderTop() const { return topHeight; }
    std::int16_t borderBottom() const { return bottomHeight; }
    bool bordersInside() const { return fitInside != 0; }
};

class UIItem_Line : public UIItem {
public:
    static UIItem_Line* create(UIItem* parent, float width, float height, float imageU, float imageV,
                               std::int16_t left, std::int16_t centre, std::int16_t right,
                               Zizuz::PRendering::PTexture2D* texture);
    void setData(float width, float height, float u, float v, std::int16_t left, std::int16_t centre,
                 std::int16_t right, Zizuz::PRendering::PTexture2D* texture);
    void setWidth(float width, float duration, std::int32_t curve);
    float getWidth() const { return size.current.getX(); }
    float getTargetWidth() const { return size.target.getX(); }
    void render() override;

    Zizuz::PRendering::PTexture2D* lineTexture = nullptr;
    float imageU = 0.0f, imageV = 0.0f;
    float texelHeight = 0.0f;
    std::int16_t leftWidth = 0, centreWidth = 0, rightWidth = -1;
    std::uint8_t shrinkCaps = 0;
};

class UIItem_LineV : public UIItem {
public:
    // The class's factory.
    static UIItem_LineV* setData(UIItem* parent, float width, float height, float imageU, float imageV,
                                 std::int16_t cap, std::int16_t centre, Zizuz::PRendering::PTexture2D* texture);
    void setHeight(float height, float duration, std::int32_t curve);
    void render() override;

    float imageU = 0.0f, imageV = 0.0f;
    std::int16_t capHeight = 0, centreHeight = 0;
    std::uint8_t shrinkCaps = 0;
    Zizuz::PRendering::PTexture2D* lineTexture = nullptr;
};

class UIItem_LineMulti : public UIItem {
public:
    static constexpr std::uint32_t kMaxSegments = 6;
    // The header line of the full-screen menus: five segments of the
    // sheet's 160-texel band from row 2, shown; null when it cannot be made.
    static UIItem_LineMulti* createHeaderLine(UIItem* parent, Zizuz::PRendering::PTexture2D* texture);
    // Ignored once six segments are there.
    void addSegment(float u, float texelWidth, float width);
    void render() override;

    Zizuz::PRendering::PTexture2D* lineTexture = nullptr;
    std::uint8_t segmentCount = 0;
    float imageV = 0.0f, texelHeight = 0.0f;
    float segmentU[kMaxSegments] = {};
    float segmentTexelWidth[kMaxSegments] = {};
    float segmentWidth[kMaxSegments] = {};
};
