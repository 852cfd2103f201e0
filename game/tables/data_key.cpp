#include "game/tables/data_key.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "framework/core/text_helpers.h"

namespace DataKey {
namespace {

constexpr char kDefaultKey[] = "Nusk&Korvane1";
static_assert(sizeof kDefaultKey - 1 == 13, "the default key has 13 characters");

struct KeyState {
    std::mutex lock;
    bool chosen = false;
    bool reported = false;
    std::uint8_t key[kMaxLength] = {};
    std::uint32_t length = 0;
};

KeyState& state() {
    static KeyState s;
    return s;
}

void useDefault(KeyState& s) {
    std::memcpy(s.key, kDefaultKey, sizeof kDefaultKey - 1);
    s.length = sizeof kDefaultKey - 1;
}

// Caller holds the lock.
bool choose(KeyState& s, const char* key) {
    s.chosen = true;
    if (key == nullptr) {
        useDefault(s);
        return true;
    }
    const std::size_t n = std::strlen(key);
    if (n < kMinLength || n > kMaxLength) {
        if (!s.reported) {
            s.reported = true;
            frameworkLog(1, "DataKey: a key of %u bytes is outside 4-56; the default key is used.\n",
                         static_cast<unsigned>(n));
        }
        useDefault(s);
        return false;
    }
    std::memcpy(s.key, key, n);
    s.length = static_cast<std::uint32_t>(n);
    return true;
}

KeyState& chosenState() {
    KeyState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.chosen) {
        choose(s, std::getenv("KORVANE_DATA_KEY"));
    }
    return s;
}

}  // namespace

const char* defaultKey() { return kDefaultKey; }

const std::uint8_t* bytes() { return chosenState().key; }

std::uint32_t length() { return chosenState().length; }

bool set(const char* key) {
    KeyState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return choose(s, key != nullptr ? key : std::getenv("KORVANE_DATA_KEY"));
}

}  // namespace DataKey
