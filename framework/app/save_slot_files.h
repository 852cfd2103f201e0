// The save folder's files and the file work of the save-data manager's
// worker: "save%03d.dat", "thumb%03d.bmp" and the slot file "sdslot.dat" of
// 320 description records, written so that a kill never loses a save.
#pragma once

#include <cstdint>

#include "platform/os/local_time.h"

constexpr int kSaveSlotCount = 320;
constexpr std::uint32_t kSaveSlotRecordSize = 720;
constexpr std::uint32_t kSaveSlotFileSize = kSaveSlotCount * kSaveSlotRecordSize;
static_assert(kSaveSlotFileSize == 230400);

// Field offsets and sizes of a slot record.
constexpr std::uint32_t kSaveSlotTitleOffset = 0;
constexpr std::uint32_t kSaveSlotTitleSize = 64;
constexpr std::uint32_t kSaveSlotSubtitleOffset = 64;
constexpr std::uint32_t kSaveSlotSubtitleSize = 128;
constexpr std::uint32_t kSaveSlotDetailOffset = 192;
constexpr std::uint32_t kSaveSlotDetailSize = 512;
constexpr std::uint32_t kSaveSlotTimeOffset = 704;
static_assert(kSaveSlotDetailOffset + kSaveSlotDetailSize == kSaveSlotTimeOffset);
static_assert(kSaveSlotTimeOffset + 8 * 2 == kSaveSlotRecordSize);

// Room for a folder of 259 characters, a separator and a file name.
constexpr std::uint32_t kSaveFolderSize = 260;
constexpr std::uint32_t kSaveFileNameSize = 260;
constexpr std::uint32_t kSavePathSize = kSaveFolderSize + kSaveFileNameSize + 8;

inline bool isValidSaveNumber(int number) { return number >= 0 && number < kSaveSlotCount; }

// The record of one save: the three texts cut to 63, 127 and 511 characters
// in zeroed fields (null texts stay empty) and the local time as eight
// little-endian 16-bit values.
void buildSaveSlotRecord(std::uint8_t* record, const char* title, const char* subtitle, const char* detail,
                         const Platform::LocalTime& time);
// "<folder>/<name>"; false (out empty) when it does not fit kSavePathSize.
bool buildSavePath(char* out, const char* folder, const char* name);
// Whether the path may be deleted from: its lower-case form names none of
// "program", "files", "windows", "system32", so a misdirected save folder
// never costs the player system files.
bool passesDeletionGuard(const char* path);

// Zeroes the table and reads "sdslot.dat" of the folder into it (a shorter
// file leaves the rest zero); 0, or 9 when it cannot be opened.
int readSaveSlotFile(const char* folder, std::uint8_t* table);
// Completes or drops a save that a killed process left staged: when the slot
// file's staged copy is whole, every file of that save was staged before it
// and all are put in place; otherwise the staged files are removed. The
// folder then holds each save with the record that describes it.
void finishInterruptedSave(const char* folder);

// One file operation of the worker, filled by the main thread before the
// worker starts and read by it alone until it reports the end.
struct FSaveWorkerJob {
    int kind = 0;  // 0 save, 1 load, 2 delete, 3 direct write, 4 direct read
    int saveNumber = 0;
    char folder[kSaveFolderSize] = {};
    char fileName[kSaveFileNameSize] = {};
    void* buffer = nullptr;
    std::int32_t length = 0;
    const std::uint8_t* thumbnail = nullptr;
    std::uint32_t thumbnailSize = 0;
    std::uint8_t record[kSaveSlotRecordSize] = {};
    // The worker's own slot table (kSaveSlotFileSize bytes, not owned), so the
    // menu's table is never written under it.
    std::uint8_t* slotTable = nullptr;
    // Set by the worker when slotTable holds what "sdslot.dat" now holds.
    bool slotTableWritten = false;
};

// Writes the save, its thumbnail and then its record, each through the
// kill-safe replace; true only when every step succeeded. A failure before
// the save is in place leaves the previous save and record as they were.
bool runSaveWrite(FSaveWorkerJob& job);
// Reads up to length bytes of the save into the buffer (a shorter file is
// not an error); false when it cannot be opened or read.
bool runSaveRead(FSaveWorkerJob& job);
// Clears the record, then deletes the save and its thumbnail where the
// deletion guard lets it; true when the record was cleared and the thumbnail
// deleted.
bool runSaveDelete(FSaveWorkerJob& job);
