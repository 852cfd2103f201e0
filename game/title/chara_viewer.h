// The character viewer the field starts for its scripts. Until its table,
// stage and screens come it has no character to show: a start finishes it
// at once, so that a script waiting for the viewer goes on.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

namespace CharaViewer {

class Viewer : public Zizuz::PMemoryBase {
public:
    static constexpr std::int32_t kFinished = 20;

    void start() { m_state = kFinished; }
    void update(float) {}
    bool isFinished() const { return m_state == kFinished; }
    std::int32_t getState() const { return m_state; }

private:
    std::int32_t m_state = 0;
};

}  // namespace CharaViewer
