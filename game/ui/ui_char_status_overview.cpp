/*
 * Builds and draws a two-page character sheet and runs the flip between the pages. build() hangs
 * both pages from root, and each page has its own ring and seven header numbers, because a flip
 * shows both pages at once. The page switches and setCharacter() just record state: the tweens
 * advance, pages move and fade, and the snapshot reloads in update(), so a change becomes visible
 * after the next update. render() then reads the pages' world position and alpha and draws
 * background, header and contents in that order. The page backgrounds come from backSheet, which
 * build() leaves unset, so setHeaderTexture() has to supply it.
 */
#include "game/ui/ui_char_status_overview.h"

#include <algorithm>
#include <cmath>

#include "game/camp/field_menus.h"
#include "game/draw/custom_sprite.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_chr_name.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// Offsets from the page's origin, indexed by the gauge kinds 0 to 6 of refreshGaugeNumber(). A
// value and its maximum share a row: kinds 2 and 3 at y 160, kinds 4 and 5 at y 187.
constexpr float kHeaderNumberPlaces[7][2] = {{276, 84},  {276, 114}, {291, 160}, {368, 160},
                                             {291, 187}, {368, 187}, {368, 214}};
// The six rows serve two columns of parameter numbers, so number n sits on row n % 6.
constexpr float kPageRows[6] = {257, 292, 327, 362, 397, 432};

// Takes the pointer by reference so that the member itself becomes null after the delete.
template <typename T>
void deleteOverviewChild(T*& item) {
    delete item;
    item = nullptr;
}

}  // namespace

void markLineRuns(std::uint8_t runStarts[9], std::uint8_t runJoins[9], const std::uint8_t lineNumbers[9]) {
    std::fill(runStarts, runStarts + 9, std::uint8_t{0});
    std::fill(runJoins, runJoins + 9, std::uint8_t{0});
    runStarts[2] = 1;
    for (int k = 3; k <= 8; ++k) {
        if (lineNumbers[k] != lineNumbers[k - 1]) {
            runStarts[k] = 1;
        } else {
            runJoins[k - 1] = 1;
        }
    }
}

// Deletes from the leaves upwards: numbers, texts, rings and icons go before the pages and
// pageRoot they hang from, and root goes last. The three texture sheets are not deleted here.
UIItem_CharStatusOverview::~UIItem_CharStatusOverview() {
    for (auto& group : headerNumbers) {
        for (UIItem_Num*& number : group) {
            deleteOverviewChild(number);
        }
    }
    for (UIItem_Num*& number : pageNumbers) {
        deleteOverviewChild(number);
    }
    for (UIItem_Text*& text : texts) {
        deleteOverviewChild(text);
    }
    for (UIItem_CharCircleGuage*& ring : rings) {
        deleteOverviewChild(ring);
    }
    for (UIItem_WaveSprite*& icon : flipIcons) {
        deleteOverviewChild(icon);
    }
    for (UIItem*& page : pages) {
        deleteOverviewChild(page);
    }
    deleteOverviewChild(pageRoot);
    deleteOverviewChild(root);
}

UIItem_CharStatusOverview* UIItem_CharStatusOverview::create(UIItem* parentItem) {
    UIItem_CharStatusOverview* panel = new UIItem_CharStatusOverview;
    if (panel == nullptr) {
        return nullptr;
    }
    panel->build();
    panel->setParent(parentItem);
    return panel;
}

// Returns null when there is no app or no icon texture, so users of flipIcons test each entry. The
// 48 x 48 size and the full 0 to 1 texture range are starting values handed to the app's lookups.
UIItem_WaveSprite* UIItem_CharStatusOverview::createFlipIcon(std::int32_t action, float x, float y,
                                                             float amplitude) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return nullptr;
    }
    const std::int32_t icon = app->getButtonIcon(action, 0);
    float w = 48.0f;
    float h = 48.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    app->getIconSize(icon, &w, &h);
    PTexture2D* sheet = app->getIconTexture(icon, &u0, &v0, &u1, &v1, 0.0f, 0.0f, false);
    if (sheet == nullptr) {
        return nullptr;
    }
    UIItem_WaveSprite* item = new UIItem_WaveSprite;
    if (item == nullptr) {
        return nullptr;
    }
    // The quad is centred on the item's origin, so the x and y passed in place the middle of the
    // icon whatever its size.
    item->sprite = new CustomSprite(4101);
    if (item->sprite == nullptr ||
        item->sprite->setQuad(-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f, u0, v0, u1, v1, sheet) != 0) {
        delete item;
        return nullptr;
    }
    item->setWave(amplitude, 0.0f, 1.0f, true, 3);
    item->setParent(pageRoot);
    item->moveTo(x, y, 0.0f, 0);
    item->fadeTo(1.0f, 0.0f, 0);
    return item;
}

void UIItem_CharStatusOverview::build() {
    colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
    addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    // The sheets are fetched first because each number created below is given digitSheet.
    digitSheet = UIServices::systemTexture(UIServices::kImageWindow4);
    barSheet = UIServices::systemTexture(UIServices::kImageWindow5);
    root = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    // pageRoot carries the flip icons, while the two pages hang from root directly. The icons
    // therefore stay in place when the pages slide.
    pageRoot = UIItem::createNode(root, 0.0f, 0.0f, 1.0f);
    for (int page = 0; page < 2; ++page) {
        pages[page] = UIItem::createNode(root, 52.0f, 68.0f, 1.0f);
        rings[page] = new UIItem_CharCircleGuage;
        if (rings[page] != nullptr) {
            rings[page]->init(1);
            rings[page]->setParent(pages[page]);
            rings[page]->moveTo(348.0f, 82.0f, 0.0f, 0);
            rings[page]->value = -1;
        }
        for (int n = 0; n < 7; ++n) {
            UIItem_Num* number = UIItem_Num::create(pages[page], 0, 904, 40, 56, 26, 2, kHeaderNumberPlaces[n][0],
                                                    kHeaderNumberPlaces[n][1], digitSheet, 1.0f);
            if (number != nullptr) {
                number->numScale = 0.5f;
            }
            headerNumbers[page][n] = number;
        }
    }
    // The first six go in the left column and the rest in the right: n = 7 lands at x 368 on row
    // 1, y 292.
    for (int n = 0; n < 12; ++n) {
        UIItem_Num* number = UIItem_Num::create(pages[0], 0, 904, 40, 56, 26, 2, n < 6 ? 180.0f : 368.0f,
                                                kPageRows[n % 6], digitSheet, 1.0f);
        if (number != nullptr) {
            number->numScale = 0.5f;
        }
        pageNumbers[n] = number;
    }
    // Five rows on page 0; on page 1 two, two right-aligned and seven.
    struct TextPlace {
        int page;
        float x, y;
        bool right;
    };
    // The order is a contract with update(), which addresses texts by index: 0 to 4 equipment, 5
    // and 6 the cores, 7 and 8 their levels, 9 to 15 the board lines. Moving an entry means
    // changing the indices there and in the drawing code.
    static constexpr TextPlace kTexts[16] = {
        {0, 48, 484, false},  {0, 48, 534, false},  {0, 48, 584, false},  {0, 48, 634, false},
        {0, 48, 684, false},  {1, 44, 296, false},  {1, 44, 337, false},  {1, 384, 296, true},
        {1, 384, 337, true},  {1, 44, 430, false},  {1, 44, 479, false},  {1, 44, 528, false},
        {1, 44, 577, false},  {1, 44, 626, false},  {1, 44, 675, false},  {1, 44, 724, false},
    };
    for (int n = 0; n < 16; ++n) {
        const TextPlace& place = kTexts[n];
        texts[n] = UIItem_Text::create(pages[place.page], "", 32.0f, false, true, place.x, place.y, 1.0f);
        if (texts[n] != nullptr) {
            texts[n]->textApp = getApp();
            texts[n]->align = place.right ? 2 : 0;
        }
    }
    flipIcons[0] = createFlipIcon(4, 114.0f, 28.0f, 4.0f);
    flipIcons[1] = createFlipIcon(5, 414.0f, 28.0f, -4.0f);
    // A progress of 1 means at rest, so the panel does not begin in the middle of a flip.
    flipProgress.set(1.0f, 0.0f, 0);
    flipFlash.set(1.0f, 0.0f, 0);
    status.level = 1;
    // Starts in the same state that setHidden(true) leaves: transparent and shifted by kSlide.
    // With hidden set to match, the first setHidden(false) passes its early return and slides the
    // panel in.
    root->fadeTo(0.0f, 0.0f, 2);
    root->moveTo(kSlide, 0.0f, 0.0f, 2);
    hidden = 1;
}

// Wraps from page 0 to page 1. The direction has to be set after setPage(), which resets it to 0.
// With -1 the new page enters from the left, from x -76 to 52, and the old one leaves to the
// right.
void UIItem_CharStatusOverview::previousPage() {
    setPage(currentPage <= 0 ? 1 : currentPage - 1);
    flipDirection = -1.0f;
}

// The mirror of previousPage(): with +1 the new page enters from x 180 and the old one leaves
// towards -76.
void UIItem_CharStatusOverview::nextPage() {
    setPage(currentPage > 0 ? 0 : currentPage + 1);
    flipDirection = 1.0f;
}

void UIItem_CharStatusOverview::setPage(std::int32_t page) {
    // Must be saved before currentPage changes, as update() and drawHeader() fade out the page and
    // lower the tab stored here.
    previous = currentPage;
    currentPage = page;
    flipDirection = 0.0f;
    // The jump to 0 makes the tween start from the beginning even when the last flip is still
    // running.
    flipProgress.set(0.0f, 0.0f, 0);
    flipProgress.set(1.0f, kFlipTime, 3);
    flipFlash.set(0.0f, 0.0f, 0);
    flipFlash.set(1.0f, kFlashTime, 0);
}

// Just marks the snapshot as stale, and update() does the reload. Since the status is a copy,
// changes to the same character's values need force to show up.
void UIItem_CharStatusOverview::setCharacter(std::uint16_t chr, bool force) {
    if (force || chr != charId) {
        charId = chr;
        needsRefresh = 1;
    }
}

void UIItem_CharStatusOverview::setHidden(bool hide, bool immediate) {
    // Repeating the present state would restart the tweens, so it is ignored, except that an
    // immediate call still goes through and can cut a running slide short.
    if ((hidden != 0) == hide && !immediate) {
        return;
    }
    const float time = immediate ? 0.0f : 0.2f;
    root->fadeTo(hide ? 0.0f : 1.0f, time, 2);
    root->moveTo(hide ? kSlide : 0.0f, 0.0f, time, 2);
    hidden = hide ? 1 : 0;
}

// A value of 300 out of 1200 gives 0.25 x 145 = 36.25. A value of 1 out of 9999 would give about
// 0.01 and is raised to 2 so that it stays visible, and a value above the maximum stops at 145.
float UIItem_CharStatusOverview::barFill(std::int64_t value, std::int64_t maximum) {
    if (maximum <= 0 || value <= 0) {
        return 0.0f;
    }
    const float fraction = std::min(1.0f, static_cast<float>(value) / static_cast<float>(maximum));
    return std::max(2.0f, fraction * kBarWidth);
}

void UIItem_CharStatusOverview::drawBar(float fraction, bool withBackground, const float* colour,
                                        const Rect& background, const Rect& bar, const Source& source,
                                        const float* addColour) {
    if (withBackground) {
        drawImageRect(barSheet, {background.x, background.y, background.w, background.h},
                      {source.left, source.top, source.right, source.bottom, UIDraw::textureWidth(barSheet),
                       UIDraw::textureHeight(barSheet)},
                      colour, addColour);
    }
    if (fraction <= 0.0f) {
        return;
    }
    // Screen width and source width are cut by the same fraction, so the fill is cropped instead
    // of squeezed: at 0.25 a quarter of the texels covers a quarter of the bar.
    fraction = std::min(fraction, 1.0f);
    const float width = std::max(2.0f, bar.w * fraction);
    const float texels = std::max(2.0f, (source.right - source.left) * fraction);
    drawTexelQuad(barSheet, bar.x, bar.y, width, bar.h, source.left, source.top, texels, source.bottom - source.top,
                  colour, addColour);
}

// With a value of 150 and a limit of 100 the ratio is 1.5: the first layer is full at 145 and the
// second covers half, 72.5. The fill starts 4 units inside the frame on the screen and in the
// sheet alike.
void UIItem_CharStatusOverview::drawOverflowGauge(float x, float y, std::uint32_t value, std::uint32_t limit,
                                                  const float* colour) {
    drawTexelQuad(barSheet, x, y, 152.0f, 16.0f, 560.0f, 448.0f, 152.0f, 16.0f, colour, nullptr);
    const float ratio = limit != 0 ? static_cast<float>(value) / static_cast<float>(limit) : 0.0f;
    const auto layer = [&](float f, float row) {
        f = std::min(1.0f, f);
        const float width = std::max(2.0f, kBarWidth * f);
        drawTexelQuad(barSheet, x + 4.0f, y, width, 16.0f, 564.0f, row, width, 16.0f, colour, nullptr);
    };
    if (ratio > 0.0f) {
        layer(ratio, 496.0f);
    }
    if (ratio > 1.0f) {
        layer(ratio - 1.0f, 512.0f);
    }
}

// Both pages slide by the same rule with opposite sides. For direction 1 and progress 0.25 the
// incoming page is at 0.75 x 128 + 52 = 148 and the outgoing one at 0.25 x -128 + 52 = 20. With
// direction 0 both stay at 52 and just cross-fade.
float UIItem_CharStatusOverview::pagePlaceX(std::int32_t page) const {
    const float b = flipProgress.current;
    const float side = page == currentPage ? kSlide : -kSlide;
    const float share = page == currentPage ? b : 1.0f - b;
    return (1.0f - share) * flipDirection * side + 52.0f;
}

void UIItem_CharStatusOverview::drawPageHeader(std::int32_t page) {
    float colour[4];
    float add[4];
    getWorldColours(*pages[page], colour, add);
    const Vector2 at = pages[page]->getWorldState().positionWithOffset();
    const float x = at.getX();
    const float y = at.getY();
    if (name != nullptr) {
        // The casts drop the fraction so that the name is drawn at whole coordinates while the
        // page slides.
        UIDraw::text(static_cast<float>(static_cast<std::int32_t>(x + 56.0f)),
                     static_cast<float>(static_cast<std::int32_t>(y + 26.0f)), name, 0xFFFFFFFFu, colour[3], 34.0f,
                     1.0f, 0xA0201000u);
    }
    if (elementIcon != 0) {
        if (KX3App* app = getApp(); app != nullptr) {
            // The added glow swings between 0.2 and 0.5 once every 1.6 s (1 / 0.625).
            const float phase = clock * 0.625f - std::floor(clock * 0.625f);
            const float e = 0.2f + 0.3f * (0.5f + 0.5f * std::sin(2.0f * 3.14159265f * phase));
            const float glow[4] = {e, e, e, e};
            (void)app->drawIcon(elementIcon, x + 270.0f, y + 26.0f, 32.0f, 32.0f, colour, 1.0f, glow);
        }
    }
    if (rings[page] != nullptr) {
        rings[page]->render();
    }
    drawTexelQuad(barSheet, x + 79.0f, y + 169.0f, 152.0f, 16.0f, 560.0f, 416.0f, 152.0f, 16.0f, colour, add);
    if (const float w = barFill(status.hp, status.maxHp); w > 0.0f) {
        drawTexelQuad(barSheet, x + 83.0f, y + 169.0f, w, 16.0f, 564.0f, 464.0f, w, 16.0f, colour, add);
    }
    drawTexelQuad(barSheet, x + 79.0f, y + 196.0f, 152.0f, 16.0f, 560.0f, 432.0f, 152.0f, 16.0f, colour, add);
    if (const float w = barFill(status.ep, status.maxEp); w > 0.0f) {
        drawTexelQuad(barSheet, x + 83.0f, y + 196.0f, w, 16.0f, 564.0f, 480.0f, w, 16.0f, colour, add);
    }
    // CP against half its maximum, past it on the overflow layer.
    drawOverflowGauge(x + 79.0f, y + 223.0f, status.cp, status.maxCp / 2u, colour);
    for (UIItem_Num* number : headerNumbers[page]) {
        if (number != nullptr) {
            number->render();
        }
    }
}

void UIItem_CharStatusOverview::render() {
    if (isUIParentHidden(this) || (getFlags() & kHidden) != 0 || getWorldAlpha(true) <= 0.0f ||
        root->getWorldAlpha(true) <= 0.0f) {
        return;
    }
    float white[4] = {1.0f, 1.0f, 1.0f, root->getWorldAlpha(true)};
    drawHeader(white);
    for (UIItem_WaveSprite* icon : flipIcons) {
        if (icon != nullptr) {
            const float alpha = root->getWorldAlpha(true) * promptAlpha;
            icon->fadeTo(alpha, 0.0f, 0);
            icon->render();
        }
    }
    for (int page = 0; page < 2; ++page) {
        // At rest the other page has been faded to 0 by update(), so it is skipped and a single
        // page is drawn.
        if (pages[page]->getWorldAlpha(true) <= 0.0f) {
            continue;
        }
        float colour[4];
        float add[4];
        getWorldColours(*pages[page], colour, add);
        const Vector2 at = pages[page]->getWorldState().positionWithOffset();
        // The backgrounds differ in height, 744 against 788, and have to come before the header
        // and texts that lie on them.
        if (page == 0) {
            drawTexelQuad(backSheet, at.getX(), at.getY(), 424.0f, 744.0f, 920.0f, 0.0f, 424.0f, 744.0f, colour, add);
        } else {
            drawTexelQuad(backSheet, at.getX(), at.getY(), 424.0f, 788.0f, 432.0f, 0.0f, 424.0f, 788.0f, colour, add);
        }
        drawPageHeader(page);
        if (page == 0) {
            for (UIItem_Num* number : pageNumbers) {
                if (number != nullptr) {
                    number->render();
                }
            }
            for (int n = 0; n < 5; ++n) {
                if (texts[n] != nullptr) {
                    texts[n]->render();
                }
            }
        } else {
            drawBoardPage(colour);
        }
    }
}
