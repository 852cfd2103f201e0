/*
 * Reads and writes the fields of one fixed byte block at constant offsets behind its 16-byte
 * header. The bit fields share bounded helpers, and an index past its field reads as 0, false or
 * null and changes nothing. The setters leave the header alone, so seal has to run after the last
 * change: its hash covers the data bytes as they stand then. Two static checks test a raw block's
 * header words and its hash separately.
 */
#include "game/app/system_save_data.h"

#include <cstring>

#include "framework/core/name_hash.h"

namespace {

// Words 0-58 of a new system save.
constexpr std::uint16_t kDefaultSettings[SystemSaveData::kSettingCount] = {
    7, 7, 7, 3, 0, 0, 0, 0, 0, 0, 0, 6, 2, 4, 13, 3, 0, 0, 0, 0, 0, 0, 100, 100, 50, 0, 0, 0, 0, 1,
    7, 8, 9, 13, 11, 12, 14, 14, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

void putWord(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, sizeof value); }

std::uint32_t getWord(const std::uint8_t* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Bit n of a bit run counts from the lowest bit of its first byte; bits at
// or past count read false and are not written.
bool testBit(const std::uint8_t* bits, std::uint32_t n, std::uint32_t count) {
    // The bound is tested first, so a byte past the run is not fetched. Item 4,999 is bit 7 of
    // byte 624 of its run, data byte 2,196.
    return n < count && ((bits[n / 8] >> (n % 8)) & 1) != 0;
}

void raiseBit(std::uint8_t* bits, std::uint32_t n, std::uint32_t count) {
    if (n < count) {
        bits[n / 8] = static_cast<std::uint8_t>(bits[n / 8] | (1u << (n % 8)));
    }
}

}  // namespace

std::uint16_t SystemSaveData::getSetting(std::uint32_t word) const {
    if (word >= kSettingCount) {
        return 0;
    }
    std::uint16_t value;
    std::memcpy(&value, data() + kSettingsByte + word * 2, sizeof value);
    return value;
}

void SystemSaveData::setSetting(std::uint32_t word, std::uint16_t value) {
    if (word < kSettingCount) {
        std::memcpy(data() + kSettingsByte + word * 2, &value, sizeof value);
    }
}

void SystemSaveData::setDefaultSettings() {
    for (std::uint32_t word = 0; word < kSettingCount; ++word) {
        setSetting(word, kDefaultSettings[word]);
    }
}

bool SystemSaveData::checkSystemFlag(std::uint32_t n) const {
    return testBit(data() + kSystemFlagsByte, n, kSystemFlagCount);
}

void SystemSaveData::setSystemFlag(std::uint32_t n, bool on) {
    if (n >= kSystemFlagCount) {
        return;
    }
    std::uint8_t& byte = data()[kSystemFlagsByte + n / 8];
    // Flag 10 is bit 2 of data byte 5: on ORs in 4, off ANDs with its complement, and the other
    // seven flags of the byte stay.
    byte = static_cast<std::uint8_t>(on ? byte | (1u << (n % 8)) : byte & ~(1u << (n % 8)));
}

bool SystemSaveData::isItemObtained(std::uint32_t item) const {
    return testBit(data() + kItemObtainedByte, item, kItemObtainedCount);
}

void SystemSaveData::setItemObtained(std::uint32_t item) {
    raiseBit(data() + kItemObtainedByte, item, kItemObtainedCount);
}

std::uint8_t* SystemSaveData::viewerCharaRecord(std::uint32_t index) {
    // Record 255 covers data bytes 1,568-1,571. The pointer leads into the block itself, so a
    // write through it changes the save data.
    return index < kViewerCharaCount ? data() + kViewerCharaByte + 4 * index : nullptr;
}

const std::uint8_t* SystemSaveData::viewerCharaRecord(std::uint32_t index) const {
    return index < kViewerCharaCount ? data() + kViewerCharaByte + 4 * index : nullptr;
}

bool SystemSaveData::isViewerMapUnlocked(std::uint32_t index) const {
    return testBit(data() + kViewerMapUnlockByte, index, kViewerMapCount);
}

void SystemSaveData::setViewerMapUnlocked(std::uint32_t index) {
    raiseBit(data() + kViewerMapUnlockByte, index, kViewerMapCount);
}

void SystemSaveData::clearSystemFlags() { std::memset(data() + kSystemFlagsByte, 0, kSystemFlagCount / 8); }

void SystemSaveData::seal(std::uint8_t chapter) {
    // The chapter lies inside the hashed bytes, so it is stored before the hash is taken.
    data()[kChapterByte] = chapter;
    putWord(bytes, kVersion);
    putWord(bytes + 4, kFormat);
    putWord(bytes + 8, kSize);
    putWord(bytes + 12, nameHash(data(), kDataSize));
}

bool SystemSaveData::hasValidHeader(const std::uint8_t* block) {
    return getWord(block) == kVersion && getWord(block + 4) == kFormat && getWord(block + 8) == kSize;
}

bool SystemSaveData::hasMatchingHash(const std::uint8_t* block) {
    // Hashes the full 3,472 data bytes whatever the size word says, so the caller must supply a
    // block of 3,488 bytes.
    return getWord(block + 12) == nameHash(block + kHeaderSize, kDataSize);
}
