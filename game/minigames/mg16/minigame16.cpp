// The stage shooter's manager object and what the script commands reach of
// it: each operation finds the stage-shooter character of a field
// character and hands the command to the state object.
#include "game/minigames/mg16/minigame16.h"

#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/renderer.h"
#include "framework/core/text_helpers.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"


// The state object gets a pointer back to this manager, which owns it and deletes it in the
// destructor.
MiniGame16::MiniGame16() { game = new MG16(this); }

MiniGame16::~MiniGame16() {
    delete game;
    game = nullptr;
}

void MiniGame16::setUp(std::int32_t argument) {
    if (game != nullptr) {
        game->init(argument);
    }
}

std::int32_t MiniGame16::step(float dt) {
    // The result of the state object's step is dropped, so nothing it returns reaches the manager.
    if (game != nullptr) {
        (void)game->step(dt);
    }
    return 1;
}

void MiniGame16::updateResult(float dt) {
    if (game != nullptr) {
        game->updateUi(dt);
    }
}

bool MiniGame16::isBusy() { return game != nullptr && game->isBusy(); }

// Without a state object the id comes back unchanged, which means no mapping.
std::uint16_t MiniGame16::mapCharId(std::uint16_t id, ScriptThread*) {
    return game != nullptr ? game->mapCharId(id) : id;
}

// The order of the calls is the layering: title, reticle, main HUD layer, popups, front layer, and
// the result screen last, over the rest. The reticle and popups need the application's renderer
// and an active game; the other parts depend only on their own objects being there, so the result
// screen is still drawn when the game is not active.
void MiniGame16::draw() {
    KX3App* app = getApp();
    if (game != nullptr && game->title != nullptr && !isUIItemHidden(game->title)) {
        game->title->render();
    }
    if (game != nullptr && app != nullptr && game->isActive()) {
        game->drawReticle(app->renderer);
    }
    if (game != nullptr && game->uiMgr != nullptr) {
        game->uiMgr->render();
    }
    if (game != nullptr && app != nullptr && game->isActive()) {
        game->drawPopups(app->renderer);
    }
    if (game != nullptr && game->uiFront != nullptr) {
        game->uiFront->render();
    }
    if (resultScreen != nullptr) {
        resultScreen->render();
    }
}

void MiniGame16::drawScene(Zizuz::PRendering::PRenderer* renderer) {
    // The floors are drawn only while the script shows them.
    if (game == nullptr || renderer == nullptr || game->play.floorsVisible == 0) {
        // Leaving before the state calls below means that hidden floors also leave the renderer's
        // blend and depth settings untouched.
        return;
    }
    (void)renderer->setBlendMode(true, 6, 7);
    (void)renderer->setDepthTest(true, 1);
    (void)renderer->setDepthWrite(true);
    (void)renderer->setFloatRenderState(1.0f);
    // The floors are drawn under the blend, depth test and depth write settings made just above,
    // so this call has to come after them. This method does not put the earlier settings back.
    game->drawFloors(*renderer);
}

// The two HUD layers' 3D pass.
void MiniGame16::render3D() {
    if (game == nullptr) {
        return;
    }
    if (game->uiMgr != nullptr) {
        game->uiMgr->render3D();
    }
    if (game->uiFront != nullptr) {
        game->uiFront->render3D();
    }
}

// With no state object there is nothing to wait for, so the answer is true at once. Otherwise the
// answer is that of end, and the state object itself is deleted only by the destructor.
bool MiniGame16::release(bool) { return game == nullptr || game->end(); }

// Records a snapshot of the game under fixed names. It only reads, and without a state object it
// writes no entry at all, rather than zeros.
void MiniGame16::writeFrameState(FrameStateWriter& writer) const {
    if (game == nullptr) {
        return;
    }
    writer.addU32("mg16State", static_cast<std::uint32_t>(game->state));
    writer.addU32("mg16Step", static_cast<std::uint32_t>(game->phase));
    // The request sits in the low half and its value in the high half of one word. After
    // requestBoss(300) the flag is 1 and the entry is 300 * 65536 + 1 = 19660801.
    writer.addU32("mg16Requests", game->play.bossRequest ^ (static_cast<std::uint32_t>(game->play.bossRequestValue) << 16));
    // One bit per switch: 1 for pause allowed, 2 for controls active, 4 for playing. A running
    // game that may be paused but takes no controls gives 5.
    writer.addU32("mg16Switches", (game->play.pauseAllowed != 0 ? 1u : 0u) |
                                      (game->play.controlsActive != 0 ? 2u : 0u) | (game->playing != 0 ? 4u : 0u));
    writer.addU32("mg16PauseStep", static_cast<std::uint32_t>(game->pauseStep));
    writer.addU32("mg16EndCode", static_cast<std::uint32_t>(game->course.endCode));
    writer.addFloat("mg16StageTime", game->stageTime);
    writer.addU32("mg16Score", static_cast<std::uint32_t>(game->play.score));
    std::uint32_t hp[Mg16::kPartySlots] = {};
    for (std::uint32_t k = 0; k < Mg16::kPartySlots; ++k) {
        // An empty slot is written as all bits set, which keeps it apart from a member with 0 hit
        // points. The block has the same size however many slots are filled.
        hp[k] = game->play.party[k] != nullptr ? static_cast<std::uint32_t>(game->play.party[k]->hp) : 0xFFFFFFFFu;
    }
    writer.addBytes("mg16PartyHp", hp, sizeof hp);
    writer.addFloat("mg16Bomb", game->uiMgr != nullptr ? game->uiMgr->bombValue() : 0.0f);
    writer.addU32("mg16Assist", static_cast<std::uint32_t>(game->play.lastAssistResult));
    std::uint32_t flying = 0;
    // The array pointer is tested in the loop condition, so a game without shots allocated counts
    // 0 instead of reading through null.
    for (std::uint32_t n = 0; n < MG16::kShotCount && game->shots != nullptr; ++n) {
        flying += game->shots[n].active ? 1u : 0u;
    }
    writer.addU32("mg16Shots", flying);
}

Zizuz::PRendering::PTexture2D* MiniGame16::getUiTexture() const {
    const TextureEntry* entry = game != nullptr ? game->textures[0] : nullptr;
    return entry != nullptr ? entry->texture : nullptr;
}

// ---- The script commands ----

std::int32_t MiniGame16::getState() const { return game != nullptr ? game->state : 0; }

// Scripts read the phase here, the same value that the frame state records as mg16Step.
std::int32_t MiniGame16::getStepCounter() const { return game != nullptr ? game->phase : 0; }

std::uint16_t MiniGame16::getBoundCharacter(std::uint32_t slot) const {
    // The slot is checked against kPartySlots before it indexes the party array; a slot out of
    // range and an empty slot give the same kNoCharacter.
    if (game == nullptr || slot >= Mg16::kPartySlots || game->play.party[slot] == nullptr) {
        return kNoCharacter;
    }
    return game->play.party[slot]->fieldId();
}

void MiniGame16::scriptOp50(std::uint16_t id, const char* key) {
    // Ids 4568 to 4573 name characters the game makes itself.
    if (game != nullptr && (id < 4568 || id > 4573)) {
        (void)game->createChr(id, key);
    }
}

void MiniGame16::scriptOp51(std::uint16_t id, const char* clips) {
    if (game != nullptr) {
        game->bindPartySlot(id, clips);
    }
}

std::int32_t MiniGame16::scriptOp52(std::int32_t stage) { return game != nullptr ? game->loadStage(stage) : 0; }

std::int32_t MiniGame16::getStageValue() const { return game != nullptr ? game->course.stage : 0; }

void MiniGame16::startFormation(std::int32_t group) {
    if (game != nullptr) {
        game->startFormation(group);
    }
}

bool MiniGame16::isFormationRunning() const { return game != nullptr && game->course.timelineOn; }

// The result is 0 whether or not anything was preloaded, so a script cannot read success from it.
std::int32_t MiniGame16::scriptOp52b() {
    if (game != nullptr) {
        game->preloadEnemies();
    }
    return 0;
}

void MiniGame16::scriptOp52c(std::int32_t index, const char* key) {
    // Types 0 to 5; a key without a row stores no row.
    if (game != nullptr && index >= 0 && index < 6) {
        const MG16Chara* row = game->dataTable != nullptr ? game->dataTable->findChara(-1, key) : nullptr;
        // The entry is overwritten even when the key was not found, so a row from an earlier call
        // does not linger under this index.
        game->enemyTypes[index] = {row, index};
    }
}

void MiniGame16::storeEndCode(std::int32_t code) {
    if (game != nullptr) {
        // The code is only stored here; storing it does not by itself change the state or the
        // phase.
        game->course.endCode = code;
    }
}

bool MiniGame16::requestState(std::uint8_t kind, float seconds) {
    return game != nullptr && game->requestState(kind, seconds);
}

void MiniGame16::scriptOp55() {
    // The saved camera is applied for the member in slot 0, so the command does nothing until that
    // slot is bound.
    if (game != nullptr && game->play.party[0] != nullptr) {
        game->applySavedCamera(game->play.party[0]);
    }
}

void MiniGame16::execute(std::uint16_t character, std::uint8_t mode, const char* function) {
    if (game == nullptr) {
        return;
    }
    // Only mode 0xFF goes on to the script call; another mode is logged and dropped before the
    // function name is looked at.
    if (mode != 0xFF) {
        frameworkLog(1, "mg16_execute: Not created\n");
        return;
    }
    if (game->script != nullptr && function != nullptr) {
        (void)runScriptFunction(game->script, function, character);
    }
}

// The first three floats form the vector and the other five are passed on one by one. An array
// parameter is just a pointer, so the caller must really supply eight values.
void MiniGame16::scriptOp58(std::uint16_t character, std::uint16_t shot, const float v[8]) {
    Mg16::Chr* chr = game != nullptr ? game->findChrByFieldId(character) : nullptr;
    if (chr != nullptr) {
        game->fireShot(*chr, shot, Zizuz::Math::Vector3(v[0], v[1], v[2]), v[3], v[4], v[5], v[6], v[7]);
    }
}

void MiniGame16::scriptOp59(std::uint16_t character, bool alive) {
    // An id without a stage-shooter character gives null, and the command is then dropped without
    // a message. The other commands that take a character do their lookup the same way.
    if (Mg16::Chr* chr = game != nullptr ? game->findChrByFieldId(character) : nullptr) {
        game->setAlive(*chr, alive);
    }
}

void MiniGame16::scriptOp60(std::int32_t id, float seconds) {
    if (game != nullptr && id < 13) {
        game->setComposition(id, seconds);
    }
}

void MiniGame16::scriptOp61(std::int32_t id, float seconds) {
    if (game != nullptr) {
        (void)game->armGate(id, seconds);
    }
}

bool MiniGame16::scriptOp62(std::uint16_t parameter) const { return game != nullptr && game->gateWaits(parameter); }

// Sets a flag that scripts poll through bossRequested. Reading does not clear it, and a second
// request simply replaces the value of the first.
void MiniGame16::requestBoss(std::uint16_t value) {
    if (game != nullptr) {
        game->play.bossRequest = 1;
        game->play.bossRequestValue = value;
    }
}

bool MiniGame16::bossRequested() const { return game != nullptr && game->play.bossRequest != 0; }

void MiniGame16::scriptOp65(std::uint16_t character, std::uint16_t index, float value, float seconds) {
    if (Mg16::Chr* chr = game != nullptr ? game->findChrByFieldId(character) : nullptr) {
        chr->setChannel(index, value, seconds);
    }
}

void MiniGame16::setCharacterFlags(std::uint16_t character, std::uint32_t flagBits, bool on) {
    if (Mg16::Chr* chr = game != nullptr ? game->findChrByFieldId(character) : nullptr) {
        // Several bits can change in one call and the rest are kept. With flags at 5, switching
        // bit 4 off leaves 1, and switching bit 2 on gives 7.
        chr->flags = on ? chr->flags | flagBits : chr->flags & ~flagBits;
    }
}

void MiniGame16::scriptOp68(std::uint16_t character, bool instant) {
    if (Mg16::Chr* chr = game != nullptr ? game->findChrByFieldId(character) : nullptr) {
        game->showBossBar(*chr, instant);
    }
}

void MiniGame16::scriptOp69(std::uint16_t character, bool instant) {
    if (game != nullptr) {
        // Unlike scriptOp68, this passes the lookup's result on even when it is null, so
        // hideBossBar must accept a null character.
        game->hideBossBar(game->findChrByFieldId(character), instant);
    }
}

void MiniGame16::scriptOp70(std::uint16_t character, std::int32_t shot, std::uint16_t mode) {
    if (game == nullptr) {
        return;
    }
    // No character: every shot of the game; a character that is no
    // stage-shooter character: nothing.
    if (character == kNoCharacter) {
        // A null owner stands for all shots. That is why a failed lookup must not fall through to
        // this call: a wrong id would end every shot instead of none.
        game->endShotsOf(nullptr, shot, mode);
    } else if (Mg16::Chr* chr = game->findChrByFieldId(character)) {
        // Shots are matched by the field character's work object, not by the Chr found here.
        game->endShotsOf(chr->charWork, shot, mode);
    }
}

void MiniGame16::scriptOp71() {
    if (game != nullptr) {
        game->saveCheckpoint();
    }
}

void MiniGame16::scriptOp72(bool open) {
    if (game != nullptr) {
        game->shotGroup(open);
    }
}

void MiniGame16::setPauseAllowed(bool on) {
    if (game != nullptr) {
        game->play.pauseAllowed = on ? 1 : 0;
    }
}

void MiniGame16::scriptOp74(std::uint16_t character, float size, float height, float depth) {
    if (Mg16::Chr* chr = game != nullptr ? game->findChrByFieldId(character) : nullptr) {
        game->giveShield(*chr, size, height, depth);
    }
}

void MiniGame16::scriptOp75(std::uint16_t character) {
    if (Mg16::Chr* chr = game != nullptr ? game->findChrByFieldId(character) : nullptr) {
        chr->removeShield(true);
        // Taking the shield away and clearing its flag belong together; with the flag left set,
        // the character would still be marked as shielded.
        chr->flags &= ~Mg16::Chr::kShielded;
    }
}

void MiniGame16::setAssistAvailable(std::uint16_t index, bool preferred) {
    if (game != nullptr && index < Mg16::kAssistSlots) {
        game->play.assistAvailable[index] = 1;
        // The preference is written on each call, not only when true: calling again with false
        // keeps the assist available but drops its preference.
        game->play.assistPreferred[index] = preferred ? 1 : 0;
    }
}

// Clears both arrays together, so no preference outlives the availability it belongs to.
void MiniGame16::clearAssists() {
    if (game != nullptr) {
        for (std::uint32_t i = 0; i < Mg16::kAssistSlots; ++i) {
            game->play.assistAvailable[i] = 0;
            game->play.assistPreferred[i] = 0;
        }
    }
}

void MiniGame16::scriptOp78() {
    if (game != nullptr) {
        game->setupAssists();
    }
}

void MiniGame16::scriptOp79() {
    if (game != nullptr) {
        game->applyLighting();
    }
}

void MiniGame16::setSpecialBossId(std::uint16_t id) {
    if (game != nullptr) {
        game->play.specialBossId = id;
    }
}

void MiniGame16::scriptOp81(std::uint16_t character, std::int32_t amount, bool asPercent) {
    Mg16::Chr* chr = game != nullptr ? game->findChrByFieldId(character) : nullptr;
    // Only bosses are affected. An id that belongs to another kind of character is ignored, as is
    // an unknown one.
    if (chr != nullptr && chr->charaKind() == MG16Chara::kBoss) {
        (void)game->changeHp(*chr, amount, asPercent, false, true);
    }
}

void MiniGame16::scriptOp83(float amount, float limit) {
    if (game != nullptr) {
        game->pushPlayerBack(amount, false, 0.0f, limit);
    }
}

void MiniGame16::showStage(bool show) {
    if (game != nullptr) {
        game->showStage(show);
    }
}

void MiniGame16::scriptOp85() {
    if (game != nullptr && game->script != nullptr) {
        // The rank goes back to the script through its variable 0. Without a script object nothing
        // is written.
        game->script->setVar(0, game->stageRank());
    }
}

void MiniGame16::setControlsActive(bool on) {
    if (game != nullptr) {
        game->play.controlsActive = on ? 1 : 0;
    }
}

void MiniGame16::setTimeOfDay(std::int32_t time) {
    if (game != nullptr) {
        game->setTimeOfDay(time);
    }
}

void installMiniGame16() {
    // The table is given the row's address, so the row is static to outlive this call. It is built
    // on the first call, and later calls install the same object again.
    static const MinigameRow row = minigameBaseRow<MiniGame16>();
    setMinigameRow(116, &row);
}
