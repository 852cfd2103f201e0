/*
 * Checks that replacing a file leaves the whole old or the whole new content under its name,
 * whichever step goes wrong. New bytes are first staged beside the file, the previous file is kept
 * as .bak, and a rename then puts the new one in place. A ReplaceFault names the step to strike
 * and whether to fail the call or kill the process. One table of steps drives both kinds of fault,
 * with the kills happening in a forked child.
 */
#include "platform/os/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/os/test_files.h"

namespace {

using Platform::ReplaceFault;
using Platform::ReplaceFaultAction;
using Platform::ReplaceStep;

bool exists(const std::string& path) { return std::filesystem::exists(path); }

struct StepCase {
    ReplaceStep step;
    // Places the fault within the staged bytes; the rows for steps other than WriteStaged leave it
    // at 0.
    std::uint64_t byteCount;
    bool newInPlace;  // the step comes after the rename
};

class FileReplaceTest : public testing::Test {
protected:
    // Runs even when an ASSERT ends the test early, so a fault left armed cannot strike in the
    // next test.
    void TearDown() override { Platform::setFileReplaceFault(nullptr); }

    std::string name() const { return m_folder / "save000.dat"; }
    // Large enough that several write calls make one file.
    static std::string content(char fill, std::size_t size = 200000) {
        std::string bytes(size, fill);
        // Every 997th byte holds the low byte of its index (index 997 gives 229), so blocks that
        // are lost or swapped show up in the comparison. Index 0 gives a zero byte, so the content
        // must be handled by its length and not as a C string.
        for (std::size_t index = 0; index < bytes.size(); index += 997) {
            bytes[index] = static_cast<char>(index);
        }
        return bytes;
    }

    // The old file alone under the name, and the fault for this case.
    ReplaceFault startOver(const std::string& oldBytes, const StepCase& step, ReplaceFaultAction action) const {
        writeWhole(name(), oldBytes);
        // Without this a .bak left by the previous case could pass for one made by this case.
        std::filesystem::remove(name() + ".bak");
        ReplaceFault fault;
        fault.step = step.step;
        fault.byteCount = step.byteCount;
        fault.action = action;
        return fault;
    }

    TempFolder m_folder;
};

TEST_F(FileReplaceTest, NewFileAndReplacementKeepThePreviousOne) {
    const std::string first = content('a');
    ASSERT_TRUE(Platform::replaceFile(name().c_str(), first.data(), static_cast<std::uint32_t>(first.size())));
    EXPECT_EQ(readWhole(name()), first);
    EXPECT_FALSE(exists(name() + ".bak")) << "nothing to keep the first time";
    EXPECT_FALSE(exists(name() + ".new"));

    const std::string second = content('b', 10);
    ASSERT_TRUE(Platform::replaceFile(name().c_str(), second.data(), static_cast<std::uint32_t>(second.size())));
    EXPECT_EQ(readWhole(name()), second);
    EXPECT_EQ(readWhole(name() + ".bak"), first);

    // Only the latest previous file is kept; an empty file is a file too.
    ASSERT_TRUE(Platform::replaceFile(name().c_str(), nullptr, 0));
    EXPECT_EQ(readWhole(name()), "");
    EXPECT_EQ(readWhole(name() + ".bak"), second);

    EXPECT_FALSE(Platform::replaceFile((m_folder / "no-folder/x.dat").c_str(), "x", 1));
    // A null pointer is accepted for length 0 above, but not with bytes to write; the refused call
    // leaves the empty file as it was.
    EXPECT_FALSE(Platform::replaceFile(name().c_str(), nullptr, 4)) << "no bytes to write";
    EXPECT_EQ(readWhole(name()), "");
}

TEST_F(FileReplaceTest, StagingAloneLeavesTheNameAlone) {
    writeWhole(name(), "old");
    // Until the commit, the new bytes exist only as the staged copy and readers of the name still
    // see "old".
    ASSERT_TRUE(Platform::stageFileReplace(name().c_str(), "newer", 5));
    std::uint64_t size = 0;
    EXPECT_TRUE(Platform::hasStagedReplace(name().c_str(), &size));
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(readWhole(name()), "old");
    ASSERT_TRUE(Platform::commitFileReplace(name().c_str()));
    EXPECT_FALSE(Platform::hasStagedReplace(name().c_str(), nullptr));
    EXPECT_EQ(readWhole(name()), "newer");
    EXPECT_FALSE(Platform::commitFileReplace(name().c_str())) << "nothing staged";
    EXPECT_EQ(readWhole(name()), "newer");

    ASSERT_TRUE(Platform::stageFileReplace(name().c_str(), "x", 1));
    EXPECT_TRUE(Platform::discardStagedReplace(name().c_str()));
    // Discarding succeeds with nothing staged, whereas a commit with nothing staged fails.
    EXPECT_TRUE(Platform::discardStagedReplace(name().c_str())) << "none left is what was asked";
    EXPECT_EQ(readWhole(name()), "newer");
}

// The write counts hit the start, one byte in, 64 KiB, and one byte short of the 200000 that
// content() makes. SyncFolder is the one row after the rename, so it alone expects the new file.
const StepCase kSteps[] = {
    {ReplaceStep::OpenStaged, 0, false},  {ReplaceStep::WriteStaged, 0, false},
    {ReplaceStep::WriteStaged, 1, false}, {ReplaceStep::WriteStaged, 65536, false},
    {ReplaceStep::WriteStaged, 199999, false}, {ReplaceStep::SyncStaged, 0, false},
    {ReplaceStep::CloseStaged, 0, false}, {ReplaceStep::KeepPrevious, 0, false},
    {ReplaceStep::Rename, 0, false},      {ReplaceStep::SyncFolder, 0, true},
};

TEST_F(FileReplaceTest, AFailedStepReportsFailureAndLeavesAWholeFile) {
    const std::string oldBytes = content('o');
    const std::string newBytes = content('n');
    for (const StepCase& step : kSteps) {
        SCOPED_TRACE(static_cast<int>(step.step));
        SCOPED_TRACE(step.byteCount);
        const ReplaceFault fault = startOver(oldBytes, step, ReplaceFaultAction::Fail);
        Platform::setFileReplaceFault(&fault);
        // False does not mean the old file is still there: when SyncFolder fails, the rename has
        // already happened and the new bytes stay under the name.
        EXPECT_FALSE(Platform::replaceFile(name().c_str(), newBytes.data(), static_cast<std::uint32_t>(newBytes.size())));
        Platform::setFileReplaceFault(nullptr);
        EXPECT_EQ(readWhole(name()), step.newInPlace ? newBytes : oldBytes);
        EXPECT_FALSE(exists(name() + ".new")) << "a failed replace cleans up after itself";
    }
}

TEST_F(FileReplaceTest, TheSeamCountsPassesOfItsStep) {
    ReplaceFault fault;
    fault.step = ReplaceStep::Rename;
    // One pass through the Rename step is let by, so the first replace succeeds and the second is
    // struck.
    fault.skip = 1;
    fault.action = ReplaceFaultAction::Fail;
    Platform::setFileReplaceFault(&fault);
    EXPECT_TRUE(Platform::replaceFile(name().c_str(), "one", 3));
    EXPECT_FALSE(Platform::replaceFile(name().c_str(), "two", 3));
    EXPECT_TRUE(Platform::replaceFile(name().c_str(), "six", 3)) << "the fault strikes once";
    EXPECT_EQ(readWhole(name()), "six");
    // "two" never got under the name, so "six" replaced "one" and the kept file is again "one".
    EXPECT_EQ(readWhole(name() + ".bak"), "one") << "the failed rename kept the previous file anyway";
}

// Runs the replace in a child that the seam kills; the parent sees what a
// player would find after the process died there.
void replaceInKilledChild(const std::string& name, const std::string& bytes, const ReplaceFault& fault) {
    // The ASSERT checks in this helper return from the helper only, and the calling loop goes on.
    // Should the child outlive the replace, it leaves with code 3 and WIFSIGNALED is false, which
    // fails the check below.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Platform::setFileReplaceFault(&fault);
        Platform::replaceFile(name.c_str(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        ::_exit(3);  // the seam should have struck
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST_F(FileReplaceTest, AKillAtAnyStepOrByteLeavesTheOldOrTheNewFileWhole) {
    const std::string oldBytes = content('o');
    const std::string newBytes = content('n');
    std::vector<StepCase> cases(std::begin(kSteps), std::end(kSteps));
    // The fixed seed picks the same six offsets on each run, so a failure can be repeated. The
    // remainder keeps them between 0 and 199999, inside the file.
    std::mt19937 random(20261217);
    for (int n = 0; n < 6; ++n) {
        cases.push_back({ReplaceStep::WriteStaged, random() % newBytes.size(), false});
    }
    for (const StepCase& step : cases) {
        SCOPED_TRACE(static_cast<int>(step.step));
        SCOPED_TRACE(step.byteCount);
        const ReplaceFault fault = startOver(oldBytes, step, ReplaceFaultAction::Kill);
        replaceInKilledChild(name(), newBytes, fault);
        const std::string found = readWhole(name());
        EXPECT_EQ(found, step.newInPlace ? newBytes : oldBytes);
        // With a fault in the table this is the SyncFolder case, where the old content must
        // already be in .bak.
        if (found == newBytes) {
            EXPECT_EQ(readWhole(name() + ".bak"), oldBytes) << "the previous file is kept";
        }
        // The next replace runs over whatever the kill left behind.
        ASSERT_TRUE(Platform::replaceFile(name().c_str(), newBytes.data(), static_cast<std::uint32_t>(newBytes.size())));
        EXPECT_EQ(readWhole(name()), newBytes);
    }
}

}  // namespace
