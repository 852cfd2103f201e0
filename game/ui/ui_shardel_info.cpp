#include "game/ui/ui_shardel_info.h"

#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_services.h"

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
        if (kind >= 0 && kind <= 2) {
            panel->frame->setMeshData(0, 0, 144, 144, 48, 48, 48, 48, 48, 48,
                                      UIServices::systemTexture(UIServices::kImageWindow1), true);
            panel->frame->sizeTo(sizes[kind].width, sizes[kind].height, 0.0f, 0);
        }
    }
    panel->setParent(parentItem);
    return panel;
}

void UIItem_ShardelInfo::formatRow(std::uint32_t kind, char* out, std::uint32_t size) const {
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const int count = items != nullptr ? static_cast<int>(items->getShardel(kind)) : 0;
    if (layout == 1 && rates != nullptr) {
        const std::uint32_t rate = rates[kind];
        if (rate % 10 != 0) {
            std::snprintf(out, size, "%5d(%2dC%1d)", count, static_cast<int>(rate / 10), static_cast<int>(rate % 10));
        } else {
            std::snprintf(out, size, "%5d(%2d)", count, static_cast<int>(rate / 10));
        }
        return;
    }
    if (layout == 2) {
        if (costs == nullptr) {
            std::snprintf(out, size, "%5d(    )", count);
        } else if (costs[kind] < 0) {
            std::snprintf(out, size, "%5d %s", count, " ---");
        } else {
            std::snprintf(out, size, "%5d %4d", count, static_cast<int>(costs[kind]));
        }
        return;
    }
    std::snprintf(out, size, "%5d", count);
}

bool UIItem_ShardelInfo::update(float dt) {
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
    if (frame != nullptr) {
        frame->render();
    }
    if (frame == nullptr || frame->sprite == nullptr || layout < 0 || layout > 2) {
        return;
    }
    const UIItem::WorldState& state = frame->getWorldState();
    const Vector2 at = state.positionWithOffset();
    float colour[4];
    for (int k = 0; k < 4; ++k) {
        colour[k] = state.color[k];
    }
    // A row per kind: its icon cell from the sheet, then the count.
    for (std::uint32_t kind = 0; kind < kKinds; ++kind) {
        const float y = at.getY() + 36.0f + kRowHeight * static_cast<float>(kind);
        if (sheet != nullptr) {
            const float u = 48.0f * static_cast<float>(kind);
            const float tw = UIDraw::textureWidth(sheet);
            const float th = UIDraw::textureHeight(sheet);
            (void)UIDraw::textureRect(sheet, at.getX() + 28.0f, y, at.getX() + 76.0f, y + 48.0f, u / tw, 0.0f,
                                      (u + 48.0f) / tw, 48.0f / th, 0.0f, colour, nullptr, nullptr, 0);
        }
        char text[32];
        formatRow(kind, text, sizeof text);
        drawBitmapText(at.getX() + 84.0f, y + 8.0f, text, 0.0f, 904.0f, 40.0f, 56.0f, 26.0f, 0,
                       UIServices::systemTexture(UIServices::kImageWindow4), colour, nullptr, 1, 28.0f, nullptr);
    }
}
