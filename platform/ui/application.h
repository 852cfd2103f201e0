// The user-interface session: start-up, the application name, message boxes
// and the hook through which a modal window announces itself once it is shown.
#pragma once

#include <cstdint>
#include <string>

namespace Platform::Ui {

class Dialog;

// Connects to the display. Safe to call more than once; false when there is no
// display to connect to.
bool initialize();
bool isInitialized();

// The default caption of message boxes (the program file's name without its
// extension unless set).
void setApplicationName(const std::string& name);
const std::string& applicationName();

// A message box being shown, as the modal hook sees it.
class MessageBoxView {
public:
    virtual ~MessageBoxView() = default;
    virtual const std::string& text() const = 0;
    virtual const std::string& caption() const = 0;
    virtual std::uint32_t flags() const = 0;
    // Closes the box with an answer (Platform::kAnswerOk, kAnswerYes, ...).
    virtual void answer(int answer) = 0;
};

// Shows a modal message box over `owner` (none when null). Flags and answers
// are those of platform/os/diagnostics.h: kMessageBoxOk or kMessageBoxYesNo, and
// one of the icon flags or none. An empty caption takes the application name.
int messageBox(Dialog* owner, const std::string& text, const std::string& caption, std::uint32_t flags);

// Called once for every modal dialog or message box, after it has been shown
// and before it waits for input; exactly one of the two pointers is set.
// Used by tests to drive the windows.
using ModalHook = void (*)(void* context, Dialog* dialog, MessageBoxView* box);
void setModalHook(ModalHook hook, void* context);

// Runs the event loop for the given time, serving events, timers and redraws.
void pumpEvents(int milliseconds);

}  // namespace Platform::Ui
