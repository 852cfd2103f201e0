/*
 * Checks the calls that create, inspect, rename and remove files and folders, working in a
 * TempFolder made anew for each test. Much of the starting state is set with writeWhole and plain
 * POSIX calls, so those expectations do not lean on the functions under test. Several paths use
 * backslashes or another letter case, because lookups have to accept both. The refusals matter as
 * much as the successes: missing parents, folders that are not empty and names already gone must
 * give false.
 */
#include "platform/os/file_system.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "tests/platform/os/test_files.h"

namespace {

class FileSystemTest : public testing::Test {
protected:
    TempFolder m_folder;
};

TEST_F(FileSystemTest, CreatesFolderWithItsParents) {
    const std::string deep = m_folder.path() + "\\Marlok\\Quenvale\\saves";
    // Without the flag for parents just the last folder may be made, and its parents do not exist
    // yet.
    EXPECT_FALSE(Platform::createDirectory(deep.c_str(), false));
    EXPECT_TRUE(Platform::createDirectory(deep.c_str(), true));
    // Asking with forward slashes shows that the backslashes made nested folders and not one oddly
    // named entry.
    EXPECT_TRUE(Platform::directoryExists((m_folder / "Marlok/Quenvale/saves").c_str()));
    // Creating an existing folder succeeds.
    EXPECT_TRUE(Platform::createDirectory(deep.c_str(), true));
    EXPECT_TRUE(Platform::createDirectory((m_folder / "Marlok/extra").c_str(), false));
    // A file in the way is not a folder.
    writeWhole(m_folder / "plain", "x");
    EXPECT_FALSE(Platform::createDirectory((m_folder / "plain").c_str(), true));
}

TEST_F(FileSystemTest, LastWriteTimesOrderFiles) {
    writeWhole(m_folder / "old.dat", "o");
    writeWhole(m_folder / "new.scn", "n");
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the write
    // time in seconds and nanoseconds.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (m_folder / "old.dat").c_str(), times, 0), 0);
    times[1] = {1000, 6};
    ASSERT_EQ(::utimensat(AT_FDCWD, (m_folder / "new.scn").c_str(), times, 0), 0);
    std::int64_t older = 0;
    std::int64_t newer = 0;
    ASSERT_TRUE(Platform::getLastWriteTime((m_folder / "old.dat").c_str(), &older));
    // The file was written as new.scn, so this lookup also has to get past the letter case.
    ASSERT_TRUE(Platform::getLastWriteTime((m_folder.path() + "\\NEW.scn").c_str(), &newer));
    // Times count nanoseconds: 1000 seconds times 1000000000, plus 5. A coarser unit would make
    // the two files look equally old.
    EXPECT_EQ(older, 1000000000005);
    EXPECT_EQ(newer, older + 1);
    EXPECT_FALSE(Platform::getLastWriteTime((m_folder / "none").c_str(), &older));
}

TEST_F(FileSystemTest, AttributesTellFoldersAndReadOnlyFiles) {
    writeWhole(m_folder / "setting.bin", "s");
    Platform::FileAttributes attributes = {};
    ASSERT_TRUE(Platform::getFileAttributes((m_folder / "setting.bin").c_str(), &attributes));
    EXPECT_FALSE(attributes.isDirectory);
    EXPECT_FALSE(attributes.isReadOnly);
    ASSERT_EQ(::chmod((m_folder / "setting.bin").c_str(), 0444), 0);
    ASSERT_TRUE(Platform::getFileAttributes((m_folder / "setting.bin").c_str(), &attributes));
    EXPECT_TRUE(attributes.isReadOnly);
    ASSERT_TRUE(Platform::getFileAttributes(m_folder.path().c_str(), &attributes));
    EXPECT_TRUE(attributes.isDirectory);
    EXPECT_FALSE(Platform::getFileAttributes((m_folder / "missing").c_str(), &attributes));

    EXPECT_TRUE(Platform::fileExists((m_folder / "setting.bin").c_str()));
    // The two existence checks exclude each other: a folder is no file and a file is no folder.
    EXPECT_FALSE(Platform::fileExists(m_folder.path().c_str()));
    EXPECT_TRUE(Platform::directoryExists(m_folder.path().c_str()));
    EXPECT_FALSE(Platform::directoryExists((m_folder / "setting.bin").c_str()));
}

TEST_F(FileSystemTest, AttributeQueriesIgnoreLetterCaseLikeReading) {
    ASSERT_EQ(::mkdir((m_folder / "data_tc").c_str(), 0777), 0);
    writeWhole(m_folder / "data_tc/text.tbl", "t");
    EXPECT_TRUE(Platform::directoryExists((m_folder / "DATA_TC").c_str()));
    EXPECT_TRUE(Platform::fileExists((m_folder.path() + "\\Data_TC\\Text.TBL").c_str()));
    // Letter case is all that is forgiven; data_ko does not stand in for data_tc.
    EXPECT_FALSE(Platform::fileExists((m_folder / "data_ko/text.tbl").c_str()));
}

TEST_F(FileSystemTest, RenameReplacesTheOldFile) {
    writeWhole(m_folder / "oskvar.bin", "old");
    writeWhole(m_folder / "oskvar.tmp", "new");
    // The target already exists, and the rename has to overwrite it instead of refusing.
    EXPECT_TRUE(Platform::renameFile((m_folder / "oskvar.tmp").c_str(), (m_folder / "oskvar.bin").c_str()));
    EXPECT_EQ(readWhole(m_folder / "oskvar.bin"), "new");
    EXPECT_FALSE(Platform::fileExists((m_folder / "oskvar.tmp").c_str()));
    // The first rename used up the source, so a second one has nothing to move.
    EXPECT_FALSE(Platform::renameFile((m_folder / "oskvar.tmp").c_str(), (m_folder / "other.bin").c_str()));
}

TEST_F(FileSystemTest, RemovesFilesAndEmptyFolders) {
    ASSERT_TRUE(Platform::createDirectory((m_folder / "shots").c_str(), false));
    writeWhole(m_folder / "shots/1.png", "png");
    // A folder with a file in it is refused and keeps its content; callers have to empty it first.
    EXPECT_FALSE(Platform::removeDirectory((m_folder / "shots").c_str()));
    EXPECT_TRUE(Platform::removeFile((m_folder / "shots/1.png").c_str()));
    // Removing a file that is already gone counts as a failure.
    EXPECT_FALSE(Platform::removeFile((m_folder / "shots/1.png").c_str()));
    EXPECT_TRUE(Platform::removeDirectory((m_folder / "shots").c_str()));
    EXPECT_FALSE(Platform::directoryExists((m_folder / "shots").c_str()));
}

}  // namespace
