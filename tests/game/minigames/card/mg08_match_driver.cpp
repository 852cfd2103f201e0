/*
 * Advances a MiniGame08 frame by frame, alternating between reading its public state and calling
 * its update. playMatch owns the loop: it answers an open end-turn question, asks the policy for a
 * press, runs the fades and the sprite release queue, updates the game, then checks the
 * invariants, logs a changed step and watches for a standstill. The policy remembers the cells it
 * has sent, whether placing is finished and its presses on the aim, and reads the rest from the
 * match. One Policy therefore has to serve the whole match, with one choosePress call for each
 * press it may send.
 */
#include "tests/game/minigames/card/mg08_match_driver.h"

#include <map>
#include <sstream>

#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/draw_object.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"

namespace Mg08Drive {
namespace {

constexpr std::uint32_t kCancel = 1;
constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kEndTurn = 3;
constexpr std::uint32_t kUp = 12;
constexpr std::uint32_t kRight = 13;
constexpr std::uint32_t kDown = 14;
// Presses on the aim before the policy gives the attack up.
constexpr std::int32_t kAimPresses = 16;

// Both ends count: 34 and 47 are leaders, 33 and 48 are not.
bool isLeader(std::int32_t id) { return id >= 34 && id <= 47; }

// The player's in-hand cards in hand order.
std::vector<UIItem_Mg08_Card*> hand(MiniGame08& g) {
    // A card's index here is its place among the in-hand cards, not in playerCards: with the first
    // card still in the deck and the next two in hand, list card 1 is index 0. handCursor is
    // compared with this index. The pointers are borrowed from the match.
    std::vector<UIItem_Mg08_Card*> out;
    for (std::uint32_t i = 0; i < g.playerCards.count() && i < g.sides[0].deckSize; ++i) {
        if (g.playerCards[i]->location == Mg08Location::InHand) {
            out.push_back(g.playerCards[i]);
        }
    }
    return out;
}

// A token counts as free, so the policy places units over it.
bool freeCell(const UIItem_Mg08_Card* c) { return c != nullptr && (c->isBlank() || c->isToken()); }

std::int16_t firstFreeFrontCell(MiniGame08& g) {
    for (std::int16_t n = 0; n < MiniGame08::kFrontCells; ++n) {
        if (freeCell(g.cellCard(0, n))) {
            return n;
        }
    }
    return -1;
}

// Compares the card's live cost, which can differ from its record. With 2 mana and units costing 3
// and 1 the answer is index 1; -1 means nothing can be paid for.
std::int16_t firstAffordableUnit(MiniGame08& g) {
    const std::vector<UIItem_Mg08_Card*> cards = hand(g);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i]->data != nullptr && cards[i]->data->isUnit() && cards[i]->cost <= g.sides[0].mana) {
            return static_cast<std::int16_t>(i);
        }
    }
    return -1;
}

// The card steps, which hand on through nextStep; 25, 26 and 29 are the
// turn's own.
bool isCardStep(std::int32_t step) { return step >= 21 && step <= 57 && step != 25 && step != 26 && step != 29; }

// The end-turn question answered with its first choice.
void answerYes(KX3App& app) {
    // The window list runs a quarter second before confirm is held for one short frame. The hold
    // is cleared at once, so the match's next update does not read the same press.
    updateDrawList(app.windowLists[0], 0.25f);
    app.setActionHoldFrames(kConfirm, 1);
    updateDrawList(app.windowLists[0], 1.0f / 60.0f);
    app.setActionHoldFrames(kConfirm, 0);
}

}  // namespace

std::string describe(const std::vector<Move>& log) {
    std::ostringstream out;
    for (const Move& m : log) {
        // Turn 3 of side 0 entering step 21 reads "3/0 step 21 1->4 hp 20:18", the player's leader
        // first.
        out << m.turn << "/" << m.side << " step " << m.step << " " << m.actor << "->" << m.target << " hp "
            << m.playerHp << ":" << m.enemyHp << "\n";
    }
    return out.str();
}

// A unit of the front row (or with long reach) that may still act and was
// not sent this turn.
std::int16_t Policy::nextAttacker(MiniGame08& g) const {
    for (std::int16_t n = 0; n < MiniGame08::kCellCount; ++n) {
        const UIItem_Mg08_Card* c = g.cellCard(0, n);
        if (c == nullptr || !c->isCard() || c->data == nullptr || c->data->isSpell() || m_tried.count(n) != 0) {
            continue;
        }
        // Behind the front row a unit is sent only with range 2.
        const bool reaches = n < MiniGame08::kFrontCells || c->data->range == 2;
        if (reaches && (c->actState == Mg08ActState::Ready || c->actState == Mg08ActState::Moved)) {
            return n;
        }
    }
    return -1;
}

std::uint32_t Policy::choosePress(MiniGame08& g) {
    // Keeps the dealt hand: down at step 2 leads to step 7, where confirm accepts it with nothing
    // marked.
    if (g.phase == MiniGame08::Opening) {
        return g.step == 2 ? kDown : g.step == 7 ? kConfirm : 0;
    }
    if (g.phase != MiniGame08::Play || g.step != 13 || g.side != 0 || g.waitTime > 0.0f || g.waitForWidgets != 0) {
        return 0;
    }
    // m_turn starts at 0xFFFF, so the first turn seen also clears the memory.
    if (g.turnCount != m_turn) {
        m_turn = g.turnCount;
        m_tried.clear();
        m_placingDone = false;
    }
    switch (g.action) {
        case 0: {
            const std::int16_t unit = firstAffordableUnit(g);
            if (!m_placingDone && unit >= 0 && firstFreeFrontCell(g) >= 0) {
                // The cursor moves one card a press, so this relies on right reaching the wanted
                // index from wherever it stands.
                return g.handCursor != unit ? kRight : kConfirm;
            }
            // Latched for the rest of the turn: a front cell freed by an attack does not send the
            // policy back to its hand.
            m_placingDone = true;
            return nextAttacker(g) >= 0 ? kUp : kEndTurn;
        }
        case 10: {
            const std::int16_t cell = firstFreeFrontCell(g);
            if (cell < 0) {
                m_placingDone = true;
                return kCancel;
            }
            return g.cellCursor != cell ? kRight : kConfirm;
        }
        case 1: {
            const std::int16_t attacker = nextAttacker(g);
            if (attacker < 0) {
                return kEndTurn;
            }
            if (g.cellCursor != attacker) {
                return kRight;
            }
            // The count restarts here, so each attacker gets its own sixteen presses.
            m_aimPresses = 0;
            return kConfirm;
        }
        case 2:
            return kDown;
        case 31:
            // The attack is the menu's first entry; a disabled one is
            // refused back to the board.
            m_tried.insert(g.commandCell);
            return kConfirm;
        case 50:
            // Decide on the cursor's cell, and on a refusal the next cell.
            if (++m_aimPresses > kAimPresses) {
                // The cell is already in m_tried, so after the cancel nextAttacker passes over it
                // instead of choosing it again.
                return kCancel;
            }
            // Odd presses confirm and even ones move right, so sixteen presses try eight cursor
            // positions and the seventeenth call cancels.
            return m_aimPresses % 2 == 1 ? kConfirm : kRight;
        default:
            return 0;
    }
}

std::string brokenInvariant(MiniGame08& g) {
    std::ostringstream out;
    for (std::int32_t s = 0; s < 2; ++s) {
        const Mg08Side& side = g.sides[s];
        if (side.maxMana > MiniGame08::kMaxMana || side.mana < 0 || side.mana > side.maxMana) {
            out << "side " << s << " mana " << side.mana << " of " << side.maxMana;
            return out.str();
        }
    }
    // Between actions the lists' cards on the board are the cells' cards;
    // the token and the leaders stand on cells outside that count.
    if (g.step != 13 && g.step != 19) {
        return {};
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        // Copies are counted by id, so two cards 5 in the list against one on the cells is caught,
        // while their order and cells do not matter. Entries appear only when counted, so no zero
        // count can make equal sides differ.
        std::map<std::int32_t, std::int32_t> listed;
        std::map<std::int32_t, std::int32_t> onCells;
        for (const UIItem_Mg08_Card* c : g.cardsOf(s)) {
            if (c->location == Mg08Location::OnBoard && c->cardId != Mg08Cards::kToken && !isLeader(c->cardId)) {
                ++listed[c->cardId];
            }
        }
        for (const UIItem_Mg08_Card* c : g.cellsOf(s)) {
            if (c->cardId != Mg08Cards::kToken && c->cardId != Mg08Cards::kBlank && !isLeader(c->cardId)) {
                ++onCells[c->cardId];
            }
        }
        if (listed != onCells) {
            out << "side " << s << ": the list's cards on the board differ from the cells' cards";
            return out.str();
        }
    }
    return {};
}

// Where the match stands, to tell a hang.
struct Place {
    std::uint32_t phase;
    std::int32_t step;
    std::int32_t action;
    std::int32_t subStep;
    std::int32_t side;
    std::uint16_t turn;
    // All six fields take part, but a running wait does not. stallFrames must therefore be longer
    // than the longest wait the match may rightly hold.
    bool operator==(const Place&) const = default;
};

Place placeOf(const MiniGame08& g) { return {g.phase, g.step, g.action, g.subStep, g.side, g.turnCount}; }

MatchRun playMatch(KX3App& app, MiniGame08& g, float dt, std::int32_t frameBound, std::int32_t stallFrames) {
    MatchRun run;
    Place place = placeOf(g);
    std::int32_t placeFrame = 0;
    Policy policy;
    std::int32_t lastStep = -1;
    std::uint32_t lastPhase = g.phase;
    std::uint32_t pressed = 0;
    for (; run.frames < frameBound; ++run.frames) {
        if (g.phase == MiniGame08::Play && g.step == 26 && app.isChoiceOpen()) {
            answerYes(app);
        }
        // A press is let go for a frame before the next one.
        const std::uint32_t press = pressed != 0 ? 0 : policy.choosePress(g);
        if (press != 0) {
            app.setActionHoldFrames(press, 1);
        }
        // The field's frame runs the screen fades beside the game, and the
        // game's frame lets go of the sprites released four frames before.
        app.updateScreenFades(dt);
        setSpriteFrameCounter(static_cast<std::uint16_t>(run.frames));
        purgeDeferredReleases(false);
        const std::int32_t running = g.update(dt);
        if (press != 0) {
            app.setActionHoldFrames(press, 0);
        }
        pressed = press;
        // Leaves before the checks and the frame increment: the closing frame is neither checked
        // nor logged, and a match that ends on its first update reports 0 frames.
        if (running == 0) {
            run.ended = true;
            break;
        }
        if (g.phase == MiniGame08::Play) {
            ++run.playFrames;
            std::string broken = brokenInvariant(g);
            // Judged only when the frame before was also in play, so coming out of the opening or
            // a menu is not taken for a wrong hand-on.
            if (broken.empty() && g.step != lastStep && lastPhase == MiniGame08::Play && isCardStep(lastStep) &&
                g.step != g.nextStep) {
                broken = "step " + std::to_string(lastStep) + " handed on to " + std::to_string(g.step) +
                         " instead of " + std::to_string(g.nextStep);
            }
            if (!broken.empty()) {
                run.fault = "frame " + std::to_string(run.frames) + ": " + broken;
                break;
            }
            // Logs the step standing at the end of a frame; steps passed through inside one update
            // do not appear.
            if (g.step != lastStep) {
                run.log.push_back({g.turnCount, g.side, g.step, g.actorCell, g.targetCell, g.sides[0].leaderHp,
                                   g.sides[1].leaderHp});
            }
        }
        lastStep = g.step;
        lastPhase = g.phase;
        if (placeOf(g) != place) {
            place = placeOf(g);
            placeFrame = run.frames;
        } else if (run.frames - placeFrame >= stallFrames) {
            run.fault = "frame " + std::to_string(run.frames) + ": phase " + std::to_string(g.phase) + " step " +
                        std::to_string(g.step) + " action " + std::to_string(g.action) + " held for " +
                        std::to_string(stallFrames) + " frames";
            break;
        }
    }
    run.result = g.result;
    return run;
}

}  // namespace Mg08Drive
