/*
 * Runs the save manager against real files in a temporary folder. A menu job is started, waits in
 * a state for a slot index and a command, does its file work and reports through callbacks, while
 * direct reads and writes skip the menu and leave a result to be fetched once the manager is idle.
 * The tests play the frame loop by calling update(). Faults set in the file replacement steps make
 * saves fail, and a separate child program is killed at those steps to show that the old or the
 * new save survives whole.
 */
#include "framework/app/save_data_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/core/name_hash.h"
#include "platform/os/file_replace.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/app/save_test_images.h"
#include "tests/platform/os/test_files.h"

namespace {

using Platform::ReplaceFault;
using Platform::ReplaceFaultAction;
using Platform::ReplaceStep;

using FrameworkTest::kSaveImageSize;
using FrameworkTest::makeSaveImage;
using FrameworkTest::saveHashText;
using FrameworkTest::storedSaveHash;

// Records have a fixed size, so record 288 starts at 288 times that size. The text is read up to
// its first zero byte, so an empty field gives an empty string.
std::string recordText(const std::uint8_t* table, int number, std::uint32_t offset) {
    return reinterpret_cast<const char*>(table + number * kSaveSlotRecordSize + offset);
}

// Drives the manager as the frame loop does until it is idle; false on a hang.
bool runUntilIdle(FSaveDataManager& manager) {
    // The 20000 rounds of at least 1 ms give a job 20 seconds or more before it counts as hung. A
    // job that is waiting for the player is busy too, so it must be given its command before this
    // is called.
    for (int n = 0; n < 20000; ++n) {
        manager.update();
        if (!manager.isBusy()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The status is the raw value from waitpid and has to be read with the W macros; it is -1 when the
// child could not be started.
struct KillChildEnd {
    int status = 0;
    std::string report;  // what the child wrote at the strike, empty when nothing
};

// Saves the new image in a fresh process (the kill-test child) that the
// seam kills at the case's step; its wait status and its report of where the
// seam struck. A child that outlives the deadline is killed and reported as
// having exited with 124, so no case can leave the test waiting.
KillChildEnd runKillChild(const std::string& folder, ReplaceStep step, std::uint32_t skip, std::uint64_t byteCount) {
    const std::string stepText = std::to_string(static_cast<int>(step));
    const std::string skipText = std::to_string(skip);
    const std::string bytesText = std::to_string(byteCount);
    // Beside the save folder, so the save's own files are all the folder holds.
    const std::string reportPath = folder + ".strike";
    // A report left by an earlier child would otherwise be taken for this one's.
    std::filesystem::remove(reportPath);
    KillChildEnd end;
    // A forked copy of this process could inherit a lock that another
    // thread (one still ending after its join) held at the fork, so the child
    // runs a program of its own.
    char* const arguments[] = {const_cast<char*>(KORVANE_SAVE_KILL_CHILD), const_cast<char*>(folder.c_str()),
                               const_cast<char*>(stepText.c_str()), const_cast<char*>(skipText.c_str()),
                               const_cast<char*>(bytesText.c_str()), const_cast<char*>(reportPath.c_str()),
                               nullptr};
    pid_t child = -1;
    // posix_spawn returns the error number itself, so any result other than zero means that no
    // child exists and there is nothing to wait for.
    if (::posix_spawn(&child, KORVANE_SAVE_KILL_CHILD, nullptr, nullptr, arguments, environ) != 0) {
        ADD_FAILURE() << "the kill-test child cannot start";
        end.status = -1;
        return end;
    }
    // The steady clock is used so that a change of the system time can neither shorten nor stretch
    // the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
        // With WNOHANG the call returns 0 while the child is still running, which lets the loop
        // check the deadline between polls.
        const pid_t ended = ::waitpid(child, &end.status, WNOHANG);
        if (ended == child) {
            break;
        }
        if (ended < 0 || std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the kill-test child did not end in time";
            ::kill(child, SIGKILL);
            ::waitpid(child, &end.status, 0);
            // An exit code sits in the second byte of the wait status, so this reads as a normal
            // exit with 124. The real status must be overwritten: it would show SIGKILL from the
            // line above, which the kill test would take for the seam's own kill.
            end.status = 124 << 8;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child that ended before the seam struck leaves no file, and the report then stays empty.
    if (std::filesystem::exists(reportPath)) {
        end.report = readWhole(reportPath);
        std::filesystem::remove(reportPath);
    }
    return end;
}

// Keeps the callbacks in the order they came, with their results. The manager hands the log back
// as the untyped last argument, so the functions can be static and serve any log.
struct CallbackLog {
    std::vector<std::pair<char, bool>> calls;  // 'f' file, 'e' end
    static void onFile(bool result, void* self) { static_cast<CallbackLog*>(self)->calls.push_back({'f', result}); }
    static void onEnd(bool result, void* self) { static_cast<CallbackLog*>(self)->calls.push_back({'e', result}); }
};

// The folder is declared before the manager, so it is destroyed after it and is still there for as
// long as the manager lives.
class SaveDataManagerTest : public testing::Test {
protected:
    void SetUp() override {
        m_manager.setSaveFolder(m_folder.path().c_str());
        m_manager.setThumbnail(m_thumbnail, sizeof m_thumbnail);
    }
    // The fault is set outside the fixture, and a failed assert can leave a test before its own
    // reset, so it is cleared here to keep it out of the next test.
    void TearDown() override { Platform::setFileReplaceFault(nullptr); }

    // Waits in state 1 for the command, as the menu would after the player chose.
    void choose(int command, int index = 0) {
        ASSERT_EQ(m_manager.getJobState(), FSaveDataManager::kWaitingForCommand);
        // The index goes in before the command, because the command is what makes the job act on
        // it.
        m_manager.setSlotIndex(index);
        m_manager.setCommand(command);
    }
    // Steps until the file callback has been called.
    void stepUntilFileReported() {
        // The loop ends at the first entry in the log, so the log must be empty on entry; tests
        // that run several jobs clear it before each one.
        for (int n = 0; n < 20000 && m_log.calls.empty(); ++n) {
            m_manager.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(m_log.calls.empty());
    }
    // A direct write that the test waits for; the write's result.
    bool writeDirect(int number, const std::vector<std::uint8_t>& bytes) {
        // A return of 0 only says that the write was accepted. The bytes belong to the caller, so
        // the helper waits until the manager is idle before it returns, and only then is the
        // result meaningful.
        EXPECT_EQ(m_manager.writeSlotFile(number, bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
        EXPECT_TRUE(runUntilIdle(m_manager));
        return m_manager.getResult();
    }

    TempFolder m_folder;
    std::uint8_t m_thumbnail[54] = {'B', 'M'};
    FSaveDataManager m_manager;
    CallbackLog m_log;
};

TEST_F(SaveDataManagerTest, ASaveWritesTheFilesAndRecordOfSlotBasePlusIndex) {
    const std::vector<std::uint8_t> image = makeSaveImage(1);
    // The base is added to the index chosen later: 285 and index 3 give save 288, which the file
    // names and the record below must both use.
    m_manager.setSlotBase(285);
    m_manager.setSlotTitle("Lumen Woods");
    // The detail field holds less than this. The text must be cut to 511 characters and still end
    // inside its own field.
    m_manager.setSlotDetail(std::string(700, 'x').c_str());
    ASSERT_EQ(m_manager.startSave(const_cast<std::uint8_t*>(image.data()), kSaveImageSize, &CallbackLog::onEnd,
                                  &CallbackLog::onFile, &m_log),
              0);
    EXPECT_TRUE(m_manager.isBusy()) << "waiting for the player";
    choose(FSaveDataManager::kRunFileOperation, 3);
    stepUntilFileReported();
    EXPECT_EQ(m_log.calls, (std::vector<std::pair<char, bool>>{{'f', true}}));
    // After a successful save one more step is needed to bring the job back to the choice.
    m_manager.update();
    EXPECT_EQ(m_manager.getJobState(), FSaveDataManager::kWaitingForCommand) << "a save goes back to the menu";
    // A save does not finish by itself. Giving up after a good save still ends the job with true,
    // because the end callback carries the result of the last file operation.
    choose(FSaveDataManager::kGiveUp);
    ASSERT_TRUE(runUntilIdle(m_manager));
    EXPECT_EQ(m_log.calls, (std::vector<std::pair<char, bool>>{{'f', true}, {'e', true}}));

    EXPECT_EQ(readWhole(m_folder / "save288.dat"), std::string(image.begin(), image.end()));
    EXPECT_EQ(readWhole(m_folder / "thumb288.bmp"), std::string(m_thumbnail, m_thumbnail + sizeof m_thumbnail));
    const std::string slots = readWhole(m_folder / "sdslot.dat");
    ASSERT_EQ(slots.size(), kSaveSlotFileSize);
    const auto* table = reinterpret_cast<const std::uint8_t*>(slots.data());
    EXPECT_EQ(recordText(table, 288, kSaveSlotTitleOffset), "Lumen Woods");
    EXPECT_EQ(recordText(table, 288, kSaveSlotDetailOffset), std::string(511, 'x'));
    EXPECT_NE(table[288 * kSaveSlotRecordSize + kSaveSlotTimeOffset], 0) << "the year is stored";
    EXPECT_EQ(std::memcmp(m_manager.getSlotTable(), table, kSaveSlotFileSize), 0) << "the menu sees the new record";
    // The neighbouring record must stay empty, which would show a record written one place too
    // early.
    EXPECT_EQ(recordText(table, 287, kSaveSlotTitleOffset), "");
}

TEST_F(SaveDataManagerTest, ALoadOfAShorterFileSucceedsAndLeavesTheRestOfTheBuffer) {
    writeWhole(m_folder / "save002.dat", "short");
    // The filler shows which bytes the load touched: five bytes of "short" go in, and the 59
    // behind them must still be '#'.
    std::vector<char> buffer(64, '#');
    ASSERT_EQ(m_manager.startLoad(buffer.data(), 64, &CallbackLog::onEnd, &CallbackLog::onFile, &m_log), 0);
    choose(FSaveDataManager::kRunFileOperation, 2);
    // No give-up command is needed, unlike for a save: a load that succeeds calls both callbacks
    // and goes idle.
    ASSERT_TRUE(runUntilIdle(m_manager)) << "a load ends by itself";
    EXPECT_EQ(m_log.calls, (std::vector<std::pair<char, bool>>{{'f', true}, {'e', true}}));
    EXPECT_EQ(std::string(buffer.data(), 8), "short###");
    EXPECT_EQ(buffer.back(), '#');
}

TEST_F(SaveDataManagerTest, AFailedLoadWaitsForAnotherChoice) {
    std::vector<char> buffer(16, '#');
    ASSERT_EQ(m_manager.startLoad(buffer.data(), 16, &CallbackLog::onEnd, &CallbackLog::onFile, &m_log), 0);
    // There is no save 9, so the file callback gets false. The end callback is not called, since
    // the job is still open.
    choose(FSaveDataManager::kRunFileOperation, 9);
    stepUntilFileReported();
    EXPECT_EQ(m_log.calls, (std::vector<std::pair<char, bool>>{{'f', false}}));
    writeWhole(m_folder / "save010.dat", "found");
    // The same job is given another slot without a new start, and its end reports the success of
    // this second attempt.
    choose(FSaveDataManager::kRunFileOperation, 10);
    ASSERT_TRUE(runUntilIdle(m_manager));
    EXPECT_EQ(m_log.calls, (std::vector<std::pair<char, bool>>{{'f', false}, {'f', true}, {'e', true}}));
    EXPECT_EQ(std::string(buffer.data(), 5), "found");
}

TEST_F(SaveDataManagerTest, ADeleteClearsTheRecordAndReportsTheThumbnail) {
    ASSERT_TRUE(writeDirect(4, makeSaveImage(2)));
    ASSERT_TRUE(writeDirect(5, makeSaveImage(3)));
    // Only slot 5 loses its thumbnail, so the two rounds of the loop differ in that one respect.
    std::filesystem::remove(m_folder / "thumb005.bmp");

    for (int number : {4, 5}) {
        // Without this the second round would find the first round's entries and stop waiting at
        // once.
        m_log.calls.clear();
        ASSERT_EQ(m_manager.startDelete(&CallbackLog::onEnd, &CallbackLog::onFile, &m_log), 0);
        choose(FSaveDataManager::kRunFileOperation, number);
        stepUntilFileReported();
        // A missing thumbnail reports failure though the save is gone.
        EXPECT_EQ(m_log.calls.front().second, number == 4) << number;
        // As after a save, one more step leads back to the choice; choose() checks that the job
        // has arrived there.
        m_manager.update();
        choose(FSaveDataManager::kGiveUp);
        ASSERT_TRUE(runUntilIdle(m_manager));
        EXPECT_FALSE(std::filesystem::exists(m_folder / ("save00" + std::to_string(number) + ".dat")));
    }
    const std::string slots = readWhole(m_folder / "sdslot.dat");
    ASSERT_EQ(slots.size(), kSaveSlotFileSize);
    // Deleting zeroes a record in place and does not shorten the file, so with both saves gone the
    // whole file is zero at its full size.
    EXPECT_EQ(slots, std::string(kSaveSlotFileSize, '\0')) << "both records are empty again";
}

TEST_F(SaveDataManagerTest, NothingIsDeletedFromASystemFolder) {
    TempFolder root;
    // The folder is recognised by its name in the path, so a folder of that name below a temporary
    // root is enough to trigger the rule.
    const std::string folder = root / "Program Files";
    std::filesystem::create_directory(folder);
    writeWhole(folder + "/save001.dat", "keep");
    writeWhole(folder + "/thumb001.bmp", "keep");
    m_manager.setSaveFolder(folder.c_str());
    ZizuzTest::RecordingSink sink;
    // The start is accepted all the same. The refusal comes only when the files are to be deleted,
    // as a false result in the file callback.
    ASSERT_EQ(m_manager.startDelete(&CallbackLog::onEnd, &CallbackLog::onFile, &m_log), 0);
    choose(FSaveDataManager::kRunFileOperation, 1);
    stepUntilFileReported();
    EXPECT_FALSE(m_log.calls.front().second);
    EXPECT_EQ(readWhole(folder + "/save001.dat"), "keep");
    EXPECT_EQ(readWhole(folder + "/thumb001.bmp"), "keep");
    EXPECT_TRUE(sink.contains(1, "not deleted from a system folder"));
}

// Every failing step of a save: failure reported, the previous save and its
// record as they were, the job back at the choice, command 1 ends it failed.
TEST_F(SaveDataManagerTest, AFailedSaveKeepsThePreviousSaveAndItsRecord) {
    const std::vector<std::uint8_t> oldImage = makeSaveImage(4);
    const std::vector<std::uint8_t> newImage = makeSaveImage(5);
    m_manager.setSlotTitle("old");
    ASSERT_TRUE(writeDirect(7, oldImage));
    const std::string oldSlots = readWhole(m_folder / "sdslot.dat");

    // The skip value lets that many passes through the step succeed before the fault strikes.
    // Files are handled in the order save, thumbnail, slot file, so a skip of 2 reaches the slot
    // file.
    const struct {
        ReplaceStep step;
        std::uint32_t skip;  // 0 the save, 1 its thumbnail, 2 the slot file
    } cases[] = {
        {ReplaceStep::OpenStaged, 0}, {ReplaceStep::WriteStaged, 0}, {ReplaceStep::SyncStaged, 0},
        {ReplaceStep::CloseStaged, 0}, {ReplaceStep::OpenStaged, 2}, {ReplaceStep::WriteStaged, 2},
        {ReplaceStep::CloseStaged, 1}, {ReplaceStep::KeepPrevious, 0}, {ReplaceStep::Rename, 0},
    };
    m_manager.setSlotTitle("new");
    for (const auto& c : cases) {
        // Puts both values into one number for the failure message, step times ten plus skip, so
        // step 3 with skip 2 would read 32.
        SCOPED_TRACE(static_cast<int>(c.step) * 10 + static_cast<int>(c.skip));
        m_log.calls.clear();
        ASSERT_EQ(m_manager.startSave(const_cast<std::uint8_t*>(newImage.data()), kSaveImageSize, &CallbackLog::onEnd,
                                      &CallbackLog::onFile, &m_log),
                  0);
        ReplaceFault fault;
        fault.step = c.step;
        fault.skip = c.skip;
        fault.byteCount = 100000;
        fault.action = ReplaceFaultAction::Fail;
        // The job is already started but does no file work before its command, so the fault is in
        // place before the first step it could hit.
        Platform::setFileReplaceFault(&fault);
        choose(FSaveDataManager::kRunFileOperation, 7);
        stepUntilFileReported();
        Platform::setFileReplaceFault(nullptr);
        EXPECT_EQ(m_log.calls, (std::vector<std::pair<char, bool>>{{'f', false}}));
        // After a failure the job is back at the choice without the additional step that a
        // successful save needs.
        EXPECT_EQ(m_manager.getJobState(), FSaveDataManager::kWaitingForCommand);
        choose(FSaveDataManager::kGiveUp);
        ASSERT_TRUE(runUntilIdle(m_manager));
        EXPECT_EQ(m_log.calls, (std::vector<std::pair<char, bool>>{{'f', false}, {'e', false}}));
        EXPECT_EQ(readWhole(m_folder / "save007.dat"), std::string(oldImage.begin(), oldImage.end()));
        // The slot file must match byte for byte, so not even the stored time of the old record
        // may have changed.
        EXPECT_EQ(readWhole(m_folder / "sdslot.dat"), oldSlots);
        // The table in memory has to stay at the old record too, or the menu would show a save
        // that does not exist.
        EXPECT_EQ(recordText(m_manager.getSlotTable(), 7, kSaveSlotTitleOffset), "old");
    }

    // A save whose record cannot follow it reports failure, and the record is
    // put in place by the next job.
    ReplaceFault fault;
    fault.step = ReplaceStep::Rename;
    // Two renames go through, those of the save and its thumbnail, and the third, the slot file's,
    // fails. The new image is therefore already in place although the write reports false.
    fault.skip = 2;
    fault.action = ReplaceFaultAction::Fail;
    Platform::setFileReplaceFault(&fault);
    EXPECT_FALSE(writeDirect(7, newImage));
    Platform::setFileReplaceFault(nullptr);
    EXPECT_EQ(readWhole(m_folder / "save007.dat"), std::string(newImage.begin(), newImage.end()));
    // The new record was staged before the failed rename, so the reload can still bring it in and
    // the title changes to "new" without another save.
    ASSERT_EQ(m_manager.reloadSlotFile(), 0);
    EXPECT_EQ(recordText(m_manager.getSlotTable(), 7, kSaveSlotTitleOffset), "new");
}

TEST_F(SaveDataManagerTest, JobsAndDirectOperationsAreRefusedWhileBusy) {
    std::vector<char> buffer(16);
    ASSERT_EQ(m_manager.startLoad(buffer.data(), 16, &CallbackLog::onEnd, &CallbackLog::onFile, &m_log), 0);
    // All four calls return 9 while a job is open, even though that job is only waiting and no
    // file is in use.
    EXPECT_EQ(m_manager.startSave(buffer.data(), 16, nullptr, nullptr, nullptr), 9);
    EXPECT_EQ(m_manager.startDelete(nullptr, nullptr, nullptr), 9);
    EXPECT_EQ(m_manager.writeSlotFile(3, buffer.data(), 16), 9);
    EXPECT_EQ(m_manager.readSlotFile(3, buffer.data(), 16), 9);
    EXPECT_EQ(m_manager.getJobKind(), 1) << "the waiting job is untouched";
    choose(FSaveDataManager::kGiveUp);
    ASSERT_TRUE(runUntilIdle(m_manager));
    // The end callback comes from the load started first, so the refused calls did not replace its
    // callbacks. It gets false, and there is no file entry, because no file operation ran.
    EXPECT_EQ(m_log.calls, (std::vector<std::pair<char, bool>>{{'e', false}}));
}

TEST_F(SaveDataManagerTest, SaveNumbersOutsideTheSlotTableAreRefused) {
    std::vector<char> buffer(16);
    // The table holds 320 records, so valid numbers run from 0 to 319; 320 is the first one past
    // the end.
    for (int number : {-1, 320, 100000}) {
        EXPECT_EQ(m_manager.writeSlotFile(number, buffer.data(), 16), 9) << number;
        EXPECT_EQ(m_manager.readSlotFile(number, buffer.data(), 16), 9) << number;
    }
    // The base is valid by itself, so the start succeeds. Only the sum can be checked, once the
    // index is known: 300 + 20 = 320 is refused and 300 + 19 = 319 is the last slot.
    m_manager.setSlotBase(300);
    ASSERT_EQ(m_manager.startSave(buffer.data(), 16, &CallbackLog::onEnd, &CallbackLog::onFile, &m_log), 0);
    choose(FSaveDataManager::kRunFileOperation, 20);
    // The refusal is the return value of update() itself. No callback is made, and the job stays
    // open for another choice.
    EXPECT_EQ(m_manager.update(), 9);
    EXPECT_EQ(m_manager.getJobState(), FSaveDataManager::kWaitingForCommand) << "the menu may choose again";
    EXPECT_TRUE(m_log.calls.empty());
    choose(FSaveDataManager::kRunFileOperation, 19);
    stepUntilFileReported();
    EXPECT_EQ(m_log.calls.front(), std::make_pair('f', true));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "save319.dat"));
    EXPECT_EQ(std::filesystem::directory_entry(m_folder / "sdslot.dat").file_size(), kSaveSlotFileSize);
}

TEST_F(SaveDataManagerTest, AShortOrMissingSlotFileReadsAsEmptyAndSavingKeepsItsRecords) {
    // With no file the reload returns 9 but still leaves a usable table of 320 empty records.
    EXPECT_EQ(m_manager.reloadSlotFile(), 9);
    EXPECT_EQ(m_manager.getSlotTableCount(), 320);
    EXPECT_EQ(m_manager.getSlotTable()[0], 0);

    // A slot file cut inside record 1: record 0 survives the next save.
    std::string slots(kSaveSlotRecordSize + 10, '\0');
    std::memcpy(slots.data(), "first", 5);
    writeWhole(m_folder / "sdslot.dat", slots);
    EXPECT_EQ(m_manager.reloadSlotFile(), 0);
    EXPECT_EQ(recordText(m_manager.getSlotTable(), 0, kSaveSlotTitleOffset), "first");
    m_manager.setSlotTitle("second");
    ASSERT_TRUE(writeDirect(2, makeSaveImage(7)));
    const std::string written = readWhole(m_folder / "sdslot.dat");
    // Saving writes the whole table, so the shortened file is back at its full size with the first
    // record kept.
    ASSERT_EQ(written.size(), kSaveSlotFileSize);
    const auto* table = reinterpret_cast<const std::uint8_t*>(written.data());
    EXPECT_EQ(recordText(table, 0, kSaveSlotTitleOffset), "first");
    EXPECT_EQ(recordText(table, 2, kSaveSlotTitleOffset), "second");
}

TEST_F(SaveDataManagerTest, DirectOperationsRoundTripAndReportAMissingSave) {
    const std::vector<std::uint8_t> image = makeSaveImage(8);
    // Slot 319 is the last one, so this also covers the end of the table.
    ASSERT_TRUE(writeDirect(319, image));
    std::vector<std::uint8_t> back(kSaveImageSize);
    ASSERT_EQ(m_manager.readSlotFile(319, back.data(), kSaveImageSize), 0);
    ASSERT_TRUE(runUntilIdle(m_manager));
    EXPECT_TRUE(m_manager.getResult());
    EXPECT_EQ(back, image);

    ZizuzTest::RecordingSink sink;
    // The read of a missing save is accepted with 0 as well. Its failure is known only from
    // getResult() once the manager is idle, and the logged message names the file.
    ASSERT_EQ(m_manager.readSlotFile(318, back.data(), kSaveImageSize), 0);
    ASSERT_TRUE(runUntilIdle(m_manager));
    EXPECT_FALSE(m_manager.getResult());
    EXPECT_TRUE(sink.contains(1, "save318.dat"));
}

// The hand-over between the main thread and the worker, run many times: each
// write is read back whole, and the menu's table follows every write.
TEST_F(SaveDataManagerTest, RepeatedDirectOperationsHandOverCleanly) {
    std::vector<std::uint8_t> bytes(4096);
    std::vector<std::uint8_t> back(4096);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            // Each byte differs from the same byte of the round before: byte 10 is 313 mod 256 =
            // 57 in round 3 and 58 in round 4. Data left over from the previous round therefore
            // cannot pass as this round's.
            bytes[n] = static_cast<std::uint8_t>(n * 31 + round);
        }
        const std::string title = "round " + std::to_string(round);
        m_manager.setSlotTitle(title.c_str());
        // The rounds take turns on three slots, so each slot is overwritten ten times.
        ASSERT_EQ(m_manager.writeSlotFile(round % 3, bytes.data(), 4096), 0);
        ASSERT_TRUE(runUntilIdle(m_manager));
        ASSERT_TRUE(m_manager.getResult());
        // The title is looked up without a reload, so the table must already be up to date when
        // the manager becomes idle.
        EXPECT_EQ(recordText(m_manager.getSlotTable(), round % 3, kSaveSlotTitleOffset), title);
        ASSERT_EQ(m_manager.readSlotFile(round % 3, back.data(), 4096), 0);
        ASSERT_TRUE(runUntilIdle(m_manager));
        ASSERT_TRUE(m_manager.getResult());
        ASSERT_EQ(back, bytes);
    }
}

// The menu reloads the slot file while saves run: a reload never settles
// the worker's staged files as if a kill had left them, so every save lands
// and its record describes the bytes in the save file.
TEST_F(SaveDataManagerTest, ReloadingTheSlotFileDuringSavesLeavesEverySaveWhole) {
    // The first save creates the slot file. Without one the reloads below would return 9 and not
    // 0.
    ASSERT_TRUE(writeDirect(5, makeSaveImage(99)));
    // A busy machine may run a whole save before the first reload: such a
    // round still checks the save, and rounds go on until six overlapped.
    int overlapped = 0;
    for (std::uint32_t round = 0; round < 60 && overlapped < 6; ++round) {
        SCOPED_TRACE(round);
        const std::vector<std::uint8_t> image = makeSaveImage(100 + round);
        // The record carries the hash of its image, which makes it possible to tell whether record
        // and save file belong together.
        m_manager.setSlotDetail(saveHashText(image).c_str());
        ASSERT_EQ(m_manager.writeSlotFile(5, image.data(), kSaveImageSize), 0);
        int reloads = 0;
        // update() is not called here, so the write has to become idle without it. The limit on
        // the rounds turns a hang into a failure at the assert below.
        for (int n = 0; n < 200000 && m_manager.isBusy(); ++n) {
            // Every reload must succeed in the middle of a save, so the slot file has to be
            // readable at each moment of its replacement.
            ASSERT_EQ(m_manager.reloadSlotFile(), 0);
            ++reloads;
        }
        ASSERT_FALSE(m_manager.isBusy());
        // A round counts as overlapped when at least one reload began while the save was still
        // busy.
        overlapped += reloads > 0 ? 1 : 0;
        EXPECT_TRUE(m_manager.getResult()) << "the save landed";
        EXPECT_TRUE(readWhole(m_folder / "save005.dat") == std::string(image.begin(), image.end()))
            << "the save file holds the new image";
        // Files are staged under their name with ".new" added, and none of these may remain once a
        // save has ended.
        EXPECT_FALSE(std::filesystem::exists(m_folder / "save005.dat.new"));
        EXPECT_FALSE(std::filesystem::exists(m_folder / "sdslot.dat.new"));
        const std::string slots = readWhole(m_folder / "sdslot.dat");
        ASSERT_EQ(slots.size(), kSaveSlotFileSize);
        EXPECT_EQ(recordText(reinterpret_cast<const std::uint8_t*>(slots.data()), 5, kSaveSlotDetailOffset),
                  saveHashText(image))
            << "the record describes the save file";
        // The same record is checked again through the manager, since the reloads during the save
        // may have loaded the table from before it.
        ASSERT_EQ(m_manager.reloadSlotFile(), 0);
        EXPECT_EQ(recordText(m_manager.getSlotTable(), 5, kSaveSlotDetailOffset), saveHashText(image));
    }
    EXPECT_EQ(overlapped, 6) << "too few saves outlived a reload";
}

// A child saves the new image through the real manager and the replace seam
// kills it; afterwards the folder holds the old or the new image whole, its
// record describes it, and the previous image is kept beside the new one.
TEST_F(SaveDataManagerTest, ASaveKilledAtAnyStepOrByteLosesNothing) {
    // Names one kill: the step, how many files pass that step first, and how many bytes into a
    // write it happens.
    struct KillCase {
        ReplaceStep step;
        std::uint32_t skip;
        std::uint64_t byteCount;
    };
    std::vector<KillCase> cases;
    // Three files and seven steps give 21 cases, and the random ones below add 12, which makes 33
    // child runs.
    for (std::uint32_t file = 0; file < 3; ++file) {
        for (ReplaceStep step : {ReplaceStep::OpenStaged, ReplaceStep::WriteStaged, ReplaceStep::SyncStaged,
                                 ReplaceStep::CloseStaged, ReplaceStep::KeepPrevious, ReplaceStep::Rename,
                                 ReplaceStep::SyncFolder}) {
            cases.push_back({step, file, 0});
        }
    }
    // The fixed seed gives the same kill points in each run, so a failing case can be repeated.
    std::mt19937 random(1217);
    for (int n = 0; n < 6; ++n) {
        // The remainder keeps the kill point below the file's size, so the write is always cut
        // before its last byte.
        cases.push_back({ReplaceStep::WriteStaged, 0, random() % kSaveImageSize});
        cases.push_back({ReplaceStep::WriteStaged, 2, random() % kSaveSlotFileSize});
    }
    const std::vector<std::uint8_t> oldImage = makeSaveImage(9);
    const std::vector<std::uint8_t> newImage = makeSaveImage(10);
    int newFound = 0;
    for (const KillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(c.step) << " file " << c.skip << " byte "
                                        << c.byteCount);
        TempFolder folder;
        {
            // This manager is gone before the child starts, so only one process works on the
            // folder at a time.
            FSaveDataManager first;
            first.setSaveFolder(folder.path().c_str());
            first.setSlotDetail(saveHashText(oldImage).c_str());
            ASSERT_EQ(first.writeSlotFile(12, oldImage.data(), kSaveImageSize), 0);
            ASSERT_TRUE(runUntilIdle(first));
            ASSERT_TRUE(first.getResult());
        }
        const KillChildEnd end = runKillChild(folder.path(), c.step, c.skip, c.byteCount);
        // A child that finished its save, or was stopped at the deadline, has an exit status and
        // fails here: each case must really have been struck.
        ASSERT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGKILL) << "status " << end.status;
        // Any other kill (the system's out-of-memory killer, say) leaves no
        // report or another step's.
        ASSERT_EQ(end.report, "struck " + std::to_string(static_cast<int>(c.step)) + " " + std::to_string(c.skip) + "\n")
            << "the child was killed, but not by the seam at its step";

        // A new manager stands for the next start of the game. The reload comes first, so the
        // files left by the kill are settled before the save is read.
        FSaveDataManager after;
        after.setSaveFolder(folder.path().c_str());
        ASSERT_EQ(after.reloadSlotFile(), 0);
        std::vector<std::uint8_t> found(kSaveImageSize);
        ASSERT_EQ(after.readSlotFile(12, found.data(), kSaveImageSize), 0);
        ASSERT_TRUE(runUntilIdle(after));
        ASSERT_TRUE(after.getResult());
        // The image stores a hash of everything after its first 16 bytes, so a file that mixes old
        // and new data would not match.
        ASSERT_EQ(nameHash(found.data() + 16, kSaveImageSize - 16), storedSaveHash(found)) << "the save is whole";
        // Either image is acceptable in a single case; the count after the loop checks how many
        // ended with the new one.
        ASSERT_TRUE(found == oldImage || found == newImage);
        EXPECT_EQ(recordText(after.getSlotTable(), 12, kSaveSlotDetailOffset), saveHashText(found))
            << "the record describes the save";
        EXPECT_EQ(std::filesystem::directory_entry(folder / "sdslot.dat").file_size(), kSaveSlotFileSize);
        if (found == newImage) {
            ++newFound;
            // Moving the new save into place keeps the one it replaces under the same name with
            // ".bak" added.
            EXPECT_EQ(readWhole(folder / "save012.dat.bak"), std::string(oldImage.begin(), oldImage.end()))
                << "the previous save is kept";
        }
    }
    // Once the slot file is staged whole the next start finishes the save: a
    // kill at its sync or close, or at any of the three files' commits.
    EXPECT_EQ(newFound, 11);
}

}  // namespace
