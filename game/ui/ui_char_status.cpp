/*
 * Draws a character's status panel in one of four layouts, together with the round level badge
 * that three of them carry. A panel is made by its factory, which picks the layout and then builds
 * the children at fixed places; which entries of the number array get filled depends on the
 * layout, so drawing and updating test each one for null. On each update the panel copies the
 * character's current status into the badge and then advances its children. Rendering paints back
 * to front: background, face, gauges and marks, badge, numbers and last the arrows. Positions are
 * in panel units and texture sources in texels.
 */
#include "game/ui/ui_char_status.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_quad_list.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

namespace {

PTexture2D* statusSheet(std::uint32_t slot) { return UIServices::systemTexture(slot); }

// Copies the item's world tint and additive colour into plain arrays, so that the pieces drawn by
// hand take the same fade and flash as the item itself.
void statusColours(const UIItem& item, float colour[4], float add[4]) {
    const UIItem::WorldState& state = item.getWorldState();
    for (int k = 0; k < 4; ++k) {
        colour[k] = state.color[k];
        add[k] = state.addColor[k];
    }
}

// Takes the pointer by reference and nulls it, so a child can be dropped while the layout is being
// built and the destructor can still run over every slot later.
template <typename T>
void deleteStatusChild(T*& item) {
    delete item;
    item = nullptr;
}

}  // namespace

// ---- Level ring ----

UIItem_CharCircleGuage::~UIItem_CharCircleGuage() {
    deleteStatusChild(background);
    deleteStatusChild(ring);
}

// Builds the disc first and the ring second, both centred on the item's origin, which is why the
// owner places the badge by its middle. Size 1 gives a 96 unit badge, any other value the 74 unit
// one.
void UIItem_CharCircleGuage::init(std::int32_t size) {
    sizeKind = size;
    PTexture2D* texture = statusSheet(UIServices::kImageWindow5);
    const float half = size == 1 ? 48.0f : 37.0f;
    // Disc and ring lie side by side on the sheet, so the two starts depend on the side: 832 + 96
    // = 928 for the large pair, and 1024 + 74 = 1098 with one texel left between for the small
    // pair at 1099.
    const float discU = size == 1 ? 832.0f : 1024.0f;
    const float ringU = size == 1 ? 928.0f : 1099.0f;
    const float side = size == 1 ? 96.0f : 74.0f;
    background = UIItem_Sprite2::create(this, -half, -half, half, half, discU, 0.0f, discU + side, side, 0.0f, 0.0f,
                                        texture, 1.0f);
    const float at[2] = {0.0f, 0.0f};
    ring = UIItem_CircleGauge::create(this, -half, -half, half, half, ringU, 0.0f, ringU + side, side, at, texture,
                                      1.0f);
    if (background != nullptr) {
        background->addFlags(kParentAddColour);
    }
    if (ring != nullptr) {
        ring->addFlags(kParentAddColour);
    }
    numberScale.set(1.0f, 0.0f, 0);
}

// Sets the maximum at once, while the value runs to its target over the duration; a duration of 0
// is what showLevel uses on every refresh.
void UIItem_CharCircleGuage::setValue(float ringValue, float maximum, float duration, std::int32_t curve) {
    if (ring == nullptr) {
        return;
    }
    ring->maxValue = maximum;
    ring->value.set(ringValue, duration, curve);
}

// Fills the ring with the progress inside the current level, not with the total experience. With a
// level starting at 1000, the next at 1500 and 1200 earned, the ring gets 200 out of 500. Without
// an app nothing changes, the number included.
void UIItem_CharCircleGuage::showLevel(std::uint32_t id, const KX3App::CharacterStatus& status) {
    const KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // At the top level the ring is simply full, and the threshold of a level beyond the maximum is
    // never asked for.
    if (status.level >= app->getMaxLevel()) {
        setValue(100.0f, 100.0f, 0.0f, 0);
    } else {
        const std::int32_t base = app->getExpForLevel(id, status.level, false);
        const std::int32_t next = app->getExpForLevel(id, status.level + 1u, false);
        // A level whose next threshold is its own has no way to fill: empty.
        if (next <= base) {
            setValue(0.0f, 1.0f, 0.0f, 0);
        } else {
            // The experience is widened to 64 bits before the subtraction, so a total below the
            // level's base comes out negative instead of wrapping to a huge value.
            setValue(static_cast<float>(static_cast<std::int64_t>(status.exp) - base), static_cast<float>(next - base),
                     0.0f, 0);
        }
    }
    value = status.level;
}

// The digits are drawn by hand, so the item's vertical scale has to be applied here. A large badge
// at scale 0.5 with numberScale at 1 gives 44 * 0.5 = 22.
float UIItem_CharCircleGuage::numberHeight() const {
    return numberScale.current * getWorldState().scale.getY() * (sizeKind == 1 ? 44.0f : 34.0f);
}

// When the base update returns false the disc, the ring and the number's scale all stand still,
// and the caller gets the same false.
bool UIItem_CharCircleGuage::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (background != nullptr) {
        (void)background->update(dt);
    }
    if (ring != nullptr) {
        (void)ring->update(dt);
    }
    (void)numberScale.update(dt);
    return true;
}

void UIItem_CharCircleGuage::render() {
    if (isUIParentHidden(this) || (getFlags() & kHidden) != 0 || getWorldAlpha(true) <= 0.0f) {
        return;
    }
    if (background != nullptr) {
        background->render();
    }
    if (ring != nullptr) {
        ring->render();
    }
    // A negative value means no number: the disc and ring are already drawn and only the digits
    // are left out. refreshRing uses -1 for a tall panel without a character.
    if (value < 0) {
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    const UIItem::WorldState& state = getWorldState();
    float colour[4];
    float add[4];
    statusColours(*this, colour, add);
    // The number's own colour multiplies the inherited one, alpha included, so it can tint the
    // digits but they still fade with the badge. The additive colour is passed on unchanged.
    for (int k = 0; k < 4; ++k) {
        colour[k] *= numberColour[k];
    }
    const Vector2 at = state.positionWithOffset();
    drawBitmapText(at.getX(), at.getY() - 0.5f, text, 0.0f, 904.0f, 40.0f, 56.0f, 24.0f, 3,
                   statusSheet(UIServices::kImageWindow4), colour, add, 1, numberHeight(), nullptr);
}

// ---- Status panel ----

UIItem_CharStatus::~UIItem_CharStatus() {
    deleteStatusChild(frame);
    deleteStatusChild(spriteA);
    deleteStatusChild(spriteB);
    deleteStatusChild(spriteC);
    deleteStatusChild(levelRing);
    // The array has gaps, since each layout fills only the slots it shows; deleting a null slot
    // does nothing.
    for (UIItem_Num*& number : numbers) {
        deleteStatusChild(number);
    }
    for (UIItem_WaveSprite*& marker : markers) {
        deleteStatusChild(marker);
    }
    charId = -1;
}

// The layout must be stored before buildLayout, which switches on it. The parent is set only once
// the children exist. The caller receives the panel with whatever charId it starts with and has to
// assign the character itself.
UIItem_CharStatus* UIItem_CharStatus::create(UIItem* parentItem, std::int16_t layout) {
    UIItem_CharStatus* panel = new UIItem_CharStatus;
    if (panel == nullptr) {
        return nullptr;
    }
    panel->layoutKind = layout;
    panel->buildLayout();
    panel->setParent(parentItem);
    return panel;
}

// Width of the plate behind a change value: 68 up to three digits, 14 more for the fourth, 14 more
// for the fifth. So 950 gets 68, 1234 gets 82 and 12345 gets 96, which is also the limit for
// longer numbers.
float UIItem_CharStatus::plateWidth(std::int32_t value) {
    const std::int32_t digits = countDecimalDigits(value);
    const float w = digits < 4 ? 68.0f : (digits == 4 ? 82.0f : 96.0f);
    return std::max(48.0f, w);
}

// Creates what the layouts share before the switch, because the layout builders move the ring or
// replace the sprites. The two sprites start with no size and no source.
void UIItem_CharStatus::buildLayout() {
    PTexture2D* window5 = statusSheet(UIServices::kImageWindow5);
    levelRing = new UIItem_CharCircleGuage;
    if (levelRing != nullptr) {
        levelRing->init(layoutKind == kTall ? 1 : 0);
        levelRing->setParent(this);
        levelRing->addFlags(kParentAddColour);
    }
    spriteA = UIItem_Sprite::create(this, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, window5, 1.0f);
    spriteB = UIItem_Sprite::create(this, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, window5, 1.0f);
    for (UIItem_Sprite* sprite : {spriteA, spriteB}) {
        if (sprite != nullptr) {
            sprite->addFlags(kParentAddColour);
        }
    }
    switch (layoutKind) {
    case kCompact: buildCompact(); break;
    case kTall: buildTall(); break;
    case kWide: buildWide(); break;
    case kTable: buildTable(); break;
    default: break;
    }
    // This waits until after the switch because the frame is created by the layout's own builder.
    if (frame != nullptr) {
        frame->addFlags(kParentAddColour);
    }
}

void UIItem_CharStatus::buildCompact() {
    // The option bits switch single pieces on or off in drawFace and drawGauges; 10 is 2 + 8.
    optionBits = 10;
    PTexture2D* window5 = statusSheet(UIServices::kImageWindow5);
    frame = UIItem_Frame::create(this, 272, 144, 560, 272, 0, 0, 0, 0, 272, 144, window5, false);
    setCursorRect(0, 0, 272, 144);
    if (levelRing != nullptr) {
        levelRing->moveTo(214, 19, 0.0f, 0);
        levelRing->clearFlags(kInheritScale);
    }
    PTexture2D* digits = statusSheet(UIServices::kImageWindow4);
    // The slots skip 3 and 4, so this layout shows no maxima. The places follow the slanted gauges
    // of drawGauges: each row goes 28 down and 8 to the left, ten units above its gauge frame.
    const struct {
        std::uint32_t index;
        float x, y;
    } places[] = {{1, 202, 50}, {2, 194, 78}, {5, 186, 106}};
    for (const auto& place : places) {
        UIItem_Num* number = UIItem_Num::create(this, 0, 884, 16, 20, 14, 2, place.x, place.y, digits, 1.0f);
        if (number != nullptr) {
            number->outline = 2;
            number->numScale = 1.0f;
            // Only this layout clears kInheritScale, on the ring and on its numbers alike; the
            // other layouts leave the flag as it was created.
            number->clearFlags(kInheritScale);
        }
        numbers[place.index] = number;
    }
}

void UIItem_CharStatus::buildTall() {
    optionBits = 2;
    PTexture2D* window5 = statusSheet(UIServices::kImageWindow5);
    frame = UIItem_Frame::create(this, 384, 480, 832, 96, 0, 0, 0, 0, 384, 480, window5, false);
    setCursorRect(0, 0, 246, 603);
    spriteC = UIItem_Sprite::create(this, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, window5, 1.0f);
    if (spriteC != nullptr) {
        spriteC->addFlags(kParentAddColour);
    }
    if (levelRing != nullptr) {
        levelRing->moveTo(326, 72, 0.0f, 0);
    }
    PTexture2D* digits = statusSheet(UIServices::kImageWindow4);
    const float rows[6] = {248, 283, 318, 353, 388, 423};
    // The values right-aligned: HP, EP, their maxima, CP, EXP and to-next,
    // then the two parameter columns.
    float rightPlaces[19][2] = {{252, 75}, {252, 107}, {268, 152}, {268, 179}, {344, 152}, {344, 179}, {344, 206}};
    // Completes the table after the seven places given above: entries 7 to 12 are the column at
    // 154, entries 13 to 18 the column at 344.
    for (int n = 0; n < 6; ++n) {
        rightPlaces[7 + n][0] = 154;
        rightPlaces[7 + n][1] = rows[n];
        rightPlaces[13 + n][0] = 344;
        rightPlaces[13 + n][1] = rows[n];
    }
    // Place n goes to slot n + 1, so slots 1 to 19 are filled and slot 0 stays unused here. The
    // cell is 40 by 56 with a step of 26, halved by the scale of 0.5.
    for (std::uint32_t n = 0; n < 19; ++n) {
        UIItem_Num* number =
            UIItem_Num::create(this, 0, 904, 40, 56, 26, 2, rightPlaces[n][0], rightPlaces[n][1], digits, 1.0f);
        if (number != nullptr) {
            number->numScale = 0.5f;
        }
        numbers[1 + n] = number;
    }
    // The change values left-aligned beside the 344 column (from row 152 on,
    // not at 206) and the 154 column.
    float leftPlaces[14][2] = {{348, 152}, {348, 179}};
    for (int n = 0; n < 6; ++n) {
        leftPlaces[2 + n][0] = 348;
        leftPlaces[2 + n][1] = rows[n];
        leftPlaces[8 + n][0] = 158;
        leftPlaces[8 + n][1] = rows[n];
    }
    // Slots 20 to 33, which render recognises by their index above 19 and may put on a plate. The
    // columns come in the opposite order to the values: slot 14 at 344 has its change in slot 22,
    // while slot 8 at 154 has its change in slot 28. The number array therefore needs at least 34
    // entries.
    for (std::uint32_t n = 0; n < 14; ++n) {
        UIItem_Num* number =
            UIItem_Num::create(this, 0, 904, 40, 56, 26, 0, leftPlaces[n][0], leftPlaces[n][1], digits, 1.0f);
        if (number != nullptr) {
            number->numScale = 0.5f;
        }
        numbers[20 + n] = number;
    }
}

void UIItem_CharStatus::buildWide() {
    optionBits = 0;
    frame = UIItem_Frame::create(this, 424, 96, 832, 832, 240, 128, 46, 46, 16, 4, statusSheet(UIServices::kImageWindow5),
                                 true);
    // The frame takes its final size only here; the cursor rectangle below repeats the same 480 by
    // 140 and has to be changed with it.
    if (frame != nullptr) {
        frame->sizeTo(480, 140, 0.0f, 0);
    }
    setCursorRect(0, 0, 480, 140);
    if (levelRing != nullptr) {
        levelRing->moveTo(428, 22, 0.0f, 0);
    }
    PTexture2D* digits = statusSheet(UIServices::kImageWindow4);
    const struct {
        std::uint32_t index;
        float x, y;
    } places[] = {{1, 390, 56}, {2, 390, 76}, {3, 454, 56}, {4, 454, 76}, {5, 454, 96}};
    // Slots 1, 2 and 5 stand beside the three gauges, whose frames drawGauges puts at 58, 78 and
    // 98, and slots 3 and 4 stand to the right of the first two.
    for (const auto& place : places) {
        UIItem_Num* number = UIItem_Num::create(this, 0, 904, 40, 56, 26, 2, place.x, place.y, digits, 1.0f);
        if (number != nullptr) {
            number->numScale = 0.4f;
        }
        numbers[place.index] = number;
    }
}

void UIItem_CharStatus::buildTable() {
    // 117 is 64 + 32 + 16 + 4 + 1.
    optionBits = 117;
    frame = UIItem_Frame::create(this, 144, 144, 144, 144, 48, 48, 48, 48, 48, 48, statusSheet(UIServices::kImageWindow1),
                                 true);
    if (frame != nullptr) {
        frame->sizeTo(640, 156, 0.0f, 0);
    }
    setCursorRect(0, 0, 640, 156);
    // The ring is the other layouts' badge; this one has none.
    deleteStatusChild(levelRing);
    PTexture2D* window5 = statusSheet(UIServices::kImageWindow5);
    PTexture2D* window7 = statusSheet(UIServices::kImageWindow7);
    const float columns[3] = {178, 300, 422};
    const float rows[3] = {38, 70, 102};
    const float iconRows[9] = {0, 192, 64, 32, 224, 256, 96, 128, 160};
    // Cells and icons come from different sheets, so each needs a mesh of its own. Both lists hold
    // exactly the nine quads of the 3 by 3 grid; another row or column needs a larger capacity.
    UIQuadList<9> cells(UIDraw::textureWidth(window7), UIDraw::textureHeight(window7));
    UIQuadList<9> icons(UIDraw::textureWidth(window5), UIDraw::textureHeight(window5));
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            (void)cells.add(columns[c], rows[r], 120, 32, 0, 528, 120, 560);
            // The icon table runs down each column in turn: column 1, row 2 reads entry 1 * 3 + 2
            // = 5, which is the strip at 256.
            const float v = iconRows[c * 3 + r];
            (void)icons.add(columns[c] + 4, rows[r], 46, 32, 1472, v, 1518, v + 32);
        }
    }
    // buildLayout has already made placeholders for these two, so they must be freed before the
    // pointers are overwritten. The new sprites also need their colour flag set again, as the
    // shared loop ran earlier.
    deleteStatusChild(spriteA);
    deleteStatusChild(spriteB);
    spriteA = UIItem_Sprite::createMesh(this, cells.vertices, cells.vertexCount(), window7);
    spriteB = UIItem_Sprite::createMesh(this, icons.vertices, icons.vertexCount(), window5);
    for (UIItem_Sprite* sprite : {spriteA, spriteB}) {
        if (sprite != nullptr) {
            sprite->addFlags(kParentAddColour);
        }
    }
    PTexture2D* digits = statusSheet(UIServices::kImageWindow4);
    // The level, the two values with a bracket, then the nine compared
    // values cell by cell.
    const struct {
        std::uint32_t index;
        float x, y;
    } places[] = {{0, 568, -2},  {13, 596, 37}, {15, 596, 70}, {8, 286, 38},  {9, 286, 70},   {10, 286, 102},
                  {11, 408, 38}, {12, 408, 70}, {14, 408, 102}, {16, 594, 38}, {17, 594, 70}, {18, 530, 102}};
    // Slot numbers do not follow reading order: the middle column is 11, 12, 14. Slots 13 and 15
    // stand within two units of 16 and 17, so moving one of those cells means moving both of its
    // numbers.
    for (const auto& place : places) {
        UIItem_Num* number = UIItem_Num::create(this, 0, 904, 40, 56, 26, 2, place.x, place.y, digits, 1.0f);
        if (number != nullptr) {
            number->numScale = 0.5f;
            number->outline = 1;
        }
        numbers[place.index] = number;
    }
    // The wave driver the arrows copy, then an arrow under each compared value.
    UIItem_WaveSprite* driver = UIItem_WaveSprite::create(this, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, window5, 1.0f);
    if (driver != nullptr) {
        driver->setWave(0.0f, 6.0f, 1.0f, true, 3);
    }
    // Slot 0 is reserved for the driver, which has no size of its own; the arrows start at slot 1,
    // and update relies on this split.
    markers[0] = driver;
    // The arrows run down the columns like the cells, each four units below the place of its
    // number: 38 gives 42, 70 gives 74, 102 gives 106.
    const float arrowPlaces[9][2] = {{286, 42}, {286, 74}, {286, 106}, {408, 42}, {408, 74},
                                     {408, 106}, {591, 42}, {591, 74}, {530, 106}};
    for (std::uint32_t n = 0; n < 9; ++n) {
        markers[1 + n] = UIItem_WaveSprite::create(this, 0, 0, 24, 24, 1184, 688, 1208, 712, arrowPlaces[n][0],
                                                   arrowPlaces[n][1], window5, 0.0f);
    }
}

// Reads the status afresh on each update, so a change of level or experience shows without anyone
// notifying the panel. The table layout has no ring and leaves at once.
void UIItem_CharStatus::refreshRing() {
    KX3App* app = getApp();
    if (levelRing == nullptr || app == nullptr) {
        return;
    }
    // With no character only the tall panel resets its badge and hides the number; in the other
    // layouts the badge keeps what it last showed.
    if (charId < 0) {
        if (layoutKind == kTall) {
            levelRing->setValue(100.0f, 0.0f, 0.0f, 0);
            levelRing->value = -1;
        }
        return;
    }
    KX3App::CharacterStatus status;
    app->copyCharacterStatus(&status, static_cast<std::uint32_t>(charId));
    levelRing->showLevel(static_cast<std::uint32_t>(charId), status);
}

// Advances the children by hand in a fixed order. The ring receives its new value before its own
// update, and the number colours are refreshed before the numbers advance, so both take effect
// within the same frame. The texts are refreshed last.
bool UIItem_CharStatus::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem* child : {static_cast<UIItem*>(frame), static_cast<UIItem*>(spriteA), static_cast<UIItem*>(spriteB),
                          static_cast<UIItem*>(spriteC)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    refreshRing();
    if (levelRing != nullptr) {
        (void)levelRing->update(dt);
    }
    refreshNumberColours();
    // The tall panel keeps its numbers running even without a character, while the other layouts
    // freeze them.
    if (charId >= 0 || layoutKind == kTall) {
        for (UIItem_Num* number : numbers) {
            if (number != nullptr) {
                (void)number->update(dt);
            }
        }
    }
    if (charId >= 0) {
        // An arrow whose blink was restarted takes the driver's wave, so
        // that every arrow bobs in step with it; all then advance alike.
        const UIItem_WaveSprite* driver = markers[0];
        if (driver != nullptr) {
            for (std::uint32_t n = 1; n < kMarkerCount; ++n) {
                UIItem_WaveSprite* arrow = markers[n];
                // The comparison is exact, so an arrow given any other period is left with its own
                // wave. The copy has to come before the loop below, which then gives driver and
                // arrows the same time step.
                if (arrow != nullptr && arrow->period == 1.0f) {
                    arrow->waveTime = driver->waveTime;
                    arrow->amplitudeX = driver->amplitudeX;
                    arrow->amplitudeY = driver->amplitudeY;
                    arrow->period = driver->period;
                    arrow->pingPong = driver->pingPong;
                    arrow->curve = driver->curve;
                }
            }
        }
        for (UIItem_WaveSprite* marker : markers) {
            if (marker != nullptr) {
                (void)marker->update(dt);
            }
        }
    }
    refreshTexts();
    return true;
}

// Draws the compact or tall background straight from the sheet; render does not draw the frame
// item in these two layouts. Size and source repeat the numbers given to the frame in buildCompact
// and buildTall, so the two places must agree.
void UIItem_CharStatus::drawBackground() {
    PTexture2D* texture = statusSheet(UIServices::kImageWindow5);
    if (texture == nullptr) {
        return;
    }
    float colour[4];
    float add[4];
    statusColours(*this, colour, add);
    const Vector2 at = getWorldState().positionWithOffset();
    const float w = layoutKind == kCompact ? 272.0f : 384.0f;
    const float h = layoutKind == kCompact ? 144.0f : 480.0f;
    const float u = layoutKind == kCompact ? 560.0f : 832.0f;
    const float v = layoutKind == kCompact ? 272.0f : 96.0f;
    const float tw = UIDraw::textureWidth(texture);
    const float th = UIDraw::textureHeight(texture);
    (void)UIDraw::textureRect(texture, at.getX(), at.getY(), at.getX() + w, at.getY() + h, u / tw, v / th,
                              (u + w) / tw, (v + h) / th, 0.0f, colour, add, nullptr, 0);
}

// Reached only from the wide and table branches of render. The option bit moves the face from 4, 4
// to 14, 16 inside the panel.
void UIItem_CharStatus::drawFace() {
    if (charId < 0 || (optionBits & kNoFace) != 0) {
        return;
    }
    float colour[4];
    float add[4];
    statusColours(*this, colour, add);
    const Vector2 at = getWorldState().positionWithOffset();
    const bool offset = (optionBits & kFaceOffset) != 0;
    CampMenu::renderChrFace(charId, at.getX() + (offset ? 14.0f : 4.0f), at.getY() + (offset ? 16.0f : 4.0f), colour,
                            add, 1, 1.0f, 1.0f, false, 0);
}

// Draws the name, the bars and the marks from a fresh copy of the status. Later pieces cover
// earlier ones, so the marks and the badge end up on top of the bars.
void UIItem_CharStatus::drawGauges() {
    KX3App* app = getApp();
    if (charId < 0 || app == nullptr) {
        return;
    }
    PTexture2D* texture = statusSheet(UIServices::kImageWindow5);
    PTexture2D* second = statusSheet(UIServices::kImageWindow7);
    float colour[4];
    float add[4];
    statusColours(*this, colour, add);
    const Vector2 p = getWorldState().positionWithOffset();
    // Draws a piece at a place relative to the panel, using one size for both the target and the
    // source. A narrower width therefore cuts the picture off instead of squeezing it, which is
    // what the bars depend on.
    const auto quad = [&](PTexture2D* tex, float x, float y, float w, float h, float u, float v) {
        if (tex == nullptr) {
            return;
        }
        const float tw = UIDraw::textureWidth(tex);
        const float th = UIDraw::textureHeight(tex);
        (void)UIDraw::textureRect(tex, p.getX() + x, p.getY() + y, p.getX() + x + w, p.getY() + y + h, u / tw,
                                  v / th, (u + w) / tw, (v + h) / th, 0.0f, colour, add, nullptr, 0);
    };
    KX3App::CharacterStatus status;
    app->copyCharacterStatus(&status, static_cast<std::uint32_t>(charId));
    // The name, drawn 44 units above its place by layout; the table card
    // stands it on a plate.
    static const float kNamePlaces[4][2] = {{46, 51}, {31, 66}, {170, 50}, {306, 37}};
    const float* name = kNamePlaces[std::clamp<std::int32_t>(layoutKind, 0, 3)];
    if (layoutKind == kTable) {
        quad(second, 280, -12, 320, 48, 288, 480);
    }
    const NameTable* names = app->getTables().name;
    const char* shown = names != nullptr ? names->findName(charId) : nullptr;
    // The position is cut to whole units so that the text does not sit between them while the
    // panel moves. Only the alpha of the panel's colour reaches the name. In the table layout its
    // place is 37 - 44 = -7, above the card's top edge and on the plate just drawn at -12.
    if (shown != nullptr) {
        UIDraw::text(std::trunc(p.getX() + name[0]), std::trunc(p.getY() + name[1] - 44.0f), shown, 0xA0201000u,
                     colour[3], 34.0f, 1.0f);
    }
    if ((optionBits & kNoBars) == 0 && layoutKind != kTable) {
        struct Places {
            float icons[3][2];
            float iconSize[2];
            float iconSource[3][2];
            float frames[3][2];
            float bars[3][2];
        };
        static const Places kPlaces[3] = {
            {{{52, 48}, {45, 76}, {36, 104}}, {32, 30}, {{736, 416}, {768, 416}, {800, 416}},
             {{79, 60}, {71, 88}, {63, 116}}, {{83, 60}, {76, 88}, {67, 116}}},
            {{}, {0, 0}, {}, {{58, 160}, {58, 187}, {58, 214}}, {{62, 160}, {62, 187}, {62, 214}}},
            {{{164, 52}, {164, 72}, {164, 92}}, {24, 24}, {{714, 416}, {714, 442}, {714, 466}},
             {{184, 58}, {184, 78}, {184, 98}}, {{188, 58}, {188, 78}, {188, 98}}},
        };
        // The table has rows for three layouts only, which is why the table layout is kept out by
        // the condition above and the index is clamped to 2.
        const Places& places = kPlaces[std::clamp<std::int32_t>(layoutKind, 0, 2)];
        // A maximum of zero gives an empty bar instead of a division by zero. The third bar counts
        // 100 points as full, whatever lies above.
        const float ratios[3] = {
            status.maxHp > 0 ? static_cast<float>(status.hp) / static_cast<float>(status.maxHp) : 0.0f,
            status.maxEp != 0 ? static_cast<float>(status.ep) / static_cast<float>(status.maxEp) : 0.0f,
            std::min(100.0f, static_cast<float>(status.cp)) / 100.0f};
        for (int n = 0; n < 3; ++n) {
            // The tall layout's icon size is zero in the table, so its gauges come without icons.
            if (places.iconSize[0] > 0.0f) {
                quad(texture, places.icons[n][0], places.icons[n][1], places.iconSize[0], places.iconSize[1],
                     places.iconSource[n][0], places.iconSource[n][1]);
            }
            quad(texture, places.frames[n][0], places.frames[n][1], 152, 16, 560, 416.0f + 16.0f * n);
            // A full bar is 145 wide inside a frame of 152. With 30 of 120 hit points the ratio is
            // 0.25 and the bar 36.25 wide; the clamp keeps a value above its maximum inside the
            // frame.
            const float fill = 145.0f * std::clamp(ratios[n], 0.0f, 1.0f);
            quad(texture, places.bars[n][0], places.bars[n][1], fill, 16, 564, 464.0f + 16.0f * n);
        }
        // Points above 100 are drawn as a second bar over the full one: 150 covers half of it,
        // 72.5 units, and from 200 on it is covered completely.
        if (status.cp > 100) {
            const float over = 145.0f * std::min(1.0f, static_cast<float>(status.cp - 100) / 100.0f);
            quad(texture, places.bars[2][0], places.bars[2][1], over, 16, 564, 512);
        }
    }
    // Only the character in the first place of the party list gets this mark. Its negative offset
    // puts it above the panel's top edge, as does the next one.
    if ((optionBits & kLeaderMark) != 0 && app->getPartyList().at(0) == static_cast<std::uint16_t>(charId)) {
        quad(texture, 7, -44, 144, 64, 288, 960);
    }
    if ((optionBits & kFlag16Mark) != 0 && app->check_menu_chr_flag(static_cast<std::uint32_t>(charId), 16, -1)) {
        quad(texture, 30, -120, 128, 64, 432, 960);
    }
    // The badge pictures are stacked 48 texels apart and chosen by badgeKind, so kind 2 starts at
    // 96. kNoCandidate has no picture and must be kept out of this calculation.
    if ((optionBits & kBadge) != 0 && badgeKind != kNoCandidate) {
        quad(second, 146, -6, 144, 48, 864, 48.0f * badgeKind);
    }
}

void UIItem_CharStatus::render() {
    if (isUIParentHidden(this) || (getFlags() & kHidden) != 0 || getWorldAlpha(true) <= 0.0f) {
        return;
    }
    // Each branch sets its own drawing order. Compact and tall draw neither the face nor the
    // sprites, and the table branch puts its cells and icons down before drawGauges so that the
    // name plate and marks lie over them.
    switch (layoutKind) {
    case kCompact:
    case kTall:
        drawBackground();
        drawGauges();
        if (levelRing != nullptr) {
            levelRing->render();
        }
        break;
    case kWide:
        if (frame != nullptr) {
            frame->render();
        }
        drawFace();
        drawGauges();
        if (levelRing != nullptr) {
            levelRing->render();
        }
        break;
    default:
        if (frame != nullptr) {
            frame->render();
        }
        drawFace();
        for (UIItem_Sprite* sprite : {spriteA, spriteB, spriteC}) {
            if (sprite != nullptr) {
                sprite->render();
            }
        }
        drawGauges();
        break;
    }
    PTexture2D* plates = statusSheet(UIServices::kImageWindow4);
    for (std::uint32_t n = 0; n < kNumberCount; ++n) {
        UIItem_Num* number = numbers[n];
        if (number == nullptr) {
            continue;
        }
        // Only the tall layout fills slots above 19, and their plates appear only for sub kinds 1
        // and 3. The plate goes down before its number so that it stays behind it, and it takes
        // the number's own alpha, so the two fade together.
        if (n > 19 && (subKind == 1 || subKind == 3)) {
            const Vector2 at = number->getWorldState().positionWithOffset();
            const float colour[4] = {1.0f, 1.0f, 1.0f, number->getWorldAlpha(true)};
            UIDraw::threeSlice(plates, at.getX() - 4.0f, at.getY() - 4.0f, plateWidth(number->value), 36.0f, 1924.0f,
                               192.0f, 20.0f, 84.0f, 20.0f, colour, nullptr, 36.0f, 1.0f, 0);
        }
        number->render();
    }
    for (UIItem_WaveSprite* marker : markers) {
        if (marker != nullptr) {
            marker->render();
        }
    }
}
