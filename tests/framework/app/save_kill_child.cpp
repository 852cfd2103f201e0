// The child of the save kill test: a fresh process that saves the new image
// through the real manager while the replace seam is set to kill it.
//   save_kill_child FOLDER STEP SKIP BYTES REPORT
// Just before the kill it writes "struck STEP PASS" (the step and pass where
// the seam struck) to the file REPORT, so the parent can tell the seam's kill
// from any other. It exits with 3 when the seam never struck and 2 on bad
// arguments.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "framework/app/save_data_manager.h"
#include "platform/os/file_replace.h"
#include "tests/framework/app/save_test_images.h"

namespace {

// Runs on the worker at the strike: plain system calls, synced, so the line
// is on disk before the kill.
void reportStrike(Platform::ReplaceStep step, std::uint32_t pass, void* context) {
    char line[64];
    const int length = std::snprintf(line, sizeof line, "struck %d %u\n", static_cast<int>(step), pass);
    const int fd = ::open(static_cast<const char*>(context), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    if (::write(fd, line, static_cast<std::size_t>(length)) == length) {
        ::fsync(fd);
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        return 2;
    }
    const std::vector<std::uint8_t> image = FrameworkTest::makeSaveImage(10);
    FSaveDataManager saving;
    saving.setSaveFolder(argv[1]);
    saving.setSlotDetail(FrameworkTest::saveHashText(image).c_str());
    Platform::ReplaceFault fault;
    fault.step = static_cast<Platform::ReplaceStep>(std::atoi(argv[2]));
    fault.skip = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    fault.byteCount = std::strtoull(argv[4], nullptr, 10);
    fault.action = Platform::ReplaceFaultAction::Kill;
    fault.onStrike = &reportStrike;
    fault.strikeContext = argv[5];
    Platform::setFileReplaceFault(&fault);
    if (saving.writeSlotFile(12, image.data(), FrameworkTest::kSaveImageSize) != 0) {
        return 3;
    }
    for (int n = 0; n < 600000 && saving.isBusy(); ++n) {
        saving.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 3;
}
