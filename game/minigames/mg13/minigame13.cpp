// Mini-game 13's load, release and field restore, its frame step and draw,
// the eyewear the scene script asks for, and its values in a replay's frame
// record. The turn flow is in minigame13_flow.cpp.
#include "game/minigames/mg13/minigame13.h"

#include "framework/core/text_helpers.h"
#include "game/battle/win_link/btl_win_link.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/common/minigame_characters.h"
#include "game/minigames/common/minigame_field_mode.h"
#include "game/minigames/common/minigame_result.h"
#include "game/objects/object_work.h"
#include "game/tables/text_tables.h"
#include "game/title/minigame_record.h"

namespace {

constexpr std::uint32_t kCharacterFlags = 0x20180;
constexpr std::uint32_t kCameraFlags = 0x54;
constexpr const char* kEyewearPoint = "megane_point";

// Null when there is no app and also when the app's map is not a FieldMap, since the cast yields
// null for both a null map and another type. The callers test the result and skip their field
// work.
FieldMap* gameField() {
    KX3App* app = getApp();
    return app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

// Takes off the eyewear the game put on the character (what it wore
// before stays on).
void takeOffEyewear(FieldMap& field, const Mg13::DataTable* table, CharWork* wearer, bool& worn) {
    if (worn && wearer != nullptr && table != nullptr) {
        // Detaches only while the game's own model is still at the point; if something else has
        // taken its place since, that stays on.
        if (field.findAttachment(wearer, kEyewearPoint, table->eyewearModelFor(wearer->getId())) != nullptr) {
            field.detachAttachment(wearer, kEyewearPoint, true);
        }
    }
    // Cleared even when nothing was detached, so a second call does nothing.
    worn = false;
}

// What load does to each of the two characters: its flags kept, its
// animation script again, on the ground, shown and in the game's pose.
void prepareCharacter(CharWork& character, std::uint32_t& savedFlags) {
    // Saved before the setFlags below, because restoreCharacter rebuilds the whole flag word from
    // this value.
    savedFlags = character.getCharFlags();
    KX3App* app = getApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const NameTableData* row = names != nullptr ? names->find(character.getId()) : nullptr;
    // Without a name table row the script the character already has is kept, and the flags and the
    // pose call below still go ahead.
    if (row != nullptr) {
        (void)character.loadAniScript(row->m_animationScript.text(), false, false);
    }
    character.setFlags(kCharacterFlags, true);
    character.activate(true);
    (void)character.callAniFunction("Ani_MG13_Load", 1);
}

void restoreCharacter(CharWork* character, std::uint32_t savedFlags) {
    if (character == nullptr) {
        return;
    }
    (void)character->callAniFunction("Ani_MG13_Release", 1);
    // The two calls together bring back the exact saved word: the first drops every bit that was
    // not saved, the second sets again those the game may have cleared. With 0x101 saved and
    // 0x20181 now, the clear leaves 0x101.
    character->clearFlags(~savedFlags, true);
    character->setFlags(savedFlags, true);
}

}  // namespace

// Makes only the work block with its link back to the game; characters, assets and camera are not
// touched until setUp.
MiniGame13::MiniGame13() : work(new Mg13::Work()) {
    if (work != nullptr) {
        work->game = this;
    }
}

MiniGame13::~MiniGame13() {
    // An earlier release() has already cleared loaded, so the teardown does not run twice. The
    // field restore is not part of this path; it belongs to release(false).
    if (work != nullptr && work->loaded) {
        releaseGame();
    }
    delete work;
    work = nullptr;
}

std::uint32_t MiniGame13::storedBest() {
    KX3App* app = getApp();
    KX3App::SaveAreas* areas = app != nullptr ? app->getSaveAreas() : nullptr;
    // Without save areas the answer is 0, which a caller cannot tell from a stored best of 0.
    return areas != nullptr ? MinigameRecord(areas->cardDecks).getBest13() : 0u;
}

// Makes no comparison with the old best here, and drops the value without a word when there are no
// save areas.
void MiniGame13::storeBest(std::uint32_t value) {
    KX3App* app = getApp();
    if (KX3App::SaveAreas* areas = app != nullptr ? app->getSaveAreas() : nullptr; areas != nullptr) {
        MinigameRecord(areas->cardDecks).setBest13(value);
    }
}

void MiniGame13::setUp(std::int32_t argument) {
    if (work == nullptr) {
        return;
    }
    Mg13::Work& w = *work;
    KX3App* app = getApp();
    if (app != nullptr) {
        app->fieldSuspendFlags |= 0x2u;
        app->minigameActive = 1;
    }
    FieldMap* field = gameField();
    if (field != nullptr) {
        MinigameField::enterMinigameMode(*field);
        // Read before the 1 is written, so releaseGame can put back whatever the field had.
        w.savedNoInteraction = field->m_interaction.noInteraction;
        field->m_interaction.noInteraction = 1;
    }
    w.table = new Mg13::DataTable();
    if (w.table != nullptr) {
        (void)w.table->load();
    }
    // A failed load is only logged: setup carries on and the turns can still be played.
    if (!w.script.load(kScriptPath)) {
        frameworkLog(1, "Mg13: \"%s\" could not be loaded; the turns act nothing out\n", kScriptPath);
    }
    w.partnerId = static_cast<std::uint16_t>(argument);
    const std::uint16_t playerId = MinigameField::playerCharacterId();
    if (field != nullptr) {
        bool created = false;
        w.player = MinigameField::borrowCharacter(*field, playerId, created, "Mg13");
        field->setPlayerChr(playerId);
        if (w.player != nullptr) {
            prepareCharacter(*w.player, w.playerSavedFlags);
        }
        // partnerCreated records whether the partner had to be made for the game; releaseGame
        // reads it to decide whether to hand the character back.
        w.partner = MinigameField::borrowCharacter(*field, w.partnerId, w.partnerCreated, "Mg13");
        if (w.partner != nullptr) {
            prepareCharacter(*w.partner, w.partnerSavedFlags);
        }
        FieldCharacterRecords& records = field->getCharacterRecords();
        // The old companion is kept before the partner takes the slot, and releaseGame writes it
        // back.
        w.savedCompanion = records.companionId;
        records.companionId = w.partnerId;
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        const float unit[3] = {1.0f, 1.0f, 1.0f};
        w.target = field->createMapObject(Mg13::kTargetAsset, Mg13::kTargetName, Mg13::kTargetFlags, origin, origin,
                                          unit);
        if (const ObjectWork* stage = field->findMapObject(Mg13::kStageObject); stage != nullptr) {
            const Zizuz::Math::Vector3& at = stage->getPosition();
            const float stand[3] = {at.getX(), at.getY(), at.getZ()};
            for (int n = 0; n < 3; ++n) {
                // The shift is the stage object's position less the usual spot, per axis. An
                // object at (20, -2, 30) gives (5.36, 0, 1.38); without the object the shift keeps
                // its default of 0.
                w.stageShift[n] = stand[n] - Mg13::kPairPoseAt[n];
            }
        }
    }
    for (int n = 0; n < 3; ++n) {
        w.roulette.stageShift[n] = w.ring.stageShift[n] = w.stageShift[n];
    }
    w.pairPose = new BtlWinLink();
    if (app != nullptr) {
        w.texture = app->getTextureMgr().loadTexture("I_MG13_00", nullptr, 0, -1);
    }
    Zizuz::PRendering::PTexture2D* image = w.texture != nullptr ? w.texture->texture : nullptr;
    // The widgets take the table by reference, so a default-constructed one stands in when there
    // is none. It is static and therefore outlives them.
    static const Mg13::DataTable kEmpty;
    const Mg13::DataTable& table = w.table != nullptr ? *w.table : kEmpty;
    w.roulette.build(image, table);
    w.ring.build(image, table);
    w.keyHelp.build();
    createResult(kGameId);
    if (KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr; camera != nullptr) {
        // The camera is kept twice, as preset 0 and as a parameter copy, before the reset and the
        // game's flags change it. restoreField uses both.
        camera->savePreset(0);
        w.savedCamera = camera->getParam();
        w.cameraSaved = true;
        camera->requestSnap();
        camera->reset();
        camera->setFlags(kCameraFlags);
    }
    // Sets the first state by hand, so the flow begins at kSetup and not at kFadeIn, the enum's
    // zero.
    w.main.levels[w.main.current].state = Mg13::kSetup;
    // Set last: until then releaseGame returns at once.
    w.loaded = true;
}

std::int32_t MiniGame13::stepScript(float dt) {
    if (work == nullptr) {
        return 0;
    }
    Mg13::Work& w = *work;
    // The main flow runs before the widgets and the script, so an input it starts is already
    // stepped in the same frame.
    w.main.run(dt);
    w.roulette.updateDial(dt);
    w.ring.updateRing(dt);
    (void)w.keyHelp.update(dt);
    w.script.update(dt);
    // 0 tells the caller the game is over, either because the main flow ran kEnd or because there
    // is no work. The widgets and the script have still had their step in that frame.
    return w.main.ran() != Mg13::kEnd ? 1 : 0;
}

std::int32_t MiniGame13::stepField(float) { return 1; }

void MiniGame13::draw() {
    if (work == nullptr) {
        return;
    }
    work->roulette.drawDial();
    work->ring.draw();
    work->keyHelp.renderHelp();
    // Drawn after the dial, the ring and the key help.
    if (resultScreen != nullptr) {
        resultScreen->render();
    }
}

bool MiniGame13::release(bool leavingMap) {
    // The work block outlives this call, so restoreField can still read the saved camera from it.
    releaseGame();
    if (!leavingMap) {
        restoreField();
    }
    return true;
}

void MiniGame13::releaseGame() {
    if (work == nullptr || !work->loaded) {
        return;
    }
    Mg13::Work& w = *work;
    KX3App* app = getApp();
    // Both characters get their flags back while their pointers are still good; the partner may be
    // handed back further down.
    restoreCharacter(w.player, w.playerSavedFlags);
    restoreCharacter(w.partner, w.partnerSavedFlags);
    FieldMap* field = gameField();
    if (field != nullptr) {
        // The eyewear's model lives in the asset given back below: what the
        // game put on comes off first, while both wearers are still there.
        takeOffEyewear(*field, w.table, w.player, w.playerEyewearWorn);
        takeOffEyewear(*field, w.table, w.partner, w.partnerEyewearWorn);
        // A partner who was on the field before the game stays there.
        if (w.partnerCreated && w.partner != nullptr) {
            field->releaseCharacter(w.partner);
        }
        field->getCharacterRecords().companionId = w.savedCompanion;
        field->m_interaction.noInteraction = w.savedNoInteraction;
        field->setPlayerChr(MinigameField::playerCharacterId());
        for (std::uint32_t* asset : {&w.playerEyewearAsset, &w.partnerEyewearAsset}) {
            if (*asset != 0) {
                (void)field->unloadAsset(nullptr, *asset);
            }
            *asset = 0;
        }
        // A target the map no longer holds is not destroyed here.
        (void)field->removeMapObject(w.target);
    }
    w.target = nullptr;
    delete w.pairPose;
    w.pairPose = nullptr;
    w.player = w.partner = nullptr;
    w.partnerCreated = false;
    delete w.table;
    w.table = nullptr;
    w.script.release();
    w.roulette.release();
    w.ring.release();
    w.keyHelp.release();
    // The dial and the ring were built on this texture's image, so it goes back only after both
    // have released their sprites.
    if (app != nullptr && w.texture != nullptr) {
        app->getTextureMgr().releaseTexture(w.texture);
    }
    w.texture = nullptr;
    releaseResult();
    if (app != nullptr) {
        app->viewerFlag = 0;
        app->minigameActive = 0;
    }
    w.loaded = false;
}

void MiniGame13::restoreField() {
    KX3App* app = getApp();
    if (FieldMap* field = gameField(); field != nullptr) {
        field->reinitAfterMinigame();
        field->showMinimap();
        field->showFieldHud(0.4f, 0xFFFFFFFFu);
    }
    if (KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr; camera != nullptr) {
        // The preset is loaded first and the saved parameters are written over it, so those have
        // the last word.
        camera->loadPreset(0);
        camera->requestSnap();
        if (work != nullptr && work->cameraSaved) {
            camera->getParam() = work->savedCamera;
        }
        camera->clearFlags(kCameraFlags);
        camera->reset();
    }
    if (FieldMap* field = gameField(); field != nullptr) {
        field->resetPlayer(false, true);
    }
}

void MiniGame13::putOnEyewear() {
    FieldMap* field = gameField();
    if (work == nullptr || field == nullptr || work->table == nullptr) {
        return;
    }
    Mg13::Work& w = *work;
    // The asset and worn members point into the work block, so what the loop writes stays there
    // for releaseGame.
    struct Wearer {
        CharWork* character;
        std::uint32_t* asset;
        bool* worn;
    } wearers[] = {{w.player, &w.playerEyewearAsset, &w.playerEyewearWorn},
                   {w.partner, &w.partnerEyewearAsset, &w.partnerEyewearWorn}};
    for (Wearer& wearer : wearers) {
        if (wearer.character == nullptr) {
            continue;
        }
        const char* model = w.table->eyewearModelFor(wearer.character->getId());
        // A second call keeps the asset the first loaded.
        if (*wearer.asset == 0) {
            *wearer.asset = field->loadAsset(model, -1);
        }
        // Whatever else sits at the point makes way for the game's model. If the model is there
        // already, worn is left alone: false for one the character came with, true after an
        // earlier call.
        if (field->findAttachment(wearer.character, kEyewearPoint, model) == nullptr) {
            field->detachAttachment(wearer.character, kEyewearPoint, false);
            *wearer.worn = field->attachEquip(wearer.character, kEyewearPoint, model, 9999, 255, nullptr, 1, 0) !=
                           nullptr;
        }
        wearer.character->setMeshVisible(kEyewearPoint, 1, 1);
        // Recorded as shown, so a visibility reset keeps the eyewear on.
        wearer.character->keepNodeHidden(kEyewearPoint, 1);
    }
}

void MiniGame13::writeFrameState(FrameStateWriter& writer) const {
    if (work == nullptr) {
        return;
    }
    const Mg13::Work& w = *work;
    // The low byte is the current level's previous state and the next byte the stack's top.
    writer.addU32("mg13State", static_cast<std::uint32_t>(w.main.levels[w.main.current].previous) |
                                   static_cast<std::uint32_t>(w.main.top) << 8);
    // A turn's bits end at 0x80, so each word fits a byte: 0x41 for the player and 0x28 for the
    // partner pack to 0x2841.
    writer.addU32("mg13Results", w.playerResult | w.partnerResult << 8);
    // Bit 0 is the dial's active flag, bit 1 the ring's, then the dial's result from bit 8 and the
    // ring's from bit 16. An active ring after a centred dial, with no ring result yet, gives
    // 0x102.
    writer.addU32("mg13Inputs", static_cast<std::uint32_t>(w.roulette.active) |
                                    static_cast<std::uint32_t>(w.ring.active) << 1 | w.roulette.result << 8 |
                                    w.ring.result << 16);
    writer.addFloat("mg13Clock", w.roulette.time);
    writer.addFloat("mg13Ring", w.ring.progress);
    // Tells which eyewear assets are loaded, not whether they are worn: 1 for the player's, 2 for
    // the partner's, 3 for both.
    writer.addU32("mg13Eyewear", (w.playerEyewearAsset != 0 ? 1u : 0u) | (w.partnerEyewearAsset != 0 ? 2u : 0u));
    if (resultScreen != nullptr && !isUIItemHidden(resultScreen)) {
        resultScreen->writeFrameState(writer);
    }
}

void installMiniGame13() {
    // Static, so the address handed to the table stays valid after the function returns.
    static const MinigameRow row = minigameBaseRow<MiniGame13>();
    setMinigameRow(MiniGame13::kGameId, &row);
}
