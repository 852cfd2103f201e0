// The party's eight kinds of Shardel with their counts in a framed box: the
// camp menu's plain list, the shop's list with exchange rates, and the
// list with slot-opening costs.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_Frame;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_ShardelInfo : public UIItem {
public:
    static constexpr std::uint32_t kKinds = 8;
    // The costs view lists the first seven kinds.
    static constexpr std::uint32_t kCostKinds = 7;
    static constexpr float kRowHeight = 48.0f;
    static constexpr std::uint16_t kNoItem = 9999;
    // Board slot levels end at 4: no costs past it.
    static constexpr std::uint16_t kTopSlotLevel = 4;

    UIItem_ShardelInfo() = default;
    ~UIItem_ShardelInfo() override;

    // Layouts 0 (plain), 1 (rates), 2 (costs); any other builds a frame
    // without a mesh.
    static UIItem_ShardelInfo* create(UIItem* parent, Zizuz::PRendering::PTexture2D* sheet, std::int16_t layout);
    // The row text of a kind as the layout shows it (the costs view: the
    // count; the cost stands in a column of its own).
    void formatRow(std::uint32_t kind, char* out, std::uint32_t size) const;
    // Whether one of the eight rates has tenths.
    bool ratesHaveTenths() const;
    // The costs view's seven costs: of the quartz, else of the board slot's
    // next level (false at the top level or with nothing to cost).
    bool getCosts(std::uint16_t out[kCostKinds]) const;
    // The plates and rows of the layout.
    void drawRows();

    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* sheet = nullptr;
    UIItem_Frame* frame = nullptr;
    std::int16_t layout = 0;
    // Set by the owning menu: the rates (entries 1-8 for kinds 0-7, shown
    // to a tenth) while hasRates is set; the quartz whose shard costs show,
    // else the character and board slot whose next level's costs show.
    std::uint8_t hasRates = 0;
    const float* rates = nullptr;
    std::uint16_t costItem = kNoItem;
    std::int16_t costChr = -1;
    std::uint16_t costSlot = 0;
};
