// The boat course's title menu: the course list (three courses, the fourth
// once it is unlocked, partner, help and quit) and the difficulty list in
// one list widget, with the hand cursor beside the current entry and the
// field's message window above. Its states run on its own state runner;
// the game reads the result once the menu is closed.
#pragma once

#include <cstdint>

#include "game/minigames/boat/mg12_state_stack.h"

class KX3App;
class TextWindow;
class UIItem_List;
class UIItem_WaveSprite;

namespace Mg12 {

class DataTable;

class TitleMenu {
public:
    enum State : std::int32_t {
        kClosedFirst,
        kOpenCourses,
        kCloseCourses,
        kCourseInput,
        kRefusal,
        kOpenDifficulties,
        kCloseDifficulties,
        kDifficultyInput,
        kClosed,
        kStateCount
    };
    enum Result : std::int32_t { kNone, kPlay, kPartner, kHelp, kQuit };

    // The scenario flags that unlock courses 1, 2 and 3.
    static constexpr std::uint16_t kCourseFlags[3] = {28032, 28033, 28034};
    // Work value 10 must be 1 or more to start a course.
    static constexpr std::uint32_t kPermitWork = 10;

    TitleMenu();
    TitleMenu(const TitleMenu&) = delete;
    TitleMenu& operator=(const TitleMenu&) = delete;

    // The runner at the list input behind the opening course list.
    void open();
    void step(float dt) { states.step(dt); }
    bool isClosed() const { return states.current() == kClosed; }
    // Course 0, or one whose unlock flag is set.
    static bool isCourseOpen(const KX3App* app, std::int32_t course);
    // The field's message window with a text of the table: reset, laid out,
    // at y 190 (both axes centred for a refusal), opened; the like-level
    // window beside it.
    void showMessage(std::int32_t textId, bool refusal);
    void closeMessage();

    StateStack<TitleMenu, kStateCount> states;
    UIItem_WaveSprite* handCursor = nullptr;
    UIItem_List* list = nullptr;
    std::int32_t result = kNone;
    std::int32_t course = 0;
    std::int32_t difficulty = 0;
    // Clears the HUD's menu-active flag when the menu closes.
    bool* activeFlag = nullptr;
    // The course table: a difficulty it cannot run is refused.
    const DataTable* table = nullptr;
    // A refusal's window: it takes no input until the player confirms.
    bool refusalOpen = false;

private:
    static void stateClosed(TitleMenu& menu, float dt);
    static void stateOpenCourses(TitleMenu& menu, float dt);
    static void stateCloseCourses(TitleMenu& menu, float dt);
    static void stateCourseInput(TitleMenu& menu, float dt);
    static void stateRefusal(TitleMenu& menu, float dt);
    static void stateOpenDifficulties(TitleMenu& menu, float dt);
    static void stateCloseDifficulties(TitleMenu& menu, float dt);
    static void stateDifficultyInput(TitleMenu& menu, float dt);

    // The entries laid out and opened centred on the screen, the cursor
    // beside the first, both fading in.
    void setupList(std::int16_t third);
    void fadeList(float alpha);
    // Up and down move the list's cursor; the hand follows.
    void moveCursor();
    bool listAnimating() const;
};

// The field's message window (null without a field).
TextWindow* fieldMessageWindow();

}  // namespace Mg12
