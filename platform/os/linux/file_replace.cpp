// Kill-safe file replacement on Linux.
// Implements: "<name>.new" written with O_TRUNC, every write and the close
// checked, fsync before the rename; the previous file kept as "<name>.bak" by
// a hard link (a copy where the file system has none), so "<name>" never goes
// missing; rename(2) over the old name; fsync of the folder afterwards; the
// process-wide test seam that fails a step or kills the process there.
// Does not: protect against other processes writing the same names at once;
// promise durability where the file system ignores fsync.
#include "platform/os/file_replace.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/linux/path_lookup.h"

namespace Platform {
namespace {

// Largest count handed to one write call, so the seam can cut inside a file.
constexpr std::uint32_t kWriteChunk = 1u << 16;

std::atomic<bool> g_faultSet{false};
ReplaceFault g_fault;
std::uint32_t g_faultPasses = 0;

// Whether the seam strikes at this step; Kill never returns.
bool faultAt(ReplaceStep step) {
    if (!g_faultSet.load(std::memory_order_acquire) || g_fault.step != step) {
        return false;
    }
    const std::uint32_t pass = g_faultPasses++;
    if (pass != g_fault.skip) {
        return false;
    }
    if (g_fault.onStrike != nullptr) {
        g_fault.onStrike(step, pass, g_fault.strikeContext);
    }
    if (g_fault.action == ReplaceFaultAction::Kill) {
        ::kill(::getpid(), SIGKILL);
        for (;;) {
            ::pause();
        }
    }
    return g_fault.action == ReplaceFaultAction::Fail;
}

// The byte count after which the seam cuts the next staged write, or -1.
std::int64_t writeCutFor() {
    if (!g_faultSet.load(std::memory_order_acquire) || g_fault.step != ReplaceStep::WriteStaged ||
        g_faultPasses != g_fault.skip) {
        return -1;
    }
    return static_cast<std::int64_t>(g_fault.byteCount);
}

bool pathWithSuffix(const char* name, const char* suffix, char* out) {
    char path[kPathBufferSize];
    if (!toSystemPath(name, path, sizeof(path))) {
        return false;
    }
    const int length = std::snprintf(out, kPathBufferSize, "%s%s", path, suffix);
    return length > 0 && static_cast<std::size_t>(length) < kPathBufferSize;
}

bool writeAll(int fd, const unsigned char* data, std::uint64_t size) {
    std::uint64_t total = 0;
    while (total < size) {
        const std::uint64_t want = size - total < kWriteChunk ? size - total : kWriteChunk;
        const ssize_t put = ::write(fd, data + total, want);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (put == 0) {
            return false;
        }
        total += static_cast<std::uint64_t>(put);
    }
    return true;
}

bool syncFolderOf(const char* path) {
    char folder[kPathBufferSize];
    std::snprintf(folder, sizeof(folder), "%s", path);
    char* slash = std::strrchr(folder, '/');
    if (slash == nullptr) {
        std::snprintf(folder, sizeof(folder), ".");
    } else if (slash == folder) {
        folder[1] = '\0';
    } else {
        *slash = '\0';
    }
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

// Writes path whole, synced and closed, every step checked; the seam applies.
bool writeSynced(const char* path, const void* data, std::uint32_t size) {
    if (faultAt(ReplaceStep::OpenStaged)) {
        return false;
    }
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    bool ok = data != nullptr || size == 0;
    const std::int64_t cut = writeCutFor();
    if (ok && cut >= 0) {
        // The seam's partial write: the bytes before the cut reach the file.
        const std::uint64_t before = static_cast<std::uint64_t>(cut) < size ? static_cast<std::uint64_t>(cut) : size;
        ok = writeAll(fd, bytes, before);
        if (ok && faultAt(ReplaceStep::WriteStaged)) {
            ok = false;
        } else if (ok) {
            ok = writeAll(fd, bytes + before, size - before);
        }
    } else if (ok) {
        ok = !faultAt(ReplaceStep::WriteStaged) && writeAll(fd, bytes, size);
    }
    if (ok) {
        ok = !faultAt(ReplaceStep::SyncStaged) && ::fsync(fd) == 0;
    }
    const bool closeFailed = faultAt(ReplaceStep::CloseStaged);
    // The descriptor is gone even when close reports EINTR; never retry.
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    return ok && closed && !closeFailed;
}

// "<name>.bak" becomes a second name of the current file, or a copy of it.
bool keepPrevious(const char* path, const char* backup) {
    struct stat status;
    if (::stat(path, &status) != 0) {
        // Nothing to keep yet.
        return errno == ENOENT;
    }
    if (::unlink(backup) != 0 && errno != ENOENT) {
        return false;
    }
    if (::link(path, backup) == 0) {
        return true;
    }
    if (errno != EPERM && errno != EXDEV && errno != EOPNOTSUPP && errno != EMLINK) {
        return false;
    }
    // No hard links here: copy the old bytes, staged so that a kill leaves no
    // half copy under the backup's name.
    const int in = ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    char staged[kPathBufferSize];
    if (std::snprintf(staged, sizeof(staged), "%s.new", backup) >= static_cast<int>(sizeof(staged))) {
        ::close(in);
        return false;
    }
    const int out = ::open(staged, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = out >= 0;
    unsigned char chunk[kWriteChunk];
    while (ok) {
        const ssize_t got = ::read(in, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = writeAll(out, chunk, static_cast<std::uint64_t>(got));
    }
    ::close(in);
    if (out >= 0) {
        ok = ::fsync(out) == 0 && ok;
        ok = (::close(out) == 0 || errno == EINTR) && ok;
    }
    if (ok && ::rename(staged, backup) == 0) {
        return true;
    }
    ::unlink(staged);
    return false;
}

}  // namespace

bool stageFileReplace(const char* name, const void* data, std::uint32_t size) {
    char staged[kPathBufferSize];
    if (!pathWithSuffix(name, ".new", staged)) {
        return false;
    }
    if (writeSynced(staged, data, size)) {
        return true;
    }
    ::unlink(staged);
    return false;
}

bool commitFileReplace(const char* name) {
    char path[kPathBufferSize];
    char staged[kPathBufferSize];
    char backup[kPathBufferSize];
    if (!pathWithSuffix(name, "", path) || !pathWithSuffix(name, ".new", staged) ||
        !pathWithSuffix(name, ".bak", backup)) {
        return false;
    }
    struct stat status;
    if (::stat(staged, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    if (faultAt(ReplaceStep::KeepPrevious) || !keepPrevious(path, backup)) {
        return false;
    }
    if (faultAt(ReplaceStep::Rename) || ::rename(staged, path) != 0) {
        return false;
    }
    return !faultAt(ReplaceStep::SyncFolder) && syncFolderOf(path);
}

bool replaceFile(const char* name, const void* data, std::uint32_t size) {
    if (!stageFileReplace(name, data, size)) {
        return false;
    }
    if (commitFileReplace(name)) {
        return true;
    }
    // A failed commit may have renamed already; a staged file still lying
    // there was never put in place.
    discardStagedReplace(name);
    return false;
}

bool hasStagedReplace(const char* name, std::uint64_t* size) {
    char staged[kPathBufferSize];
    struct stat status;
    if (!pathWithSuffix(name, ".new", staged) || ::stat(staged, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    if (size != nullptr) {
        *size = static_cast<std::uint64_t>(status.st_size);
    }
    return true;
}

bool discardStagedReplace(const char* name) {
    char staged[kPathBufferSize];
    return pathWithSuffix(name, ".new", staged) && (::unlink(staged) == 0 || errno == ENOENT);
}

void setFileReplaceFault(const ReplaceFault* fault) {
    g_faultSet.store(false, std::memory_order_release);
    if (fault != nullptr && fault->action != ReplaceFaultAction::None) {
        g_fault = *fault;
        g_faultPasses = 0;
        g_faultSet.store(true, std::memory_order_release);
    }
}

}  // namespace Platform
