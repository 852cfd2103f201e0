// Mini-game 11, the coaster ride: two party characters ride a car that the
// field's animated scene carries along a fixed route with the camera; the
// player shoots the targets the timelines bring into play, and the stars
// and the pass bit of work value 36 go back to the scene script. A plain
// class: the manager calls init, update, draw and end through its row.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"
#include "game/minigames/coaster/mg11_aim.h"
#include "game/minigames/coaster/mg11_score.h"
#include "game/minigames/coaster/mg11_targets.h"
#include "game/minigames/coaster/mg11_timeline.h"
#include "game/minigames/common/script_pair.h"

class CharWork;
class EffectPlayWork;
class FieldMap;
class FrameStateWriter;
class KX3App;
class KX3EffectData;
class MayaScene;
struct TextureEntry;
class UIItem;
class UIItem_List;
class UIItem_Sprite;
class UIItem_WaveSprite;

class MiniGame11 : public Mg11ScoreOwner, public Mg11TimelineOwner, public Mg11TargetOwner {
public:
    static constexpr std::int32_t kGameId = 111;
    static constexpr std::uint32_t kWork = 36;
    static constexpr std::uint32_t kPassBit = 0x2;
    static constexpr std::uint32_t kFailBit = 0x4;
    static constexpr std::uint32_t kPartnerRide = 0x8;
    static constexpr std::uint32_t kPerfectScoreBit = 0x4000000;
    static constexpr std::uint32_t kRepeatFireBit = 0x10000000;
    static constexpr std::uint32_t kShortTitle = 0x20000000;
    static constexpr std::uint16_t kEarlyPassScore = 12000;
    static constexpr std::int16_t kCarId = 4100;
    static constexpr std::int16_t kFirstTargetId = 4103;

    enum State : std::uint16_t {
        Opening = 0,
        Title = 1,
        Restart = 2,
        Countdown = 3,
        Ride = 4,
        StoppedEarly = 5,
        EarlyResult = 6,
        Arrival = 7,
        Result = 8,
        Closing = 9
    };
    // The script hooks.
    enum Hook : std::int32_t { PassHook = 0, FailHook = 1, SetUpHook = 2, HelpHook = 3, GargoyleHook = 4 };

    MiniGame11() = default;
    ~MiniGame11() override;
    MiniGame11(const MiniGame11&) = delete;
    MiniGame11& operator=(const MiniGame11&) = delete;

    // The set-up with the character id of seat 2 (minigame11_setup.cpp).
    void init(std::int32_t argument);
    // One frame; 0 once the closing is done (the manager then ends the game).
    std::int32_t update(float dt);
    void draw();
    // Everything the set-up made let go (any state).
    void end();
    // Puts the ride back to its start: the scene held at its first frame
    // with the car and the camera on it, the riders seated, the targets,
    // aim, score and timelines reset.
    void resetRide();
    void startScriptHook(std::int32_t kind) override;
    // A sound at the object (attached), or at the car without one.
    void playSeAt(std::uint16_t id, float fadeIn, ObjectBase* object) override;
    // The camera at the platform preset of the result; true once its eye
    // is there.
    bool placeEndCamera();
    // The result screen of state 8 (minigame11_draw.cpp); false once done.
    bool updateResult(float dt);
    // Work 36 with the seat-2 bit of the result hooks.
    std::uint32_t hookFlags() const;
    // The final score is above the main timeline's last pass score.
    bool passed() const;
    void writeFrameState(FrameStateWriter& writer) const;
    // The state changed, its time from 0.
    void setState(State next);

    // Mg11ScoreOwner
    bool confirmPressed() override;
    void playSe(std::uint16_t id) override;
    void fadeStarsIn(float seconds) override;
    // Mg11TimelineOwner
    float rideTime() const override { return stateTime; }
    std::uint32_t rideWork() const override;
    std::int16_t seatCharaId(std::int32_t seat) const override;
    const Mg11DataTable* table() const override { return dataTable; }
    bool activateTarget(std::int32_t index, float appearTime, float leaveTime) override;
    bool isGargoyle(std::int32_t index) const override;
    void playVoice(std::int16_t voiceId, std::int16_t charaId) override;
    bool openMapObject(const char* name, float speed) override;
    void resetMapObject(const char* name) override;
    void playSeAtCar(std::uint16_t id, float fadeIn) override { playSeAt(id, fadeIn, nullptr); }
    void stopSe(std::uint16_t id, float fadeOut) override;
    void moveScenePlaySpeed(float speed, float seconds) override;
    float lastPlaySpeed() const override { return m_lastPlaySpeed; }
    std::int32_t startScreenEffect(const char* file, float x, float y, float scale) override;
    bool isEffectPlaying(std::int32_t work) const override;
    void stopEffect(std::int32_t work) override;
    // Mg11TargetOwner
    std::int16_t fireMode() const override { return m_fireMode; }
    bool scriptBusy() const override { return m_scriptBusy; }
    void endRideEarly() override;
    Mg11Score& score() override { return m_score; }
    KX3EffectData* effectFile(std::int32_t index) const override;
    KX3CameraMngr* camera() const override;
    std::uint32_t randomNumber() override;

    // The field's scene player the ride uses (player 0).
    MayaScene* scene() const;
    // The title, HUD and result widgets on the HUD texture (the set-up's
    // step; a screen's picture is taken of them alone).
    void createWidgets();

    std::uint16_t state = Opening;
    std::int16_t m_fireMode = 0;
    float stateTime = 0.0f;
    FieldMap* field = nullptr;
    KX3App* app = nullptr;
    std::int16_t riderIds[3] = {};
    CharWork* riders[3] = {};
    CharWork* car = nullptr;
    Zizuz::PArray<CharWork*> targetCharas;
    Mg11Score m_score{this};
    Mg11Aim aim{this};
    Mg11TargetList targets{this};
    Mg11Timeline mainTimeline{this};
    Mg11Timeline eventTimeline{this};
    bool waiting = false;
    bool m_scriptBusy = false;
    TextureEntry* hudTextureEntry = nullptr;
    Zizuz::PArray<const MG11Chara*> charaRows;
    ScriptPair script;
    float m_lastPlaySpeed = 0.0f;
    LerpedValue<float> pauseDim;
    LerpedValue<float> pauseLabel;
    Zizuz::PRendering::PTexture2D* hudTexture = nullptr;
    UIItem_WaveSprite* handCursor = nullptr;
    UIItem* titleRoot = nullptr;
    UIItem_List* titleMenu = nullptr;
    UIItem_Sprite* titleLogo = nullptr;
    UIItem_Sprite* hudSprites[3] = {};
    UIItem_Sprite* resultPanel = nullptr;
    UIItem_Sprite* resultLabels[5] = {};
    UIItem_Sprite* darkStars[3] = {};
    UIItem_Sprite* litStars[3] = {};
    UIItem_Sprite* currentStars[3] = {};
    KX3EffectData* effects[Mg11Effect::Count] = {};
    EffectPlayWork* screenEffect = nullptr;
    Mg11DataTable* dataTable = nullptr;
    // The finish effects the timelines wait on, by the index they were
    // given; kNoScreenEffect for a file that is not loaded (nothing plays).
    EffectPlayWork* timelineEffects[2] = {};
    static constexpr std::int32_t kNoScreenEffect = 2;
    // The result's panel has faded in; one value for every coaster game.
    static bool panelShown;

private:
    std::int32_t waitStep();
    void pause();
    void resume();
    void updateTitle(float dt);
    void updateRide(float dt);
    void startRide();
    void stepOpening(bool restart);
    // The scene stopped and let go and the bonuses added, once; true when
    // either happened now.
    bool stopRideScene(float fadeTime);
    void stopRideEffects();
    void arrive();
    void showEarlyResult();
    void askRetry();
    void prepareField();
    void createRiders();
    void createCar();
    void createTargets();
    void releaseWidgets();
    void holdTargets(bool hold);
    void playScreenEffect(std::int32_t file);
    bool fadingOut(std::uint32_t channel) const;
    void drawScore();
    void drawPause();
};

void installMiniGame11();
