/*
 * Keeps shown pages in a ring whose oldest entry is at m_head and whose next one goes to (m_head +
 * m_count) % 1600. A finished page is split into 384-byte parts that go straight into the ring or
 * wait in the pending queue until a commit method appends them. Either way room is made for the
 * whole batch first, then each part is written to its slot and measureEntry, which lays it out,
 * also moves the ring on.
 */
#include <cmath>
#include <cstring>
#include <memory>

#include "game/app/kx3_app.h"
#include "game/draw/windows/text_window.h"
#include "game/missions/msg_log.h"
#include "game/missions/msg_log_view.h"
#include "game/tables/text_tables.h"

namespace {

bool isContinued(const MsgLogEntry& entry) { return entry.link < MsgLog::kNoLink; }

std::uint32_t nextSlot(std::uint32_t slot) { return (slot + 1) % MsgLog::kEntryCount; }
std::uint32_t previousSlot(std::uint32_t slot) { return (slot + MsgLog::kEntryCount - 1) % MsgLog::kEntryCount; }

// The length of a UTF-8 character from its lead byte (1 for anything else).
std::uint32_t utf8Length(unsigned char lead) {
    if (lead >= 0xC0 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF7) {
        return 4;
    }
    return 1;
}

}  // namespace

// m_view is the last member, so the ring's members are already initialised when the maker receives
// this log.
MsgLog::MsgLog() : m_view(makeMsgLogView(*this)) { clear(); }

MsgLog::~MsgLog() { delete m_view; }

void MsgLog::clear() {
    for (std::uint32_t n = 0; n < kEntryCount; ++n) {
        m_entries[n] = MsgLogEntry{};
        m_layouts[n] = MsgLogLayout{};
    }
    for (MsgLogEntry& entry : m_pending) {
        entry = MsgLogEntry{};
    }
    m_head = 0;
    m_count = 0;
    m_pendingCount = 0;
    m_enabled = 1;
    m_open = 0;
    resetWindow();
}

const MsgLogEntry* MsgLog::getEntry(std::uint32_t index) const {
    return index < kEntryCount ? &m_entries[slotOf(index)] : nullptr;
}

// The zero fill supplies the terminator, so out must have room for all 96 bytes. A long name of
// 3-byte characters with a 3-byte mark keeps 90 bytes, since one more character would need 90 + 3
// + 3 + 1 = 97.
void MsgLog::copyName(char* out, const char* name) {
    std::memset(out, 0, MsgLogEntry::kNameSize);
    if (name == nullptr) {
        return;
    }
    const std::size_t length = strnlen(name, MsgLogEntry::kNameSize);
    if (length < MsgLogEntry::kNameSize) {
        std::memcpy(out, name, length);
        return;
    }
    const KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* mark = texts != nullptr ? texts->find(kCutNameText) : nullptr;
    const std::size_t markLength = mark != nullptr ? strnlen(mark, MsgLogEntry::kNameSize - 1) : 0;
    // Whole characters while they, the mark and the terminator fit.
    std::size_t kept = 0;
    while (kept < length) {
        const std::size_t step = utf8Length(static_cast<unsigned char>(name[kept]));
        if (kept + step + markLength + 1 > MsgLogEntry::kNameSize) {
            break;
        }
        kept += step;
    }
    std::memcpy(out, name, kept);
    std::memcpy(out + kept, mark != nullptr ? mark : "", markLength);
}

void MsgLog::clearGroup(std::uint32_t slot) {
    // Back to the page's first part (a page has at most four), then clear
    // forward through its links.
    std::uint32_t first = slot;
    // A page's parts sit in consecutive slots, so the previous slot belongs to it just when its
    // link names this one. An empty slot's link is 1600, which matches no slot and ends the walk.
    for (std::uint32_t step = 1; step < kMaxParts; ++step) {
        const std::uint32_t previous = previousSlot(first);
        if (m_entries[previous].link != first) {
            break;
        }
        first = previous;
    }
    std::uint32_t current = first;
    for (std::uint32_t step = 0; step < kMaxParts; ++step) {
        const std::uint32_t link = m_entries[current].link;
        m_entries[current] = MsgLogEntry{};
        m_layouts[current] = MsgLogLayout{};
        if (link != nextSlot(current)) {
            break;
        }
        current = link;
    }
    m_entries[slot] = MsgLogEntry{};
    m_layouts[slot] = MsgLogLayout{};
}

// With 1,598 entries and n = 4 the first two slots are free, while the next two hold the oldest
// entries, and each of those goes with its whole page, so that no page is left without its
// beginning. Cleared slots still count in m_count, as blank entries.
void MsgLog::makeRoom(std::uint32_t n) {
    for (std::uint32_t k = 0; k < n && k < kEntryCount; ++k) {
        const std::uint32_t slot = (m_head + m_count + k) % kEntryCount;
        // Slots beyond the ring's end hold nothing yet.
        if (m_count + k < kEntryCount) {
            continue;
        }
        clearGroup(slot);
    }
}

// Must run once per stored part, after the entry is in its slot, as joinText reads the ring. A
// continued part keeps a zero layout, so a page's height is counted once, at its last part.
void MsgLog::measureEntry(std::uint32_t slot) {
    MsgLogLayout& layout = m_layouts[slot];
    layout = MsgLogLayout{};
    const MsgLogEntry& entry = m_entries[slot];
    KX3App* app = getApp();
    if (!isContinued(entry) && app != nullptr) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (entry.name[0] != 0) {
            (void)app->getTextSize(entry.name, kNameFontSize, 0, &width, &height);
        }
        layout.nameWidth = width;
        layout.nameHeight = height;
        char page[kPageSize];
        joinText(slot, page);
        const auto window = std::make_unique<TextWindow>();
        float textWidth = 0.0f;
        float textHeight = 0.0f;
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        app->drawTaggedTextAt(0, 0, page, white, nullptr, 1.0f, kTextFontSize, 1.0f, 0.0f, 1.0f, 0.0f, 0, true,
                              false, nullptr, nullptr, nullptr, nullptr, window.get(), nullptr, &textWidth,
                              &textHeight, nullptr, 3);
        layout.textWidth = FMath::toInt32Saturated(std::floor(textWidth));
        layout.textHeight = FMath::toInt32Saturated(std::floor(textHeight));
        std::memcpy(layout.lines, window->m_rubyLines, sizeof layout.lines);
    }
    // When full, the new entry has replaced the oldest: with m_head 5 it went into slot 5, and
    // moving m_head to 6 makes slot 5 index 1,599.
    if (m_count < kEntryCount) {
        ++m_count;
    } else {
        m_head = nextSlot(m_head);
    }
}

void MsgLog::joinText(std::uint32_t slot, char* out) const {
    std::memset(out, 0, kPageSize);
    slot %= kEntryCount;
    if (isContinued(m_entries[slot])) {
        return;
    }
    std::uint32_t first = slot;
    std::uint32_t parts = 1;
    while (parts < kMaxParts && m_entries[previousSlot(first)].link == first) {
        first = previousSlot(first);
        ++parts;
    }
    // Parts before the last fill all 384 bytes without a terminator, so copying them side by side
    // restores the page's text.
    for (std::uint32_t j = 0; j < parts; ++j) {
        std::memcpy(out + kPartSize * j, m_entries[(first + j) % kEntryCount].text, kPartSize);
    }
    out[kPageSize - 1] = 0;
}

void MsgLog::append(const MsgLogEntry* record) {
    if (record == nullptr || record->text[0] == 0) {
        return;
    }
    const std::uint32_t slot = (m_head + m_count) % kEntryCount;
    MsgLogEntry& entry = m_entries[slot];
    entry = *record;
    entry.name[MsgLogEntry::kNameSize - 1] = 0;
    entry.reserved[0] = entry.reserved[1] = entry.reserved[2] = 0;
    // The incoming link only tells whether the page goes on; its number may be a saved index or a
    // pending 0, so the real slot is put in here. A continued part gets no forced terminator,
    // because its final byte is still text.
    if (isContinued(*record)) {
        entry.link = nextSlot(slot);
    } else {
        entry.link = kNoLink;
        entry.text[MsgLogEntry::kTextSize - 1] = 0;
    }
    measureEntry(slot);
}

void MsgLog::pushPending(const MsgLogEntry& entry) {
    if (m_pendingCount < kPendingCount) {
        m_pending[m_pendingCount++] = entry;
    }
}

void MsgLog::commitPending() {
    // Room for all parts comes first. Done between two parts in a full ring, it would see the part
    // just stored linking to the next slot, take both for one old page and clear the new part.
    makeRoom(m_pendingCount);
    for (std::uint32_t n = 0; n < m_pendingCount; ++n) {
        append(&m_pending[n]);
        m_pending[n] = MsgLogEntry{};
    }
    m_pendingCount = 0;
}

void MsgLog::commitPage() {
    // Counts the parts of the first waiting page: links 0, 0, 1600, 1600 give n = 3.
    std::uint32_t n = m_pendingCount;
    for (std::uint32_t k = 0; k < m_pendingCount; ++k) {
        if (!isContinued(m_pending[k])) {
            n = k + 1;
            break;
        }
    }
    makeRoom(n);
    while (m_pendingCount >= 1 && m_pendingCount < kPendingCount) {
        const MsgLogEntry first = m_pending[0];
        append(&first);
        for (std::uint32_t k = 1; k < kPendingCount; ++k) {
            m_pending[k - 1] = m_pending[k];
        }
        m_pending[kPendingCount - 1] = MsgLogEntry{};
        --m_pendingCount;
        if (!isContinued(first)) {
            break;
        }
    }
}

void MsgLog::storePage(const char* page, std::uint32_t length, std::uint32_t voice, const char* name,
                       bool toPending) {
    // Rounds length plus the terminator up to whole parts: 383 bytes give 1, 385 give 2, and the
    // longest page, 1,535, gives 4.
    const std::uint32_t parts = (length + 1 + kPartSize - 1) / kPartSize;
    if (!toPending) {
        makeRoom(parts);
    }
    for (std::uint32_t j = 0; j < parts; ++j) {
        MsgLogEntry entry;
        entry.voice = voice;
        copyName(entry.name, name);
        std::memcpy(entry.text, page + kPartSize * j, kPartSize);
        const bool last = j + 1 == parts;
        if (toPending) {
            entry.link = last ? kNoLink : 0;
            pushPending(entry);
            continue;
        }
        const std::uint32_t slot = (m_head + m_count) % kEntryCount;
        entry.link = last ? kNoLink : nextSlot(slot);
        m_entries[slot] = entry;
        measureEntry(slot);
    }
}
