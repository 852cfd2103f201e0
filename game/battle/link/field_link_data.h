// The field's per-character link data: one entry per field character that
// takes part in the party's links, with the time it has been held. The field
// steps it every frame and drops a character's entries when the character
// leaves. Characters are the field's objects, known here only by address.
#pragma once

#include <cstdint>

class FieldLinkData {
public:
    static constexpr std::uint32_t kCapacity = 64;

    struct Entry {
        const void* character = nullptr;
        float heldTime = 0.0f;
    };

    // An entry for the character (the one it has when it has one); false
    // when all entries are taken.
    bool add(const void* character);
    // Advances the held time of every entry.
    void update(float dt);
    // Removes the character's entries; null removes every entry.
    void forget(const void* character);

    const Entry* find(const void* character) const;
    std::uint32_t count() const { return m_count; }

private:
    Entry m_entries[kCapacity];
    std::uint32_t m_count = 0;
};
