#include "framework/core/file_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/memory_base.h"
#include "framework/core/file.h"
#include "framework/core/name_hash.h"
#include "framework/core/packed_file.h"
#include "tests/framework/core/archive_fixture.h"

namespace {

using FrameworkTest::bytesOf;

class FileSystem : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(initFileSystem(), 0); }
    void TearDown() override { EXPECT_EQ(termFileSystem(), 0); }

    // Waits (bounded) while the request is pending.
    static std::int32_t settle(std::uint32_t id) {
        for (int tries = 0; tries < 5000; ++tries) {
            const std::int32_t state = getAsyncFileState(id);
            if (state != 1) {
                return state;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 1;
    }

    static std::string readAll(const char* path) {
        FFile file;
        if (!file.open(path, 0)) {
            return "<closed>";
        }
        std::string text(file.m_size, '\0');
        text.resize(file.read(text.data(), file.m_size));
        file.close();
        return text;
    }

    FrameworkTest::ScratchFolder m_folder;
};

TEST_F(FileSystem, RegistryServesByFileNamePartFromAnyFolder) {
    const std::string path = m_folder.write("sub/shared.txt", bytesOf("registered"));
    FMemoryFile* entry = loadMemoryFile(path.c_str(), 0, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_references, 1);
    EXPECT_EQ(loadMemoryFile(path.c_str(), 0, 0), entry);
    EXPECT_EQ(entry->m_references, 2);
    std::filesystem::remove(path);
    EXPECT_EQ(readAll("elsewhere/SHARED.TXT"), "registered");
    std::uint32_t size = 0;
    EXPECT_TRUE(FFile::fileExists("x\\shared.txt", 0, &size));
    EXPECT_EQ(size, 10u);
    entry->release();
    releaseMemoryFile("other/shared.txt");
    EXPECT_FALSE(FFile::fileExists("x/shared.txt", 0, nullptr));
    releaseMemoryFile("never/registered.txt");
}

TEST_F(FileSystem, MemoryFileReadsAndSeeks) {
    const std::string path = m_folder.write("m.txt", bytesOf("0123456789"));
    ASSERT_NE(loadMemoryFile(path.c_str(), 0, 0), nullptr);
    FFile file;
    ASSERT_TRUE(file.open("m.txt", 0));
    char text[16] = {};
    EXPECT_EQ(file.seek(7, 0), 7u);
    EXPECT_EQ(file.read(text, 16), 3u);
    EXPECT_STREQ(text, "789");
    EXPECT_EQ(file.read(text, 1), 0u);
    EXPECT_EQ(file.seek(-4, 1), static_cast<std::uint32_t>(-4));
    EXPECT_EQ(file.tell(), 6u);
    EXPECT_EQ(file.write("x", 1), 0u);
    file.close();
    EXPECT_FALSE(file.isOpen());
    releaseMemoryFile(path.c_str());
}

TEST_F(FileSystem, DiskLookupFoldersAndEmptyFiles) {
    const std::string empty = m_folder.write("empty.bin", {});
    std::uint32_t size = 99;
    EXPECT_TRUE(FFile::fileExists(m_folder.path().string().c_str(), 0, &size));
    EXPECT_TRUE(FFile::fileExists(empty.c_str(), 0, &size));
    EXPECT_EQ(size, 0u);
    std::uint8_t* buffer = nullptr;
    EXPECT_EQ(readWholeFile(empty.c_str(), &buffer, 0, 16), 0u);
    EXPECT_EQ(buffer, nullptr);
    const std::uint32_t id = requestAsyncFileLoad(empty.c_str(), 0, false);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(settle(id), -1);
    releaseAsyncFileRequest(id);
    EXPECT_FALSE(FFile::fileExists(m_folder.file("missing").c_str(), 0, nullptr));
    EXPECT_FALSE(loadPNG(nullptr, m_folder.file("missing.png").c_str()));
}

TEST_F(FileSystem, DiskFilesOf4GiBOrMoreAreRefused) {
    // Sparse files: the sizes cost no disk space.
    const std::string below = m_folder.write("below.bin", {});
    const std::string huge = m_folder.write("huge.pkg", {});
    std::filesystem::resize_file(below, 0xFFFFFFFFull);
    std::filesystem::resize_file(huge, 0x100000000ull);
    FFile file;
    EXPECT_TRUE(file.open(below.c_str(), 0));
    EXPECT_EQ(file.m_size, 0xFFFFFFFFu);
    file.close();
    EXPECT_FALSE(file.open(huge.c_str(), 0));
    FPackedFile archive;
    EXPECT_EQ(archive.mount(huge.c_str(), 0), 9);
    EXPECT_EQ(mountPackedFile(huge.c_str(), 0, true, false), nullptr);
}

TEST_F(FileSystem, RequestsAreServedOnceAndReleased) {
    const std::string path = m_folder.write("req.bin", bytesOf("request body"));
    const std::uint32_t id = requestAsyncFileLoad(path.c_str(), 0, false);
    EXPECT_EQ(id, nameHashText(path.c_str()));
    EXPECT_EQ(requestAsyncFileLoad(path.c_str(), 0, false), 0u);
    ASSERT_EQ(settle(id), 0);
    EXPECT_EQ(readAll("req.bin"), "request body");
    FFileRequest* request = findFileRequest(id, true);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->m_state, 0);
    unlockFileRequests();
    releaseAsyncFileRequest(id);
    EXPECT_EQ(getAsyncFileState(id), -2);
    EXPECT_FALSE(FFile::fileExists("req.bin", 0, nullptr));
}

TEST_F(FileSystem, PendingReleaseLeavesNoEntryBehind) {
    // A large file keeps the worker busy long enough to release first.
    const std::string big = m_folder.write("big.bin", FrameworkTest::sampleBytes(8 << 20));
    const std::string small = m_folder.write("small.bin", bytesOf("s"));
    const std::uint32_t bigId = requestAsyncFileLoad(big.c_str(), 0, false);
    const std::uint32_t smallId = requestAsyncFileLoad(small.c_str(), 0, false);
    releaseAsyncFileRequest(smallId);
    EXPECT_EQ(getAsyncFileState(smallId), -2);
    ASSERT_EQ(settle(bigId), 0);
    releaseAsyncFileRequest(bigId);
    // The worker serves in order; a fresh request behind both proves it is past them.
    const std::string marker = m_folder.write("after.bin", bytesOf("a"));
    const std::uint32_t markerId = requestAsyncFileLoad(marker.c_str(), 0, false);
    ASSERT_EQ(settle(markerId), 0);
    releaseAsyncFileRequest(markerId);
    std::filesystem::remove(small);
    EXPECT_FALSE(FFile::fileExists("small.bin", 0, nullptr));
}

TEST_F(FileSystem, AutoReleasedRequestKeepsItsEntry) {
    const std::string path = m_folder.write("auto.bin", bytesOf("kept"));
    const std::uint32_t id = requestAsyncFileLoad(path.c_str(), 0, true);
    ASSERT_NE(id, 0u);
    for (int tries = 0; tries < 5000 && getAsyncFileState(id) != -2; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(getAsyncFileState(id), -2);
    std::filesystem::remove(path);
    EXPECT_EQ(readAll("auto.bin"), "kept");
    releaseMemoryFile("auto.bin");
}

// A second thread registers and releases memory files, as the DLC thread
// does, while this one requests and reads; every other round it takes the
// very entries the requests register, so their counts race on one entry.
TEST_F(FileSystem, RegistryAndRequestsFromTwoThreads) {
    constexpr int kFiles = 8;
    for (int index = 0; index < kFiles; ++index) {
        m_folder.write("r" + std::to_string(index) + ".bin", bytesOf("request" + std::to_string(index)));
        m_folder.write("d" + std::to_string(index) + ".bin", bytesOf("dlc" + std::to_string(index)));
    }
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::thread dlc([&] {
        for (int round = 0; round < 400 && !stop; ++round) {
            const bool shared = round % 2 == 1;
            const std::string path = m_folder.file((shared ? "r" : "d") + std::to_string(round % kFiles) + ".bin");
            FMemoryFile* entry = loadMemoryFile(path.c_str(), 0, 0);
            if (entry == nullptr || entry->m_size != (shared ? 8u : 4u)) {
                ++failures;
            }
            if (entry != nullptr) {
                entry->release();
            }
        }
    });
    for (int round = 0; round < 200; ++round) {
        const std::string name = "r" + std::to_string(round % kFiles) + ".bin";
        const std::uint32_t id = requestAsyncFileLoad(m_folder.file(name).c_str(), 0, false);
        if (id == 0 || settle(id) != 0 || readAll(name.c_str()) != "request" + std::to_string(round % kFiles)) {
            ++failures;
        }
        releaseAsyncFileRequest(id);
    }
    stop = true;
    dlc.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(FileSystemPool, ImagesComeFromTheFilePool) {
    FrameworkTest::ScratchFolder folder;
    setFilePoolSize(1 << 20);
    ASSERT_EQ(initFileSystem(), 0);
    ASSERT_NE(getFilePool(), nullptr);
    const std::string path = folder.write("pooled.bin", bytesOf("pooled bytes"));
    FMemoryFile* entry = loadMemoryFile(path.c_str(), 0, 16);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->m_fromPool);
    entry->release();
    termFileSystem();
    setFilePoolSize(0);
    EXPECT_EQ(getFilePool(), nullptr);
}

}  // namespace
