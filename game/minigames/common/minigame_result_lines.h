// The lines of the mini-game result screen: a base that keeps the widgets a
// line is made of in its own list (updated and drawn in order), the score
// line with a label or icon, a value text and an optional count-up, and the
// separator bar. Each line and each of its widgets draws in 3D through its
// own placement record.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/ui/ui_item.h"

class UIItem_Line;
class UIItem_Sprite;
class UIItem_Text;

namespace Zizuz::PRendering {
class PTexture2D;
}

// Gives the widget a placement record when it has none and draws it with
// the record's matrix.
void giveResultHolder3D(UIItem* item);

class UIItem_MgResultScoreElementBase : public UIItem {
public:
    static constexpr std::int32_t kKindBase = 0;
    static constexpr std::int32_t kKindScore = 1;
    static constexpr std::int32_t kKindSeparator = 2;
    // The width of every line and of the label column's right edge.
    static constexpr float kLineWidth = 652.0f;
    static constexpr float kLineHeight = 28.0f;

    UIItem_MgResultScoreElementBase(std::int32_t id, UIItem* parentItem);
    // The derived lines delete their widgets by their own references.
    ~UIItem_MgResultScoreElementBase() override = default;

    // The widget's own update, then each widget of the own list.
    bool update(float dt) override;
    void render() override;

    virtual void unusedSlot() {}
    virtual void startCount(float duration) { (void)duration; }
    virtual bool isCounting() const { return false; }
    virtual std::int32_t getTarget() const { return 0; }
    virtual void setLength(float width) { (void)width; }

    // Appends a widget to the own list (null is ignored).
    void addOwnItem(UIItem* item);

    std::int32_t lineId = 0;
    std::int32_t lineKind = kKindBase;
    UIItem* ownItems = nullptr;
};

class UIItem_MgResultScoreElement : public UIItem_MgResultScoreElementBase {
public:
    static constexpr float kLabelRight = 250.0f;
    static constexpr float kDefaultValueX = 280.0f;

    UIItem_MgResultScoreElement(std::int32_t id, UIItem* parentItem);
    ~UIItem_MgResultScoreElement() override;

    // The label wrapped in the screen's text image ("#1000g" ... "#0g").
    void setLabel(const char* text);
    void setValueText(const char* text);
    // The image of an icon line: the texel rectangle of the texture.
    void setIcon(Zizuz::PRendering::PTexture2D* texture, float left, float top, float right, float bottom);
    void startCount(float duration) override;
    bool isCounting() const override { return counter.elapsed != counter.duration; }
    std::int32_t getTarget() const override { return targetValue; }
    // 652 x 28 at once.
    void resetSize();
    bool update(float dt) override;

    UIItem_Sprite* icon = nullptr;
    UIItem_Text* label = nullptr;
    UIItem_Text* valueText = nullptr;
    LerpedValue<std::int32_t> counter;
    std::int32_t startValue = -1;
    std::int32_t targetValue = -1;
    // -1 means 280.
    float valueX = 0.0f;

private:
    UIItem_Text* makeText(const char* text, float fontSize);
};

class UIItem_MgResultScoreElementLine : public UIItem_MgResultScoreElementBase {
public:
    // The bar: 448 x 16 from (0, 304) of the screen's image, caps and middle
    // 224 texels each.
    UIItem_MgResultScoreElementLine(std::int32_t id, UIItem* parentItem, Zizuz::PRendering::PTexture2D* texture);
    ~UIItem_MgResultScoreElementLine() override;
    void setLength(float width) override;

    UIItem_Line* line = nullptr;
};
