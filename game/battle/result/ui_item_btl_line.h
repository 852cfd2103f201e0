// The result panels' horizontal separator: the widget library's
// three-slice line as the master-quartz rows make it.
#pragma once

#include "game/ui/ui_frame.h"

class UIItem_BtlLine : public UIItem_Line {
public:
    const char* getName() const override { return "UIItem_BtlLine"; }
};
