/*
 * Draws a panel that lists the held amount of each shardel kind, with extra figures that depend on
 * the layout. create builds the panel and its frame, and update and render pass through to that
 * frame before anything else is drawn. drawRows then places the heading plates and walks down the
 * rows, taking the amounts from formatRow. Layout 1 adds a rate to each amount, and layout 2 adds
 * a cost that getCosts works out. The amounts are read from the item manager at each draw, so the
 * panel keeps no copy that could go stale.
 */
#include "game/ui/ui_shardel_info.h"

#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/lumicore_tables.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"

using Zizuz::PRendering::PTexture2D;

UIItem_ShardelInfo::~UIItem_ShardelInfo() { delete frame; }

UIItem_ShardelInfo* UIItem_ShardelInfo::create(UIItem* parentItem, Zizuz::PRendering::PTexture2D* texture,
                                               std::int16_t kind) {
    UIItem_ShardelInfo* panel = new UIItem_ShardelInfo;
    if (panel == nullptr) {
        return nullptr;
    }
    panel->sheet = texture;
    panel->layout = kind;
    panel->frame = new UIItem_Frame;
    if (panel->frame != nullptr) {
        panel->frame->setParent(panel);
        panel->frame->addFlags(kParentAddColour);
        const struct {
            std::int16_t width, height;
        } sizes[3] = {{316, 448}, {326, 460}, {316, 420}};
        // Another layout leaves the frame without mesh or size, and render draws no rows for it.
        if (kind >= 0 && kind <= 2) {
            panel->frame->setMeshData(0, 0, 144, 144, 48, 48, 48, 48, 48, 48,
                                      UIServices::systemTexture(UIServices::kImageWindow1), true);
            panel->frame->sizeTo(sizes[kind].width, sizes[kind].height, 0.0f, 0);
        }
    }
    panel->setParent(parentItem);
    return panel;
}

namespace {

// A rate's whole part and its tenths, rounded.
void splitRate(float rate, int& whole, int& tenths) {
    // Rounding happens on the tenfold value before the split, so a carry reaches the whole part:
    // 0.96 becomes 10 and splits into 1 and 0, while 1.25 becomes 13 and splits into 1 and 3.
    const int scaled = static_cast<int>(std::lround(static_cast<double>(rate) * 10.0));
    whole = scaled / 10;
    tenths = scaled % 10;
}

}  // namespace

// One answer for the whole panel: a single rate with tenths switches every row to the longer form,
// so the columns stay aligned. The rate of a kind stands at kind + 1, so the array needs kKinds +
// 1 entries.
bool UIItem_ShardelInfo::ratesHaveTenths() const {
    if (hasRates == 0 || rates == nullptr) {
        return false;
    }
    for (std::uint32_t kind = 0; kind < kKinds; ++kind) {
        int whole = 0;
        int tenths = 0;
        splitRate(rates[kind + 1], whole, tenths);
        if (tenths != 0) {
            return true;
        }
    }
    return false;
}

// Without an application or item manager the count is 0. In layout 1 a count of 120 with a rate of
// 1.5 gives "  120( 1C5)", or "  120( 2)" for a rate of 2 when no kind has tenths. The other
// layouts get the bare count, padded to five places.
void UIItem_ShardelInfo::formatRow(std::uint32_t kind, char* out, std::uint32_t size) const {
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const int count = items != nullptr ? static_cast<int>(items->getShardel(kind)) : 0;
    if (layout == 1 && hasRates != 0 && rates != nullptr && kind < kKinds) {
        int whole = 0;
        int tenths = 0;
        splitRate(rates[kind + 1], whole, tenths);
        if (ratesHaveTenths()) {
            std::snprintf(out, size, "%5d(%2dC%1d)", count, whole, tenths);
        } else {
            std::snprintf(out, size, "%5d(%2d)", count, whole);
        }
        return;
    }
    std::snprintf(out, size, "%5d", count);
}

// False means there is no cost to show, either without an application or when the slot is already
// at its top level. True with zeros means that no cost was found or nothing was chosen. A set
// costItem takes precedence over the character and slot.
bool UIItem_ShardelInfo::getCosts(std::uint16_t out[kCostKinds]) const {
    const KX3App* app = getApp();
    for (std::uint32_t k = 0; k < kCostKinds; ++k) {
        out[k] = 0;
    }
    if (app == nullptr) {
        return false;
    }
    const GameDataTables& tables = app->getTables();
    if (costItem != kNoItem) {
        const QuartzCostTable::QuartzCostData* row = tables.quartzCost != nullptr ? tables.quartzCost->find(costItem) : nullptr;
        if (row != nullptr) {
            for (std::uint32_t k = 0; k < kCostKinds; ++k) {
                out[k] = row->values[k];
            }
        }
        return true;
    }
    const ItemManager* items = app->getItemManager();
    if (costChr < 0 || items == nullptr) {
        return true;
    }
    // The cost shown is that of the next level: a slot at level 3 asks for the costs of level 4.
    const std::uint32_t next =
        items->getQuartzSlotLevel(static_cast<std::uint32_t>(costChr), costSlot) + 1u;
    if (next > kTopSlotLevel) {
        return false;
    }
    std::uint16_t costs[8] = {};
    if (tables.slot != nullptr && tables.lumicoreLine != nullptr &&
        tables.slot->getSlotCost(static_cast<std::uint16_t>(costChr), static_cast<std::uint16_t>(next), costs,
                                 costSlot, -1, *tables.lumicoreLine) != nullptr) {
        for (std::uint32_t k = 0; k < kCostKinds; ++k) {
            out[k] = costs[k];
        }
    }
    return true;
}

bool UIItem_ShardelInfo::update(float dt) {
    // When the base update returns false, the frame is not updated either.
    if (!UIItem::update(dt)) {
        return false;
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    return true;
}

void UIItem_ShardelInfo::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    // The frame goes first so that the plates and rows lie on top of it.
    if (frame != nullptr) {
        frame->render();
    }
    if (frame == nullptr || frame->sprite == nullptr || layout < 0 || layout > 2) {
        return;
    }
    drawRows();
}

void UIItem_ShardelInfo::drawRows() {
    KX3App* app = getApp();
    PTexture2D* plates = UIServices::systemTexture(UIServices::kImageWindow5);
    PTexture2D* second = UIServices::systemTexture(UIServices::kImageWindow7);
    PTexture2D* digits = UIServices::systemTexture(UIServices::kImageWindow4);
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    const UIItem::WorldState& state = getWorldState();
    const Vector2 p = state.positionWithOffset();
    const float digitHeight = 24.0f * state.scale.getY();
    const auto text = [&](float x, float y, const char* line, const float* tint) {
        drawBitmapText(x, y, line, 0.0f, 904.0f, 40.0f, 56.0f, 26.0f, 0, digits, tint, add, 0, digitHeight, nullptr);
    };
    // a and b are the top left corner of the current row. The layouts below shift a, and the loop
    // moves b down after each row.
    float a = p.getX();
    float b = p.getY() + 56.0f;
    std::uint32_t kinds = kKinds;
    bool noCosts = false;
    std::uint16_t costs[kCostKinds] = {};
    switch (layout) {
    case 0:
        drawTexelQuad(plates, p.getX() + 10.0f, p.getY() + 43.0f, 272.0f, 8.0f, 560.0f, 664.0f, 272.0f, 8.0f, colour, add);
        drawTexelQuad(plates, p.getX() + 40.0f, p.getY() + 19.0f, 96.0f, 32.0f, 560.0f, 704.0f, 96.0f, 32.0f, colour, add);
        drawTexelQuad(plates, p.getX() + 18.0f, p.getY() + 368.0f, 280.0f, 8.0f, 552.0f, 648.0f, 280.0f, 8.0f, colour,
                      add);
        a += 50.0f;
        break;
    case 1:
        drawTexelQuad(second, p.getX() + 77.0f, p.getY() + 20.0f, 176.0f, 32.0f, 624.0f, 400.0f, 176.0f, 32.0f, colour,
                      add);
        // Without tenths the shorter rows stand further right.
        a += ratesHaveTenths() ? 30.0f : 48.0f;
        break;
    // render lets only layouts 0 to 2 through, so this is layout 2. It lists just the kinds that
    // can have a cost.
    default:
        drawTexelQuad(plates, p.getX() + 43.0f, p.getY() + 24.0f, 88.0f, 32.0f, 560.0f, 704.0f, 88.0f, 32.0f, colour, add);
        drawTexelQuad(plates, p.getX() + 208.0f, p.getY() + 24.0f, 96.0f, 32.0f, 560.0f, 736.0f, 96.0f, 32.0f, colour,
                      add);
        a += 22.0f;
        kinds = kCostKinds;
        noCosts = !getCosts(costs);
        break;
    }
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    for (std::uint32_t kind = 0; kind < kinds; ++kind) {
        if (app != nullptr) {
            float iconColour[4] = {colour[0], colour[1], colour[2], colour[3]};
            (void)app->drawIcon(87 + static_cast<std::int32_t>(kind), a, b, 48.0f, 48.0f, iconColour, 1.0f, add);
        }
        text(a + 50.0f, b + 12.0f, "*", colour);
        char line[32];
        formatRow(kind, line, sizeof line);
        switch (layout) {
        case 0:
            text(a + 108.0f, b + 12.0f, line, colour);
            // The wider step after kind 6 makes room for the strip drawn at 368. That row starts
            // at 56 + 6 * 44 = 320 and its icon ends at 368; the next row starts at 376, right
            // below the 8-high strip.
            b += kind == 6 ? 56.0f : 44.0f;
            break;
        case 1:
            text(a + 76.0f, b + 12.0f, line, colour);
            b += 48.0f;
            break;
        default: {
            text(a + 76.0f, b + 12.0f, line, colour);
            // The brackets are drawn apart from the cost, so they keep the panel's colour while
            // the number between them is tinted.
            text(a + 164.0f, b + 12.0f, "(    )", colour);
            const std::uint32_t count = items != nullptr ? items->getShardel(kind) : 0;
            const float* tint = colour;
            float shown[4] = {colour[0], colour[1], colour[2], colour[3]};
            if (noCosts) {
                std::snprintf(line, sizeof line, "%s", " ---");
            } else {
                std::snprintf(line, sizeof line, "%4d", static_cast<int>(costs[kind]));
                // A cost of 0 keeps the panel's colour. Otherwise the number turns reddish when
                // the held amount is too small and greenish when it suffices: with a cost of 8,
                // holding 5 gives red and holding 8 gives green. The alpha stays the panel's, so
                // the number fades with it.
                if (costs[kind] != 0) {
                    const bool short_ = count < costs[kind];
                    shown[0] = short_ ? 0.976f : 0.557f;
                    shown[1] = short_ ? 0.514f : 0.996f;
                    shown[2] = short_ ? 0.514f : 0.557f;
                    tint = shown;
                }
            }
            text(a + 181.0f, b + 12.0f, line, tint);
            b += 48.0f;
            break;
        }
        }
    }
}
