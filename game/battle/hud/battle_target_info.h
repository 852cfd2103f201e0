// The target information window: what the player knows of a battle
// character. Its compact panel follows the target marker while a target is
// picked (name, the HP/EP/CP rows the pending action is about, an enemy's
// attack-attribute points or the pending element's efficacy); its analysis
// screen covers the field with the enemy's rotatable model picture over
// the captured, dimmed view and eight panels of level, HP, value, the
// description, Shardel and item drops and the attribute, element and
// ailment efficacies. What the party has not analysed shows as "?", what
// only a revealing quartz of the acting character uncovers in orange.
// It also keeps the quick display's timed showing of an analysed enemy.
#pragma once

#include <cstdint>

#include "game/battle/hud/model_image_renderer.h"
#include "game/draw/windows/text_window.h"
#include "game/missions/mons_data_info_manager.h"

class BattleCharWork;
class BattleProc;
class BattleTable;
class TargetInfoGauge;
class TargetInfoPoint;
class UIBtlNum;
class UIItem;
class UIItem_Frame;
class UIItem_Line;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIItem_Text;
class UIItem_WaveSprite;
class UIScript;
struct BattleUIData;
struct TextureEntry;

class BattleTargetInfo : public TextWindow {
public:
    // The window's faces.
    static constexpr std::int32_t kClosed = 0;
    static constexpr std::int32_t kSummary = 1;
    static constexpr std::int32_t kDetail = 2;
    static constexpr std::int32_t kBusy = 3;
    static constexpr float kShowTime = 1.5f;

    // revealBits of the enemy's notes.
    static constexpr std::uint8_t kRevealHp = 0x01;
    static constexpr std::uint8_t kRevealValue = 0x02;
    static constexpr std::uint8_t kRevealShardel = 0x04;
    static constexpr std::uint8_t kRevealDescription = 0x08;
    static constexpr std::uint8_t kRevealDropA = 0x10;
    static constexpr std::uint8_t kRevealDropB = 0x20;
    static constexpr std::uint8_t kRevealAttributes = 0x40;
    // The quartz effect that reveals everything of an enemy.
    static constexpr std::uint16_t kRevealEffect = 340;

    // Layout rows.
    static constexpr std::int32_t kNumberRow = 10332;
    static constexpr std::int32_t kGuideRuleRow = 10370;
    static constexpr std::int32_t kLevelLabelRow = 10421;
    static constexpr std::int32_t kHpLabelRow = 10422;
    static constexpr std::int32_t kSlashRow = 10423;
    static constexpr std::int32_t kEpLabelRow = 10424;
    static constexpr std::int32_t kCpLabelRow = 10425;
    static constexpr std::int32_t kAttributeLabelRow = 10427;
    static constexpr std::int32_t kElementLabelRow = 10430;
    static constexpr std::int32_t kPendingGaugeRow = 10431;
    static constexpr std::int32_t kCompactRuleRow = 10434;
    static constexpr std::int32_t kValueLabelRow = 10437;
    static constexpr std::int32_t kShardelLabelRow = 10438;
    static constexpr std::int32_t kDropLabelRow = 10439;
    static constexpr std::int32_t kAilmentLabelRow = 10440;
    static constexpr std::int32_t kBackdropRowA = 10441;
    static constexpr std::int32_t kBackdropRowB = 10442;
    static constexpr std::int32_t kFirstPanelRow = 10600;
    static constexpr std::int32_t kPanelRuleRow = 10608;
    static constexpr std::int32_t kCompactRow = 10609;
    // The battle image slot of the weakness plate (I_BTL040).
    static constexpr std::uint32_t kPlateImage = 31;

    static constexpr std::uint32_t kPanels = 8;
    static constexpr std::uint32_t kAttributes = 4;
    static constexpr std::uint32_t kElements = 7;
    static constexpr std::uint32_t kShardels = 8;
    static constexpr std::uint32_t kAilments = 16;

    static constexpr std::uint16_t kOpenSe = 35719;
    static constexpr std::uint16_t kCloseSe = 35720;
    static constexpr const char* kBackdropImage = "I_BTLINFOBACK";

    // Without a table the widgets stay empty and draw nothing.
    BattleTargetInfo();
    BattleTargetInfo(BattleProc* owner, const BattleTable* table, UIScript* ui);
    ~BattleTargetInfo() override;
    BattleTargetInfo(const BattleTargetInfo&) = delete;
    BattleTargetInfo& operator=(const BattleTargetInfo&) = delete;

    // Null or the same target: the previous target back and nothing more;
    // else the new one shown in the compact panel and null.
    BattleCharWork* setTarget(BattleCharWork* character, std::int32_t element);
    void openAnalysis(bool byCommand);
    void closeAnalysis();
    void closeCompact();
    // For script and battle commands: true while the screen they opened
    // should stay.
    bool toggleAnalysis(BattleCharWork* character);
    // The model picture's render, once a frame before the 2D pass.
    void renderModelView();
    // The captured field view and the dim images under the analysis screen.
    void drawBackdrop();

    void update(float dt) override;
    void drawBack() override;
    void drawText() override;
    void release() override;

    // ---- The player turn's names for the faces ----
    void openDetail(BattleCharWork* character);
    void closeDetail() { closeAnalysis(); }
    void closeSummary() { closeCompact(); }
    bool isAnalysisOpen() const { return state == kDetail || state == kBusy; }

    // ---- The panel while a target is aimed at ----
    void showPanel(BattleCharWork* character, std::int32_t element);
    void clearPanel();
    void openPanel() { panelOpen = 1; }
    bool isPanelShowing() const { return panelChar != nullptr && panelOpen != 0; }

    // ---- The quick display's timed showing of an analysed enemy ----
    // True while the character is shown; a request for another character
    // while one shows is kept for later (false). The request that finds the
    // character's showing over answers false once and clears it.
    bool show(BattleCharWork* character);
    bool isShowing() const { return shown != nullptr; }
    using TextWindow::close;
    void close() {
        shown = nullptr;
        done = nullptr;
        timer = 0.0f;
    }

    // The efficacy colour of element index 0..6 (white beyond).
    static Zizuz::Math::Vector4 elementColour(std::int32_t index);
    // The analysis screen's view pitch in degrees, kept in 10..40.
    static constexpr float kMinPitch = 10.0f;
    static constexpr float kMaxPitch = 40.0f;
    static constexpr float kInertiaDecay = 0.88f;
    // The compact panel's place for the target marker's screen point: right
    // of it and above it, kept inside the screen's 32-pixel border.
    static void placeAtMarker(float markerX, float markerY, float width, float height, float* x, float* y);
    // One frame of the view's turning by the right stick (x, y).
    void turnView(float stickX, float stickY);

    BattleCharWork* target = nullptr;
    std::int32_t element = 0;
    std::int32_t state = kClosed;
    ModelImageRenderer modelView;
    float viewPitch = 0.0f;
    float viewYaw = 0.0f;
    float viewRoll = 10.0f;
    float viewInertia[3] = {};
    MonsInfo infoEntry;
    std::uint8_t fullReveal = 0;
    std::uint8_t notEnemy = 0;
    std::uint8_t ready = 0;
    float readyDelay = -1.0f;
    TextureEntry* backdropTexture = nullptr;

    UIItem_Frame* panels[kPanels] = {};
    UIItem_Text* nameText = nullptr;
    UIItem_Sprite* levelLabel = nullptr;
    UIBtlNum* levelNumber = nullptr;
    UIItem_Line* panelRule = nullptr;
    // Rows 0 HP, 1 EP, 2 CP.
    UIItem_Sprite* rowLabels[3] = {};
    UIBtlNum* rowNumbers[3] = {};
    UIBtlNum* rowMaxNumbers[3] = {};
    UIItem_Sprite* rowSlashes[3] = {};
    UIItem_Sprite* valueLabel = nullptr;
    UIBtlNum* valueNumber = nullptr;
    UIItem_Sprite* attributeLabel = nullptr;
    TargetInfoPoint* attributePoints[kAttributes] = {};
    TargetInfoPoint* breakPoint = nullptr;
    UIItem_Sprite* elementLabel = nullptr;
    TargetInfoGauge* elementGauges[kElements] = {};
    TargetInfoGauge* pendingGauge = nullptr;
    UIItem_Sprite* weaknessPlate = nullptr;
    UIItem_Sprite* compactRule = nullptr;
    UIItem_Sprite* shardelLabel = nullptr;
    UIBtlNum* shardelNumbers[kShardels] = {};
    UIItem_Sprite* dropLabel = nullptr;
    UIItem_Sprite* ailmentLabel = nullptr;
    UIItem_Text* ailmentTexts[kAilments] = {};
    UIBtlNum* ailmentNumbers[kAilments] = {};
    UIItem_Sprite2* backdrops[2] = {};
    UIItem_Text* guideText = nullptr;
    UIItem_Text* closeGuideText = nullptr;
    UIItem_Line* guideRule = nullptr;
    UIItem_WaveSprite* pageIconWave = nullptr;
    std::uint8_t showPageIcons = 0;

    // The quick display's showing.
    BattleCharWork* shown = nullptr;
    BattleCharWork* done = nullptr;
    float timer = 0.0f;
    // The summary chooses a group of enemies (giant-robot battles).
    std::uint8_t groupSelection = 0;
    BattleCharWork* detailChar = nullptr;
    // The aimed character and the element of an action that shows it.
    BattleCharWork* panelChar = nullptr;
    std::int32_t panelElement = -1;
    std::uint8_t panelOpen = 0;
    std::uint8_t multi = 0;

private:
    void buildWidgets();
    void deleteWidgets();
    template <typename F>
    void forEachWidget(F&& visit);
    void openCompact();
    void layoutCompact();
    void placeCompact();
    void layoutAnalysis();
    void revealFor(const BattleCharWork* actor);
    void fillNumbers();
    void drawCompact();
    void drawAnalysis();
    void drawUnknown(float x, float y, float size, bool centred, const char* text) const;
    void fadeWidgets(float dt);
    bool isVardan() const;
    BattleCharWork* ownerOf(BattleCharWork* character) const;
    BattleCharWork* actingChar() const;
    std::uint32_t pendingKinds() const;
    bool revealed(std::uint8_t bit) const { return (infoEntry.analyzeBits & bit) != 0; }
    bool shows(std::uint8_t bit) const { return revealed(bit) || fullReveal != 0; }
    const BattleUIData* row(std::int32_t id) const;
    // The analysis screen's model: the target, or its owner for a part.
    CharWork* viewModel() const;
    void releaseBackdrop();

    BattleProc* m_owner = nullptr;
    const BattleTable* m_table = nullptr;
    UIScript* m_ui = nullptr;
    // The rows shown in the compact panel (bits 0x1 HP, 0x2 EP, 0x4 CP).
    std::uint32_t m_rowBits = 1;
};
