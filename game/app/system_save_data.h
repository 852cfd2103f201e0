// The system save data: the block kept in the application and written as
// the system save (slot 319). A 16-byte header {1, 7, 3488, hash of the data
// bytes} and 3,472 data bytes: the chapter at data byte 1, the 256 system
// flags at data bytes 4-35, the character viewer's 256 four-byte character
// records at 548-1,571, the obtained bits of items 0-4,999 that outlive a
// game at 1,572-2,196, the viewer's map unlock bits at 2,822-2,825, the 59
// system-settings words at 3,352-3,469.
#pragma once

#include <cstdint>

struct SystemSaveData {
    static constexpr std::uint32_t kSize = 3488;
    static constexpr std::uint32_t kHeaderSize = 16;
    static constexpr std::uint32_t kDataSize = kSize - kHeaderSize;
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::uint32_t kFormat = 7;
    static constexpr std::uint32_t kSlot = 319;
    static constexpr std::uint32_t kChapterByte = 1;
    static constexpr std::uint32_t kSystemFlagsByte = 4;
    static constexpr std::uint32_t kSystemFlagCount = 256;
    static constexpr std::uint32_t kViewerCharaByte = 548;
    static constexpr std::uint32_t kViewerCharaCount = 256;
    static constexpr std::uint32_t kItemObtainedByte = 1572;
    static constexpr std::uint32_t kItemObtainedCount = 5000;
    static constexpr std::uint32_t kViewerMapUnlockByte = 2822;
    static constexpr std::uint32_t kViewerMapCount = 32;
    static constexpr std::uint32_t kSettingsByte = 3352;
    static constexpr std::uint32_t kSettingCount = 59;

    std::uint8_t bytes[kSize] = {};

    std::uint8_t* data() { return bytes + kHeaderSize; }
    const std::uint8_t* data() const { return bytes + kHeaderSize; }
    // Words 0-58; others read 0 and are not written.
    std::uint16_t getSetting(std::uint32_t word) const;
    void setSetting(std::uint32_t word, std::uint16_t value);
    void setDefaultSettings();
    bool checkSystemFlag(std::uint32_t n) const;
    void setSystemFlag(std::uint32_t n, bool on);
    void clearSystemFlags();
    // Items 0-4,999; others read false and are not written.
    bool isItemObtained(std::uint32_t item) const;
    void setItemObtained(std::uint32_t item);
    // The viewer's record of character row index (byte 0: bit 0 unlocked,
    // bit 3 other name unlocked, bit 4 seen; bytes 1-3: two bits for each of
    // the first 12 actions, unlocked and seen); null from index 256 on.
    std::uint8_t* viewerCharaRecord(std::uint32_t index);
    const std::uint8_t* viewerCharaRecord(std::uint32_t index) const;
    // Map row indexes 0-31; others read false and are not written.
    bool isViewerMapUnlocked(std::uint32_t index) const;
    void setViewerMapUnlocked(std::uint32_t index);
    // Writes the chapter byte and the header with the hash of the data bytes.
    void seal(std::uint8_t chapter);
    // Whether the first three header words are those of the system save.
    static bool hasValidHeader(const std::uint8_t* block);
    // Whether the header's hash word is that of the data bytes behind it.
    static bool hasMatchingHash(const std::uint8_t* block);
};
static_assert(sizeof(SystemSaveData) == SystemSaveData::kSize, "the saved block whole");
