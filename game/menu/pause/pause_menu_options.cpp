// The pause menu's options sub-screen: the options panel with its cursor,
// help line and caption over a darkened screen, and its input.
#include "game/menu/pause/pause_menu_options.h"

#include "game/app/kx3_app.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_option_steps.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

// Image 3 is looked up for the cursor sprite and image 25 for the backdrop, both through
// getSystemTexture in build().
constexpr std::uint32_t kCursorImage = 3;
constexpr std::uint32_t kBlackImage = 25;
constexpr std::int32_t kCaptionText = 230;
constexpr std::int32_t kConfirmAction = 1000;
constexpr std::int32_t kCancelAction = 1001;
constexpr std::uint16_t kBackSound = 35003;
constexpr float kShowTime = 0.2f;
constexpr float kCursorTime = 0.075f;
// Vertical offsets added to the panel's cursor position. The first is used for ordinary rows, the
// second only right after a sub-page has closed.
constexpr float kRowCursorY = -38.0f;
constexpr float kSubPageCursorY = -34.0f;

// Clearing the pointer after the delete lets destroy() run twice, for instance once by hand and
// again from the destructor, because deleting null does nothing. The widget types must be complete
// here, which is why this file includes their headers while the class header only declares them.
template <typename T>
void dropOptionsWidget(T*& item) {
    delete item;
    item = nullptr;
}

// The zero-length fade sets the starting alpha at once, then the second fade runs to the target
// over kShowTime. Without the first, a widget opened again would start from whatever alpha it was
// left with. A null widget is skipped, so open() needs no checks of its own for the optional ones.
void fadeInFrom(UIItem* item, float from, float to) {
    if (item == nullptr) {
        return;
    }
    item->show();
    item->fadeTo(from, 0.0f, 0);
    item->fadeTo(to, kShowTime, 3);
}

}  // namespace

PauseMenuOptions::~PauseMenuOptions() { destroy(); }

// Every widget starts hidden and stays so until open(). Only the panel is created under root, so
// the cursor, backdrop and texts do not follow root's moves and fades and have to be faded one by
// one in open() and leave().
void PauseMenuOptions::build() {
    KX3App* app = getApp();
    root = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    root->hide();
    panel = UIItem_OptionMgr::create(root, 400.0f, 220.0f);
    if (panel != nullptr) {
        panel->build(false);
    }
    // The texture lookups tolerate a missing app and pass a null texture instead.
    cursor = UIItem_WaveSprite::create(nullptr, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0,
                                       app != nullptr ? app->getSystemTexture(kCursorImage) : nullptr, 1.0f);
    if (cursor != nullptr) {
        cursor->setWave(12.0f, 0.0f, 1.0f, true, 3);
        cursor->hide();
    }
    backdrop = UIItem_Sprite::create(nullptr, 0, 0, 1920, 1080, 0, 0, 16, 16, 0, 0,
                                     app != nullptr ? app->getSystemTexture(kBlackImage) : nullptr, 1.0f);
    if (backdrop != nullptr) {
        backdrop->hide();
    }
    // The dashes are placeholders; update() replaces both texts each frame as long as the panel
    // exists.
    helpText = UIItem_Text::create(nullptr, "---", 36.0f, true, false, 100, 910, 1.0f);
    caption = UIItem_Text::create(nullptr, "---", 32.0f, true, false, 100, 830, 1.0f);
    for (UIItem_Text* text : {helpText, caption}) {
        if (text != nullptr) {
            text->hide();
        }
    }
}

// The panel goes before root, its parent, so root still exists while the panel is being deleted.
void PauseMenuOptions::destroy() {
    dropOptionsWidget(panel);
    dropOptionsWidget(root);
    dropOptionsWidget(cursor);
    dropOptionsWidget(helpText);
    dropOptionsWidget(caption);
    dropOptionsWidget(backdrop);
}

void PauseMenuOptions::open() {
    if (panel != nullptr) {
        panel->returnToFirst();
    }
    // Undoes the sideways slide that leave() gave root; otherwise the panel would reappear 240 to
    // the side.
    root->moveTo(0.0f, 0.0f, 0.0f, 0);
    fadeInFrom(root, 0.0f, 1.0f);
    fadeInFrom(cursor, 0.0f, 1.0f);
    // The backdrop stops at half alpha so the scene behind is darkened but still visible.
    fadeInFrom(backdrop, 0.0f, 0.5f);
    fadeInFrom(helpText, 0.0f, 1.0f);
    fadeInFrom(caption, 0.0f, 1.0f);
}

// Glides the cursor to the left of the panel's current position. With the panel's cursor at (400,
// 300) and dy -38 the target is (307, 262). Call it after the panel has changed its row or page,
// since the position is read at that moment.
void PauseMenuOptions::placeCursor(float dy) {
    if (panel == nullptr || cursor == nullptr) {
        return;
    }
    const UIItem::Vector2 at = panel->getCursorPosition();
    cursor->moveTo(at.getX() - 93.0f, at.getY() + dy, kCursorTime, 2);
}

void PauseMenuOptions::update(float dt) {
    for (UIItem* item : {static_cast<UIItem*>(cursor), root, static_cast<UIItem*>(panel),
                         static_cast<UIItem*>(backdrop)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    // The help line depends on the panel's current option, so without a panel neither text is
    // refreshed.
    if (panel == nullptr) {
        return;
    }
    if (helpText != nullptr) {
        helpText->setText(getSystemText(panel->getHelpTextNumber()), 0.0f);
        (void)helpText->update(dt);
    }
    if (caption != nullptr) {
        caption->setText(getSystemText(kCaptionText), 0.0f);
        (void)caption->update(dt);
    }
}

// Reached only from updateInput(), which has already made sure that the app and panel exist and
// that no choice menu is open. An answer of 1 means yes, -1 means there is none; any other answer
// keeps the settings but still refreshes the shown values.
void PauseMenuOptions::takeAnswer() {
    KX3App* app = getApp();
    if (pendingDialog == kPageReset) {
        const std::int32_t answer = app->getChoiceResult(true);
        if (answer != -1) {
            if (answer == 1) {
                panel->resetPageDefaults();
            }
            panel->resetValues(1);
        }
        // Outside the answer test on purpose of the flow: a page reset is forgotten even when the
        // result was -1, while the sub-page branch below clears its question only after a real
        // answer.
        pendingDialog = kNoQuestion;
    } else if (pendingDialog == kSubPageReset && panel->getKeyConfigItem() != nullptr) {
        const std::int32_t answer = app->getChoiceResult(true);
        if (answer != -1) {
            if (answer == 1) {
                panel->resetKeyAssignment();
            }
            panel->resetValues(1);
            pendingDialog = kNoQuestion;
        }
    }
}

void PauseMenuOptions::leave() {
    // The flag is set before the moves and fades that take root off the screen.
    root->addFlags(UIItem::kAutoHide);
    root->moveTo(0.0f, 0.0f, 0.0f, 0);
    root->moveTo(240.0f, 0.0f, 0.5f, 3);
    root->fadeTo(0.0f, 0.0f, 0);
    for (UIItem* item : {static_cast<UIItem*>(cursor), static_cast<UIItem*>(backdrop),
                         static_cast<UIItem*>(helpText), static_cast<UIItem*>(caption)}) {
        if (item != nullptr) {
            item->fadeTo(0.0f, 0.0f, 0);
        }
    }
    // The panel applied a difficulty as soon as the player confirmed it.
    subState = kClosed;
}

void PauseMenuOptions::updateInput() {
    KX3App* app = getApp();
    if (app == nullptr || panel == nullptr || app->isChoiceOpen()) {
        return;
    }
    // The panel reports an applied choice through its mode. Putting it back to kRows here consumes
    // the report, and a pending reset question waits until the next frame because takeAnswer() is
    // skipped.
    if (panel->mode == UIItem_OptionMgr::kChoiceApplied) {
        panel->mode = UIItem_OptionMgr::kRows;
        placeCursor(kRowCursorY);
    } else {
        takeAnswer();
    }
    // One command at most is taken per frame, and the order of the tests is the priority: with
    // cancel and confirm pressed together only cancel counts, and directions come before the tab
    // buttons.
    OptionCommand command = OptionCommand::None;
    if (app->checkAction(kCancelAction, 1)) {
        (void)app->playSe(kBackSound, 1.0f);
        command = OptionCommand::Back;
    } else if (app->checkAction(kConfirmAction, 1)) {
        command = OptionCommand::Decide;
    } else if (app->isPadAction(9, 1, false)) {
        command = OptionCommand::AskReset;
    } else if (app->isPadAction(15, 2, true)) {
        command = OptionCommand::Left;
    } else if (app->isPadAction(13, 2, true)) {
        command = OptionCommand::Right;
    } else if (app->isPadAction(12, 2, true)) {
        command = OptionCommand::Up;
    } else if (app->isPadAction(14, 2, true)) {
        command = OptionCommand::Down;
    } else if (app->isPadAction(4, 1, false)) {
        command = OptionCommand::PreviousTab;
    } else if (app->isPadAction(5, 1, false)) {
        command = OptionCommand::NextTab;
    }
    // The field is 16 bits wide, so the question travels through a 32-bit local and is stored back
    // after the command has run.
    std::int32_t question = pendingDialog;
    const OptionOutcome outcome =
        runOptionCommand(*app, *panel, command, question, OptionQuestionCodes{kSubPageReset, kPageReset});
    pendingDialog = static_cast<std::int16_t>(question);
    switch (outcome) {
        case OptionOutcome::Leave: leave(); break;
        case OptionOutcome::SubPageClosed: placeCursor(kSubPageCursorY); break;
        case OptionOutcome::Moved: placeCursor(kRowCursorY); break;
        case OptionOutcome::None: break;
    }
}

// Drawn back to front: the backdrop, then the panel, then the cursor, with the texts last.
// openFlag alone decides whether anything is drawn.
void PauseMenuOptions::render() {
    if (openFlag == 0) {
        return;
    }
    for (UIItem* item : {static_cast<UIItem*>(backdrop), static_cast<UIItem*>(panel), static_cast<UIItem*>(cursor)}) {
        if (item != nullptr) {
            item->render();
        }
    }
    // The help line and caption are left out while the panel is in its display adjustment mode.
    if (panel != nullptr && panel->mode != UIItem_OptionMgr::kDisplayAdjust) {
        for (UIItem_Text* text : {helpText, caption}) {
            if (text != nullptr) {
                text->render();
            }
        }
    }
}
