/*
 * Holds the key in one setting shared by the whole program and built on first use; reading and
 * setting the key both go through it.
 */
#include "game/title/save_key.h"

#include "framework/core/key_setting.h"

namespace SaveKey {
namespace {

constexpr char kDefaultKey[] = "QNTVSAVE";
static_assert(sizeof kDefaultKey - 1 == kLength, "the default key has 8 characters");

KeySetting& setting() {
    static KeySetting s("SaveKey", "KORVANE_SAVE_KEY", kDefaultKey, kLength, kLength);
    return s;
}

}  // namespace

const char* defaultKey() { return kDefaultKey; }

const std::uint8_t* bytes() { return setting().bytes(); }

bool set(const char* key) { return setting().set(key); }

}  // namespace SaveKey
