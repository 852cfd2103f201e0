// The player's steps on the options panel, shared by the title's options and
// the camp menu's options page: the reset questions and their answers, and
// one command a frame. Each screen reads the command with its own input
// rules and answers the outcome with its own sound, cursor and page change.
#pragma once

#include <cstdint>

class KX3App;
class UIItem_OptionMgr;

enum class OptionCommand : std::uint8_t {
    None,
    Back,
    Decide,
    AskReset,
    Left,
    Right,
    Up,
    Down,
    PreviousTab,
    NextTab,
};

enum class OptionOutcome : std::uint8_t {
    None,
    // The panel's back step left the panel.
    Leave,
    // The back step closed a sub-page or list inside the panel.
    SubPageClosed,
    // The cursor moved or the panel changed.
    Moved,
};

// The values the screen keeps in its question word while a reset question
// is open (0 means none).
struct OptionQuestionCodes {
    std::int32_t keyAssignment;
    std::int32_t pageDefaults;
};

// True when the frame belongs to the choice window: it is still open, or
// the answer to the open reset question arrived (yes resets the key
// assignment or the current tab's defaults; either answer reloads the shown
// values and clears the question).
bool answerOptionQuestion(KX3App& app, UIItem_OptionMgr& panel, std::int32_t& question, OptionQuestionCodes codes);

// Applies one command. AskReset asks text 711 on the key page (when its
// panel exists), nothing on the display page and 712 (713 on the second
// tab) elsewhere, setting the question word; tab changes are refused on the
// key page.
OptionOutcome runOptionCommand(KX3App& app, UIItem_OptionMgr& panel, OptionCommand command, std::int32_t& question,
                               OptionQuestionCodes codes);
