// A structural check of a compiled program's token stream before the
// translator sees it: every instruction and operand holds together inside
// the program, and every register an instruction names is declared (the
// translator reads undeclared registers through declarations it never made).
#pragma once

#include <cstdint>
#include <string>

namespace Platform::D3D11 {

// program points at the version token of the program chunk, size its bytes.
// False with the reason in message for a stream that does not hold together
// or names an undeclared register.
bool checkProgramRegisters(const std::uint8_t* program, std::uint32_t size, std::string& message);

}  // namespace Platform::D3D11
