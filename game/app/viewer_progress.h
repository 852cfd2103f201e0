// What the character viewer has unlocked and what the player has looked at,
// kept in the system save data: the character records (row indexes 0-255),
// the item obtained and seen bits (ids 0-4,999), the map unlocked and seen
// bits (row indexes 0-31), the VR camera mode and the viewer's flags. Rows
// beyond those ranges have no bits: they are listed only when their unlock
// flag is 0 and always count as unseen. The save file is the player's to
// edit, so every index is bounded here.
#pragma once

#include <cstdint>

#include "game/app/system_save_data.h"
#include "game/tables/chara_viewer_table.h"

class ViewerProgress {
public:
    static constexpr std::uint32_t kCharaRecords = SystemSaveData::kViewerCharaCount;
    static constexpr std::uint32_t kActions = 12;
    static constexpr std::uint32_t kMaps = SystemSaveData::kViewerMapCount;
    static constexpr std::uint32_t kItems = SystemSaveData::kItemObtainedCount;
    // Data bytes of the system save (the payload offset less the header).
    static constexpr std::uint32_t kItemSeenByte = 2197;
    static constexpr std::uint32_t kMapSeenByte = 2826;
    static constexpr std::uint32_t kVrCameraModeByte = 2830;
    static constexpr std::uint32_t kViewerFlagsByte = 2831;
    // The tutorial bit of the viewer among the system data's tutorial bits.
    static constexpr std::uint32_t kViewerTutorial = 5;

    explicit ViewerProgress(SystemSaveData& data) : m_data(data) {}

    // ---- Character records ----
    bool isCharaUnlocked(std::uint32_t index) const { return (charaByte(index) & 7) != 0; }
    bool isAltNameUnlocked(std::uint32_t index) const { return (charaByte(index) & 8) != 0; }
    // Seen from 16 upwards; rows without a record are never seen.
    bool isCharaSeen(std::uint32_t index) const { return index < kCharaRecords && charaByte(index) >= 16; }
    void markCharaSeen(std::uint32_t index);
    bool isActionUnlocked(std::uint32_t index, std::uint32_t action) const { return actionBit(index, action, 0); }
    bool isActionSeen(std::uint32_t index, std::uint32_t action) const { return actionBit(index, action, 1); }
    void markActionSeen(std::uint32_t index, std::uint32_t action);

    // ---- Items ----
    bool isItemObtained(std::uint32_t item) const { return m_data.isItemObtained(item); }
    bool isItemSeen(std::uint32_t item) const { return bit(kItemSeenByte, item, kItems); }
    void markItemSeen(std::uint32_t item) { setBit(kItemSeenByte, item, kItems); }

    // ---- Maps ----
    bool isMapUnlocked(std::uint32_t index) const { return m_data.isViewerMapUnlocked(index); }
    bool isMapSeen(std::uint32_t index) const { return bit(kMapSeenByte, index, kMaps); }
    void markMapSeen(std::uint32_t index) { setBit(kMapSeenByte, index, kMaps); }

    // ---- Camera mode and flags ----
    // 0 not chosen, 1 smooth, 2 snap.
    std::uint8_t getVrCameraMode() const { return m_data.data()[kVrCameraModeByte]; }
    bool isVrWarningAccepted() const { return (m_data.data()[kViewerFlagsByte] & 1) != 0; }
    void acceptVrWarning() { m_data.data()[kViewerFlagsByte] |= 1; }

    // ---- What the viewer lists and shows ----
    bool isCharaListed(const CharaViewer::DataTable::CharaParam& row, std::uint32_t index) const {
        return row.unlockFlag == 0 || (index < kCharaRecords && isCharaUnlocked(index));
    }
    const char* shownName(const CharaViewer::DataTable::CharaParam& row, std::uint32_t index) const;
    bool isActionListed(const CharaViewer::DataTable::ActionParam& action, std::uint32_t index,
                        std::uint32_t j) const {
        return action.unlockFlag == 0 || (index < kCharaRecords && j < kActions && isActionUnlocked(index, j));
    }
    bool isActionNew(std::uint32_t index, std::uint32_t j) const {
        return index >= kCharaRecords || j >= kActions || !isActionSeen(index, j);
    }
    bool isMapListed(const CharaViewer::DataTable::MapParam& map, std::uint32_t index) const {
        return map.unlockFlag == 0 || (index < kMaps && isMapUnlocked(index));
    }
    bool isMapNew(std::uint32_t index) const { return index >= kMaps || !isMapSeen(index); }

private:
    std::uint8_t charaByte(std::uint32_t index) const {
        const std::uint8_t* record = m_data.viewerCharaRecord(index);
        return record != nullptr ? record[0] : 0;
    }
    bool actionBit(std::uint32_t index, std::uint32_t action, std::uint32_t which) const;
    bool bit(std::uint32_t byte, std::uint32_t n, std::uint32_t count) const {
        return n < count && (m_data.data()[byte + n / 8] & (1u << (n % 8))) != 0;
    }
    void setBit(std::uint32_t byte, std::uint32_t n, std::uint32_t count) {
        if (n < count) {
            m_data.data()[byte + n / 8] = static_cast<std::uint8_t>(m_data.data()[byte + n / 8] | (1u << (n % 8)));
        }
    }

    SystemSaveData& m_data;
};
