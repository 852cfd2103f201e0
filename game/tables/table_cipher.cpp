/*
 * Enciphers and deciphers table data in place with Crypto++. All entry points end in run(), whose
 * template argument sets the direction; decipher() and encipher() supply the key from DataKey.
 */
#include "game/tables/table_cipher.h"

#include <crypto++/blowfish.h>
#include <crypto++/modes.h>

#include "game/tables/data_key.h"

namespace TableCipher {
namespace {

template <class Mode>
bool run(std::uint8_t* data, std::uint32_t size, const std::uint8_t* key, std::uint32_t keyLength) {
    // Checked first, so a refused key leaves the data unchanged.
    if (key == nullptr || keyLength < DataKey::kMinLength || keyLength > DataKey::kMaxLength) {
        return false;
    }
    // Rounds down to whole blocks: 21 bytes give 16. Fewer than 8 bytes count as success with
    // nothing done.
    const std::uint32_t whole = size & ~7u;
    if (whole == 0) {
        return true;
    }
    try {
        Mode mode(key, keyLength);
        mode.ProcessData(data, data, whole);
    } catch (const CryptoPP::Exception&) {
        // Crypto++ reports errors by exception; callers only see false.
        return false;
    }
    return true;
}

}  // namespace

bool decipherWithKey(std::uint8_t* data, std::uint32_t size, const std::uint8_t* key, std::uint32_t keyLength) {
    return run<CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Decryption>(data, size, key, keyLength);
}

bool encipherWithKey(std::uint8_t* data, std::uint32_t size, const std::uint8_t* key, std::uint32_t keyLength) {
    return run<CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption>(data, size, key, keyLength);
}

bool decipher(std::uint8_t* data, std::uint32_t size) {
    return decipherWithKey(data, size, DataKey::bytes(), DataKey::length());
}

bool encipher(std::uint8_t* data, std::uint32_t size) {
    return encipherWithKey(data, size, DataKey::bytes(), DataKey::length());
}

}  // namespace TableCipher
