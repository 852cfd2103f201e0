/*
 * Runs the item explanation window from opening to the end of its fade-out. open resolves the
 * item, fills the items list and starts the fade; updateWindow handles the pad, advances the fade
 * and ends a close; render draws the frame, the category label and the help text of the current
 * item. The alpha of fade decides what is seen, while isOpenFlag decides whether the window exists
 * at all, so a toggled window can be open and invisible. updateWindow has to keep running after
 * close, or the window never counts as closed.
 */
#include "game/menu/hud/ui_item_item_explain.h"

#include <algorithm>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/three_slice.h"
#include "game/menu/hud/hud_images.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_panel_draw.h"

namespace {

using Zizuz::Math::Vector4;

constexpr float kWindowTop = 650.0f;

// One range of item categories, both ends included, and the text id of its label.
struct CategoryText {
    std::uint8_t first;
    std::uint8_t last;
    std::int32_t textId;
};
constexpr CategoryText kCategoryTexts[] = {
    {150, 150, 335}, {192, 192, 336}, {190, 191, 337}, {193, 195, 338}, {200, 200, 339}, {201, 201, 340},
    {210, 210, 341}, {132, 133, 342}, {129, 129, 343}, {130, 130, 344}, {135, 137, 344}, {141, 141, 344},
    {198, 198, 345}, {220, 220, 346}, {221, 221, 347}, {222, 222, 348}, {140, 140, 349},
};

bool isShardel(std::uint16_t id) { return id >= 310 && id <= 318; }

// Compares without regard to case: setting bit 0x20 turns 'N' into 'n', so "NULL_A" matches too.
// The test for the terminator ends the loop before it could read past a short name.
bool startsWithNull(const char* name) {
    static constexpr char kNull[] = "null";
    if (name == nullptr) {
        return false;
    }
    for (std::size_t n = 0; n < 4; ++n) {
        const char c = name[n];
        if (c == '\0' || (c | 0x20) != kNull[n]) {
            return false;
        }
    }
    return true;
}

}  // namespace

UIItem_ItemExplainWindow::UIItem_ItemExplainWindow() {
    hide();
    moveTo(960.0f, 540.0f, 0.0f, 0);
    fade.set(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0);
}

// The first matching row wins. Category 136 falls in the row 135 to 137 and gives 344.
std::int32_t UIItem_ItemExplainWindow::categoryTextId(std::uint8_t category) {
    for (const CategoryText& row : kCategoryTexts) {
        if (category >= row.first && category <= row.last) {
            return row.textId;
        }
    }
    return 0;
}

// The leading newline moves the help text down one line. Without an item manager the text is that
// newline alone.
void UIItem_ItemExplainWindow::buildText(std::uint16_t item) {
    text.clear();
    text.append("\n");
    KX3App* app = getApp();
    const ItemManager* manager = app != nullptr ? app->getItemManager() : nullptr;
    if (manager != nullptr) {
        ComposedText help;
        manager->getItemHelpStr(item, 0, &help);
        text.append(help.c_str());
        // The 1 counts the newline, so a smaller total means that append had to cut the help text.
        if (text.size() < 1 + help.size()) {
            frameworkLog(1, "UIItem_ItemExplain: the help text of item %d is cut to %u bytes\n",
                         static_cast<int>(item), static_cast<unsigned>(text.size()));
        }
    }
    measureText();
}

// Without an app the measured size counts as 0 and only the margins remain, 60 by 60 with the
// default ones.
void UIItem_ItemExplainWindow::measureText() {
    float width = 0.0f;
    float height = 0.0f;
    if (KX3App* app = getApp()) {
        app->measureText(text.c_str(), textSize, 0, &width, &height);
    }
    textWidth = width + marginLeft + marginRight;
    textHeight = height + marginTop + marginBottom;
}

void UIItem_ItemExplainWindow::open(std::int16_t openMode, std::uint16_t item) {
    // kNoItem leaves the window as it was. The refusals further down come after the items list has
    // been emptied.
    if (item == kNoItem) {
        return;
    }
    (void)items.reset();
    index = 0;
    KX3App* app = getApp();
    const ItemTable* table = app != nullptr ? app->getTables().item : nullptr;
    if (ItemManager::isItemSetId(item)) {
        // Only a set named "null..." of at most one item stands for its item.
        const ItemSetData* set = table != nullptr ? table->findItemSet(item) : nullptr;
        if (set != nullptr && startsWithNull(set->name.c_str()) && set->itemIds.count() == 1) {
            (void)items.pushBack(set->itemIds[0]);
        }
    } else {
        (void)items.pushBack(item);
    }
    // The count is tested first, so items[0] is not read from an empty list, as when a set did not
    // qualify.
    if (items.count() == 0 || isShardel(items[0])) {
        return;
    }
    // Nothing opens for an item without its row.
    const ItemData* row = table != nullptr ? table->find(items[0]) : nullptr;
    if (row == nullptr || row->action.category == 135 || row->action.category == 141) {
        return;
    }
    mode = openMode;
    buildText(items[0]);
    // Centres the window on x 960: the minimum width of 1100 gives a left edge of 410, and a text
    // of 1300 with margins gives 310. The height is fixed, whatever was measured.
    const float width = std::max(kMinWidth, textWidth);
    textWidth = width;
    textHeight = kHeight;
    windowX = 960.0f - width / 2.0f;
    windowY = kWindowTop;
    isOpenFlag = 1;
    isClosing = 0;
    // Clears the alpha at once so that a reopened window does not go on from its old fade. A
    // toggled window then stays at 0 until the player shows it.
    fade.set(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0);
    fadeTo(mode == UIItem_ItemExplain::kToggled ? 0.0f : 1.0f, kFadeTime, 0);
}

// Only starts the fade-out; isOpen stays true until updateWindow sees the alpha reach 0.
void UIItem_ItemExplainWindow::close() {
    fadeTo(0.0f, kFadeTime, 0);
    isClosing = 1;
}

// Changes only the alpha and keeps the other three components as they are. targetAlpha remembers
// the goal for the toggle in updateWindow.
void UIItem_ItemExplainWindow::fadeTo(float alpha, float duration, std::int32_t curve) {
    Vector4 to = fade.current;
    to.setW(alpha);
    fade.set(to, duration, curve);
    targetAlpha = alpha;
}

void UIItem_ItemExplainWindow::updateWindow(float dt) {
    KX3App* app = getApp();
    if (mode == UIItem_ItemExplain::kToggled && app != nullptr) {
        if (app->isPadAction(kToggleAction, 1, false)) {
            // Decides by the goal of the fade and not by its present value, so a press in the
            // middle of a fade turns it round.
            fadeTo(targetAlpha == 1.0f ? 0.0f : 1.0f, kFadeTime, 0);
        }
        const std::uint32_t count = items.count();
        if (count != 0) {
            if (app->isPadAction(kNextAction, 1, false)) {
                index = (index + 1) % count;
            }
            if (app->isPadAction(kPreviousAction, 1, false)) {
                // Adding count before taking 1 keeps the unsigned index from wrapping: from 0 of 3
                // it goes to (0 + 3 - 1) % 3 = 2.
                index = (index + count - 1) % count;
            }
        }
    }
    (void)fade.update(dt);
    // Needs isClosing as well, because a toggled window also rests at alpha 0 while it stays open.
    if (isClosing != 0 && fade.current.getW() <= 0.0f) {
        isOpenFlag = 0;
        isClosing = 0;
    }
}

void UIItem_ItemExplainWindow::render() {
    KX3App* app = getApp();
    if (isOpenFlag == 0 || app == nullptr || items.count() == 0) {
        return;
    }
    const std::uint16_t item = items[std::min(index, items.count() - 1)];
    // Built again on each draw, so the text follows index after a step without a further call.
    buildText(item);
    const float w = std::max(kMinWidth, textWidth);
    const float X = windowX;
    const float Y = windowY;
    const float a = fade.current.getW();
    const float white[4] = {1.0f, 1.0f, 1.0f, a};
    const KX3App::SystemImage window1 = HudImages::get(*app, HudImages::kWindow1);
    const KX3App::SystemImage window5 = HudImages::get(*app, HudImages::kWindow5);
    drawNineSliceEx(window1.texture, X, Y, w, kHeight, 0.0f, 0.0f, 48.0f, 48.0f, 48.0f, 48.0f, 48.0f,
                                 48.0f, white, nullptr);
    drawNineSliceEx(window1.texture, 960.0f - w / 2.0f, Y + 5.0f, w, 56.0f, 868.0f, 256.0f, 64.0f, 20.0f,
                                 16.0f, 8.0f, 64.0f, 20.0f, white, nullptr);
    float uv[4];
    HudImages::texels(window5, 288.0f, 96.0f, 496.0f, 128.0f, uv);
    // The two header pieces follow the window's edges: at width 1100 this one starts at 470, which
    // is 60 inside the left edge, and the right one starts at 1040.
    const float leftX = 1020.0f - w / 2.0f;
    (void)drawTextureRect(window5.texture, leftX, Y + 24.0f, leftX + 208.0f, Y + 56.0f, uv[0], uv[1], uv[2], uv[3],
                          0.0f, white, nullptr, nullptr, 0);
    HudImages::texels(window5, 560.0f, 992.0f, 768.0f, 1024.0f, uv);
    const float rightX = 490.0f + w / 2.0f;
    (void)drawTextureRect(window5.texture, rightX, Y + 24.0f, rightX + 208.0f, Y + 56.0f, uv[0], uv[1], uv[2], uv[3],
                          0.0f, white, nullptr, nullptr, 0);
    drawThreeSlice(window5.texture, 416.0f + w / 2.0f, Y + 48.0f, 534.0f, 2.0f, 564.0f, 643.0f, 87.0f, 87.0f, 88.0f,
                   white, nullptr, 2.0f, 1.0f, 0);

    BoundedText<256> label;
    label.append("#11C");
    const ItemData* row = app->getTables().item != nullptr ? app->getTables().item->find(item) : nullptr;
    if (const std::int32_t id = row != nullptr ? categoryTextId(row->action.category) : 0; id != 0) {
        const TextTable* texts = app->getTables().text;
        const char* category = texts != nullptr ? texts->find(id) : nullptr;
        label.append(category != nullptr ? category : "");
    }
    // Moves the label left by 4.5 for each byte, a rough centring that also counts the four bytes
    // of the prefix. At width 1100 a label of 14 bytes starts at 796 + 550 - 63 = 1283.
    const float labelX = 796.0f + w / 2.0f - 4.5f * static_cast<float>(label.size());
    app->drawTextInWindow(labelX, Y + 15.0f, label.c_str(), white, nullptr, a, textSize, 1.0f, 0.0f, 1.0f, 0.0f, 0,
                          false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, HudImages::kUtf8);
    app->drawTextInWindow(X + marginLeft, Y + marginTop, text.c_str(), white, nullptr, a, textSize, 1.0f, 0.0f, 1.0f,
                          0.0f, 0, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, HudImages::kUtf8);
}
