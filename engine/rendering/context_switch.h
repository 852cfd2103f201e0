// Shader context switches: named values that select the shader variants
// built with them. The switches exist from static construction and live for
// the whole run; "MULTISLICE_VR" is on while a VR renderer draws more than
// one slice.
#pragma once

#include <atomic>

namespace Zizuz {
namespace PRendering {

class PContextSwitch {
public:
    // Joins the process-wide list of switches; the name must outlive it.
    explicit PContextSwitch(const char* name);
    PContextSwitch(const PContextSwitch&) = delete;
    PContextSwitch& operator=(const PContextSwitch&) = delete;

    const char* getName() const { return m_name; }
    bool getValue() const { return m_value.load(std::memory_order_acquire); }
    void setValue(bool value) { m_value.store(value, std::memory_order_release); }

    // The switch of that name, or null.
    static PContextSwitch* find(const char* name);

private:
    const char* m_name;
    std::atomic<bool> m_value{false};
    PContextSwitch* m_next = nullptr;
};

// The "MULTISLICE_VR" switch.
PContextSwitch& getMultisliceVrSwitch();

}  // namespace PRendering
}  // namespace Zizuz
