// The reward menu's life and frame: opening over the captured field, the
// list's input, buying with its confirmation, and the result presentation's
// hand-shake with the field function that runs it.
#include "game/modes/infinity/screens/inf_rf_menu.h"

#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/draw/windows/list_menu.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/screens/ui_inf_rf_list.h"
#include "game/script/script_world.h"
#include "game/tables/text_tables.h"
#include "game/missions/table_text_format.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

using Row = InfRFTable::InfRFData;

constexpr const char* kMenuTexture = "I_MENU_INFRF";
constexpr std::uint16_t kSeConfirm = 35002;
constexpr std::uint16_t kSeCancel = 35003;
constexpr std::uint16_t kSeRefused = 35004;
constexpr std::uint16_t kSeCursor = 35005;
constexpr std::uint16_t kSeResult = 35010;
constexpr std::uint16_t kSeItemBought = 6046;
constexpr std::uint16_t kVoiceNewRewards = 26908;
// Two equal pairs for playEitherVoice: this one speaks when a result presentation starts, the next
// when an item is bought.
constexpr std::uint16_t kVoiceResult[2] = {26909, 26910};
constexpr std::uint16_t kVoiceItem[2] = {26911, 26912};
constexpr std::int32_t kConfirm = 1000;
constexpr std::int32_t kCancel = 1001;
constexpr std::uint32_t kUp = 12, kPageDown = 13, kDown = 14, kPageUp = 15;
// The field menus that keep the reward menu from its input.
constexpr std::int32_t kBlockingMenus = static_cast<std::int32_t>(0x80000000u);
// Bit of a row's flags, read by applyResult: a row that has it waits for the field's event script
// to end before the list comes back.
constexpr std::uint16_t kWaitEventFlag = 0x2;
// The one kind that is bought with no presentation: buy pays, raises the work value and closes the
// menu.
constexpr std::uint16_t kKindPlain = 2;
constexpr float kPanelTime = 0.1f;

// Texts of the menu's own lines.
constexpr std::int32_t kTextTooLittle = 1358;
constexpr std::int32_t kTextUpgradeAsk = 1359;
constexpr std::int32_t kTextBuyUpgrade = 1360;
constexpr std::int32_t kTextDecline = 1361;
constexpr std::int32_t kTextItemAsk = 1362;
constexpr std::int32_t kTextBuyItem = 1363;
constexpr std::int32_t kTextItemReceived = 1365;
constexpr std::int32_t kTextAtMax = 1368;

FieldMap* fieldMap(KX3App& app) { return static_cast<FieldMap*>(app.getFieldMap()); }

void playSe(std::uint16_t id) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, 1.0f);
    }
}

// One of two voices at random, as the menu's speaker.
void playEitherVoice(KX3App& app, const std::uint16_t (&voices)[2]) {
    // The remainder runs from 0 to 99, so 0 to 49 picks the first voice and 50 to 99 the second.
    const std::uint16_t voice = randomUint() % 100 < 50 ? voices[0] : voices[1];
    (void)app.playVoice(voice, InfRFMenu::kVoiceOwner, 1.0f);
}

// The field function that presents an upgrade of the kind; null for none.
const char* presentationOf(std::uint16_t kind) {
    // Several kinds share one function. For a kind without one, buy starts nothing on the field.
    switch (kind) {
        case 0:
        case 6:
        case 7:
        case 9: return "FC_InfRF_Charactor";
        case 1: return "FC_InfRF_Tree";
        case 4: return "FC_InfRF_Game";
        case 5: return "FC_InfRF_Murnix";
        default: return nullptr;
    }
}

// update asks for the same texts every frame, so the comparison keeps setText to real changes. An
// item whose text is null counts as holding an empty one.
void setTextIfChanged(UIItem_Text* item, const char* text) {
    if (item != nullptr && std::strcmp(item->getText() != nullptr ? item->getText() : "", text) != 0) {
        item->setText(text, 0.0f);
    }
}

}  // namespace

InfRFMenu::~InfRFMenu() { release(); }

// Looks the list's current id up in the table each time, so the result follows the cursor and any
// rebuild at once. It is also null before the list is built and while the app or the table is
// absent, so callers test it.
const Row* InfRFMenu::cursorRow() const {
    KX3App* app = getApp();
    const InfRFTable* table = app != nullptr ? app->getTables().infRf : nullptr;
    if (table == nullptr || list == nullptr || list->count == 0) {
        return nullptr;
    }
    return table->find(list->currentId());
}

// Phase 2 with top 3 and cursor row 4 gives 0x020304. Without a list the two low bytes are 0 and
// the phase still shows.
std::int32_t InfRFMenu::getScreenCursor() const {
    const std::int32_t place = list != nullptr ? ((list->top & 0xFF) << 8 | (list->cursorRow & 0xFF)) : 0;
    return resultPhase << 16 | place;
}

// Starts with a release, so opening twice never leaves a second set of widgets. With no app it
// ends there, in kClosed. Otherwise the order is capture, menu texture, widgets, then picture and
// panel, each step using what the one before it set up.
bool InfRFMenu::open() {
    KX3App* app = getApp();
    release();
    if (app == nullptr) {
        return true;
    }
    // The field as it stands is the menu's background.
    app->requestSceneCapture(KX3App::kCaptureFieldView);
    state = kOpening;
    menuTexture = app->getTextureMgr().loadTexture(kMenuTexture, nullptr, 0, -1);
    if (menuTexture == nullptr || menuTexture->texture == nullptr) {
        // The widgets are cut from it: the menu stays closed, so the
        // script's wait for it ends.
        Zizuz::logPrintf(1, "InfRFMenu::open: no menu texture \"%s\"\n", kMenuTexture);
        // This also sets kClosed, so isOpen turns false although open returns true.
        releaseTextures();
        return true;
    }
    buildWidgets();
    timer = 0.0f;
    dialogOpen = false;
    // No picture is held yet. With -1 here the loadPicture below fetches one for any row under the
    // cursor, and does nothing for an empty list.
    shownPictureId = -1;
    pictureTime = 0.0f;
    shownKind = 3;
    loadPicture();
    updateDetailPanel(0.0f);
    state = kBrowse;
    moveCursorMarker(0.0f);
    return true;
}

// Ends the open state as well as the textures: update stops at its first test from then on. The
// widgets stay until release.
void InfRFMenu::releaseTextures() {
    if (KX3App* app = getApp()) {
        for (TextureEntry** entry : {&menuTexture, &pictureTexture}) {
            if (*entry != nullptr) {
                app->getTextureMgr().releaseTexture(*entry);
            }
        }
    }
    menuTexture = nullptr;
    pictureTexture = nullptr;
    state = kClosed;
}

void InfRFMenu::release() {
    // The title is the frame line's child: it goes first.
    deleteItem(title);
    // The list is also one of browseItems, so it gives up its own parts here and is deleted with
    // the others below.
    if (list != nullptr) {
        list->release();
    }
    // The two arrays own the widgets, and the named members only point at the same objects. Each
    // widget is therefore deleted once, here, and every name must be cleared afterwards.
    for (Zizuz::PArray<UIItem*>* items : {&browseItems, &resultItems}) {
        for (UIItem* item : *items) {
            delete item;
        }
        (void)items->reset();
    }
    list = nullptr;
    background = nullptr;
    campEffect = nullptr;
    frameLine = nullptr;
    currencyPanel = nullptr;
    currencyNumber = nullptr;
    separator = nullptr;
    upperRule = middleRule = secondRule = lowerRule = nullptr;
    nameText = descriptionText = nullptr;
    headerBand = headerLabel = ownedLabel = nullptr;
    valueNameLabel = nullptr;
    hand = nullptr;
    blackOverlay = resultBand = upperEdge = lowerEdge = resultBanner = nullptr;
    for (std::uint32_t n = 0; n < 4; ++n) {
        valueBands[n] = valueLabels[n] = nullptr;
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        stepHighlights[n] = nullptr;
        arrows[n] = nullptr;
    }
    for (std::uint32_t k = 0; k < kPips; ++k) {
        emptyPips[k] = filledPips[k] = litPips[k] = nullptr;
        resultEmptyPips[k] = resultFilledPips[k] = resultLitPips[k] = nullptr;
        // No request uses look -2, so the first setGaugePip for each new pip is carried out
        // instead of being taken as already done.
        pipLook[k] = -2;
    }
    releaseTextures();
}

// Keeps the picture in step with the row under the cursor. The same id returns early, so calling
// it after every move or rebuild costs nothing and does not restart the fade-in.
void InfRFMenu::loadPicture() {
    const Row* row = cursorRow();
    const std::int16_t id = row != nullptr ? static_cast<std::int16_t>(row->id) : -1;
    if (id == shownPictureId) {
        return;
    }
    shownPictureId = id;
    KX3App* app = getApp();
    if (app != nullptr && pictureTexture != nullptr) {
        app->getTextureMgr().releaseTexture(pictureTexture);
    }
    // Cleared even when nothing is loaded next, so an item row leaves no pointer to the released
    // picture. An upgrade with id 7 asks for I_INFRF_007. The load is asynchronous, and the
    // drawing tests for the texture each frame.
    pictureTexture = nullptr;
    if (app != nullptr && row != nullptr && row->kind != UIItem_InfRFList::kItemKind) {
        char name[32];
        (void)std::snprintf(name, sizeof name, "I_INFRF_%03d", row->id);
        pictureTexture = app->getTextureMgr().loadTextureAsync(name, nullptr, 0, -1, 0.0f);
    }
    pictureTime = 0.0f;
}

// Texts, gauge and widgets advance first in every open state. Input then passes a chain of gates:
// a blocking field menu, an open system message, an unanswered choice, and last the state's own
// step. Each gate returns, so one press serves one of them.
void InfRFMenu::update(float dt) {
    KX3App* app = getApp();
    if (app == nullptr || state == kClosed) {
        return;
    }
    ItemManager* items = app->getItemManager();
    const auto currency = static_cast<std::int32_t>(
        items != nullptr ? items->getPartyItemCount(UIItem_InfRFList::kCurrencyItem) : 0);
    if (currencyNumber != nullptr) {
        currencyNumber->setNumberText("%d", currency);
    }
    if (const Row* row = cursorRow()) {
        const bool item = row->kind == UIItem_InfRFList::kItemKind;
        char name[520];
        (void)std::snprintf(name, sizeof name, "#11C%s", item ? row->altLabel.text() : row->label.text());
        setTextIfChanged(nameText, name);
        char description[516];
        // An item's description is its help text followed by the row's own. Longer text is cut to
        // the buffer.
        if (item && items != nullptr) {
            ComposedText help;
            items->getItemHelpStr(row->itemId, 0, &help);
            (void)std::snprintf(description, sizeof description, "%s%s", help.c_str(), row->description.text());
        } else {
            (void)std::snprintf(description, sizeof description, "%s", row->description.text());
        }
        setTextIfChanged(descriptionText, description);
    }
    // The timer runs at twice dt: a limit of 1.0 is passed after 0.5 of dt.
    timer += 2.0f * dt;
    // Waits until the speaker's voice state is 0, trying again each frame. Clearing newEntries
    // makes the line play once.
    if (timer > 1.0f && list != nullptr && list->newEntries != 0 && app->getCharacterVoiceState(kVoiceOwner, false) == 0) {
        (void)app->playVoice(kVoiceNewRewards, kVoiceOwner, 1.0f);
        list->newEntries = 0;
    }
    // Runs before the widgets' update, so the alphas and places it asks for are stepped in this
    // same frame. It can also raise the result message and set the timer to 0, and the test below
    // then refuses a press in that frame.
    updateLevelGauge(dt);
    for (const Zizuz::PArray<UIItem*>* items : {&browseItems, &resultItems}) {
        for (UIItem* item : *items) {
            (void)item->update(dt);
        }
    }
    FieldMap* field = fieldMap(*app);
    if (field != nullptr && field->isMenuOpen(kBlockingMenus)) {
        return;
    }
    if (app->isSystemMessageOpen(false)) {
        if (timer > 0.5f && (app->checkAction(kConfirm, 1) || app->checkAction(kCancel, 1))) {
            playSe(kSeConfirm);
            app->closeSystemMessage();
            // Confirming the message is what completes an upgrade. For an item it starts the fade
            // under which the list is rebuilt. A refusal in kBrowse just closes.
            if (state == kResultShown) {
                if (const Row* row = cursorRow()) {
                    applyResult(*row);
                }
            } else if (state == kItemBought) {
                app->fadeOut(2, 0, 0.2f, 1.0f);
            }
        }
        return;
    }
    // -1 means no answer yet. Only 1, the value of the first choice in browse, buys. dialogOpen is
    // left set for buy to clear, because buy may put the step off to a later frame.
    if (dialogOpen) {
        const std::int32_t answer = app->getChoiceResult(true);
        if (answer == -1) {
            return;
        }
        const Row* row = cursorRow();
        if (answer != 1 || row == nullptr) {
            dialogOpen = false;
            return;
        }
        buy(*row);
        return;
    }
    switch (state) {
        case kBrowse: browse(); break;
        case kItemBought:
            // The list is rebuilt once the fade reports this state, and the entry under the cursor
            // may be another one afterwards, so picture and panel follow.
            if (app->isFadeState(2, 3)) {
                if (list != nullptr) {
                    list->rebuild(true);
                }
                loadPicture();
                updateDetailPanel(kPanelTime);
                app->fadeIn(2, 0, 0.2f, 1.0f);
                timer = 0.0f;
                state = kBrowse;
            }
            break;
        case kReturning:
            if (!app->isFadeState(0, 1) && timer > 1.0f) {
                backToBrowse();
            }
            break;
        case kWaitEvent:
            if (skipResult && blackOverlay != nullptr) {
                blackOverlay->fadeTo(1.0f, 0.0f, 0);
            }
            // Without a field there is no script to wait for, and the menu goes on at once.
            if (field == nullptr || !field->isEventScriptRunning()) {
                state = kReturning;
            }
            break;
        case kClosing: releaseTextures(); break;
        default: break;
    }
}

// One action a frame: confirm comes before cancel, and cancel before movement. Nothing is paid
// here; a confirmed entry opens the question, and update passes the answer to buy.
void InfRFMenu::browse() {
    KX3App* app = getApp();
    if (app == nullptr || list == nullptr) {
        return;
    }
    if (!app->isFadeState(2, 2) && timer > 0.2f) {
        app->fadeIn(2, 0, 0.2f, 1.0f);
    }
    if (timer <= 0.4f) {
        return;
    }
    if (app->checkAction(kConfirm, 1)) {
        const Row* row = cursorRow();
        if (row == nullptr) {
            return;
        }
        ItemManager* items = app->getItemManager();
        const std::uint32_t currency = items != nullptr ? items->getPartyItemCount(UIItem_InfRFList::kCurrencyItem) : 0;
        const std::uint16_t price = list->getPrice(row->id);
        // An upgrade at its top has no level left to buy: its price would
        // only move the work value off the table (level 0, free from then on).
        const bool maxed = list->isMaxed(list->top + list->cursorRow);
        // The maximum decides the message first. A missing price and too little currency share the
        // other text.
        if (maxed || price == UIItem_InfRFList::kNoPrice || currency < price) {
            playSe(kSeRefused);
            (void)app->showSystemMessage(infRFText(maxed ? kTextAtMax : kTextTooLittle), 3, false);
            timer = 0.0f;
            return;
        }
        playSe(kSeConfirm);
        const bool item = row->kind == UIItem_InfRFList::kItemKind;
        // The texts are formats: the item question takes the price and then the name, the upgrade
        // question the price alone. A changed text must keep these arguments and their order.
        BoundedText<256> question;
        if (item) {
            const char* itemName = "";
            if (const ItemData* data = items != nullptr ? items->getItemData(row->itemId, 0, true) : nullptr) {
                itemName = data->action.name.text();
            }
            question.appendf(infRFText(kTextItemAsk), static_cast<int>(price), itemName);
        } else {
            question.appendf(infRFText(kTextUpgradeAsk), static_cast<int>(price));
        }
        ListMenuEntry choices[2];
        choices[0].text = const_cast<char*>(infRFText(item ? kTextBuyItem : kTextBuyUpgrade));
        choices[0].value = 1;
        choices[1].text = const_cast<char*>(infRFText(kTextDecline));
        choices[1].value = 0;
        app->showChoices(question.c_str(), true, choices, 2, false, nullptr, -1, -1);
        dialogOpen = true;
        timer = 0.0f;
        return;
    }
    if (app->checkAction(kCancel, 1)) {
        playSe(kSeCancel);
        state = kClosing;
        return;
    }
    // A wrap from one end to the other only on a fresh press.
    bool moved = true;
    if (app->isPadAction(kUp, 2, true)) {
        playSe(kSeCursor);
        list->cursorUp(app->isPadAction(kUp, 1, true));
    } else if (app->isPadAction(kDown, 2, true)) {
        playSe(kSeCursor);
        list->cursorDown(app->isPadAction(kDown, 1, true));
    } else if (app->isPadAction(kPageUp, 2, true)) {
        playSe(kSeCursor);
        list->pageUp(app->isPadAction(kPageUp, 1, true));
    } else if (app->isPadAction(kPageDown, 2, true)) {
        playSe(kSeCursor);
        list->pageDown(app->isPadAction(kPageDown, 1, true));
    } else {
        moved = false;
    }
    // The three parts that depend on the entry follow the cursor together; a rebuild elsewhere
    // needs the same care.
    if (moved) {
        loadPicture();
        updateDetailPanel(kPanelTime);
        moveCursorMarker(kPanelTime);
    }
}

// Three ways out. An item is paid for and received at once, a plain upgrade is paid, raised and
// closes the menu, and the others are paid now but raised only in applyResult, after the result
// message is confirmed. Until then the level read from the list is still the old one, which the
// result gauge counts on.
void InfRFMenu::buy(const Row& row) {
    KX3App* app = getApp();
    if (app == nullptr || list == nullptr) {
        return;
    }
    const std::uint16_t price = list->getPrice(row.id);
    if (row.kind == UIItem_InfRFList::kItemKind) {
        playSe(kSeItemBought);
        BoundedText<256> message;
        message.appendf(infRFText(kTextItemReceived), row.altLabel.text());
        (void)app->showSystemMessage(message.c_str(), 3, false);
        buyInfRFItem(row, price);
        playEitherVoice(*app, kVoiceItem);
        state = kItemBought;
        dialogOpen = false;
        return;
    }
    if (row.kind == kKindPlain) {
        playSe(kSeConfirm);
        payInfRFPrice(price);
        raiseInfRFUpgrade(row, false);
        state = kClosing;
        dialogOpen = false;
        return;
    }
    // While fade channel 0 still rises the whole step waits for the next
    // frame: dialogOpen stays and the choice's answer is read again.
    if (app->isFadeState(0, 1)) {
        return;
    }
    playSe(kSeConfirm);
    if (const char* function = presentationOf(row.kind)) {
        if (FieldMap* field = fieldMap(*app)) {
            (void)field->startEventFunction(&field->getSceneScript(), function);
        }
    }
    // Sets resultPhase to 0, from which the script's first waitResultShown starts the slide.
    setResultView(true);
    state = kResultRunning;
    payInfRFPrice(price);
    timer = 0.0f;
    dialogOpen = false;
}

void InfRFMenu::showResultMessage(const Row& row) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    playSe(kSeResult);
    // The origin is changed for this one message and put back after it is laid out, so later
    // messages find 30 on all sides.
    app->messageWindow.setOrigin(30.0f, 130.0f, 30.0f, 130.0f);
    (void)app->showSystemMessage(row.altLabel.text(), 3, false);
    app->setSystemMessageText(row.altLabel.text(), -1, 743);
    app->messageWindow.setOrigin(30.0f, 30.0f, 30.0f, 30.0f);
    timer = 0.0f;
    // updateLevelGauge comes here from pipPhase 3, so 4 keeps it from raising the message again
    // every frame. The state below is what lets waitResultShown return false.
    pipPhase = 4;
    state = kResultShown;
}

// The value is raised first and the list rebuilt from it, so that the panel restored by
// setResultView shows the new level. The state set last ends the script's wait in
// waitResultClosed.
void InfRFMenu::applyResult(const Row& row) {
    raiseInfRFUpgrade(row, true);
    if (list != nullptr) {
        list->rebuild(false);
    }
    setResultView(false);
    updateDetailPanel(kPanelTime);
    timer = 0.0f;
    resultPhase = 3;
    state = (row.flags & kWaitEventFlag) != 0 ? kWaitEvent : kReturning;
}

// The rebuild may have moved the bought entry, so it is looked up by the id of the picture still
// held. At position 9 with top 0 the top goes to 3 and the cursor row to 6. An entry that is gone
// leaves the cursor on row 0.
void InfRFMenu::backToBrowse() {
    state = kBrowse;
    if (list != nullptr && list->currentId() != static_cast<std::uint16_t>(shownPictureId)) {
        std::int32_t position = -1;
        for (std::int32_t j = 0; j < list->count; ++j) {
            if (list->order[static_cast<std::uint32_t>(j)] == static_cast<std::uint16_t>(shownPictureId)) {
                position = j;
                break;
            }
        }
        if (position >= 0) {
            while (position - list->top > 6) {
                ++list->top;
            }
            list->cursorRow = static_cast<std::int16_t>(std::max(position - list->top, 0));
        } else {
            list->cursorRow = 0;
        }
    }
    updateDetailPanel(kPanelTime);
    moveCursorMarker(kPanelTime);
    loadPicture();
    resultPhase = 0;
    timer = 0.0f;
    // The skip lasts through the whole presentation and is cleared here, so the next one animates
    // again.
    skipResult = false;
}

// The script calls this until it returns false. The first call moves the phase to 1 and speaks; a
// fade already under way on channel 2 turns the presentation into a skipped one behind the black
// overlay.
bool InfRFMenu::waitResultShown() {
    KX3App* app = getApp();
    if (resultPhase == 0) {
        resultPhase = 1;
        if (app != nullptr && (app->isFadeState(2, 3) || app->isFadeState(2, 1))) {
            app->fadeIn(2, 0, 0.0f, 1.0f);
            if (blackOverlay != nullptr) {
                blackOverlay->fadeTo(1.0f, 0.0f, 0);
            }
            skipResult = true;
        }
        if (app != nullptr) {
            playEitherVoice(*app, kVoiceResult);
        }
    }
    // Tested on every call, so a skip can also begin halfway through the animation.
    if (ScriptEventControl* control = getEventControl(); control != nullptr && control->isBusy()) {
        skipResult = true;
    }
    if (skipResult) {
        state = kResultShown;
        return false;
    }
    return state != kResultShown;
}

bool InfRFMenu::waitResultClosed() {
    // Only while the overlay is still clear, so sound and blackout come once.
    if (skipResult && blackOverlay != nullptr && blackOverlay->getWorldAlpha(false) == 0.0f) {
        playSe(kSeResult);
        blackOverlay->fadeTo(1.0f, 0.0f, 0);
    }
    // The first call puts slide, scale and picture at their final values, whatever the animation
    // had reached. The wait then lasts until applyResult leaves kReturning or kWaitEvent.
    if (resultPhase != 2) {
        resultPhase = 2;
        pipPhase = 3;
        slide = 1.0f;
        pipScale = 1.0f;
        pictureTime = 1.0f;
    }
    return state != kReturning && state != kWaitEvent;
}

void installInfinityScreens() {
    setExtraScreenMaker(ExtraMenuSet::kRewardScreen, [](std::uint32_t) -> ExtraScreenBase* { return new InfRFMenu(); });
}
