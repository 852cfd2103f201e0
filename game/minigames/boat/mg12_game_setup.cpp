// The boat course's set-up, its end and the field restore after it.
#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/win_link/btl_win_link.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/boat/mg12_game.h"
#include "game/minigames/boat/mg12_pause_menu.h"
#include "game/minigames/boat/minigame12.h"
#include "game/minigames/common/minigame_characters.h"
#include "game/minigames/common/minigame_field_mode.h"
#include "game/tables/text_tables.h"

namespace Mg12 {
namespace {

constexpr const char* kScriptPath = "data/scripts/minigame/dat/mg12.dat";
// Both riders carry these bits during the game; statePartnerChange writes the same value out for a
// new partner.
constexpr std::uint32_t kRiderFlags = 0x20000 | 0x80;

}  // namespace

// The cast also gives null for a field map object of another class, so one null check covers both
// cases.
FieldMap* currentField() {
    KX3App* app = getApp();
    return app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

// end() clears loaded, so an explicit end before destruction is not repeated.
Game::~Game() {
    if (loaded) {
        end();
    }
    releaseFlags();
}

void Game::prepareRider(CharWork& rider, std::uint32_t& savedFlags) {
    // Taken before the game's bits go on, as giveBackRider puts this value back.
    savedFlags = rider.getCharFlags();
    KX3App* app = getApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const NameTableData* row = names != nullptr ? names->find(rider.getId()) : nullptr;
    if (row != nullptr) {
        (void)rider.loadAniScript(row->m_animationScript.text(), false, false);
    }
    (void)rider.callAniFunction("Ani_MG12_Load", 1);
    rider.updateGravity(0.0f, false);
    rider.setFlags(kRiderFlags, true);
    rider.activate(true);
}

void Game::giveBackRider(CharWork*& rider, std::uint32_t savedFlags, bool release) {
    if (rider == nullptr) {
        return;
    }
    // First the bits outside the saved value go, then the saved ones are set. With 0x80 saved and
    // 0x20080 now, 0x20000 is dropped and 0x80 stays, though the game had asked for it too.
    rider->clearFlags(~savedFlags, true);
    rider->setFlags(savedFlags, true);
    if (release) {
        rider->deactivate(false);
        if (field != nullptr) {
            field->releaseCharacter(rider);
        }
    }
    rider = nullptr;
}

// Each part is made after what it needs: the boat and the riders before the float that takes them,
// the script before the pause menu that is given it. Without an application or a field, loaded
// stays false and end() does nothing.
void Game::setUp(MiniGame12* game, std::int32_t partner) {
    owner = game;
    KX3App* app = getApp();
    field = currentField();
    if (app == nullptr || field == nullptr) {
        frameworkLog(1, "MG12: no field map to run the course on\n");
        return;
    }
    app->setStateFlags(app->getStateFlags() | kStateRunning);
    app->minigameActive = 1;
    MinigameField::enterMinigameMode(*field);
    // Read before resetPlayer and setPlayerChr change the player; end() makes this character the
    // player again.
    savedPlayer = field->getPlayerChara();
    table = new DataTable();
    if (table != nullptr) {
        (void)table->load();
    }
    for (std::int32_t n = 0; n < kEffectFileCount; ++n) {
        // File 0 is minigame/mini12_00.eff. The index is also the number playScreenEffect takes.
        char name[64];
        (void)std::snprintf(name, sizeof name, "minigame/mini12_%02d.eff", static_cast<int>(n));
        (void)app->getEffectMgr().loadEffectFile(&effects[n], name, true);
    }
    screenEffect = nullptr;
    if (!script.load(kScriptPath)) {
        frameworkLog(1, "MG12: \"%s\" could not be loaded; the voices, help and reward scene do nothing\n",
                     kScriptPath);
    }
    field->resetPlayer(false, true);
    boat = new Boat();
    if (boat != nullptr) {
        boat->createModels(*field, app->getNameTable());
    }
    const std::uint16_t playerId = MinigameField::playerCharacterId();
    bool created = false;
    rider1 = MinigameField::borrowCharacter(*field, playerId, created, "MG12");
    field->setPlayerChr(playerId);
    rider2 = MinigameField::borrowCharacter(*field, static_cast<std::uint16_t>(partner), partnerCreated, "MG12");
    if (rider1 != nullptr) {
        prepareRider(*rider1, savedFlags1);
    }
    if (rider2 != nullptr) {
        prepareRider(*rider2, savedFlags2);
    }
    banana = new Banana(host);
    if (banana != nullptr) {
        // Points into the hud member, which lives longer than the float deleted in end().
        banana->warning = &hud.warning;
        banana->createModels(*field, rider1, rider2, boat);
    }
    hud.create();
    hud.titleMenu.table = table;
    if (owner != nullptr) {
        owner->createResult(kGameId);
    }
    pauseMenu = new PauseMenu(script.script);
    pair = new BtlWinLink();
    KX3CameraMngr& cameraMngr = field->getCameraMngr();
    // The view is saved twice, as preset 0 and as a copy of slot 1, before stateSetup moves the
    // camera; restoreField reads both back.
    cameraMngr.savePreset(0);
    savedCamera.copy(cameraMngr.getSlot(1));
    camera.manager = &cameraMngr;
    camera.input = &fieldHost;
    camera.boat = boat;
    camera.banana = banana;
    states.restart(kSetup);
    // Set last, so end() only does its work for a set-up that got this far.
    loaded = true;
}

void Game::end() {
    if (!loaded) {
        return;
    }
    KX3App* app = getApp();
    giveBackRider(rider1, savedFlags1, false);
    // The partner is released from the field only if it had to be created for the game; otherwise
    // it just gets its flags back.
    giveBackRider(rider2, savedFlags2, partnerCreated);
    partnerCreated = false;
    if (field != nullptr) {
        field->setPlayerChr(savedPlayer != nullptr ? savedPlayer->getId() : MinigameField::playerCharacterId());
    }
    if (banana != nullptr) {
        if (field != nullptr) {
            for (CharWork* model : {banana->model, banana->rope}) {
                if (model != nullptr) {
                    field->releaseCharacter(model);
                }
            }
        }
        // The wakes are stopped while the float that holds their pointers still exists.
        host->stopEffect(banana->wakeA);
        host->stopEffect(banana->wakeB);
        delete banana;
        banana = nullptr;
    }
    if (boat != nullptr) {
        if (field != nullptr) {
            for (CharWork* model : {boat->boatModel, boat->wakeModel, boat->driver}) {
                if (model != nullptr) {
                    field->releaseCharacter(model);
                }
            }
        }
        delete boat;
        boat = nullptr;
    }
    // The camera keeps plain pointers to the two objects just deleted, so they are cleared.
    camera.boat = nullptr;
    camera.banana = nullptr;
    camera.enabled = false;
    for (KX3EffectData*& effect : effects) {
        if (effect != nullptr && app != nullptr) {
            app->getEffectMgr().releaseEffectFile(effect, true);
        }
        effect = nullptr;
    }
    screenEffect = nullptr;
    // The flags point at rows of the table and therefore go before it.
    releaseFlags();
    delete table;
    table = nullptr;
    hud.titleMenu.table = nullptr;
    delete pauseMenu;
    pauseMenu = nullptr;
    script.release();
    delete pair;
    pair = nullptr;
    hud.release();
    if (owner != nullptr) {
        owner->releaseResult();
    }
    if (app != nullptr) {
        app->viewerFlag = 0;
        app->minigameActive = 0;
        // Left set, bit 0x2 would keep the player from walking after the
        // game: the bits the game set go with it.
        app->setStateFlags(app->getStateFlags() & ~(kStateRunning | kStateScript | kStateCourse));
    }
    loaded = false;
}

// Looks the field up again instead of using the member, and relies on the camera values setUp
// saved. end() does not call it, so it has to be called separately.
void Game::restoreField() {
    FieldMap* f = currentField();
    if (f == nullptr) {
        return;
    }
    f->reinitAfterMinigame();
    f->showMinimap();
    f->showFieldHud(0.4f, 0xFFFFFFFFu);
    KX3CameraMngr& cameraMngr = f->getCameraMngr();
    cameraMngr.loadPreset(0);
    cameraMngr.requestSnap();
    cameraMngr.setAuxValue(0.0f);
    cameraMngr.getSlot(1).copy(savedCamera);
    cameraMngr.clearFlags(0x44);
    cameraMngr.reset();
    f->resetPlayer(false, true);
}

}  // namespace Mg12
