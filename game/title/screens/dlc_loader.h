// The DLC loader: up to 200 DLC folders beside the game's data, their rows
// appended to the DLC table, each DLC's items and attachments to the item
// and attachment tables (each DLC's files made visible under their plain
// names as in-memory files while its tables read them), the fixed DLC items
// adjusted and the DLC table sorted. It runs on "CheckDlcThread" from the
// DLC check dialog; loadDlcContent is the same work on the caller's thread.
#pragma once

#include <atomic>
#include <cstdint>

class AttachEquipTable;
class DlcTable;
class ItemTable;

struct DlcLoadTargets {
    DlcTable* dlc = nullptr;
    ItemTable* items = nullptr;
    AttachEquipTable* attach = nullptr;
    // 0 base, 1 "_tc", 2 "_ko".
    std::int32_t language = 0;
    // Cleared as the loader's very last step (release order).
    std::atomic<bool>* running = nullptr;
};

inline constexpr std::uint32_t kDlcFolderCount = 200;
inline constexpr std::uint32_t kDlcLoadedCapacity = kDlcFolderCount;

// The file of table `table` of DLC folder `folder` for the language: the
// language's folder when that file exists, else the base folder's. False
// when neither exists.
bool findDlcTableFile(char* path, std::uint32_t capacity, std::uint32_t folder, const char* table,
                      std::int32_t language);
void loadDlcContent(const DlcLoadTargets& targets);
// The thread's entry; user is a DlcLoadTargets that outlives the thread.
std::uint64_t checkDlcThreadMain(void* user);
