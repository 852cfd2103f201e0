// Render data-type code tables.
#include "engine/core/data_type.h"

namespace Zizuz {
namespace {

// Codes 0-47 form twelve groups of four; a code's place in its group gives
// one to four components of the group's width in bytes.
constexpr std::uint32_t kGroupComponentWidth[12] = {4, 2, 4, 2, 1, 2, 1, 4, 2, 1, 2, 1};

}  // namespace

std::uint32_t getDataTypeSize(std::uint32_t code) {
    if (code < 48) {
        return kGroupComponentWidth[code / 4] * (code % 4 + 1);
    }
    switch (code) {
        case 48: return 48;
        case 49: return 64;
        case 50: return 4;
        default: return 0;
    }
}

std::uint32_t getDataTypeGroupBase(std::uint32_t code) {
    if (code >= 4 && code < 48) {
        return code / 4 * 4;
    }
    return code == 50 ? 51 : 0;
}

}  // namespace Zizuz
