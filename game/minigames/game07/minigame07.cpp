// The versus block puzzle's set-up and release, its matches' set-up, the
// sounds, voices and effects the wells ask for, its drawing and its values
// in a replay's frame state.
#include "game/minigames/game07/minigame07.h"

#include <cstdio>

#include "framework/core/math_helpers.h"
#include "framework/sound/sound_base.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/common/minigame_ui_mgr_base.h"
#include "game/minigames/game07/mg07_atlas.h"
#include "game/minigames/game07/mg07_table_data.h"
#include "game/minigames/game07/minigame07_menu.h"

namespace {

// These fill texture slots 0 to 4; slots 5 and 6 are kept for the two portraits.
constexpr const char* kTextureNames[5] = {"I_MG07_00", "I_MG07_01", "I_MG07_02", "I_MG07_03", "I_MG07_04"};
// Indexed by effect slot. The first two are the left and right skill effects, which loadCharacters
// replaces with those of the chosen characters.
constexpr const char* kEffectFiles[MiniGame07::kEffects] = {"minigame/mini07_10.eff", "minigame/mini07_10.eff",
                                                       "minigame/mini07_00.eff", "minigame/mini07_01.eff",
                                                       "minigame/mini07_02.eff", "minigame/mini07_03.eff"};
constexpr const char* kScreenEffectFiles[3] = {"minigame/mini07_pause.eff", "minigame/mini07_titleback.eff",
                                               "minigame/mini07_titlelogo.eff"};

Zizuz::PRendering::PTexture2D* textureOf(const TextureEntry* entry) {
    return entry != nullptr ? entry->texture : nullptr;
}

}  // namespace

MiniGame07::MiniGame07() = default;

// If release has already run, this call returns at once. The script is released separately because
// release skips it when the game is not initialised.
MiniGame07::~MiniGame07() {
    // The manager releases the game before deleting it; anything still held
    // goes here.
    (void)release(false);
    script.release();
}

// Loads what the whole game shares, sets every value to its start and opens the main menu on the
// title. Matches are prepared later by setupMatch and loadCharacters. A missing app or effect
// manager leaves null entries, which the drawing and effect code checks for.
void MiniGame07::init(std::int32_t startMode) {
    KX3App* app = getApp();
    for (std::int32_t n = 0; n < 5; ++n) {
        textures[n] = app != nullptr ? app->getTextureMgr().loadTexture(kTextureNames[n], nullptr, 0, -1) : nullptr;
    }
    textures[5] = textures[6] = nullptr;
    Zizuz::PRendering::PTexture2D* atlas = textureOf(textures[0]);

    // The title, frames and dimmer are drawn as immediate quads in the
    // game's draw order (retained sprites would cover the menu's words).
    root = new MiniGameUIMgrBase();
    titleShown = true;

    KX3EffectMgr* effectMgr = getEffectMgr();
    for (std::int32_t n = 0; n < kEffects; ++n) {
        if (effectMgr != nullptr) {
            (void)effectMgr->loadEffectFile(&effects[n], kEffectFiles[n], true);
        }
        // A play work holds a running effect; starting with null tells stopPlayWork that there is
        // nothing to stop.
        playWorks[n] = nullptr;
    }
    for (std::int32_t n = 0; n < 3; ++n) {
        if (effectMgr != nullptr) {
            (void)effectMgr->loadEffectFile(&screenEffectFiles[n], kScreenEffectFiles[n], true);
        }
        screenEffects[n] = nullptr;
        screenEffectShown[n] = false;
    }

    menuBlockTimer = 0.0f;
    menuBlocked = false;
    flow = Mg07FlowState::Title;
    paused = false;
    freezeTimer = 0;
    speedClock = 0;
    speedClass = 0;
    resultKind = 0;
    mode = startMode;
    specialMatch = false;
    ending = false;
    queuedSe = 0;
    cutInKind = 0;
    soloMode = false;
    score = 0;

    // The menu is handed root and the atlas, so both must exist before it.
    menu = new MiniGame07_Menu(this, root, atlas);
    table = new MG07TableData();
    // A script that is already loaded is kept. A failed load is only logged, and the game goes on
    // without it.
    if (script.script == nullptr && !script.load(kScript)) {
        frameworkLog(1, "MiniGame07: \"%s\" could not be loaded; the manual and the win script do nothing\n", kScript);
    }
    menu->open(MiniGame07_Menu::kMain, -1, 760);

    if (app != nullptr) {
        app->setSuspendByte(0);
        // Both works are preset so that a frame state written before the first match does not pick
        // up values from an earlier run.
        app->setWork(kOpponentWork, 0xffff);
        app->setWork(kOutcomeWork, 0);
        const std::int32_t bgm = app->getCurrentBgmId(0);
        FSoundBase* sound = app->getSoundManager();
        // The current piece and its position are noted before a match changes the music, so that
        // release can return to them. An id of 0 or less is stored as 0.
        app->setBgmResume(static_cast<std::uint16_t>(bgm > 0 ? bgm : 0),
                          sound != nullptr ? static_cast<std::int32_t>(sound->getBgmPosition(0)) : 0);
        app->fadeOut(0, 0, 0.0f, 1.0f);
    }
    setCornerIndicator(2);
    createResult(kGameId);
    if (resultScreen != nullptr && resultScreen->table != nullptr) {
        for (std::int32_t n = 0; n < 5; ++n) {
            // Ranks 6 to 10 go to indices 0 to 4; a rank missing from the table gives a threshold
            // of 0.
            const MGResultRewardDataTable::MGRank* rank = resultScreen->table->findRank(kGameId, 0, 6 + n);
            rankThresholds[n] = rank != nullptr ? rank->minScore : 0;
        }
    }
    left.game = &static_cast<Mg07Match&>(*this);
    right.game = &static_cast<Mg07Match&>(*this);
    left.atlas = right.atlas = atlas;
    left.backdrop = right.backdrop = textureOf(textures[2]);
    // Set last: release does nothing until this is true.
    initialised = true;
}

// Passes the value on to the field map's highSpeedMode, if both exist. init sets 2 and release
// sets 0, so the two must stay paired.
void MiniGame07::setCornerIndicator(std::int32_t value) {
    KX3App* app = getApp();
    auto* field = app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
    if (field != nullptr && field->getHeapMembers().highSpeedMode != nullptr) {
        field->getHeapMembers().highSpeedMode->setLock(value);
    }
}

// Frees only slots 0 and 1, the skill effects that depend on the characters; the shared effects
// from slot 2 on stay loaded.
void MiniGame07::releaseCharacterEffects() {
    KX3EffectMgr* effectMgr = getEffectMgr();
    for (std::int32_t n = 0; n < 2; ++n) {
        if (effects[n] != nullptr && effectMgr != nullptr) {
            effectMgr->releaseEffectFile(effects[n], true);
        }
        effects[n] = nullptr;
    }
}

// Undoes init and restarts the map's music. The flag is cleared first, so a second call returns
// without releasing anything twice. The result is true in every case.
bool MiniGame07::release(bool leavingMap) {
    (void)leavingMap;
    if (!initialised) {
        return true;
    }
    initialised = false;
    KX3EffectMgr* effectMgr = getEffectMgr();
    for (std::int32_t n = 0; n < kEffects; ++n) {
        // The running effect is stopped before the file it plays from is given back.
        stopPlayWork(n);
        if (effects[n] != nullptr && effectMgr != nullptr) {
            effectMgr->releaseEffectFile(effects[n], true);
        }
        effects[n] = nullptr;
    }
    for (std::int32_t n = 0; n < 3; ++n) {
        hideScreenEffect(n);
        if (screenEffectFiles[n] != nullptr && effectMgr != nullptr) {
            effectMgr->releaseEffectFile(screenEffectFiles[n], true);
        }
        screenEffectFiles[n] = nullptr;
    }
    KX3App* app = getApp();
    for (TextureEntry*& entry : textures) {
        if (entry != nullptr && app != nullptr) {
            app->getTextureMgr().releaseTexture(entry);
        }
        entry = nullptr;
    }
    // The boards only borrow these textures, so their pointers are cleared once the entries are
    // released.
    left.atlas = right.atlas = nullptr;
    left.backdrop = right.backdrop = nullptr;
    left.portrait = right.portrait = nullptr;
    delete table;
    table = nullptr;
    // The menu was built on root, so it is deleted before root is.
    delete menu;
    menu = nullptr;
    // The root deletes the sprites it lists.
    delete root;
    root = nullptr;
    script.release();
    if (app != nullptr) {
        app->setSuspendByte(1);
        // The piece resumes at its recorded position, which the play takes.
        app->playBgm(app->getBgmResumeId(), 1.0f, 0.3f, 0, 0, false, 0.0f);
    }
    setCornerIndicator(0);
    releaseResult();
    return true;
}

// Prepares both boards for a new match in a fixed order: seeds, characters, speed class, then the
// resets. loadCharacters relies on the character ids set here.
void MiniGame07::setupMatch(std::uint16_t leftCharacter, std::uint16_t rightCharacter) {
    const std::uint32_t seed = randomUint();
    // Both boards get the same seed in both sequences, so neither side is favoured by its draws.
    left.sequenceA = right.sequenceA = seed;
    left.sequenceB = right.sequenceB = seed;
    left.game = right.game = this;
    const MG07TableData::Chr* a = table != nullptr ? table->findChr(leftCharacter) : nullptr;
    const MG07TableData::Chr* b = table != nullptr ? table->findChr(rightCharacter) : nullptr;
    // A character without a table row plays at level 0 and style 0.
    left.setCharacter(leftCharacter, a != nullptr ? a->level : 0, a != nullptr ? a->style : 0);
    right.setCharacter(rightCharacter, b != nullptr ? b->level : 0, b != nullptr ? b->style : 0);
    // Solo is class 1. Otherwise level 3 on either side is tested before level 5, so 3 against 5
    // gives class 1 and 4 against 5 gives class 2. The class sets how high raiseSpeedLevel can go.
    if (soloMode) {
        speedClass = 1;
    } else if (left.cpuLevel == 3 || right.cpuLevel == 3) {
        speedClass = 1;
    } else if (left.cpuLevel == 5 || right.cpuLevel == 5) {
        speedClass = 2;
    } else {
        speedClass = 0;
    }
    // Modes 4 and 5 reset the boards with arguments of their own and keep the two grids as reset
    // leaves them.
    if (mode == 4) {
        left.reset(4, &right);
        right.reset(5, &left);
    } else if (mode == 5) {
        left.reset(6, &right);
        right.reset(7, &left);
    } else {
        left.reset(0, &right);
        right.reset(3, &left);
        // Both start with the same blocks.
        Mg07Board::copyGrid(right.grid, left.grid);
        for (std::int32_t column = 0; column < Mg07Board::kColumns; ++column) {
            // The preview is copied too, because raiseRows feeds it into the well; without this
            // the first raised rows would differ.
            right.preview[column] = left.preview[column];
        }
    }
    if (KX3App* app = getApp(); app != nullptr) {
        // The music follows the right board alone: piece 719 below CPU level 4, 811 from level 4
        // on.
        app->playBgm(right.cpuLevel < 4 ? 719 : 811, 1.0f, 0.1f, 0, 0, false, 0.0f);
    }
}

// Swaps the portraits and skill effects for those of the boards' current characters. It has to run
// after setupMatch, which sets the ids looked up here. A character without a row, portrait or
// effect name leaves the slot null, and nothing is drawn or played for it.
void MiniGame07::loadCharacters() {
    KX3App* app = getApp();
    Mg07Board* boards[2] = {&left, &right};
    for (std::int32_t side = 0; side < 2; ++side) {
        // Slot 5 is the left portrait and slot 6 the right. The old entry is released first, so
        // repeated matches do not pile up textures.
        TextureEntry*& entry = textures[5 + side];
        if (entry != nullptr && app != nullptr) {
            app->getTextureMgr().releaseTexture(entry);
        }
        entry = nullptr;
        const MG07TableData::Chr* row = table != nullptr ? table->findChr(boards[side]->characterId) : nullptr;
        if (row != nullptr && !row->portrait.empty() && app != nullptr) {
            entry = app->getTextureMgr().loadTexture(row->portrait.text(), nullptr, 0, -1);
        }
        // Also assigned when nothing was loaded, so the board cannot keep a pointer to the
        // portrait just released.
        boards[side]->portrait = textureOf(entry);
    }
    releaseCharacterEffects();
    KX3EffectMgr* effectMgr = getEffectMgr();
    for (std::int32_t side = 0; side < 2; ++side) {
        const MG07TableData::Chr* row = table != nullptr ? table->findChr(boards[side]->characterId) : nullptr;
        if (row != nullptr && !row->effect.empty() && effectMgr != nullptr) {
            char name[256];
            (void)std::snprintf(name, sizeof name, "minigame/%s", row->effect.text());
            (void)effectMgr->loadEffectFile(&effects[side], name, true);
        }
    }
    for (std::int32_t n = 0; n < kEffects; ++n) {
        stopPlayWork(n);
    }
}

// Opens the pause menu and puts the game in the paused flow. The effect starts only on the first
// call, so coming back to this menu while still paused does not start it again.
void MiniGame07::openPause() {
    if (!paused) {
        playScreenEffect(0, 960.0f, 540.0f);
    }
    menu->open(MiniGame07_Menu::kPause, -1, 600);
    flow = Mg07FlowState::Paused;
    paused = true;
}

// Stops one play work and forgets its handle. An index out of range or an empty work is ignored,
// so callers need not know whether anything is playing.
void MiniGame07::stopPlayWork(std::int32_t slot) {
    if (slot < 0 || slot >= kEffects) {
        return;
    }
    if (playWorks[slot] != nullptr) {
        playWorks[slot]->stop(true);
    }
    playWorks[slot] = nullptr;
}

// Starts a screen effect unless it already runs, so repeated calls do not stack copies. The shown
// flag is set even if the effect cannot be played. n is not checked and must be 0 to 2.
void MiniGame07::playScreenEffect(std::int32_t n, float x, float y) {
    KX3EffectMgr* effectMgr = getEffectMgr();
    screenEffectShown[n] = true;
    if (effectMgr != nullptr && screenEffectFiles[n] != nullptr && screenEffects[n] == nullptr) {
        (void)effectMgr->playEffect2D(&screenEffects[n], x, y, 0.0f, 1.0f, screenEffectFiles[n], 0, 0);
    }
}

// Clears the handle as well as the flag, since playScreenEffect starts an effect only when the
// handle is null.
void MiniGame07::hideScreenEffect(std::int32_t n) {
    screenEffectShown[n] = false;
    if (screenEffects[n] != nullptr) {
        screenEffects[n]->stop(true);
    }
    screenEffects[n] = nullptr;
}

// Without an app no action counts as pressed.
bool MiniGame07::padAction(std::uint32_t action, std::uint32_t padMode) {
    KX3App* app = getApp();
    return app != nullptr && app->isPadAction(action, padMode, true);
}

void MiniGame07::playSe(std::uint16_t id) {
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->playSe(id, 1.0f);
    }
}

void MiniGame07::playCharacterVoice(std::uint16_t characterId, Voice voice) {
    const MG07TableData::Chr* row = table != nullptr ? table->findChr(characterId) : nullptr;
    KX3App* app = getApp();
    if (row == nullptr || app == nullptr) {
        return;
    }
    // Picks one of the row's three voice ids; an id of 0 or less means the character has no such
    // voice.
    const std::int16_t id = voice == Voice::Start ? row->voiceStart : voice == Voice::Win ? row->voiceWin : row->voiceLose;
    if (id > 0) {
        (void)app->playVoice(static_cast<std::uint16_t>(id), -1, 1.0f);
    }
}

// Plays an effect slot, replacing whatever runs in the given play work. If the slot has no loaded
// file the call returns early, and the work's current effect goes on.
void MiniGame07::playEffect(std::int32_t slot, float x, float y, std::int32_t work) {
    KX3EffectMgr* effectMgr = getEffectMgr();
    if (slot < 0 || slot >= kEffects || effects[slot] == nullptr || effectMgr == nullptr) {
        return;
    }
    // With a work of -1 no handle is kept, so the effect cannot be stopped through stopPlayWork
    // later.
    EffectPlayWork** handle = work >= 0 && work < kEffects ? &playWorks[work] : nullptr;
    if (handle != nullptr) {
        stopPlayWork(work);
    }
    (void)effectMgr->playEffect2D(handle, x, y, 0.0f, 1.0f, effects[slot], 0, 0);
}

void MiniGame07::showTitle(bool shown) { titleShown = shown; }

// Decides between the boards and the title in draw. The flow states not listed here show the
// title, so a new state that needs the boards must be added.
bool MiniGame07::boardsShown() const {
    switch (flow) {
        case Mg07FlowState::Playing:
        case Mg07FlowState::SoloResult:
        case Mg07FlowState::ResultWait:
        case Mg07FlowState::ResultClose:
        case Mg07FlowState::GameOver:
        case Mg07FlowState::AfterMatchMenu:
        case Mg07FlowState::WinScript:
        case Mg07FlowState::Paused:
        case Mg07FlowState::PauseManual:
        case Mg07FlowState::QuitFade:
        case Mg07FlowState::QuitWait:
            return true;
        default:
            return false;
    }
}

namespace {

// A whole texture stretched over the screen.
void drawScreen(Zizuz::PRendering::PTexture2D* texture, float alpha) {
    // A fully transparent screen is skipped, as it would change nothing.
    if (texture == nullptr || alpha <= 0.0f) {
        return;
    }
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    (void)drawTextureRect(texture, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour, nullptr, nullptr,
                          0);
}

}  // namespace

void MiniGame07::drawTitle() {
    if (!titleShown) {
        return;
    }
    drawScreen(textureOf(textures[3]), 1.0f);
    // Drawn second, so it lies over texture 3.
    drawScreen(textureOf(textures[4]), 1.0f);
}

// Draws back to front: the cells, then the frame that covers their edges, then the gauges and
// texts, then the dimmer. In solo only the left board is drawn, under a full-screen frame of its
// own.
void MiniGame07::drawBoards() {
    left.drawCells();
    if (!soloMode) {
        right.drawCells();
    }
    if (soloMode) {
        drawScreen(textureOf(textures[1]), 1.0f);
    } else if (Zizuz::PRendering::PTexture2D* atlas = textureOf(textures[0]); atlas != nullptr) {
        // The atlas rectangle is in pixels; dividing by the atlas size turns it into texture
        // coordinates from 0 to 1.
        const float* r = Mg07Atlas::kVersusFrame;
        const float s = Mg07Atlas::kSize;
        const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        (void)drawTextureRect(atlas, 0.0f, 0.0f, 1920.0f, 1080.0f, r[0] / s, r[1] / s, r[2] / s, r[3] / s, 0.0f, colour,
                              nullptr, nullptr, 0);
    }
    left.drawHud();
    if (!soloMode) {
        right.drawHud();
    }
    // While a skill freezes the boards, a half-transparent dark rectangle dims them. draw puts the
    // result screen and the menu on top later, so they keep their brightness.
    if (freezeTimer > 0 && textures[0] != nullptr) {
        const float* r = Mg07Atlas::kDark;
        const float s = Mg07Atlas::kSize;
        const float colour[4] = {1.0f, 1.0f, 1.0f, 0.5f};
        (void)drawTextureRect(textureOf(textures[0]), 0.0f, 0.0f, 1920.0f, 1080.0f, r[0] / s, r[1] / s, r[2] / s,
                              r[3] / s, 0.0f, colour, nullptr, nullptr, 0);
    }
}

// The menu comes last so that it covers both the boards and the result screen.
void MiniGame07::draw() {
    if (boardsShown()) {
        drawBoards();
    } else {
        drawTitle();
    }
    if (resultScreen != nullptr) {
        resultScreen->render();
    }
    if (menu != nullptr) {
        menu->draw();
    }
}

// Folds both wells into one number in the manner of 32-bit FNV-1a, but by whole cell instead of by
// byte. The order of boards, rows and cells is part of the result, so changing it changes every
// hash.
std::uint32_t MiniGame07::gridHash() const {
    std::uint32_t hash = 2166136261u;
    for (const Mg07Board* board : {&left, &right}) {
        for (const auto& row : board->grid) {
            for (const Mg07Cell& cell : row) {
                // The kind takes the low four bits and vanishing the bits above: kind 3 while
                // vanishing is 1 gives 19. Values such as anim are left out, so they do not affect
                // the hash.
                hash = (hash ^ static_cast<std::uint32_t>(cell.kind | cell.vanishing << 4)) * 16777619u;
            }
        }
    }
    return hash;
}

// Writes the values by which two runs of a replay can be compared. The outcome and cleared entries
// are left out when there is no app.
void MiniGame07::writeFrameState(FrameStateWriter& writer) const {
    writer.addU32("mg07Flow", static_cast<std::uint32_t>(flow));
    writer.addU32("mg07Grids", gridHash());
    writer.addU32("mg07Score", static_cast<std::uint32_t>(score));
    // Both gauges share one value, left in the low 16 bits and right in the high ones: 200 and 300
    // give 19661000.
    writer.addU32("mg07Gauges", static_cast<std::uint32_t>(left.gauge) | static_cast<std::uint32_t>(right.gauge) << 16);
    if (KX3App* app = getApp(); app != nullptr) {
        writer.addU32("mg07Outcome", static_cast<std::uint32_t>(app->getWork(kOutcomeWork)));
        const MG07TableData::Chr* row = table != nullptr ? table->findChr(app->getWork(kOpponentWork)) : nullptr;
        // An opponent id without a character row counts as not cleared.
        writer.addU32("mg07Cleared", row != nullptr && app->checkFlag(row->clearFlag) ? 1u : 0u);
    }
}

void installMiniGame07() {
    // Static because setMinigameRow is given its address, which has to stay valid after this
    // function returns.
    static const MinigameRow row = minigameBaseRow<MiniGame07>();
    setMinigameRow(MiniGame07::kGameId, &row);
}
