// The platform-independent roots of shader programs and of the fixed
// function state of shader passes, the profile codes of programs and the
// shader source record.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"

namespace Zizuz {
namespace PRendering {

class PShaderProgramBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();
};

// Profile codes: four characters, the first in the most significant byte.
constexpr std::uint32_t kProfileVS50 = 0x76733530u;
constexpr std::uint32_t kProfileVS41 = 0x76733431u;
constexpr std::uint32_t kProfilePS50 = 0x70733530u;
constexpr std::uint32_t kProfilePS41 = 0x70733431u;
constexpr std::uint32_t kProfileGS50 = 0x67733530u;
constexpr std::uint32_t kProfileGS41 = 0x67733431u;
constexpr std::uint32_t kProfileCS50 = 0x63733530u;
constexpr std::uint32_t kProfileCS41 = 0x63733431u;
constexpr std::uint32_t kProfileHS50 = 0x68733530u;
constexpr std::uint32_t kProfileDS50 = 0x64733530u;

// The printed form: the first two characters, '_', the third, '_', the
// fourth (0x76733530 prints as vs_5_0). Returns text.
const char* formatShaderProfile(std::uint32_t profile, char (&text)[7]);

class alignas(16) PShaderPassStateBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // The render-state groups that the pass sets itself.
    std::uint32_t m_importantState = 0;
};

// A shader's source text with its entry, options and profile; nothing in
// the engine compiles it. The text belongs to another object.
class PShaderSource {
    ZIZUZ_REFLECTED_CLASS();

    explicit PShaderSource(PString* code) : m_code(code) {}
    // Leaves m_code alone; frees the entry and the owned options.
    ~PShaderSource();
    PShaderSource(const PShaderSource&) = delete;
    PShaderSource& operator=(const PShaderSource&) = delete;

    PString* m_code;
    PString m_entry;
    PArray<PString> m_compileOptions;
    std::uint32_t m_profile = 0;
};

}  // namespace PRendering
}  // namespace Zizuz
