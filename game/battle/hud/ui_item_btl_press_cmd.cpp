#include "game/battle/hud/ui_item_btl_press_cmd.h"

#include "game/ui/ui_item3_info.h"

namespace {

const float kDefaultTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

UIItem_BtlPressCmd::UIItem_BtlPressCmd() {
    if (holder3D == nullptr) {
        holder3D = new UIItem3Info(this);
    }
    transformSource = holder3D != nullptr ? holder3D->worldMatrix : kDefaultTransform;
}

UIItem_BtlPressCmd::~UIItem_BtlPressCmd() { clearEntries(); }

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
