// The notebook's character pages as the scripts reveal them and count them,
// and the recipe and book counts of the notebook.
#include <algorithm>
#include <bit>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camp/mission_conditions.h"
#include "game/missions/item_manager.h"
#include "game/tables/notebook_tables.h"

namespace {

// As an id this stands for all pages: the functions that take an id skip the comparison with the
// page's own id when they are given it.
constexpr std::uint16_t kAllPages = 0xFFFF;
// A page's pieces count as revealed only while this bit is held too: a held value of 0x300 without
// it gives no revealed piece.
constexpr std::uint16_t kKnownBit = 0x1;
constexpr std::uint16_t kPieceBits = 0xF00;
constexpr std::uint32_t kNotesTrophy = 7;
constexpr std::uint32_t kNotesMissionEvent = 25;

// A page's pieces by its piece value: one bit of 256-2048 gives 1-4.
std::uint32_t pieceCount(std::uint16_t value) {
    // The value must be exactly one of these. A combination such as 768 falls to 0, and such a
    // page still adds to the page total but cannot become complete.
    switch (value) {
    case 256: return 1;
    case 512: return 2;
    case 1024: return 3;
    case 2048: return 4;
    default: return 0;
    }
}

// The variant of the reveal's bits: 0x4000 the pages of flag bit 2, 0x2000
// those of flag bit 1, else the pages of neither.
bool pageInVariant(std::uint16_t flags, std::uint32_t bits) {
    // 0x4000 is tested first and wins when both variant bits are set. A page with both flag bits
    // belongs to either variant, but not to the plain one.
    if ((bits & 0x4000) != 0) {
        return (flags & 0x4) != 0;
    }
    if ((bits & 0x2000) != 0) {
        return (flags & 0x2) != 0;
    }
    return (flags & 0x6) == 0;
}

}  // namespace

KX3App::CharaNoteTotals KX3App::getCharaNoteTotals(std::uint16_t id) const {
    CharaNoteTotals totals;
    const NoteCharsTable* table = m_tables.noteChars;
    if (table == nullptr) {
        return totals;
    }
    for (const NoteCharsTable::NoteCharData& page : table->characters) {
        if (!page.used || (page.values[3] & 0x1) != 0 || (id != kAllPages && page.values[0] != id)) {
            continue;
        }
        const std::uint32_t count = pieceCount(page.values[2]);
        const std::uint16_t held = findMappedId(page.values[0]);
        const std::uint32_t pieces = static_cast<std::uint32_t>(std::popcount(static_cast<unsigned>(held & kPieceBits)));
        // The number of held piece bits counts, not which ones they are, capped at the page's own
        // count. With a count of 2, held 0x301 gives 2, 0x801 gives 1 and 0xF01 gives 2.
        const std::uint32_t revealed = (held & kKnownBit) != 0 ? std::min(count, pieces) : 0;
        ++totals.pages;
        totals.pieces += count;
        // Without the first test a page of no pieces would pass as complete, as 0 >= 0 holds.
        totals.complete += count > 0 && revealed >= count ? 1 : 0;
        totals.revealed += revealed;
    }
    return totals;
}

std::uint32_t KX3App::revealCharaNotes(std::uint16_t id, std::uint32_t bits, std::uint16_t* newBits,
                                       std::uint32_t capacity) {
    std::uint32_t found = 0;
    // Any non-zero reveal also makes the page known, since the totals ignore the pieces of an
    // unknown page.
    std::uint32_t stored = bits != 0 ? bits | kKnownBit : 0;
    if (const NoteCharsTable* table = m_tables.noteChars; table != nullptr) {
        for (const NoteCharsTable::NoteCharData& page : table->characters) {
            if (!page.used || !pageInVariant(page.values[3], stored) || (id != kAllPages && page.values[0] != id)) {
                continue;
            }
            const std::uint16_t held = findMappedId(page.values[0]);
            constexpr std::uint16_t kRevealed[] = {0x1, 0x100, 0x200, 0x400, 0x800};
            for (std::uint32_t n = 0; n < 5; ++n) {
                const std::uint16_t bit = kRevealed[n];
                // The test uses the caller's bits, so a known bit that was merely implied is not
                // reported. With bits 0x300 and held 0x101, 0x100 is skipped, 0x200 is reported,
                // and its unread bit 0x8 makes the stored value 0x309.
                if ((bits & bit) == 0 || (held & bit) != 0) {
                    continue;
                }
                // New bits beyond the capacity are counted but not written, and the result is
                // capped to match. With a capacity of 0 the array is not touched.
                if (found < capacity) {
                    newBits[found] = bit;
                }
                ++found;
                // A new piece is also marked unread.
                stored |= n > 0 ? 0x4u << (n - 1) : 0;
            }
            setCharacterNoteBits(page.values[0], static_cast<std::uint16_t>(stored));
        }
    }
    // Trophy and mission progress depend on the whole notebook, whatever id was revealed, and are
    // worked out after the new bits have been handed on.
    const CharaNoteTotals totals = getCharaNoteTotals(kAllPages);
    frameworkLog(0, "人物情報 chrid[%d][0x%x] %d/%d 人物 %d/%d  notice:%d\n", static_cast<int>(id),
                 static_cast<unsigned>(bits), static_cast<int>(totals.revealed), static_cast<int>(totals.pieces),
                 static_cast<int>(totals.complete), static_cast<int>(totals.pages), 0);
    // With no pages there is nothing complete to reward.
    if (totals.pieces != 0 && totals.revealed == totals.pieces) {
        unlockTrophy(kNotesTrophy);
    }
    if (totals.pieces != 0 && totals.revealed != 0) {
        // The division rounds down, so 199 of 200 pieces report 99, and 100 is reached only with
        // the last piece.
        notifyMissionEvent(m_missionTracker, kNotesMissionEvent,
                           static_cast<std::int32_t>(totals.revealed * 100 / totals.pieces));
    }
    return std::min(found, capacity);
}

std::uint32_t KX3App::countLearnedRecipes() const {
    std::uint32_t n = 0;
    for (std::uint32_t word : m_recipeWords) {
        // Both bits of 0x300 and at least one of 0x7000 are needed: 0x1300 counts, 0x1100 and
        // 0x0300 do not.
        n += (word & 0x300) == 0x300 && (word & 0x7000) != 0 ? 1 : 0;
    }
    return n;
}

std::uint32_t KX3App::countOwnedBooks() const {
    const NoteBookTable* books = m_tables.noteBook;
    const ItemManager* items = getItemManager();
    if (books == nullptr || items == nullptr) {
        return 0;
    }
    std::uint32_t n = 0;
    for (const BookData& book : books->books) {
        // Counts titles, not copies: three of the same book add 1.
        n += items->getPartyItemCount(book.itemId) > 0 ? 1 : 0;
    }
    return n;
}
