/*
 * Runs the help menu's input for one update: a busy deck menu blocks all of it, and cancel is
 * tested before confirm, so pressing both closes the menu without requesting the deck menu.
 */
#include "game/camp/screens/help_menu_pages.h"

#include "game/app/kx3_app.h"
#include "game/camp/screens/camp_pages.h"

namespace CampScreens {

void HelpPages::update(HelpMenu& menu, float) {
    KX3App* owner = app();
    if (owner == nullptr || menu.m_deckMenu.isBusy()) {
        return;
    }
    if (cancelPressed()) {
        (void)owner->playSe(kSeCancel, 1.0f);
        (void)menu.close();
        return;
    }
    if (menu.m_modes[1] == kCardPage && confirmPressed()) {
        (void)owner->playSe(kSeDecide, 1.0f);
        owner->fadeOut(2, 0, 0.2f, 1.0f);
        menu.m_deckMenu.request();
    }
}

}  // namespace CampScreens
