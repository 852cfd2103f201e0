// The list widget: a scrolling list menu of item-like rows (an icon, a name
// and a right-hand column chosen by a display mode) inside a widget tree,
// moving, fading and tinting with its parent, with tabs above it.
#pragma once

#include <cstdint>

#include "game/draw/windows/list_menu.h"
#include "game/ui/ui_tabs.h"

class UI_ListMenu : public ListMenu {
public:
    // Entry values at or above this show an empty row.
    static constexpr std::int64_t kLastItemId = 9998;

    UI_ListMenu() = default;
    ~UI_ListMenu() override;

    bool create(DrawList* list) override;
    void openList(std::int32_t x, std::int32_t y, std::int16_t flags, bool layout, std::int16_t rows,
                  bool withFrame);
    // Ignored while a scroll runs; a move that changes the top starts the
    // smooth scroll.
    void cursorUp() override;
    void cursorDown() override;
    void pageUp() override;
    void pageDown() override;
    // The window frame from the frame texture: corners of cornerWidth x
    // cornerHeight texels at (srcX, srcY) around a stretched middle of
    // middleSrcWidth x middleSrcHeight (a 512 x 512 texture assumed without
    // one).
    void buildFrame() override;
    // The grid buildFrame lays: column and row lines, their texel lines and
    // the texture size the texels are divided by.
    void frameGrid(float x[4], float y[4], float u[4], float v[4], float* imageW, float* imageH) const;
    void drawBack() override;
    void drawText() override;
    // The bar cut from the list's own cursor texture; without one, the
    // window image's bar as every list menu draws it.
    void drawCursor() override;
    void update(float dt) override;
    // Marks the item under the cursor seen (item ids up to 9998), then
    // raises that tab.
    void selectTab(std::int32_t index);
    // While the list shows items and is active, the entry under the cursor
    // names an item (its value, at most 9998): the item's seen mark is set.
    void markCursorItemSeen();
    // Fades the tab row's two arrows out (hide) or in over the duration.
    void fadeTabArrows(bool hide, float duration);

    // The share of a row's alpha at its top P: rows fade in above the first
    // visible row and out below the last.
    static float rowOpacity(float top, float rowHeight, std::int32_t rows);
    // The price column's colour: tinted red when the price is more than the
    // money.
    static void priceColour(std::uint32_t price, std::uint32_t money, float alpha, float out[4]);

    // The creator's layout values: the frame's source origin, corner size
    // and middle source size.
    std::int16_t srcX() const { return layout[0]; }
    std::int16_t srcY() const { return layout[1]; }
    std::int16_t cornerWidth() const { return layout[2]; }
    std::int16_t cornerHeight() const { return layout[3]; }
    std::int16_t middleSrcWidth() const { return layout[4]; }
    std::int16_t middleSrcHeight() const { return layout[5]; }

    Zizuz::PRendering::PTexture2D* frameTexture = nullptr;
    Zizuz::PRendering::PTexture2D* cursorTexture = nullptr;
    std::int16_t layout[6] = {};
    std::uint16_t displayMode = 0;
    std::int16_t dataKind = 0;
    std::uint16_t quantity = 1;
    Zizuz::PRendering::PTexture2D* gaugeTexture = nullptr;
    std::int16_t character = -1;
    std::int16_t orderCharacter = -1;
    std::uint8_t newMarks = 0;
    UI_TabMgr tabs;

private:
    template <typename Move>
    void moveCursor(Move move);
    void drawRow(const ListMenuEntry& entry, float x, float y, float alpha, float size);
};

class UIItem_List : public UIItem {
public:
    UIItem_List() = default;
    ~UIItem_List() override;

    // The frame is drawn from the frame texture, the cursor bar from the
    // cursor texture (null: the window image's bar, as every list menu).
    static UIItem_List* create(UIItem* parent, float contentWidth, float contentHeight, std::int16_t layout1,
                               std::int16_t layout2, std::int16_t layout3, std::int16_t layout4, std::int16_t layout5,
                               std::int16_t layout6, float x, float y, Zizuz::PRendering::PTexture2D* frameTexture,
                               Zizuz::PRendering::PTexture2D* cursorTexture, float alpha);
    // The row held to the visible rows and the top to 0 .. count - rows.
    void setCursor(std::int16_t row, std::int16_t top);
    Vector2 getCursorPosition() const override;
    const ListMenuEntry* getSelectedEntry() const { return menu.getEntry(menu.getCursorIndex()); }
    void markCursorItemSeen() { menu.markCursorItemSeen(); }
    bool update(float dt) override;
    void render() override;

    // What a shop's list shows beside its rows: the list kind, the price
    // column it draws (from the kind), the shop's price rate and id, and a
    // tag. The drawing reads the kind and the rate as its display mode and
    // price factor.
    struct ShopView {
        std::uint16_t listKind = 0;
        std::uint16_t priceColumn = 0;
        std::uint16_t rate = 0;
        std::uint16_t shopId = 0;
        std::int16_t tag = -1;
        std::uint16_t spare = 0;
    };
    static std::uint16_t priceColumnOf(std::uint16_t listKind);
    void setShopView(std::uint16_t listKind, std::uint16_t rate, std::uint16_t shopId, std::int16_t tag);

    UI_ListMenu menu;
    ShopView shopView;
    std::int32_t spareIndex = -1;
    std::int32_t spareValue = 0;
    float spareScale = 1.0f;
    UI_ListMenu& listMenu() { return menu; }
    const UI_ListMenu& listMenu() const { return menu; }
};
