// The shop's opening and closing, its command column and its button test.
#include "game/menu/shop/shop_menu.h"
#include "game/menu/shop/shop_menu_internal.h"

#include <cstring>

#include "engine/core/log.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camp/active_menu.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/script/kx3_script.h"
#include "game/tables/item_table.h"
#include "game/tables/small_tables.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_shop_windows.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_tgt_list.h"
#include "game/ui/ui_wave.h"

using namespace ShopUi;

namespace {

// Takes the shop from a request to a running command page and back to the field. open() looks up
// the title, goods and conversion rows, builds the command column from the goods row, and only
// then takes the field; close() hands the field back and drops the rows. Between the two, m_state
// tells whether the shop is up and m_commandList which commands it offers. The button tests
// combine the app's input with the screen's own right-stick counters, and getProgress() gives a
// snapshot of page, step, money and inventory.
constexpr float kCommandPositions[ShopMenuScreen::kCommandSlots][2] = {
    {376, 190}, {376, 270}, {380, 350}, {390, 430}, {404, 510}, {422, 590}, {445, 670}};
constexpr const char* kOpenEffects[] = {"system/ui_camp00.eff", "system/ui_camp03.eff", "system/ui_camp01.eff",
                                        "system/ui_camp02.eff"};
constexpr float kReentryDelay = 0.5f;
constexpr float kNameWidth = 484.0f;
constexpr std::int32_t kCaptureFixedFilter = 2;
constexpr std::uint16_t kEndOfCommands = 0xFFFF;

void writeShopLogSeparator() { Zizuz::logPrintf(7, "-----------------------------------------------------------\n"); }

}  // namespace

ShopMenuScreen::ShopMenuScreen() { m_shopId = 0xFFFF; }

ShopMenuScreen::~ShopMenuScreen() {
    deleteWidgets();
    (void)m_commandList.reset();
}

FieldMap* ShopMenuScreen::field() const {
    KX3App* app = getApp();
    return app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

ItemManager* ShopMenuScreen::items() const {
    KX3App* app = getApp();
    return app != nullptr ? app->getItemManager() : nullptr;
}

const ItemData* ShopMenuScreen::findItem(std::uint16_t id) const {
    KX3App* app = getApp();
    const ItemTable* table = app != nullptr ? app->getTables().item : nullptr;
    return table != nullptr && id != kNoItem ? table->find(id) : nullptr;
}

void ShopMenuScreen::playSe(std::uint16_t id) const {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, 1.0f);
    }
}

void ShopMenuScreen::open(std::uint16_t shopId, std::int32_t placeId, float fadeTime) {
    KX3App* app = getApp();
    const ShopTable* shops = app != nullptr ? app->getTables().shop : nullptr;
    if (isShopOpen() || m_open) {
        frameworkLog(1, "ShopMenu::open: the shop %d is open already\n", m_shopId);
        return;
    }
    // Stays null without an app or a shop table, so the return below also covers every later use
    // of app and shops.
    m_shopTitle = shops != nullptr ? shops->findShop(shopId) : nullptr;
    if (m_shopTitle == nullptr) {
        frameworkLog(1, "ShopMenu::open ショップＩＤが存在しません。(%d)\n", shopId);
        return;
    }
    m_shopGoods = shops->findGoods(m_shopTitle->kind);
    if (m_shopGoods == nullptr) {
        frameworkLog(1, "ShopMenu::open ショップ種類が正しくありません。(%d)\n", m_shopTitle->kind);
        return;
    }
    m_shopConv = shops->findConv(m_shopTitle->convId);
    if (m_shopConv == nullptr) {
        frameworkLog(1, "ShopMenu::open 換金テーブル種類が正しくありません。(%d)\n", m_shopTitle->convId);
        return;
    }
    // A kind without commands would take the field and never give it
    // back: the list comes first, and an empty one refuses the open.
    buildCommandList();
    // This happens when the first command value is already 0xFFFF. The rows are cleared again
    // because the shop stays closed.
    if (m_commandList.count() == 0) {
        frameworkLog(1, "ShopMenu::open: the shop kind %d offers no command\n", m_shopTitle->kind);
        m_shopTitle = nullptr;
        m_shopGoods = nullptr;
        m_shopConv = nullptr;
        return;
    }
    writeShopLogSeparator();
    Zizuz::logPrintf(2, "-ShopMenu::open()\n");
    clearSavedState();
    FieldMap* map = field();
    if (map != nullptr) {
        // From here the menu holds the field until endMenu() in close(); a refusal added after
        // this point would have to give it back.
        map->beginMenu(*this);
    }
    m_scriptThread.init();
    app->requestSceneCapture(kCaptureFixedFilter);
    m_shopId = shopId;
    // Despite its name m_kind gets the place id; the shop's kind is m_shopTitle->kind. Likewise
    // m_value holds the fade time.
    m_kind = placeId;
    m_value = fadeTime;
    if (m_uiOpenEffect != nullptr) {
        const std::int32_t variant = app->getMenuVariant(false);
        // The table isn't in file-number order: variant 1 loads ui_camp03.eff. A variant outside 0
        // to 3 falls back to entry 0.
        const char* effect = kOpenEffects[variant >= 0 && variant < 4 ? variant : 0];
        if (m_uiOpenEffect->loadEffect(effect)) {
            m_uiOpenEffect->moveTo(960.0f, 540.0f, 0.0f, 0);
            m_uiOpenEffect->playScreen(-1, nullptr, 0x1000000);
        }
    }
    if (map != nullptr) {
        (void)runScriptFunction(&map->getScript(FieldMap::kSoundScript), "VOICE_ShopOpen", 0xFFFF);
    }
    m_active = 1;
    resetForOpen();
    buildPartyLists();
    m_firstUpdateDone = 0;
    playOpenAnimation(fadeTime);
    if (m_uiShopName != nullptr) {
        m_uiShopName->tagged = 1;
        m_uiShopName->setText("", 0.0f);
        const PlaceTable* places = app->getTables().place;
        const char* name = places != nullptr ? places->getName(placeId) : nullptr;
        m_uiShopName->setText(name != nullptr ? name : "", kNameWidth);
    }
    if (m_uiTargetList != nullptr) {
        const Zizuz::PArray<std::uint16_t>& members = CampParty::members();
        m_uiTargetList->setMembers(members.begin(), members.count(), true);
    }
    // A leftover count of 1 would read as a fresh press in isButtonTriggered().
    for (std::uint32_t& hold : m_stickHold) {
        hold = 0;
    }
    m_tradeTarget = -1;
    m_quantity = 1;
    m_targetStep = 0;
    m_detailShown = 0;
    if (m_uiRecipeWindow != nullptr) {
        m_uiRecipeWindow->fadeTo(0.0f, 0.0f, 0);
    }
    // isShopOpen() goes by m_state, so the page is set only after the rows, party lists and
    // counters are ready.
    setState(ShopState::Command);
    m_isIngredient = 1;
}

void ShopMenuScreen::buildCommandList() {
    for (UIItem_Sprite* button : m_uiCommand) {
        if (button != nullptr) {
            button->hide();
        }
    }
    (void)m_commandList.reset();
    if (m_shopTitle != nullptr && m_shopGoods != nullptr) {
        // The ids sit at values[1] to values[7]. With 4, 0, 0xFFFF there, the list becomes 4, 0.
        // The bound also keeps n inside kCommandPositions further down.
        for (std::uint32_t n = 0; n < kCommandSlots; ++n) {
            const std::uint16_t id = m_shopGoods->values[1 + n];
            if (id == kEndOfCommands) {
                break;
            }
            m_commandList.pushBack(id);
        }
    }
    m_savedCommandCursor = 0;
    for (std::uint32_t n = 0; n < m_commandList.count(); ++n) {
        const std::uint16_t id = m_commandList[n];
        // An id of 17 or more has no button but stays in the list. The place goes by n, so its
        // spot in the column remains empty: in 1, 20, 3 the button for 3 is put at 380, 350.
        UIItem_Sprite* button = id < kCommandCount ? m_uiCommand[id] : nullptr;
        if (button == nullptr) {
            continue;
        }
        button->show();
        button->moveTo(kCommandPositions[n][0], kCommandPositions[n][1], 0.0f, 0);
        button->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
}

int ShopMenuScreen::close() {
    if (!isShopOpen()) {
        // open() refuses while m_open is set, so it is cleared even when no shop is up.
        m_open = false;
        return 0;
    }
    KX3App* app = getApp();
    FieldMap* map = field();
    m_active = 0;
    if (map != nullptr) {
        (void)runScriptFunction(&map->getScript(FieldMap::kSoundScript), "VOICE_ShopClose", 0xFFFF);
        map->endMenu(*this);
    }
    m_scriptThread.finish();
    // Dropped before setState(Closed), so whatever that change runs must cope with null rows, as
    // innPrice() does.
    m_shopTitle = nullptr;
    m_shopGoods = nullptr;
    m_shopConv = nullptr;
    m_isIngredient = 0;
    if (m_uiOpenEffect != nullptr) {
        m_uiOpenEffect->releaseEffect();
    }
    if (map != nullptr) {
        if (FieldHudRoot* hud = map->getHudRoot()) {
            hud->refreshStatusWindows(true);
        }
    }
    setState(ShopState::Closed);
    if (m_uiRoot != nullptr) {
        m_uiRoot->hide();
    }
    if (app != nullptr) {
        app->releaseSpriteList();
    }
    if (m_uiTargetList != nullptr) {
        m_uiTargetList->clear();
    }
    checkPartyChanged();
    if (map != nullptr) {
        map->m_campCloseTimer = kReentryDelay;
        if (map->isPlayerRiding()) {
            map->setRiderRunAnimations();
        }
    }
    Zizuz::logPrintf(2, "-ShopMenu::close()\n");
    writeShopLogSeparator();
    return 0;
}

bool ShopMenuScreen::isButtonTriggered(std::int32_t button, std::int32_t action, std::uint32_t mode) {
    // Buttons 0-3, 6-10, 24 and 25 go dead while m_inputLocked is set; 20-23 aren't among them, so
    // the stick counters still answer.
    const bool locked = (button >= 0 && button <= 3) || (button >= 6 && button <= 10) || button == 24 || button == 25;
    if (locked && m_inputLocked != 0) {
        return false;
    }
    if (button >= 20 && button <= 23) {
        const std::uint32_t held = m_stickHold[button - 20];
        // Mode 1 fires only at a count of 1. Other modes fire at 1, then on odd counts from 15 up
        // (15, 17, 19), which leaves a pause before the repeat.
        return mode == 1 ? held == 1 : held == 1 || (held > 14 && (held & 1) != 0);
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return false;
    }
    // The confirm and cancel actions follow the player's button layout.
    if (action >= 1000) {
        return app->checkAction(action, mode);
    }
    const bool stick = m_state != static_cast<std::int32_t>(ShopState::Equip) &&
                       m_state != static_cast<std::int32_t>(ShopState::Quartz);
    return app->isPadAction(static_cast<std::uint32_t>(action), mode, stick);
}

bool ShopMenuScreen::isActionTriggered(std::int32_t action, std::uint32_t mode) {
    return isButtonTriggered(KX3App::getActionButton(action), action, mode);
}

ShopMenu::Progress ShopMenuScreen::getProgress() const {
    const ItemManager* manager = items();
    // A running hash of the inventory in list order. Unsigned arithmetic wraps by definition, so
    // overflow is expected; without a manager the start value is returned.
    std::uint32_t held = 2166136261u;
    if (manager != nullptr) {
        const ItemList& inventory = manager->area().partyItems;
        for (std::uint32_t n = 0; n < inventory.count(); ++n) {
            held = (held ^ inventory[n].itemId) * 16777619u;
            // The count is mixed in as its own step, so using one of a stack changes the result
            // even though the ids stay the same.
            held = (held ^ inventory[n].count) * 16777619u;
        }
    }
    return {m_state, m_step, m_commandCursor, m_quantity, manager != nullptr ? manager->getVuve() : 0u, held, m_targetStep};
}

std::uint16_t ShopMenuScreen::commandUnderCursor() const {
    // Covers an empty list too: cursor 0 is not below a count of 0. buildCommandList() never
    // stores 0xFFFF, so the answer can't be mistaken for a command it listed.
    return m_commandCursor < m_commandList.count() ? m_commandList[m_commandCursor] : kEndOfCommands;
}
