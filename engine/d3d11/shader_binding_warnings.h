// The warnings of shader binding that could repeat every frame: each is
// logged once per run (level 1), whatever its arguments.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {

enum class PBindingWarning : std::uint8_t {
    kInvalidConstantBufferSlot,
    kMissingDataBlockNamed,
    kMissingDataBlock,
    kMissingIndexDataBlockNamed,
    kMissingIndexDataBlock,
    // Pass data from clusters that cannot be bound as it stands.
    kTableRange,
    kResourceSlot,
    kRecordOutsideCapture,
    kConstantCut,
    kTooManyStreams,
    kStreamOutsideCapture,
    kTooManyInputElements,
    kCount
};

void warnBadBinding(PBindingWarning kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Whether the warning was logged in this run.
bool wasBindingWarningLogged(PBindingWarning kind);
// Forgets which were logged, so that a test sees the first one.
void resetBindingWarnings();

}  // namespace PRendering
}  // namespace Zizuz
