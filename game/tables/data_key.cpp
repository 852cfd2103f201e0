/*
 * Key access other than defaultKey() goes through one shared KeySetting that holds the default and
 * the length limits.
 */
#include "game/tables/data_key.h"

#include "framework/core/key_setting.h"

namespace DataKey {
namespace {

constexpr char kDefaultKey[] = "Nusk&Korvane1";
static_assert(sizeof kDefaultKey - 1 == 13, "the default key has 13 characters");

// Built on the first call, so a caller running during static initialisation still finds it
// constructed.
KeySetting& setting() {
    static KeySetting s("DataKey", "KORVANE_DATA_KEY", kDefaultKey, kMinLength, kMaxLength);
    return s;
}

}  // namespace

const char* defaultKey() { return kDefaultKey; }

const std::uint8_t* bytes() { return setting().bytes(); }

std::uint32_t length() { return setting().length(); }

bool set(const char* key) { return setting().set(key); }

}  // namespace DataKey
