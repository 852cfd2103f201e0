// The card match's object: its creation state, set-up, release, the
// characters it borrows or makes, its manager row and its replay state.
#include "game/minigames/card/minigame08.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "framework/core/text_helpers.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/texture_entry.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_mgr.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_game_table.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/minigames/minigame_rows.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_wave.h"

namespace {

// The order is fixed: init reads handle 0 as the card texture, 1 as the game texture and 2 as the
// system texture.
constexpr const char* kTextureNames[3] = {"I_MG08_CARD", "I_MG08_GAME", "I_MG08_SYSTEM"};

// The effect files in the order the match steps name them.
constexpr const char* kEffectFiles[MiniGame08::kEffects] = {
    "minigame/mini08_00.eff", "minigame/mini08_07.eff", "minigame/mini08_08.eff", "minigame/mini08_09.eff",
    "minigame/mini08_10.eff", "minigame/mini08_11.eff", "minigame/mini08_12.eff", "minigame/mini08_13.eff",
    "minigame/mini08_14.eff", "minigame/mini08_15.eff", "minigame/mini08_16.eff", "minigame/mini08_17.eff",
    "minigame/mini08_18.eff", "minigame/mini08_19.eff", "minigame/mini08_20.eff", "minigame/mini08_21.eff",
    "minigame/mini08_22.eff", "minigame/mini08_23.eff", "minigame/mini08_24.eff", "minigame/mini08_28.eff",
    "minigame/mini08_29.eff", "minigame/mini08_30.eff", "minigame/mini08_31.eff", "minigame/mini08_32.eff",
    "minigame/mini08_33.eff", "minigame/mini08_34.eff", "minigame/mini08_35.eff", "minigame/mini08_36.eff",
    "minigame/mini08_30.eff"};

// The cells' places: the front rows face each other across y 528.
constexpr float kCellPos[MiniGame08::kCells][2][2] = {
    {{570.0f, 626.0f}, {570.0f, 430.0f}},   {{830.0f, 626.0f}, {830.0f, 430.0f}},
    {{1090.0f, 626.0f}, {1090.0f, 430.0f}}, {{1350.0f, 626.0f}, {1350.0f, 430.0f}},
    {{700.0f, 806.0f}, {700.0f, 250.0f}},   {{960.0f, 806.0f}, {960.0f, 250.0f}},
    {{1220.0f, 806.0f}, {1220.0f, 250.0f}}};

// The opponent's head turns to the board for the duel.
const Zizuz::Math::Vector4 kDuelLook(-0.08f, 0.0f, 0.95f, 0.0f);
// Character flags raised and lowered on the opponent for the match; release undoes both from the
// flags saved beforehand.
constexpr std::uint32_t kDuelFlagsSet = 0x80;
constexpr std::uint32_t kDuelFlagsClear = 0x10;
constexpr std::uint32_t kPlayerNameFlag = 826;
constexpr std::int32_t kPlayerNameText = 33;

// A handle that was not loaded gives a null texture, which the quad drawing skips.
Zizuz::PRendering::PTexture2D* textureOf(const TextureEntry* entry) {
    return entry != nullptr ? entry->texture : nullptr;
}

// The field's 16-bit mode value: its mode byte, and above it the byte of
// the mode that follows.
std::int16_t fieldModeValue(const FieldMap& field) {
    // The shift binds tighter than the or: mode byte 3 with following byte 1 gives 0x0103, or 259.
    return static_cast<std::int16_t>(field.m_modeByte | field.m_followingModeByte << 8);
}

// The inverse of fieldModeValue. The value is signed, so shifting a negative one may bring in sign
// bits; the mask keeps just the stored byte.
void setFieldModeValue(FieldMap& field, std::int16_t value) {
    field.m_modeByte = static_cast<std::uint8_t>(value & 0xFF);
    field.m_followingModeByte = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Null without an application, so callers test the field alone.
FieldMap* fieldMap() {
    KX3App* app = getApp();
    return app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

}  // namespace

MiniGame08::MiniGame08() {
    std::memset(enemyDeckIds, Mg08Cards::kBlank, sizeof enemyDeckIds);
    for (std::uint32_t cell = 0; cell < kCells; ++cell) {
        previewPlayerAttack[cell] = previewPlayerHp[cell] = previewEnemyAttack[cell] = previewEnemyHp[cell] = -1;
        for (std::uint32_t s = 0; s < 2; ++s) {
            // Cells are stored flat, the player's first and then the opponent's. With seven cells
            // to a side, the opponent's cell 5 is entry 1 * 7 + 5 = 12, at (960, 250).
            float* at = cellPos[s * kCells + cell];
            at[0] = kCellPos[cell][s][0];
            at[1] = kCellPos[cell][s][1];
            // Left anchors, then right anchors, of the player's cells, then
            // of the opponent's.
            const float dy = s == 0 ? 19.0f : 20.0f;
            // Four blocks of one entry per cell. For the opponent's cell 5 the left anchor is
            // entry 14 + 5 = 19 at (950, 270), and the right one is entry 26 at (1040, 270).
            float* left = numberAnchors[s * 2 * kCells + cell];
            float* right = numberAnchors[s * 2 * kCells + kCells + cell];
            left[0] = at[0] - 10.0f;
            left[1] = at[1] + dy;
            right[0] = at[0] + 80.0f;
            right[1] = at[1] + dy;
        }
    }
}

// The manager row can call release before it destroys the match, so release must tolerate running
// a second time on an object already emptied.
MiniGame08::~MiniGame08() {
    release();
    script.release();
}

// Prepares the match in dependent steps: save the field's state, load textures, build the widgets
// and tables, then set up the opponent, the player's name, the effects and the script. Returns 0,
// or kNoTalkWindow when no popup window is free. That early return leaves setUpDone untouched but
// has already taken the screen flag, textures, widgets and tables, so release is still needed
// after it.
std::int32_t MiniGame08::init(std::int32_t opponent) {
    KX3App* app = getApp();
    FieldMap* field = fieldMap();
    phase = returnPhase = Setup;
    clearStep();
    nextStep = 0;
    waitTime = promptTime = 0.0f;
    waitForWidgets = 0;
    // Cards left from an earlier set-up are deleted before the sides are reset, so none stays in
    // the lists.
    releaseCards();
    turnCount = 0;
    sides[0] = sides[1] = Mg08Side();
    if (field != nullptr) {
        // The flag beside the value tells release that there is a mode to put back; without a
        // field nothing is saved or restored.
        savedFieldMode = fieldModeValue(*field);
        fieldModeSaved = true;
    }

    std::uint8_t* save = Mg08CardSave::current();
    // Quick mode comes from the card save and is off when there is no save.
    quickMode = save != nullptr && Mg08CardSave(save).quickMode() ? 1 : 0;
    if (app != nullptr) {
        // The event skip's lock and the screen flag, both cleared at release;
        // the cinema bars and the event band off at once.
        app->setFastForwardBlocked(true);
        // The bit is added to whatever flags are already set, and screenFlagSet notes that this
        // match did it, so release clears it only in that case.
        app->setStateFlags(app->getStateFlags() | kScreenFlag);
        screenFlagSet = true;
        app->hideLetterbox(0.0f);
        app->hideEventBand(0.0f);
        for (std::uint32_t n = 0; n < 3; ++n) {
            textureHandles[n] = app->getTextureMgr().loadTexture(kTextureNames[n], nullptr, 0, -1);
        }
    }
    cardTexture = textureOf(textureHandles[0]);
    gameTexture = textureOf(textureHandles[1]);
    systemTexture = textureOf(textureHandles[2]);

    // The widgets and both tables must exist before setUpOpponent, which parents the opponent's
    // view to rootItem and looks up a title row in gameTable. The name step below reads dataTable.
    createWidgets();
    dataTable = new Mg08DataTable();
    gameTable = new Mg08GameTable();
    opponentId = static_cast<std::int16_t>(opponent);

    talkWindow = field != nullptr ? field->getPopupWindow(0xFFFF) : nullptr;
    // This return has to stay ahead of setUpOpponent, which uses talkWindow without testing it.
    if (talkWindow == nullptr) {
        frameworkLog(1, "MiniGame08: no free popup window for the opponent's talk; the match ends at once.\n");
        return kNoTalkWindow;
    }
    setUpOpponent();

    // The player's name: text 33 on the special route, else the leading
    // character's.
    const char* name = nullptr;
    if (app != nullptr && app->checkFlag(kPlayerNameFlag)) {
        name = dataTable->findText(kPlayerNameText);
    } else if (field != nullptr) {
        bool active = false;
        // The character only serves as a condition; the name itself comes from the name table.
        // When the leading character is not on the field, this call may create it and use one of
        // the created slots. If no name is found, the player's name becomes an empty string.
        if (CharWork* leader = getMatchChara(field->getPlayerChrId(), &active); leader != nullptr) {
            const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
            name = names != nullptr ? names->findName(field->getPlayerChrId()) : nullptr;
        }
    }
    (void)std::snprintf(playerName, sizeof playerName, "%s", name != nullptr ? name : "");

    if (KX3EffectMgr* effectMgr = getEffectMgr(); effectMgr != nullptr) {
        // Slot n belongs to file n, so the file list and the indices the match steps use must keep
        // the same order. The last entry names mini08_30.eff again, giving that file two slots.
        for (std::uint32_t n = 0; n < kEffects; ++n) {
            (void)effectMgr->loadEffectFile(&effects[n], kEffectFiles[n], true);
        }
    }
    // A script that fails to load is only logged; set-up carries on and still returns 0.
    if (!script.load()) {
        frameworkLog(1, "MiniGame08: \"%s\" could not be loaded; its pages do nothing.\n", Mg08Script::kPath);
    }
    // The match kind is read from the application's work values, and is 0 without an application.
    matchKind = app != nullptr ? static_cast<std::uint32_t>(app->getWork(kMatchKindWork)) : 0;
    setUpDone = true;
    return 0;
}

// Borrows or creates the opponent, poses it for the duel, then builds the portrait view that shows
// it. Relies on gameTable, rootItem and a non-null talkWindow. Without a character the view is
// still made, only with nothing attached; without a title row the idle motions are skipped.
void MiniGame08::setUpOpponent() {
    bool active = false;
    opponentChara = getMatchChara(static_cast<std::uint16_t>(opponentId), &active);
    opponentWasActive = active ? 1 : 0;
    const Mg08TitleData* title = gameTable->findTitle(opponentId);
    if (title == nullptr) {
        frameworkLog(6, "MiniGame08: opponent %d has no MG08Title row; no idle motions, framing values 0.\n",
                     static_cast<int>(opponentId));
    }
    if (opponentChara != nullptr) {
        opponentChara->setLookAtObject(nullptr, 1.0f, false);
        opponentChara->lookAtDirection(kDuelLook, 0.0f);
        opponentChara->setFlags2(kMatchMarker);
        talkWindow->setSpeaker(opponentChara);
        // The flags must be saved before the two changes below, because release restores exactly
        // this value.
        savedCharaFlags = opponentChara->getCharFlags();
        opponentChara->setFlags(kDuelFlagsSet, true);
        opponentChara->clearFlags(kDuelFlagsClear, true);
        (void)opponentChara->playAni("AniWait");
        if (title != nullptr) {
            for (const TableString& motion : title->motions) {
                // Motion names that do not begin with 'A', empty ones included, are skipped, and
                // names beyond the capacity are dropped silently. The count continues from its
                // present value; release sets it back to 0.
                if (motion.text()[0] == 'A' && idleMotionCount < kIdleMotionCapacity) {
                    idleMotions[idleMotionCount++] = motion.text();
                }
            }
            if (idleMotionCount != 0) {
                opponentChara->add_chr_animeclip_by_anifunc(idleMotions, idleMotionCount, 0);
            }
        }
    }

    opponentView = new UIItem_Mg08_3DChar();
    if (opponentView != nullptr) {
        opponentView->setParent(rootItem);
        (void)attachModelView(opponentView);
        if (opponentChara != nullptr) {
            opponentView->setChara(opponentChara, true);
        }
        opponentView->moveTo(-77.0f, -235.0f, 0.0f, 0);
        opponentView->fadeTo(1.0f, 0.0f, 0);
        // Opponent 9 alone gets the costume colour function and its own tint; the others keep the
        // view's colours as they are.
        if (opponentId == 9) {
            if (opponentChara != nullptr) {
                (void)opponentChara->callAniFunction("OnCostumeColor", 0);
            }
            opponentView->colorTo(1.0f, 1.0f, 1.0f, 0.94f, 0.0f, 0);
            opponentView->addColorTo(1.0f, 1.0f, 1.0f, 0.94f, 0.0f, 0);
        }
        // The portrait's framing: its turn about the upright (the second
        // view angle, as the casino dealers' 9), the title row's distance factor
        // and height (0 without a row), distances from the character table
        // scaled by the factor, the character kept moving.
        opponentView->angleB = kViewAngle;
        opponentView->zoom = title != nullptr ? title->distanceScale : 0.0f;
        opponentView->heightOffset = title != nullptr ? title->heightOffset : 0.0f;
        opponentView->distanceMode = 0;
        opponentView->updateChara = 1;
    }
}

// Finds a character on the field, or creates it from its name table row. wasActive is true only
// for one that was already there and neither inactive nor hidden; a created character reports
// false. Returns null without a field, without a row, when the created slots are full or when
// creation fails. A found character stays the field's, while a created one is handed back in
// release.
CharWork* MiniGame08::getMatchChara(std::uint16_t chrId, bool* wasActive) {
    *wasActive = false;
    FieldMap* field = fieldMap();
    if (field == nullptr) {
        return nullptr;
    }
    if (CharWork* found = field->findChara(chrId, 1); found != nullptr) {
        *wasActive = (found->getCharFlags() & (CharWork::kFlagInactive | CharWork::kFlagHidden)) == 0;
        return found;
    }
    KX3App* app = getApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const NameTableData* row = names != nullptr ? names->find(chrId) : nullptr;
    // Both cases return null, but only a full array is logged; an id without a name row fails
    // quietly.
    if (row == nullptr || static_cast<std::uint32_t>(createdCharaCount) >= kCreatedCharaCapacity) {
        if (row != nullptr) {
            frameworkLog(1, "MiniGame08: no room for another character of the match (%u).\n", kCreatedCharaCapacity);
        }
        return nullptr;
    }
    const Zizuz::Math::Vector3 zero(0.0f, 0.0f, 0.0f);
    CharWork* made = field->createChara(row->m_model.text(), row->m_name.text(), chrId, zero, zero,
                                        Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f), -1.0f, -1.0f, 1, 1, 3, 8, true, 0, false);
    if (made == nullptr) {
        return nullptr;
    }
    (void)made->loadAniScript(row->m_animationScript.text(), false, false);
    // Stored only after creation succeeded, so the first createdCharaCount slots are the ones
    // release has to hand back.
    createdCharas[createdCharaCount++] = made;
    return made;
}

// Empties the card lists and the four single card widgets. Both init and release call it, so it
// has to work on lists that are already empty.
void MiniGame08::releaseCards() {
    for (CardList* list : {&openingHand, &playerDeckView, &playerCards, &playerCells, &enemyDeckView, &enemyCards,
                           &enemyCells}) {
        // Taken by reference so that deleteItem works on the list's own slot. The widgets go
        // before reset, which would otherwise drop the last pointers to them.
        for (UIItem_Mg08_Card*& card : *list) {
            deleteItem(card);
        }
        list->reset();
    }
    deleteItem(playerDeckInfo);
    deleteItem(enemyDeckInfo);
    deleteItem(cardInfo);
    deleteItem(previewCard);
}

// Undoes the set-up in an order that respects who uses what: the view before its character, the
// character's state before created characters are handed back, cards before the layers they hang
// from, and rootItem after its children. Pointers, counts and flags are cleared along the way so
// that a later call finds nothing left to undo.
void MiniGame08::release() {
    KX3App* app = getApp();
    deleteItem(opponentView);
    // The opponent may itself be one of the created characters, so its state is restored before
    // the loop that hands those back to the field.
    if (opponentChara != nullptr) {
        // Reactivates only a character that was active when the match found it; one created for
        // the match has opponentWasActive 0.
        if (opponentWasActive != 0 && (savedCharaFlags & (CharWork::kFlagInactive | CharWork::kFlagHidden)) == 0) {
            opponentChara->activate(true);
        }
        // Clearing everything outside the saved value and then setting the saved bits restores it
        // exactly. If 0x10 was saved and the match left 0x80, the first call removes 0x80 and the
        // second brings 0x10 back.
        opponentChara->clearFlags(~savedCharaFlags, true);
        opponentChara->setFlags(savedCharaFlags, true);
        opponentChara->lookAtDirection(Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f);
        opponentChara->clearFlags2(kMatchMarker);
        opponentChara = nullptr;
    }
    if (KX3EffectMgr* effectMgr = getEffectMgr(); effectMgr != nullptr) {
        for (KX3EffectData*& effect : effects) {
            if (effect != nullptr) {
                effectMgr->releaseEffectFile(effect, true);
            }
            effect = nullptr;
        }
    }
    FieldMap* field = fieldMap();
    // Without a field the slots are simply emptied, as there is nothing to hand the characters
    // back to.
    for (std::int16_t n = 0; n < createdCharaCount; ++n) {
        if (field != nullptr && createdCharas[n] != nullptr) {
            field->releaseCharacter(createdCharas[n]);
        }
        createdCharas[n] = nullptr;
    }
    createdCharaCount = 0;
    if (app != nullptr) {
        for (TextureEntry*& entry : textureHandles) {
            if (entry != nullptr) {
                app->getTextureMgr().releaseTexture(entry);
            }
            entry = nullptr;
        }
    }
    // These three point into the released entries, so they are cleared together with them.
    cardTexture = gameTexture = systemTexture = nullptr;

    // The cards first: their faces hang below the layers.
    releaseCards();
    for (UIItem_Sprite*& sprite : sprites) {
        deleteItem(sprite);
    }
    deleteItem(playerTurnTitle);
    deleteItem(enemyTurnTitle);
    deleteItem(resultSprite);
    deleteItem(exchangePanel);
    deleteItem(exchangeConfirm);
    for (UIItem_Sprite*& mark : exchangeMarks) {
        deleteItem(mark);
    }
    deleteItem(promptIcon);
    // Each of the four arrays holds one number widget per cell, so the same cell count bounds them
    // all.
    for (UIItem_Num** numbers : {playerHitNumbers, enemyHitNumbers, playerSkillNumbers, enemySkillNumbers}) {
        for (std::uint32_t cell = 0; cell < kCells; ++cell) {
            deleteItem(numbers[cell]);
        }
    }
    deleteItem(selectFrame);
    deleteItem(selectGlow);
    deleteItem(menuWindow);
    deleteItem(boardLayer);
    deleteItem(introLayer);
    deleteItem(rootItem);
    deleteItem(dataTable);
    deleteItem(gameTable);
    idleMotionCount = 0;

    // The shared 2D drawing state: the default sprite view and 2D space.
    setSpriteSampler(0);
    setSpriteCamera(nullptr);
    script.release();
    // The window was obtained from the field and is not deleted here; only the pointer is dropped.
    extraItems = nullptr;
    talkWindow = nullptr;
    // Only this match's bit is masked out, leaving the other state flags alone. The test keeps a
    // release without a matching set-up from unlocking the event skip.
    if (app != nullptr && screenFlagSet) {
        app->setStateFlags(app->getStateFlags() & ~kScreenFlag);
        app->setFastForwardBlocked(false);
    }
    screenFlagSet = false;
    // Clearing fieldModeSaved afterwards stops a second release from overwriting a mode the field
    // has taken on since.
    if (field != nullptr && fieldModeSaved) {
        setFieldModeValue(*field, savedFieldMode);
    }
    fieldModeSaved = false;
    setUpDone = false;
}

// Writes the match's state as a flat sequence of values. Several names repeat, so position gives
// those values their meaning, and reordering the calls changes what a reader of the record sees.
void MiniGame08::writeFrameState(FrameStateWriter& writer) const {
    writer.addU32("mg08Phase", phase);
    writer.addU32("mg08Step", static_cast<std::uint32_t>(step));
    writer.addU32("mg08Action", static_cast<std::uint32_t>(action));
    writer.addU32("mg08SubStep", static_cast<std::uint32_t>(subStep));
    writer.addU32("mg08TurnCount", turnCount);
    for (std::int32_t s = 0; s < 2; ++s) {
        const Mg08Side& r = sides[s];
        for (const std::int32_t v : {static_cast<std::int32_t>(r.maxMana), static_cast<std::int32_t>(r.mana),
                                     static_cast<std::int32_t>(r.deckLeft), static_cast<std::int32_t>(r.handCount),
                                     static_cast<std::int32_t>(r.leaderId), static_cast<std::int32_t>(r.deckSize),
                                     static_cast<std::int32_t>(r.leaderHp)}) {
            // Seven values per side share one name: maximum mana, mana, cards left, hand count,
            // leader id, deck size and leader hp, in that order.
            writer.addU32(s == 0 ? "mg08Player" : "mg08Enemy", static_cast<std::uint32_t>(v));
        }
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        const CardList& cells = s == 0 ? playerCells : enemyCells;
        // Stops at the shorter of the list and kCells. A null slot still writes three zeros, so
        // later cells keep their places in the sequence.
        for (std::uint32_t n = 0; n < cells.count() && n < kCells; ++n) {
            const UIItem_Mg08_Card* card = cells[n];
            writer.addU32("mg08Cell", card != nullptr ? card->cardId : 0u);
            writer.addU32("mg08CellHp", card != nullptr ? static_cast<std::uint32_t>(card->hp) : 0u);
            writer.addU32("mg08CellAttack", card != nullptr ? static_cast<std::uint32_t>(card->attack) : 0u);
        }
    }
    writer.addU32("mg08PlayerFirst", playerFirst);
    writer.addU32("mg08Result", static_cast<std::uint32_t>(result));
    writer.addU32("mg08PlayerCards", playerCards.count());
    writer.addU32("mg08EnemyCards", enemyCards.count());
}

// Registers the card game with the minigame manager, which handles the match as an untyped pointer
// through this row.
void installMiniGame08() {
    // Static because its address is handed over and has to stay valid after this function returns;
    // it is built once, on the first call.
    static const MinigameRow row = [] {
        MinigameRow r;
        r.create = []() -> void* { return new MiniGame08(); };
        // The cast must name the very type that create made, or the wrong destructor would run.
        r.destroy = [](void* game) { delete static_cast<MiniGame08*>(game); };
        // init's return value is dropped here, so this route does not pass on a failed set-up.
        r.setUp = [](void* game, std::int32_t argument) { (void)static_cast<MiniGame08*>(game)->init(argument); };
        r.stepScript = [](void* game, float dt) { return static_cast<MiniGame08*>(game)->update(dt); };
        r.draw = [](void* game) { static_cast<MiniGame08*>(game)->draw(); };
        r.render3D = [](void* game) { static_cast<MiniGame08*>(game)->render3D(); };
        // The release finishes within one call, so it reports true at once and ignores its second
        // argument.
        r.release = [](void* game, bool) {
            static_cast<MiniGame08*>(game)->release();
            return true;
        };
        r.writeFrameState = [](void* game, FrameStateWriter& writer) {
            static_cast<const MiniGame08*>(game)->writeFrameState(writer);
        };
        return r;
    }();
    setMinigameRow(MiniGame08::kGameId, &row);
}
