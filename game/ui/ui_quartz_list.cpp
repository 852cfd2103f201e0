/*
 * Lists the nine cells of one character's board and moves a cursor over them: cells 0 and 1 sit in
 * the upper box, cells 2 to 8 in the lower one. create() builds the boxes and ornaments, setChr()
 * fills the parallel arrays boardSlots, slotTypes and slotLines, and the drawing reads them by
 * cell. The mode picks each row's text and the cell the cursor wraps to, and mode 1 adds the
 * footer. Levels, quartz and locks are asked of the ItemManager at each draw, but the arrays are
 * not, so a changed board needs a new setChr().
 */
#include "game/ui/ui_quartz_list.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/draw/draw_math.h"
#include "game/missions/item_row.h"
#include "game/missions/table_text_format.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_quad_list.h"
#include "game/ui/ui_services.h"

using Zizuz::PRendering::PTexture2D;

UIItem_QuartzList::~UIItem_QuartzList() { releaseChildren(); }

namespace {

// Builds both quads into one mesh, so a box's header is a single sprite. The two boxes differ only
// in secondRow, the sheet row of the 8-texel underline: 960 for the upper box, 992 for the lower.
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
    // The sheets are kept as plain pointers and releaseChildren() leaves them alone, so they have
    // to outlive the list.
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

// The ornaments were created on the frames, so they are deleted before them. The pointers are then
// cleared, which lets the destructor run this again after an earlier call.
void UIItem_QuartzList::releaseChildren() {
    delete upperOrnament;
    delete lowerOrnament;
    delete upperFrame;
    delete lowerFrame;
    upperOrnament = lowerOrnament = nullptr;
    upperFrame = lowerFrame = nullptr;
}

// Past cell 8 the cursor wraps to firstCell(): to 0 normally, to 2 in mode 1. Only the wrap looks
// at the mode, so a cursor in mode 1 is expected to stand on 2 or later already.
void UIItem_QuartzList::cursorDown() { cursor = cursor < kLastCell ? static_cast<std::int16_t>(cursor + 1) : firstCell(); }

void UIItem_QuartzList::cursorUp() {
    cursor = cursor > firstCell() ? static_cast<std::int16_t>(cursor - 1) : kLastCell;
}

void UIItem_QuartzList::cursorLeft() { cursor = firstCell(); }

void UIItem_QuartzList::cursorRight() { cursor = kLastCell; }

// Gives the middle of the cursor's row, 22 units inside its box. The cell number counts through
// both boxes, so the lower box needs its own offset: cell 2 gives 48 * 2 - 41 = 55 and cell 0
// gives 49, each plus half the row height (18 for 36). Without the needed box the list's own
// position is returned.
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
    // When the base update returns false, the boxes and ornaments are not advanced either.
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

void UIItem_QuartzList::setChr(std::int16_t chr) {
    charId = chr;
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    // For -1 the arrays keep their former content; drawRows() then skips the row texts because
    // charId is negative.
    if (chr != -1 && items != nullptr) {
        (void)items->getBoardSlotList(static_cast<std::uint32_t>(chr), boardSlots, slotTypes, slotLines);
    }
}

void UIItem_QuartzList::drawRows() {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr || upperFrame == nullptr || lowerFrame == nullptr) {
        return;
    }
    const float listAlpha = getWorldAlpha(true);
    const float white[4] = {1.0f, 1.0f, 1.0f, listAlpha};
    const Vector2 core = upperFrame->getWorldPosition(true, true);
    const Vector2 board = lowerFrame->getWorldPosition(true, true);
    // The runs of one line joined by a bar, a cap and joints.
    for (std::uint32_t i = 2; i <= 8; ++i) {
        const std::int16_t line = slotLines[i];
        // A row without a line or without a slot takes no part in the line art. The loop starts at
        // 2 because the cores are not on a line, and that also keeps i - 1 inside the array.
        if (line < 0 || boardSlots[i] == 0xFFFF) {
            continue;
        }
        const float y = board.getY() + 48.0f * static_cast<float>(i);
        if (slotLines[i - 1] != line) {
            drawTexelQuad(sheetA, board.getX() + 22.0f, y - 43.0f, 96.0f, 32.0f, 1472.0f, 384.0f + 32.0f * line, 96.0f,
                          32.0f, white, nullptr);
            drawTexelQuad(sheetA, board.getX() + 110.0f, y - 43.0f, 32.0f, 32.0f, 1472.0f, 544.0f, 32.0f, 32.0f, white,
                          nullptr);
        }
        // A joint hangs 20 units below the bar's height and leads to the next row, so it needs
        // that row on the same line and filled. The test i < 8 comes first, as cell 9 does not
        // exist.
        if (i < 8 && slotLines[i + 1] == line && boardSlots[i + 1] != 0xFFFF) {
            drawTexelQuad(sheetA, board.getX() + 138.0f, y - 23.0f, 32.0f, 32.0f, 1504.0f, 544.0f, 32.0f, 32.0f, white,
                          nullptr);
        }
    }
    const auto chr = static_cast<std::uint32_t>(charId < 0 ? 0 : charId);
    // When set, this greys the text of every row, whatever the row's own state; the icons and the
    // level text keep their colours.
    const bool allGrey = charId >= 0 && app->check_menu_chr_flag(chr, 0x800000, -1);
    for (std::int16_t i = 0; i <= kLastCell; ++i) {
        const bool isCore = i <= 1;
        UIItem_Frame* box = isCore ? upperFrame : lowerFrame;
        const Vector2 at = isCore ? core : board;
        const float textX = isCore ? at.getX() + 45.0f : at.getX() + 135.0f;
        // Cell 2 is the first row of the lower box: 48 * 2 - 49 = 47 below its top, close to the
        // 45 of cell 0 in the upper box.
        const float textY = isCore ? at.getY() + 45.0f + 48.0f * i : at.getY() - 49.0f + 48.0f * i;
        const float cursorX = at.getX() + 45.0f;
        const float rowAlpha = box->getWorldAlpha(true);
        // The highlight comes before the empty-row test below, so the cursor stays visible on a
        // row without a slot, and before the text, so it lies behind it.
        if (i == cursor) {
            // The highlight pulses between half and full alpha.
            const double time = app->getPlayTime();
            const float pulseAlpha = std::clamp(DrawMath::pulse(static_cast<float>(time)) + 0.5f, 0.0f, 1.0f);
            const float bar[4] = {1.0f, 1.0f, 1.0f, pulseAlpha * rowAlpha};
            UIDraw::threeSlice(sheetB, cursorX - 30.0f, textY + 3.0f, upperFrame->getSize().getX() + 5.0f, 48.0f,
                               0.0f, 288.0f, 48.0f, 48.0f, 48.0f, bar, nullptr, 36.0f, 1.0f, 0);
        }
        // A board row naming no slot of the nine (damaged data) stays empty
        // rather than asking for its lock every frame.
        const std::uint16_t slot = boardSlots[i];
        if (slot > 8 || charId < 0) {
            continue;
        }
        // Cores count as type 0 whatever slotTypes holds, which gives them empty icon 71 and no
        // type icon at the right.
        const std::int16_t type = isCore ? 0 : slotTypes[i];
        const std::uint16_t level = items->getQuartzSlotLevel(chr, slot);
        // Levels 0 and 1 share icon 224; from 2 on each level has its own, so level 3 gives 226.
        const int levelIcon = level < 2 ? 224 : level + 223;
        // A board slot of type 3 gives 3 + 55 = 58 here and 3 + 39 = 42 for the icon at the row's
        // right end.
        const int emptyIcon = type == 0 ? 71 : type + 55;
        const char* tag = items->checkQuartzLock(chr, slot) ? "#974c" : "#999c";
        char text[256] = {};
        char levelText[16] = {};
        bool grey = false;
        if (mode == 0) {
            if (level != 0) {
                const std::uint16_t quartz = items->getQuartz(chr, slot);
                const ItemData* row = quartz != KX3App::kNoItem ? items->getItemData(quartz) : nullptr;
                // An opened slot with no quartz, or with one that has no item data, shows just its
                // empty icon in grey. Cores use icon 55 here; their 71 appears only in the level
                // view.
                if (row == nullptr) {
                    if (isCore) {
                        std::snprintf(text, sizeof text, "#%dI", 55);
                    } else {
                        std::snprintf(text, sizeof text, "#%dI#30X", emptyIcon);
                    }
                    grey = true;
                } else {
                    const int icon = items->getItemIconId(ItemRow::category(*row), row);
                    // Both formats take the same three arguments in the same order, so a change to
                    // one must keep to that. The lock tag is put only on rows that name a quartz.
                    std::snprintf(text, sizeof text, isCore ? "%s#%dI%s" : "%s#%dI#30X%s", tag, icon,
                                  row->action.name.text());
                    if (isCore) {
                        std::snprintf(levelText, sizeof levelText, "Lv.%2d",
                                      static_cast<int>(items->getMasterQuartzLevel(quartz)));
                    }
                }
            } else {
                std::snprintf(text, sizeof text, "%s", getSystemText(189));
                grey = true;
            }
        } else if (level == 0) {
            // A slot at level 0 is white only if it can be opened now; otherwise it gets icon 72
            // and grey text.
            if (items->isQuartzSlotOpenable(chr, slot)) {
                std::snprintf(text, sizeof text, "%s", getSystemText(409));
            } else {
                std::snprintf(text, sizeof text, "#%dI#30X%s", 72, getSystemText(405));
                grey = true;
            }
        } else {
            PieceText shown;
            // Levels 1 to 3 go as a number into system text 403, which serves as the format; from
            // level 4 on the fixed text 402 is shown instead.
            if (level < 4) {
                shown.appendf(getSystemText(403), static_cast<int>(level));
            } else {
                shown.append(getSystemText(402));
            }
            std::snprintf(text, sizeof text, "#%dI#30X%s", emptyIcon, shown.c_str());
        }
        const std::uint32_t colour = grey || allGrey ? 0xFF808080u : 0xFFFFFFFFu;
        UIDraw::text(textX, textY + 4.0f, text, colour, rowAlpha, static_cast<float>(rowHeight), 1.0f);
        // Filled only for a core holding a quartz in mode 0, so the other rows draw nothing here.
        if (levelText[0] != '\0') {
            UIDraw::text(textX + 400.0f, textY + 4.0f, levelText, 0xFFFFFFFFu, rowAlpha,
                         static_cast<float>(rowHeight - 2), 1.0f, 0xFF000000u);
        }
        float iconColour[4] = {1.0f, 1.0f, 1.0f, rowAlpha};
        if (!isCore) {
            (void)app->drawIcon(levelIcon, textX + 24.0f, textY - 2.0f, 48.0f, 48.0f, iconColour, 1.0f);
        }
        if (type > 0) {
            (void)app->drawIcon(type + 39, textX + 429.0f, textY - 2.0f, 48.0f, 48.0f, iconColour, 1.0f);
        }
    }
}

void UIItem_QuartzList::drawLevelFooter() {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr) {
        return;
    }
    const UIItem::WorldState& state = getWorldState();
    // The panel starts 580 units down, below the lower box, which ends at 170 + 332 = 502.
    const Vector2 p = state.positionWithOffset();
    const float alpha = getWorldAlpha(true);
    const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    drawNineSlice(UIServices::systemTexture(UIServices::kImageWindow1), p.getX(), p.getY() + 580.0f, 385.0f, 95.0f,
                  144.0f, 144.0f, 36.0f, 36.0f, 36.0f, 23.0f, white, nullptr);
    UIDraw::text(p.getX() + 27.0f, p.getY() + 608.0f, getSystemText(406), 0xFFFFFFFFu, alpha, 40.0f, 1.0f);
    const auto chr = static_cast<std::uint32_t>(charId < 0 ? 0 : charId);
    const KX3App::CharacterStatus* status = charId >= 0 ? app->getCharacterStatus(chr) : nullptr;
    const int ep = status != nullptr ? status->ep : 0;
    char number[16];
    // Padding to four characters keeps the digits right-aligned: 85 becomes two blanks and 85. The
    // result of the next level is padded the same way.
    std::snprintf(number, sizeof number, "%4d", ep);
    PTexture2D* digits = UIServices::systemTexture(UIServices::kImageWindow4);
    const float height = 36.0f * state.scale.getY();
    drawBitmapText(p.getX() + 102.0f, p.getY() + 609.0f, number, 0.0f, 904.0f, 40.0f, 56.0f, 26.0f, 0, digits, white,
                   nullptr, 0, height, nullptr);
    // An out-of-range cursor and an empty row both end as 0xFFFF, which the slot <= 8 tests below
    // turn into level 0 and an added value of 0.
    const std::uint16_t slot = cursor >= 0 && cursor <= kLastCell ? boardSlots[cursor] : 0xFFFF;
    const std::uint16_t level = slot <= 8 && charId >= 0 ? items->getQuartzSlotLevel(chr, slot) : 0;
    // Level 4 has no next level to show: the label is dimmed and grey dashes replace the number.
    const bool top = level >= 4;
    UIDraw::text(p.getX() + 217.0f, p.getY() + 608.0f, getSystemText(407), top ? 0x7F7F7F7Fu : 0xFFFFFFFFu, alpha,
                 40.0f, 1.0f);
    if (!top) {
        // The second number is the EP plus the slot value of the next level: with 120 EP, a slot
        // at level 2 and a value of 30 for level 3, it reads 150. On an empty row it equals the
        // first number.
        std::snprintf(number, sizeof number, "%4d",
                      ep + static_cast<int>(slot <= 8 ? items->getSlotValue(chr, slot, static_cast<std::uint16_t>(level + 1)) : 0));
        drawBitmapText(p.getX() + 252.0f, p.getY() + 609.0f, number, 0.0f, 904.0f, 40.0f, 56.0f, 26.0f, 0, digits,
                       white, nullptr, 0, height, nullptr);
    } else {
        const float grey[4] = {0.5f, 0.5f, 0.5f, alpha};
        drawBitmapText(p.getX() + 252.0f, p.getY() + 609.0f, " ---", 0.0f, 904.0f, 40.0f, 56.0f, 26.0f, 0, digits, grey,
                       nullptr, 0, height, nullptr);
    }
}

void UIItem_QuartzList::render() {
    if (isUIItemHidden(this) || getWorldAlpha(true) <= 0.0f) {
        return;
    }
    // The boxes are drawn first, then their ornaments, and the rows after both, since later
    // drawing covers earlier.
    for (UIItem* child : {static_cast<UIItem*>(upperFrame), static_cast<UIItem*>(lowerFrame),
                          static_cast<UIItem*>(upperOrnament), static_cast<UIItem*>(lowerOrnament)}) {
        if (child != nullptr) {
            child->render();
        }
    }
    drawRows();
    if (mode == 1) {
        drawLevelFooter();
    }
}
