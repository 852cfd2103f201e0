/*
 * Holds the menu's buttons and a mode number that decides whether a command can be taken. The
 * constructor makes no buttons, so buildButtons has to run before findButton can return one.
 */
#include "game/battle/hud/ui_item_btl_press_cmd.h"

#include "game/ui/ui_item3_info.h"

namespace {

const float kDefaultTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The pad button of each command index: the normal page (0 to 7), the
// robot pages (9 to 16 and 17 to 24) and the rage shortcuts (25 to 27);
// index 8 answers no button.
constexpr std::int32_t kPressCmdPadButtons[UIItem_BtlPressCmd::kButtons] = {
    2, 3, 15, 14, 1, 0, 13, 12, -1, 2, 3, 15, 14, 1, 0, 13, 12, 2, 3, 15, 14, 1, 0, 13, 12, 2, 3, 0,
};

}  // namespace

UIItem_BtlPressCmd::UIItem_BtlPressCmd() {
    if (holder3D == nullptr) {
        holder3D = new UIItem3Info(this);
    }
    // This points into the record instead of copying it, so it must be set again if the record is
    // ever replaced.
    transformSource = holder3D != nullptr ? holder3D->worldMatrix : kDefaultTransform;
}

UIItem_BtlPressCmd::~UIItem_BtlPressCmd() { clearEntries(); }

void UIItem_BtlPressCmd::buildButtons() {
    (void)buttons.reset();
    for (std::int32_t n = 0; n < kButtons; ++n) {
        Button button;
        button.commandIndex = n;
        button.padButton = kPressCmdPadButtons[n];
        (void)buttons.pushBack(button);
    }
}

void UIItem_BtlPressCmd::open() {
    // A menu already open is left alone, so a shown shortcut page does not jump back to the normal
    // one.
    if (mode == 0 || mode == kClosing) {
        mode = kReadyNormal;
    }
}

void UIItem_BtlPressCmd::reset() {
    for (Button& button : buttons) {
        button.setColour(1.0f);
    }
    mode = 0;
}

// The request is recorded even when the menu is not ready, but the page then stays as it is. Any
// value other than 2 leads to the normal page.
void UIItem_BtlPressCmd::requestPage(std::int32_t request) {
    lastPageRequest = request;
    if (!isReady()) {
        return;
    }
    mode = request == kShortcutPageRequest ? kReadyShortcuts : kReadyNormal;
}

void UIItem_BtlPressCmd::playPressed(const Button* button, std::int32_t, std::int32_t) {
    if (button != nullptr) {
        ++pressedCount;
        lastPressed = button->commandIndex;
    }
}

// The result points into the list and goes stale once the buttons are rebuilt or cleared.
UIItem_BtlPressCmd::Button* UIItem_BtlPressCmd::findButton(std::int32_t commandIndex) {
    for (Button& button : buttons) {
        if (button.commandIndex == commandIndex) {
            return &button;
        }
    }
    return nullptr;
}

void UIItem_BtlPressCmd::clearEntries() {
    (void)entries.reset();
    (void)buttons.reset();
}
