// The field HUD's prompt pair: two entries, each a prompt widget the HUD
// shows for what the player may do next. A menu opening over the field
// clears both; the pair owns its widgets.
#pragma once

#include <cstdint>

// A prompt of the pair; released (with the clearing caller's mode) and
// then deleted when its entry is cleared.
class FieldPromptWidget {
public:
    virtual ~FieldPromptWidget() = default;
    virtual void release(std::int32_t mode) = 0;
};

struct FieldPromptPair {
    static constexpr std::int32_t kEntries = 2;
    FieldPromptWidget* widgets[kEntries] = {};
    // What each entry prompts (-1 none).
    std::int32_t ids[kEntries] = {-1, -1};

    FieldPromptPair() = default;
    ~FieldPromptPair();
    FieldPromptPair(const FieldPromptPair&) = delete;
    FieldPromptPair& operator=(const FieldPromptPair&) = delete;
};

// Entry index (0 or 1) takes the widget (owned from now on) and its id; an
// entry that held one is cleared first. False, with a line, for another
// index (the widget is then deleted).
bool setFieldPrompt(FieldPromptPair& pair, std::int32_t index, FieldPromptWidget* widget, std::int32_t id);
// Clears entry index (0 or 1), or both for a negative index, releasing each
// entry's widget first; an index above 1 is refused with a line.
void clearFieldPromptPair(FieldPromptPair& pair, std::int32_t index, std::int32_t mode);
