// Mini-game 13 (id 113): the player and a partner each stop the needle of a
// dial and then a ring on the field; a scene script acts each outcome out,
// and the summed points go to the shared result screen with a best score,
// a reward rank and an offer to play again. The game borrows the two
// characters, the companion slot and the camera for its time.
#pragma once

#include <cstdint>

#include "game/camera_effects/camera_param.h"
#include "game/minigames/common/minigame_base.h"
#include "game/minigames/common/script_pair.h"
#include "game/minigames/mg13/mg13_data_table.h"
#include "game/minigames/mg13/mg13_state_stack.h"
#include "game/minigames/mg13/mg13_widgets.h"
#include "game/minigames/minigame_script_sides.h"

class BtlWinLink;
class CharWork;
class MiniGame13;
class ObjectWork;
struct TextureEntry;

namespace Mg13 {

// The main flow's states.
enum MainState : std::int32_t {
    kFadeIn,
    kFadeOutState,
    kSetup,
    kPlayerStart,
    kPlayerInput1,
    kPlayerInput1After,
    kPlayerInput2,
    kPlayerInput2After,
    kPartnerStart,
    kPartnerInput1,
    kPartnerInput1After,
    kPartnerInput2,
    kPartnerInput2After,
    kResultAction,
    kResult,
    kRetryMenu,
    kEnd,
    kMainStates
};

struct Work {
    Work();
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

    StateStack<Work> main;
    MiniGame13* game = nullptr;
    CameraParam savedCamera;
    bool cameraSaved = false;
    DataTable* table = nullptr;
    CharWork* player = nullptr;
    CharWork* partner = nullptr;
    std::uint16_t partnerId = 0;
    std::uint16_t savedCompanion = 0xFFFF;
    // The field's interaction switch as it was before load: while the game
    // runs the field offers no talk or look target (its marks would stand
    // over the two players through both turns).
    std::uint8_t savedNoInteraction = 0;
    ObjectWork* target = nullptr;
    ScriptPair script;
    TextureEntry* texture = nullptr;
    Roulette roulette;
    PowerRing ring;
    KeyHelp keyHelp;
    std::uint32_t playerResult = 0;
    std::uint32_t partnerResult = 0;
    std::uint32_t playerSavedFlags = 0;
    std::uint32_t partnerSavedFlags = 0;
    std::uint32_t playerEyewearAsset = 0;
    std::uint32_t partnerEyewearAsset = 0;
    // Whether putOnEyewear put the model on the character itself (one it
    // wore already is left on at release).
    bool playerEyewearWorn = false;
    bool partnerEyewearWorn = false;
    bool partnerCreated = false;
    bool loaded = false;
    // The victory link pair that poses the two at the result (owned).
    BtlWinLink* pairPose = nullptr;
    // Where the map's "MG13_STAGE" object moves the stage from the usual
    // spot of the pose (0 without one): the dial, the effects and the pose
    // move with it.
    float stageShift[3] = {};
};

// The stage's usual spot: where the pair poses at the result, facing 260
// degrees.
constexpr float kPairPoseAt[3] = {14.64f, -2.0f, 28.62f};
constexpr float kPairPoseFacing = 4.537856f;
constexpr const char* kStageObject = "MG13_STAGE";
constexpr const char* kTargetAsset = "O_F42EVT10";
constexpr const char* kTargetName = "MG13_SUIKA";
constexpr std::uint32_t kTargetFlags = 0x8001;

// The rank of a total in the result table (game 113, stage 0; 0 without one).
std::int32_t rankOfTotal(const MinigameResult* screen, std::int32_t total);
// The two turns' words as the result script reads them: every bit of either,
// the miss bit only when both missed.
std::uint32_t combinedResult(std::uint32_t player, std::uint32_t partner);

}  // namespace Mg13

class MiniGame13 : public MinigameBase, public MiniGame13Script {
public:
    static constexpr std::int32_t kGameId = 113;
    static constexpr const char* kScriptPath = "data/scripts/minigame/dat/mg13.dat";
    static constexpr std::uint32_t kBestScoreByte = 416;

    MiniGame13();
    ~MiniGame13() override;
    // load: the start argument is the partner's character id.
    void setUp(std::int32_t argument);
    std::int32_t stepScript(float dt) override;
    std::int32_t stepField(float dt) override;
    void draw();
    // The release, then the field restore unless the map is being left.
    bool release(bool leavingMap);
    void releaseGame();
    void restoreField();
    void putOnEyewear() override;
    void writeFrameState(FrameStateWriter& writer) const;

    // The stored best of the game (the record's 32-bit word at 416).
    static std::uint32_t storedBest();
    static void storeBest(std::uint32_t value);

    Mg13::Work* work = nullptr;
};

// Installs game 13's row (113) in the manager's table.
void installMiniGame13();
