/*
 * Turns a single option command into calls on the panel and an outcome for the screen, and settles
 * the reset questions that such commands open. runOptionCommand just shows the yes/no window and
 * stores a code in the caller's question word; the reset itself waits until answerOptionQuestion
 * reads a yes on a later call. Because both work on that word, a screen has to call
 * answerOptionQuestion first and send a command when it returns false, or the command would act on
 * the panel behind the open window.
 */
#include "game/ui/ui_option_steps.h"

#include "game/app/kx3_app.h"
#include "game/ui/ui_option_mgr.h"

namespace {

constexpr std::int32_t kKeyResetText = 711;
constexpr std::int32_t kDefaultsText = 712;
constexpr std::int32_t kSecondTabDefaultsText = 713;

void ask(KX3App& app, std::int32_t text) { app.showYesNo(getSystemText(text), true, 3, false, nullptr, nullptr, -1); }

}  // namespace

bool answerOptionQuestion(KX3App& app, UIItem_OptionMgr& panel, std::int32_t& question, OptionQuestionCodes codes) {
    if (app.isChoiceOpen()) {
        return true;
    }
    if (question == 0) {
        return false;
    }
    const std::int32_t answer = app.getChoiceResult(true);
    // No answer yet: the question stays set and the frame remains taken.
    if (answer == -1) {
        return true;
    }
    if (answer == 1) {
        // Any code other than pageDefaults counts as the key question, so the two codes must
        // differ, and neither may be 0.
        if (question == codes.pageDefaults) {
            panel.resetPageDefaults();
        } else if (panel.getKeyConfigItem() != nullptr) {
            panel.resetKeyAssignment();
        }
    }
    panel.resetValues(1);
    question = 0;
    return true;
}

OptionOutcome runOptionCommand(KX3App& app, UIItem_OptionMgr& panel, OptionCommand command, std::int32_t& question,
                               OptionQuestionCodes codes) {
    const bool keyPage = panel.getPageKind() == UIItem_OptionMgr::kKeyConfig;
    switch (command) {
        case OptionCommand::Back: {
            const std::int32_t result = panel.back();
            return result == 1 ? OptionOutcome::Leave : result == 2 ? OptionOutcome::SubPageClosed : OptionOutcome::None;
        }
        case OptionCommand::Decide:
            return panel.decide() != 0 ? OptionOutcome::Moved : OptionOutcome::None;
        case OptionCommand::AskReset:
            if (keyPage) {
                if (panel.getKeyConfigItem() != nullptr) {
                    ask(app, kKeyResetText);
                    question = codes.keyAssignment;
                }
            } else if (panel.getPageKind() != UIItem_OptionMgr::kDisplayAdjust) {
                ask(app, panel.alternate() ? kSecondTabDefaultsText : kDefaultsText);
                question = codes.pageDefaults;
            }
            return OptionOutcome::None;
        // The four directions report Moved without looking at whether the panel changed.
        case OptionCommand::Left: panel.left(); return OptionOutcome::Moved;
        case OptionCommand::Right: panel.right(); return OptionOutcome::Moved;
        case OptionCommand::Up: panel.up(); return OptionOutcome::Moved;
        case OptionCommand::Down: panel.down(); return OptionOutcome::Moved;
        case OptionCommand::PreviousTab:
            return !keyPage && panel.previousTab() != 0 ? OptionOutcome::Moved : OptionOutcome::None;
        case OptionCommand::NextTab:
            return !keyPage && panel.nextTab() != 0 ? OptionOutcome::Moved : OptionOutcome::None;
        case OptionCommand::None: break;
    }
    return OptionOutcome::None;
}
