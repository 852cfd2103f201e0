// What the camp screens share: the field and application the camp menu is
// on, the menus' sounds and the confirm and cancel presses; and the
// installer of the save point's question into the field.
#pragma once

#include <cstdint>

#include "game/camp/field_menus.h"

class FieldMap;
class KX3App;

namespace CampScreens {

// The menus' sounds and the confirm and cancel buttons' game actions.
constexpr std::uint16_t kSeDecide = 35002;
constexpr std::uint16_t kSeCancel = 35003;
constexpr std::uint16_t kSeRefused = 35004;
constexpr std::uint16_t kSeCursor = 35005;
constexpr std::int32_t kActionConfirm = 1000;
constexpr std::int32_t kActionCancel = 1001;

// The field and application the camp menu is on (null outside a field).
FieldMap* field();
KX3App* app();
// The pressed confirm or cancel button (game actions 1000 and 1001).
bool confirmPressed();
bool cancelPressed();

}  // namespace CampScreens

// The script save menu's maker; null again with
// uninstallCampScreens.
void installCampScreens();
void uninstallCampScreens();
