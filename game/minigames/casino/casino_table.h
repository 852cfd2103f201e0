// What the two casino tables share around their rules: the set-up and end
// of a table on the field (the application's mini-game flags, the two
// textures, the script pair, the dealer borrowed from the map with a popup
// window for its lines, the portrait), the front of the frame step (fades,
// the dealer's line closed by the player, the system message, the waits),
// the field's choice menu and the application's yes/no question, the medal
// counters with the HUD digits, and the portrait corner of the draw.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/minigames/casino/ui_casino_card.h"
#include "game/minigames/common/script_pair.h"

class CasinoDataTable;
class CharWork;
class PopupMsgWindow;
class UIItem;
class UIItem_3DChar;
class UIItem_Sprite;
struct TextureEntry;

class CasinoTable : public CasinoCardOwner {
public:
    using Texture = Zizuz::PRendering::PTexture2D;

    // setup's answer when the field has no free popup window.
    static constexpr std::int32_t kNoTalkWindow = 9;
    static constexpr std::uint32_t kScreenFlag = 0x20000;
    static constexpr std::uint16_t kBgm = 707;
    static constexpr std::uint32_t kHelpWork = 33;
    // The dealer's flag bits for the table's time.
    static constexpr std::uint32_t kDealerFlagsSet = 0x80 | 0x80000;
    static constexpr std::uint32_t kDealerFlagsClear = 0x10;
    // What a choice or question answers while it waits, and a cancel.
    static constexpr std::int32_t kWaiting = -2;
    static constexpr std::int32_t kCancelled = -1;
    // Sounds the tables share.
    static constexpr std::int32_t kSeDecide = 35002;
    static constexpr std::int32_t kSeCancel = 35003;
    static constexpr std::int32_t kSeCursor = 35005;
    static constexpr std::int32_t kSeClose = 35009;
    static constexpr std::int32_t kSeDeal = 12314;
    static constexpr std::int32_t kSeWin = 35925;
    static constexpr std::int32_t kSeLoss = 35926;
    static constexpr std::int32_t kSePush = 12103;
    static constexpr std::int32_t kSeShow = 12311;
    // Pad actions and game actions read by the tables.
    static constexpr std::uint32_t kPadInfo = 0;
    static constexpr std::uint32_t kPadCloseA = 1;
    static constexpr std::uint32_t kPadCloseB = 2;
    static constexpr std::uint32_t kPadUp = 12;
    static constexpr std::uint32_t kPadRight = 13;
    static constexpr std::uint32_t kPadDown = 14;
    static constexpr std::uint32_t kPadLeft = 15;
    static constexpr std::uint32_t kPressed = 1;
    static constexpr std::uint32_t kRepeat = 2;
    static constexpr std::int32_t kActionDecide = 1000;
    static constexpr std::int32_t kActionCancel = 1001;

    CasinoTable() = default;
    CasinoTable(const CasinoTable&) = delete;
    CasinoTable& operator=(const CasinoTable&) = delete;
    Texture* cardAtlas() const override { return cardTexture; }

    // The dealer's line of the situation in the talk window; a missing line
    // is logged and counts as closed, so that no wait for it holds the table.
    void speak(std::int32_t situation);
    // Plays a sound effect of the table.
    static void playSe(std::int32_t id);
    static bool padAction(std::uint32_t action, std::uint32_t mode);
    static bool gameAction(std::int32_t action);
    // A text of the application's text table ("" when it has none).
    static const char* appText(std::int32_t id);

    // The field's choice menu with entries {text id, value} at (-1, 675).
    void openChoice(const std::int32_t (*entries)[2], std::uint32_t count);
    // kWaiting until the menu is open and idle and answered; kCancelled on
    // the cancel action (tested first, sound 35003); else the chosen
    // entry's value. An answer closes the menu.
    std::int32_t pollChoice();
    // The application's yes/no question with a text of the text table.
    void askYesNo(std::int32_t textId);
    // kWaiting while it is open; 1 yes, 0 anything else.
    std::int32_t pollYesNo();

    // The item manager's medal count, and paying or collecting through it.
    static std::int32_t medalCount();
    static void payMedals(std::int32_t amount);
    static void collectMedals(std::int32_t amount);
    // Whether the three eased counters have arrived.
    bool countersAtRest() const;
    void updateCounters(float dt);
    // A number in the HUD's bitmap digits (grey when asked).
    void drawDigits(float x, float y, const char* format, std::int32_t value, bool grey) const;
    // The medal, payout and next-payout rows of the HUD (text 1285 for a
    // complete ladder) and the round number at its place.
    void drawCounters(float roundX, float roundY) const;
    // The portrait's frame, the portrait, the name plate and the dealer's
    // name, while root shows at all.
    void drawPortraitCorner(UIItem_Sprite* frame, UIItem_Sprite* plate) const;
    // A hint of the table at the place, size 42.
    void drawHint(std::int32_t id, float x, float y) const;
    // The application's message window and yes/no question over the
    // table's art (the field draws them only over its own layers).
    static void drawQuestion();

    UIItem_3DChar* portraitItem() const { return portraitView; }
    // Moves the sprite's texture origin by texels (a highlighted or lit
    // image beside the plain one, a banner's row).
    static void setTexelOffset(UIItem_Sprite* sprite, float du, float dv);
    // The cash state's paying and collecting, by its sub-step: a payout at
    // stake is collected after the collect line (collected set to 1), else a
    // stake still to pay is paid after the stake line, the counters running
    // to the new counts; false while that runs, true once nothing is at
    // stake nor to pay, for the table to go on.
    bool payOrCollect(std::int32_t collectLine, std::int32_t stakeLine, std::int32_t& collected);
    // The ladder's run forgotten: no wins, no lamps lit.
    template <class T, std::size_t N>
    void clearLadder(T (&history)[N]) {
        historyCount = 0;
        winLevel = 0;
        for (T& entry : history) {
            entry = 0;
        }
    }
    // Lamps lit: the history entries that are 1.
    template <class T, std::size_t N>
    static std::int32_t countLit(const T (&history)[N]) {
        std::int32_t lit = 0;
        for (const T entry : history) {
            lit += entry == 1 ? 1 : 0;
        }
        return lit;
    }
    // Null-safe widget helpers of the tables.
    template <class T>
    static void deleteItem(T*& item) {
        delete item;
        item = nullptr;
    }
    static void renderItem(UIItem* item);
    static void updateItem(UIItem* item, float dt);

    Texture* uiTexture = nullptr;
    Texture* cardTexture = nullptr;
    TextureEntry* assetHandles[2] = {};
    std::int32_t state = 0;
    std::int32_t prevState = 0;
    // The sub-step inside the state.
    std::int32_t stateStep = 0;
    std::int32_t messageDone = 0;
    float waitTime = 0.0f;
    std::uint8_t waitWidgets = 0;
    std::uint32_t historyCount = 0;
    std::uint32_t winLevel = 0;
    std::int32_t roundNumber = 0;
    LerpedValue<std::int32_t> medalCounter;
    LerpedValue<std::int16_t> payoutCounter;
    LerpedValue<std::int16_t> nextCounter;
    std::int16_t stakeToPay = 0;
    std::uint8_t greeted = 0;
    // Extra widgets updated and drawn in order.
    UIItem* widgets = nullptr;
    UIItem* root = nullptr;
    ScriptPair script;
    std::int16_t dealerId = 0;
    CharWork* dealer = nullptr;
    std::uint8_t dealerWasShown = 0;
    std::uint32_t savedDealerFlags = 0;
    PopupMsgWindow* talkWindow = nullptr;
    // The set-up reached its end; a table without it only ends.
    bool setUpDone = false;

protected:
    ~CasinoTable() = default;

    // Steps 1 and 2 of a set-up: the flags and the two textures.
    void beginSetup(const char* uiAsset, const char* cardAsset);
    // Steps 4 to 7 but the table: the script, the talk window, the dealer
    // and its portrait, the medal counter; kNoTalkWindow without a window.
    // The portrait and the line table are the table's from here on (freed
    // at once without a window).
    std::int32_t finishSetup(const char* scriptPath, std::int16_t dealerChrId, UIItem_3DChar* portrait,
                             CasinoDataTable* lines);
    // The end's shared part: the portrait, the textures, the dealer, the
    // field, the script and the flags.
    void endCommon();
    // The front of the frame step; true when the state handler may run.
    // busyWidgets tells whether the table's widgets hold the wait.
    bool frameFront(float dt, bool busyWidgets, bool* runStates);
    // A state change: the old one remembered, the sub-step cleared.
    void changeState(std::int32_t next);
    // Starts a function of the table's script with work 33 cleared.
    void runScript(const char* name);
    bool scriptRunning() const { return script.isRunning(); }
    // The mini-game's widgets, the three counters, the script and the
    // portrait for one frame.
    void updateShared(float dt);

    UIItem_3DChar* portraitView = nullptr;
    CasinoDataTable* lineTable = nullptr;
    std::uint8_t choiceOpen = 0;
    std::uint8_t questionOpen = 0;
    // The dealer was made for the table and is released at its end.
    std::uint8_t dealerCreated = 0;

private:
    void restoreDealer();
};
