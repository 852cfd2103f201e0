// The key configuration and display adjustment pages of the options screen.
#include "game/ui/ui_option_pages.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/kx3_app.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;

namespace {

// Serves twice in loadGuide(): as the group handed to the loader and as the name of the picture
// looked up afterwards.
constexpr const char* kGuideGroup = "I_SCRADJ";

// Button c's name.
constexpr std::int16_t kButtonNames[UIItem_OptionKeyConfig::kButtons] = {768, 765, 766, 767, 763, 762, 769, 772,
                                                                         773, 774, 775, 778, 779, 776, 777};
// By action index: its settings word, default button and allowed buttons
// (bit c for button c; button 14 is allowed everywhere).
struct KeyAction {
    // System settings word that stores the chosen button number.
    std::uint16_t word;
    std::int16_t caption;
    std::int16_t icon;
    std::int16_t defaultButton;
    // Must contain defaultButton as well, because setDefaults() writes the default without asking
    // isAllowed().
    std::uint16_t allowed;
};
constexpr std::uint16_t kAny = 1u << 14;
// The position in this table is the action index that rows carry, and build() places its
// separators by that index, so reordering entries regroups the page. Mask example: 0x73 | kAny
// allows buttons 0, 1, 4, 5, 6 and 14. Two actions may hold the same button; the last two both
// default to 14.
constexpr KeyAction kKeyActions[UIItem_OptionKeyConfig::kActions] = {
    {10, 686, 117, 0, 0x73 | kAny},  {12, 691, 122, 2, 0x7F | kAny},  {13, 698, 127, 4, 0x7F | kAny},
    {14, 699, 128, 5, 0x7F | kAny},  {15, 702, 131, 3, 0x0C | kAny},  {38, 706, 136, 13, 0x2000 | kAny},
    {11, 707, 133, 6, 0x73 | kAny},  {30, 705, 134, 7, 0x780 | kAny}, {31, 704, 135, 8, 0x780 | kAny},
    {32, 700, 129, 9, 0x780 | kAny}, {33, 701, 130, 10, 0x780 | kAny}, {34, 692, 123, 11, 0x1800 | kAny},
    {35, 693, 124, 12, 0x1800 | kAny}, {36, 696, 125, 14, 0x1800 | kAny}, {37, 697, 126, 14, 0x1800 | kAny},
};

// Binds the row's value straight to the action's settings word, so setting the row's value changes
// the system setting with no separate save step in this page.
OptionRowDef keyRow(std::int32_t index) {
    const KeyAction& action = kKeyActions[index];
    OptionRowDef def;
    def.kind = UIItem_OptionSub::kAction;
    def.caption = action.caption;
    def.action = UIItem_OptionMgr::kActionKeyPage;
    def.value = OptionValue::setting(action.word);
    def.help = action.icon;
    def.actionIndex = static_cast<std::int16_t>(index);
    return def;
}

// A row without a value or action; the remaining fields keep the defaults of OptionRowDef.
OptionRowDef marker(std::int16_t kind, std::int16_t caption) {
    OptionRowDef def;
    def.kind = kind;
    def.caption = caption;
    return def;
}

}  // namespace

// ---- UIItem_OptionKeyConfig ----

UIItem_OptionKeyConfig* UIItem_OptionKeyConfig::create(UIItem* parent) {
    // The new item has no frame, rows or list until build() is called.
    auto* item = new UIItem_OptionKeyConfig();
    item->setParent(parent);
    item->fadeTo(1.0f, 0.0f, 0);
    return item;
}

const char* UIItem_OptionKeyConfig::getButtonName(std::int32_t c) {
    return c >= 0 && c < kButtons ? getSystemText(kButtonNames[c]) : nullptr;
}

// The range tests come first, so neither the table index nor the shift can go out of bounds.
bool UIItem_OptionKeyConfig::isAllowed(std::int32_t actionIndex, std::int32_t c) {
    return actionIndex >= 0 && actionIndex < kActions && c >= 0 && c < kButtons &&
           (kKeyActions[actionIndex].allowed & (1u << c)) != 0;
}

// Gives -1 for an index outside the table, a number that getButtonName() turns into null.
std::int32_t UIItem_OptionKeyConfig::defaultButton(std::int32_t actionIndex) {
    return actionIndex >= 0 && actionIndex < kActions ? kKeyActions[actionIndex].defaultButton : -1;
}

std::uint32_t UIItem_OptionKeyConfig::actionWord(std::int32_t actionIndex) {
    return actionIndex >= 0 && actionIndex < kActions ? kKeyActions[actionIndex].word : 0xFFFFu;
}

// Starts with clear(), so it can be called again to rebuild the page. The labels come last because
// refreshLabels() walks the finished rows.
void UIItem_OptionKeyConfig::build() {
    clear();
    headerLineWidth = 1000.0f;
    frame = makeFrame(kWidth, 756.0f);
    // Fifteen actions plus one header and two separators; another marker needs a larger array.
    OptionRowDef defs[kActions + 3];
    std::uint32_t count = 0;
    defs[count++] = marker(UIItem_OptionSub::kHeader, 5);
    for (std::int32_t n = 0; n < kActions; ++n) {
        // Splits the fifteen actions into groups of seven, four and four: 0-6, 7-10 and 11-14.
        if (n == 7 || n == 11) {
            defs[count++] = marker(UIItem_OptionSub::kSeparator, 0);
        }
        defs[count++] = keyRow(n);
    }
    buildRows(pages[0], defs, count, 36.0f);
    if (frame != nullptr) {
        // The frame was made 756 high as a starting size. Its real height is the two borders plus
        // the rows, so this has to follow buildRows().
        const float height = frame->topHeight + frame->bottomHeight + pages[0].height;
        frame->setMeshData(static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(height), frame->imageU,
                           frame->imageV, frame->leftWidth, frame->rightWidth, frame->topHeight, frame->bottomHeight,
                           frame->centreWidth, frame->centreHeight, frame->frameTexture, frame->fitInside != 0);
        sizeTo(kWidth, height, 0.0f, 0);
    }
    list = makeList();
    page = &pages[0];
    pageCount = 1;
    cursorRow = 0;
    mode = kRows;
    refreshLabels();
}

// Searches by action index because the header and separators shift the order: action 7, for
// example, is the tenth entry that build() puts in defs.
UIItem_OptionSub* UIItem_OptionKeyConfig::findKeyRow(std::int32_t actionIndex) const {
    for (std::uint32_t n = 0; n < pages[0].rowCount; ++n) {
        if (pages[0].rows[n]->actionIndex == actionIndex) {
            return pages[0].rows[n];
        }
    }
    return nullptr;
}

void UIItem_OptionKeyConfig::refreshLabels() {
    for (std::uint32_t n = 0; n < pages[0].rowCount; ++n) {
        UIItem_OptionSub* each = pages[0].rows[n];
        // Passes over the header and separators, which hold no button.
        if (each->action != kActionKeyPage || !each->value.present()) {
            continue;
        }
        // A stored number outside the buttons (a damaged save) has no name.
        const char* name = getButtonName(each->value.get());
        each->setLabel(0, name != nullptr ? name : "");
        if (each->labels[0] != nullptr) {
            // UIItem_OptionSub::setup() leaves labels grey and its update() does not recolour
            // kAction rows, so the white has to be set here.
            each->labels[0]->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        }
    }
}

// Writes the defaults through the rows into the settings. setValue() does not touch label text,
// hence the refresh once the loop is done.
void UIItem_OptionKeyConfig::setDefaults() {
    for (std::uint32_t n = 0; n < pages[0].rowCount; ++n) {
        UIItem_OptionSub* each = pages[0].rows[n];
        if (each->actionIndex >= 0) {
            each->setValue(defaultButton(each->actionIndex));
        }
    }
    refreshLabels();
}

// Works in two steps chosen by mode. With the rows active it fills and opens the list of allowed
// buttons for the current row; with the list open it stores the selected button and returns to the
// rows.
std::int32_t UIItem_OptionKeyConfig::decide() {
    UIItem_OptionSub* current = currentRow();
    if (current == nullptr) {
        return 0;
    }
    if (mode == kChoiceList) {
        const ListMenuEntry* entry = list != nullptr ? list->getSelectedEntry() : nullptr;
        // A missing or disabled entry sounds the buzzer and leaves the list open for another try.
        if (entry == nullptr || (entry->flags & ListMenuEntry::kDisabled) != 0) {
            playOptionSe(kSeBuzzer);
            return 0;
        }
        playOptionSe(kSeDecide);
        current->setValue(static_cast<std::int32_t>(entry->value));
        refreshLabels();
        closeList();
        mode = kRows;
        return 1;
    }
    if (current->action != kActionKeyPage || list == nullptr) {
        return 0;
    }
    // The same list object serves all the key rows, so entries from the previous opening must go
    // first.
    list->menu.clearItems();
    std::int32_t count = 0;
    // Disallowed buttons are left out, so a line's place in the list is not its button number; c
    // therefore travels with the entry. Action 4, with mask 0x0C | kAny, lists buttons 2, 3 and
    // 14.
    for (std::int32_t c = 0; c < kButtons; ++c) {
        if (isAllowed(current->actionIndex, c)) {
            list->menu.addItem(getButtonName(c), c, 0, 0);
            ++count;
        }
    }
    // The first entry and the borders take 84, and each further entry adds 36: three entries give
    // 2 * 36 + 84 = 156.
    const float height = static_cast<float>(count - 1) * 36.0f + 84.0f;
    playOptionSe(kSeDecide);
    list->menu.rowHeight = 36;
    list->menu.openList(0, 0, 0, true, 0, true);
    // Row height and size are written after openList() so that these values are the last ones set
    // on the menu.
    list->menu.rowHeight = 36;
    list->menu.m_width = 562.0f;
    list->menu.m_height = height;
    list->sizeTo(562.0f, height, 0.0f, 0);
    list->setCursor(0, 0);
    // Calls the base version by name to get the row's position whatever the mode; the override
    // would answer with the list's cursor once the list is open.
    const Vector2 at = UIItem_OptionMgr::getCursorPosition();
    const float x = at.getX() + 610.0f;
    // Keeps the list's lower edge at 1024 or above. A list 336 high can start no lower than 688,
    // however far down the row is.
    const float y = std::min(1024.0f - height, at.getY() - 60.0f - 36.0f);
    list->show();
    // The move without duration sets the starting point, the timed one then slides to the final
    // place; the two fades below work the same way. Swapping either pair would lose the animation.
    list->moveTo(x + kSlide, y, 0.0f, 0);
    list->moveTo(x, y, kSlideTime, 0);
    list->fadeTo(0.0f, 0.0f, 0);
    list->fadeTo(1.0f, kSlideTime, 0);
    mode = kChoiceList;
    return 1;
}

Vector2 UIItem_OptionKeyConfig::getCursorPosition() const {
    if (mode == kChoiceList && list != nullptr) {
        return list->getCursorPosition();
    }
    return UIItem_OptionMgr::getCursorPosition();
}

// ---- UIItem_DisplayAdjustMgr ----

UIItem_DisplayAdjustMgr::~UIItem_DisplayAdjustMgr() { clear(); }

UIItem_DisplayAdjustMgr* UIItem_DisplayAdjustMgr::create(UIItem* parent) {
    auto* item = new UIItem_DisplayAdjustMgr();
    item->setParent(parent);
    item->fadeTo(1.0f, 0.0f, 0);
    return item;
}

// Builds the parts with the guide on the default texture; loadGuide() puts the real picture in
// later and therefore needs build() first.
void UIItem_DisplayAdjustMgr::build() {
    clear();
    guide = UIItem_Sprite::create(this, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, -694.0f, -462.0f,
                                  UIServices::defaultTexture(), 1.0f);
    if (guide != nullptr) {
        guide->addFlags(kParentAddColour);
    }
    frame = UIItem_Frame::create(this, 660, 104, 0, 0, 36, 36, 36, 36, 72, 72,
                                 UIServices::systemTexture(UIServices::kImageWindow1), true);
    if (frame != nullptr) {
        frame->addFlags(kParentAddColour);
    }
    auto* row = new UIItem_OptionSub();
    row->setParent(this);
    row->setup(getSystemText(728), UIItem_OptionSub::kSliderAlt, nullptr, 36.0f, true, -1);
    row->moveTo(24.0f, 16.0f, 0.0f, 0);
    row->value = OptionValue::setting(kBrightnessWord);
    // Lets step() move the value from 0 to 100 inclusive.
    row->maximum = 100;
    row->marker = 5;
    // Needs the value bound above, since reload() does nothing without one; it brings the slider
    // to the stored brightness.
    row->reload();
    rows[0] = row;
    // Placed at 52, one 36-high line below the slider row at 16.
    resetLine = UIItem_Text::create(this, getSystemText(729), 36.0f, true, false, 24.0f, 52.0f, 1.0f);
    if (resetLine != nullptr) {
        resetLine->colorTo(0.784f, 0.902f, 1.0f, 1.0f, 0.0f, 0);
    }
    cursor = 0;
    asked = 0;
    savedValue = kDefaultValue;
}

bool UIItem_DisplayAdjustMgr::loadGuide() {
    KX3App* app = getApp();
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    if (loader == nullptr || guide == nullptr || guide->sprite == nullptr) {
        return false;
    }
    // A nonzero guideGroup means the group is already loaded, so a repeated call skips the load
    // and just looks up the picture again. On failure it goes back to 0, which lets a later call
    // try once more.
    if (guideGroup == 0 && loader->load(kGuideGroup, &guideGroup, nullptr, nullptr) != 0) {
        Zizuz::logPrintf(1, "UIItem_DisplayAdjustMgr: %s could not be loaded\n", kGuideGroup);
        guideGroup = 0;
        return false;
    }
    PTexture2D* picture = findAssetObject<PTexture2D>(loader, kGuideGroup);
    if (picture == nullptr) {
        Zizuz::logPrintf(1, "UIItem_DisplayAdjustMgr: %s holds no picture\n", kGuideGroup);
        // The group did load, so it is given back before reporting failure.
        releaseGuide();
        return false;
    }
    guide->sprite->m_texture = picture;
    return true;
}

// Puts the default texture back before unloading, because the sprite would otherwise point at a
// picture from a released group. A second call finds guideGroup at 0 and unloads nothing.
void UIItem_DisplayAdjustMgr::releaseGuide() {
    if (guide != nullptr && guide->sprite != nullptr) {
        guide->sprite->m_texture = UIServices::defaultTexture();
    }
    KX3App* app = getApp();
    if (guideGroup != 0 && app != nullptr && app->getAssetLoader() != nullptr) {
        (void)app->getAssetLoader()->unload(guideGroup, 0);
    }
    guideGroup = 0;
}

void UIItem_DisplayAdjustMgr::clear() {
    // Has to run while guide still exists, as it resets the texture on guide's sprite.
    releaseGuide();
    delete guide;
    guide = nullptr;
    delete frame;
    frame = nullptr;
    delete rows[0];
    rows[0] = nullptr;
    delete resetLine;
    resetLine = nullptr;
}

Vector2 UIItem_DisplayAdjustMgr::getCursorPosition() const {
    if (cursor == 0 && rows[0] != nullptr) {
        const Vector2 at = rows[0]->getCursorPosition();
        return Vector2(at.getX() - 6.0f, at.getY() + 20.0f);
    }
    if (cursor == 1 && resetLine != nullptr) {
        const Vector2 at = resetLine->getTargetWorldPosition(true, true);
        // Adds up to the same 58 as the slider case, where the row itself contributes 36 + 2 and
        // the line above 20. The two cursor places thus differ by the 36 between the lines.
        return Vector2(at.getX() - 6.0f, at.getY() + 36.0f + 2.0f + 20.0f);
    }
    return getTargetWorldPosition(true, true);
}

bool UIItem_DisplayAdjustMgr::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (asked != 0) {
        KX3App* app = getApp();
        // -1 means the player has not answered yet. Without an app, -2 closes the question and
        // changes nothing.
        const std::int32_t answer = app != nullptr ? app->getChoiceResult(true) : -2;
        if (answer != -1) {
            if (answer == 1 && rows[0] != nullptr) {
                // setValue() stores the number without applying it, so applySystemSettings() must
                // follow for the brightness to change.
                rows[0]->setValue(kDefaultValue);
                if (app != nullptr) {
                    (void)app->applySystemSettings();
                }
            }
            asked = 0;
            // The frame that settles the question returns false and skips the children's update.
            return false;
        }
    }
    for (UIItem* child : {static_cast<UIItem*>(guide), static_cast<UIItem*>(frame), static_cast<UIItem*>(rows[0]),
                          static_cast<UIItem*>(resetLine)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    return true;
}

// Draws from back to front: guide picture, frame, cursor bar, then the texts, so that the bar lies
// under the line it marks.
void UIItem_DisplayAdjustMgr::render() {
    if (isUIItemHidden(this) || !(getWorldAlpha(true) > 0.0f)) {
        return;
    }
    if (guide != nullptr && guide->sprite != nullptr && guide->sprite->m_texture != nullptr) {
        // The picture is drawn directly over the full 1920 by 1080 area, taking just the sprite's
        // texture and colour. The texture coordinates cut out its top left 1920 by 1080 texels: a
        // texture 2048 wide is used up to u = 0.9375.
        PTexture2D* picture = guide->sprite->m_texture;
        const Vector4 c = guide->getWorldColor(true);
        const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
        (void)UIDraw::textureRect(picture, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f,
                                  1920.0f / UIDraw::textureWidth(picture), 1080.0f / UIDraw::textureHeight(picture),
                                  0.0f, colour, nullptr, nullptr, 0);
    }
    if (frame != nullptr) {
        frame->render();
        // The cursor bar, as the options screen draws its own, 36 high.
        const UIItem* on = cursor == 0 ? static_cast<const UIItem*>(rows[0]) : resetLine;
        PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow1);
        if (on != nullptr && sheet != nullptr) {
            const Vector2 at = frame->getWorldPosition(true, true);
            // Insets the bar by 0.3 of the side borders: with borders of 36 on a 660 wide frame it
            // starts 10.8 in and is 638.4 wide.
            const float left = at.getX() + 0.3f * frame->leftWidth;
            const float width = frame->getSize().getX() - 0.3f * (frame->leftWidth + frame->rightWidth);
            const float y = on->getWorldPosition(true, true).getY();
            // Multiplying by the frame's alpha makes the pulsing bar fade together with the page.
            const float colour[4] = {1.0f, 1.0f, 1.0f, optionCursorPulse() * frame->getWorldAlpha(true)};
            drawOptionCursorBar(sheet, left, y, width, 36.0f, colour);
        }
    }
    if (rows[0] != nullptr) {
        rows[0]->render();
    }
    if (resetLine != nullptr) {
        resetLine->render();
    }
}
