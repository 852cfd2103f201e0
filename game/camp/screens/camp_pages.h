// The camp menu's frame as the camp screens run it: the screens that take
// its frames (the DLC check, the save menu, the application's message), the
// leave sequence and the page dispatch; and the installer of the camp
// screens (the frame and the save point's question) into the field.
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
// The page has a handler of its own (pages without one are refused by the
// main page instead of opening on nothing).
bool hasPageHandler(std::int32_t page);
// The pressed confirm or cancel button (game actions 1000 and 1001).
bool confirmPressed();
bool cancelPressed();

// Gives the field back what the menu's open took (once).
void endMenu(CampMenu& menu);

class Frame : public CampMenuPages {
public:
    void begin(CampMenu& menu) override;
    bool update(CampMenu& menu, float dt) override;
    void release(CampMenu& menu) override;
};

}  // namespace CampScreens

// The camp menu's frame, the help menu's pages and the script save menu's
// maker; null again with uninstallCampScreens.
void installCampScreens();
void uninstallCampScreens();
