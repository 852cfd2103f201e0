// Mini-game 07 (game id 107), the versus block puzzle: the player picks an
// opponent from the game's table and plays falling pairs against a CPU whose
// skill follows its row, or alone for score. The game owns both wells, its
// table, menu, script, textures and effects, and runs the flow from the
// title through the menus, matches, pause and result to its end.
#pragma once

#include <cstdint>

#include "game/minigames/common/minigame_base.h"
#include "game/minigames/common/script_pair.h"
#include "game/minigames/game07/mg07_board.h"
#include "game/minigames/game07/mg07_match.h"

class EffectPlayWork;
class KX3EffectData;
class MG07TableData;
class MiniGame07_Menu;
class MiniGameUIMgrBase;
struct TextureEntry;

enum class Mg07FlowState : std::int32_t {
    Title = 0,
    MainMenu,
    Playing,
    SoloResult,
    ResultWait,
    ResultClose,
    GameOver,
    Manual,
    OpponentSelect,
    CharacterSelect,
    MatchStart,
    AfterMatchMenu,
    ExitFade,
    ExitWait,
    WinScript,
    Paused,
    PauseManual,
    QuitFade,
    QuitWait,
};

class MiniGame07 : public MinigameBase, public Mg07Match {
public:
    static constexpr std::int32_t kGameId = 107;
    static constexpr std::int32_t kTextures = 7;
    static constexpr std::int32_t kEffects = 6;
    static constexpr std::uint32_t kOpponentWork = 32;
    static constexpr std::uint32_t kOutcomeWork = 33;
    static constexpr std::uint32_t kPlayerWork = 105;
    static constexpr std::uint16_t kSoloFlag = 28237;
    static constexpr std::uint32_t kBeatenCondition = 27;
    static constexpr std::uint32_t kAllBeatenTrophy = 11;
    static constexpr const char* kScript = "data/scripts/minigame/dat/mg07.dat";

    MiniGame07();
    ~MiniGame07() override;

    // The manager's calls.
    void setUp(std::int32_t mode) { init(mode); }
    void init(std::int32_t mode);
    std::int32_t stepScript(float dt) override;
    bool release(bool leavingMap);
    void draw();
    void writeFrameState(FrameStateWriter& writer) const;

    void setupMatch(std::uint16_t leftCharacter, std::uint16_t rightCharacter);
    void loadCharacters();
    void openPause();
    void stopPlayWork(std::int32_t slot) override;

    // What the boards ask of the game.
    bool padAction(std::uint32_t action, std::uint32_t mode) override;
    void playSe(std::uint16_t id) override;
    void playCharacterVoice(std::uint16_t characterId, Voice voice) override;
    void playEffect(std::int32_t slot, float x, float y, std::int32_t work) override;

    // The main menu (kind 0) as the title returns to it.
    void returnToMainMenu();
    void showTitle(bool shown);
    // The grids of both wells folded into one value, for a replay's state.
    std::uint32_t gridHash() const;
    bool boardsShown() const;

    MG07TableData* table = nullptr;
    ScriptPair script;
    TextureEntry* textures[kTextures] = {};
    KX3EffectData* effects[kEffects] = {};
    EffectPlayWork* playWorks[kEffects] = {};
    // Pause, title background, title logo.
    EffectPlayWork* screenEffects[3] = {};
    KX3EffectData* screenEffectFiles[3] = {};
    bool screenEffectShown[3] = {};

    MiniGameUIMgrBase* root = nullptr;
    // The title screen (background and overlay) is shown.
    bool titleShown = true;

    float menuBlockTimer = 0.0f;
    bool menuBlocked = false;
    Mg07FlowState flow = Mg07FlowState::Title;
    bool paused = false;
    std::int32_t speedClock = 0;
    // 1 won, 2 lost, 4 won the special match.
    std::int32_t resultKind = 0;
    bool specialMatch = false;
    bool initialised = false;
    // The step returns 0: the manager ends the game.
    bool ending = false;

    Mg07Board left;
    Mg07Board right;
    MiniGame07_Menu* menu = nullptr;

private:
    void stepFlow(float dt);
    void stepPlaying();
    void stepGameOver();
    void chooseMainMenu(std::int32_t choice);
    void chooseAfterMatch(std::int32_t choice);
    void choosePause(std::int32_t choice);
    void rematch();
    void fillSoloResult();
    void finishWinScript();
    void playScreenEffect(std::int32_t n, float x, float y);
    void hideScreenEffect(std::int32_t n);
    void releaseCharacterEffects();
    void setCornerIndicator(std::int32_t mode);
    void drawTitle();
    void drawBoards();
};

// Installs the versus block puzzle's row (107) in the manager's table.
void installMiniGame07();
