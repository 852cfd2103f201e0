// The DLC check dialog the start-up sequence runs: its state is 0 once the
// check is over. The DLC loader with its thread and progress message comes
// with its own screens; without DLC folders the check ends at once.
#pragma once

#include <cstdint>

#include "game/title/field_screens.h"

class DlcCheckDialog : public FieldScreenBase {
public:
    using Completion = void (*)(void* user);

    using FieldScreenBase::start;
    void start(std::int32_t kind, Completion completion, void* user);
    std::int32_t getState() const { return m_state; }
    void update(float dt) override;
    void waitForThread() {}

private:
    std::int32_t m_state = 0;
};
