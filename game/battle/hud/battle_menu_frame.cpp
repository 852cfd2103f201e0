// The command menu's frame: input once a frame, the tab strip following the
// window, the widgets taking its alpha, and the content pass.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/battle_menu.h"
#include "game/draw/draw_math.h"
#include "game/draw/font_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/three_slice.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

constexpr std::uint32_t kWhite = 0xffffffffu;
constexpr std::uint32_t kBlack = 0xff000000u;
// A dimmed entry's text at half brightness.
constexpr std::uint32_t kHalfWhite = 0xff7f7f7fu;
// While this bit is set in the battle's flags, takeInput tests no key at all. A menu without an
// owner can't be locked this way.
constexpr std::uint32_t kMenuLock = 0x80;
constexpr std::int32_t kPressTitleText = 1081;

// A pulse towards white at 0.25 (or back to 0) over 0.5 s, restarted
// whenever the last one has finished.
void pulse(UIItem* item, float peak) {
    // A running change is left alone, so each half of the pulse reaches its end. Starting it anew
    // every frame would hold it near its first value.
    if (item == nullptr || item->getAddColorValue().isRunning()) {
        return;
    }
    // The current add alpha picks the direction. With a peak of 0.25, an item at 0 goes up to
    // 0.25, and the next call after that ends finds 0.25 and sends it back to 0, so a full cycle
    // takes about a second.
    const float alphaNow = item->getAddColor().getW();
    item->addColorTo(1.0f, 1.0f, 1.0f, alphaNow > 0.0f ? 0.0f : peak, 0.5f, 0);
}

// The zero-length fade hands the item the window's present alpha each frame, and the update then
// advances what the item runs itself, such as the pulse. Widgets that were not built are null and
// are skipped.
void fadeAndUpdate(UIItem* item, float alpha, float dt) {
    if (item != nullptr) {
        item->fadeTo(alpha, 0.0f, 0);
        (void)item->update(dt);
    }
}

void renderItem(UIItem* item) {
    if (item != nullptr) {
        item->render();
    }
}

}  // namespace

void BattleMenu::update(float dt) {
    KX3App* app = getApp();
    // Only the frame's first sub-step: fast-forward steps take no input.
    if (app != nullptr && app->getSubStepsDone() != 0) {
        // The whole update is skipped here, so tab placing, fading and the message window also
        // advance once a frame.
        return;
    }
    // The base window goes first because placeTabs and fadeWidgets copy m_position and m_colour
    // from it. In the other order the widgets could trail the window by a frame.
    Window::update(dt);
    // placeTabs reads tabSprites[0] unconditionally, so it must not run on an empty strip.
    if (tabSprites.count() != 0) {
        placeTabs();
    }
    fadeWidgets(dt);
    if (messageWindow.isShown()) {
        messageWindow.update(dt);
    }
    if (app == nullptr) {
        return;
    }
    // The press that shuts the message ends the frame's input: without the return, takeInput could
    // act on the same press and decide or cancel in the list beneath.
    if ((messageWindow.m_flags & kActive) != 0 && (app->isPadAction(2, 1, false) || app->isPadAction(1, 1, false))) {
        // The flag is set before close is called, so that the closing already finds it.
        messageWindow.m_flags |= kReleaseWhenClosed;
        messageWindow.close(0.0f);
        setActive(true);
        return;
    }
    // An open system message takes the input for as long as it stays open. takeInput isn't
    // reached, so a scroll under way stands still too.
    if (app->isSystemMessageOpen(false)) {
        if (app->isPadAction(2, 1, false) || app->isPadAction(1, 1, false)) {
            app->closeSystemMessage();
        }
        return;
    }
    takeInput(dt);
}

void BattleMenu::takeInput(float dt) {
    // Both the open and the active bit must be set, and neither transition bit, so keys pressed
    // while the window opens or closes are ignored.
    const bool accepting = (m_flags & (kOpen | kActive)) == (kOpen | kActive) && (m_flags & kClosing) == 0 &&
                           (m_flags & kOpening) == 0;
    if (accepting && dt != 0.0f) {
        // The place within the tab is the row on screen plus the first row shown: row 3 with
        // scrollTop 5 is entry 8. The sum is compared below, so a move counts whether the cursor
        // or the list shifted.
        const std::int32_t oldIndex = cursorRow + scrollTop;
        const std::uint8_t oldTab = currentTab;
        cursorMoved = 0;
        const bool locked = m_owner != nullptr && (m_owner->battleFlags & kMenuLock) != 0;
        // Keys are also ignored during a glide. This keeps prevScrollTop, the glide's starting
        // row, from being overwritten halfway.
        const bool tested = !locked && !scrolling;
        if (tested) {
            // Taken before the handlers run, so that a difference afterwards means that one of
            // them scrolled the list.
            prevScrollTop = scrollTop;
            KX3App* app = getApp();
            // The chain lets one action through per frame, and earlier tests win: up and down held
            // together move up. The tab keys come last and need a tab strip.
            if (inputFires(kInputUp, 12, false, stickMoves)) {
                cursorUp();
            } else if (inputFires(kInputDown, 14, false, stickMoves)) {
                cursorDown();
            } else if (inputFires(kInputPageUp, 15, false, stickMoves)) {
                pageUp();
            } else if (inputFires(kInputPageDown, 13, false, stickMoves)) {
                pageDown();
            } else if (inputFires(kInputSelect, 1000, true, false)) {
                select();
            } else if (inputFires(kInputCancel, 1001, true, false)) {
                cancel();
            } else if (inputFires(kInputAction3, 3, false, true)) {
                onPadAction3();
            } else if (inputFires(kInputAction0, 0, false, true)) {
                onPadAction0();
            } else if (tabSprites.count() != 0 && app != nullptr && app->isPadAction(4, 2, false)) {
                changeTab(-1);
            } else if (tabSprites.count() != 0 && app != nullptr && app->isPadAction(5, 2, false)) {
                changeTab(1);
            }
        }
        // Negative results, such as kRefusedResult, leave the menu active. For a decided one the
        // input is switched off before the callback, so whatever the callback does to the window
        // comes last.
        if (result >= 0) {
            setActive(false);
            if (decideCallback != nullptr) {
                (void)decideCallback(this, result, 0);
            }
        }
        // This test must stay ahead of the tab block. That block sets the cursor back to 0, which
        // would look like a second move here and play the sound twice.
        if (cursorRow + scrollTop != oldIndex) {
            cursorMoved = 1;
            playSound(1);
        }
        // A new tab starts at its top. prevScrollTop is cleared along with scrollTop, so the test
        // below sees no difference and the new rows appear without gliding in from the old tab's
        // position.
        if (currentTab != oldTab) {
            cursorRow = 0;
            scrollTop = 0;
            prevScrollTop = 0;
            count = rowsOfTab(currentTab);
            cursorMoved = 1;
            playSound(1);
        }
        // Without the check on tested, a glide would restart every frame, since prevScrollTop
        // keeps its old value until keys are tested again.
        if (tested && scrollTop != prevScrollTop) {
            scrolling = true;
            scrollElapsed = 0.0f;
            scrollProgress = 0.0f;
        }
    }
    // This stands outside the accepting block, so a glide runs on to its end even after a choice
    // has made the menu inactive.
    if (scrolling) {
        // Going from row 4 to row 5 is one step and uses kStepScroll; a jump of two rows or more
        // uses kPageScroll, whatever its length.
        const float duration = std::abs(scrollTop - prevScrollTop) > 1 ? kPageScroll : kStepScroll;
        // Capping the elapsed time makes the progress end at exactly 1, so the list comes to rest
        // on a row boundary even after a long frame.
        scrollElapsed = std::min(duration, scrollElapsed + dt);
        scrollProgress = scrollElapsed / duration;
        if (scrollProgress >= 1.0f) {
            scrolling = false;
        }
    }
    // Saved after the moves and the tab reset above, so the three values belong together.
    // accepting was worked out before the keys, so the frame in which an entry is decided is still
    // saved.
    if (accepting && dt != 0.0f) {
        savedCursorRow = cursorRow;
        savedTab = currentTab;
        savedScrollTop = scrollTop;
    }
}

// Changes the tab number alone; takeInput notices the difference and resets the cursor, scroll and
// row count.
void BattleMenu::changeTab(std::int32_t step) {
    const std::int32_t tabs = static_cast<std::int32_t>(tabSprites.count());
    if (tabs == 0) {
        return;
    }
    // Adding the tab count keeps the sum from going negative. With 3 tabs, stepping back from 0
    // gives (0 - 1 + 3) % 3 = 2, and stepping on from 2 gives 6 % 3 = 0.
    currentTab = static_cast<std::uint8_t>((currentTab + step + tabs) % tabs);
}

void BattleMenu::placeTabs() {
    using namespace BattleUiRows;
    const BattleUIData* lineRow = row(kTabLineRow);
    const BattleUIData* tabRow = row(kTabRow);
    const float lineWidth = tabLine != nullptr ? tabLine->getWidth() : 0.0f;
    const float lineX = m_position[0] - (lineWidth - m_width) * 0.5f;
    const float lineY = m_position[1] + (lineRow != nullptr ? position(lineRow).getY() : 0.0f);
    if (tabLine != nullptr) {
        tabLine->moveTo(lineX, lineY, 0.0f, 0);
    }
    // x runs from left to right through the rest of the method, each widget moving it on for the
    // next.
    float x = lineX + (lineRow != nullptr ? position(lineRow).getX() : 0.0f);
    if (leftPageIcon != nullptr) {
        leftPageIcon->moveTo(x, lineY - 20.0f, 0.0f, 0);
        x += 0.4f * leftPageIcon->getSize().getX();
    }
    // The first tab's size spaces and raises all the tabs, so the strip relies on sprites of equal
    // size.
    const Vector2 first = tabSprites[0]->getSize();
    for (std::uint32_t n = 0; n < tabSprites.count(); ++n) {
        // The current tab stands a fifth of its height above the others, and the cursor is put at
        // the same spot. Steps of 0.9 widths make neighbours overlap: tabs 100 wide sit 90 apart.
        const bool current = n == currentTab;
        const float y = m_position[1] + (tabRow != nullptr ? position(tabRow).getY() : 0.0f) -
                        (current ? 0.2f * first.getY() : 0.0f);
        tabSprites[n]->moveTo(x, y, 0.0f, 0);
        if (current && tabCursor != nullptr) {
            tabCursor->moveTo(x, y, 0.0f, 0);
        }
        x += 0.9f * first.getX();
    }
    if (rightPageIcon != nullptr) {
        rightPageIcon->moveTo(x + 0.8f * rightPageIcon->getSize().getX(), lineY - 20.0f, 0.0f, 0);
    }
}

void BattleMenu::fadeWidgets(float dt) {
    const float windowAlpha = m_colour[3];
    for (std::uint32_t n = 0; n < tabSprites.count(); ++n) {
        UIItem_Sprite* sprite = tabSprites[n];
        if (n == currentTab) {
            pulse(sprite, 0.25f);
        } else {
            // A zero-length change drops what is left of the pulse at once, so a tab left in
            // mid-pulse doesn't stay bright.
            sprite->addColorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
        }
        fadeAndUpdate(sprite, windowAlpha, dt);
    }
    pulse(tabCursor, 1.0f);
    fadeAndUpdate(tabCursor, windowAlpha, dt);
    fadeAndUpdate(leftPageIcon, windowAlpha, dt);
    fadeAndUpdate(rightPageIcon, windowAlpha, dt);
    fadeAndUpdate(titleLine, windowAlpha, dt);
    fadeAndUpdate(tabLine, windowAlpha, dt);
    fadeAndUpdate(helpFrame, windowAlpha, dt);
}

// In banner mode the window is still open and updated, but its back, cursor and rows are left out.
void BattleMenu::drawBack() {
    if (bannerMode == 0) {
        Window::drawBack();
    }
}

void BattleMenu::drawCursor() {
    if (bannerMode == 0) {
        ListMenu::drawCursor();
    }
}

void BattleMenu::drawText() {
    if (tabSprites.count() != 0) {
        drawTabs();
    }
    drawTitle();
    drawHelp();
    if (bannerMode == 0) {
        drawRows();
    }
    // Drawn last, so that the message lies over the rows.
    if (messageWindow.isShown()) {
        messageWindow.render();
    }
}

void BattleMenu::drawTabs() {
    renderItem(tabLine);
    // With a single tab there is nothing to page to, so the icons are not drawn, though placeTabs
    // still leaves room for the left one.
    if (tabSprites.count() > 1) {
        renderItem(leftPageIcon);
        renderItem(rightPageIcon);
    }
    for (UIItem_Sprite* sprite : tabSprites) {
        renderItem(sprite);
    }
    renderItem(tabCursor);
}

void BattleMenu::drawTitle() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    using namespace BattleUiRows;
    const float windowAlpha = m_colour[3];
    // In either robot mode a plate at a fixed place on the screen replaces the title line, its
    // text and its icon.
    if (m_owner != nullptr && (m_owner->robotArtsMode != 0 || m_owner->robotCraftMode != 0)) {
        if (const BattleUIData* plate = row(kPressTitleRow)) {
            // The plate is cut in three: 48 pixels at each end, and the source width less 96 for
            // the middle, which takes up the rest of the 400 pixels.
            const auto& l = plate->layout;
            UIDraw::threeSlice(image(plate, m_ui), 1190.0f, 706.0f, 400.0f, height(plate), l[kSourceLeft],
                               l[kSourceTop], 48.0f, static_cast<float>(l[kSourceRight] - l[kSourceLeft]) - 96.0f,
                               48.0f, m_colour, nullptr, height(plate), 1.0f, 0);
        }
        const char* text = getSystemText(kPressTitleText);
        std::int32_t w = 0;
        (void)app->getTextSize(text, 32.0f, 1, &w, nullptr);
        // Text wider than 272 is squeezed to fit, and the width as drawn is what gets centred. A
        // width of 340 gives scale 0.8 and x = 1190 + (400 - 272) / 2 = 1254. The test on w avoids
        // dividing by zero for empty text.
        const float shown = std::min<float>(static_cast<float>(w), 272.0f);
        const float scale = w > 0 ? std::min(1.0f, 272.0f / static_cast<float>(w)) : 1.0f;
        UIDraw::text(1190.0f + (400.0f - shown) * 0.5f, 714.0f, text, kWhite, windowAlpha, 32.0f, scale, kBlack);
        return;
    }
    renderItem(titleLine);
    // The title and its icon are placed from the line, so without it neither is drawn.
    if (titleLine == nullptr) {
        return;
    }
    const Vector3 at = titleLine->getPosition();
    const Vector2 size = titleLine->getSize();
    std::int32_t w = 0;
    std::int32_t h = 0;
    (void)app->getTextSize(title, kTextSize, 1, &w, &h);
    const float textX = at.getX() + (size.getX() - static_cast<float>(w)) * 0.5f;
    const float textY = at.getY() + (size.getY() - static_cast<float>(h)) * 0.5f;
    UIDraw::text(textX, textY, title, kWhite, windowAlpha, kTextSize, 1.0f, kBlack);
    const BattleUIData* base = row(kTitleIconRow);
    // Kind 0 gives the base row itself. The other kinds count on from it.
    const BattleUIData* icon = row(kTitleIconRow + titleKind);
    if (base == nullptr || icon == nullptr || width(icon) <= 0.0f) {
        return;
    }
    // Each icon is brought to the base icon's width and keeps its proportions: with a base of 64,
    // an icon of 80 by 60 is drawn at 64 by 48.
    const float scale = width(base) / width(icon);
    const float iconW = width(icon) * scale;
    const float iconH = height(icon) * scale;
    Zizuz::PRendering::PTexture2D* sheet = image(icon, m_ui);
    const float tw = sheet != nullptr ? UIDraw::textureWidth(sheet) : 1.0f;
    const float th = sheet != nullptr ? UIDraw::textureHeight(sheet) : 1.0f;
    const auto& l = icon->layout;
    const Vector4 tint = titleLine->getWorldColor(true);
    const float colour[4] = {tint.getX(), tint.getY(), tint.getZ(), tint.getW()};
    // Half an icon left of the text puts the icon's right edge at the text's start: for text at
    // 700 and a width of 64 it covers 636 to 700.
    const float centreX = textX - iconW * 0.5f;
    const float centreY = textY + static_cast<float>(h) * 0.5f;
    (void)UIDraw::texture(sheet, centreX - iconW * 0.5f, centreY - iconH * 0.5f, 0.0f, 0.0f, iconW, iconH,
                          l[kSourceLeft] / tw, l[kSourceTop] / th, l[kSourceRight] / tw, l[kSourceBottom] / th, 0.0f,
                          colour, nullptr, 0);
}

void BattleMenu::drawHelp() {
    KX3App* app = getApp();
    if (app == nullptr || helpFrame == nullptr) {
        return;
    }
    renderItem(helpFrame);
    const Vector3 at = helpFrame->getPosition();
    FontMgr& fonts = app->getFontMgr();
    // Set before measuring, so that the measured width matches the drawn one, and put back at the
    // end so that it doesn't carry over to other text.
    fonts.setFixedPitch(79, 56);
    std::int32_t w = 0;
    (void)app->getTextSize(helpText, helpTextSize, 1, &w, nullptr);
    // Text that is too long is narrowed instead of wrapped: 1625 pixels gives a scale of 0.8,
    // which is 1300 again.
    const float scale = w > 0 ? std::min(1.0f, kHelpWidthLimit / static_cast<float>(w)) : 1.0f;
    const float x = at.getX() + static_cast<float>(helpFrame->leftWidth);
    const float y = at.getY() + (static_cast<float>(helpFrame->frameHeight) - helpTextSize) * 0.5f;
    UIDraw::text(x, y, helpText, kWhite, m_colour[3], helpTextSize, scale, kBlack);
    fonts.setFixedPitch(79, -1);
}

void BattleMenu::drawRows() {
    KX3App* app = getApp();
    if (app == nullptr || entries == nullptr) {
        return;
    }
    FontMgr& fonts = app->getFontMgr();
    const float rowH = static_cast<float>(kRowHeight);
    const float half = rowH * 0.5f;
    // The scroll offset in pixels. Halfway from row 2 to row 3 it lies between 86 and 129, at
    // 107.5.
    const float eased = DrawMath::lerpCosine(scrollProgress, prevScrollTop * rowH, scrollTop * rowH);
    const float windowAlpha = m_colour[3];
    Zizuz::PRendering::PTexture2D* plates = m_ui != nullptr ? m_ui->getImage(kPlateImage) : nullptr;
    const float pw = plates != nullptr ? UIDraw::textureWidth(plates) : 1.0f;
    const float ph = plates != nullptr ? UIDraw::textureHeight(plates) : 1.0f;
    // Counts the current tab's entries, since the store holds those of all tabs mixed in one
    // array.
    std::int32_t k = 0;
    const std::int32_t total = std::min<std::int32_t>(totalEntries, kCapacity);
    for (std::int32_t n = 0; n < total; ++n) {
        const BattleMenuEntry& entry = entries[n];
        if (entry.tab != currentTab) {
            continue;
        }
        // k goes up before the visibility test, so rows out of view still take their place. Entry
        // 4 at offset 107.5 gives 172 - 107.5 = 64.5, cut to 64 to keep the text on whole pixels.
        const float y = std::trunc(static_cast<float>(k++) * rowH - eased);
        if (y < -rowH || y >= static_cast<float>(visibleRows + 1) * rowH) {
            continue;
        }
        // A row fades out over half its height, 21.5 pixels, once it passes the top or the last
        // full row. At y = -10 the factor is 11.5 / 21.5, about 0.53; beyond half a row it turns
        // negative, hence the clamp to 0 below.
        float f = 1.0f;
        if (y < 0.0f) {
            f = (y + half) / half;
        } else if (y >= static_cast<float>(visibleRows - 1) * rowH) {
            f = (half - (y - static_cast<float>(visibleRows - 1) * rowH)) / half;
        }
        const float rowAlpha = windowAlpha * std::max(0.0f, f);
        const float brightness = (entry.flags & ListMenuEntry::kDimmed) != 0 ? 0.5f : 1.0f;
        float textX = m_position[0] + marginLeft;
        const float textY = m_position[1] + marginTop + y;
        if (iconMode != 0) {
            float iw = 0.0f;
            float ih = 0.0f;
            app->getIconSize(entry.iconId, &iw, &ih);
            const float tint = (entry.flags & ListMenuEntry::kDimmed) != 0 ? 0.6f : 1.0f;
            float colour[4] = {tint, tint, tint, rowAlpha};
            (void)app->drawIcon(entry.iconId, textX, textY - (ih - kTextSize) * 0.5f, iw, ih, colour, 1.0f);
            textX += iw + 4.0f;
        }
        fonts.setFixedPitch(79, 56);
        // A longer label is cut to fit and stays terminated. The filled bit counts only together
        // with the marked bit.
        char label[512];
        const bool marked = (entry.flags & BattleMenuEntry::kMarked) != 0;
        std::snprintf(label, sizeof label, "%s%s",
                      marked ? ((entry.flags & BattleMenuEntry::kMarkFilled) != 0 ? kFilledMark : kOpenMark) : "",
                      entry.text != nullptr ? entry.text : "");
        const std::uint32_t textColour = brightness < 1.0f ? kHalfWhite : kWhite;
        UIDraw::text(textX, textY, label, textColour, rowAlpha, kTextSize, 1.0f, kBlack);
        float costX = 0.0f;
        if (costFollowsLabel != 0) {
            std::int32_t w = 0;
            (void)app->getTextSize(entry.text, kTextSize, 1, &w, nullptr);
            // The width is that of the bare text, so a marked label adds the mark's width and a
            // gap of 4.
            costX = textX + static_cast<float>(w) + (marked ? m_markWidth + 4.0f : 0.0f);
        } else {
            if (costsPlain != 0) {
                fonts.setFixedPitch(100, -1);
            }
            std::int32_t w = 0;
            (void)app->getTextSize(entry.costText, kTextSize, 1, &w, nullptr);
            // Aligned to the right margin: a window at 400, 600 wide with a margin of 40, puts a
            // 50 wide cost at 910.
            costX = m_position[0] + m_width - marginRight - static_cast<float>(w);
        }
        // Other ranks get no plate. It starts 100 left of the cost and is 88 wide, which leaves a
        // gap of 12, and it is dimmed along with the text.
        if (entry.rank == 2 || entry.rank == 3) {
            const float r = entry.rank == 2 ? 0.902f : 1.0f;
            const float g = entry.rank == 2 ? 0.902f : 0.698f;
            const float b = entry.rank == 2 ? 0.675f : 0.4f;
            const float colour[4] = {r * brightness, g * brightness, b * brightness, rowAlpha};
            (void)UIDraw::texture(plates, costX - 100.0f, textY, 0.0f, 0.0f, 88.0f, 32.0f, 832.0f / pw, 88.0f / ph,
                                  920.0f / pw, 120.0f / ph, 0.0f, colour, nullptr, 0);
        }
        UIDraw::text(costX, textY, entry.costText, textColour, rowAlpha, kTextSize, 1.0f, kBlack);
        fonts.setFixedPitch(79, -1);
    }
}
