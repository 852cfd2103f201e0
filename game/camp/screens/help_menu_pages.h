// The help menu's pages as the camp screens run them until the help books'
// screens come: the menu takes no input while it hands over to the deck
// menu; cancel leaves it; on the card-game page confirm asks for the deck
// menu (fade channel 2 out over 0.2 s; the field opens the deck menu once
// the fade is over and the help menu waits until it has closed).
#pragma once

#include "game/camp/field_menus.h"

namespace CampScreens {

class HelpPages : public HelpMenuPages {
public:
    static constexpr std::int32_t kCardPage = 2;
    void update(HelpMenu& menu, float dt) override;
};

}  // namespace CampScreens
