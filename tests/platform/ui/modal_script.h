// Drives modal windows in tests: every modal dialog or message box that opens
// while a script is installed is handed to its step function. A watchdog ends
// the test process if a window is left waiting.
#pragma once

#include "platform/ui/application.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <unistd.h>

namespace TestSupport {

class ModalScript {
public:
    using Step = std::function<void(Platform::Ui::Dialog* dialog, Platform::Ui::MessageBoxView* box)>;

    explicit ModalScript(Step step) : m_step(std::move(step)) {
        Platform::Ui::setModalHook(&ModalScript::call, this);
        ::alarm(300);  // generous: a loaded machine runs these dialogs slowly
    }
    ~ModalScript() {
        Platform::Ui::setModalHook(nullptr, nullptr);
        ::alarm(0);
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

private:
    static void call(void* context, Platform::Ui::Dialog* dialog, Platform::Ui::MessageBoxView* box) {
        static_cast<ModalScript*>(context)->m_step(dialog, box);
    }
    Step m_step;
};

// Pumps events until the condition holds or the time runs out.
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        if (condition()) return true;
        Platform::Ui::pumpEvents(5);
    }
    return condition();
}

}  // namespace TestSupport
