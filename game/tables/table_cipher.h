// Blowfish in ECB mode over the whole 8-byte blocks of a buffer, keyed with
// the data key; a tail of 1-7 bytes stays as stored.
#pragma once

#include <cstdint>

namespace TableCipher {

// The table container: magic, then the payload length, then the payload.
inline constexpr std::uint32_t kContainerMagic = 0x40104241;
inline constexpr std::uint32_t kContainerHeaderSize = 8;

// False when the cipher could not be keyed (nothing changed then).
bool decipher(std::uint8_t* data, std::uint32_t size);
bool encipher(std::uint8_t* data, std::uint32_t size);
// The same with an explicit key of 4-56 bytes.
bool decipherWithKey(std::uint8_t* data, std::uint32_t size, const std::uint8_t* key, std::uint32_t keyLength);
bool encipherWithKey(std::uint8_t* data, std::uint32_t size, const std::uint8_t* key, std::uint32_t keyLength);

}  // namespace TableCipher
