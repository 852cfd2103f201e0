#include "game/ui/ui_quartz_list.h"

#include <cstdio>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_quad_list.h"
#include "game/ui/ui_services.h"

using Zizuz::PRendering::PTexture2D;

UIItem_QuartzList::~UIItem_QuartzList() { releaseChildren(); }

namespace {

UIItem_Sprite* makeOrnament(UIItem* frame, float secondRow) {
    PTexture2D* texture = UIServices::systemTexture(UIServices::kImageWindow5);
    UIQuadList<2> quads(UIDraw::textureWidth(texture), UIDraw::textureHeight(texture));
    // The header plate, then its underline.
    (void)quads.add(0, -16, 272, 32, 560, 928, 832, 960);
    (void)quads.add(0, 16, 272, 8, 560, secondRow, 832, secondRow + 8);
    UIItem_Sprite* sprite = UIItem_Sprite::createMesh(frame, quads.vertices, quads.vertexCount(), texture);
    if (sprite != nullptr) {
        sprite->moveTo(18, 0, 0.0f, 0);
    }
    return sprite;
}

}  // namespace

UIItem_QuartzList* UIItem_QuartzList::create(UIItem* parentItem, PTexture2D* first, PTexture2D* second) {
    UIItem_QuartzList* list = new UIItem_QuartzList;
    if (list == nullptr) {
        return nullptr;
    }
    if (first == nullptr || second == nullptr) {
        Zizuz::logPrintf(1, "UIItem_QuartzList::create Texture not find\n");
    }
    list->sheetA = first;
    list->sheetB = second;
    PTexture2D* window1 = UIServices::systemTexture(UIServices::kImageWindow1);
    list->upperFrame = UIItem_Frame::create(list, 228, 172, 0, 0, 36, 36, 36, 36, 72, 72, window1, false);
    list->lowerFrame = UIItem_Frame::create(list, 228, 172, 0, 0, 36, 36, 36, 36, 72, 72, window1, false);
    if (list->upperFrame != nullptr) {
        list->upperFrame->addFlags(kParentAddColour);
        list->upperFrame->moveTo(0, 0, 0.0f, 0);
        list->upperFrame->sizeTo(555, 84, 0.0f, 0);
        list->upperOrnament = makeOrnament(list->upperFrame, 960);
    }
    if (list->lowerFrame != nullptr) {
        list->lowerFrame->addFlags(kParentAddColour);
        list->lowerFrame->moveTo(0, 170, 0.0f, 0);
        list->lowerFrame->sizeTo(555, 332, 0.0f, 0);
        list->lowerOrnament = makeOrnament(list->lowerFrame, 992);
    }
    list->rowHeight = 36;
    list->setParent(parentItem);
    return list;
}

void UIItem_QuartzList::releaseChildren() {
    delete upperOrnament;
    delete lowerOrnament;
    delete upperFrame;
    delete lowerFrame;
    upperOrnament = lowerOrnament = nullptr;
    upperFrame = lowerFrame = nullptr;
}

void UIItem_QuartzList::cursorDown() { cursor = cursor < kLastCell ? static_cast<std::int16_t>(cursor + 1) : firstCell(); }

void UIItem_QuartzList::cursorUp() {
    cursor = cursor > firstCell() ? static_cast<std::int16_t>(cursor - 1) : kLastCell;
}

void UIItem_QuartzList::cursorLeft() { cursor = firstCell(); }

void UIItem_QuartzList::cursorRight() { cursor = kLastCell; }

UIItem::Vector2 UIItem_QuartzList::getCursorPosition() const {
    const float half = static_cast<float>(rowHeight) / 2.0f;
    if (cursor <= 1) {
        if (upperFrame == nullptr) {
            return getTargetWorldPosition(true, true);
        }
        const Vector2 at = upperFrame->getTargetWorldPosition(true, true);
        return Vector2(at.getX() + 22.0f, at.getY() + static_cast<float>(cursor) * kRowPitch + 49.0f + half);
    }
    if (lowerFrame == nullptr) {
        return getTargetWorldPosition(true, true);
    }
    const Vector2 at = lowerFrame->getTargetWorldPosition(true, true);
    return Vector2(at.getX() + 22.0f, at.getY() + static_cast<float>(cursor) * kRowPitch - 41.0f + half);
}

bool UIItem_QuartzList::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem* child : {static_cast<UIItem*>(upperFrame), static_cast<UIItem*>(lowerFrame),
                          static_cast<UIItem*>(upperOrnament), static_cast<UIItem*>(lowerOrnament)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    return true;
}

void UIItem_QuartzList::drawRows() {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const float alpha = getWorldAlpha(true);
    for (std::int16_t cell = 0; cell <= kLastCell; ++cell) {
        UIItem_Frame* box = cell <= 1 ? upperFrame : lowerFrame;
        if (box == nullptr) {
            continue;
        }
        const Vector2 at = box->getWorldPosition(true, true);
        const float y = cell <= 1 ? at.getY() + 49.0f + kRowPitch * static_cast<float>(cell) - 16.0f
                                  : at.getY() + kRowPitch * static_cast<float>(cell) - 41.0f - 16.0f;
        const bool dim = mode == 1 && cell <= 1;
        const std::uint32_t colour = dim ? 0xFF808080u : (cell == cursor ? 0xFFFFE080u : 0xFFFFFFFFu);
        std::uint16_t quartz = KX3App::kNoItem;
        if (items != nullptr && charId >= 0) {
            quartz = items->getQuartz(static_cast<std::uint32_t>(charId), static_cast<std::uint32_t>(cell));
        }
        const ItemData* row = items != nullptr && quartz != KX3App::kNoItem ? items->getItemData(quartz) : nullptr;
        // Empty slots read text 189.
        const char* name = row != nullptr ? row->action.name.text() : getSystemText(189);
        (void)drawFittedText(at.getX() + 72.0f, y, name, colour, alpha, 32.0f, 330.0f);
        if (row != nullptr && cell <= 1) {
            char level[16];
            std::snprintf(level, sizeof level, "Lv.%2d", static_cast<int>(items->getMasterQuartzLevel(quartz)));
            UIDraw::text(at.getX() + 430.0f, y, level, colour, alpha, 32.0f, 1.0f);
        }
    }
}

void UIItem_QuartzList::drawDetail() {
    if (lowerFrame == nullptr) {
        return;
    }
    // The detail view names the element columns (texts 402-409).
    const Vector2 at = lowerFrame->getWorldPosition(true, true);
    const float alpha = getWorldAlpha(true);
    for (std::int32_t n = 0; n < 8; ++n) {
        UIDraw::text(at.getX() + 40.0f + 60.0f * static_cast<float>(n), at.getY() + 300.0f, getSystemText(402 + n),
                     0xFFFFFFFFu, alpha, 24.0f, 1.0f);
    }
}

void UIItem_QuartzList::render() {
    if (isUIItemHidden(this) || getWorldAlpha(true) <= 0.0f) {
        return;
    }
    for (UIItem* child : {static_cast<UIItem*>(upperFrame), static_cast<UIItem*>(lowerFrame),
                          static_cast<UIItem*>(upperOrnament), static_cast<UIItem*>(lowerOrnament)}) {
        if (child != nullptr) {
            child->render();
        }
    }
    drawRows();
    if (mode == 1) {
        drawDetail();
    }
}
