// Writes the seed corpus of the card rules' fuzz target: a card table in
// the input's layout with every kind of the catalogue on some card (cards
// 25-30 and 33 the spell rows), a board with units, a token and both
// leaders, and one input for each kind of action; and whole matches: both
// decks of units and spells, with and without the tutorials seen and quick
// mode, at a few counters.
//   zizuz_fuzz_card_rules_seeds DIR
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/tbl/tbl_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    std::vector<std::uint8_t> rows;
    for (int n = 0; n <= 48; ++n) {
        const bool spell = n >= 25 && n <= 33;
        const bool leader = n >= 34;
        const std::uint8_t kind = n == 48 ? 0 : (spell ? 1 : (leader ? 2 : 0));
        // kind, element, cost, attack, hp, range, haste, skill kind, cost,
        // power, passive kind, power, spell kind, power, power 2, start mana
        const std::uint8_t spellKinds[] = {3, 4, 5, 6, 12, 13, 14, 15, 16};
        const std::uint8_t row[16] = {kind,
                                      static_cast<std::uint8_t>(n % 6),
                                      static_cast<std::uint8_t>(n % 6),
                                      static_cast<std::uint8_t>(n == 48 ? 0 : 1 + n % 5),
                                      static_cast<std::uint8_t>(n == 48 ? 0 : (leader ? 20 : 2 + n % 7)),
                                      static_cast<std::uint8_t>(n % 4 == 0 ? 2 : 1),
                                      static_cast<std::uint8_t>(n % 5 == 0 ? 2 : 1),
                                      static_cast<std::uint8_t>(n % 27),
                                      static_cast<std::uint8_t>(n % 3),
                                      static_cast<std::uint8_t>(1 + n % 4),
                                      static_cast<std::uint8_t>(n % 23),
                                      static_cast<std::uint8_t>(1 + n % 3),
                                      static_cast<std::uint8_t>(spell ? spellKinds[n - 25] : (n % 17)),
                                      static_cast<std::uint8_t>(1 + n % 3),
                                      static_cast<std::uint8_t>(2 + n % 3),
                                      static_cast<std::uint8_t>(leader ? 3 : 0)};
        rows.insert(rows.end(), row, row + 16);
    }
    // Cells: card id, hp and attack changes, marks; then the list, mana and
    // leader of each side.
    std::vector<std::uint8_t> board;
    const std::uint8_t cells[2][7] = {{0, 7, 3, 24, 48, 34, 9}, {1, 2, 10, 22, 23, 46, 15}};
    for (int s = 0; s < 2; ++s) {
        for (int n = 0; n < 7; ++n) {
            const std::uint8_t cell[4] = {cells[s][n], 0, 0, static_cast<std::uint8_t>(n == 2 ? 1 : (n == 6 ? 2 : 0))};
            board.insert(board.end(), cell, cell + 4);
        }
        const std::uint8_t list[] = {6, 5, 1, 26, 1, 27, 1, 28, 1, 31, 1, 33, 1};
        board.insert(board.end(), list, list + sizeof list);
        const std::uint8_t mana[] = {8, 6, static_cast<std::uint8_t>(s == 0 ? 6 : 12)};
        board.insert(board.end(), mana, mana + 3);
    }
    for (int action = 0; action < 10; ++action) {
        std::vector<std::uint8_t> input = {0};
        input.insert(input.end(), rows.begin(), rows.end());
        input.insert(input.end(), board.begin(), board.end());
        const std::uint8_t choice[4] = {static_cast<std::uint8_t>(action), static_cast<std::uint8_t>(action % 7),
                                        static_cast<std::uint8_t>((action * 3) % 7), static_cast<std::uint8_t>(action % 6)};
        input.insert(input.end(), choice, choice + 4);
        TblTool::writeFileBytes(std::string(argv[1]) + "/action_" + std::to_string(action) + ".bin", input);
    }
    // Matches: options (bit 0 tutorials seen, bit 1 quick mode), both
    // leaders (34 + n), the counter, the player's 20 cards, the opponent's
    // two exchange cards and 20 cards.
    for (int match = 0; match < 4; ++match) {
        std::vector<std::uint8_t> input = {1};
        input.insert(input.end(), rows.begin(), rows.end());
        const std::uint8_t head[] = {static_cast<std::uint8_t>(match == 0 ? 1 : match), static_cast<std::uint8_t>(match),
                                     static_cast<std::uint8_t>(2 + match * 3), static_cast<std::uint8_t>(17 * match),
                                     0x34, 0x12, static_cast<std::uint8_t>(match)};
        input.insert(input.end(), head, head + sizeof head);
        for (int slot = 0; slot < 20; ++slot) {
            input.push_back(static_cast<std::uint8_t>(slot % 5 == 4 ? 25 + (slot + match) % 9 : (slot * 7 + match) % 24));
        }
        // No exchange cards (a byte past the card rows reads as the blank).
        input.push_back(50);
        input.push_back(50);
        for (int slot = 0; slot < 20; ++slot) {
            input.push_back(static_cast<std::uint8_t>((slot * 5 + match) % 24));
        }
        TblTool::writeFileBytes(std::string(argv[1]) + "/match_" + std::to_string(match) + ".bin", input);
    }
    return 0;
}
