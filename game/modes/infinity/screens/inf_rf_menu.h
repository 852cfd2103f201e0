// The endless dungeon's reward menu: a full-screen list of upgrades and
// items bought with the reward currency. Items come at once; an upgrade
// plays a result presentation that a field function of its kind runs beside
// the menu, through the Infinity command's hand-shake (waitResultShown,
// waitResultClosed), after which its work value rises by one. Kind 3 of the
// field's extra screens.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/camp/field_menus.h"
#include "game/tables/inf_rf_table.h"

struct TextureEntry;
class UIItem;
class UIItem_Effect;
class UIItem_InfRFList;
class UIItem_LineMulti;
class UIItem_LineV;
class UIItem_Num;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIItem_Text;
class UIItem_WaveSprite;

class InfRFMenu : public ExtraScreenBase {
public:
    enum State : std::int32_t {
        kOpening = 0,
        kClosing = 1,
        kClosed = 2,
        kBrowse = 3,
        kItemBought = 4,
        kResultRunning = 5,
        kResultShown = 6,
        kReturning = 7,
        kWaitEvent = 8,
    };
    static constexpr std::uint32_t kPips = 8;
    static constexpr std::uint16_t kVoiceOwner = 7057;

    InfRFMenu() = default;
    ~InfRFMenu() override;
    InfRFMenu(const InfRFMenu&) = delete;
    InfRFMenu& operator=(const InfRFMenu&) = delete;

    // Always true.
    bool open();
    void update(float dt) override;
    void render() override;
    // Every widget unlinked and deleted, the textures released.
    void release();
    bool isOpen() const { return state != kClosed; }
    void releaseTextures();
    // The script's hand-shake with the result presentation: true while the
    // result is still coming, then while it is being closed.
    bool waitResultShown() override;
    bool waitResultClosed() override;

    // As the extra set drives its screens.
    void openScreen(bool) override { (void)open(); }
    void closeScreen() override { release(); }
    bool isScreenOpen(bool) const override { return isOpen(); }
    std::int32_t getScreenState() const override { return state; }
    // The result phase, the list's top and its cursor row, a byte each.
    std::int32_t getScreenCursor() const override;

    // ---- Layout (inf_rf_menu_layout.cpp) ----
    // The detail panel for the entry under the cursor; time 0 at once.
    void updateDetailPanel(float time);
    void updateLevelGauge(float dt);
    // Look -1: all three looks of the pip at the alpha at once; 1 empty,
    // 2 filled, 3 lit: the three fade out and the chosen one to the alpha.
    void setGaugePip(float alpha, std::uint32_t index, std::int32_t look);
    void setResultView(bool on);
    void moveCursorMarker(float time);
    void loadPicture();

    std::int32_t state = kClosed;
    bool dialogOpen = false;
    float timer = 0.0f;
    Zizuz::PArray<UIItem*> browseItems;
    Zizuz::PArray<UIItem*> resultItems;
    float slide = 0.0f;
    float pipScale = 0.0f;
    std::uint8_t pipPhase = 0;
    float fillTime = 0.0f;
    float blinkPhase = 0.0f;
    std::uint8_t resultPhase = 0;
    std::int16_t shownKind = 3;
    bool shownAtMax = false;
    bool skipResult = false;
    float pictureTime = 0.0f;
    std::int16_t shownPictureId = -1;
    UIItem_InfRFList* list = nullptr;
    TextureEntry* menuTexture = nullptr;
    TextureEntry* pictureTexture = nullptr;

    // The list view's widgets.
    UIItem_Sprite* background = nullptr;
    UIItem_Effect* campEffect = nullptr;
    UIItem_LineMulti* frameLine = nullptr;
    UIItem_Text* title = nullptr;
    UIItem_Sprite* currencyPanel = nullptr;
    UIItem_Num* currencyNumber = nullptr;
    UIItem_LineV* separator = nullptr;
    UIItem_Sprite* upperRule = nullptr;
    UIItem_Sprite* middleRule = nullptr;
    UIItem_Sprite* secondRule = nullptr;
    UIItem_Sprite* lowerRule = nullptr;
    UIItem_Text* nameText = nullptr;
    UIItem_Text* descriptionText = nullptr;
    UIItem_Sprite* headerBand = nullptr;
    UIItem_Sprite* valueBands[4] = {};
    UIItem_Sprite* headerLabel = nullptr;
    UIItem_Sprite* valueLabels[4] = {};
    UIItem_Sprite* ownedLabel = nullptr;
    UIItem_Sprite2* valueNameLabel = nullptr;
    UIItem_Sprite* stepHighlights[3] = {};
    UIItem_Effect* arrows[3] = {};
    UIItem_Sprite* emptyPips[kPips] = {};
    UIItem_Sprite* filledPips[kPips] = {};
    UIItem_Sprite* litPips[kPips] = {};
    UIItem_WaveSprite* hand = nullptr;
    float pipX[kPips] = {};
    // The result view's.
    UIItem_Sprite* blackOverlay = nullptr;
    UIItem_Sprite* resultBand = nullptr;
    UIItem_Sprite* upperEdge = nullptr;
    UIItem_Sprite* lowerEdge = nullptr;
    UIItem_Sprite* resultBanner = nullptr;
    UIItem_Sprite* resultEmptyPips[kPips] = {};
    UIItem_Sprite* resultFilledPips[kPips] = {};
    UIItem_Sprite* resultLitPips[kPips] = {};
    float resultPipX[kPips] = {};

private:
    // The look and alpha each list-view pip was last asked for (-2 none).
    std::int8_t pipLook[kPips] = {-2, -2, -2, -2, -2, -2, -2, -2};
    float pipAlpha[kPips] = {};

    // The catalogue row under the cursor; null for an empty list.
    const InfRFTable::InfRFData* cursorRow() const;
    void buildWidgets();
    void browse();
    void buy(const InfRFTable::InfRFData& row);
    void applyResult(const InfRFTable::InfRFData& row);
    void backToBrowse();
    // The completion message of the result, in the centred window.
    void showResultMessage(const InfRFTable::InfRFData& row);
    void drawValueTexts(const InfRFTable::InfRFData& row);
    void renderList();
    void renderResult();
};

// Kind 3 of the field's extra screens is the reward menu from start-up on.
void installInfinityScreens();
