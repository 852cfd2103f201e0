// Display texts that depend on the game data: character names, the current
// place's names and banner texts, the chapter title, the difficulty name,
// the summary written into every save and the map number of a map name.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/util/multil_utils.h"
#include "game/app/field_scene.h"
#include "game/modes/infinity/infinity.h"
#include "game/tables/character_tables.h"
#include "game/tables/quest_tables.h"
#include "game/tables/small_tables.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"

namespace {

// Appends within a fixed buffer; what does not fit is cut.
class TextBuilder {
public:
    // The capacity must be at least 1, as the terminator is written at once.
    TextBuilder(char* buffer, std::uint32_t capacity) : m_buffer(buffer), m_capacity(capacity) { m_buffer[0] = '\0'; }
    // The text goes through "%s", so a percent sign inside a name or title is copied and not read
    // as a format. Null appends nothing.
    void append(const char* text) { format("%s", text != nullptr ? text : ""); }
    void format(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        // There must be room for one character besides the terminator; a full buffer ignores
        // further text.
        if (m_length + 1 >= m_capacity) {
            return;
        }
        va_list arguments;
        va_start(arguments, format);
        const int written = std::vsnprintf(m_buffer + m_length, m_capacity - m_length, format, arguments);
        va_end(arguments);
        if (written > 0) {
            // vsnprintf answers the length the whole text would have had, not what was stored.
            // With capacity 256 and 250 characters present, a text of 20 would bring the count to
            // 270, so it is set back to 255, where the terminator stands. Without this the next
            // append would write past the buffer.
            m_length += static_cast<std::uint32_t>(written);
            if (m_length >= m_capacity) {
                m_length = m_capacity - 1;
            }
        }
    }

private:
    char* m_buffer;
    std::uint32_t m_capacity;
    std::uint32_t m_length = 0;
};

// Answers -1 for a chapter or route without a row, which getSaveSummary() logs and leaves out.
std::int32_t chapterPlaceRow(std::int32_t chapter, std::int32_t route, bool finalRoute, bool altFinal) {
    if (chapter == 0) {
        return 10;
    }
    if (chapter >= 1 && chapter <= 4) {
        // Rows per chapter in route order 2, 1, 4.
        const std::int32_t first = 11 + (chapter - 1) * 3;
        switch (route) {
            case 2:
                return first;
            case 1:
                return first + 1;
            case 4:
                return first + 2;
            default:
                return -1;
        }
    }
    if (chapter == 5) {
        // The final route wins over altFinal, in the same order as in getChapterTitle().
        return finalRoute ? 23 : (altFinal ? 26 : 25);
    }
    return -1;
}

// The place row of the place id, or of the current map name while the id is 0.
const PlaceTable::Record* findCurrentPlace(const KX3App& app) {
    const PlaceTable* places = app.getTables().place;
    if (places == nullptr) {
        return nullptr;
    }
    const std::int32_t id = app.getPlaceId();
    return id != 0 ? places->find(id) : places->findByMap(app.getCurrentMapName());
}

const PlaceTable::Record* findPlaceRow(const KX3App& app, std::int32_t id) {
    const PlaceTable* places = app.getTables().place;
    return places != nullptr ? places->find(id) : nullptr;
}

}  // namespace

// A missing application, table or row gives an empty text, never null, so the result can go
// straight into a "%s".
const char* getSystemText(std::int32_t id) {
    const KX3App* app = getApp();
    const TextTable* table = app != nullptr ? app->getTables().text : nullptr;
    const char* text = table != nullptr ? table->find(id) : nullptr;
    return text != nullptr ? text : "";
}

const char* KX3App::getCharacterName(std::int32_t id, std::int32_t useSwitch) const {
    // The sources are tried in order and the first name found wins: the name changes, the long
    // name, the status row, the name table. The result is null when even the last has no table, so
    // callers have to expect that.
    if (m_tables.nameChange != nullptr) {
        if (const char* name = m_tables.nameChange->findName(id, useSwitch)) {
            return name;
        }
    }
    // Only bit 0 matters for the long name, while the name change lookup above gets the whole
    // number.
    if ((useSwitch & 1) != 0 && m_tables.charData != nullptr) {
        if (const char* name = m_tables.charData->getLongName(id)) {
            return name;
        }
    }
    if (m_tables.status != nullptr) {
        const StatusData* status = m_tables.status->find(id);
        // An empty status name counts as none and falls through to the name table.
        if (status != nullptr && status->name.text()[0] != '\0') {
            return status->name.text();
        }
    }
    return m_tables.name != nullptr ? m_tables.name->findName(id) : nullptr;
}


const char* KX3App::getPlaceName() const {
    const Infinity* infinity = getInfinity();
    // Inside an infinity map the floor name replaces the place table entirely.
    if (infinity != nullptr && infinity->isInInfinityMap()) {
        return infinity->getFloorName();
    }
    if (const PlaceTable::Record* place = findCurrentPlace(*this)) {
        return place->name.text();
    }
    if (const PlaceTable::Record* fallback = findPlaceRow(*this, 0)) {
        return fallback->name.text();
    }
    return "";
}

const char* KX3App::getPlaceBannerTextA() const {
    if (const PlaceTable::Record* place = findCurrentPlace(*this)) {
        return place->subCaption.text();
    }
    const PlaceTable::Record* fallback = findPlaceRow(*this, 0);
    return fallback != nullptr ? fallback->subCaption.text() : "";
}

const char* KX3App::getPlaceBannerTextB() const {
    const PlaceTable::Record* place = findCurrentPlace(*this);
    // More than one byte is needed: an empty or one-byte text is treated as no caption and row 0's
    // is used.
    if (place != nullptr && std::strlen(place->secondSubCaption.text()) > 1) {
        return place->secondSubCaption.text();
    }
    const PlaceTable::Record* fallback = findPlaceRow(*this, 0);
    return fallback != nullptr ? fallback->secondSubCaption.text() : "";
}

std::int32_t KX3App::getPlaceNumber() const {
    const PlaceTable::Record* place = findCurrentPlace(*this);
    return place != nullptr ? place->bannerNumber : 0;
}

bool KX3App::getPlaceFlag() const {
    const PlaceTable::Record* place = findCurrentPlace(*this);
    return place != nullptr && place->frameFlag != 0;
}

const char* KX3App::getSaveLocationText() const {
    const PlaceTable::Record* place = findCurrentPlace(*this);
    // The alternate name is looked at before getPlaceName(), so it also goes ahead of the infinity
    // floor name.
    if (place != nullptr && place->alternateName.text()[0] != '\0') {
        return place->alternateName.text();
    }
    return getPlaceName();
}

const char* KX3App::getDifficultyName() const {
    // Indexed by the difficulty in work 13. The first three ids are not in rising order: 0 gives
    // text 807, 1 gives 805 and 2 gives 806.
    static constexpr std::int32_t kTexts[6] = {807, 805, 806, 808, 809, 810};
    const std::int32_t difficulty = getWork(13);
    // This range is what keeps the index inside kTexts; outside it the answer is null.
    if (difficulty < 0 || difficulty > 5) {
        return nullptr;
    }
    const TextTable* texts = m_tables.text;
    return texts != nullptr ? texts->find(kTexts[difficulty]) : nullptr;
}

bool KX3App::isFinalChapterRoute() const {
    // While flag 26899 is clear this is true. Once it is set, both flag 774 and place 42 are
    // needed.
    return !checkFlag(26899) || (checkFlag(774) && getPlaceId() == 42);
}

const char* KX3App::getChapterTitle() {
    const std::int32_t chapter = getWork(3);
    // A chapter outside 0 to 5 keeps its own number as the text id. Chapter 2 becomes text 792.
    std::int32_t text = chapter;
    if (chapter >= 0 && chapter <= 4) {
        text = 790 + chapter;
    } else if (chapter == 5) {
        text = isFinalChapterRoute() ? 795 : (checkFlag(29435) ? 798 : 797);
    }
    snprintf_s(m_chapterTitle, sizeof m_chapterTitle, "%s %s", getSystemText(786), getSystemText(text));
    // The text lives in a member buffer, so the next call overwrites what an earlier one returned.
    return m_chapterTitle;
}

const char* KX3App::getSaveSummary(bool leaveOutParty, bool withObjective) {
    TextBuilder out(m_saveSummary, sizeof m_saveSummary);
    // Without a place table the whole heading is left out and the summary starts with the
    // objective or the play time.
    if (m_tables.place != nullptr) {
        // Flag 826 selects a quest heading in place of the chapter's place name.
        if (checkFlag(826)) {
            const std::int32_t quest = getWork(108);
            // Quest 35 has no title line; the name of place row 18 takes its place.
            if (quest != 35) {
                const QuestTable* quests = m_tables.quest;
                const QuestTable::QuestTitleData* row =
                    quests != nullptr ? quests->find(static_cast<std::uint16_t>(quest), 1) : nullptr;
                const char* title = row != nullptr ? row->title.text() : nullptr;
                // The field's quest list is asked only when the table gave no title.
                if (title == nullptr) {
                    const FieldScene* field = getFieldMap();
                    title = field != nullptr ? field->findQuestListText(static_cast<std::uint16_t>(quest)) : nullptr;
                }
                char line[256];
                // The pattern itself is text 796 and the title its only argument; an empty string
                // replaces a missing title so that no null reaches it.
                snprintf_s(line, sizeof line, getSystemText(796), title != nullptr ? title : "");
                out.append(line);
            } else {
                const PlaceTable::Record* row = findPlaceRow(*this, 18);
                out.append(row != nullptr ? row->name.text() : "");
            }
            out.append("\n");
        } else {
            const std::int32_t chapter = getWork(3);
            const std::int32_t row =
                chapterPlaceRow(chapter, getWork(92), isFinalChapterRoute(), checkFlag(29435));
            if (row < 0) {
                frameworkLog(1, "チャプター番号不正 %d\n", chapter);
            } else {
                const PlaceTable::Record* place = findPlaceRow(*this, row);
                out.append(place != nullptr ? place->name.text() : "");
                out.append("\n");
            }
        }
    }
    // The objective needs the caller's wish and flag 778 clear, and its line is skipped when the
    // field has no text for it.
    if (withObjective && !checkFlag(778)) {
        const FieldScene* field = getFieldMap();
        if (const char* objective = field != nullptr ? field->getTodoNaviText(0) : nullptr) {
            out.format("  %s\n", objective);
        }
    }
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    getPlayTime(&hours, &minutes, &seconds);
    out.format("%s  %03d:%02d:%02d\n", getSystemText(803), hours, minutes, seconds);
    const char* difficulty = getDifficultyName();
    out.format("%s  %s\n", getSystemText(804), difficulty != nullptr ? difficulty : "");
    if (!leaveOutParty && m_tables.name != nullptr && m_tables.text != nullptr) {
        out.format("%s\n", getSystemText(813));
        const char* separator = getSystemText(812);
        // At most eight party positions are listed, whatever the stored count says.
        const std::uint32_t positions = m_party.m_count < 8 ? m_party.m_count : 8;
        for (std::uint32_t position = 0; position < positions; ++position) {
            const std::uint16_t id = m_party.m_ids[position];
            // The range test has to come first, as the id indexes m_characterStatus further down.
            if (id >= kCharacterCount || (getMenuChrFlags(id) & 0x1000000u) != 0) {
                continue;
            }
            // Two members share a line: even positions are the left column, odd ones the right.
            const bool even = position % 2 == 0;
            if (even) {
                out.append(separator);
            }
            const char* name = getCharacterName(id, 1);
            out.append(name);
            // Pads the name so that the levels line up. A length of 6 gets 5 - 3 = 2 separators,
            // and from 10 on there are none.
            for (std::int32_t n = 5 - MultilUtils::StrlenUTF8(name) / 2; n > 0; --n) {
                out.append(separator);
            }
            const std::uint32_t level = m_characterStatus[id].level;
            out.format(" %s%d", getSystemText(811), static_cast<int>(level));
            // Fills the level up to three places: 7 gets two blanks, 42 one and 100 none.
            out.append(level < 10 ? "  " : (level < 100 ? " " : ""));
            // Nothing follows the last position, so the list does not end in a separator or a line
            // break.
            if (position + 1 < positions) {
                out.append(even ? separator : "\n");
            }
        }
    }
    return m_saveSummary;
}

void KX3App::getPlayTime(std::int32_t* hours, std::int32_t* minutes, std::int32_t* seconds) const {
    // A play time read from a save may be anything: from 1000 hours on (or
    // none that is a number) the clock stands still before the cast.
    constexpr double kThousandHours = 1000.0 * 3600.0;
    // A NaN fails the comparison just as a negative time does, and both become 0.
    const double time = m_playTime > 0.0 ? m_playTime : 0.0;
    const auto whole = static_cast<std::int64_t>(time < kThousandHours ? time : kThousandHours);
    std::int64_t h = whole / 3600;
    // 3725 seconds give 1 hour, 62 - 60 = 2 minutes and 5 seconds.
    std::int64_t m = whole / 60 - h * 60;
    std::int64_t s = whole % 60;
    // The cap above yields exactly 1000 hours, which is shown as 999:59:59 so that the hours stay
    // within three digits.
    if (h >= 1000) {
        h = 999;
        m = 59;
        s = 59;
    }
    *hours = static_cast<std::int32_t>(h);
    *minutes = static_cast<std::int32_t>(m);
    *seconds = static_cast<std::int32_t>(s);
}

std::int32_t KX3App::getMapNumber(const char* mapName) {
    // Any name that begins with "title" counts, with case mattering, while "tlogo" must match as a
    // whole in either case. Both give 0, as does null.
    if (mapName == nullptr || std::strncmp(mapName, "title", 5) == 0 || _stricmp(mapName, "tlogo") == 0) {
        return 0;
    }
    std::int32_t base = 0;
    // The first letter picks the number range and only small letters are known; every other start
    // has base 0.
    switch (mapName[0]) {
        case 'c': base = 100000; break;
        case 'd': base = 1000000; break;
        case 'e': base = 500000; break;
        case 'f': base = 600000; break;
        case 'h': base = 800000; break;
        case 'i': base = 1300000; break;
        case 'm': base = 400000; break;
        case 'r': base = 300000; break;
        case 't': base = 200000; break;
        case 'v': base = 700000; break;
        case 'w': base = 900000; break;
        default: base = 0; break;
    }
    char digits[16] = {};
    // Copying 15 characters at most leaves the last of the 16 zeroed bytes as the terminator.
    std::strncpy(digits, mapName, 15);
    // The letter is overwritten with a zero so that the number parses from the start of the
    // string. An empty name is left empty and parses as 0.
    if (digits[0] != '\0') {
        digits[0] = '0';
    }
    // Parsing stops at the first character that is no digit. "t0100" is read as 100 and gives
    // 200000 + 10 * 100 = 201000.
    return static_cast<std::int32_t>(base + 10 * std::strtoll(digits, nullptr, 10));
}
