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
    static constexpr float kRowHeight = 48.0f;

    UIItem_ShardelInfo() = default;
    ~UIItem_ShardelInfo() override;

    // Layouts 0 (plain), 1 (rates), 2 (costs); any other builds a frame
    // without a mesh.
    static UIItem_ShardelInfo* create(UIItem* parent, Zizuz::PRendering::PTexture2D* sheet, std::int16_t layout);
    // The row text of a kind as the layout shows it.
    void formatRow(std::uint32_t kind, char* out, std::uint32_t size) const;

    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* sheet = nullptr;
    UIItem_Frame* frame = nullptr;
    std::int16_t layout = 0;
    // Set by the owning menu: the rate of each kind in tenths, and the cost
    // of each kind (negative: none).
    const std::uint16_t* rates = nullptr;
    const std::int32_t* costs = nullptr;
    std::uint32_t rowValue = 0;
    std::int16_t rowIndex = 0;
};
