// The title screen of maps whose name begins with "title": the press-start
// layer, the main menu with the difficulty and special-map lists, the
// options, the carry-over of clear data into a new game, and the hand-over
// to the game (the system script's "startGame" or a map change).
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/title/field_screens.h"

class FieldMap;
class KX3App;
class SaveMenu;
struct TextureEntry;
class UIItem;
class UIItem_List;
class UIItem_Effect;
class UIItem_OptionMgr;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIItem_Text;
class UIItem_TitleItem;
class UIItem_WaveSprite;
namespace Zizuz::PRendering {
class PTexture2D;
}

class TitleScreen : public FieldScreenBase {
public:
    // States.
    static constexpr std::int32_t kClosed = -1;
    static constexpr std::int32_t kRestart = 1;
    static constexpr std::int32_t kPressStart = 2;
    static constexpr std::int32_t kMainMenu = 3;
    static constexpr std::int32_t kOptions = 4;
    static constexpr std::int32_t kCarryOver = 5;
    // Main-menu sub-states.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kClosing = 1;
    static constexpr std::int32_t kDifficulty = 2;
    static constexpr std::int32_t kSetUp = 4;
    static constexpr std::int32_t kIdleTimeOut = 5;
    static constexpr std::int32_t kSpecial = 7;
    // Pending actions.
    static constexpr std::int32_t kNoAction = -1;
    static constexpr std::int32_t kNewGame = 0;
    static constexpr std::int32_t kContinue = 1;
    static constexpr std::int32_t kMapE3500 = 10;
    static constexpr std::int32_t kMapE3600 = 11;
    static constexpr std::int32_t kMapX0000 = 12;

    static constexpr std::uint32_t kMainEntries = 6;
    static constexpr std::uint32_t kDifficultyEntries = 6;
    static constexpr std::uint32_t kSpecialEntries = 2;
    static constexpr std::uint32_t kItemCapacity = 48;
    // Sound effects.
    static constexpr std::uint16_t kSeDecide = 35002;
    static constexpr std::uint16_t kSeCancel = 35003;
    static constexpr std::uint16_t kSeRefused = 35004;
    static constexpr std::uint16_t kSeCursor = 35005;
    static constexpr std::uint16_t kSeAttention = 12105;
    static constexpr std::int32_t kTitleBgm = 5;
    // The cursor's offsets beside what it points at.
    static constexpr float kEntryCursorX = -88.0f;
    static constexpr float kEntryCursorY = 6.0f;

    struct EntryList {
        std::uint32_t count = 0;
        std::uint16_t entries[kMainEntries] = {};
    };

    explicit TitleScreen(FieldMap* field);
    ~TitleScreen() override;
    TitleScreen(const TitleScreen&) = delete;
    TitleScreen& operator=(const TitleScreen&) = delete;

    // ---- What the field map calls ----
    int init();
    void start() override;
    void update(float dt) override;
    void render() override;
    int exit();
    int setup() override { return init(); }
    int close() override { return exit(); }
    // The menu's state and step, the sub-state with its dialog step in the
    // high half, and the pending action.
    Progress getProgress() const override {
        return {state, step, subState | static_cast<std::int32_t>(static_cast<std::uint32_t>(dialogStep) << 16),
                pendingAction};
    }

    // ---- Flow ----
    void setMenuState(std::int32_t kind);
    void runPendingAction();
    // The save menu's completion of a load.
    void onLoadFinished(bool success);
    static bool isAnyButtonPressed(KX3App& app);

    // ---- Widgets and animations ----
    void build();
    void releaseUI();
    void updateItems(float dt);
    void layoutEntries();
    bool isAnimating() const;
    void moveCursorTo(const UIItem* item, float dx, float dy, float time, std::int32_t curve);
    void highlightEntry(UIItem_TitleItem* const* list, std::uint32_t count, std::int32_t index);
    void playIntro();
    void startPressStartFadeIn();
    void showMenuPanel();
    void fadeInCover();
    void showDifficultyPanel();
    void hideDifficultyPanel();
    void showMainListFromDifficulty();
    void showSpecialPanel();
    void showMainListFromSpecial();
    void showMainList();
    void showCarryOverPanel();
    void hideCarryOverPanel();
    void showCarryOverHelp();
    std::int32_t updateCarryOverList();

    std::int32_t state = kClosed;
    std::int32_t mainCursor = 0;
    std::int32_t difficultyCursor = 2;
    std::int32_t specialCursor = 0;
    std::int32_t pendingAction = kNoAction;
    std::int32_t step = 0;
    std::int32_t dialogStep = 0;
    std::int32_t subState = kIdle;
    bool carryOver = false;
    float waitTimer = 0.0f;
    float idleTimer = 0.0f;
    bool openingPending = false;
    std::int32_t optionDialog = 0;
    EntryList mainList;
    EntryList difficultyList;
    EntryList specialList;
    // The animation state.
    float introCountdown = 0.0f;
    LerpedValue<float> pressStartAlpha;
    float stagger = 0.0f;
    TextureEntry* picture = nullptr;
    float pictureAlpha = 0.0f;
    // Whether the second design's images were taken.
    bool secondDesign = false;

    // The items in drawing and update order.
    UIItem* items[kItemCapacity] = {};
    std::uint32_t itemCount = 0;
    // The widgets.
    UIItem* root = nullptr;
    UIItem* pressStartLayer = nullptr;
    UIItem_Sprite* background = nullptr;
    UIItem_Sprite2* clouds1 = nullptr;
    UIItem_Sprite2* clouds2 = nullptr;
    UIItem_Sprite* artOverlay = nullptr;
    UIItem_Sprite* pressStartText = nullptr;
    UIItem_Sprite* pressStartGlow = nullptr;
    UIItem_Sprite* topBand = nullptr;
    UIItem_Sprite* bottomBand = nullptr;
    UIItem_Sprite2* pictureSprite = nullptr;
    UIItem_Sprite2* pictureDetail = nullptr;
    UIItem_Sprite2* frame = nullptr;
    UIItem_Sprite* menuBand = nullptr;
    // The effects the title plays in screen space; empty without their files.
    UIItem_Effect* titleEffect = nullptr;
    UIItem_Effect* menuEffect = nullptr;
    UIItem_WaveSprite* cursor = nullptr;
    UIItem_Sprite* cover = nullptr;
    UIItem_Sprite* sideArt = nullptr;
    UIItem_Sprite* headerArt = nullptr;
    UIItem* mainListItem = nullptr;
    UIItem* difficultyListItem = nullptr;
    UIItem* specialListItem = nullptr;
    UIItem_TitleItem* mainEntries[kMainEntries] = {};
    UIItem_TitleItem* difficultyEntries[kDifficultyEntries] = {};
    UIItem_TitleItem* specialEntries[kSpecialEntries] = {};
    UIItem_Sprite* dimOverlay = nullptr;
    UIItem* optionsLayer = nullptr;
    UIItem_OptionMgr* optionMgr = nullptr;
    UIItem_Text* optionHelp1 = nullptr;
    UIItem_Text* optionHelp2 = nullptr;
    UIItem* carryOverPanel = nullptr;
    UIItem_List* carryOverList = nullptr;
    UIItem_Sprite* helpBand = nullptr;
    UIItem_Text* helpText = nullptr;
    // The four textures: clouds, frame, menu atlas, art.
    TextureEntry* textures[4] = {};

private:
    KX3App* app() const;
    SaveMenu* saveMenu() const;
    void startTitle();
    void resetTitleState();
    void updateAlwaysOn(float dt);
    void updatePicture(float dt);
    void updatePressStart(float dt);
    void updateMainMenu(float dt);
    void updateDifficulty();
    void updateSetUp();
    void updateSpecial();
    void updateOptions();
    void updateCarryOver();
    void startSetUp();
    void giveUpCarryOver();
    void decideMainEntry();
    void addItem(UIItem* item);
    Zizuz::PRendering::PTexture2D* texture(std::uint32_t n) const;

    FieldMap* m_field;
};
