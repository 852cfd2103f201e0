#include "game/title/field_screens.h"

namespace {

TitleObjectMakers g_makers;

}  // namespace

void setTitleObjectMakers(const TitleObjectMakers* makers) { g_makers = makers != nullptr ? *makers : TitleObjectMakers{}; }

FieldScreenBase* makeFieldScreen(FieldScreenMaker TitleObjectMakers::*which, FieldScene* field) {
    const FieldScreenMaker maker = g_makers.*which;
    return maker != nullptr ? maker(field) : new FieldScreenBase();
}

FieldHighSpeedBase* makeHighSpeedMode(FieldScene* field) {
    return g_makers.highSpeedMode != nullptr ? g_makers.highSpeedMode(field) : new FieldHighSpeedBase();
}
