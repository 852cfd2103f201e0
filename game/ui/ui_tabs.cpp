// The tab row: tabs, layout, current tab, glow and drawing order.
#include "game/ui/ui_tabs.h"

#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/field_map.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_wave.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;

namespace {

// Duration of the rise and fall in stepTab; setCurrent passes 0 for its offsets instead.
constexpr float kStepTime = 0.075f;

// The cursor pulse the open camp menu, else the open shop menu, lends to the
// current tab; 0 outside them.
float menuGlow() {
    const KX3App* app = getApp();
    const auto* field = dynamic_cast<const FieldMap*>(app != nullptr ? app->getFieldMap() : nullptr);
    if (field == nullptr) {
        return 0.0f;
    }
    float glow = 0.0f;
    if (const CampMenu* camp = field->getHeapMembers().campMenu; camp != nullptr && camp->isOpen()) {
        glow = camp->m_pulse;
    }
    // The shop is read last, so its pulse replaces the camp's when both menus are open.
    if (const ShopMenu* shop = field->getHeapMembers().shopMenu; shop != nullptr && shop->isOpen()) {
        glow = shop->m_pulse;
    }
    return glow;
}
constexpr std::int32_t kEaseOut = 2;

// Distance in pixels between neighbouring tab origins: with kind 3 the third tab sits at 2 * 206 =
// 412.
float pitchOf(std::int16_t kind) {
    switch (kind) {
        case 3:
            return 206.0f;
        case 5:
            return 355.0f;
        default:
            return 106.0f;
    }
}

}  // namespace

UI_TabMgr::~UI_TabMgr() { release(); }

// Empties the row so it can be refilled under a new parent. Tabs are deleted through tabList,
// which owns them; tabItems holds the same pointers, so only its array is freed. The decorations
// stay and the next layoutTabs reuses them.
void UI_TabMgr::init(UIItem* parentItem) {
    current = 0;
    for (std::uint32_t n = 0; n < tabCount; ++n) {
        delete tabList[n];
    }
    delete[] tabList;
    tabList = nullptr;
    tabCount = 0;
    delete[] tabItems;
    tabItems = nullptr;
    visibleCount = 0;
    setParent(parentItem);
}

// Grows tabList by one through a fresh array. The new tab is updated from then on, but it is not
// drawn until layoutTabs copies tabList into tabItems.
bool UI_TabMgr::addTab(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                       PTexture2D* texture, float x, float y, std::int32_t value) {
    UIItem_Tab* tab = new UIItem_Tab;
    if (tab == nullptr) {
        return false;
    }
    tab->sprite = new CustomSprite(kSpriteVertexFormat);
    UIItem_Tab** grown = new (std::nothrow) UIItem_Tab*[tabCount + 1];
    // Checked before tabList is touched, so a failure leaves the old row and its count as they
    // were.
    if (tab->sprite == nullptr || grown == nullptr) {
        Zizuz::logPrintf(1, "UI_TabMgr::addTab: no memory for tab %u\n", tabCount);
        delete[] grown;
        delete tab;
        return false;
    }
    if (texture == nullptr) {
        texture = UIServices::systemTexture(UIServices::kImageWindow1);
    }
    // setQuad gets texture coordinates as fractions: texel 256 of a 1024 wide image becomes 0.25.
    const float w = UIDraw::textureWidth(texture);
    const float h = UIDraw::textureHeight(texture);
    (void)tab->sprite->setQuad(x0, y0, x1, y1, u0 / w, v0 / h, u1 / w, v1 / h, texture);
    tab->setParent(this);
    tab->tabValue = value;
    tab->moveTo(x, y, 0.0f, 0);
    tab->sizeTo(x1 - x0, y1 - y0, 0.0f, 0);
    for (std::uint32_t n = 0; n < tabCount; ++n) {
        grown[n] = tabList[n];
    }
    grown[tabCount] = tab;
    delete[] tabList;
    tabList = grown;
    ++tabCount;
    return true;
}

void UI_TabMgr::makeArrows() {
    const std::int32_t actions[2] = {4, 5};
    for (int side = 0; side < 2; ++side) {
        UIItem*& slot = decorations[kLeftArrow + side];
        // An arrow made by an earlier layout is kept, so laying out again does not duplicate it.
        if (slot == nullptr) {
            slot = UIItem_WaveSprite::createButtonArrow(this, actions[side], true, nullptr, nullptr);
        }
    }
}

// Call it after the last addTab, and again when tabs are added, since only this rebuilds the
// visible list. With no tabs it returns before changing the kind, margins or spacing.
void UI_TabMgr::layoutTabs(std::int16_t kind, float left, float right) {
    if (tabCount == 0) {
        return;
    }
    tabKind = kind;
    leftMargin = left;
    rightMargin = right;
    spacing = pitchOf(kind);
    // Kinds 4 and 5 do not create the emblem, and relayout gives them the narrower side margin.
    withEmblem = kind != 4 && kind != 5 ? 1 : 0;
    PTexture2D* system = UIServices::systemTexture(UIServices::kImageWindow1);
    if (decorations[kBackBar] == nullptr) {
        decorations[kBackBar] = UIItem_Line::create(this, 0, 0, 0, 0, 0, 0, 0, system);
    }
    if (auto* bar = static_cast<UIItem_Line*>(decorations[kBackBar])) {
        bar->setData(static_cast<float>(tabCount) * spacing, 48.0f, 832.0f, 688.0f, 192, 32, 96, system);
    }
    if (withEmblem != 0 && decorations[kEmblem] == nullptr) {
        decorations[kEmblem] = UIItem_Sprite::create(this, 0, 0, 208, 32, 560, 992, 768, 1024, 0, 0, system, 1.0f);
    }
    // The old array is freed only once the new one exists, so a failed allocation keeps the
    // earlier visible list valid.
    UIItem** visible = new (std::nothrow) UIItem*[tabCount];
    if (visible == nullptr) {
        Zizuz::logPrintf(1, "UI_TabMgr::layoutTabs: no memory for %u tabs\n", tabCount);
        return;
    }
    delete[] tabItems;
    tabItems = visible;
    visibleCount = tabCount;
    for (std::uint32_t n = 0; n < tabCount; ++n) {
        tabItems[n] = tabList[n];
        tabItems[n]->moveTo(static_cast<float>(n) * spacing, tabItems[n]->getPosition().getY(), 0.0f, 0);
    }
    // The tabs must already be in place here: relayout sets the emblem beside the first tab, and
    // placeArrows measures from the first and last.
    makeArrows();
    relayout();
    placeArrows(-1.0f, -1.0f);
}

void UI_TabMgr::relayout() {
    if (visibleCount == 0) {
        return;
    }
    // How far the bar reaches past the row on each side. Five tabs at 106 make a row of 530, so
    // with the emblem the bar is 2 * 190 + 530 = 910 wide.
    const float side = withEmblem != 0 ? 190.0f : 80.0f;
    const float row = static_cast<float>(visibleCount) * spacing;
    if (UIItem* bar = decorations[kBackBar]) {
        bar->sizeTo(2.0f * side + row, bar->getSize().getY(), 0.0f, 0);
        bar->moveTo(leftMargin - side, 25.0f, 0.0f, 0);
    }
    if (UIItem* emblem = decorations[kEmblem]) {
        const Zizuz::Math::Vector3 first = tabItems[0]->getPosition();
        emblem->moveTo(first.getX() - 132.0f, first.getY() + 28.0f, 0.0f, 0);
    }
    // Centres row plus margins in the parent: 1920 wide, a 530 row and no margins give x = 695.
    // Without a parent x is 0.
    const float parentWidth = getParent() != nullptr ? getParent()->getSize().getX() : 0.0f;
    const float x = getParent() != nullptr ? (parentWidth - (row + leftMargin + rightMargin)) / 2.0f : 0.0f;
    moveTo(x, -81.0f, 0.0f, 0);
}

void UI_TabMgr::placeArrows(float leftX, float rightX) {
    UIItem* arrows[2] = {decorations[kLeftArrow], decorations[kRightArrow]};
    if (visibleCount <= 1) {
        for (UIItem* arrow : arrows) {
            if (arrow != nullptr) {
                arrow->hide();
            }
        }
        return;
    }
    // Both values must be -1 to ask for automatic places. Five tabs at 106 without margins give
    // -36 on the left and 424 + 36 + 106 = 566 on the right.
    if (leftX == -1.0f && rightX == -1.0f) {
        leftX = tabItems[0]->getPosition().getX() - 36.0f + leftMargin;
        rightX = tabItems[visibleCount - 1]->getPosition().getX() + 36.0f + rightMargin + spacing;
    }
    const float xs[2] = {leftX, rightX};
    // Opposite signs make the two arrows swing in mirror image.
    const float amplitudes[2] = {4.0f, -4.0f};
    for (int side = 0; side < 2; ++side) {
        auto* arrow = static_cast<UIItem_WaveSprite*>(arrows[side]);
        if (arrow == nullptr) {
            continue;
        }
        arrow->show();
        arrow->moveTo(xs[side], -12.0f, 0.0f, 0);
        arrow->setWave(amplitudes[side], 0.0f, 1.0f, true, 3);
        arrow->waveOffsetX = 0.0f;
        arrow->waveOffsetY = 0.0f;
    }
}

void UI_TabMgr::setCurrent(std::int32_t index) {
    // A negative index becomes a huge unsigned value, beyond any row, so no tab is raised or glows
    // and renderTabs draws no marker.
    current = static_cast<std::uint32_t>(index);
    for (std::uint32_t n = 0; n < visibleCount; ++n) {
        const bool raised = index >= 0 && n == static_cast<std::uint32_t>(index);
        tabItems[n]->offsetTo(0.0f, raised ? kRaise : 0.0f, 0.0f, 0);
    }
}

void UI_TabMgr::stepTab(std::int16_t amount) {
    if (visibleCount == 0) {
        return;
    }
    const std::int32_t count = static_cast<std::int32_t>(visibleCount);
    if (current < visibleCount) {
        tabItems[current]->offsetTo(0.0f, 0.0f, kStepTime, kEaseOut);
    }
    // Reducing current first keeps an out of range value from indexing past the row. Adding count
    // keeps a backward step from going negative: with 5 tabs, from 0 by -1 gives (0 - 1 + 5) % 5 =
    // 4.
    const std::int32_t from = static_cast<std::int32_t>(current % visibleCount);
    const std::int32_t step = amount % count;
    current = static_cast<std::uint32_t>((from + step + count) % count);
    tabItems[current]->offsetTo(0.0f, kRaise, kStepTime, kEaseOut);
}

// Deletes the tabs and the decorations, unlike init. Pointers and counts are cleared as well, so
// the destructor can run it again after an explicit call.
void UI_TabMgr::release() {
    for (std::uint32_t n = 0; n < tabCount; ++n) {
        delete tabList[n];
    }
    delete[] tabList;
    tabList = nullptr;
    tabCount = 0;
    delete[] tabItems;
    tabItems = nullptr;
    visibleCount = 0;
    for (UIItem*& decoration : decorations) {
        delete decoration;
        decoration = nullptr;
    }
}

bool UI_TabMgr::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    const float g = menuGlow();
    for (std::uint32_t n = 0; n < tabCount; ++n) {
        UIItem_Tab* tab = tabList[n];
        (void)tab->update(dt);
        const bool glowing = glowCurrent != 0 && n == current;
        // Tabs that do not glow are set back to 0 every update, so the glow leaves a tab as soon
        // as current moves on.
        tab->addColorTo(glowing ? g : 0.0f, glowing ? g : 0.0f, glowing ? g : 0.0f, glowing ? g : 0.0f, 0.0f, 0);
    }
    for (UIItem* child : {decorations[kLeftArrow], decorations[kRightArrow], decorations[kBackBar],
                          decorations[kEmblem]}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    return true;
}

void UI_TabMgr::renderTabs() {
    for (std::uint32_t n = 0; n < visibleCount; ++n) {
        tabItems[n]->render();
    }
    // The marker needs a current tab inside the visible row, and it vanishes together with a fully
    // transparent tab.
    if (current >= visibleCount || tabItems[current]->getWorldAlpha(true) == 0.0f) {
        return;
    }
    PTexture2D* texture = cursorTexture != nullptr ? cursorTexture : UIServices::systemTexture(UIServices::kImageWindow1);
    if (texture == nullptr) {
        return;
    }
    const Vector2 p = tabItems[current]->getWorldPosition(true, true);
    // The marker is tinted with the manager's own colours, while its place comes from the current
    // tab.
    const Vector4 c = getWorldColor(true);
    const Vector4 a = getWorldAddColor();
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    const float specular[4] = {a.getX(), a.getY(), a.getZ(), a.getW()};
    const float w = UIDraw::textureWidth(texture);
    const float h = UIDraw::textureHeight(texture);
    (void)UIDraw::texture(texture, p.getX(), p.getY(), 0.0f, 0.0f, cursorWidth, cursorHeight, cursorSrcX / w,
                          cursorSrcY / h, (cursorSrcX + cursorWidth) / w, (cursorSrcY + cursorHeight) / h, 0.0f,
                          colour, specular, 0);
}

// Painter's order: bar, emblem, tabs with the marker over them, and the arrows on top.
void UI_TabMgr::render() {
    if (decorations[kBackBar] != nullptr) {
        decorations[kBackBar]->render();
    }
    if (decorations[kEmblem] != nullptr) {
        decorations[kEmblem]->render();
    }
    renderTabs();
    for (UIItem* arrow : {decorations[kLeftArrow], decorations[kRightArrow]}) {
        if (arrow != nullptr) {
            arrow->render();
        }
    }
}
