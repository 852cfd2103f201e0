#include "game/title/screens/dlc_check_dialog.h"

void DlcCheckDialog::start(std::int32_t kind, Completion completion, void* user) {
    (void)kind;
    FieldScreenBase::start();
    // Nothing to load here: the check is over at once.
    m_state = 0;
    if (completion != nullptr) {
        completion(user);
    }
}

void DlcCheckDialog::update(float dt) {
    FieldScreenBase::update(dt);
    m_state = 0;
}
