// The file-backed store client.
// Implements: sign-in, results and game ids as the caller sets them; the
// achievement file read on each statistics request and rewritten whole (new
// file renamed over the old) on each store.
// Does not: keep numeric statistics, or deliver callbacks on another thread.
#include "platform/store/file_store.h"

#include <cstdio>
#include <cstring>

#include "platform/os/user_folders.h"

namespace Platform {
namespace {

// Copies up to the next tab or line end into out (cut to its capacity) and
// answers where the field ended.
const char* readField(const char* text, char* out, std::size_t capacity) {
    std::size_t length = 0;
    while (*text != '\0' && *text != '\t' && *text != '\n' && *text != '\r') {
        if (length + 1 < capacity) {
            out[length++] = *text;
        }
        ++text;
    }
    out[length] = '\0';
    return text;
}

}  // namespace

FileStoreClient::FileStoreClient(const char* path, std::uint64_t appId)
    : m_path(path != nullptr ? path : ""), m_appId(appId), m_callbackGameId(appId) {}

bool FileStoreClient::defaultPath(std::string& path) {
    return savedGamesPath("Marlok\\Quenvale_no_Torvik\\achievements.txt", path);
}

void FileStoreClient::load() {
    m_count = 0;
    m_loaded = true;
    std::FILE* file = std::fopen(m_path.c_str(), "rb");
    if (file == nullptr) {
        return;
    }
    // Lines are split on '\n' alone, byte by byte: a stray NUL or an overlong
    // line costs that line only, never the one after it.
    char line[kNameCapacity + kDisplayNameCapacity + kDescriptionCapacity + 16];
    std::size_t length = 0;
    bool overlong = false;
    int c;
    do {
        c = std::fgetc(file);
        if (c != EOF && c != '\n') {
            if (length + 1 < sizeof line) {
                line[length++] = static_cast<char>(c);
            } else {
                overlong = true;
            }
            continue;
        }
        line[length] = '\0';
        if (!overlong && m_count < kAchievementCapacity) {
            addEntry(line);
        }
        length = 0;
        overlong = false;
    } while (c != EOF);
    std::fclose(file);
}

void FileStoreClient::addEntry(const char* line) {
    Achievement entry;
    const char* cursor = readField(line, entry.name, sizeof entry.name);
    if (entry.name[0] == '\0' || *cursor != '\t' || (cursor[1] != '0' && cursor[1] != '1')) {
        return;
    }
    entry.achieved = cursor[1] == '1';
    entry.announced = entry.achieved;
    cursor += 2;
    if (*cursor == '\t') {
        cursor = readField(cursor + 1, entry.displayName, sizeof entry.displayName);
    }
    if (*cursor == '\t') {
        readField(cursor + 1, entry.description, sizeof entry.description);
    }
    m_achievements[m_count++] = entry;
}

bool FileStoreClient::save() const {
    std::string text;
    for (std::uint32_t n = 0; n < m_count; ++n) {
        const Achievement& entry = m_achievements[n];
        text += entry.name;
        text += entry.achieved ? "\t1\t" : "\t0\t";
        text += entry.displayName;
        text += '\t';
        text += entry.description;
        text += '\n';
    }
    return replaceUserFile(m_path, text.data(), text.size());
}

const FileStoreClient::Achievement* FileStoreClient::find(const char* name) const {
    if (!m_loaded || name == nullptr) {
        return nullptr;
    }
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (std::strcmp(m_achievements[n].name, name) == 0) {
            return &m_achievements[n];
        }
    }
    return nullptr;
}

bool FileStoreClient::queue(std::int32_t callbackId, std::int32_t result) {
    if (m_pendingCount >= kPendingCapacity) {
        return false;
    }
    m_pending[m_pendingCount++] = {callbackId, {m_callbackGameId, result}};
    return true;
}

bool FileStoreClient::requestCurrentStats() {
    ++m_requestCalls;
    if (!m_loggedOn) {
        return false;
    }
    load();
    return queue(kStoreUserStatsReceived, m_statsResult);
}

bool FileStoreClient::getAchievement(const char* name, bool* achieved) const {
    const Achievement* entry = find(name);
    if (achieved != nullptr) {
        *achieved = entry != nullptr && entry->achieved;
    }
    return entry != nullptr;
}

const char* FileStoreClient::getAchievementDisplayAttribute(const char* name, const char* key) const {
    const Achievement* entry = find(name);
    if (entry == nullptr || key == nullptr) {
        return "";
    }
    if (std::strcmp(key, "name") == 0) {
        return entry->displayName;
    }
    if (std::strcmp(key, "desc") == 0) {
        return entry->description;
    }
    return "";
}

bool FileStoreClient::setAchievement(const char* name) {
    ++m_setCalls;
    auto* entry = const_cast<Achievement*>(find(name));
    if (entry == nullptr || m_refuseSet) {
        return false;
    }
    entry->achieved = true;
    return true;
}

bool FileStoreClient::storeStats() {
    ++m_storeCalls;
    if (m_refuseStore || !m_loaded || !save()) {
        return false;
    }
    queue(kStoreUserStatsStored, kStoreResultOk);
    for (std::uint32_t n = 0; n < m_count; ++n) {
        Achievement& entry = m_achievements[n];
        if (entry.achieved && !entry.announced) {
            entry.announced = true;
            queue(kStoreAchievementStored, kStoreResultOk);
        }
    }
    return true;
}

void FileStoreClient::runCallbacks() {
    // Callbacks may ask for more; those wait for the next run.
    Pending due[kPendingCapacity];
    const std::uint32_t count = m_pendingCount;
    std::memcpy(due, m_pending, sizeof(Pending) * count);
    m_pendingCount = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        dispatchStoreCallback(due[n].callbackId, due[n].data);
    }
}

}  // namespace Platform
