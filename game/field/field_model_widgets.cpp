/*
 * Stores one maker for the whole program; a later set replaces it.
 */
#include "game/field/field_model_widgets.h"

namespace {

FieldModelWidgetsMaker g_maker = nullptr;

}  // namespace

void setFieldModelWidgetsMaker(FieldModelWidgetsMaker maker) { g_maker = maker; }

FieldModelWidgetsMaker getFieldModelWidgetsMaker() { return g_maker; }
