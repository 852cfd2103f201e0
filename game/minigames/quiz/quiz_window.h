// The quiz's two screens: the level and end menu (a vertical list of the
// host's labels, with a cursor bar and a frame for the level page), and the
// quiz window (the title effects, the question panel with four answer
// plates and their button icons, the number, the right-answer counter, the
// clock and the feedback effects), which turns the phase the flow writes
// into slides, effects and colours.
#pragma once

#include <cstdint>

#include "game/minigames/common/minigame_ui_mgr_base.h"

class MiniGame15;
class UIItem_Effect;
class UIItem_Sprite;
struct TextureEntry;

namespace Zizuz::PRendering {
class PTexture2D;
}

// Phases of the quiz window.
enum QuizPhase : std::int32_t {
    kQuizNothing = 0,
    kQuizSlideIn = 1,
    kQuizQuestion = 2,
    kQuizRight = 3,
    kQuizWrong = 4,
    kQuizTimeUp = 5,
    kQuizIntro = 6,
    kQuizAnswered = 7,
    kQuizCleared = 8,
    kQuizSlideOut = 10,
};

class QuizWindow : public MiniGameUIMgrBase {
public:
    static constexpr std::uint32_t kSlots = 11;
    static constexpr std::uint32_t kEffects = 7;
    enum Effect : std::uint32_t { kTitleBack, kTitleLogo, kQuestionFx, kTimeUpFx, kClearFx, kCorrectFx, kIncorrectFx };

    QuizWindow() = default;
    ~QuizWindow() override;
    void build();
    // The phase's entry action once, then the slots, the clock bar and the
    // effects.
    bool update(float dt) override;
    void draw();
    void releaseUi();
    // The flow's write: the entry action runs at the next update.
    void setPhase(std::int32_t value) {
        phase = value;
        phaseHandled = 0;
    }
    // The header "第%d問" (or the language's form) of a question number.
    static void formatHeader(char* out, std::uint32_t size, std::int32_t language, std::int32_t number);
    // Rows and their input actions: slot i at y 586 + 88 i reads action 3, 0, 2, 1.
    static std::int32_t slotAction(std::int32_t slot);

    MiniGame15* game = nullptr;
    TextureEntry* textureEntry = nullptr;
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    UIItem* root = nullptr;
    UIItem* root3D = nullptr;
    UIItem_Sprite* slots[kSlots] = {};
    UIItem_Effect* effects[kEffects] = {};
    const char* questionText = "";
    const char* slotTexts[4] = {"", "", "", ""};
    std::int32_t displayIndex = 0;
    std::int32_t displayId = 0;
    std::int32_t rightSlot = 0;
    std::int32_t phase = kQuizNothing;
    std::int32_t phaseHandled = 1;
    std::int32_t answerSlot = -1;

private:
    void enterPhase();
    void drawQuestion();
};

class MiniGame15_Menu : public MiniGameUIMgrBase {
public:
    static constexpr std::int32_t kNothing = -1;

    // An entry of a kind: its id and whether it refuses selection.
    struct Entry {
        std::int32_t id = 0;
        bool disabled = false;
    };

    explicit MiniGame15_Menu(MiniGame15* owner, UIItem* root, Zizuz::PRendering::PTexture2D* texture);
    ~MiniGame15_Menu() override;
    // Kind 0 the levels, 1 the end of a failed run, 2 of a cleared one.
    void open(std::int32_t kind, float x, float y);
    void step(float dt);
    // The list, cursor and frame fade out; the menu is closed.
    void hide() override;
    void draw();
    void releaseUi();
    static std::uint32_t entriesOf(std::int32_t kind, Entry* out);

    MiniGame15* game = nullptr;
    // The entries of the open kind and the one under the cursor.
    Entry entries[8];
    std::uint32_t entryCount = 0;
    std::uint32_t cursorIndex = 0;
    float listAlpha = 0.0f;
    std::int32_t decided = kNothing;
    std::int32_t kind = -1;
    std::int32_t top = 640;
    UIItem_Sprite* cursor = nullptr;
    UIItem_Sprite* frame = nullptr;
    std::uint8_t isOpen = 0;

private:
    void closeAfterDecision();
    void placeCursor(float duration);
};
