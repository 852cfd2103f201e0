// The shop's small panels: the money and item box (how many of the item the
// party holds and wears, the money, medals or points the shop takes, and a
// price line above it), the recipes an ingredient goes into, and one item
// trade with its ingredients.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_Frame;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_VuveItemWindow : public UIItem {
public:
    static constexpr std::uint16_t kNoItem = 9999;

    UIItem_VuveItemWindow() = default;
    ~UIItem_VuveItemWindow() override;

    // Builds both frames under the window.
    void create();
    bool update(float dt) override;
    void render() override;
    void drawPrice();
    void releaseChildren();
    // The price of one item the price line shows in the current mode.
    std::int32_t unitPrice() const;
    // Stores the value; a new kind lays the window out for it at once (the
    // upper frame's size and the window's place) and marks it changed.
    void setMode(std::int16_t kind, std::int16_t value);

    UIItem_Frame* mainFrame = nullptr;
    // The upper frame.
    UIItem_Frame* priceFrame = nullptr;
    std::uint16_t item = kNoItem;
    std::int16_t quantity = 0;
    std::int16_t mode = 0;
    std::int16_t modeValue = 0;
    std::int16_t percent = 100;
    std::uint8_t changed = 0;
};

class UIItem_ShopRecipe : public UIItem {
public:
    static constexpr std::uint16_t kNoItem = 9999;
    static constexpr std::uint8_t kIngredient = 210;

    UIItem_ShopRecipe() = default;
    ~UIItem_ShopRecipe() override;

    void create();
    // The story routes the recipes are listed for.
    static std::uint32_t routeMask();
    bool update(float dt) override;
    void render() override;

    UIItem_Frame* frame = nullptr;
    std::uint16_t item = kNoItem;
};

class UIItem_Trade : public UIItem {
public:
    static constexpr std::int16_t kNoTrade = 9999;
    // Kind 18 finds its row by the product.
    static constexpr std::uint32_t kByProduct = 18;

    UIItem_Trade() = default;
    ~UIItem_Trade() override;

    void create(Zizuz::PRendering::PTexture2D* sheet);
    bool update(float dt) override;
    void render() override;
    void renderBody();

    Zizuz::PRendering::PTexture2D* sheet = nullptr;
    UIItem_Frame* frame = nullptr;
    std::uint32_t kind = 0;
    std::int16_t tradeId = kNoTrade;
    std::uint8_t spare = 0;
    // The character whose worn items the equipped counts are for.
    std::int16_t member = -1;
};
