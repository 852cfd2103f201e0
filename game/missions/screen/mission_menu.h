// The mission screen: two pages (active and finished missions), each a frame
// with a tab bar and one mission list per tab, a header band with the title
// and the help text, the wave cursor and row highlight, two command texts
// with the party's point counter, the button prompt, the detail panel and
// the reward effects. The field's extra-screen set makes it (kind 4) through
// the maker the start-up installs, opens it, steps and draws it, and deletes
// it when it closes.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/camp/field_menus.h"
#include "game/missions/screen/mission_screen_text.h"
#include "game/script/script_thread.h"

class EffectPlayWork;
struct TextureEntry;
class UIItem;
class UIItem_Effect;
class UIItem_Frame;
class UIItem_LineMulti;
class UIItem_MissionInfo;
class UIItem_MissionInput;
class UIItem_MissionList;
class UIItem_Num;
class UIItem_Sprite;
class UIItem_Text;
class UIItem_WaveSprite;
class UI_TabMgr;

namespace Zizuz::PRendering {
class PTexture2D;
}

class MissionMenu : public MissionScreenBase {
public:
    static constexpr std::int32_t kClosed = 7;
    static constexpr std::int32_t kOpening = 1;
    static constexpr std::int32_t kBrowsing = 2;
    static constexpr std::int32_t kReading = 3;
    static constexpr std::int32_t kReceiving = 4;
    static constexpr std::int32_t kClosing = 6;
    static constexpr std::int32_t kSortChoice = 8;
    static constexpr std::int32_t kRefreshing = 9;
    static constexpr std::int32_t kReceiveAll = 10;
    static constexpr std::int32_t kReceivingAll = 11;
    static constexpr std::uint32_t kListCount = 4;
    // Set when a reward taught new arts: browsing runs the tutorial hook.
    static constexpr std::uint16_t kTutorialFlag = 29354;
    // Drawn items at most: the layout's 31 widgets with room to spare.
    static constexpr std::uint32_t kDrawListCapacity = 40;

    MissionMenu();
    ~MissionMenu() override;
    MissionMenu(const MissionMenu&) = delete;
    MissionMenu& operator=(const MissionMenu&) = delete;

    // Builds and opens the screen: with the wipe the field menu begins and
    // the wipe effect plays; from a menu it opens to receive everything.
    // True when it opened; a widget that cannot be made leaves it closed.
    bool open(bool withWipe, bool fromMenu);
    void release();
    // The screen image released, the backdrop stopped, the script thread
    // finished; closed.
    void resetScreen();
    void stopWipe();
    void stopRewardEffects();
    bool isOpen() const { return state != kClosed; }
    void drawOverlay();

    // The per-frame control: input, the reading and receiving sequences,
    // the refreshes.
    void update(float dt) override;
    // Shows or hides the detail panel for the row under the cursor, or for
    // the receive entry when receiving.
    void showInfo(bool visible, bool receiving);
    void refreshTabs();
    void placeCursor(float time, bool always);
    // The receive queue rebuilt from the completed missions; whether the
    // mission under the cursor is completed.
    struct Receivable {
        bool current = false;
        bool waiting = false;
    };
    Receivable checkReceivable();
    void startReceiveEffect();
    void finishReceiveEffects();

    // The extra-screen set's side.
    bool openScreen(bool withWipe, bool fromMenu) override { return open(withWipe, fromMenu); }
    bool isScreenOpen() const override { return isOpen(); }
    void drawScreen() override { drawOverlay(); }
    std::int32_t getScreenState() const override { return state; }
    std::int32_t getCurrentList() const override { return currentList; }
    int close() override;

    UIItem_MissionList* currentListItem() const {
        return currentList >= 0 && currentList < 4 ? lists[currentList] : nullptr;
    }
    // The "[%3d/%3d]" counter of the current list.
    void formatCounter(char* out, std::uint32_t size) const;

    std::int32_t state = kClosed;
    std::int32_t previousState = kClosed;
    UIItem* drawList[kDrawListCapacity] = {};
    std::uint32_t drawCount = 0;
    std::int16_t currentList = 0;
    float dimValue = 0.0f;
    float blinkTime = 0.0f;
    float inputTime = 0.0f;
    float openTime = 0.0f;
    std::uint16_t receiveIndex = 0;
    std::uint8_t limitedEnabled = 1;
    std::uint8_t historyView = 0;
    std::uint8_t openedWithWipe = 0;
    std::uint8_t openedFromMenu = 0;
    std::int16_t rewardStage = -1;
    std::uint32_t openCounter = 0;
    std::int32_t scriptBusy = 0;
    TextureEntry* screenImage = nullptr;
    Zizuz::PRendering::PTexture2D* screenTexture = nullptr;
    EffectPlayWork* wipeEffect = nullptr;
    ScriptScnThread scriptThread;

    // The layout's widgets.
    UIItem_LineMulti* headerBand = nullptr;
    UIItem_Text* title = nullptr;
    UIItem_WaveSprite* waveCursor = nullptr;
    UIItem_Sprite* rowHighlight = nullptr;
    UIItem_Sprite* frozenField = nullptr;
    UIItem_Text* helpText = nullptr;
    UIItem_Sprite* bandStrips[2] = {};
    UIItem_Sprite* bottomPlate = nullptr;
    UIItem_Text* bottomTextA = nullptr;
    UIItem_Text* bottomTextB = nullptr;
    UIItem_MissionInput* buttonPrompt = nullptr;
    UIItem_Sprite* counterPlate = nullptr;
    UIItem_Num* rewardNumber = nullptr;
    UIItem_Effect* backdropEffect = nullptr;
    UIItem_Sprite* tabNewMarks[2] = {};
    UIItem_Frame* pageFrames[2] = {};
    UI_TabMgr* tabBars[2] = {};
    UIItem_MissionList* lists[kListCount] = {};
    UIItem_Sprite* blackCover = nullptr;
    UIItem_Effect* itemEffects[3] = {};
    UIItem_MissionInfo* detailPanel = nullptr;
    UIItem_Effect* clearEffect = nullptr;

    // Completed entries as UIItem_MissionList::collectCompleted packs them.
    Zizuz::PArray<std::uint64_t> pendingRewards;
    // The entries whose rewards are being given, in order.
    struct ReceiveEntry {
        std::int16_t list = 0;
        std::int16_t row = 0;
        std::uint16_t id = 0;
    };
    Zizuz::PArray<ReceiveEntry> receiveQueue;
    // The texts the screen missed, each reported once.
    MissionScreenText::MissedText missedText;

private:
    // Every widget of the layout made, in its order; false when one could
    // not be.
    bool createWidgets();
    void buildDrawList();
    void appendDrawn(UIItem* item);
    // Rows filled and the cursor clamped after the lists were rebuilt.
    void refillLists();
    void deleteWidgets();
    // The states' steps (mission_menu_update.cpp).
    void updateBrowsing();
    void updateReading();
    void updateReceiving(bool all);
    void updateClosing();
    void updateRefreshing();
    void updateReceiveAllStart();
    void refuse(std::int32_t text);
    void beginReceiving(bool wholeQueue, std::int32_t nextState);
    void giveRewards(const ReceiveEntry& entry);
    void markReceived();
    void changeList(std::int16_t list, bool toggleHistory);
    void fillQueueFromList(std::int16_t list);
    bool inputReady() const;
};
