// The dealer's live portrait at the casino tables: a model view of the
// dealer character in the top-right corner, one type for each table.
#pragma once

#include "game/ui/ui_3d.h"

class CharWork;

class UIItem_Mg09_3DChar : public UIItem_3DChar {
public:
    ~UIItem_Mg09_3DChar() override = default;
};

class UIItem_Mg10_3DChar : public UIItem_3DChar {
public:
    ~UIItem_Mg10_3DChar() override = default;
};

// Frames the dealer in a new portrait: its picture sprite and render
// target, the dealer attached with a pose refresh, placed at (1490, -237)
// and opaque, turned 9 degrees at 2.9 times the character table's distance
// the look-at point 0.5 higher, from the head node. The field map keeps updating the dealer, so
// the portrait does not. False without a picture sprite (the portrait is
// still placed and shows nothing).
bool setupDealerPortrait(UIItem_3DChar& view, CharWork* dealer);
