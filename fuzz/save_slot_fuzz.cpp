// Fuzz target of the save slot file: the input is "sdslot.dat" as a save
// folder holds it, and what lies past its 230,400 bytes picks the job the
// save menu runs (kind, first slot, slot count). The job reads the file, the
// slot list opens on the newest game save of its slots and shows its cells
// and the cursor's record, and the title asks whether any game save exists.
// The records are outside data: no text without its end, no time or slot
// number in them may lead a read outside the table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "framework/app/save_data_manager.h"
#include "framework/app/save_slot_files.h"
#include "fuzz/fuzz_support.h"
#include "game/title/screens/save_slot_list.h"

namespace {

struct Folder {
    Folder() : path(FuzzSupport::scratchPath("save_slot")) { std::filesystem::create_directories(path); }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

struct Job {
    std::uint8_t kind = 0;   // 0 save, 1 load, 2 delete
    std::uint16_t base = 0;  // first slot the job lists
    std::uint16_t count = kSaveSlotCount;
};

Job jobOf(const std::uint8_t* data, std::size_t size) {
    Job job;
    if (size <= kSaveSlotFileSize) {
        return job;
    }
    FuzzSupport::FieldReader extra(data + kSaveSlotFileSize, size - kSaveSlotFileSize);
    extra.take(&job.kind, sizeof job.kind);
    extra.take(&job.base, sizeof job.base);
    extra.take(&job.count, sizeof job.count);
    job.kind %= 3;
    return job;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static Folder folder;
    static FSaveDataManager manager;
    static bool ready = false;
    if (!ready) {
        Zizuz::setTTYCallback(&sink);
        manager.setSaveFolder(folder.path.string().c_str());
        ready = true;
    }
    {
        std::ofstream file(folder.path / "sdslot.dat", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const Job job = jobOf(data, size);
    manager.setSlotBase(job.base);
    manager.setSlotCount(job.count);
    static std::uint8_t buffer[64];
    const int started = job.kind == 0   ? manager.startSave(buffer, sizeof buffer, nullptr, nullptr, nullptr)
                        : job.kind == 1 ? manager.startLoad(buffer, sizeof buffer, nullptr, nullptr, nullptr)
                                        : manager.startDelete(nullptr, nullptr, nullptr);
    if (started != 0) {
        FuzzSupport::fail("a job was refused with nothing under way");
    }
    // The table is the file's bytes, zero past a short file.
    const std::uint8_t* table = manager.getSlotTable();
    const std::size_t read = size < kSaveSlotFileSize ? size : kSaveSlotFileSize;
    if (table == nullptr || (read != 0 && std::memcmp(table, data, read) != 0)) {
        FuzzSupport::fail("the slot table is not the file's bytes");
    }
    for (std::size_t at = read; at < kSaveSlotFileSize; ++at) {
        if (table[at] != 0) {
            FuzzSupport::fail("the slot table holds bytes past the file's end");
        }
    }

    // The list lives as long as the menu, over every job it shows.
    static SaveSlotList list;
    static const bool listMade = list.init(&manager, nullptr, nullptr, 0);
    if (listMade) {
        list.open();
        const std::int32_t count = list.getSlotCount();
        if (count > 0 && (list.getListIndex() < 0 || list.getListIndex() >= count)) {
            FuzzSupport::fail("the cursor opened outside the job's slots");
        }
        list.refresh(1.0f / 30.0f);
        list.refresh(1.0f);
    }
    (void)SaveSlotList::listsGameSave(&manager);

    manager.setCommand(FSaveDataManager::kGiveUp);
    for (int frame = 0; frame < 8 && manager.getJobState() != FSaveDataManager::kIdle; ++frame) {
        manager.update();
    }
    if (manager.getJobState() != FSaveDataManager::kIdle) {
        FuzzSupport::fail("a job given up did not end");
    }
    return 0;
}
