/*
 * Keeps the pair's widgets and ids in step by sending both setting and clearing through one
 * helper, which releases a widget leaving its entry and then deletes it. Replacing a prompt and
 * destroying the pair release with mode 0. An explicit clear passes on its caller's mode.
 */
#include "game/camp/field_prompt_pair.h"

#include "framework/core/text_helpers.h"

namespace {

void clearPromptEntry(FieldPromptPair& pair, std::int32_t index, std::int32_t mode) {
    FieldPromptWidget* widget = pair.widgets[index];
    // The entry is emptied before release runs, so a widget that looks at the pair from there no
    // longer finds itself.
    pair.widgets[index] = nullptr;
    pair.ids[index] = -1;
    if (widget != nullptr) {
        widget->release(mode);
        delete widget;
    }
}

}  // namespace

FieldPromptPair::~FieldPromptPair() { clearFieldPromptPair(*this, -1, 0); }

bool setFieldPrompt(FieldPromptPair& pair, std::int32_t index, FieldPromptWidget* widget, std::int32_t id) {
    if (index < 0 || index >= FieldPromptPair::kEntries) {
        frameworkLog(1, "setFieldPrompt(): entry %d of the prompt pair does not exist\n", static_cast<int>(index));
        delete widget;
        return false;
    }
    clearPromptEntry(pair, index, 0);
    pair.widgets[index] = widget;
    pair.ids[index] = id;
    return true;
}

void clearFieldPromptPair(FieldPromptPair& pair, std::int32_t index, std::int32_t mode) {
    if (index >= FieldPromptPair::kEntries) {
        frameworkLog(1, "clearFieldPromptPair(): entry %d of the prompt pair does not exist\n",
                     static_cast<int>(index));
        return;
    }
    for (std::int32_t n = 0; n < FieldPromptPair::kEntries; ++n) {
        if (index < 0 || n == index) {
            clearPromptEntry(pair, n, mode);
        }
    }
}
