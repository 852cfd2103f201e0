/*
 * Keeps the installed maker functions in file-wide state and creates the field's screen objects
 * through them. Each make function reads its maker at the time of the call, so installing one
 * later does not change objects already made.
 */
#include "game/title/field_screens.h"

namespace {

TitleObjectMakers g_makers;
// Held apart from g_makers, so replacing or clearing those leaves this one installed.
ScriptSaveMenuMaker g_scriptSaveMenuMaker = nullptr;

}  // namespace

// The struct is copied, so the caller's need not outlive the call.
void setTitleObjectMakers(const TitleObjectMakers* makers) { g_makers = makers != nullptr ? *makers : TitleObjectMakers{}; }

FieldScreenBase* makeFieldScreen(FieldScreenMaker TitleObjectMakers::*which, FieldScene* field) {
    const FieldScreenMaker maker = g_makers.*which;
    return maker != nullptr ? maker(field) : new FieldScreenBase();
}

FieldHighSpeedBase* makeHighSpeedMode(FieldScene* field) {
    return g_makers.highSpeedMode != nullptr ? g_makers.highSpeedMode(field) : new FieldHighSpeedBase();
}

RouteMenuBase* makeRouteMenu(FieldScene* field) {
    return g_makers.routeMenu != nullptr ? g_makers.routeMenu(field) : new RouteMenuBase();
}

CrossStoryBase* makeCrossStory(FieldScene* field) {
    return g_makers.crossStory != nullptr ? g_makers.crossStory(field) : new CrossStoryBase();
}

void setScriptSaveMenuMaker(ScriptSaveMenuMaker maker) { g_scriptSaveMenuMaker = maker; }

ScriptSaveMenuBase* makeScriptSaveMenu(FieldScene* field) {
    return g_scriptSaveMenuMaker != nullptr ? g_scriptSaveMenuMaker(field) : new ScriptSaveMenuBase();
}
