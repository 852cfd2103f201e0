/*
 * Fetches the field map and the camera through the application on each call, so callers must test
 * for null every time.
 */
#include "game/minigames/mg14/mg14_world.h"

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

namespace MG14 {

FieldMap* currentField() {
    KX3App* app = getApp();
    return app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

KX3CameraMngr* currentCamera() {
    KX3App* app = getApp();
    return app != nullptr ? app->getCameraMngr() : nullptr;
}

}  // namespace MG14
