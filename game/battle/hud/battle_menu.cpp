/*
 * Runs a battle menu whose entries share one fixed array and are sorted into tabs by a number on
 * each entry. The order of calls is create, which empties the menu, then addBattleMenuItem and
 * addTabSprite to fill it, then openMenu, which measures, places and fades in the window. Cursor
 * positions are rows within the current tab, split into scrollTop and cursorRow; entryOfTab turns
 * their sum back into an entry. select stores such a row as the result and getResultData reads the
 * entry's value from it. openBanner uses the same window for a title and help text without rows.
 */
#include "game/battle/hud/battle_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/draw/font_mgr.h"
#include "game/missions/table_text_format.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

// True for encodings 2 and 3 of detectTextEncoding. openMenu uses it to note whether labels and
// costs are plain throughout.
bool multiByte(const char* text) {
    const std::int32_t encoding = detectTextEncoding(text != nullptr ? text : "");
    return encoding == 2 || encoding == 3;
}

// A page key's icon on the row's position, half extents 0.15 and 0.225 of
// the row's size, swaying 5 pixels outwards every 0.5 s.
UIItem_WaveSprite* makePageIcon(const BattleUIData* row, std::int32_t action, float direction) {
    KX3App* app = getApp();
    if (row == nullptr || app == nullptr) {
        return nullptr;
    }
    using namespace BattleUiRows;
    const std::int32_t icon = app->getButtonIcon(action, 0);
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    Zizuz::PRendering::PTexture2D* sheet = app->getIconTexture(icon, &u0, &v0, &u1, &v1, 0.0f, 0.0f, true);
    // These are half sizes around the centre: a row 100 wide and 80 high gives an icon from -15 to
    // 15 and from -18 to 18.
    const float halfW = 0.15f * width(row);
    const float halfH = 0.225f * height(row);
    UIItem_WaveSprite* sprite = UIItem_WaveSprite::create(nullptr, -halfW, -halfH, halfW, halfH, u0, v0, u1, v1,
                                                          position(row).getX(), 0.0f, sheet, 0.0f);
    if (sprite != nullptr) {
        // The sign of direction picks the side: the left icon passes -1 and the right one 1, so
        // each sways away from the menu.
        sprite->setWave(5.0f * direction, 0.0f, 0.5f, true, 3);
    }
    return sprite;
}

}  // namespace

BattleMenu::BattleMenu(std::int32_t kind, BattleProc* owner, const BattleTable* table, UIScript* ui)
    : variant(kind), m_owner(owner), m_table(table), m_ui(ui) {
    textSize = kTextSize;
    // A failed allocation leaves null instead of throwing. The methods that use the array test for
    // that, and the menu then acts as if it had no entries.
    entries = new (std::nothrow) BattleMenuEntry[kCapacity];
    buildWidgets();
    messageWindow.reset();
}

BattleMenu::~BattleMenu() {
    BattleMenu::release();
    if (entries != nullptr) {
        // Goes through the full capacity and not just the entries in use; an unused slot has no
        // texts to free.
        for (std::uint32_t n = 0; n < kCapacity; ++n) {
            freeEntryTexts(entries[n]);
        }
    }
    delete[] entries;
    delete leftPageIcon;
    delete rightPageIcon;
    delete titleLine;
    delete helpFrame;
    // The decoration was created on tabLine, so it is deleted before the line.
    delete tabLineDecoration;
    delete tabLine;
    delete tabCursor;
    messageWindow.release();
}

const BattleUIData* BattleMenu::row(std::int32_t id) const { return BattleUiRows::find(m_table, id); }

void BattleMenu::buildWidgets() {
    // Without a table the widgets stay null, which is why later code such as setHelpText tests
    // them before use.
    if (m_table == nullptr) {
        return;
    }
    using namespace BattleUiRows;
    if (m_owner == nullptr || !m_owner->isVardanBattle()) {
        leftPageIcon = makePageIcon(row(kLeftPageRow), 4, -1.0f);
        rightPageIcon = makePageIcon(row(kRightPageRow), 5, 1.0f);
    }
    if (const BattleUIData* r = row(kTitleLineRow)) {
        const auto& l = r->layout;
        titleLine = UIItem_Line::create(nullptr, width(r), height(r), l[kSourceLeft], l[kSourceTop],
                                        static_cast<std::int16_t>(l[kSourceRight]),
                                        static_cast<std::int16_t>(l[kSourceBottom]),
                                        static_cast<std::int16_t>(l[kSourceRight]), image(r, m_ui));
        if (titleLine != nullptr) {
            titleLine->moveTo(960.0f - width(r) * 0.5f, position(r).getY(), 0.0f, 0);
            titleLine->fadeTo(0.0f, 0.0f, 0);
        }
    }
    if (const BattleUIData* r = row(kHelpFrameRow)) {
        const auto& l = r->layout;
        // For this row the right and bottom source values are passed as the corner size and the
        // centre size of the frame.
        const auto corner = static_cast<std::int16_t>(l[kSourceRight]);
        helpFrame = UIItem_Frame::createUniform(nullptr, static_cast<std::int16_t>(helpTextSize * 30.0f),
                                                static_cast<std::int16_t>(helpTextSize * 2.0f),
                                                static_cast<std::int16_t>(l[kSourceLeft]),
                                                static_cast<std::int16_t>(l[kSourceTop]), corner, corner,
                                                static_cast<std::int16_t>(l[kSourceBottom]),
                                                static_cast<std::int16_t>(l[kSourceBottom]), image(r, m_ui), false);
        if (helpFrame != nullptr) {
            helpFrame->moveTo(288.0f, 804.6f, 0.0f, 0);
            helpFrame->fadeTo(0.0f, 0.0f, 0);
        }
    }
    if (const BattleUIData* r = row(kTabLineRow)) {
        tabLine = UIItem_Line::create(nullptr, width(r), height(r), 832.0f, 688.0f, 192, 32, 96, image(r, m_ui));
        const BattleUIData* decoration = row(kTabDecorationRow);
        // The decoration needs the line as its parent, so without the line it is not made.
        if (tabLine != nullptr && decoration != nullptr) {
            tabLineDecoration = UIItem_Sprite::create(tabLine, 0.0f, 0.0f, 208.0f, 32.0f, 560.0f, 992.0f, 768.0f,
                                                      1024.0f, position(decoration).getX(),
                                                      position(decoration).getY(), image(decoration, m_ui), 1.0f);
        }
    }
    tabCursor = makeSprite(row(kTabCursorRow), m_ui, nullptr, 1.0f);
}

void BattleMenu::freeEntryTexts(BattleMenuEntry& entry) {
    delete[] entry.text;
    delete[] entry.costText;
    // Resetting the slot drops the freed pointers, so freeing the same slot again does no harm.
    // create, addBattleMenuItem and the destructor rely on this.
    entry = BattleMenuEntry();
}

void BattleMenu::releaseTabSprites() {
    // The array stores bare pointers, so the sprites are deleted before it is emptied.
    for (UIItem_Sprite* sprite : tabSprites) {
        delete sprite;
    }
    tabSprites.reset();
}

void BattleMenu::release() {
    // The entries' texts are not freed here; they stay until the next create or the destructor.
    releaseTabSprites();
    ListMenu::release();
}

bool BattleMenu::create(DrawList* list) {
    (void)ListMenu::create(list);
    // Tab sprites of an opening never released would pile up.
    releaseTabSprites();
    if (entries != nullptr) {
        // Must run while entryCount still holds the old number, which is set to 0 right after.
        for (std::int32_t n = 0; n < entryCount; ++n) {
            freeEntryTexts(entries[n]);
        }
    }
    entryCount = 0;
    currentTab = 0;
    tabCount = 0;
    count = 0;
    rowHeight = kRowHeight;
    setOrigin(40.0f, 32.0f, 40.0f, 32.0f);
    return true;
}

BattleMenuEntry* BattleMenu::addBattleMenuItem(const char* label, const char* cost, std::int64_t value,
                                               std::uint8_t tab, std::int32_t icon, std::uint32_t flags,
                                               std::int32_t rank) {
    // A full or missing array refuses the entry with null and a log line, so callers that use the
    // returned pointer have to test it.
    if (entries == nullptr || entryCount < 0 || static_cast<std::uint32_t>(entryCount) >= kCapacity) {
        frameworkLog(1, "BattleMenu::addBattleMenuItem() : array is not enough.\n");
        return nullptr;
    }
    BattleMenuEntry& entry = entries[entryCount];
    freeEntryTexts(entry);
    // The slot owns copies of both texts, and freeEntryTexts deletes them.
    entry.text = copyText(label);
    entry.costText = copyText(cost);
    entry.value = value;
    entry.flags = flags;
    entry.iconId = icon;
    entry.tab = tab;
    entry.rank = rank;
    ++entryCount;
    totalEntries = entryCount;
    // Until openMenu runs, count covers the entries of all tabs, and layoutItems depends on that
    // to measure them.
    count = entryCount;
    return &entry;
}

void BattleMenu::addTabSprite(std::int32_t rowId) {
    if (rowId < kFirstTabRow || rowId > kLastTabRow) {
        return;
    }
    if (UIItem_Sprite* sprite = BattleUiRows::makeSprite(row(rowId), m_ui, nullptr, 1.0f)) {
        // The array takes ownership only if the push succeeds; otherwise the sprite would leak.
        if (tabSprites.pushBack(sprite) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete sprite;
        }
    }
}

const BattleMenuEntry* BattleMenu::getEntry(std::int32_t index) const {
    // The index runs over the whole array, across tabs, and is checked against the capacity and
    // not the number in use. A slot not yet filled is therefore returned as a blank entry.
    return entries != nullptr && index >= 0 && static_cast<std::uint32_t>(index) < kCapacity ? &entries[index]
                                                                                               : nullptr;
}

const BattleMenuEntry* BattleMenu::entryOfTab(std::uint8_t tabNumber, std::int32_t n) const {
    if (entries == nullptr || n < 0) {
        return nullptr;
    }
    const std::int32_t total = std::min<std::int32_t>(totalEntries, kCapacity);
    for (std::int32_t i = 0; i < total; ++i) {
        // n goes down only on entries of the wanted tab, as the tab test comes first. With tabs 0,
        // 1, 0, 1, asking for tab 1 and n = 1 passes over index 1 and returns index 3.
        if (entries[i].tab == tabNumber && n-- == 0) {
            return &entries[i];
        }
    }
    return nullptr;
}

std::int16_t BattleMenu::rowsOfTab(std::uint8_t tabNumber) const {
    std::int16_t rows = 0;
    const std::int32_t total = std::min<std::int32_t>(totalEntries, kCapacity);
    for (std::int32_t i = 0; entries != nullptr && i < total; ++i) {
        rows = static_cast<std::int16_t>(rows + (entries[i].tab == tabNumber ? 1 : 0));
    }
    // An empty tab still counts as one row, so the cursor's wrap to count - 1 gives 0 and not -1.
    // select then finds no entry there and refuses.
    return std::max<std::int16_t>(rows, 1);
}

std::int64_t BattleMenu::getResultData() const {
    // The result is a row of the current tab, so it must be read before the tab changes. Any
    // negative result gives -1, the same as a missing entry.
    const BattleMenuEntry* entry = result >= 0 ? entryOfTab(currentTab, result) : nullptr;
    return entry != nullptr ? entry->value : -1;
}

std::int32_t BattleMenu::getCursorValue() const {
    const BattleMenuEntry* entry = entryOfTab(currentTab, cursorRow + scrollTop);
    // Keeps only the low 32 bits of the value: 0x100000005 reads as 5.
    return entry != nullptr ? static_cast<std::int32_t>(entry->value & 0xffffffff) : -1;
}

void BattleMenu::clearCursorMemory() {
    // The next openMenu starts at the first row, and at tab 0 if there are tab sprites.
    savedCursorRow = 0;
    savedTab = 0;
    savedScrollTop = 0;
}

void BattleMenu::layoutItems() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    FontMgr& fonts = app->getFontMgr();
    // The pitch is set before any measuring, so that a value left by other text does not change
    // the widths.
    fonts.setFixedPitch(79, -1);
    std::int32_t mark = 0;
    (void)app->getTextSize(kOpenMark, textSize, 1, &mark, nullptr);
    m_markWidth = static_cast<float>(mark);
    std::int32_t inner = 0;
    for (std::int32_t n = 0; entries != nullptr && n < count && n < static_cast<std::int32_t>(kCapacity); ++n) {
        const BattleMenuEntry& entry = entries[n];
        std::int32_t label = 0;
        std::int32_t cost = 0;
        (void)app->getTextSize(entry.text, textSize, 1, &label, nullptr);
        (void)app->getTextSize(entry.costText, textSize, 1, &cost, nullptr);
        // An entry with an icon, a mark 20 wide, a label of 200 and a cost of 60 needs 52 + 24 +
        // 200 + 60 = 336. The widest entry sets the window's width.
        const std::int32_t rowWidth = (iconMode != 0 ? 52 : 0) +
                                      ((entry.flags & BattleMenuEntry::kMarked) != 0 ? mark + 4 : 0) + label + cost;
        inner = std::max(inner, rowWidth);
    }
    m_width = static_cast<float>(inner) + marginLeft + marginRight;
    m_height = static_cast<float>(visibleRows * kRowHeight) + marginTop + marginBottom;
}

void BattleMenu::openMenu(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::int16_t rows, std::int16_t flags, std::int32_t kind, const char* text,
                          bool costAfterLabel, bool icons) {
    KX3App* app = getApp();
    visibleRows = rows;
    iconMode = icons ? 1 : 0;
    titleKind = kind;
    bannerMode = 0;
    // Reads visibleRows and iconMode, so it follows them, and it needs count before that is cut
    // down to one tab below.
    layoutItems();
    // A width or height of 0 or more replaces the measured one, with the margins added on top; a
    // negative one keeps the measurement.
    if (width >= 0) {
        m_width = static_cast<float>(width) + marginLeft + marginRight;
    }
    if (height >= 0) {
        m_height = static_cast<float>(height) + marginTop + marginBottom;
    }
    // A negative x or y centres the window on 960, 540: a width of 400 gives x = 760. The size
    // must be final by this point.
    const float px = x < 0 ? 960.0f - m_width * 0.5f : static_cast<float>(x);
    const float py = y < 0 ? 540.0f - m_height * 0.5f : static_cast<float>(y);
    buildFrame();
    setPosition(px, py, 0.0f);
    (void)open(kFadeTime);
    setActive(true);
    menuFlags = flags;
    if (app != nullptr) {
        (void)addToDrawList(this, &app->windowLists[0]);
    }
    labelsPlain = 1;
    costsPlain = 1;
    for (std::int32_t n = 0; entries != nullptr && n < entryCount; ++n) {
        // One multi-byte label is enough to clear the flag, and it then stays cleared for the rest
        // of the loop.
        labelsPlain = labelsPlain != 0 && !multiByte(entries[n].text) ? 1 : 0;
        costsPlain = costsPlain != 0 && !multiByte(entries[n].costText) ? 1 : 0;
    }
    alpha.current = 0.0f;
    m_colour[3] = 0.0f;
    // Takes up the remembered cursor and scroll position, which clearCursorMemory sets back to the
    // top.
    scrollTop = savedScrollTop;
    prevScrollTop = savedScrollTop;
    cursorRow = savedCursorRow;
    if (tabSprites.count() != 0) {
        currentTab = savedTab;
        tabCount = static_cast<std::uint8_t>(tabSprites.count());
    }
    if (totalEntries > static_cast<std::int16_t>(kCapacity)) {
        totalEntries = 0;
    }
    // From here on count means the rows of the current tab, which is what the cursor methods wrap
    // around.
    count = rowsOfTab(currentTab);
    result = kNoResult;
    // A null text keeps the title from before, while openBanner replaces it with an empty one.
    if (text != nullptr) {
        std::snprintf(title, sizeof title, "%s", text);
    }
    if (variant != 1) {
        helpText[0] = '\0';
    }
    scrolling = false;
    // A progress of 1 marks the scroll as finished, so the menu does not open in the middle of
    // one.
    scrollElapsed = 1.0f;
    scrollProgress = 1.0f;
    costFollowsLabel = costAfterLabel ? 1 : 0;
}

void BattleMenu::openBanner(std::int32_t kind, const char* text, const char* help) {
    KX3App* app = getApp();
    // Empties the menu first, so no entry or tab sprite of an earlier opening remains under the
    // banner.
    bannerMode = 1;
    (void)create(app != nullptr ? &app->windowLists[0] : nullptr);
    titleKind = kind;
    count = 0;
    visibleRows = 0;
    scrollTop = 0;
    cursorRow = 0;
    currentTab = 0;
    costFollowsLabel = 0;
    (void)open(kFadeTime);
    if (app != nullptr) {
        (void)addToDrawList(this, &app->windowLists[0]);
    }
    alpha.current = 0.0f;
    m_colour[3] = 0.0f;
    std::snprintf(title, sizeof title, "%s", text != nullptr ? text : "");
    setHelpText(help);
    scrolling = false;
    scrollElapsed = 1.0f;
    scrollProgress = 1.0f;
}

void BattleMenu::setHelpText(const char* text) {
    std::snprintf(helpText, sizeof helpText, "%s", text != nullptr ? text : "");
    float measured = 0.0f;
    KX3App* app = getApp();
    // Text of two bytes or less is not measured and gets the base frame width.
    if (app != nullptr && std::strlen(helpText) > 2) {
        FontMgr& fonts = app->getFontMgr();
        fonts.setFixedPitch(79, 56);
        std::int32_t w = 0;
        (void)app->getTextSize(helpText, helpTextSize, 1, &w, nullptr);
        // The pitch of 56 is for this measurement only and is put back at once, or later text
        // would be measured with it.
        fonts.setFixedPitch(79, -1);
        measured = std::min(static_cast<float>(w), kHelpWidthLimit);
    }
    if (helpFrame == nullptr) {
        return;
    }
    const float base = helpTextSize * 30.0f;
    const float corner = static_cast<float>(helpFrame->leftWidth);
    // With a text size of 24 the base is 720: a text of 900 and a corner of 40 give 920, while a
    // text of 700 stays at 720. The limit applies to the text before the corner is added.
    const float frameWidth = measured > base ? measured + corner * 0.5f : base;
    helpFrame->setFrame(static_cast<std::int32_t>(frameWidth), static_cast<std::int16_t>(helpTextSize * 2.0f),
                        helpFrame->imageU, helpFrame->imageV, helpFrame->leftWidth, helpFrame->topHeight,
                        helpFrame->centreWidth, helpFrame->centreHeight, helpFrame->frameTexture, false);
}

void BattleMenu::cursorUp() {
    if (cursorRow + scrollTop > 0) {
        ListMenu::cursorUp();
        return;
    }
    // Wraps from the first row to the last. With 10 rows and 6 visible, scrollTop becomes 4 and
    // cursorRow 5, which is row 9; with 4 rows nothing scrolls and the cursor goes to row 3.
    if (count - visibleRows > 0) {
        scrollTop = static_cast<std::int16_t>(count - visibleRows);
        cursorRow = static_cast<std::int16_t>(visibleRows - 1);
    } else {
        cursorRow = static_cast<std::int16_t>(count - 1);
        scrollTop = 0;
    }
}

void BattleMenu::cursorDown() {
    // The sum is the row within the tab, so the wrap comes at the tab's last row and not at the
    // last visible one.
    if (cursorRow + scrollTop < count - 1) {
        ListMenu::cursorDown();
        return;
    }
    cursorRow = 0;
    scrollTop = 0;
}

void BattleMenu::select() {
    KX3App* app = getApp();
    const BattleMenuEntry* entry = entryOfTab(currentTab, cursorRow + scrollTop);
    // An empty tab is refused like a blocked entry, but only an entry that also has the message
    // flag shows a text.
    if (entry == nullptr || (entry->flags & BattleMenuEntry::kRefused) != 0) {
        if (entry != nullptr && (entry->flags & BattleMenuEntry::kRefusedMessage) != 0 && app != nullptr) {
            // The table's text is a format of its own: it never reaches printf.
            BoundedText<128> message;
            if (const char* format = getSystemText(kRefusedText)) {
                message.appendf(format);
            }
            (void)app->showSystemMessage(message.c_str(), 3);
        }
        result = kRefusedResult;
        if (app != nullptr) {
            (void)app->playSe(kRefuseSe, 1.0f);
        }
        return;
    }
    if (app != nullptr) {
        (void)app->playSe(kDecideSe, 1.0f);
    }
    // Only the row is stored. The menu stays open, and the caller learns the choice through
    // getResultData.
    result = static_cast<std::int16_t>(cursorRow + scrollTop);
}

void BattleMenu::cancel() {
    if ((menuFlags & kCancellable) == 0) {
        return;
    }
    // Called before the window closes and releases its tab sprites, so a handler still sees the
    // menu whole.
    onCancel();
    Window::close(0.0f);
    release();
}

void BattleMenu::onPadAction3() {
    // The callback gets the visible row without the scroll offset: with scrollTop 4 and cursorRow
    // 2 it receives 2, while getCursorValue reads row 6.
    if (spareCallbacks[0] != nullptr) {
        (void)spareCallbacks[0](this, cursorRow, 0);
    }
}

void BattleMenu::onPadAction0() {
    if (spareCallbacks[1] != nullptr) {
        (void)spareCallbacks[1](this, cursorRow, 0);
    }
}
