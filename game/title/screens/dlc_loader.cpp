#include "game/title/screens/dlc_loader.h"

#include <cstdio>

#include "framework/core/file.h"
#include "framework/core/file_system.h"
#include "framework/core/text_helpers.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/small_tables.h"

namespace {

constexpr std::uint16_t kFirstAdjustedItem = 4581;
// The element bits each of the DLC items 4581-4614 gets (which equipment
// shares none with them); anyone may use them.
constexpr std::uint8_t kAdjustedElements[] = {
    100, 106, 107, 110, 115, 116, 119, 123, 126, 127, 131,       // 4581-4591
    102, 104, 103, 111, 112, 117, 118, 120, 122, 124, 130, 133,  // 4592-4603
    101, 105, 108, 109, 113, 114, 121, 125, 128, 129, 132,       // 4604-4614
};
static_assert(sizeof kAdjustedElements == 34, "items 4581 to 4614");
constexpr std::uint16_t kAnyOwner = 0xFFFF;

const char* languageFolder(std::int32_t language) {
    return language == 1 ? "text_tc" : language == 2 ? "text_ko" : nullptr;
}

// Reads one DLC table file through the plain name its loader asks for.
template <class Append>
void appendThroughMemoryFile(const char* path, Append append) {
    FMemoryFile* file = FFile::addMemoryFile(path);
    if (file == nullptr) {
        frameworkLog(1, "DLC table %s cannot be read\n", path);
        return;
    }
    append();
    FFile::removeMemoryFile(file);
}

bool isLoaded(const std::uint16_t* loaded, std::uint32_t count, std::int32_t number) {
    for (std::uint32_t n = 0; n < count; ++n) {
        if (loaded[n] == number) {
            return true;
        }
    }
    return false;
}

}  // namespace

// DLC folders are on the disk: a name lookup (the in-memory files, the
// packages) would find the game's own table of that name in every folder.
bool findDlcTableFile(char* path, std::uint32_t capacity, std::uint32_t folder, const char* table,
                      std::int32_t language) {
    if (const char* own = languageFolder(language)) {
        std::snprintf(path, capacity, "data/dlc/%s/%04u/dat/%s.tbl", own, folder, table);
        if (FFilePlatform::getAttributes(path, nullptr)) {
            return true;
        }
    }
    std::snprintf(path, capacity, "data/dlc/text/%04u/dat/%s.tbl", folder, table);
    return FFilePlatform::getAttributes(path, nullptr);
}

void loadDlcContent(const DlcLoadTargets& targets) {
    DlcTable* dlc = targets.dlc;
    char path[96];
    if (dlc != nullptr) {
        // 1. The DLC rows of every folder there is.
        for (std::uint32_t folder = 0; folder < kDlcFolderCount; ++folder) {
            if (findDlcTableFile(path, sizeof path, folder, "t_dlc", targets.language)) {
                appendThroughMemoryFile(path, [dlc] { dlc->appendFrom("t_dlc"); });
            }
        }
        // 2. What is on disk is available.
        for (DlcTable::Record& row : dlc->m_records) {
            row.state |= DlcTable::kAvailable;
        }
        // 3. Each DLC's items and attachments, unless it excludes one loaded before it.
        std::uint16_t loaded[kDlcLoadedCapacity];
        std::uint32_t loadedCount = 0;
        for (const DlcTable::Record& row : dlc->m_records) {
            frameworkLog(2, "load dlc data(%d, %s)\n", row.number, row.name.c_str());
            bool excluded = false;
            for (std::int16_t other : row.related) {
                excluded = excluded || (other != 0 && isLoaded(loaded, loadedCount, other));
            }
            if (excluded) {
                continue;
            }
            const auto folder = static_cast<std::uint16_t>(row.number);
            if (targets.items != nullptr && findDlcTableFile(path, sizeof path, folder, "t_item", targets.language)) {
                ItemTable* items = targets.items;
                appendThroughMemoryFile(path, [items] { items->appendFrom("t_item"); });
            }
            if (targets.attach != nullptr && findDlcTableFile(path, sizeof path, folder, "t_attach", targets.language)) {
                AttachEquipTable* attach = targets.attach;
                appendThroughMemoryFile(path, [attach] { attach->appendFrom("t_attach"); });
            }
            if (loadedCount < kDlcLoadedCapacity) {
                loaded[loadedCount++] = folder;
            } else {
                frameworkLog(1, "load dlc data: more than %u DLCs loaded, %d is not kept\n", kDlcLoadedCapacity,
                             row.number);
            }
        }
    }
    // 4. The fixed DLC items.
    if (targets.items != nullptr) {
        for (std::uint16_t n = 0; n < sizeof kAdjustedElements; ++n) {
            if (ItemData* item = targets.items->findIndexed(static_cast<std::uint16_t>(kFirstAdjustedItem + n))) {
                item->action.ownerId = kAnyOwner;
                item->action.area = kAdjustedElements[n];
            }
        }
    }
    // 5.
    if (dlc != nullptr) {
        dlc->sortByOrder();
    }
}

std::uint64_t checkDlcThreadMain(void* user) {
    auto* targets = static_cast<DlcLoadTargets*>(user);
    loadDlcContent(*targets);
    // 6. The last thing the thread touches.
    targets->running->store(false, std::memory_order_release);
    return 0;
}
