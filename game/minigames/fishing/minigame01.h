// The fishing game (game 101): the fisher casts from a stand point, a fish is
// picked from the spot's list, the player strikes on a turning wheel, fights
// the hooked fish on the reel in an underwater view, and a landed fish is
// shown, recorded and rewarded. A plain class the manager calls directly;
// its rules are in fishing_rules.cpp, its records in fishing_records.cpp,
// its HUD in fishing_hud.cpp and its view in fishing_view.cpp.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/camera_effects/camera_param.h"
#include "game/minigames/tables/fish_data_table.h"
#include "game/tables/notebook_collection_tables.h"

class CharWork;
class CustomSprite;
class FieldMap;
class FrameStateWriter;
class KX3App;
class KX3EffectData;
class ObjectBase;
class UIItem;
class UIItem_Sprite;
struct MinigameStartValues;
struct TextureEntry;

namespace Zizuz {
namespace PRendering {
class PRenderTarget;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

class MiniGame01 : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint16_t kDefaultRod = 336;
    static constexpr std::uint16_t kBait = 335;
    static constexpr std::uint16_t kFirstRodPart = 3380;
    static constexpr std::uint32_t kRodPartKinds = 12;
    static constexpr std::uint16_t kFishRecords = 48;
    static constexpr std::uint16_t kSpecialFish = 30;
    static constexpr std::uint16_t kReelSe = 35772;
    static constexpr std::uint32_t kSpriteSlots = 15;
    static constexpr std::uint32_t kSectors = 4;
    static constexpr std::uint32_t kEffects = 4;
    // The effect slots, in the order they are loaded.
    enum EffectSlot : std::uint32_t { kRestSpray, kLandingSplash, kCatchSplash, kPullSpray };
    // The sprite slots (7 is never made).
    enum SpriteSlot : std::uint32_t {
        kWheelRim, kFightBackdrop, kFishStateFrame, kFishStatePicture, kReelButton, kWheelHub, kStrikePrompt,
        kUnusedSlot, kBannerGrade3, kBannerGrade1, kBannerGrade2, kBannerMiss, kBannerTimeout, kTutorialPage1,
        kTutorialPage2
    };
    // The fight's outcomes.
    static constexpr std::int32_t kFighting = 0;
    static constexpr std::int32_t kLanded = 1;
    static constexpr std::int32_t kEscaped = 2;
    // The state the set-up goes to when the game cannot be played.
    static constexpr std::int32_t kRestoreState = 36;

    MiniGame01() = default;
    MiniGame01(const MiniGame01&) = delete;
    MiniGame01& operator=(const MiniGame01&) = delete;
    ~MiniGame01();

    // ---- Lifecycle (minigame01.cpp) ----
    std::int32_t init(std::uint16_t spotId);
    void setStandPoint(float x, float y, float z, float yawDegrees);
    // 1 while running, 0 from state 37.
    std::int32_t step(float dt);
    std::int32_t release();
    void writeFrameState(FrameStateWriter& writer) const;

    // ---- States (minigame01_states.cpp) ----
    void runState(float dt);
    void setUp();
    void putViewAway();
    void restoreField();
    void wait(float seconds);
    void updateCamera();
    void showMessage(std::uint16_t text);

    // ---- Rules (fishing_rules.cpp) ----
    void PickUpFish();
    void setupFish();
    void buildWheelSectors();
    void turnWheel(float dt);
    // The strike state's step: the next state, or -1 to stay.
    std::int32_t strike(float dt);
    std::int32_t updateFight(float dt);
    void turnFish(float dt);
    void placeFishInView();
    void swimOff(float dt);
    // The rod part of kind k when its item is held, else null.
    const FishDataTable::RodParts* heldPart(std::uint32_t kind) const;
    float fishParam(std::uint32_t n) const;
    float strikeTimeLimit() const;
    std::int32_t fishClass() const;

    // ---- Records and rewards (fishing_records.cpp) ----
    void recordCatch(std::int32_t result);
    void giveReward();
    void playFishVoice(std::uint16_t chrId, std::uint16_t situation);
    std::uint16_t resultVoiceSituation() const;

    // ---- HUD and view (fishing_hud.cpp, fishing_view.cpp) ----
    void buildUi();
    void buildWheelSector(float angle, std::uint16_t index, CustomSprite* sprite);
    void draw();
    void drawGauges();
    void drawDistance();
    void drawPullMarker();
    void drawResultPanel();
    std::int32_t renderView();
    // The fishing line from the fish's node to the rod's.
    void drawLine(const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to);
    void showFishStateCell(bool pulling);

    // Resources.
    Zizuz::PRendering::PTexture2D* atlasTexture = nullptr;
    Zizuz::PRendering::PTexture2D* tutorialTexture1 = nullptr;
    Zizuz::PRendering::PTexture2D* tutorialTexture2 = nullptr;
    std::uint32_t assetGroups[3] = {};
    UIItem* rootItem = nullptr;
    UIItem* strikeLayer = nullptr;
    UIItem* fightLayer = nullptr;
    UIItem* resultLayer = nullptr;
    UIItem* resultLayer2 = nullptr;
    UIItem_Sprite* uiSprites[kSpriteSlots] = {};
    CustomSprite* wheelSectors[kSectors] = {};
    FishDataTable* table = nullptr;
    CharWork* fisher = nullptr;
    CharWork* hiddenMount = nullptr;
    std::uint16_t fisherCharId = 0;
    CharWork* fish = nullptr;
    ObjectBase* rodObject = nullptr;
    const FishPointDataTable::FishPointData* pointRow = nullptr;
    std::uint8_t* pointRecord = nullptr;
    const FishDataTable::RodBase* rod = nullptr;
    const FishDataTable::RodParts* rodParts[kRodPartKinds] = {};
    NoteFishTable::FishData* fishRow = nullptr;
    KX3EffectData* effects[kEffects] = {};

    // Fight state.
    float reelSpeed = 0.0f;
    float progress = 0.0f;
    float maxProgress = 0.0f;
    std::uint16_t dangerCounter = 0;
    std::uint16_t reelSoundToggle = 0;
    std::uint16_t strikeGrade = 0;
    std::uint16_t fishMode = 0;
    float modeTimer = 0.0f;
    float tension = 0.0f;
    float maxTension = 0.0f;
    float tensionRatio = 0.0f;
    float tensionRateResting = 0.0f;
    float tensionRatePulling = 0.0f;
    float holdTime = 0.0f;
    float releaseTime = 0.0f;
    float fishYawTarget = 0.0f;
    float reelEffectCooldown = 0.0f;
    float needleTimeBonus = 0.0f;
    float strikeTimeFactor = 0.0f;
    float reelPower = 0.0f;
    float slackTime = 0.0f;
    float escapeHintTime = 0.0f;

    // View, placement and flow.
    Zizuz::PRendering::PRenderTarget* viewTarget = nullptr;
    Zizuz::PRendering::PRenderTarget* viewDepthTarget = nullptr;
    CameraParam savedCamera;
    float standPosition[4] = {};
    float landingPoint[3] = {};
    std::int32_t caughtKinds = 0;
    std::int32_t sizeClass = 0;
    float fishSize = 0.0f;
    std::int32_t state = 0;
    float waitTime = 0.0f;
    std::uint8_t waitActive = 0;
    float standYaw = 0.0f;
    float needleAngle = 0.0f;
    float wheelAngle = 0.0f;
    float reelAngle = 0.0f;
    float sectorBuildAngle = 0.0f;
    float strikeElapsed = 0.0f;
    float sectorAngles[kSectors] = {};
    float shareSum = 0.0f;
    std::uint8_t wheelStopped = 0;
    std::uint8_t firstViewRender = 1;
    float tensionLimitTime = 0.0f;
    float vibrationTimer = 0.0f;
    float fightTime = 0.0f;
    std::uint8_t wheelRunning = 0;
    std::int32_t tensionPartCount = 0;
    std::int32_t progressPartCount = 0;
    std::uint8_t newRecord = 0;
    std::uint8_t savedModelOption = 0;
    std::uint8_t mountHidden = 0;
    std::uint8_t pullSoundPlayed = 0;

    // Ours: the entry of state 10 has run (its bait taken once); the
    // messages shown, for a replay's frame state.
    std::uint8_t baitTaken = 0;
    std::uint32_t messagesShown = 0;

private:
    // The line mesh of the fishing line, made at its first draw.
    CustomSprite* lineSprite = nullptr;
    // The tutorial pictures' entries, given back at the release.
    TextureEntry* m_tutorialEntries[2] = {};
};

// Installs the fishing game's row (101) in the manager's table.
void installMiniGame01();
