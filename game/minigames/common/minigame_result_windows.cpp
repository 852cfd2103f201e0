/*
 * Builds and draws two framed windows of a result screen: one holds a single score line, the other
 * a table of rank, score and reward. Both constructors go through the same frame helper and then
 * add a widget of their own, which they delete in the destructor. Reward names and counts are
 * worked out when a row is added, so drawing just reads the list. The reward window draws its
 * frame, then the bar, then the texts over it, with headings and rank names taken from the owner's
 * table.
 */
#include "game/minigames/common/minigame_result_windows.h"

#include <cstdio>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/font_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;

namespace {

constexpr float kWindowWidth = 644.0f;

// The frame of both windows: 32-pixel rows and 224-pixel columns from
// (0, 96) of the screen's image, its inner area inside the borders.
void buildWindowFrame(UIItem_Frame& frame, UIItem* container, Zizuz::PRendering::PTexture2D* texture,
                      float height) {
    frame.setParent(container);
    frame.fitInside = 1;
    frame.setFrame(static_cast<std::int32_t>(kWindowWidth), static_cast<std::int32_t>(height), 0, 96, 224, 32, 224,
                   18, texture, true);
    frame.sizeTo(kWindowWidth, height, 0.0f, 0);
    frame.setCursorRect(0.0f, kWindowWidth, 0.0f, height);
    giveResultHolder3D(&frame);
}

// The rank's name in the reward window.
std::int32_t rankNameText(std::int32_t rank) {
    // Ranks 10 down to 6 give text 11 - rank, so 10 gives 1 and 6 gives 5; any other rank gives 9.
    switch (rank) {
        case 10:
            return 1;
        case 9:
            return 2;
        case 8:
            return 3;
        case 7:
            return 4;
        case 6:
            return 5;
        default:
            return 9;
    }
}

void drawWindowText(KX3App& app, float x, float y, const char* text, const float colour[4], const float shadow[4],
                    float alpha, float size) {
    app.drawTextInWindow(x, y, text, colour, shadow, alpha, size, 1.0f, 0.0f, 1.0f, 0.0f, 0, false, false, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 3);
}

// Drawn so that it ends at x.
void drawWindowTextEndingAt(KX3App& app, float x, float y, const char* text, const float colour[4],
                            const float shadow[4], float alpha, float size) {
    float width = 0.0f;
    float height = 0.0f;
    // The text starts one measured width to the left: 120 wide with x 348 starts at 228. It has to
    // be measured at the size it is drawn at, or the right edges of a column no longer line up.
    app.measureText(text, size, 1, &width, &height);
    drawWindowText(app, x - width, y, text, colour, shadow, alpha, size);
}

}  // namespace

// ---- Best score ----

MinigameResultBestScoreWindow::MinigameResultBestScoreWindow(MinigameResult* screen, UIItem* container,
                                                             Zizuz::PRendering::PTexture2D* texture,
                                                             const char* label, float valueX) {
    owner = screen;
    buildWindowFrame(*this, container, texture, 64.0f);
    scoreLine = new UIItem_MgResultScoreElement(0, this);
    if (scoreLine != nullptr) {
        scoreLine->valueX = valueX;
        scoreLine->setLabel(label);
        scoreLine->startValue = 0;
        scoreLine->setValueText("0");
        scoreLine->resetSize();
    }
    // Runs last because it takes the window's height from the line's size.
    layout();
}

MinigameResultBestScoreWindow::~MinigameResultBestScoreWindow() { delete scoreLine; }

void MinigameResultBestScoreWindow::layout() {
    float h = 28.0f;
    if (scoreLine != nullptr) {
        scoreLine->moveTo(98.0f, 28.0f, 0.0f, 0);
        h = 28.0f + scoreLine->getSize().getY();
    }
    sizeTo(getSize().getX(), h + 28.0f, 0.0f, 0);
}

bool MinigameResultBestScoreWindow::update(float dt) {
    (void)UIItem_Frame::update(dt);
    if (scoreLine != nullptr) {
        (void)scoreLine->update(dt);
    }
    // Repeated on every update so that the window's height follows the line when its size changes.
    layout();
    return true;
}

void MinigameResultBestScoreWindow::render() {
    UIItem_Frame::render();
    if (scoreLine != nullptr) {
        scoreLine->render();
    }
}

// ---- Rewards ----

MinigameResultRewardWindow::MinigameResultRewardWindow(MinigameResult* screen, UIItem* container,
                                                       Zizuz::PRendering::PTexture2D* texture) {
    owner = screen;
    buildWindowFrame(*this, container, texture, 144.0f);
    highlight = UIItem_Line::create(this, 672.0f, 48.0f, 0.0f, 256.0f, 224, 224, 224, texture);
    giveResultHolder3D(highlight);
}

MinigameResultRewardWindow::~MinigameResultRewardWindow() {
    clearRewards();
    delete highlight;
}

void MinigameResultRewardWindow::clearRewards() { (void)rewards.reset(); }

void MinigameResultRewardWindow::addReward(const MGResultRewardDataTable::MGRank* row) {
    // A null row is dropped here because highlightY() and render() read reward.row without a
    // check.
    if (row == nullptr) {
        return;
    }
    Reward reward;
    // Just the pointer is kept, so the table's row must outlive the entry.
    reward.row = row;
    KX3App* app = getApp();
    const ItemTable* items = app != nullptr ? app->getTables().item : nullptr;
    const ItemSetData* set = items != nullptr ? items->findItemSet(row->itemSetId) : nullptr;
    // A missing app, table or set ends here alike: the row is still listed, with a placeholder
    // name and count 0.
    if (set == nullptr) {
        (void)reward.name.assign("Not ITEMSET(t_itemset)");
    } else {
        // A set with a count range is logged, but the entry is still made from it.
        if (ItemManager::hasCountRange(set)) {
            frameworkLog(6,
                         "ミニゲームではアイテム個数幅を指定出来ません。アイテムセットID:(%d) t_itemsetをご確認。\n",
                         static_cast<int>(row->itemSetId));
        }
        const char* own = set->name.c_str();
        // strlen counts bytes, so a set name of three bytes or fewer gives way to the first
        // member's name. A set shown under its own name keeps count 0, and render() then prints no
        // number.
        if (own != nullptr && std::strlen(own) >= 4) {
            (void)reward.name.assign(own);
        } else if (set->itemIds.count() > 0) {
            // A set without members has no first member to name it.
            const ItemManager* manager = app->getItemManager();
            // app needs no check here, since the set was found through it.
            const ItemData* item = manager != nullptr ? manager->getItemData(set->itemIds[0], 0) : nullptr;
            (void)reward.name.assign(item != nullptr && item->action.name.c_str() != nullptr ? item->action.name.c_str()
                                                                                              : "");
            reward.count = set->counts.count() > 0 ? set->counts[0] : 0;
        } else {
            (void)reward.name.assign("");
        }
    }
    (void)rewards.pushBack(reward);
}

float MinigameResultRewardWindow::highlightY(std::int32_t rankValue) const {
    // The first match wins when ranks repeat. Index 2 gives 74 + 34 * 2 - 11 = 131; without a
    // match index ends at rewards.count(), one step past the last entry.
    std::uint32_t index = 0;
    while (index < rewards.count() && rewards[index].row->rank != rankValue) {
        ++index;
    }
    return 74.0f + kRowStep * static_cast<float>(index) - 11.0f;
}

bool MinigameResultRewardWindow::update(float dt) {
    if (highlight != nullptr) {
        (void)highlight->update(dt);
    }
    return UIItem_Frame::update(dt);
}

void MinigameResultRewardWindow::render() {
    UIItem_Frame::render();
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const SpriteCameraGuard guard;
    setSpriteCamera(getWorldMatrix());
    FontMgr& fonts = app->getFontMgr();
    // The pitch is set on the app's font manager, so it has to be put back at the end of the
    // function; the one early return comes before this line.
    fonts.setFixedPitch(79, 56);
    const Vector4 c = getWorldColor(true);
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (highlight != nullptr) {
        highlight->render();
    }
    const MGResultRewardDataTable* table = owner != nullptr ? owner->table : nullptr;
    // Falls back to an empty string, because a null pointer for %s is undefined behaviour in
    // snprintf.
    const auto text = [table](std::int32_t id) -> const char* {
        const char* found = table != nullptr ? table->getTextData(id) : nullptr;
        return found != nullptr ? found : "";
    };
    char header[128];
    (void)std::snprintf(header, sizeof header, "%s%s%s", "#1000g", text(12), "#0g");
    drawWindowText(*app, 82.0f, 40.0f, header, colour, clear, 1.0f, 20.0f);
    (void)std::snprintf(header, sizeof header, "%s%s%s", "#1000g", text(13), "#0g");
    drawWindowTextEndingAt(*app, 348.0f, 40.0f, header, colour, clear, 1.0f, 20.0f);
    (void)std::snprintf(header, sizeof header, "%s%s%s", "#1000g", text(14), "#0g");
    drawWindowText(*app, 378.0f, 40.0f, header, colour, clear, 1.0f, 20.0f);

    // While the bar still animates no row is bright; afterwards rows of highlightRank are drawn at
    // 1.0 and the rest at 0.5. A highlightRank of 0 leaves all of them dim.
    const bool moving = highlight != nullptr && UIItem::isAnimating(highlight);
    float y = kFirstRowY;
    for (const Reward& reward : rewards) {
        const char* name = reward.name.c_str();
        if (name == nullptr || name[0] == '\0') {
            continue;
        }
        const float alpha = !moving && highlightRank != 0 && highlightRank == reward.row->rank ? 1.0f : 0.5f;
        char line[64];
        (void)std::snprintf(line, sizeof line, "%s", text(rankNameText(reward.row->rank)));
        drawWindowText(*app, 82.0f, y, line, colour, black, alpha, 26.0f);
        (void)std::snprintf(line, sizeof line, "%9d", static_cast<int>(reward.row->minScore));
        drawWindowTextEndingAt(*app, 348.0f, y, line, colour, black, alpha, 26.0f);
        drawWindowText(*app, 378.0f, y, name, colour, black, alpha, 26.0f);
        // Counts 0 and 1 show no number; 3 is printed as *3 and ends at 600.
        if (reward.count > 1) {
            (void)std::snprintf(line, sizeof line, "*%d", static_cast<int>(reward.count));
            drawWindowTextEndingAt(*app, 600.0f, y, line, colour, black, alpha, 26.0f);
        }
        y += kRowStep;
    }
    fonts.setFixedPitch(79, -1);
}
