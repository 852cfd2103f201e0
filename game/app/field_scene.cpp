// The field scene's maker as the field installs it.
#include "game/app/field_scene.h"

namespace {
FieldSceneMaker g_fieldSceneMaker = nullptr;
}

void setFieldSceneMaker(FieldSceneMaker maker) { g_fieldSceneMaker = maker; }
FieldSceneMaker getFieldSceneMaker() { return g_fieldSceneMaker; }
