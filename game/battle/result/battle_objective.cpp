/*
 * Shows the battle's victory and defeat conditions in a panel that slides in, waits for a button
 * and slides out again. setObjective lays out the texts and starts the opening, update plays the
 * sound and takes the button press, and render draws the parts the kind asks for. They share three
 * values: open is 1 from setObjective until the press, elapsed times the opening slide, and ready
 * turns 1 once that slide is over.
 */
#include "game/battle/result/battle_objective.h"

#include <cmath>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ui_rows.h"
#include "game/draw/windows/wait_marker.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_text.h"

namespace {

// A bit in the app's state flags that update clears while the opening sound is started.
constexpr std::uint32_t kSilentSounds = 0x4000;

bool showsVictory(std::uint8_t kind) { return kind == BattleObjective::kVictory || kind == BattleObjective::kBoth; }
bool showsDefeat(std::uint8_t kind) { return kind == BattleObjective::kDefeat || kind == BattleObjective::kBoth; }

UIItem_Text* objectiveText(UIItem* parent) {
    UIItem_Text* text = UIItem_Text::create(parent, "", 26.0f, true, true, 0.0f, 0.0f, 1.0f);
    if (text != nullptr) {
        text->align = 2;
        text->wrapWidth = static_cast<std::int32_t>(BattleObjective::kWrapWidth);
    }
    return text;
}

}  // namespace

// Creates all parts once, whatever kind is shown later. The panel starts at alpha 0, so render
// draws nothing until setObjective fades it in.
BattleObjective::BattleObjective(const BattleTable* table, UIScript* ui) : m_table(table), m_ui(ui) {
    using namespace BattleUiRows;
    const BattleUIData* frameRow = find(table, kFrameRow);
    if (frameRow != nullptr) {
        const auto& v = frameRow->layout;
        frame = UIItem_Frame::create(this, width(frameRow), height(frameRow), v[kSourceLeft], v[kSourceTop],
                                     v[kSourceRight], v[kSourceRight], v[kSourceBottom], v[kSourceBottom], v[kPosX],
                                     v[kPosY], image(frameRow, ui), false);
    }
    victoryCaption = makeSprite(find(table, 10671), ui, this, 1.0f);
    defeatCaption = makeSprite(find(table, 10672), ui, this, 1.0f);
    extraPlate = makeSprite(find(table, 10674), ui, this, 1.0f);
    extraMark = makeSprite(find(table, 10675), ui, extraPlate, 1.0f);
    victoryText = objectiveText(this);
    defeatText = objectiveText(this);
    fadeTo(0.0f, 0.0f, 0);
}

BattleObjective::~BattleObjective() {
    delete victoryText;
    delete defeatText;
    // The mark is a child of the plate, so it goes first.
    delete extraMark;
    delete extraPlate;
    delete defeatCaption;
    delete victoryCaption;
    delete frame;
}

void BattleObjective::setObjective(std::uint8_t newKind, const char* victory, const char* defeat) {
    using namespace BattleUiRows;
    // An unknown kind or a panel still open leaves everything as it is. open drops to 0 as soon as
    // the player confirms, so a new objective can already be set during the closing slide.
    if (newKind > kFrameOnly || open != 0) {
        return;
    }
    show();
    kind = newKind;
    const BattleUIData* frameRow = find(m_table, kFrameRow);
    const float frameWidth = frameRow != nullptr ? frameRow->layout[kRight] : 0.0f;
    const float frameHeight = frameRow != nullptr ? frameRow->layout[kBottom] : 0.0f;
    // Centres the panel on a 1920 by 1080 screen using the size from the table row, not the height
    // worked out below. A row 800 wide and 300 high gives (560, 390), and the slide then starts
    // 270 higher, at y 120.
    m_centre[0] = (1920.0f - frameWidth) * 0.5f;
    m_centre[1] = (1080.0f - frameHeight) * 0.5f;
    // The zero-time move and fade set the start and the timed ones after them run from there, so
    // the pairs must stay in this order.
    moveTo(m_centre[0], m_centre[1] - 270.0f, 0.0f, 0);
    moveTo(m_centre[0], m_centre[1], kOpenTime, 2);
    fadeTo(0.0f, 0.0f, 0);
    fadeTo(1.0f, kOpenTime, 2);
    const Vector2 caption = BattleUiRows::position(find(m_table, 10671));
    const float textX = BattleUiRows::position(find(m_table, 10673)).getX();
    float y = caption.getY();
    // Places one caption with its text and moves y on for the next. With y at 40 and a text 52
    // high, the caption goes to 40, the text to 100, and y ends at 172, where a second block would
    // begin.
    const auto place = [&](UIItem_Sprite* label, UIItem_Text* text, const char* words) {
        if (label != nullptr) {
            label->moveTo(caption.getX(), y, 0.0f, 0);
        }
        y += 60.0f;
        if (text != nullptr) {
            text->moveTo(textX, y, 0.0f, 0);
            text->setText(words != nullptr ? words : "", 0.0f);
            // The height is read after setText, because it depends on the words just set.
            y += text->getTextSize().getY();
        }
        y += 20.0f;
    };
    if (showsVictory(kind)) {
        place(victoryCaption, victoryText, victory);
    }
    if (showsDefeat(kind)) {
        place(defeatCaption, defeatText, defeat);
    }
    y += 20.0f;
    if (frame != nullptr && frameRow != nullptr) {
        const auto& v = frameRow->layout;
        // The frame's height follows the text: one block ending at y 172 gives 192 with the lower
        // margin. With neither block shown it is just the caption's y plus 20.
        frame->setFrame(static_cast<std::int32_t>(frameWidth), static_cast<std::int32_t>(std::floor(y)),
                        v[kSourceLeft], v[kSourceTop], v[kSourceRight], v[kSourceBottom], v[kPosX], v[kPosY],
                        image(frameRow, m_ui), false);
    }
    // Clearing elapsed and ready makes update wait for the slide and play the opening sound again.
    elapsed = 0.0f;
    ready = 0;
    open = 1;
}

bool BattleObjective::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    elapsed += dt;
    // The parts are updated before the test of open, so they keep moving while the panel closes.
    for (UIItem* child : {static_cast<UIItem*>(frame), static_cast<UIItem*>(victoryCaption),
                          static_cast<UIItem*>(defeatCaption), static_cast<UIItem*>(victoryText),
                          static_cast<UIItem*>(defeatText)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    KX3App* app = getApp();
    if (open == 0 || !(elapsed > kOpenTime) || app == nullptr) {
        return true;
    }
    // Runs once per opening. Returning here means a press counts from the next update at the
    // earliest, never in the one that plays the sound.
    if (ready == 0) {
        ready = 1;
        const std::uint32_t flags = app->getStateFlags();
        // The flags are saved first and put back right after the call, so the bit is off just
        // while the sound is started.
        app->setStateFlags(flags & ~kSilentSounds);
        (void)app->playSe(12105, 1.0f);
        app->setStateFlags(flags);
        return true;
    }
    if (app->checkAction(1000, 1) || app->checkAction(1001, 1)) {
        (void)app->playSe(35009, 1.0f);
        // Closing moves the panel 67.5 down from its centre while it fades. The fade is first set
        // to 1 so that it starts from full strength.
        moveTo(m_centre[0], m_centre[1] + 67.5f, kCloseTime, 2);
        open = 0;
        fadeTo(1.0f, 0.0f, 0);
        fadeTo(0.0f, kCloseTime, 2);
        addFlags(kAutoHide);
    }
    return true;
}

void BattleObjective::render() {
    // Skips all drawing while the panel is fully transparent or hidden.
    if (!(getWorldAlpha(true) > 0.0f) || isUIItemHidden(this)) {
        return;
    }
    if (frame != nullptr) {
        frame->render();
    }
    if (showsVictory(kind)) {
        for (UIItem* piece : {static_cast<UIItem*>(victoryCaption), static_cast<UIItem*>(victoryText)}) {
            if (piece != nullptr) {
                piece->render();
            }
        }
    }
    if (showsDefeat(kind)) {
        for (UIItem* piece : {static_cast<UIItem*>(defeatCaption), static_cast<UIItem*>(defeatText)}) {
            if (piece != nullptr) {
                piece->render();
            }
        }
    }
    // ready stays 1 during the closing slide, so the marker fades out with the panel through the
    // shared alpha.
    if (ready != 0 && frame != nullptr) {
        const Vector2 at = frame->getWorldPosition(true, true);
        const Vector2 extent = frame->getSize();
        float colour[4] = {1.0f, 1.0f, 1.0f, getWorldAlpha(true)};
        // Placed relative to the frame's current size: in a frame 800 by 200 the marker is 720
        // right of and 160 below the frame's position.
        drawWaitMarker(at.getX() + 0.9f * extent.getX(), at.getY() + 0.8f * extent.getY(), colour, false);
    }
}
