// The controller's long-lived objects, built once per field map: the camera
// view, the battle area and map gimmicks, the battle table, the request
// queue, the notebook, the two animation scripts, the HUD of the "Battle" UI
// script, the link, break-stance and result objects, the target lines, the
// mode plate, the marker and link managers, the brave order, the battle
// menu, the target window and the rage shortcuts. Every battle of the map
// shows, hides and fills them; the final release deletes them.
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "game/battle/battle_afterimage.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_actor_widgets.h"
#include "game/battle/battle_area.h"
#include "game/battle/battle_map_gimmick.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/link/battle_break_stance.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/battle_change_mode_name_plate.h"
#include "game/battle/hud/battle_help.h"
#include "game/battle/hud/battle_sbreak.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_marker_mgr.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/battle_vardan_partner_char.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/hud/battle_valiant_mgr.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/temp_char_holder.h"
#include "game/battle/vardan_target_line_mgr.h"
#include "game/field/field_map.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"

namespace {

// Passed to the UIScript constructor. The item numbers registered below lie between 1 and 27, so
// they stay under it; a new widget needs a number that is still free.
constexpr std::int32_t kUiItems = 32;
// Row number looked up in the battle table for the layout of the automatic-mode indicator.
constexpr std::int32_t kAutoModeRow = 10820;

// One image to load into the UI script: the slot it is stored under and the group and asset
// strings handed to loadImage. The strings are literals, so nothing here has to be freed.
struct ImageRow {
    std::int32_t slot;
    const char* group;
    const char* asset;
};
// Slots are unique but neither sorted nor gapless, so look through the whole list before adding
// one. Image slots are numbered apart from widget items: 25 is an image here and also the item
// number of fadeSprite.
constexpr ImageRow kImages[] = {
    {1, "I_BATTLE", "I_BTL001"},      {4, "I_BATTLE", "I_BTL004"},      {6, "I_BATTLE", "I_BTL006"},
    {15, "I_BATTLE", "I_BTL007"},     {13, "I_BATTLE", "I_BTL008"},     {9, "I_BATTLE", "I_BTL010"},
    {20, "I_BATTLE", "I_BTL030"},     {22, "I_BATTLE", "I_BTL032"},     {23, "I_BATTLE", "I_BTL033"},
    {7, "I_BATTLE", "I_BTL034"},      {10, "I_BATTLE", "I_BTL035"},     {25, "I_BATTLE", "I_BTL036"},
    {12, "I_BATTLE", "I_BTL037"},     {3, "I_BATTLE", "I_BTL038"},      {26, "I_BATTLE", "I_BTLCIRCLE0"},
    {27, "I_BATTLE", "I_BTLCIRCLE1"}, {28, "I_BATTLE", "I_BTLSQUARE0"}, {29, "I_BATTLE", "I_BTLSQUARE1"},
    {30, "I_BATTLE", "I_BTL039"},     {31, "I_BATTLE", "I_BTL040"},     {32, "I_SYSTEM", "I_WINDOW1"},
    {33, "I_SYSTEM", "I_WINDOW5"},
};

// A black full-screen colour sprite, hidden.
UIItem_Sprite2* blackSheet() {
    // May come back null. That is not reported here: the caller passes the sprite to
    // registerWidget, which answers false for null and so turns it into a creation failure.
    UIItem_Sprite2* sprite =
        UIItem_Sprite2::create(nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 32.0f, 32.0f, 0.0f, 0.0f, nullptr, 0.0f);
    if (sprite != nullptr) {
        sprite->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        sprite->hide();
    }
    return sprite;
}

}  // namespace

// Hands a widget to the UI script under an item number. It answers false for a null widget, for a
// missing UI script or when setItem refuses, so callers can chain several calls and test once. A
// null tagText leaves the widget's tag alone, and the result of setTag does not affect the answer.
bool BattleProc::registerWidget(UIItem* widget, const char* tagText, std::int32_t item) {
    if (widget == nullptr) {
        return false;
    }
    if (tagText != nullptr) {
        (void)widget->setTag(tagText);
    }
    return ui != nullptr && ui->setItem(item, widget, -1, -1);
}

// Logs what failed and on which map, then returns 13, so that a caller can log and leave in one
// statement. Nothing is deleted here; what was already made stays until releaseSubObjects runs.
std::int32_t BattleProc::failSubObject(const char* what) {
    const KX3App* app = getApp();
    Zizuz::logPrintf(6, "BattleProc::createSubObjects: %s could not be made on map %s\n", what,
                     app != nullptr ? app->getCurrentMapName() : "");
    return 13;
}

// Returns 0 on success and 13 on failure. The order matters: the battle table comes before
// createUI, whose widgets take it, and createUI comes before the link, result, line, menu and
// target objects, which take the UI script it makes.
std::int32_t BattleProc::createSubObjects() {
    KX3App* app = getApp();
    // Set before the first allocation, so that releaseSubObjects also does its work after a
    // creation that stopped halfway.
    subObjectsMade = 1;
    tempChars = new TempCharHolder();
    // The field's afterimage sets live as long as the field's battle.
    if (fieldMap != nullptr && fieldMap->m_afterimageMgr == nullptr) {
        fieldMap->m_afterimageMgr = new AfterimageMgr(fieldMap);
    }
    view = new BattleView(this);
    battleArea = new BattleArea(this);
    mapGimmick = new BattleMapGimmick(this);
    battleTable = new BattleTable();
    requestQueue = new Zizuz::PArray<QueuedRequest>();
    if (tempChars == nullptr || view == nullptr || battleArea == nullptr || mapGimmick == nullptr ||
        battleTable == nullptr || requestQueue == nullptr) {
        return failSubObject("an auxiliary object");
    }
    // Borrowed from the application and null without one. The release just clears this pointer and
    // does not delete the block.
    gameDataBlock = app != nullptr ? app->getSaveAreas() : nullptr;
    monsInfo = new MonsDataInfoManager();
    magicAniScript = new ScriptScn();
    itemAniScript = new ScriptScn();
    if (monsInfo == nullptr || magicAniScript == nullptr || itemAniScript == nullptr) {
        return failSubObject("an animation script");
    }
    // Each script is paired with its own file, and the name is copied into a local buffer for
    // Load. The result is dropped, so a script that fails to load does not stop the creation.
    for (auto [target, file] : {std::pair{magicAniScript, "data/scripts/ani/dat/btlmagic.dat"},
                                std::pair{itemAniScript, "data/scripts/ani/dat/btlitem.dat"}}) {
        char path[128];
        std::snprintf(path, sizeof path, "%s", file);
        (void)Script::Load(target, path, -1, true);
    }
    // A failure in createUI has already been logged there, so its code is passed on unchanged.
    if (const std::int32_t result = createUI(); result != 0) {
        return result;
    }
    linkPoint = new BattleLinkPoint(battleTable, ui);
    breakStance = new BattleBreakStance(this);
    resultManager = new BattleResultManager(battleTable, ui);
    // The result manager can exist and still lack its panels, which the null test in
    // registerWidget would not notice, hence this separate question.
    if (resultManager != nullptr && !resultManager->isBuilt()) {
        return failSubObject("a result panel");
    }
    targetLineMgr = new VardanTargetLineMgr(this, ui);
    modeNamePlate = new BattleChangeModeNamePlate(battleTable, ui);
    // These five go to the UI script, which then deletes them; releaseSubObjects just clears the
    // pointers to them.
    if (!registerWidget(linkPoint, "BattleLinkPoint", 17) || !registerWidget(breakStance, "BattleBreakStance", 15) ||
        !registerWidget(resultManager, "BattleResultManager", 27) ||
        !registerWidget(targetLineMgr, "VardanTargetLineMgr", 4) ||
        !registerWidget(modeNamePlate, "BattleChangeModeNamePlate", 7)) {
        return failSubObject("a HUD object");
    }
    markerMgr = new BattleMarkerMgr(this);
    if (markerMgr == nullptr) {
        return failSubObject("the marker manager");
    }
    markerMgr->createMarkers();
    // None of these five is registered with the UI script, so releaseSubObjects has to delete each
    // one itself. The same holds for the marker manager above.
    linkMgr = new BattleLinkMgr();
    braveOrder = new BattleBraveOrder(this);
    battleMenu = new BattleMenu(0, this, battleTable, ui);
    targetInfo = new BattleTargetInfo(this, battleTable, ui);
    valiantRage = new BattleValiantMgr(this);
    if (linkMgr == nullptr || braveOrder == nullptr || battleMenu == nullptr || targetInfo == nullptr ||
        valiantRage == nullptr) {
        return failSubObject("a menu object");
    }
    // The battle system's own effects, registered once for the field.
    loadEffect(0);
    return 0;
}

// Builds the UI script and the widgets that hang on it; returns 0 or the code from failSubObject.
// It relies on battleTable being set already.
std::int32_t BattleProc::createUI() {
    ui = new UIScript(kUiItems, "Battle");
    if (ui == nullptr) {
        return failSubObject("the UI script");
    }
    // Marks the script as the controller's own; without this flag releaseSubObjects would leave ui
    // undeleted.
    ownsUi = 1;
    // Must run before the widgets are built, because the automatic-mode indicator below fetches
    // its image with getImage. A failed load is ignored and does not end the creation.
    for (const ImageRow& image : kImages) {
        (void)ui->loadImage(image.slot, image.group, image.asset);
    }
    // Tagged by hand because it is not registered with the UI script. That is also why it gets its
    // own null test below and its own delete in the release.
    pressCmd = new UIItem_BtlPressCmd();
    if (pressCmd != nullptr) {
        (void)pressCmd->setTag("UIItem_BtlPressCmd");
    }
    atManager = new BattleAtManager(this);
    turnCounter = new BattleTurnCounter(battleTable, ui);
    vardanPartnerA = new BattleVardanPartnerChar(battleTable, ui);
    vardanPartnerB = new BattleVardanPartnerChar(battleTable, ui);
    assistChar = new BattleVardanPartnerChar(battleTable, ui);
    miniMeters = new BattleMiniStatusMeter();
    miniMeters->setup(this, battleTable, ui);
    if (pressCmd == nullptr || !registerWidget(atManager, "BattleAtManager", 10) ||
        !registerWidget(turnCounter, nullptr, 9) || !registerWidget(vardanPartnerA, "BattleVardanPartnerChar", 24) ||
        !registerWidget(vardanPartnerB, "BattleVardanPartnerChar", 21) || !registerWidget(assistChar, nullptr, 20) ||
        !registerWidget(miniMeters, "BattleMiniStatusMeter", 1)) {
        return failSubObject("a HUD widget");
    }
    // Like marker, this one stays outside the UI script, so it is tested for null here and deleted
    // by the controller.
    conditionRender = new UIBtlConditionRender();
    statusManager = new BattleStatusManager();
    statusManager->setup(this, battleTable, ui);
    marker = new UIBtlMarker(battleTable, ui);
    if (conditionRender == nullptr || marker == nullptr ||
        !registerWidget(statusManager, "BattleStatusManager", 13)) {
        return failSubObject("a HUD widget");
    }
    // The automatic-mode indicator from its row (a missing row: empty and
    // hidden).
    const BattleUIData* row = BattleUiRows::find(battleTable, kAutoModeRow);
    UIItem_Sprite2* automatic = nullptr;
    if (row != nullptr) {
        const auto& v = row->layout;
        // The first ten layout values go to the sprite as they stand. The eleventh is an image
        // slot, resolved through the UI script rather than used as a number.
        automatic = UIItem_Sprite2::create(nullptr, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                                           ui->getImage(v[10]), 1.0f);
    } else {
        // An empty sprite keeps autoModeSprite non-null when the row is missing, so the calls
        // below and later users need no special case.
        automatic = new UIItem_Sprite2();
    }
    autoModeSprite = automatic;
    if (autoModeSprite == nullptr) {
        return failSubObject("the automatic-mode indicator");
    }
    autoModeSprite->fadeTo(0.0f, 0.0f, 0);
    autoModeSprite->hide();
    // Two separate sheets of the same shape, so that the fade and the flash can be coloured
    // independently. They sit at items 25 and 12.
    fadeSprite = blackSheet();
    flashSprite = blackSheet();
    if (!registerWidget(fadeSprite, nullptr, 25) || !registerWidget(flashSprite, nullptr, 12)) {
        return failSubObject("a screen sheet");
    }
    actionTitle = new UIBtlActionTitle(battleTable, ui);
    cutIn = new UIBtlCutIn(this, battleTable, ui);
    sBreak = new BattleSBreak(this, battleTable, ui);
    popup = new BattlePopup(battleTable, ui);
    // The constructor takes just the table and the UI script, so the link back to the controller
    // is set by hand, unlike cutIn, sBreak and help, which receive it as an argument.
    popup->battle = this;
    help = new BattleHelp(this, battleTable, ui);
    // Not registered with the UI script, so it is tested by itself in the condition below and
    // deleted by the controller.
    objective = new BattleObjective(battleTable, ui);
    if (!registerWidget(actionTitle, "UIBtlActionTitle", 19) || !registerWidget(cutIn, "UIBtlCutIn", 16) ||
        !registerWidget(sBreak, "BattleSBreak", 26) || !registerWidget(popup, "BattlePopup", 6) ||
        !registerWidget(help, "BattleHelp", 22) || objective == nullptr) {
        return failSubObject("a HUD widget");
    }
    return 0;
}

// Undoes createSubObjects, including one that failed partway: deleting a null pointer does
// nothing, and objects that are called first are tested first. Objects built on the battle table
// or the UI script must go before, or together with, what they were built on.
void BattleProc::releaseSubObjects() {
    if (subObjectsMade == 0) {
        return;
    }
    // Cleared at once, so a second call returns without touching anything.
    subObjectsMade = 0;
    if (fieldMap != nullptr && fieldMap->m_afterimageMgr != nullptr) {
        delete fieldMap->m_afterimageMgr;
        fieldMap->m_afterimageMgr = nullptr;
    }
    // Runs while the UI script and its widgets still exist; the object itself is deleted further
    // down.
    if (braveOrder != nullptr) {
        braveOrder->release();
    }
    // The UI script owns its registered widgets; the others are the
    // controller's.
    delete pressCmd;
    delete conditionRender;
    delete marker;
    delete autoModeSprite;
    delete objective;
    pressCmd = nullptr;
    conditionRender = nullptr;
    marker = nullptr;
    autoModeSprite = nullptr;
    objective = nullptr;
    if (ownsUi != 0 && ui != nullptr) {
        // The field drops its link to the script before the script is deleted, so that it is not
        // left holding a dead pointer.
        if (fieldMap != nullptr) {
            fieldMap->unlinkUiScript(ui, 1);
        }
        // Walks every image slot the script has, not just those in kImages, so images loaded into
        // other slots later are released too.
        for (std::int32_t slot = 0; slot < static_cast<std::int32_t>(UIScript::kImageCount); ++slot) {
            ui->releaseImage(slot);
        }
        delete ui;
        ui = nullptr;
    }
    ownsUi = 0;
    // The pointers from here to modeNamePlate belong to widgets registered with the UI script.
    // They are only cleared; a delete here would free them a second time.
    atManager = nullptr;
    turnCounter = nullptr;
    vardanPartnerA = vardanPartnerB = nullptr;
    assistChar = nullptr;
    miniMeters = nullptr;
    statusManager = nullptr;
    fadeSprite = flashSprite = nullptr;
    actionTitle = nullptr;
    cutIn = nullptr;
    sBreak = nullptr;
    popup = nullptr;
    help = nullptr;
    linkPoint = nullptr;
    breakStance = nullptr;
    resultManager = nullptr;
    targetLineMgr = nullptr;
    modeNamePlate = nullptr;
    // These come before the battle table is deleted, since battleMenu and targetInfo were built
    // with a pointer to it.
    delete braveOrder;
    delete markerMgr;
    delete linkMgr;
    delete battleMenu;
    delete targetInfo;
    delete valiantRage;
    braveOrder = nullptr;
    markerMgr = nullptr;
    linkMgr = nullptr;
    battleMenu = nullptr;
    targetInfo = nullptr;
    valiantRage = nullptr;
    // Loops over the addresses of the two members so that the members themselves can be set to
    // null. Each script is unloaded before its object goes.
    for (ScriptScn** script : {&magicAniScript, &itemAniScript}) {
        if (*script != nullptr) {
            (*script)->unload();
            delete *script;
            *script = nullptr;
        }
    }
    delete monsInfo;
    monsInfo = nullptr;
    if (requestQueue != nullptr) {
        (void)requestQueue->reset();
    }
    delete requestQueue;
    requestQueue = nullptr;
    // Goes after the widgets, the menu and the target window, all of which were given this table.
    delete battleTable;
    battleTable = nullptr;
    // The four oldest objects go in the reverse of the order in which they were made.
    delete mapGimmick;
    delete battleArea;
    delete view;
    delete tempChars;
    mapGimmick = nullptr;
    battleArea = nullptr;
    view = nullptr;
    tempChars = nullptr;
    gameDataBlock = nullptr;
}

void BattleProc::release() {
    Zizuz::logPrintf(2, "BattleProc::release() - start -\n");
    // The end first, with its own "BattleRelease" and effects 2070 and
    // 2071; the hook once more while the script is still there; the
    // battle's effects back; then the objects.
    endBattle();
    if (fieldMap != nullptr) {
        fieldMap->runBattleSystemHook("BattleRelease");
    }
    // The counterpart of loadEffect(0), the last step of createSubObjects.
    releaseEffect(0);
    releaseSubObjects();
    // The base class goes last, because releaseSubObjects still uses fieldMap.
    BattleProcBase::release();
    Zizuz::logPrintf(2, "BattleProc::release() end -\n");
}
