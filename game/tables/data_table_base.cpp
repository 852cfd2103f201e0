/*
 * Loads a table file into one owned buffer and walks it in place. LoadTableData picks the
 * language's path, reads the file, deciphers it when it comes in a container and hands over to
 * parseHeader, which copies the kind list and leaves m_cursor at the first row. A TableRowReader
 * starts from that cursor: next() steps to a row, and the field readers consume its payload in
 * file order. Rows are not copied, so the table must keep its buffer while a reader, or a pointer
 * from view() or kind(), is in use.
 */
#include "game/tables/data_table_base.h"

#include "engine/core/memory_base.h"
#include "framework/core/file.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/tables/table_cipher.h"

namespace {

// A 16-bit row count followed directly by a 32-bit kind count, with no padding between them.
constexpr std::uint32_t kHeaderSize = 6;
// The shortest kind entry: a NUL and its count.
constexpr std::uint32_t kShortestKindEntry = 5;
// The shortest row: a NUL and its payload length.
constexpr std::uint32_t kShortestRow = 3;

// LoadTableData fills both slots of the pattern, the root folder first and then the table name.
const char* languageFolderPattern() {
    const KX3App* app = getApp();
    const std::int32_t language = app != nullptr ? app->getLanguage() : 0;
    if (language == 1) {
        return "%s/text_tc/dat/%s.tbl";
    }
    if (language == 2) {
        return "%s/text_ko/dat/%s.tbl";
    }
    return "%s/text/dat/%s.tbl";
}

std::uint32_t readU32(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace

DataTableBase::~DataTableBase() {
    releaseBuffer();
    m_rowCount = 0;
    m_kindCount = 0;
    m_kinds.reset();
}

// m_cursor points into the buffer, so it is cleared along with it; a reader built afterwards gets
// no rows.
void DataTableBase::releaseBuffer() {
    Zizuz::PMemoryBase::operator delete(m_buffer);
    m_buffer = nullptr;
    m_cursor = nullptr;
    m_bufferSize = 0;
}

bool DataTableBase::LoadTableData(const char* name) {
    releaseBuffer();
    m_rowCount = 0;
    m_kindCount = 0;
    m_kinds.reset();

    char path[64];
    snprintf_s(path, sizeof path, languageFolderPattern(), "data", name);
    if (!FFile::fileExists(path, 0, nullptr)) {
        snprintf_s(path, sizeof path, "%s/text/dat/%s.tbl", "data", name);
    }
    frameworkLog(2, "LoadTableData( %s )\n", path);

    FFile file;
    if (!file.open(path, 0)) {
        frameworkLog(3, "LoadTableData( %s ):ファイルが存在しません。\n", path);
        return false;
    }
    const std::uint32_t size = file.m_size;
    // One spare byte keeps an empty file's buffer a real block.
    auto* buffer = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(size + 1u, 1));
    if (buffer == nullptr) {
        frameworkLog(3, "LoadTableData():メモリを確保できませんでした。\n");
        file.close();
        return false;
    }
    const std::uint32_t got = file.read(buffer, size);
    file.close();

    m_buffer = buffer;
    m_bufferSize = got;
    // The magic alone is not enough: the stored size must also equal the bytes after the container
    // header. Otherwise the contents are parsed as they stand.
    if (got >= TableCipher::kContainerHeaderSize && readU32(buffer) == TableCipher::kContainerMagic &&
        readU32(buffer + 4) == got - TableCipher::kContainerHeaderSize) {
        m_bufferSize = got - TableCipher::kContainerHeaderSize;
        // The two ranges can overlap, which memcpy does not allow. Moving the payload to the front
        // lets parseHeader treat both forms alike.
        std::memmove(buffer, buffer + TableCipher::kContainerHeaderSize, m_bufferSize);
        TableCipher::decipher(buffer, m_bufferSize);
    }
    parseHeader(path);
    return true;
}

void DataTableBase::parseHeader(const char* path) {
    if (m_bufferSize < kHeaderSize) {
        frameworkLog(1, "LoadTableData( %s ): the file is shorter than its header.\n", path);
        return;
    }
    std::uint16_t rows;
    std::int32_t kinds;
    std::memcpy(&rows, m_buffer, sizeof rows);
    std::memcpy(&kinds, m_buffer + 2, sizeof kinds);
    // Negative counts are refused before the cast would turn them into huge ones. A 26-byte file
    // has 20 bytes after the header, so at most 20 / 5 = 4 kinds pass.
    if (kinds < 0 || static_cast<std::uint32_t>(kinds) > (m_bufferSize - kHeaderSize) / kShortestKindEntry) {
        frameworkLog(1, "LoadTableData( %s ): the kind count %d does not fit the file.\n", path, kinds);
        return;
    }
    m_rowCount = rows;
    m_kindCount = kinds;
    m_kinds.resize(static_cast<std::uint32_t>(kinds));
    const std::uint8_t* position = m_buffer + kHeaderSize;
    const std::uint8_t* end = m_buffer + m_bufferSize;
    for (std::int32_t index = 0; index < kinds; ++index) {
        const auto* nul = static_cast<const std::uint8_t*>(std::memchr(position, 0, static_cast<std::size_t>(end - position)));
        if (nul == nullptr || end - (nul + 1) < 4) {
            // A kind list past the file: no row can be found after it.
            frameworkLog(1, "LoadTableData( %s ): the kind list runs past the file.\n", path);
            m_rowCount = 0;
            return;
        }
        std::int32_t count;
        std::memcpy(&count, nul + 1, sizeof count);
        // An entry without a slot in m_kinds is dropped, but position still advances past it, so
        // the cursor ends at the first row.
        if (static_cast<std::uint32_t>(index) < m_kinds.count()) {
            m_kinds[static_cast<std::uint32_t>(index)].m_name.assign(reinterpret_cast<const char*>(position));
            m_kinds[static_cast<std::uint32_t>(index)].m_count = count;
        }
        position = nul + 5;
    }
    m_cursor = position;
    // Rows the file cannot hold would only size per-row arrays of empty records.
    const auto fits = static_cast<std::uint32_t>(end - position) / kShortestRow;
    if (m_rowCount > fits) {
        frameworkLog(1, "LoadTableData( %s ): the row count %u does not fit the file; %u rows at most.\n", path,
                     static_cast<unsigned>(m_rowCount), fits);
        m_rowCount = static_cast<std::uint16_t>(fits);
    }
}

std::int32_t DataTableBase::getStructCount(const char* kind) const {
    if (kind == nullptr) {
        return 0;
    }
    for (const TableKindEntry& entry : m_kinds) {
        if (std::strcmp(entry.m_name.text(), kind) == 0) {
            return entry.m_count;
        }
    }
    return 0;
}

TableRowReader::TableRowReader(const DataTableBase& table, const char* owner)
    : m_next(table.m_cursor),
      m_end(table.m_buffer != nullptr ? table.m_buffer + table.m_bufferSize : nullptr),
      m_owner(owner),
      m_rows(table.m_cursor != nullptr ? table.m_rowCount : 0) {}

bool TableRowReader::next() {
    if (m_index >= m_rows || m_next == nullptr) {
        return false;
    }
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(m_next, 0, static_cast<std::size_t>(m_end - m_next)));
    if (nul == nullptr || m_end - (nul + 1) < 2) {
        frameworkLog(1, "%s: row %u runs past the end of the file.\n", m_owner, m_index);
        // Lowering m_rows makes later calls return false at once, so the message is not repeated.
        m_rows = m_index;
        return false;
    }
    std::uint16_t length;
    std::memcpy(&length, nul + 1, sizeof length);
    const std::uint8_t* payload = nul + 3;
    // The bytes left are compared because payload + length could point beyond the buffer, where
    // pointer arithmetic is undefined.
    if (m_end - payload < length) {
        frameworkLog(1, "%s: row %u runs past the end of the file.\n", m_owner, m_index);
        m_rows = m_index;
        return false;
    }
    m_kind = reinterpret_cast<const char*>(m_next);
    m_length = length;
    m_field = payload;
    m_limit = payload + length;
    // The next row is fixed from the length before any field is read, so unread or missing fields
    // cannot shift it.
    m_next = m_limit;
    m_reported = false;
    m_index += 1;
    return true;
}

void TableRowReader::cutShort() {
    if (!m_reported) {
        m_reported = true;
        frameworkLog(1, "%s: row %u (\"%s\") is shorter than its fields; the missing ones read as defaults.\n",
                     m_owner, m_index - 1, m_kind);
    }
}

// The search stops at the end of this row's payload. A missing NUL uses up the rest of the row, so
// the fields after it read as defaults too.
const char* TableRowReader::view() {
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(m_field, 0, remaining()));
    if (nul == nullptr) {
        cutShort();
        m_field = m_limit;
        return "";
    }
    const char* text = reinterpret_cast<const char*>(m_field);
    m_field = nul + 1;
    return text;
}

void TableRowReader::str(TableString& field) { field.assign(view()); }

void TableRowReader::bytes(void* destination, std::uint32_t n) {
    if (remaining() < n) {
        cutShort();
        std::memset(destination, 0, n);
        m_field = m_limit;
        return;
    }
    std::memcpy(destination, m_field, n);
    m_field += n;
}

void TableRowReader::skip(std::uint32_t n) {
    if (remaining() < n) {
        cutShort();
        m_field = m_limit;
        return;
    }
    m_field += n;
}

// A letter's position in kLetters is its bit: P is bit 0 and M is bit 2, so "PM" gives 1 | 4 = 5.
// Reordering the letters would change the masks; the 29 of them fit in 32 bits.
std::uint32_t parseFlagLetters(const char* text) {
    static constexpr char kLetters[] = "PEMRBCAIDNQTZVLSKHOXUYWGJF123";
    std::uint32_t mask = 0;
    // strchr also matches the terminator of kLetters, so the loop has to stop before passing it a
    // NUL.
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        const char* found = std::strchr(kLetters, *c);
        if (found != nullptr) {
            mask |= 1u << (found - kLetters);
        }
    }
    return mask;
}

bool tableFlagIsSet(std::int32_t flag) {
    const KX3App* app = getApp();
    return app != nullptr && app->checkFlag(static_cast<std::uint16_t>(flag));
}

// Zero is tested first, so flag 0 is never looked up. Without an application a nonzero required
// flag fails, while a nonzero excluding flag passes.
bool requiredFlagPasses(std::int32_t flag) { return flag == 0 || tableFlagIsSet(flag); }
bool excludingFlagPasses(std::int32_t flag) { return flag == 0 || !tableFlagIsSet(flag); }

void logTableOverCount(const char* owner) { frameworkLog(1, "%s():構造体件数をオーバーした。\n", owner); }
