// The casino tables' one file "t_mgcasino": the blackjack table keeps the
// rows of the "MG09" kinds, the poker table those of the "MG10" kinds, each
// through its own class; the dealers' lines by character and situation,
// the hints drawn on the table, the stakes and payout ladders, the
// blackjack dealer's trick weights by win level and the poker dealer's
// trick level.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

struct CasinoCharMsgData {
    static constexpr std::uint32_t kVoices = 3;
    std::int16_t chrId = 0;
    std::int16_t situation = 0;
    TableString text;
    // Stored with the line; neither table plays them.
    std::int16_t voices[kVoices] = {-1, -1, -1};
    bool used = false;
};

struct CasinoTextData {
    std::int16_t id = 0;
    TableString text;
    bool used = false;
};

// The weights of the blackjack dealer's trick modes 0-6 for one win level.
struct Mg09ProbData {
    static constexpr std::uint32_t kModes = 7;
    std::int32_t weights[kModes] = {};
    bool used = false;
};

// What both tables share: the lines and the hints, and their lookups.
class CasinoDataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    // The dealer's line of the situation, or null (nothing is said).
    const char* findLine(std::int32_t chrId, std::int32_t situation) const;
    // The hint of the id, or null (no hint is drawn).
    const char* findHint(std::int32_t id) const;

    Zizuz::PArray<CasinoCharMsgData> charMsgs;
    Zizuz::PArray<CasinoTextData> texts;

protected:
    CasinoDataTable() = default;
    // Loads the file, sizes the line and hint records by the header's counts
    // of the two kinds, and walks the rows: those of the two counted kinds
    // are kept (surplus rows parsed and dropped with the card game's line),
    // readOwn is asked about every other row (true when it took it), and
    // rows nobody takes are stepped over by their stored length.
    template <class ReadOwn>
    void load(const char* charMsgKind, const char* textKind, ReadOwn readOwn);
};

class Mg09DataTable : public CasinoDataTable {
public:
    static constexpr std::uint32_t kMedals = 6;
    // Loads "t_mgcasino"; a missing file leaves every array empty.
    Mg09DataTable();
    // The weights of the win level, or null when the file has no row for it.
    const Mg09ProbData* probsFor(std::uint32_t winLevel) const;

    // [0] the stake of a game as a negative amount; [1]-[5] the payout held
    // after 1-5 wins in a row. Zero when the file has no "MG09Medal" row.
    std::int16_t medals[kMedals] = {};
    // The player's bias at the start of a bought game; no row fills it, so
    // a table starts without help until a loss.
    std::int16_t startBias = 0;
    Zizuz::PArray<Mg09ProbData> probs;
};

class Mg10DataTable : public CasinoDataTable {
public:
    static constexpr std::uint32_t kMedals = 10;
    Mg10DataTable();

    // [0] the stake (negative); [1]-[7] the payout after 1-7 ladder steps;
    // [8] the cost of the double (negative); [9] the cost of the redeal
    // (negative). Zero when the file has no "MG10Medal" row.
    std::int16_t medals[kMedals] = {};
    // The dealer's trick level at the start of each game; 0 without a row.
    std::int16_t trickLevel = 0;
};
