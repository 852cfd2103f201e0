/*
 * Draws a pop-up table of text cells whose cursor comes from a window list filled alongside it,
 * and a help variant that adds large pictures. Rows are gathered by clear and addRow; open then
 * measures the cells, sizes the frame and starts the fade, update places the parts from those
 * measurements, and render draws them. addRow appends to the rows, the selections and the list
 * together, so one index serves all three. The help window refills its rows at every open and
 * holds two textures, one for its lifetime and one for the current page.
 */
#include "game/minigames/mg16/mg16_windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/rendering/renderer/renderer.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/tables/small_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace Mg16 {

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;

namespace {

// Blend factors as the renderer numbers them.
constexpr std::int32_t kBlendOne = 1;
constexpr std::int32_t kBlendSourceAlpha = 6;
constexpr std::int32_t kBlendInverseSourceAlpha = 7;
// The list flag bits a window without choices sets.
constexpr std::int16_t kPlainRows = 0x4 | 0x8;

// Gives a zero size without an app or a text, so a caller has to test the width before dividing by
// it.
Vector2 measureCell(const char* text, float size) {
    float w = 0.0f;
    float h = 0.0f;
    if (KX3App* app = getApp(); app != nullptr && text != nullptr) {
        app->measureText(text, size, 0, &w, &h);
    }
    return Vector2(w, h);
}

// The source factor is fixed to source alpha: a destination of one adds light to what is there,
// inverse source alpha mixes normally.
void blend(std::int32_t destination) {
    if (KX3App* app = getApp()) {
        (void)app->renderer.setBlendMode(true, kBlendSourceAlpha, destination);
    }
}

void renderPart(UIItem* item) {
    if (item != nullptr && !isUIItemHidden(item)) {
        item->render();
    }
}

// Never returns null: a missing app, table or text id all end in an empty string, so the result
// can go straight into a row's cells.
const char* systemText(std::int32_t id) {
    const KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    return text != nullptr ? text : "";
}

}  // namespace

// ---- Window ----

UIItem_MG16Window::UIItem_MG16Window() = default;

UIItem_MG16Window::~UIItem_MG16Window() {
    releaseRows();
    (void)rows.reset();
    (void)columnOffsets.reset();
    (void)selections.reset();
    delete pattern;
    delete highlightLine;
    delete cursorArrow;
    list.release();
}

// Leaves the rows, their texts, the list and the fade alone, which lets open call it after the
// rows were added.
void UIItem_MG16Window::resetLayout() {
    sizeTo(0.0f, 0.0f, 0.0f, 0);
    hasCursor = hasChoices = false;
    columnCount = rowCount = 0;
    width = height = 0.0f;
    openFlag = false;
}

// The pattern must exist before the setSizeNow at the end, which insets it. It also acts as the
// window's switch: built without a pattern texture, the window is neither updated past its frame
// nor drawn.
void UIItem_MG16Window::build(UIItem* parent, Zizuz::PRendering::PTexture2D* frameTexture,
                              Zizuz::PRendering::PTexture2D* patternTexture) {
    setFrame(48, 144, 512, 184, 48, 48, 48, 48, frameTexture, true);
    sizeTo(48.0f, 144.0f, 0.0f, 0);
    setCursorRect(0.0f, 48.0f, 0.0f, 144.0f);
    setParent(parent);
    giveResultHolder3D(this);
    if (patternTexture != nullptr) {
        pattern = UIItem_Sprite2::create(this, 0.0f, 0.0f, 128.0f, 128.0f, 0.0f, 0.0f, 128.0f, 128.0f, 0.0f, 0.0f,
                                         patternTexture, 0.6f);
        giveResultHolder3D(pattern);
        highlightLine = UIItem_Line::create(this, 144.0f, 48.0f, 656.0f, 280.0f, 32, 80, 32, frameTexture);
        giveResultHolder3D(highlightLine);
        cursorArrow = UIItem_WaveSprite::create(this, 32.0f, -20.0f, 136.0f, 84.0f, 1448.0f, 216.0f, 1552.0f, 320.0f,
                                                0.0f, 0.0f, frameTexture, 1.0f);
        if (cursorArrow != nullptr) {
            cursorArrow->setWave(0.0f, 5.0f, 0.2f, true, 3);
            giveResultHolder3D(cursorArrow);
        }
    }
    hasCursor = hasChoices = false;
    fade = LerpedValue<float>();
    setSizeNow(0.0f, 0.0f);
}

void UIItem_MG16Window::setSizeNow(float w, float h) {
    // Shifting by half the size makes the position given to moveTo3D the window's centre: 600 by
    // 400 gives an offset of -300, -200.
    offsetTo3D(Vector3(-w / 2.0f, -h / 2.0f, 0.0f), 0.0f, 0);
    sizeTo(w, h, 0.0f, 0);
    if (pattern != nullptr) {
        pattern->setCursorRect(10.0f, 10.0f, w - 10.0f, h - 10.0f);
    }
}

// The first cell doubles as the list entry's label, and value is what cursorValue reports for the
// row. selected counts from the second cell, so 0 means cell 1. Nothing is measured here; rows
// have to be in place before open.
void UIItem_MG16Window::addRow(std::int32_t value, const char* const* cells, std::uint32_t count,
                               std::int32_t selected) {
    auto* row = new Row();
    for (std::uint32_t n = 0; n < count; ++n) {
        UIItem_Text* text = UIItem_Text::create(this, cells[n] != nullptr ? cells[n] : "", 42.0f, false, true, 0.0f,
                                                0.0f, 1.0f);
        if (text != nullptr) {
            text->textApp = getApp();
            giveResultHolder3D(text);
            (void)row->cells.pushBack(text);
        }
    }
    (void)rows.pushBack(row);
    (void)selections.pushBack(selected);
    list.addItem(count != 0 && cells[0] != nullptr ? cells[0] : "", value, 0, 0);
}

// Frees the rows and the texts they own but not the list entries; clear does both, which keeps the
// indices in step. The row gap and column offsets are reset too, so a caller's own values must be
// set after this.
void UIItem_MG16Window::releaseRows() {
    for (Row* row : rows) {
        for (UIItem_Text* text : row->cells) {
            delete text;
        }
        (void)row->cells.reset();
        delete row;
    }
    (void)rows.resize(0);
    (void)columnOffsets.resize(0);
    (void)selections.resize(0);
    rowGap = 4.0f;
}

void UIItem_MG16Window::clear() {
    releaseRows();
    if (list.hasMesh()) {
        list.release();
    }
    // The list is made afresh from the app's first window list, so it starts without the entries
    // of the previous rows.
    if (KX3App* app = getApp()) {
        (void)list.create(&app->windowLists[0]);
    }
    list.backAlpha = 1.0f;
    list.visibleRows = 8;
    list.textSize = 40.0f;
    resetLayout();
}

void UIItem_MG16Window::open(float x, float y, bool flag) {
    // A window fully faded in stays as it is; one still fading in is laid out again and restarts
    // from zero.
    if (fade.current == 1.0f) {
        return;
    }
    // columnCount and hasChoices are only ever raised in the loop below, so they have to start
    // from zero and false.
    resetLayout();
    openFlag = flag;
    rowCount = rows.count();
    // Without rows the fade is not started and the size stays zero.
    if (rowCount == 0) {
        return;
    }
    moveTo3D(Vector3(x, y, 0.0f), 0.0f, 0);
    fade.start = fade.current = 0.0f;
    fade.target = 1.0f;
    fade.duration = 0.15f;
    fade.elapsed = 0.0f;
    fade.kind = 2;
    hasCursor = rowCount > 1;
    firstColumnWidth = otherColumnWidth = textHeight = 0.0f;
    for (const Row* row : rows) {
        columnCount = std::max(columnCount, row->cells.count());
        // Choices need a label and at least two further cells; a label with a single value counts
        // as plain text.
        hasChoices = hasChoices || row->cells.count() > 2;
        for (std::uint32_t j = 0; j < row->cells.count(); ++j) {
            const Vector2 m = measureCell(row->cells[j]->getText(), 42.0f);
            // The cap stops one long text from stretching its column; update narrows long texts
            // with scaleX instead.
            const float w = std::min(m.getX(), kMaxCellWidth);
            textHeight = std::max(textHeight, m.getY());
            float& widest = j == 0 ? firstColumnWidth : otherColumnWidth;
            widest = std::max(widest, w);
        }
    }
    const auto rowsF = static_cast<float>(rowCount);
    // 52 is a margin of 26 above and below, matching the 26 where update starts. Three rows of
    // height 40 with a gap of 4 give 120 + 52 + 8 = 180.
    height = rowsF * textHeight + 52.0f + (rowsF - 1.0f) * rowGap;
    width = (hasCursor ? 120.0f : 152.0f) + firstColumnWidth;
    if (columnCount > 2) {
        // Both products take the other columns' width: a window of two
        // columns gets no room for its second column from this rule.
        const auto c = static_cast<float>(columnCount);
        // With a cursor, three columns, a first width of 200 and another width of 100, this goes
        // from 320 to 320 + 64 + 100 + 200 + 64 = 748.
        width = width + 64.0f + (c - 2.0f) * otherColumnWidth + (c - 1.0f) * otherColumnWidth + 64.0f;
    }
    if (highlightLine != nullptr) {
        // 28 leaves 14 on either side, the x at which update places the line.
        highlightLine->setWidth(width - 28.0f, 0.0f, 0);
    }
    setSizeNow(width, height);
    list.setVisibleRows(0, 0, flag);
    if (!hasCursor) {
        (void)list.setNoInput(false);
    }
    list.menuFlags = static_cast<std::int16_t>(hasChoices ? (list.menuFlags & ~kPlainRows) : (list.menuFlags | kPlainRows));
    // The list is kept from showing itself because render draws the rows from the text items; its
    // cursor is still read.
    list.m_flags &= ~Window::kVisible;
}

// Hides at once, without a fade out. The rows stay allocated until the next clear or the
// destructor.
void UIItem_MG16Window::close() {
    if (fade.current == 0.0f) {
        return;
    }
    // Set before the close call so that the list already carries the flag when it closes.
    list.m_flags |= Window::kReleaseWhenClosed;
    list.close(0.0f);
    fade = LerpedValue<float>();
    fadeTo(0.0f, 0.0f, 0);
}

// -1 stands for no entry under the cursor, so no row should use -1 as its value.
std::int64_t UIItem_MG16Window::cursorValue() const {
    const ListMenuEntry* entry = list.getCursorEntry();
    return entry != nullptr ? entry->value : -1;
}

bool UIItem_MG16Window::update(float dt) {
    if (!UIItem_Frame::update(dt) || pattern == nullptr) {
        return false;
    }
    (void)fade.update(dt);
    fadeTo(fade.current, 0.0f, 0);
    scroll += 20.0f * dt;
    const Vector2 s = getSize();
    // The image section grows with the window, 750 by 500 for a window of 600 by 400, so the
    // pattern keeps its scale at any size. Adding scroll to both the upper and lower edge moves it
    // without stretching.
    pattern->animateImageUv(0, 0.0f, scroll, 1.25f * s.getX(), scroll + 1.25f * s.getY(), 0.0f, 0);
    (void)pattern->update(dt);
    if (hasCursor) {
        const auto c = static_cast<float>(list.getCursorIndex());
        // Uses the same row step as the texts below but starts 4 higher. With height 40 and gap 4,
        // row 2 has its text at 26 + 88 = 114 and its line at 110.
        const float y = (rowGap + textHeight) * c - 4.0f + 26.0f;
        if (highlightLine != nullptr) {
            highlightLine->moveTo3D(Vector3(14.0f, y, 0.0f), 0.0f, 0);
            (void)highlightLine->update(dt);
        }
        if (cursorArrow != nullptr) {
            cursorArrow->moveTo3D(Vector3(-66.0f, y - 31.0f, 0.0f), 0.0f, 0);
            (void)cursorArrow->update(dt);
        }
    }
    float y = 26.0f;
    for (std::uint32_t i = 0; i < rows.count(); ++i) {
        const Row& row = *rows[i];
        float x = hasCursor ? 60.0f : 48.0f;
        for (std::uint32_t j = 0; j < columnCount && j < row.cells.count(); ++j) {
            UIItem_Text& text = *row.cells[j];
            if (j < columnOffsets.count()) {
                // The offset is added to the running x, so it also moves every column further
                // right in the row.
                x += static_cast<float>(columnOffsets[j]);
            }
            const float m = measureCell(text.getText(), 36.0f).getX();
            // Only shrinks, never widens: a text measuring twice the cap gets 0.5. The test for m
            // above zero avoids a division by zero for an empty text.
            text.scaleX = m > 0.0f && kMaxCellWidth / m < 1.0f ? kMaxCellWidth / m : 1.0f;
            if (hasChoices && i < selections.count() && j > 0) {
                // Cell 0 is the label, so selection 1 lights cell 2. The colours are set again at
                // each update, so a changed selection shows without reopening.
                if (static_cast<std::int32_t>(j) - 1 == selections[i]) {
                    text.colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
                } else {
                    text.colorTo(0.65f, 0.4f, 0.5f, 1.0f, 0.0f, 0);
                }
            }
            text.moveTo3D(Vector3(x, y, 0.0f), 0.0f, 0);
            (void)text.update(dt);
            x += (j == 0 ? firstColumnWidth : otherColumnWidth) + 64.0f;
        }
        y += rowGap + textHeight;
    }
    return true;
}

void UIItem_MG16Window::render() {
    if (isUIItemHidden(this) || (getFlags() & kNotDrawn) != 0 || pattern == nullptr) {
        return;
    }
    // Only the pattern is drawn additively; normal mixing has to be back before the frame and the
    // texts.
    blend(kBlendOne);
    renderPart(pattern);
    blend(kBlendInverseSourceAlpha);
    UIItem_Frame::render();
    const std::int32_t cursor = list.getCursorIndex();
    for (std::uint32_t i = 0; i < rows.count(); ++i) {
        // Drawn just before this row's texts so that the highlight lies beneath them.
        if (hasCursor && static_cast<std::int32_t>(i) == cursor) {
            renderPart(highlightLine);
            renderPart(cursorArrow);
        }
        for (UIItem_Text* text : rows[i]->cells) {
            renderPart(text);
        }
    }
}

// ---- Help window ----

namespace {

struct HelpTopic {
    std::int32_t value;
    std::int32_t text;
    std::uint16_t flag;  // 0: always listed
};

// The table order is the order on screen. Values match the kinds in kHelpPages except 99, which
// has no picture there, so setPage(99) just leaves the page empty.
constexpr HelpTopic kHelpTopics[] = {
    {1, 1535, 0},      {2, 1536, 28046},  {3, 1537, 28015},  {4, 1538, 28003},  {10, 1539, 28002},
    {11, 1540, 28002}, {12, 1541, 28005}, {13, 1542, 28009}, {20, 1543, 28003}, {21, 1544, 28006},
    {22, 1545, 28006}, {23, 1546, 28007}, {24, 1547, 28009}, {25, 1548, 28011}, {99, 1485, 0},
};

struct HelpPage {
    std::uint32_t kind;
    const char* picture;
};

constexpr HelpPage kHelpPages[] = {
    {1, "I_VIS_3202"},     {2, "I_VIS_3202_14"},  {3, "I_VIS_3202_01"},  {4, "I_VIS_3202_02"},
    {10, "I_VIS_3202_03"}, {11, "I_VIS_3202_04"}, {12, "I_VIS_3202_05"}, {13, "I_VIS_3202_06"},
    {20, "I_VIS_3202_07"}, {21, "I_VIS_3202_08"}, {22, "I_VIS_3202_09"}, {23, "I_VIS_3202_10"},
    {24, "I_VIS_3202_11"}, {25, "I_VIS_3202_12"},
};

// When set, this flag lists every topic, whatever the topic's own flag says.
constexpr std::uint16_t kAllHelpTopics = 27997;

UIItem_Sprite2* helpPicture(UIItem* parent) {
    // The corners lie evenly around zero, so the picture's position is its centre.
    UIItem_Sprite2* picture = UIItem_Sprite2::create(parent, -1024.0f, -512.0f, 1024.0f, 512.0f, 0.0f, 0.0f, 2048.0f,
                                                     1024.0f, 0.0f, 0.0f, UIServices::defaultTexture(), 0.0f);
    giveResultHolder3D(picture);
    return picture;
}

}  // namespace

// The backdrop is loaded once here and kept until the destructor; build hands it to the picture,
// while page textures come and go in setPage.
UIItem_MG16WindowHelp::UIItem_MG16WindowHelp() {
    if (KX3App* app = getApp()) {
        backdropTexture = app->getTextureMgr().loadTexture("I_VIS_3202_13", nullptr, 0, -1);
    }
}

UIItem_MG16WindowHelp::~UIItem_MG16WindowHelp() {
    // The pictures are the owner's and may be gone already: only the
    // textures are let go here.
    if (KX3App* app = getApp()) {
        for (TextureEntry* entry : {backdropTexture, pageTexture}) {
            if (entry != nullptr) {
                app->getTextureMgr().releaseTexture(entry);
            }
        }
    }
    backdropTexture = pageTexture = nullptr;
}

void UIItem_MG16WindowHelp::build(UIItem* parent, Zizuz::PRendering::PTexture2D* frameTexture,
                                  Zizuz::PRendering::PTexture2D* patternTexture) {
    UIItem_MG16Window::build(parent, frameTexture, patternTexture);
    // The dimmer and pictures hang on the parent, not on this window, so the window's position and
    // fade do not carry over: open places the pictures, and showPictures and hidePictures fade
    // them.
    dimmer = UIItem_Sprite::create(parent, -960.0f, -540.0f, 960.0f, 540.0f, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f,
                                   UIServices::defaultTexture(), 1.0f);
    if (dimmer != nullptr) {
        dimmer->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        giveResultHolder3D(dimmer);
    }
    pagePicture = helpPicture(parent);
    backdropPicture = helpPicture(parent);
    if (backdropPicture != nullptr) {
        backdropPicture->textureEntry = backdropTexture;
        backdropPicture->animateImageUv(0, 0.0f, 0.0f, 2048.0f, 1024.0f, 0.0f, 0);
    }
}

// The rows are rebuilt each time, so topics unlocked since the last open appear. clear has to come
// before the rows, and the base open after them because it measures them.
void UIItem_MG16WindowHelp::open(float x, float y, bool flag) {
    clear();
    for (UIItem* picture : {static_cast<UIItem*>(pagePicture), static_cast<UIItem*>(backdropPicture)}) {
        if (picture != nullptr) {
            picture->moveTo3D(Vector3(720.0f, 23.0f, 0.0f), 0.0f, 0);
        }
    }
    for (const HelpTopic& topic : kHelpTopics) {
        // Topic 2, for example, is listed if either 28046 or 27997 is set; topics with flag 0 skip
        // both tests.
        if (topic.flag != 0 && !flagIsSet(kAllHelpTopics) && !flagIsSet(topic.flag)) {
            continue;
        }
        const char* cell = systemText(topic.text);
        addRow(topic.value, &cell, 1, 0);
    }
    UIItem_MG16Window::open(x, y, flag);
}

// The pictures are hidden and the page let go even if the base close returns early because the
// window was already closed.
void UIItem_MG16WindowHelp::close() {
    UIItem_MG16Window::close();
    hidePictures();
    clearPage();
}

// The result may be null for an unknown kind, a string from the table, or the caller's buffer, so
// it must not outlive that buffer. Only kinds 1 and 2 look for a picture for the alternate button
// layout.
const char* UIItem_MG16WindowHelp::pageName(std::uint32_t kind, char* buffer, std::uint32_t size) {
    const char* name = nullptr;
    for (const HelpPage& p : kHelpPages) {
        if (p.kind == kind) {
            name = p.picture;
        }
    }
    if (name == nullptr || (kind != 1 && kind != 2)) {
        return name;
    }
    const KX3App* app = getApp();
    const VisualImageTable* images = app != nullptr ? app->getTables().visualImage : nullptr;
    if (app != nullptr && app->isAlternateButtonLayout() && images != nullptr &&
        images->findAlternateImageName(buffer, size, name) != nullptr) {
        return buffer;
    }
    return name;
}

void UIItem_MG16WindowHelp::setPage(std::uint32_t kind, bool async) {
    // Repeating the current kind costs nothing, so the call can be made every frame without
    // reloading the texture.
    if (kind == page) {
        return;
    }
    // Lets the old texture go before the new one is loaded. It also sets page to 0, so an unknown
    // kind or a missing app leaves no page rather than the old one.
    clearPage();
    char alternate[26] = {};
    const char* name = pageName(kind, alternate, sizeof alternate);
    KX3App* app = getApp();
    if (name == nullptr || app == nullptr) {
        return;
    }
    TextureMgr& textures = app->getTextureMgr();
    pageTexture = async ? textures.loadTextureAsync(name, nullptr, 0, -1, 0.0f) : textures.loadTexture(name, nullptr, 0, -1);
    page = kind;
    if (pagePicture != nullptr) {
        pagePicture->textureEntry = pageTexture;
        pagePicture->animateImageUv(0, 0.0f, 0.0f, 2048.0f, 1024.0f, 0.0f, 0);
    }
    // Copied because name may point into the local buffer, which ends with this call, while render
    // needs it later.
    std::snprintf(guideName, sizeof guideName, "%s", name);
}

void UIItem_MG16WindowHelp::clearPage() {
    // The picture must drop the entry before it is released, or it would keep pointing at a
    // texture it no longer holds.
    if (pagePicture != nullptr) {
        pagePicture->textureEntry = nullptr;
    }
    if (KX3App* app = getApp(); app != nullptr && pageTexture != nullptr) {
        app->getTextureMgr().releaseTexture(pageTexture);
    }
    pageTexture = nullptr;
    page = 0;
    // An empty name also stops render from drawing the button guide.
    guideName[0] = '\0';
}

void UIItem_MG16WindowHelp::showPictures() {
    for (UIItem* picture : {static_cast<UIItem*>(pagePicture), static_cast<UIItem*>(backdropPicture)}) {
        if (picture != nullptr) {
            picture->fadeTo(1.0f, 0.02f, 0);
        }
    }
}

// Takes effect at once, unlike the short fade in, because close releases the page's texture right
// afterwards.
void UIItem_MG16WindowHelp::hidePictures() {
    for (UIItem* picture : {static_cast<UIItem*>(pagePicture), static_cast<UIItem*>(backdropPicture)}) {
        if (picture != nullptr) {
            picture->fadeTo(0.0f, 0.0f, 0);
        }
    }
}

bool UIItem_MG16WindowHelp::update(float dt) {
    // Updated before the base, whose early return therefore cannot hold up the pictures or the
    // dimmer.
    for (UIItem* item : {static_cast<UIItem*>(backdropPicture), static_cast<UIItem*>(pagePicture),
                         static_cast<UIItem*>(dimmer)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    return UIItem_MG16Window::update(dt);
}

void UIItem_MG16WindowHelp::render() {
    UIItem_MG16Window::render();
    KX3App* app = getApp();
    if (app == nullptr || isUIItemHidden(this) || guideName[0] == '\0' || pagePicture == nullptr) {
        return;
    }
    // Position and colour are read from the page picture at each draw, so the button guide moves
    // and fades along with it.
    const Vector2 at = pagePicture->getWorldPosition(true, true);
    const Zizuz::Math::Vector4 c = pagePicture->getWorldColor(true);
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    (void)app->drawButtonGuide(guideName, at.getX() - 64.0f, at.getY() + 28.0f, colour);
}

}  // namespace Mg16
