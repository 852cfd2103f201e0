// The scrolling list of the endless dungeon's reward menu: one row of
// widgets for every row of the reward catalogue, shown seven at a time in
// the order the catalogue rules give (upgrades on offer, items, upgrades at
// their maximum), the cursor row highlighted, a price on each row, a badge
// on the maxed ones and a scroll bar. The menu owns it, moves its cursor and
// asks it for levels and prices.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/tables/inf_rf_table.h"
#include "game/ui/ui_item.h"

class UIItem_Num;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIItem_Text;

namespace Zizuz::PRendering {
class PTexture2D;
}

// Every row of the catalogue, its strings copied, for one list build.
void copyInfRFRows(Zizuz::PArray<InfRFTable::InfRFData>& out);

// The text table's line; "" without it.
const char* infRFText(std::int32_t id);

// What a purchase changes; the currency is the party's item 303.
// An item row: one of its item given, the price paid, its purchase counted
// (not past 15).
void buyInfRFItem(const InfRFTable::InfRFData& row, std::uint16_t price);
void payInfRFPrice(std::uint16_t price);
// The upgrade's work value up by one. With followUps (an upgrade confirmed
// after its presentation) the party upgrade (work 49) takes the current
// roster team's first member not yet in the Infinity party into both
// Infinity lists, and the system script's camp-join and mini-game flag
// functions run.
void raiseInfRFUpgrade(const InfRFTable::InfRFData& row, bool followUps);

class UIItem_InfRFList : public UIItem {
public:
    static constexpr std::int16_t kVisibleRows = 7;
    static constexpr float kRowHeight = 109.0f;
    static constexpr float kRowX = 196.0f;
    static constexpr float kRowY = 211.0f;
    static constexpr std::uint16_t kUnderCursor = 0xFFFF;
    static constexpr std::uint16_t kNoPrice = 0xFFFF;
    static constexpr std::uint16_t kItemKind = 3;
    // The reward currency and the work values the rules read.
    static constexpr std::uint16_t kCurrencyItem = 303;
    static constexpr std::uint32_t kSeenCountWork = 126;
    // The upgrade whose steps each bring one more member into the party.
    static constexpr std::int32_t kPartySizeWork = 49;

    struct Rect {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };

    UIItem_InfRFList() = default;
    ~UIItem_InfRFList() override;
    UIItem_InfRFList(const UIItem_InfRFList&) = delete;
    UIItem_InfRFList& operator=(const UIItem_InfRFList&) = delete;

    // Builds a row of widgets for every catalogue row and the first order.
    static UIItem_InfRFList* create(UIItem* parent, Zizuz::PRendering::PTexture2D* texture);
    void release();

    // ---- The catalogue rules ----
    // The level of the row (kUnderCursor: the entry under the cursor): 0 for
    // an item, 1 at the base value, k + 2 at values[k], else 0.
    std::uint16_t getLevel(std::uint16_t id) const;
    // The price of the row's next purchase; kNoPrice when it cannot be bought.
    std::uint16_t getPrice(std::uint16_t id) const;
    // The order of the entries: the upgrades on offer, the items their
    // bought steps allow and the maxed upgrades, each sorted by its key. With
    // keepCursorEntry false the entry under the cursor that just reached its
    // maximum stays where it is, marked.
    void rebuild(bool keepCursorEntry);
    // The icon cell of a kind in the menu texture; all zeros above 9.
    static Rect getKindIconRect(std::uint16_t kind);

    // ---- The cursor (the menu passes whether the direction was freshly
    // pressed; nothing moves while a scroll runs) ----
    void cursorUp(bool fresh);
    void cursorDown(bool fresh);
    void pageUp(bool fresh);
    void pageDown(bool fresh);
    // The reward under the cursor; kUnderCursor for an empty list.
    std::uint16_t currentId() const;
    bool isMaxed(std::int32_t entry) const {
        return entry >= 0 && static_cast<std::uint32_t>(entry) < marks.count() && marks[entry] != 0;
    }

    Vector2 getCursorPosition() const override;
    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* texture = nullptr;
    UIItem* container = nullptr;
    UIItem_Sprite* cursor = nullptr;
    // One row of widgets for every catalogue row; the j-th row shows the
    // j-th entry of the order.
    Zizuz::PArray<UIItem_Sprite*> rowBackgrounds;
    Zizuz::PArray<UIItem_Sprite2*> icons;
    Zizuz::PArray<UIItem_Text*> names;
    Zizuz::PArray<UIItem_Sprite2*> costFrames;
    Zizuz::PArray<UIItem_Num*> costNumbers;
    Zizuz::PArray<UIItem_Sprite*> badges;
    Zizuz::PArray<std::uint16_t> order;
    Zizuz::PArray<std::uint16_t> buildOrder;
    Zizuz::PArray<std::uint8_t> marks;
    std::int16_t count = 0;
    std::int16_t visibleRows = 0;
    std::int16_t top = 0;
    std::int16_t cursorRow = 0;
    std::int16_t prevTop = 0;
    std::uint8_t scrolling = 0;
    float scrollTime = 0.0f;
    float scrollT = 0.0f;
    std::uint8_t newEntries = 0;

private:
    // A move's common start and end: none while scrolling; a changed top
    // starts the scroll.
    bool beginMove();
    void endMove();
    void drawScrollBar();
    // The j-th row's icon, name and cost frame dressed for the reward.
    void dressRow(std::uint32_t j, const InfRFTable::InfRFData& row);
};
