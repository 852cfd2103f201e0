// The heap members the field map's scene set-up creates in this order and
// its scene exit deletes; every pointer is null outside a running scene.
#pragma once

#include "game/app/battle_proc_base.h"
#include "game/camp/field_menus.h"
#include "game/camp/field_notice_plate_base.h"
#include "game/camp/renda_window.h"
#include "game/minigames/mg08_select_menu.h"
#include "game/missions/field_windows.h"
#include "game/title/field_screens.h"

class UIScript;

struct FieldHeapMembers {
    FieldMinimapSettings* minimap = nullptr;
    CampMenu* campMenu = nullptr;
    PauseMenu* pauseMenu = nullptr;
    NoteMenu* noteMenu = nullptr;
    HelpMenu* helpMenu = nullptr;
    ShopMenu* shopMenu = nullptr;
    HorseMenu* horseMenu = nullptr;
    FieldScreenBase* saveMenu = nullptr;
    ScriptSaveMenuBase* scpSaveMenu = nullptr;
    FieldScreenBase* dlcCheckDialog = nullptr;
    BattleProcBase* battle = nullptr;
    PartySelectMenu* partySelectMenu = nullptr;
    PartySwitchObject* partySwitch = nullptr;
    VardanPartyMenu* vardanPartyMenu = nullptr;
    Mg08SelectMenu* mg08SelectMenu = nullptr;
    ExtraMenuSet* extraMenuSet = nullptr;
    FieldNoticePlateBase* noticePlate = nullptr;
    MapJump* mapJump = nullptr;
    RouteMenuBase* route = nullptr;
    CrossStoryBase* crossStory = nullptr;
    // The field's own UI script (kind 5, "FieldMap"), last of the UI-script chain.
    UIScript* fieldUiScript = nullptr;
    // The button-mashing window the scripts open and close.
    UIItem_RendaWindow* mashWindow = nullptr;
    FieldHighSpeedBase* highSpeedMode = nullptr;
    // Created by field entry on "title" and "tlogo" only.
    FieldScreenBase* titleScreen = nullptr;
    FieldScreenBase* startupSequence = nullptr;
};
