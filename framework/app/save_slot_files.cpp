// The save folder's files: records, paths, the deletion guard, and the
// worker's write, read and delete with the recovery of an interrupted save.
#include "framework/app/save_slot_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "platform/os/file.h"
#include "platform/os/file_replace.h"
#include "platform/os/file_system.h"

namespace {

constexpr const char* kSlotFileName = "sdslot.dat";

// At most size - 1 bytes are copied into the zeroed field, so the text always ends in a zero: a
// 64-byte field holds up to 63 characters. The size must be at least 1.
void copyBounded(std::uint8_t* field, std::uint32_t size, const char* text) {
    std::memset(field, 0, size);
    if (text != nullptr) {
        std::memcpy(field, text, strnlen(text, size - 1));
    }
}

// The low byte goes first whatever the machine's byte order: 2024 (0x07E8) is stored as E8 07.
void putU16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

// The pattern must take exactly one int. "thumb%03d.bmp" with 12 gives "thumb012.bmp" in the
// folder.
bool numberedPath(char* out, const char* folder, const char* pattern, int number) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, number);
    return buildSavePath(out, folder, name);
}

bool slotFilePath(char* out, const char* folder) { return buildSavePath(out, folder, kSlotFileName); }

// Writes the table as the slot file through the kill-safe replace.
bool writeSlotTable(const char* folder, const std::uint8_t* table) {
    char path[kSavePathSize];
    // Deleting uses this one-step replace because the table is the only file it rewrites. A save
    // stages the table together with its other files instead.
    if (!slotFilePath(path, folder) || !Platform::replaceFile(path, table, kSaveSlotFileSize)) {
        frameworkLog(1, "FSaveDataManager: cannot write %s/%s\n", folder, kSlotFileName);
        return false;
    }
    return true;
}

// Drops or commits the staged copies of every numbered file of the folder.
void settleStagedSaves(const char* folder, bool commit) {
    static const char* const kPatterns[] = {"save%03d.dat", "thumb%03d.bmp"};
    // Nothing passed in tells which save was interrupted, so all 320 numbers are tried with both
    // patterns, 640 paths in all. The slot file's own staged copy is left to the caller, who must
    // settle it last.
    for (int number = 0; number < kSaveSlotCount; ++number) {
        for (const char* pattern : kPatterns) {
            char path[kSavePathSize];
            if (!numberedPath(path, folder, pattern, number) || !Platform::hasStagedReplace(path, nullptr)) {
                continue;
            }
            if (!commit) {
                Platform::discardStagedReplace(path);
            } else if (!Platform::commitFileReplace(path)) {
                // A failed commit is logged and the loop goes on, so one stuck file does not hold
                // up the others.
                frameworkLog(1, "FSaveDataManager: cannot finish the interrupted write of %s\n", path);
            }
        }
    }
}

}  // namespace

void buildSaveSlotRecord(std::uint8_t* record, const char* title, const char* subtitle, const char* detail,
                         const Platform::LocalTime& time) {
    // Clearing the whole record first keeps bytes of an earlier save out of the file.
    std::memset(record, 0, kSaveSlotRecordSize);
    copyBounded(record + kSaveSlotTitleOffset, kSaveSlotTitleSize, title);
    copyBounded(record + kSaveSlotSubtitleOffset, kSaveSlotSubtitleSize, subtitle);
    copyBounded(record + kSaveSlotDetailOffset, kSaveSlotDetailSize, detail);
    // The order of these values is part of the file format. The year lies at offset 704, the hour,
    // fifth in line, at 712 and the milliseconds at 718, the last two bytes of the record.
    const std::uint16_t fields[8] = {time.year, time.month,  time.dayOfWeek, time.day,
                                     time.hour, time.minute, time.second,    time.milliseconds};
    for (int n = 0; n < 8; ++n) {
        putU16(record + kSaveSlotTimeOffset + 2 * n, fields[n]);
    }
}

bool buildSavePath(char* out, const char* folder, const char* name) {
    const int length = std::snprintf(out, kSavePathSize, "%s/%s", folder != nullptr ? folder : "", name);
    // snprintf returns the length it wanted, so a length equal to the buffer size is already too
    // long: the terminator would not fit. The limit is 527 characters. The output is emptied
    // because a cut path could name a different file.
    if (length < 0 || static_cast<std::uint32_t>(length) >= kSavePathSize) {
        out[0] = '\0';
        return false;
    }
    return true;
}

// The words are looked for anywhere in the path, not as whole folder names:
// "/data/profiles/save001.dat" is refused because "profiles" contains "files".
bool passesDeletionGuard(const char* path) {
    char lower[kSavePathSize];
    std::size_t n = 0;
    for (; path[n] != '\0' && n + 1 < sizeof lower; ++n) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes above 127 can be in a plain char.
        lower[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(path[n])));
    }
    lower[n] = '\0';
    static const char* const kRefused[] = {"program", "files", "windows", "system32"};
    for (const char* word : kRefused) {
        if (std::strstr(lower, word) != nullptr) {
            return false;
        }
    }
    return true;
}

int readSaveSlotFile(const char* folder, std::uint8_t* table) {
    // Cleared before anything can fail, so a caller that ignores the 9 still has an empty table.
    // The first save into a new folder relies on this.
    std::memset(table, 0, kSaveSlotFileSize);
    char path[kSavePathSize];
    Platform::FileHandle file = Platform::kInvalidFileHandle;
    if (!slotFilePath(path, folder) || Platform::openFileForReading(path, &file) != Platform::FileStatus::Ok) {
        return 9;
    }
    std::uint32_t got = 0;
    if (!Platform::readFile(file, table, kSaveSlotFileSize, &got)) {
        // A slot file that cannot be read describes nothing reliably.
        frameworkLog(1, "FSaveDataManager: cannot read %s; the slots read as empty\n", path);
        // A failed read may have filled part of the table. Those bytes are dropped, and the call
        // still returns 0 because the file did open.
        std::memset(table, 0, kSaveSlotFileSize);
    }
    Platform::closeFile(file);
    return 0;
}

// Must run only while the caller holds the claim on file operations, since it would otherwise
// settle files a worker is still staging.
void finishInterruptedSave(const char* folder) {
    char path[kSavePathSize];
    if (!slotFilePath(path, folder)) {
        return;
    }
    std::uint64_t stagedSize = 0;
    const bool staged = Platform::hasStagedReplace(path, &stagedSize);
    // The slot file is staged last, so its full 230400 bytes prove that the save and thumbnail
    // were staged whole. A shorter copy, or none, means the process ended earlier, and the staged
    // files are dropped.
    const bool whole = staged && stagedSize == kSaveSlotFileSize;
    // The numbered files are settled before the slot file. If the process is killed again in
    // between, the staged slot file is still there and the next run repeats the work; committed
    // first, it would leave the remaining files looking unfinished and they would be dropped.
    settleStagedSaves(folder, whole);
    if (whole) {
        frameworkLog(1, "FSaveDataManager: finished a save that was interrupted\n");
        if (!Platform::commitFileReplace(path)) {
            frameworkLog(1, "FSaveDataManager: cannot finish the interrupted write of %s\n", path);
        }
    } else if (staged) {
        Platform::discardStagedReplace(path);
    }
}

bool runSaveWrite(FSaveWorkerJob& job) {
    job.slotTableWritten = false;
    // Staged copies left by an earlier save must be settled before new ones are made under the
    // same names. The table read below then includes that save's record.
    finishInterruptedSave(job.folder);
    char savePath[kSavePathSize];
    char thumbPath[kSavePathSize];
    char slotPath[kSavePathSize];
    // An empty save is allowed: a null buffer passes when the length is 0. The number is checked
    // here because it becomes an offset into the table below.
    if (!isValidSaveNumber(job.saveNumber) || job.length < 0 || (job.buffer == nullptr && job.length > 0) ||
        !buildSavePath(savePath, job.folder, job.fileName) ||
        !numberedPath(thumbPath, job.folder, "thumb%03d.bmp", job.saveNumber) ||
        !slotFilePath(slotPath, job.folder)) {
        frameworkLog(1, "FSaveDataManager: save %d refused (bad number, buffer or path)\n", job.saveNumber);
        return false;
    }
    // The table is read afresh from disk, so the records of the other saves are carried over as
    // they stand there. Save 5 then replaces bytes 3600 to 4319.
    readSaveSlotFile(job.folder, job.slotTable);
    std::memcpy(job.slotTable + static_cast<std::uint32_t>(job.saveNumber) * kSaveSlotRecordSize, job.record,
                kSaveSlotRecordSize);

    // Everything is staged before anything is put in place, the slot file
    // last: its whole staged copy tells a later start that the rest is whole.
    const std::uint32_t thumbSize = job.thumbnail != nullptr ? job.thumbnailSize : 0;
    if (!Platform::stageFileReplace(savePath, job.buffer, static_cast<std::uint32_t>(job.length)) ||
        !Platform::stageFileReplace(thumbPath, job.thumbnail, thumbSize) ||
        !Platform::stageFileReplace(slotPath, job.slotTable, kSaveSlotFileSize)) {
        frameworkLog(1, "FSaveDataManager: cannot write %s; the previous save is kept\n", savePath);
        // The chain above stops at the first failure, so some of these files may never have been
        // staged. All three are dropped regardless.
        Platform::discardStagedReplace(savePath);
        Platform::discardStagedReplace(thumbPath);
        Platform::discardStagedReplace(slotPath);
        return false;
    }
    // The save goes first. Until this commit succeeds nothing has changed in place, so a failure
    // can still drop all three copies and keep the old state.
    if (!Platform::commitFileReplace(savePath)) {
        frameworkLog(1, "FSaveDataManager: cannot put %s in place; the previous save is kept\n", savePath);
        Platform::discardStagedReplace(savePath);
        Platform::discardStagedReplace(thumbPath);
        Platform::discardStagedReplace(slotPath);
        return false;
    }
    // From here there is no way back to the old save, so a thumbnail that fails makes the result
    // false but does not stop the record. The caller can therefore get false while the save and
    // its new record are both in place.
    bool ok = Platform::commitFileReplace(thumbPath);
    if (!ok) {
        frameworkLog(1, "FSaveDataManager: cannot put %s in place\n", thumbPath);
        Platform::discardStagedReplace(thumbPath);
    }
    // The save is in place now: its record must follow. When it cannot, the
    // staged copy stays for the next start to finish.
    if (Platform::commitFileReplace(slotPath)) {
        // This flag, not the result, makes reapWorker copy the table to the menu's side.
        job.slotTableWritten = true;
    } else {
        frameworkLog(1, "FSaveDataManager: cannot put %s in place\n", slotPath);
        ok = false;
    }
    return ok;
}

bool runSaveRead(FSaveWorkerJob& job) {
    // An interrupted save is settled first, so the load reads the completed save and not the one
    // before it.
    finishInterruptedSave(job.folder);
    char path[kSavePathSize];
    Platform::FileHandle file = Platform::kInvalidFileHandle;
    if (job.length < 0 || (job.buffer == nullptr && job.length > 0) || !buildSavePath(path, job.folder, job.fileName) ||
        Platform::openFileForReading(path, &file) != Platform::FileStatus::Ok) {
        frameworkLog(1, "FSaveDataManager: cannot open %s/%s for reading\n", job.folder, job.fileName);
        return false;
    }
    std::uint32_t got = 0;
    // The count in got is not passed on: callers learn whether the read succeeded, not how many
    // bytes arrived.
    const bool read = Platform::readFile(file, job.buffer, static_cast<std::uint32_t>(job.length), &got);
    Platform::closeFile(file);
    if (!read) {
        frameworkLog(1, "FSaveDataManager: cannot read %s\n", path);
    }
    return read;
}

bool runSaveDelete(FSaveWorkerJob& job) {
    job.slotTableWritten = false;
    finishInterruptedSave(job.folder);
    char savePath[kSavePathSize];
    char thumbPath[kSavePathSize];
    if (!isValidSaveNumber(job.saveNumber) || !buildSavePath(savePath, job.folder, job.fileName) ||
        !numberedPath(thumbPath, job.folder, "thumb%03d.bmp", job.saveNumber)) {
        frameworkLog(1, "FSaveDataManager: delete of save %d refused (bad number or path)\n", job.saveNumber);
        return false;
    }
    // The whole table is read so that clearing one record leaves the other 319 as they are on
    // disk.
    readSaveSlotFile(job.folder, job.slotTable);
    std::memset(job.slotTable + static_cast<std::uint32_t>(job.saveNumber) * kSaveSlotRecordSize, 0,
                kSaveSlotRecordSize);
    // The record is cleared before the files are removed. A kill in between leaves a file without
    // a record, and not a menu entry whose save is gone.
    job.slotTableWritten = writeSlotTable(job.folder, job.slotTable);
    if (passesDeletionGuard(savePath)) {
        Platform::removeFile(savePath);
    } else {
        frameworkLog(1, "FSaveDataManager: %s is not deleted from a system folder\n", savePath);
    }
    bool thumbDeleted = false;
    if (passesDeletionGuard(thumbPath)) {
        thumbDeleted = Platform::removeFile(thumbPath);
    } else {
        frameworkLog(1, "FSaveDataManager: %s is not deleted from a system folder\n", thumbPath);
    }
    // A thumbnail that is refused by the guard or cannot be removed makes the result false, yet
    // reapWorker still takes over the cleared table because slotTableWritten is set.
    return job.slotTableWritten && thumbDeleted;
}
