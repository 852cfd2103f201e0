// The item explanation window at the bottom centre of the field screen: an
// item's help text under a header with its category, opened with a message
// on the item the field marked, either shown at once (-489) or hidden until
// the player toggles it (-488), when actions 6 and 7 also step through the
// items it holds.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"
#include "game/camp/item_explain.h"
#include "game/missions/table_text_format.h"
#include "game/ui/ui_item.h"

class KX3App;

class UIItem_ItemExplainWindow : public UIItem, public ItemExplainView {
public:
    static constexpr std::uint16_t kNoItem = 9999;
    static constexpr float kMinWidth = 1100.0f;
    static constexpr float kHeight = 186.0f;
    static constexpr float kFadeTime = 0.2f;
    static constexpr std::uint32_t kTextCapacity = 1600;
    // Pad actions of the toggled mode.
    static constexpr std::uint32_t kToggleAction = 3;
    static constexpr std::uint32_t kNextAction = 7;
    static constexpr std::uint32_t kPreviousAction = 6;

    // Hidden, margins 30, text size 36, no items, mode -1, at (960, 540).
    UIItem_ItemExplainWindow();
    ~UIItem_ItemExplainWindow() override = default;

    void open(std::int16_t mode, std::uint16_t item) override;
    void close() override;
    bool isOpen() const override { return isOpenFlag != 0; }
    void updateWindow(float dt) override;
    void draw() override { render(); }
    // The fade of the window's colour to the alpha; the widget's own alpha
    // stays.
    void fadeTo(float alpha, float duration, std::int32_t curve) override;
    void render() override;
    // text := a newline and the item's help text (at most 1,599 bytes, with
    // a line when cut), measured: the width and height with the margins.
    void buildText(std::uint16_t item);
    void measureText();
    // The text id of an item category's header label; 0 for none.
    static std::int32_t categoryTextId(std::uint8_t category);

    Zizuz::PArray<std::uint16_t> items;
    std::uint32_t index = 0;
    std::int16_t mode = -1;
    std::uint8_t isOpenFlag = 0;
    std::uint8_t isClosing = 0;
    float targetAlpha = 0.0f;
    float marginLeft = 30.0f;
    float marginTop = 30.0f;
    float marginRight = 30.0f;
    float marginBottom = 30.0f;
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    BoundedText<kTextCapacity> text;
    float textSize = 36.0f;
    float windowX = 0.0f;
    float windowY = 0.0f;
    LerpedValue<Zizuz::Math::Vector4> fade;
};
