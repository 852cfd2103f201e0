/*
 * Looks up the running application's card deck bytes afresh at each call, keeping no pointer
 * between calls.
 */
#include "game/minigames/card/mg08_card_save.h"

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"

std::uint8_t* Mg08CardSave::current() {
    KX3App* app = getApp();
    KX3App::SaveAreas* areas = app != nullptr ? app->getSaveAreas() : nullptr;
    return areas != nullptr ? areas->cardDecks : nullptr;
}
