/*
 * Checks opening, reading, writing, seeking and truncating through file handles. Tests prepare
 * files with writeWhole, act through a handle, and compare the outcome with readWhole or with
 * readAll on the same handle. Reading and writing treat names differently: a read falls back to
 * other letter cases, while a write takes the name exactly and creates the file if it is missing.
 * A failed open reports why and leaves the invalid handle behind, which the other calls then
 * refuse.
 */
#include "platform/os/file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/platform/os/test_files.h"

namespace {

// Makes a single read from the current position, so it returns at most 256 bytes and moves the
// handle to the end of the small files used here. It checks with EXPECT because a fatal ASSERT
// cannot be used in a function that returns a value.
std::string readAll(Platform::FileHandle handle) {
    char buffer[256];
    std::uint32_t got = 0;
    EXPECT_TRUE(Platform::readFile(handle, buffer, sizeof(buffer), &got));
    return std::string(buffer, got);
}

class FileTest : public testing::Test {
protected:
    TempFolder m_folder;
};

TEST_F(FileTest, ReadsExistingFileAndReportsItsSize) {
    writeWhole(m_folder / "data.bin", "0123456789");
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    ASSERT_EQ(Platform::openFileForReading((m_folder / "data.bin").c_str(), &handle), Platform::FileStatus::Ok);
    std::uint64_t size = 0;
    EXPECT_TRUE(Platform::getFileSize(handle, &size));
    EXPECT_EQ(size, 10u);
    char buffer[4];
    std::uint32_t got = 0;
    EXPECT_TRUE(Platform::readFile(handle, buffer, 4, &got));
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // Past the end the read is short, not an error.
    char rest[32];
    // Ten bytes less the four already read leaves six, although 32 were asked for.
    EXPECT_TRUE(Platform::readFile(handle, rest, sizeof(rest), &got));
    EXPECT_EQ(std::string(rest, got), "456789");
    EXPECT_TRUE(Platform::readFile(handle, rest, sizeof(rest), &got));
    // End of file shows as success with a count of 0, so a read loop has to test the count as well
    // as the result.
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(Platform::closeFile(handle));
}

TEST_F(FileTest, OpenFailuresTellMissingFromProtected) {
    // Starts from a value that is not the invalid handle, so the check below proves that the
    // failed open overwrote it.
    Platform::FileHandle handle = 123;
    EXPECT_EQ(Platform::openFileForReading((m_folder / "missing.bin").c_str(), &handle),
              Platform::FileStatus::NotFound);
    EXPECT_EQ(handle, Platform::kInvalidFileHandle);
    // Opening for writing creates a missing file but not a missing folder, and that too is
    // reported as NotFound.
    EXPECT_EQ(Platform::openFileForWriting((m_folder / "no-such-folder/new.bin").c_str(), &handle),
              Platform::FileStatus::NotFound);

    writeWhole(m_folder / "locked.bin", "keep");
    ASSERT_EQ(::chmod((m_folder / "locked.bin").c_str(), 0444), 0);
    EXPECT_EQ(Platform::openFileForWriting((m_folder / "locked.bin").c_str(), &handle),
              Platform::FileStatus::WriteProtected);
    EXPECT_EQ(handle, Platform::kInvalidFileHandle);
    EXPECT_EQ(readWhole(m_folder / "locked.bin"), "keep");
    // Reading a protected file still works.
    ASSERT_EQ(Platform::openFileForReading((m_folder / "locked.bin").c_str(), &handle), Platform::FileStatus::Ok);
    Platform::closeFile(handle);

    // A folder is not a file.
    EXPECT_NE(Platform::openFileForReading(m_folder.path().c_str(), &handle), Platform::FileStatus::Ok);
    EXPECT_NE(Platform::openFileForWriting(m_folder.path().c_str(), &handle), Platform::FileStatus::Ok);
    // A null name is told apart from a missing file: Failed, not NotFound.
    EXPECT_EQ(Platform::openFileForReading(nullptr, &handle), Platform::FileStatus::Failed);
}

TEST_F(FileTest, WritingKeepsContentUntilTruncatedAtThePosition) {
    const std::string path = m_folder / "save.bin";
    writeWhole(path, "hello world, long tail");
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    ASSERT_EQ(Platform::openFileForWriting(path.c_str(), &handle), Platform::FileStatus::Ok);
    // Opening for writing does not empty the file. Whoever saves shorter content has to truncate
    // before closing, or the old tail remains.
    EXPECT_EQ(readWhole(path), "hello world, long tail");
    std::uint32_t written = 0;
    EXPECT_TRUE(Platform::writeFile(handle, "HELLO", 5, &written));
    EXPECT_EQ(written, 5u);
    // The write shows through a second reader while the handle is still open.
    EXPECT_EQ(readWhole(path), "HELLO world, long tail");
    // The cut falls at the current position, which the write of five bytes has moved to 5.
    EXPECT_TRUE(Platform::truncateFile(handle));
    EXPECT_TRUE(Platform::closeFile(handle));
    EXPECT_EQ(readWhole(path), "HELLO");
}

TEST_F(FileTest, WritingCreatesMissingFile) {
    const std::string path = m_folder / "fresh.bin";
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    ASSERT_EQ(Platform::openFileForWriting(path.c_str(), &handle), Platform::FileStatus::Ok);
    // The written count is optional; null is accepted.
    EXPECT_TRUE(Platform::writeFile(handle, "abc", 3, nullptr));
    EXPECT_TRUE(Platform::closeFile(handle));
    EXPECT_EQ(readWhole(path), "abc");
}

TEST_F(FileTest, TruncateRefusedOnReaders) {
    writeWhole(m_folder / "data.bin", "abcdef");
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    ASSERT_EQ(Platform::openFileForReading((m_folder / "data.bin").c_str(), &handle), Platform::FileStatus::Ok);
    // From position 2, a truncate that wrongly went through would leave "ab", which the last check
    // would catch.
    EXPECT_TRUE(Platform::seekFile(handle, 2, Platform::SeekOrigin::Begin, nullptr));
    EXPECT_FALSE(Platform::truncateFile(handle));
    Platform::closeFile(handle);
    EXPECT_EQ(readWhole(m_folder / "data.bin"), "abcdef");
}

TEST_F(FileTest, SeeksAbsoluteRelativeAndFromEndIn64Bits) {
    writeWhole(m_folder / "data.bin", "0123456789");
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    ASSERT_EQ(Platform::openFileForReading((m_folder / "data.bin").c_str(), &handle), Platform::FileStatus::Ok);
    std::uint64_t position = 0;
    EXPECT_TRUE(Platform::seekFile(handle, 3, Platform::SeekOrigin::Begin, &position));
    EXPECT_EQ(position, 3u);
    // Relative seeks add to the position: 3 + 4 is 7, and 7 - 2 is 5, where readAll then starts.
    EXPECT_TRUE(Platform::seekFile(handle, 4, Platform::SeekOrigin::Current, &position));
    EXPECT_EQ(position, 7u);
    EXPECT_TRUE(Platform::seekFile(handle, -2, Platform::SeekOrigin::Current, &position));
    EXPECT_EQ(position, 5u);
    EXPECT_EQ(readAll(handle), "56789");
    // Counts back from the size: 10 - 1 is 9, the last byte.
    EXPECT_TRUE(Platform::seekFile(handle, -1, Platform::SeekOrigin::End, &position));
    EXPECT_EQ(position, 9u);
    // Positions past 4 GiB are kept whole.
    const std::int64_t far = 0x140000000LL;
    // This is 5 GiB; cut to 32 bits it would turn into 0x40000000. Seeking far past the end of a
    // ten-byte file is allowed.
    EXPECT_TRUE(Platform::seekFile(handle, far, Platform::SeekOrigin::Begin, &position));
    EXPECT_EQ(position, static_cast<std::uint64_t>(far));
    // One step more than the way back to the start would give position -1, which is refused.
    EXPECT_FALSE(Platform::seekFile(handle, -far - 1, Platform::SeekOrigin::Current, &position));
    Platform::closeFile(handle);
}

TEST_F(FileTest, ReadLoopsOverShortReads) {
    // A pipe hands data over in the pieces the writer sends.
    const std::string path = m_folder / "pipe";
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    // The writer needs its own thread because opening a pipe by name blocks until the other end is
    // opened too.
    std::thread writer([&path] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        for (const char* piece : {"ab", "cde", "f", "ghij"}) {
            EXPECT_EQ(::write(fd, piece, std::strlen(piece)), static_cast<ssize_t>(std::strlen(piece)));
            // The pause lets the pieces arrive apart, so that a single read call would come back
            // short.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(fd);
    });
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    ASSERT_EQ(Platform::openFileForReading(path.c_str(), &handle), Platform::FileStatus::Ok);
    char buffer[8];
    std::uint32_t got = 0;
    // Filling eight bytes takes "ab", "cde", "f" and half of "ghij", so readFile has to keep
    // reading after short results.
    EXPECT_TRUE(Platform::readFile(handle, buffer, 8, &got));
    EXPECT_EQ(std::string(buffer, got), "abcdefgh");
    // Two bytes are left; the read then ends short because the writer closes its end.
    EXPECT_TRUE(Platform::readFile(handle, buffer, 8, &got));
    EXPECT_EQ(std::string(buffer, got), "ij");
    writer.join();
    Platform::closeFile(handle);
}

TEST_F(FileTest, MapsBackslashesToFolderSeparators) {
    ASSERT_EQ(::mkdir((m_folder / "maps").c_str(), 0777), 0);
    writeWhole(m_folder / "maps/field.ops", "ops");
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    // On POSIX a backslash is an ordinary character in a name, so without the mapping this would
    // ask for one file with backslashes in its name.
    const std::string name = m_folder.path() + "\\maps\\field.ops";
    ASSERT_EQ(Platform::openFileForReading(name.c_str(), &handle), Platform::FileStatus::Ok);
    EXPECT_EQ(readAll(handle), "ops");
    Platform::closeFile(handle);
}

TEST_F(FileTest, ReadingFallsBackToNamesInOtherLetterCase) {
    ASSERT_EQ(::mkdir((m_folder / "data").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((m_folder / "data/system").c_str(), 0777), 0);
    writeWhole(m_folder / "data/system/font.itf", "font");
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    // Both folder parts and the file name differ in case from what is on disk, so the match has to
    // be made part by part.
    ASSERT_EQ(Platform::openFileForReading((m_folder.path() + "\\Data\\SYSTEM\\Font.ITF").c_str(), &handle),
              Platform::FileStatus::Ok);
    EXPECT_EQ(readAll(handle), "font");
    Platform::closeFile(handle);
    // A part that matches in no letter case is still missing.
    EXPECT_EQ(Platform::openFileForReading((m_folder / "Data/system/other.itf").c_str(), &handle),
              Platform::FileStatus::NotFound);
    // Writing uses the exact name: it creates a new file rather than opening the old one.
    ASSERT_EQ(Platform::openFileForWriting((m_folder / "data/system/FONT.ITF").c_str(), &handle),
              Platform::FileStatus::Ok);
    Platform::closeFile(handle);
    EXPECT_EQ(readWhole(m_folder / "data/system/font.itf"), "font");
    // The new file is empty and stands beside the old one, which shows that the write did not go
    // to font.itf.
    EXPECT_EQ(readWhole(m_folder / "data/system/FONT.ITF"), "");
}

// Both spellings exist with different content, so the text read back tells which file was opened.
// This needs a file system that keeps the two names apart.
TEST_F(FileTest, ExactNameWinsOverOtherCase) {
    writeWhole(m_folder / "Save.dat", "upper");
    writeWhole(m_folder / "save.dat", "lower");
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    ASSERT_EQ(Platform::openFileForReading((m_folder / "Save.dat").c_str(), &handle), Platform::FileStatus::Ok);
    EXPECT_EQ(readAll(handle), "upper");
    Platform::closeFile(handle);
}

TEST_F(FileTest, OpensUtf8Names) {
    // The literal is split because a hex escape takes in all hex digits that follow, and the "c"
    // after \xA9 would be read as one more.
    const std::string path = m_folder / "s\xC3\xA9" "curit\xC3\xA9_\xE6\x97\xA5\xE6\x9C\xAC.bin";
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    ASSERT_EQ(Platform::openFileForWriting(path.c_str(), &handle), Platform::FileStatus::Ok);
    EXPECT_TRUE(Platform::writeFile(handle, "utf8", 4, nullptr));
    Platform::closeFile(handle);
    ASSERT_EQ(Platform::openFileForReading(path.c_str(), &handle), Platform::FileStatus::Ok);
    EXPECT_EQ(readAll(handle), "utf8");
    Platform::closeFile(handle);
}

TEST(FileHandle, ClosedHandleRefusesEverything) {
    char buffer[4];
    // Starts at 99 so that the 0 checked below must have been stored by the refused read.
    std::uint32_t count = 99;
    EXPECT_FALSE(Platform::readFile(Platform::kInvalidFileHandle, buffer, 4, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(Platform::writeFile(Platform::kInvalidFileHandle, buffer, 4, &count));
    EXPECT_FALSE(Platform::seekFile(Platform::kInvalidFileHandle, 0, Platform::SeekOrigin::Begin, nullptr));
    std::uint64_t size = 0;
    EXPECT_FALSE(Platform::getFileSize(Platform::kInvalidFileHandle, &size));
    EXPECT_FALSE(Platform::truncateFile(Platform::kInvalidFileHandle));
    EXPECT_FALSE(Platform::closeFile(Platform::kInvalidFileHandle));
}

}  // namespace
