// The quiz (id 115): a host on the field asks up to 15 of a level's 30
// questions, each with four shuffled choices on four buttons, against one
// clock of 120 seconds that a wrong answer cuts by 20; 30 points a right
// answer plus a time bonus go to the shared result screen, with a best per
// level, and ten right answers clear the level.
#pragma once

#include <cstdint>

#include "game/minigames/common/minigame_base.h"
#include "game/minigames/common/script_pair.h"
#include "game/minigames/quiz/quiz_data_table.h"
#include "game/minigames/quiz/quiz_window.h"

class CharWork;
class PopupMsgWindow;

class MiniGame15 : public MinigameBase {
public:
    static constexpr std::int32_t kGameId = 115;
    static constexpr const char* kScriptPath = "data/scripts/minigame/dat/mg15.dat";
    static constexpr std::int32_t kQuestions = 30;
    static constexpr std::int32_t kRunLength = 15;
    static constexpr float kClock = 120.0f;

    MiniGame15();
    ~MiniGame15() override;
    void setUp(std::int32_t hostCharacter);
    void setStartValues(const MinigameStartValues& values);
    void setLevel(std::int32_t value) { level = value; }
    std::int32_t stepScript(float dt) override;
    void draw();
    bool release(bool leavingMap);
    void end();
    void writeFrameState(FrameStateWriter& writer) const;

    // The run's questions: base + i for i = 0 to 29, each entry swapped with
    // a random one.
    void buildQuestionSet();
    // The four choices shuffled; the slot that shows the right one.
    void shuffleChoices();
    // The slot the pressed inputs choose (3 for input 1, 2 for 2, 1 for 0,
    // 0 for 3, in that order), or -1.
    static std::int32_t readAnswer(bool input0, bool input1, bool input2, bool input3);
    // 4 x whole seconds left + 4 while time is left, else 0.
    static std::int32_t timeBonus(float timeLeft);
    std::int32_t total() const { return 30 * static_cast<std::int32_t>(correctCount) + timeBonus(timeLeft); }

    // The wait: true while it holds the flow.
    bool waiting(float dt);
    void waitThen(float time, std::int16_t next);
    void showTalk(const char* text);
    void showTalkId(std::int32_t textId, std::int32_t voice);
    void voice(std::int32_t id);

    QuizDataTable* table = nullptr;
    ScriptPair script;
    std::int32_t level = 0;
    std::int32_t questionId = 0;
    std::int32_t questionIds[kQuestions] = {};
    std::int32_t choiceOrder[4] = {0, 1, 2, 3};
    std::int32_t questionIndex = 0;
    std::int32_t correctSlot = 0;
    std::uint32_t correctCount = 0;
    std::int32_t wrongCount = 0;
    std::int16_t state = 0;
    PopupMsgWindow* talkWindow = nullptr;
    QuizWindow quizWindow;
    MiniGame15_Menu* menu = nullptr;
    std::uint8_t tenAnnounced = 0;
    std::uint16_t hostId = 0;
    CharWork* host = nullptr;
    float waitTime = 0.0f;
    std::uint8_t waitActive = 0;
    float timeLeft = 0.0f;
    bool ended = false;
    // The missing-popup case was reported.
    bool popupMissingLogged = false;

private:
    // A popup confirm: true when it let the state's action follow; returned
    // early marks a step that returns at once.
    bool popupConfirm(bool& returnNow);
    void fillResult();
    void stepState(float dt, bool& returnNow);
};

// Installs the quiz's row (115) in the manager's table.
void installMiniGame15();
