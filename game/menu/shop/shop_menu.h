// The field's shop screen: a shop of the shop table opened by a script over
// the captured field, its command column and pages (buying, selling, the
// medal shop, the master-quartz shop and the list pages of trades and
// exchanges), the price, stock and quantity rules, and the frame update
// with its right-stick counters and its help line.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/camp/field_menus.h"
#include "game/script/script_thread.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/missions/item_area.h"
#include "game/tables/shop_tables.h"

class BoundedTextBase;
class FieldMap;
class ItemManager;
class UIItem;
class UIItem_Counter;
class UIItem_Effect;
class UIItem_ExchangeWindow;
class UIItem_ExchangeWindow2;
class UIItem_List;
class UIItem_ShopRecipe;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIItem_Text;
class UIItem_TgtList;
class UIItem_Trade;
class UIItem_VuveItemWindow;
class UIItem_WaveSprite;
struct ItemData;
struct ListMenuEntry;

// The pages of the shop, one per state.
enum class ShopState : std::int32_t {
    Closed = -1,
    Command = 0,
    Buy = 1,
    Sell = 2,
    ShardelExchange = 3,
    Equip = 4,
    Quartz = 5,
    QuartzForShardel = 6,
    MasterQuartzShop = 7,
    SlotUpgrade = 8,
    LumicoreShop = 9,
    Trade = 10,
    Inn = 11,
    TabbedTrade = 12,
    PlainTrade = 14,
    MedalShop = 16,
    MedalExchange = 17,
    BreakDown = 18,
};

class ShopMenuScreen : public ShopMenu {
public:
    static constexpr std::uint32_t kCommandCount = 17;
    static constexpr std::uint32_t kCommandSlots = 7;
    static constexpr std::uint16_t kCloseCommand = 4;
    static constexpr std::uint16_t kNoItem = 9999;
    // Shop-kind flags.
    static constexpr std::uint16_t kExchangeKind = 0x1;
    static constexpr std::uint16_t kBargainKind = 0x2;
    static constexpr std::uint16_t kHeldMaterialKind = 0x8;
    static constexpr std::uint16_t kCharacterKind = 0x10;
    // Item flags.
    static constexpr std::uint32_t kHiddenItem = 0x800;
    static constexpr std::uint32_t kSellable = 0x8000;
    static constexpr std::uint32_t kLimitedHolding = 0x4000000;
    static constexpr std::uint32_t kOneTime = 0x8000000;
    // List entry marks.
    static constexpr std::uint32_t kGreyed = 0x3;
    static constexpr std::uint32_t kOwned = 0x10000000;
    static constexpr std::uint32_t kMoneyCap = 9999999;

    ShopMenuScreen();
    ~ShopMenuScreen() override;
    ShopMenuScreen(const ShopMenuScreen&) = delete;
    ShopMenuScreen& operator=(const ShopMenuScreen&) = delete;

    // ---- Opening and closing ----
    void createUI();
    void buildUI();
    void open(std::uint16_t shopId, std::int32_t placeId, float fadeTime) override;
    // Closes the open shop and gives the field back; nothing while closed.
    int close() override;
    int release() override;
    void buildCommandList();
    bool isShopOpen() const { return m_state != static_cast<std::int32_t>(ShopState::Closed); }
    // The shop's button test for a game or input action in mode 1 (press)
    // or 2 (repeat).
    bool isActionTriggered(std::int32_t action, std::uint32_t mode);
    // The same on a button already mapped: 20-23 read the right stick's
    // counters, the locked set yields nothing while the screen moves.
    bool isButtonTriggered(std::int32_t button, std::int32_t action, std::uint32_t mode);

    // ---- Pages ----
    void setState(std::int32_t state);
    void setState(ShopState state) { setState(static_cast<std::int32_t>(state)); }
    ShopState state() const { return static_cast<ShopState>(m_state); }
    void pointCursorAt(UIItem* item, float duration, float dx, float dy, std::int32_t curve);
    void lightCommand(UIItem* lit, UIItem* previous);
    void showCounter(UIItem_List* list, std::int32_t start, std::int32_t maximum);
    void hideCounter(UIItem_List* list);
    void beginTargetSelect();
    void endTargetSelect();
    // The equip offer's step, run in place of the page's handler while
    // m_targetStep is not 0.
    void updateTargetSelect();
    // The slot the bought item goes into on the character: its category's,
    // and for an accessory the one of slots 3 and 4 the rules pick.
    std::uint32_t offerSlotFor(std::uint16_t character, const ItemData& row) const;
    void playOpenAnimation(float fadeTime);

    // ---- Goods lists ----
    void buildItemList(std::int32_t kind, bool keepCursor);
    void buildTradeTabs();
    // 0x10000000 for master quartz and Lumicore covers the party holds.
    static std::uint32_t ownedMark(const ItemData* row, const KX3App::ItemListEntry* held, std::uint32_t heldCount);

    // ---- Price, stock and quantity ----
    std::uint32_t vuveUnitPrice(const ItemData& row) const;
    std::uint32_t medalUnitPrice(const ItemData& row) const;
    static std::uint32_t saleUnitValue(const ItemData& row);
    std::uint32_t rate() const;
    void markUnavailableEntries(UIItem_List* list, bool checkBargain, bool payInMedals);
    void refreshMasterQuartzList(UIItem_List* list);
    void refreshQuartzList(UIItem_List* list);
    void refreshTradeList(UIItem_List* list, bool checkLimits);
    std::uint32_t getMaxBuyQuantity(std::uint16_t itemId) const;
    std::uint32_t getMaxTradeQuantity(std::uint16_t tradeId) const;
    void consumeTradeMaterials(std::uint16_t tradeId, std::uint32_t times);
    void updateDetailWindow(UIItem_List* list, UIItem* restore);
    bool isCharacterAvailable(std::uint16_t id) const;
    // Whether the party may not take one more: the stack is full, or a
    // limited item is worn or held past its allowance.
    bool isPossessionBlocked(const ItemData& row, bool allowNone) const;
    // A purchase's or a sale's question from its table text: the name, the
    // quantity and the total, which language 1 reads as total, quantity,
    // name.
    static void formatChoice(BoundedTextBase& out, const char* format, const char* name, std::uint32_t quantity,
                             std::uint32_t total, std::int32_t language);

    // ---- Frame ----
    void update(float dt) override;
    void updateCommandList();
    void updateHelpText();
    void scrollTargetList();
    void render() override;
    void render3D() override;
    Progress getProgress() const override;

    // ---- Buying and selling ----
    void updateBuy();
    void updateCharacterBuy();
    void updateBargainBuy();
    void updateMasterQuartzShop();
    void updateMedalShop();
    void updateSell();
    // ---- Trading and breaking down ----
    // States 10, 12 and 14: materials (and with payVuve the row's money)
    // for the row's result, a worn base item used where the party holds
    // none.
    void updateTrade(bool payVuve);
    // State 18: the party's item for the row's yield.
    void updateBreakDown();
    // The counter's maximum for breaking down the item: the held count,
    // bounded by the room each yield leaves; 0 without a row or room.
    std::uint32_t getMaxBreakDownQuantity(std::uint16_t itemId) const;
    // The mission counters a trade advances: by its first material's
    // category, and the twelve-step upgrades' count with its achievement.
    void advanceTradeMissions(const TradeTable::TradeData& trade);

    // ---- Exchanges ----
    // State 3: Shardel for Vuve, every kind in the exchange window with the
    // shop kind's exchange flag, else the last kind in the second window.
    void updateShardelExchange();
    // State 17: Vuve for casino medals in the second window.
    void updateMedalExchange();
    // State 6: a quartz made for its Shardel cost.
    void updateQuartzForShardel();
    // The exchange windows set for the page: the shop's rates, the second
    // window's direction and maximum, the entry step.
    void prepareExchange(bool medals);
    // Holds the Shardel amounts to what the money's room below its cap buys.
    void boundShardelSale();

    // State 8: a board slot of the character shown raised a level for its
    // Shardel cost, the EP of the new level added up to the maximum.
    void updateSlotUpgrade(float dt);
    // The party member after (or before) the one given; the first for one
    // not in the party, -1 for an empty party.
    std::int16_t nextPartyMember(std::int16_t from, bool back) const;
    // The Shardel cost of the slot's level; false without a cost row.
    bool slotUpgradeCost(std::uint16_t character, std::uint32_t slot, std::uint16_t level, std::uint16_t out[8]) const;

    // The list pages whose own handlers are the trades', exchanges' and
    // inn's: the list moves and cancel goes back to the command column.
    void updateListPage();
    // The inn (state 11): the question, the charge, the fade, the rest, the
    // jingle and the voice, back on the command list.
    void updateInn();
    // The title row's inn price, a signed field.
    std::int32_t innPrice() const;
    // The characters the rest restores (by the map and the story's flags),
    // the AP at capacity and the brave points.
    void restParty();

    // ---- Members ----
    Zizuz::PArray<std::uint16_t> m_commandList;
    const ShopTitleData* m_shopTitle = nullptr;
    const ShopGoodsData* m_shopGoods = nullptr;
    const ShopConvData* m_shopConv = nullptr;
    std::int32_t m_state = -1;
    std::uint32_t m_step = 0;
    std::int32_t m_detailShown = 0;
    std::int32_t m_targetStep = 0;
    // The equip offer's slot, and the character picked from the target list
    // in a character shop (-1 none).
    std::uint32_t m_offerSlot = 0;
    std::int16_t m_targetCharacter = -1;
    float m_blinkTime = 0.0f;
    float m_blinkLevel = 0.4f;
    UIItem* m_litCommand = nullptr;
    std::uint8_t m_inputLocked = 0;
    std::uint8_t m_isIngredient = 0;
    std::uint32_t m_commandCursor = 0;
    std::uint32_t m_savedCommandCursor = 0;
    std::uint32_t m_quantity = 0;
    std::uint32_t m_stickHold[4] = {};
    std::int16_t m_lastCharId = -1;
    std::int16_t m_tradeTarget = -1;
    ScriptScnThread m_scriptThread;
    // Set by the first update after an open: the 2D pass draws from then on.
    std::uint8_t m_firstUpdateDone = 0;
    std::int32_t m_missingText = -1;

    // ---- Widgets ----
    UIItem* m_uiRoot = nullptr;
    UIItem_Sprite* m_uiHeaderBar = nullptr;
    UIItem_Sprite* m_uiHeaderLine = nullptr;
    UIItem_Sprite* m_uiBackground = nullptr;
    UIItem_Effect* m_uiOpenEffect = nullptr;
    UIItem_VuveItemWindow* m_uiVuveWindow = nullptr;
    UIItem_ShopRecipe* m_uiRecipeWindow = nullptr;
    UIItem_Text* m_uiShopName = nullptr;
    UIItem_Text* m_uiHelpText = nullptr;
    UIItem_Text* m_uiGuideText = nullptr;
    UIItem_Text* m_uiMoneyText = nullptr;
    UIItem_WaveSprite* m_uiCursor = nullptr;
    UIItem_Sprite* m_uiDim = nullptr;
    UIItem_Counter* m_uiCounter = nullptr;
    UIItem_List* m_uiShopItemList = nullptr;
    UIItem_TgtList* m_uiTargetList = nullptr;
    UIItem* m_uiCommandPanel = nullptr;
    UIItem_Sprite* m_uiCommand[kCommandCount] = {};
    UIItem_Sprite* m_uiPageTitle[kCommandCount] = {};
    UIItem* m_uiBuyPage = nullptr;
    UIItem* m_uiSellPage = nullptr;
    UIItem_List* m_uiSellList = nullptr;
    UIItem* m_uiTradePage = nullptr;
    UIItem_List* m_uiShopItemListTrade = nullptr;
    UIItem_Trade* m_uiTradeWindow = nullptr;
    UIItem_Text* m_uiEmptyText = nullptr;
    UIItem* m_uiExchangePage = nullptr;
    UIItem_ExchangeWindow* m_uiExchangeWindow = nullptr;
    UIItem_ExchangeWindow2* m_uiExchangeWindow2 = nullptr;
    // The exchange windows' rates: the Vuve for one Shardel of kinds 0-7 at
    // 1-8.
    float m_exchangeRates[9] = {};
    // The board pages' character (-1 until the page picks the first party
    // member) and the slot under the cursor.
    std::int16_t m_lumicoreCharacter = -1;
    std::uint32_t m_slotCursor = 0;
    UIItem_Sprite2* m_uiBlack = nullptr;

    // The trade rows of the list shown, when the list holds trades.
    bool listHoldsTrades() const;
    // The item of the list's cursor entry (9999 without one).
    static std::uint16_t cursorItem(const UIItem_List* list);
    static const ListMenuEntry* cursorEntry(const UIItem_List* list);
    // The item's name ("" without a row or a name).
    static const char* itemName(const ItemData* row);

private:
    void leaveState(std::int32_t old);
    void enterState(std::int32_t next);
    void pageIn(UIItem* page);
    void pageOut(UIItem* page, bool autoHide);
    void titleIn(std::uint16_t command);
    void titleOut(std::uint16_t command);
    void refreshCursor();
    void showGoodsListOn(UIItem* page, float x, float y);
    void showBuyPage(std::uint16_t command, bool medals);
    void leaveBuyPage(std::uint16_t command);
    void showListPage(UIItem* page, UIItem_List* list, std::uint16_t command);
    // Moves the list's cursor by the four directions; true when a direction fired.
    bool moveListCursor(UIItem_List* list);
    // The step shared by the buy pages: decide, counter and confirmation.
    void runBuyStep(bool medals);
    void startPurchase(const ItemData& row, bool medals);
    void finishPurchase(const ItemData& row, bool medals);
    bool driveCounter(bool restricted);
    // The counter closed at its first value, the list's markers back.
    void closeCounter(UIItem_List* list);
    // Text 373 with the item's name, and the buzzer.
    void refuseHeldEnough(const ItemData& row);
    bool isOneTimeBought(const ItemData& row) const;
    void recordOneTime(const ItemData& row);
    void deleteWidgets();
    // The trade row of a list entry: by row id, or by result for a break-down.
    const TradeTable::TradeData* tradeOf(const ListMenuEntry* entry, bool byProduct) const;
    // Whether the party (or the list given) holds every material times over.
    bool holdsMaterials(const TradeTable::TradeData& trade, std::uint32_t times, const ItemList* list) const;
    void askTrade(std::int32_t id, const ItemData* result, std::uint32_t quantity);
    void completeTrade(const TradeTable::TradeData& trade, bool payVuve);
    void markersBack(UIItem_List* list);
    void askExchange(std::int32_t id, std::int64_t vuve, std::int64_t count);
    // The four directions to the exchange window (or the second one), the
    // pointing cursor after it; true when one fired.
    bool driveExchangeWindow(bool first);
    // The second window's step: cancel leaves the page (true), decide asks
    // the question with the Vuve amount and the count, or refuses with the
    // text when nothing is chosen; directions edit the amount.
    bool runSecondWindowStep(std::int32_t question, std::int32_t nothing);
    // The counter from 1 to the maximum, at step 1; its cancel (true when
    // taken) closes it and goes back to the list.
    void openQuantityCounter(UIItem_List* list, std::uint32_t maximum);
    bool cancelQuantityCounter(UIItem_List* list);
    void toggleTradeDetail();
    // The worn-item rule of a trade whose materials the inventory lacks:
    // 0 refused, 1 a character found or asked for, 2 refused silently.
    std::uint32_t findWornTradeTarget(const TradeTable::TradeData& trade, const ItemData& result);
    void tradeWithWornItem(const TradeTable::TradeData& trade, bool payVuve);
    void breakDown(const TradeTable::TradeData& trade, std::uint16_t itemId);
    void reportBreakDown(const TradeTable::TradeData& trade, const std::uint32_t* received);
    // canEquip's answer (0 for a locked slot); a refusal sounds and shows
    // its message.
    std::int32_t testEquip(std::uint16_t character, const ItemData& row, std::uint32_t slot);
    void putOn(std::uint16_t character, const ItemData& row, std::uint32_t slot, bool styleFallback);
    // A text of the text table; a missing one is empty, with one line for
    // it until another is missed.
    const char* tableText(std::int32_t id);
    void showText(std::int32_t id);
    void confirm(std::int32_t id, const ItemData& row, std::uint32_t quantity, std::uint32_t total);
    void playSe(std::uint16_t id) const;
    std::uint16_t commandUnderCursor() const;
    bool commandBlocked(std::uint16_t command) const;
    std::uint32_t money(bool medals) const;
    ItemManager* items() const;
    const ItemData* findItem(std::uint16_t id) const;
    // The party's full item list (inventory and everything worn).
    std::uint32_t heldItems(KX3App::ItemListEntry* out, std::uint32_t capacity) const;
    FieldMap* field() const;
};

// Whether a recipe takes the item (kind 48 recipes take every item) and
// whether the party holds every ingredient of it.
bool recipeUsesItem(const NoteCookTable::CookData& recipe, std::uint16_t itemId);
bool canMakeRecipe(const NoteCookTable::CookData& recipe, const ItemManager& items);
