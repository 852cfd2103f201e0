// A battle actor's work as the rest of the game reaches it: the character it
// stands for and its live status block, which the battle and its status
// window read. The battle sits below the application, so the status records
// of the game data come through the reader the application installs.
#pragma once

#include <cstddef>
#include <cstdint>

// The application's status records as the battle reads them; the
// application installs its reader when it is made.
class BattleStatusSource {
public:
    virtual ~BattleStatusSource() = default;
    // Copies the character's status record (size bytes) into out; false
    // when the game data holds none for it.
    virtual bool readCharacterStatus(std::uint32_t character, void* out, std::size_t size) const = 0;
};

void setBattleStatusSource(const BattleStatusSource* source);
const BattleStatusSource* getBattleStatusSource();

class BattleCharWork {
public:
    // The game data's 80-byte status record.
    static constexpr std::size_t kStatusBlockSize = 80;
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;

    // The work stands for the character from now on, its status read anew.
    void attach(std::uint16_t character);
    std::uint16_t getCharacterId() const { return m_character; }

    // Re-reads the character's status from the game data into the live
    // block and has the status window show it; without a reader or a
    // record the block stays as it was.
    void reloadStatus();
    const std::uint8_t* getStatusBlock() const { return m_status; }
    // Raised each time the block is re-read: the status window redraws
    // when it changes.
    std::uint32_t getStatusWindowRevision() const { return m_statusWindowRevision; }

    // ---- The actor's crafts and the lists the battle's scripts give it ----
    static constexpr std::uint32_t kCraftCapacity = 128;
    static constexpr std::uint32_t kEntryCapacity = 32;
    static constexpr std::uint16_t kNoMagic = 0xFFFF;
    // The field character's crafts (cut at the capacity) and selected S-craft.
    void copyCrafts(const std::uint16_t* ids, std::uint32_t count, std::uint16_t sCraft);
    std::uint32_t getCraftCount() const { return m_craftCount; }
    const std::uint16_t* getCrafts() const { return m_crafts; }
    std::uint16_t getSCraft() const { return m_sCraft; }
    void setSCraft(std::uint16_t id) { m_sCraft = id; }
    // Added unless present; false when present or full.
    bool addExtraEntry(std::uint16_t id);
    std::uint32_t getExtraEntryCount() const { return m_extraCount; }
    const std::uint16_t* getExtraEntries() const { return m_extra; }
    // The second craft list: 0xFFFF adds every craft of the actor not yet in it.
    void addCraftEntry(std::uint16_t id);
    // The last entry takes the removed one's place.
    void removeCraftEntry(std::uint16_t id);
    std::uint32_t getCraftEntryCount() const { return m_craftEntryCount; }
    const std::uint16_t* getCraftEntries() const { return m_craftEntries; }

    // The actor's facing (radians) as the field turns it; at once (mode 1)
    // or as the start of a turn.
    void setDirection(float facing, std::int32_t mode) {
        m_direction = facing;
        m_directionMode = mode;
    }
    float getDirection() const { return m_direction; }
    std::int32_t getDirectionMode() const { return m_directionMode; }

private:
    std::uint16_t m_character = kNoCharacter;
    float m_direction = 0.0f;
    std::int32_t m_directionMode = 0;
    alignas(8) std::uint8_t m_status[kStatusBlockSize] = {};
    std::uint32_t m_statusWindowRevision = 0;
    std::uint16_t m_crafts[kCraftCapacity] = {};
    std::uint32_t m_craftCount = 0;
    std::uint16_t m_sCraft = kNoMagic;
    std::uint16_t m_extra[kEntryCapacity] = {};
    std::uint32_t m_extraCount = 0;
    std::uint16_t m_craftEntries[kCraftCapacity] = {};
    std::uint32_t m_craftEntryCount = 0;
};
