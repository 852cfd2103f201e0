// The giant-robot party menu's working copy, cursor, marks, exchanges, the
// status previews, the tutorial hooks and the finish question.
#include "game/missions/vardan/vardan_party_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/missions/vardan/vardan_partner_info.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

constexpr const char* kMenuTexture = "I_VARDAN_MENU";
constexpr const char* kOpenEffect = "system/ui_camp00.eff";
constexpr std::uint16_t kNoCharacter = 0xFFFF;
constexpr std::uint16_t kCharacterLimit = 64;
constexpr std::uint32_t kHeldToFrontFlag = 0x40;

// Sounds and texts of the menu.
constexpr std::int32_t kSeDecide = 35002;
constexpr std::int32_t kSeCancel = 35003;
constexpr std::int32_t kSeRefused = 35004;
constexpr std::int32_t kSeCursor = 35005;
constexpr std::int32_t kTextSwap = 1161;
constexpr std::int32_t kTextChoose = 1162;
constexpr std::int32_t kTextArts = 1163;
constexpr std::int32_t kTextLeave = 1164;
constexpr std::int32_t kTextFinish = 1165;
constexpr std::int32_t kTextFrontOnly = 1166;
constexpr std::int32_t kTextPartnerRow = 1304;

// Pad actions: up, right, down, left; the arts view; the finish inputs.
constexpr std::uint32_t kPadUp = 12, kPadRight = 13, kPadDown = 14, kPadLeft = 15;
constexpr std::uint32_t kPadArts = 0;

// The tutorial hooks and their story flags (pending, seen).
constexpr std::uint16_t kTutorialFlag0 = 1079, kTutorialSeen0 = 979;
constexpr std::uint16_t kTutorialFlag7 = 1082, kTutorialSeen7 = 987;
constexpr std::uint16_t kArtsHelpFlag = 1081;
// Indexed by tutorialState, where 1 and 2 mean a pending tutorial; entry 0 is never started.
constexpr const char* kTutorialHooks[3] = {"", "BattleVardanTutorial00", "BattleVardanTutorial07"};

// The limit also turns away kNoCharacter, so an empty partner needs no test of its own.
bool validCharacter(std::uint16_t id) { return id < kCharacterLimit; }

// The records of a list the menu works on: at most six, pilots below 64.
void appendRecords(const KX3App::VardanList& list, std::vector<KX3App::VardanRecord>& out) {
    // Both lists go into one vector, which can then hold more records than there are cards; open
    // caps cardCount for that.
    const std::uint32_t count = std::min(list.count, KX3App::kVardanRecordCapacity);
    for (std::uint32_t n = 0; n < count; ++n) {
        if (validCharacter(list.records[n].pilot)) {
            out.push_back(list.records[n]);
        }
    }
}

template <typename T>
void dropItem(T*& item) {
    // Taken by reference so that the member itself becomes null, which lets releaseUI run twice.
    delete item;
    item = nullptr;
}

}  // namespace

namespace VardanCard {

// Gives an empty string instead of null for a missing app, table or text, because updateHelpLine
// builds std::string from the result and a null there is undefined behaviour.
const char* menuText(std::int32_t id) {
    const KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    return text != nullptr ? text : "";
}

// The order is that of the stat places on a card and of the deltas columns, so a change here needs
// kStatX and kStatY changed with it. Index 0 is the level, which updateStatusDeltas leaves without
// a delta.
void statValues(const CharacterStatus& status, std::int32_t out[kStatCount]) {
    out[0] = status.level;
    out[1] = status.maxHp;
    out[2] = status.maxEp;
    out[3] = status.str;
    out[4] = status.ats;
    out[5] = status.def;
    out[6] = status.spd;
}

void showDelta(UIItem_Num* number, std::int32_t delta) {
    if (number == nullptr) {
        return;
    }
    number->show();
    if (delta == 0) {
        // No change slides the number 30 to the right while it fades. Its old digits stay, so the
        // last change is what is seen fading out.
        number->offsetTo(30.0f, 0.0f, 0.075f, 2);
        number->fadeTo(0.0f, 0.075f, 2);
        return;
    }
    if (delta > 0) {
        number->setNumberText("+%d", delta);
        // The alpha passed on is the one the number is already heading for, so the colour changes
        // without giving the fade a new goal.
        number->colorTo(0.0f, 1.0f, 0.565f, number->getColorValue().target.getW(), 0.0f, 0);
    } else {
        // The sign comes from the format and the value is turned positive, so a delta of -15 is
        // written with one minus and not two.
        number->setNumberText("-%d", -delta);
        number->colorTo(0.976f, 0.514f, 0.514f, number->getColorValue().target.getW(), 0.0f, 0);
    }
    number->value = delta;
    number->offsetTo(0.0f, 0.0f, 0.075f, 2);
    number->fadeTo(1.0f, 0.075f, 2);
}

}  // namespace VardanCard

VardanPartyScreen::VardanPartyScreen() = default;

VardanPartyScreen::~VardanPartyScreen() { (void)releaseUI(); }

// Starts by releasing what an earlier call made, so it can be called again without leaking.
// Effect, panels and numbers hang on root and follow its fade; frames, background, cursor and help
// line have no parent. The menu texture and the panels' texts are left to open.
int VardanPartyScreen::createUI() {
    (void)releaseUI();
    using Zizuz::PRendering::PTexture2D;
    PTexture2D* white = UIServices::systemTexture(UIServices::kImageWhite);
    PTexture2D* window = UIServices::systemTexture(UIServices::kImageWindow1);
    root = UIItem::createNode(nullptr, 0.0f, 0.0f, 0.0f);
    cursorFrame = UIItem_Frame::createUniform(nullptr, 288, 356, 0, 0, 24, 24, 16, 16, window, false);
    poolFrame = UIItem_Frame::createUniform(nullptr, 288, 72, 0, 0, 24, 24, 16, 16, window, false);
    if (poolFrame != nullptr) {
        poolFrame->fadeTo(0.0f, 0.0f, 0);
    }
    background = UIItem_Sprite::create(nullptr, 0, 0, 1920, 1080, 0, 0, UIDraw::textureWidth(white),
                                       UIDraw::textureHeight(white), 0, 0, white, 1.0f);
    if (background != nullptr && background->sprite != nullptr) {
        background->sprite->m_renderFlags |= 0x20;
    }
    effect = UIItem_Effect::create(root);
    partnerPanel = new VardanPartnerInfo();
    partnerPanel->setParent(root);
    partnerPanel->fadeTo(0.0f, 0.0f, 0);
    artsPanel = new VardanPartnerInfoBattle();
    artsPanel->setParent(root);
    artsPanel->fadeTo(0.0f, 0.0f, 0);
    helpLine = UIItem_Text::create(nullptr, "", 36.0f, true, true, 96.0f, 1010.0f, 1.0f);
    PTexture2D* digits = UIServices::systemTexture(UIServices::kImageIcons);
    for (auto& card : deltas) {
        for (UIItem_Num*& number : card) {
            number = UIItem_Num::create(root, 0.0f, 0.0f, 20.0f, 28.0f, 16.0f, 2, 0.0f, 0.0f, digits, 0.0f);
            if (number != nullptr) {
                number->setText("  -");
            }
        }
    }
    cursorSprite = UIItem_WaveSprite::create(nullptr, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0, window, 1.0f);
    if (cursorSprite != nullptr) {
        cursorSprite->setWave(12.0f, 0.0f, 0.65f, true, 3);
    }
    return 0;
}

// The items under root go before root itself. The pointers are nulled on the way, so the
// destructor can follow an earlier release.
int VardanPartyScreen::releaseUI() {
    dropItem(background);
    dropItem(effect);
    dropItem(partnerPanel);
    dropItem(artsPanel);
    for (auto& card : deltas) {
        for (UIItem_Num*& number : card) {
            dropItem(number);
        }
    }
    dropItem(root);
    dropItem(helpLine);
    dropItem(cursorFrame);
    dropItem(poolFrame);
    dropItem(cursorSprite);
    if (menuTexture != nullptr) {
        // The texture belongs to the manager and is handed back rather than deleted; the pointer
        // is cleared even when the app is gone.
        if (KX3App* app = getApp()) {
            app->getTextureMgr().releaseTexture(menuTexture);
        }
        menuTexture = nullptr;
    }
    return 0;
}

// A change of state also drops the mark, but not markedId, which open and inputMarked reset
// themselves.
void VardanPartyScreen::setState(std::int32_t value) {
    state = value;
    markMode = kNoMark;
    m_open = value != kClosed;
}

void VardanPartyScreen::playSe(std::int32_t id) const {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, 1.0f, 0, 0, 0, 0, nullptr, 0, nullptr, -1, false);
    }
}

void VardanPartyScreen::restartEase(VardanMenuEntry& entry, float duration) {
    // Jumps to 0 first, as an entry at rest is already at 1 and would otherwise have no way to
    // run.
    entry.ease.set(0.0f, 0.0f, 0);
    entry.ease.set(1.0f, duration, 2);
}

// Builds the working copy from the game's lists, lays out cards and pool, and ends in kEditing;
// with no valid pilot it goes to kClosed instead. createUI has to run before it for the items to
// be seen, though null ones are skipped.
void VardanPartyScreen::open(std::uint8_t captureBackground, std::uint8_t unused) {
    m_openA = captureBackground;
    m_openB = unused;
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    if (effect != nullptr && effect->loadEffect(kOpenEffect)) {
        effect->moveTo(960.0f, 540.0f, 0.0f, 0);
        effect->play(-1, nullptr, 0x1000000);
    }
    // Kept when already loaded, so that one load is matched by one release in updateFinish or
    // releaseUI.
    if (menuTexture == nullptr) {
        menuTexture = app->getTextureMgr().loadTexture(kMenuTexture, nullptr, 0, -1);
    }
    // Saved for updateFinish, which puts it back when the player leaves.
    savedModeWord = app->getModeWord();
    app->setModeWord(0);
    if (cursorFrame != nullptr) {
        cursorFrame->fadeTo(0.0f, 0.0f, 0);
        cursorFrame->fadeTo(1.0f, 0.25f, 2);
    }
    if (poolFrame != nullptr) {
        poolFrame->fadeTo(0.0f, 0.0f, 0);
    }
    cursorColumn = cursorRow = 0;
    cursorId = markedId = -1;
    pilotEntries.clear();
    partnerEntries.clear();
    working.clear();
    // Main records come first and reserve ones after them. commit, refusal and exchange tell the
    // two apart by comparing an index with mainCount, so this order must hold.
    appendRecords(app->getVardanParty(), working);
    const std::size_t mainRecords = working.size();
    appendRecords(app->getVardanPartyExtra(), working);
    // Records past the card limit stay in working without a card, and commit still writes them
    // back.
    cardCount = static_cast<std::int8_t>(std::min<std::size_t>(working.size(), VardanCard::kCardCapacity));
    if (cardCount == 0) {
        setState(kClosed);
        return;
    }
    cardWidth = VardanCard::cardWidth(static_cast<std::uint32_t>(cardCount));
    mainCount = static_cast<std::int8_t>(mainRecords);
    poolColumns = static_cast<std::int8_t>(std::min<std::int32_t>(cardCount, 4));
    anyPartner = false;
    for (std::int32_t i = 0; i < cardCount; ++i) {
        pilotEntries.push_back({static_cast<std::int16_t>(working[i].unit), {}});
        const std::uint16_t partner = working[i].partner;
        // partnerEntries begins with one entry for each card, -1 where the slot is empty, and the
        // pool follows from index cardCount. entryAt and exchange compute their indexes from this.
        const std::int16_t shown = validCharacter(partner) ? static_cast<std::int16_t>(partner) : -1;
        partnerEntries.push_back({shown, {}});
        anyPartner = anyPartner || shown != -1;
    }
    rowCount = 1;
    poolRows = 0;
    poolPresent = false;
    if (partnerPanel != nullptr) {
        partnerPanel->fadeTo(0.0f, 0.1f, 2);
    }
    if (artsPanel != nullptr) {
        artsPanel->fadeTo(0.0f, 0.1f, 2);
    }
    if (anyPartner) {
        if (partnerPanel != nullptr) {
            partnerPanel->createTexts();
        }
        if (artsPanel != nullptr) {
            artsPanel->createTexts();
        }
        rowCount = 2;
        const CharacterList& pool = app->getVardanExcludedList();
        for (std::uint32_t n = 0; n < pool.m_count; ++n) {
            const std::uint16_t id = pool.m_ids[n];
            // commit stores the partners in slots in the pool list too, so they are skipped here.
            // The search also covers entries added by this loop: a list of 5, 9, 5 adds 5 and 9
            // once.
            const bool held = std::any_of(partnerEntries.begin(), partnerEntries.end(),
                                          [id](const VardanMenuEntry& e) { return e.id == static_cast<std::int16_t>(id); });
            if (validCharacter(id) && !held) {
                partnerEntries.push_back({static_cast<std::int16_t>(id), {}});
                poolPresent = true;
            }
        }
        // Rounds up: 17 entries in 4 columns need 5 rows. That is over the limit of 4, so the loop
        // below adds a column, and 17 in 5 columns fit in 4 rows.
        const auto rowsFor = [this](std::int32_t columns) {
            return (poolEntryCount() + columns - 1) / columns;
        };
        poolRows = static_cast<std::int8_t>(rowsFor(poolColumns));
        while (poolRows > 4) {
            ++poolColumns;
            poolRows = static_cast<std::int8_t>(rowsFor(poolColumns));
        }
    }
    if (poolPresent && poolFrame != nullptr) {
        poolFrame->fadeTo(1.0f, 0.25f, 2);
    }
    for (VardanMenuEntry& entry : pilotEntries) {
        entry.ease.set(1.0f, 0.2f, 2);
    }
    for (VardanMenuEntry& entry : partnerEntries) {
        entry.ease.set(1.0f, 0.2f, 2);
    }
    if (captureBackground != 0) {
        app->requestSceneCapture(KX3App::kCaptureWithDepthOfField);
    }
    if (root != nullptr) {
        root->fadeTo(1.0f, 0.25f, 2);
    }
    if (cursorSprite != nullptr) {
        (void)cursorSprite->update(0.0f);
    }
    float x0 = 0.0f;
    float y0 = 0.0f;
    origin(x0, y0);
    for (std::uint32_t i = 0; i < VardanCard::kCardCapacity; ++i) {
        for (std::uint32_t j = 0; j < VardanCard::kStatCount; ++j) {
            // Numbers are placed for the full card capacity, also for cards not in use;
            // updateStatusDeltas hides those.
            if (UIItem_Num* number = deltas[i][j]) {
                number->moveTo(x0 + static_cast<float>(i) * cardWidth + VardanCard::kStatX[j] + 6.0f,
                               y0 + 24.0f + VardanCard::kStatY[j] - 4.0f, 0.0f, 0);
            }
        }
    }
    refreshStatus();
    tutorialState = 0;
    if (app->checkFlag(kTutorialFlag0) && !app->checkFlag(kTutorialSeen0)) {
        tutorialState = 1;
    }
    // Checked second, so it wins when both tutorials are pending; the other keeps its flag for a
    // later opening.
    if (app->checkFlag(kTutorialFlag7) && !app->checkFlag(kTutorialSeen7)) {
        tutorialState = 2;
    }
    if (tutorialState != 0) {
        dim.set(0.0f, 0.0f, 0);
        dim.set(0.5f, 0.1f, 0);
        thread.init();
    }
    setState(kEditing);
    // Set here because the first updates may be spent on a tutorial, when updateInput does not
    // run.
    cursorId = entryAt(cursorColumn, cursorRow);
    placeCursor(0.0f);
}

// Row 0 has the cards, row 1 the slots of main pilots alone, and rows from 2 the pool. The last
// pool row may be short: 10 entries in 4 columns make 3 rows, so row 4 has 10 % 4 = 2 columns
// while rows 2 and 3 have 4. Rows past the pool give 0.
std::int32_t VardanPartyScreen::columnsOf(std::int32_t row) const {
    if (row == 0) {
        return cardCount;
    }
    if (row == 1) {
        return mainCount;
    }
    if (poolColumns <= 0) {
        return 0;
    }
    const std::int32_t pool = poolEntryCount();
    if (row - 2 == poolRows - 1 && pool % poolColumns != 0) {
        return pool % poolColumns;
    }
    return row - 2 < poolRows ? poolColumns : 0;
}

std::int16_t VardanPartyScreen::entryAt(std::int32_t column, std::int32_t row) const {
    if (row == 0) {
        return column >= 0 && column < static_cast<std::int32_t>(pilotEntries.size()) ? pilotEntries[column].id : -1;
    }
    // Pool entries start after the slots of all cards, reserve ones included, hence cardCount and
    // not mainCount. With 3 cards and 3 pool columns, column 1 of row 3 is (3 - 2) * 3 + 3 + 1 =
    // 7.
    const std::int32_t index = row == 1 ? column : (row - 2) * poolColumns + cardCount + column;
    return index >= 0 && index < static_cast<std::int32_t>(partnerEntries.size()) ? partnerEntries[index].id : -1;
}

// Searches by unit, since that is what pilotEntries holds as ids, and gives the record's index or
// -1.
std::int32_t VardanPartyScreen::recordOfPortrait(std::int16_t id) const {
    for (std::size_t n = 0; n < working.size(); ++n) {
        if (static_cast<std::int16_t>(working[n].unit) == id) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

// 0 allows the exchange, 1 refuses it because the cursor is on the marked entry, and 2 because a
// pilot held to the front would leave it. inputMarked shows a message for 2 alone; updateHelpLine
// uses the result to grey the choice.
std::int32_t VardanPartyScreen::refusal() const {
    if (cursorId == markedId) {
        return 1;
    }
    if (markMode != kPilotMarked) {
        return 0;
    }
    const KX3App* app = getApp();
    if (app == nullptr) {
        return 0;
    }
    const std::int32_t marked = recordOfPortrait(markedId);
    const std::int32_t target = recordOfPortrait(cursorId);
    // A pilot held to the front goes only to one of the first three main
    // slots.
    const auto heldOut = [&](std::int32_t pilotRecord, std::int32_t otherRecord) {
        // An id without a record gives a negative index, which must be caught before working is
        // read with it.
        if (pilotRecord < 0 || !app->check_menu_chr_flag(working[pilotRecord].pilot, kHeldToFrontFlag, -1)) {
            return false;
        }
        // With two main slots index 2 is already reserve, so being among the first three is not
        // enough.
        return !(otherRecord >= 0 && otherRecord < 3 && otherRecord < mainCount);
    };
    // The exchange moves both pilots, so it is tested in both directions.
    return heldOut(marked, target) || heldOut(target, marked) ? 2 : 0;
}

// Writes working back as the game's main and reserve lists. It runs after an exchange, on leaving,
// and twice for each trial in updateStatusDeltas.
void VardanPartyScreen::commit() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    KX3App::VardanList& main = app->editVardanParty();
    KX3App::VardanList& reserve = app->editVardanPartyExtra();
    main.count = 0;
    reserve.count = 0;
    // Goes over the whole of working and not just cardCount, so records without a card are not
    // lost.
    for (std::size_t n = 0; n < working.size(); ++n) {
        KX3App::VardanList& list = static_cast<std::int32_t>(n) < mainCount ? main : reserve;
        if (list.count < KX3App::kVardanRecordCapacity) {
            list.records[list.count++] = working[n];
        }
    }
    CharacterList& pool = app->editVardanExcludedList();
    pool.clear();
    // Slots and pool are both written, so a partner in a slot is in this list as well; open leaves
    // those out when it reads the list.
    for (const VardanMenuEntry& entry : partnerEntries) {
        if (entry.id != -1 && pool.m_count < CharacterList::kCapacity) {
            pool.m_ids[pool.m_count++] = static_cast<std::uint16_t>(entry.id);
        }
    }
}

// Reads from the game data and not from working, so after a change commit has to come first, as in
// inputMarked.
void VardanPartyScreen::refreshStatus() {
    const KX3App* app = getApp();
    for (std::int32_t i = 0; i < cardCount && app != nullptr; ++i) {
        app->getVardanUnitStatus(&statusCache[i], working[i].pilot);
    }
}

void VardanPartyScreen::updateStatusDeltas() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // The trial partners of a marked partner: the status comes from the
    // game data, so the trial is written there and taken back afterwards.
    std::int32_t changed[2] = {-1, -1};
    std::uint16_t trial[2] = {kNoCharacter, kNoCharacter};
    if (markMode == kPartnerMarked) {
        const auto asPartner = [](std::int16_t id) { return id == -1 ? kNoCharacter : static_cast<std::uint16_t>(id); };
        // Pointing at another slot changes two cards, each getting the other's partner; pointing
        // at the pool changes the marked card alone. On the marked slot itself there is no trial
        // and the deltas go to zero.
        if (cursorRow == 1 && cursorColumn != markedColumn) {
            changed[0] = cursorColumn, trial[0] = asPartner(markedId);
            changed[1] = markedColumn, trial[1] = asPartner(cursorId);
        } else if (cursorRow >= 2) {
            changed[0] = markedColumn, trial[0] = asPartner(cursorId);
        }
    }
    CharacterStatus trialStatus[VardanCard::kCardCapacity];
    const bool anyTrial = changed[0] >= 0;
    if (anyTrial) {
        std::uint16_t old[2] = {};
        for (std::uint32_t k = 0; k < 2; ++k) {
            if (changed[k] >= 0) {
                // Old partners are kept so that working and the game's lists end the call as they
                // began it. Without the restore or the second commit a mere preview would become a
                // real exchange.
                old[k] = working[changed[k]].partner;
                working[changed[k]].partner = trial[k];
            }
        }
        commit();
        // Every card is read again, so an effect of the trial on another card's status shows too.
        for (std::int32_t i = 0; i < cardCount; ++i) {
            app->getVardanUnitStatus(&trialStatus[i], working[i].pilot);
        }
        for (std::uint32_t k = 2; k-- > 0;) {
            if (changed[k] >= 0) {
                working[changed[k]].partner = old[k];
            }
        }
        commit();
    }
    for (std::uint32_t i = 0; i < VardanCard::kCardCapacity; ++i) {
        if (static_cast<std::int32_t>(i) >= cardCount) {
            for (UIItem_Num* number : deltas[i]) {
                if (number != nullptr) {
                    number->fadeTo(0.0f, 0.0f, 0);
                    number->hide();
                }
            }
            continue;
        }
        std::int32_t base[VardanCard::kStatCount];
        std::int32_t now[VardanCard::kStatCount];
        VardanCard::statValues(statusCache[i], base);
        // Without a trial both sides come from the cache, so the differences are 0 and old numbers
        // fade out.
        VardanCard::statValues(anyTrial ? trialStatus[i] : statusCache[i], now);
        for (std::uint32_t j = 0; j < VardanCard::kStatCount; ++j) {
            VardanCard::showDelta(deltas[i][j], j == 0 ? 0 : now[j] - base[j]);
        }
    }
}

// Past the base update, nothing runs below kEditing. Items and eases move first, then the
// previews, then one handler: the tutorial while it lasts, else input or the finish question. As
// the previews come before input, they show a cursor move one frame later.
void VardanPartyScreen::update(float dt) {
    FieldMenuBase::update(dt);
    m_open = state != kClosed;
    if (state < kEditing) {
        return;
    }
    const UIItem* items[] = {root, cursorFrame, poolFrame, partnerPanel, artsPanel, background, effect, cursorSprite};
    for (const UIItem* item : items) {
        if (item != nullptr) {
            (void)const_cast<UIItem*>(item)->update(dt);
        }
    }
    (void)dim.update(dt);
    for (auto& card : deltas) {
        for (UIItem_Num* number : card) {
            if (number != nullptr) {
                (void)number->update(dt);
            }
        }
    }
    for (VardanMenuEntry& entry : pilotEntries) {
        (void)entry.ease.update(dt);
    }
    for (VardanMenuEntry& entry : partnerEntries) {
        (void)entry.ease.update(dt);
    }
    // Cleared each frame and set again by updateInput while the button is held, so letting go
    // needs no handling.
    artsHeld = false;
    updateStatusDeltas();
    if (tutorialState != 0 && tutorialState != kTutorialDone) {
        updateTutorial(dt);
    } else if (state == kEditing) {
        updateInput();
    } else if (state == kConfirming) {
        updateFinish();
    }
    updateHelpLine();
    const float target = artsHeld ? 1.0f : 0.0f;
    // Moves a share of the remaining way: at 60 frames a second it is 7.5 / 60 = 0.125, so from 0
    // it goes to 0.125 and then to about 0.234.
    artsAlpha += (target - artsAlpha) * 7.5f * dt;
}

void VardanPartyScreen::updateTutorial(float dt) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    if (tutorialState == 1 || tutorialState == 2) {
        // Waits for the fade-in, so the script starts over a fully shown menu.
        if (state == kEditing && root != nullptr && root->getWorldAlpha(true) < 1.0f) {
            return;
        }
        const char* hook = kTutorialHooks[tutorialState];
        if (!startScriptFunction(app->getSystemScript(), &thread, hook, false, true, false, true)) {
            // The menu goes on without its tutorial.
            frameworkLog(1, "VardanPartyMenu: %s cannot be started\n", hook);
        }
        // The pending flag is cleared even when the script could not be started. The state then
        // goes to running, and a thread that does not run is ended at the next update.
        app->resetFlag(tutorialState == 1 ? kTutorialFlag0 : kTutorialFlag7);
        tutorialState = kTutorialRunning;
        return;
    }
    if (thread.isRunning()) {
        thread.update(dt);
    }
    // Tested again after the update, as the script may have ended in it; the dimming then starts
    // to lift in the same frame.
    if (!thread.isRunning()) {
        dim.set(0.0f, 0.1f, 0);
        tutorialState = kTutorialDone;
    }
}

void VardanPartyScreen::placeCursor(float duration) {
    float x = 0.0f;
    float y = 0.0f;
    cursorPlace(cursorColumn, cursorRow, x, y);
    if (cursorSprite != nullptr) {
        cursorSprite->moveTo(x, y, duration, 2);
    }
}

void VardanPartyScreen::moveCursor() {
    KX3App* app = getApp();
    const std::int32_t oldColumn = cursorColumn;
    const std::int32_t oldRow = cursorRow;
    std::int32_t column = cursorColumn;
    std::int32_t row = cursorRow;
    // At least 1, since the moves below divide by it and a row can have no columns.
    const std::int32_t columns = std::max(columnsOf(row), 1);
    if (app->isPadAction(kPadRight, 2, true)) {
        column = (column + 1) % columns;
    } else if (app->isPadAction(kPadLeft, 2, true)) {
        // Adding columns - 1 steps left without going below 0: from column 0 of 4 it gives 3 % 4 =
        // 3.
        column = (column + columns - 1) % columns;
    }
    const bool down = app->isPadAction(kPadDown, 2, true);
    const bool up = !down && app->isPadAction(kPadUp, 2, true);
    if (down || up) {
        std::int32_t first = 0;
        // Without a mark the cursor reaches pilots and slots but not the pool, since rowCount is
        // at most 2. A pilot mark keeps it in row 0, and a partner mark opens the slots and the
        // pool, rows 1 to poolRows + 1.
        std::int32_t last = rowCount - 1;
        if (markMode == kPilotMarked) {
            first = last = 0;
        } else if (markMode == kPartnerMarked) {
            first = 1;
            last = poolRows + 1;
        }
        const std::int32_t span = last - first + 1;
        // Counts from first so that the wrap stays in the allowed rows: with rows 1 to 3, up from
        // 1 gives 1 + (0 + 2) % 3 = 3.
        row = first + ((row - first + (down ? 1 : span - 1)) % span);
        // The new row may be shorter, so the column is cut to its last one.
        column = std::min(column, std::max(columnsOf(row), 1) - 1);
    }
    if (column == oldColumn && row == oldRow) {
        return;
    }
    if (row != oldRow && partnerPanel != nullptr) {
        partnerPanel->fadeTo(row != 0 ? 1.0f : 0.0f, 0.1f, 2);
    }
    cursorColumn = static_cast<std::int8_t>(column);
    cursorRow = static_cast<std::int8_t>(row);
    playSe(kSeCursor);
    placeCursor(0.1f);
}

void VardanPartyScreen::updateInput() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const FieldScene* field = app->getFieldMap();
    const bool busy = field != nullptr && field->isEventControlBusy();
    // An open message takes the input for itself. A button or a busy event closes it, and the menu
    // does not react in that frame.
    if (app->isSystemMessageOpen(false)) {
        if (app->isPadAction(1, 1, false) || app->isPadAction(2, 1, false) || busy) {
            app->closeSystemMessage();
        }
        return;
    }
    if (app->isPadAction(kPadArts, 0, false)) {
        artsHeld = true;
    }
    moveCursor();
    // Taken after the move, because the two handlers below act on it.
    cursorId = entryAt(cursorColumn, cursorRow);
    if (markMode == kNoMark) {
        inputUnmarked();
    } else {
        inputMarked();
    }
}

void VardanPartyScreen::inputUnmarked() {
    KX3App* app = getApp();
    if (app->isPadAction(1, 1, false) || app->isPadAction(8, 1, false) || app->isPadAction(9, 1, false)) {
        playSe(kSeDecide);
        app->showYesNo(VardanCard::menuText(kTextFinish), true, 3, false, nullptr, nullptr, -1);
        dim.set(0.0f, 0.0f, 0);
        dim.set(0.5f, 0.1f, 0);
        setState(kConfirming);
        return;
    }
    // With a single card there is no other pilot to exchange with, so row 0 cannot be marked.
    if (!app->checkAction(1000, 1) || (cardCount == 1 && cursorRow == 0)) {
        return;
    }
    // An empty slot can be a target but not a mark, so markedId is a real entry as long as
    // something is marked.
    if (cursorId == -1) {
        playSe(kSeRefused);
        return;
    }
    playSe(kSeDecide);
    markedColumn = cursorColumn;
    markedRow = cursorRow;
    markMode = cursorRow == 0 ? kPilotMarked : kPartnerMarked;
    markedId = cursorId;
}

void VardanPartyScreen::inputMarked() {
    KX3App* app = getApp();
    const auto backToSlots = [this](std::int32_t column) {
        // The pool cannot be reached without a mark, so the cursor has to return to row 1 when the
        // mark goes. The column is cut to the main slots: from pool column 4 with 3 main slots it
        // lands on column 2.
        if (cursorRow >= 2) {
            cursorRow = 1;
            cursorColumn = static_cast<std::int8_t>(std::min<std::int32_t>(column, mainCount - 1));
            placeCursor(0.1f);
        }
    };
    if (app->checkAction(1001, 1)) {
        playSe(kSeCancel);
        markMode = kNoMark;
        markedId = -1;
        backToSlots(cursorColumn);
        cursorId = entryAt(cursorColumn, cursorRow);
        return;
    }
    if (!app->checkAction(1000, 1)) {
        return;
    }
    // A refusal keeps the mark, so the player can go on to another target.
    const std::int32_t refused = refusal();
    if (refused != 0) {
        playSe(kSeRefused);
        if (refused == 2) {
            (void)app->showSystemMessage(VardanCard::menuText(kTextFrontOnly), 3, true);
        }
        return;
    }
    playSe(kSeDecide);
    // The order matters: exchange reads markMode and the marked column, commit passes the result
    // to the game data, and refreshStatus reads the status from there. The mark may be cleared
    // only after exchange.
    exchange();
    commit();
    refreshStatus();
    markMode = kNoMark;
    markedId = -1;
    backToSlots(markedColumn);
    cursorId = entryAt(cursorColumn, cursorRow);
}

// Changes working and the entries alone; inputMarked asks refusal before it and calls commit after
// it. Pilots change places together with their units, while the partners stay with the slots.
void VardanPartyScreen::exchange() {
    if (markMode == kPilotMarked) {
        const std::int32_t a = markedColumn;
        const std::int32_t b = cursorColumn;
        KX3App::VardanRecord& first = working[a];
        KX3App::VardanRecord& second = working[b];
        if ((a < mainCount) != (b < mainCount)) {
            // A reserve pilot who is a main pilot's partner: that slot's
            // partner becomes the main pilot who goes to reserve.
            const KX3App::VardanRecord& mainRecord = a < mainCount ? first : second;
            const KX3App::VardanRecord& reserveRecord = a < mainCount ? second : first;
            const std::uint16_t goingOut = mainRecord.pilot;
            const std::uint16_t comingIn = reserveRecord.pilot;
            // Say the main pilots are 1 and 2, pilot 1 has partner 7, and 7 is a reserve pilot.
            // Exchanging 2 with 7 would make 7 a main pilot and a partner at once, so slot 0 gets
            // 2 as its partner, and partnerEntries follows.
            for (std::int32_t n = 0; n < mainCount; ++n) {
                if (working[n].partner == comingIn) {
                    working[n].partner = goingOut;
                    for (VardanMenuEntry& entry : partnerEntries) {
                        if (entry.id == static_cast<std::int16_t>(comingIn)) {
                            entry.id = static_cast<std::int16_t>(goingOut);
                        }
                    }
                    break;
                }
            }
        }
        // Comes after the search above, which needs the pilots in their old places.
        std::swap(first.pilot, second.pilot);
        std::swap(first.unit, second.unit);
        std::swap(pilotEntries[a].id, pilotEntries[b].id);
        restartEase(pilotEntries[a], 0.15f);
        restartEase(pilotEntries[b], 0.15f);
        return;
    }
    const std::int32_t marked = markedColumn;
    // The same index as in entryAt. The marked column serves as an index directly, because
    // partners are marked in row 1.
    const std::int32_t target = cursorRow == 1 ? cursorColumn : (cursorRow - 2) * poolColumns + cardCount + cursorColumn;
    if (target < 0 || target >= static_cast<std::int32_t>(partnerEntries.size())) {
        return;
    }
    if (cursorRow == 1) {
        std::swap(working[marked].partner, working[cursorColumn].partner);
    } else {
        // The pool has no records, so just the marked slot's is written; the swap of entries below
        // puts the old partner where the new one was. With 3 cards, slot 0 holding 5 and entry 4
        // holding 9, record 0 and entry 0 become 9 and entry 4 becomes 5.
        working[marked].partner = cursorId == -1 ? kNoCharacter : static_cast<std::uint16_t>(cursorId);
    }
    std::swap(partnerEntries[marked].id, partnerEntries[target].id);
    restartEase(partnerEntries[marked], 0.15f);
    restartEase(partnerEntries[target], 0.15f);
}

void VardanPartyScreen::updateFinish() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const FieldScene* field = app->getFieldMap();
    const bool busy = field != nullptr && field->isEventControlBusy();
    if (app->isSystemMessageOpen(false)) {
        if (app->isPadAction(1, 1, false) || app->isPadAction(2, 1, false) || busy) {
            app->closeSystemMessage();
        }
        return;
    }
    const std::int32_t answer = app->getChoiceResult(true);
    // A busy event counts as a yes, so the menu gives way to it. An answer not handled here leaves
    // the question open.
    if (busy || answer == 1) {
        app->closeSystemDialog(true);
        commit();
        app->setModeWord(savedModeWord);
        if (root != nullptr) {
            root->fadeTo(0.0f, 0.2f, 2);
        }
        app->releaseSpriteList();
        if (partnerPanel != nullptr) {
            partnerPanel->clearTexts();
        }
        if (artsPanel != nullptr) {
            artsPanel->clearTexts();
        }
        // tutorialState stays nonzero once a tutorial was due, even when it is done, so the thread
        // is finished in that case too.
        if (tutorialState != 0) {
            thread.finish();
        }
        setState(kClosing);
        if (menuTexture != nullptr) {
            app->getTextureMgr().releaseTexture(menuTexture);
            // Cleared so that releaseUI does not release it a second time and the next open loads
            // it again.
            menuTexture = nullptr;
        }
        if (effect != nullptr) {
            effect->releaseEffect();
        }
        dim.set(0.0f, 0.1f, 0);
    } else if (answer == 0 || answer == -2) {
        // The cursor and the exchanges made so far are kept; just the question and its dimming go
        // away.
        app->closeSystemDialog(false);
        setState(kEditing);
        dim.set(0.0f, 0.1f, 0);
    }
}

const char* VardanPartyScreen::getHelpText() const { return helpLine != nullptr ? helpLine->getText() : ""; }

void VardanPartyScreen::updateHelpLine() {
    if (helpLine == nullptr) {
        return;
    }
    const KX3App* app = getApp();
    // Blank while a tutorial is pending or running, as the menu reads no input then.
    if (tutorialState != 0 && tutorialState != kTutorialDone) {
        helpLine->setText("", 980.0f);
        return;
    }
    const std::string row = cursorRow > 0 ? VardanCard::menuText(kTextPartnerRow) : "";
    const std::string arts = app != nullptr && app->checkFlag(kArtsHelpFlag) ? VardanCard::menuText(kTextArts) : "";
    // Goes before the parts that are not on offer at the moment: the whole line while the finish
    // question is open, and the choice as well when refusal gives a reason.
    const std::string grey = "#444c";
    std::string line;
    if (state == kConfirming) {
        line = grey + row + (cardCount > 1 ? VardanCard::menuText(kTextSwap) : "") + arts + VardanCard::menuText(kTextLeave);
    } else if (markMode == kNoMark) {
        line = row + (cardCount > 1 ? VardanCard::menuText(kTextSwap) : "") + VardanCard::menuText(kTextLeave);
    } else if (refusal() == 0) {
        line = row + VardanCard::menuText(kTextChoose) + grey + arts + grey + VardanCard::menuText(kTextLeave);
    } else {
        line = row + grey + VardanCard::menuText(kTextChoose) + grey + arts + grey + VardanCard::menuText(kTextLeave);
    }
    helpLine->setText(line.c_str(), 980.0f);
}

// Gives the corner the layout is counted from; open places the stat numbers by it and cursorPlace
// the cursor, so both move together.
void VardanPartyScreen::origin(float& x0, float& y0) const {
    const float cards = static_cast<float>(cardCount) * cardWidth;
    if (!anyPartner) {
        x0 = (1920.0f - cards) / 2.0f;
        y0 = 395.0f;
        return;
    }
    if (!poolPresent) {
        y0 = 293.0f;
        x0 = (1920.0f - cards - 32.0f) / 2.0f;
    } else {
        // A pool row takes 70, but the height is at least 182, so up to 3 rows (3 * 70 - 30 = 180)
        // change nothing. One row gives y0 = 585 - (182 + 548) / 2 = 220, and 4 rows with a height
        // of 250 give 186.
        const float poolHeight = std::max(182.0f, static_cast<float>(poolRows) * 70.0f - 30.0f);
        y0 = 585.0f - (poolHeight + 548.0f) / 2.0f;
        // Up to 4 cards the centring counts one card width more, which puts the cards half a width
        // further left.
        const float extra = cardCount <= 4 ? cardWidth : 0.0f;
        x0 = (1920.0f - cards - extra - 32.0f) / 2.0f;
    }
    // Happens when open had to widen the pool: 2 cards with 3 pool columns move left by 132.
    if (cardCount < poolColumns) {
        x0 -= static_cast<float>(poolColumns - cardCount) * 132.0f;
    }
}

void VardanPartyScreen::cursorPlace(std::int32_t column, std::int32_t row, float& x, float& y) const {
    float x0 = 0.0f;
    float y0 = 0.0f;
    origin(x0, y0);
    x = x0 + static_cast<float>(column) * cardWidth - 72.0f;
    // Row 2 starts at 508 and each further pool row is 70 lower, the step origin counts with. With
    // y0 at 220, row 3 gives 220 + 24 + 578 = 822.
    y = y0 + 24.0f + (row == 0 ? 172.0f : row == 1 ? 364.0f : 508.0f + static_cast<float>(row - 2) * 70.0f);
}
