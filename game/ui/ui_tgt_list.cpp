/*
 * Keeps a column or strip of status cards, one per character id, and shows a window of them that
 * scrolls smoothly. m_top is the first card in the window and m_cursor the row within it, so their
 * sum indexes the parallel arrays of cards and ids. Cursor moves and scrollTo change m_top at once
 * and start a timer; update then advances the timer and lays the cards out between m_prevTop and
 * m_top. Moves and new scrolls are refused while that timer runs.
 */
#include "game/ui/ui_tgt_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/camp/team_roster.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr float kTgtPi = 3.14159265f;
constexpr std::uint16_t kTgtCursorSound = 35005;

// Eases from one value to the other, slow at both ends: from 0 to 140, t 0.25 gives about 20.5 and
// t 0.5 gives 70.
float tgtCosineBlend(float t, float from, float to) { return from + (to - from) * (1.0f - std::cos(t * kTgtPi)) * 0.5f; }

}  // namespace

UIItem_TgtListBase::~UIItem_TgtListBase() { clear(); }

bool UIItem_TgtListBase::addMember(std::uint16_t id) {
    if (cardCount == kCapacity) {
        Zizuz::logPrintf(1, "UIItem_TgtList::addMember list full [%d]\n", id);
        return false;
    }
    // The card's layout is chosen on creation and not revisited here, so m_layout must be set
    // before members are added.
    UIItem_CharStatus* card = UIItem_CharStatus::create(this, m_layout == 1 ? 3 : 2);
    if (card == nullptr) {
        return false;
    }
    card->charId = static_cast<std::int16_t>(id);
    const float at = static_cast<float>(cardCount) * spacing();
    if (vertical()) {
        card->moveTo(0.0f, at, 0.0f, 0);
    } else {
        card->moveTo(at, 0.0f, 0.0f, 0);
    }
    m_cards[cardCount] = card;
    ids[cardCount] = id;
    ++cardCount;
    return true;
}

void UIItem_TgtListBase::setMembers(const std::uint16_t* list, std::uint32_t idCount, bool withReserve) {
    clear();
    KX3App* app = getApp();
    const auto listable = [app](std::uint16_t id) {
        return id != kNoId && (app == nullptr || !app->check_menu_chr_flag(id, kHiddenFromLists, -1));
    };
    // Repeats in the given list are kept; only the reserve pass below checks for ids already
    // listed.
    for (std::uint32_t n = 0; list != nullptr && n < idCount; ++n) {
        if (listable(list[n])) {
            (void)addMember(list[n]);
        }
    }
    TeamRoster* roster = app != nullptr ? app->getTeamRoster() : nullptr;
    if (!withReserve || roster == nullptr) {
        return;
    }
    roster->refreshTeam(-1, false, 1);
    const std::uint32_t members = roster->getCount(-1);
    for (std::uint32_t n = 0; n < members; ++n) {
        const std::uint16_t id = roster->getMember(n, -1);
        if (!listable(id) || app->isPartyMember(id) || std::find(ids, ids + cardCount, id) != ids + cardCount) {
            continue;
        }
        (void)addMember(id);
    }
}

// Deletes the cards, which the list owns, and puts the window and scroll back to the start so that
// no index outlives them. Old ids remain in the array but lie beyond cardCount.
void UIItem_TgtListBase::clear() {
    for (std::uint32_t n = 0; n < cardCount; ++n) {
        delete m_cards[n];
        m_cards[n] = nullptr;
    }
    cardCount = 0;
    m_cursor = 0;
    m_top = 0;
    m_prevTop = 0;
    m_scrolling = 0;
    m_scrollTime = 0.0f;
    m_scrollProgress = 0.0f;
}

bool UIItem_TgtListBase::isBusy() const {
    if (m_scrolling != 0 || UIItem::isAnimating(this)) {
        return true;
    }
    for (std::uint32_t n = 0; n < cardCount; ++n) {
        if (UIItem::isAnimating(m_cards[n])) {
            return true;
        }
    }
    return false;
}

std::uint16_t UIItem_TgtListBase::getSelectedId() const {
    const std::int32_t at = m_top + m_cursor;
    // The sign test comes before the unsigned cast. An empty list fails 0 < 0 and gives kNoId.
    return at >= 0 && static_cast<std::uint32_t>(at) < cardCount ? ids[at] : kNoId;
}

UIItem::Vector2 UIItem_TgtListBase::getCursorPosition() const {
    const Vector2 at = getTargetWorldPosition(true, true);
    // Built on the target position, so a moving list reports where it is heading. With small
    // cards, cursor 2 lies 2 * 140 + 70 = 350 down, the middle of its row.
    return Vector2(at.getX(), at.getY() + static_cast<float>(m_cursor) * spacing() + 70.0f);
}

void UIItem_TgtListBase::layoutCards(float dt, const float* slide) {
    // The two-second clock is folded into a rise and a fall, so 0.5 and 1.5 both give a pulse of
    // 0.45.
    m_pulseTime = std::fmod(m_pulseTime + dt, 2.0f);
    const float t = m_pulseTime < 1.0f ? m_pulseTime : 2.0f - m_pulseTime;
    const float pulse = tgtCosineBlend(t, 0.3f, 0.6f);
    const float s = spacing();
    // Without a running scroll the cards stand at the top (an owner may set
    // it without starting one).
    const float progress = m_scrolling != 0 ? m_scrollProgress : 1.0f;
    const float offset = tgtCosineBlend(progress, static_cast<float>(m_prevTop) * s, static_cast<float>(m_top) * s);
    // Half a card's spacing, so a card has faded out once it is halfway past the window's edge.
    const float fade = m_layout == 1 ? 84.0f : 70.0f;
    const float last = static_cast<float>(m_visible - 1) * s;
    const std::int32_t highlighted = m_top + m_cursor;
    // While a card slides sideways, the cards that show take half the
    // slide; those that do not keep the last one taken.
    float shift = 0.0f;
    for (std::uint32_t n = 0; n < cardCount; ++n) {
        UIItem_CharStatus* card = m_cards[n];
        // Modes 10 and 11 pulse the selected card alone; other modes pulse them all. Unlit cards
        // are still given 0 below, which clears an earlier pulse.
        const bool lit = m_pulseOn != 0 &&
                         ((m_highlightMode != 10 && m_highlightMode != 11) || static_cast<std::int32_t>(n) == highlighted);
        const float add = lit ? pulse : 0.0f;
        card->addColorTo(add, add, add, add, 0.0f, 0);
        const float at = static_cast<float>(n) * s - offset;
        float alpha = 1.0f;
        // With four small rows the last stands at 420: a card at 455 gets 0.5, one at 490 gets 0,
        // and further ones go negative, hence the floor at 0 when fading.
        if (at >= last) {
            alpha = (fade - (at - last)) / fade;
        } else if (at < 0.0f) {
            alpha = (fade + at) / fade;
        }
        if (slide != nullptr) {
            // During a slide alpha only tells which cards show; it is not applied to them.
            if (alpha > 0.0f) {
                shift = *slide / 2.0f;
            }
            card->moveTo(shift, at, 0.0f, 0);
        } else if (vertical()) {
            card->moveTo(0.0f, at, 0.0f, 0);
            card->fadeTo(std::max(0.0f, alpha), 0.0f, 0);
        } else {
            card->moveTo(at, 0.0f, 0.0f, 0);
            card->fadeTo(std::max(0.0f, alpha), 0.0f, 0);
        }
        (void)card->update(dt);
    }
}

void UIItem_TgtListBase::advanceScroll(float dt) {
    if (m_scrolling == 0) {
        return;
    }
    const float length = std::abs(m_top - m_prevTop) > 1 ? kLongScroll : kShortScroll;
    // Held to the length, so the final progress is exactly 1 and the test below ends the scroll.
    m_scrollTime = std::min(m_scrollTime + dt, length);
    m_scrollProgress = m_scrollTime / length;
    if (m_scrollProgress >= 1.0f) {
        m_scrolling = 0;
    }
}

bool UIItem_TgtListBase::update(float dt) {
    advanceScroll(dt);
    // The cards follow the scroll even while the list itself is hidden.
    (void)UIItem::update(dt);
    layoutCards(dt, nullptr);
    return true;
}

void UIItem_TgtListBase::render() {
    for (std::uint32_t n = 0; n < cardCount; ++n) {
        m_cards[n]->render();
    }
}

// The frame around each cursor step: refuse during a scroll, play the sound, run the step, then
// start a scroll if m_top changed. The sound plays even when the step finds nowhere to go.
template <typename Move>
void UIItem_TgtList::moveCursor(Move move) {
    // Nothing to move over: no sound, nothing changes.
    if (m_scrolling != 0 || cardCount == 0) {
        return;
    }
    KX3App* app = getApp();
    if (app != nullptr) {
        (void)app->playSe(kTgtCursorSound, 1.0f);
    }
    m_prevTop = m_top;
    move(app);
    if (m_top != m_prevTop) {
        m_scrolling = 1;
        m_scrollTime = 0.0f;
        m_scrollProgress = 0.0f;
    }
}

void UIItem_TgtList::cursorUp() {
    moveCursor([this](KX3App* app) {
        const std::int32_t n = static_cast<std::int32_t>(cardCount);
        if (m_cursor > 0) {
            --m_cursor;
        } else if (m_top > 0) {
            --m_top;
        } else if (app != nullptr && app->isPadAction(12, 1, true)) {
            // Wraps to the end when the pad check passes: 10 cards in 4 rows give top 6 and cursor
            // 3, 2 cards give top 0 and cursor 1.
            m_top = static_cast<std::int16_t>(std::max(0, n - m_visible));
            m_cursor = static_cast<std::int16_t>(std::max(0, std::min<std::int32_t>(m_visible, n) - 1));
        }
    });
}

void UIItem_TgtList::cursorDown() {
    moveCursor([this](KX3App* app) {
        const std::int32_t n = static_cast<std::int32_t>(cardCount);
        if (m_cursor < m_visible - 1) {
            ++m_cursor;
            // True only for lists shorter than the window: with 2 cards the cursor steps from 1 to
            // 2, then goes to 0 if the pad check passes or back to 1.
            if (m_cursor >= n && n <= m_visible) {
                const bool fresh = app != nullptr && app->isPadAction(14, 1, true);
                m_cursor = static_cast<std::int16_t>(fresh ? 0 : n - 1);
            }
        } else if (m_top < n - m_visible) {
            ++m_top;
        } else if (app != nullptr && app->isPadAction(14, 1, true)) {
            m_top = 0;
            m_cursor = 0;
        }
    });
}

void UIItem_TgtList::cursorLeft() {
    moveCursor([this](KX3App*) {
        // Pages by a full window and keeps the cursor's row: with 4 rows, top 6 goes to 2, then 0.
        // From there the cursor goes to the first row.
        if (m_top > 0) {
            m_top = static_cast<std::int16_t>(std::max(0, m_top - m_visible));
        } else {
            m_cursor = 0;
        }
    });
}

void UIItem_TgtList::cursorRight() {
    moveCursor([this](KX3App*) {
        const std::int32_t n = static_cast<std::int32_t>(cardCount);
        if (n < m_visible) {
            m_top = 0;
            m_cursor = static_cast<std::int16_t>(std::max(0, n - 1));
            return;
        }
        // With 10 cards in 4 rows the top goes 0, 4, 6, the last page overlapping the one before;
        // once there, the cursor drops to the last row.
        const std::int32_t last = n - m_visible;
        if (m_top == last) {
            m_cursor = static_cast<std::int16_t>(m_visible - 1);
        } else {
            m_top = static_cast<std::int16_t>(std::min(m_top + m_visible, last));
        }
    });
}

void UIItem_TgtList::drawScrollBar() {
    const std::int32_t n = static_cast<std::int32_t>(cardCount);
    if (m_visible >= n) {
        return;
    }
    PTexture2D* texture = UIServices::systemTexture(UIServices::kImageWindow1);
    if (texture == nullptr) {
        return;
    }
    const UIItem::WorldState& state = getWorldState();
    float colour[4];
    for (int k = 0; k < 4; ++k) {
        colour[k] = state.color[k];
    }
    const Vector2 at = state.positionWithOffset();
    const bool large = m_layout == 1;
    const float x = at.getX() + (large ? 630.0f : 482.0f);
    const float y = at.getY();
    const float length = large ? 648.0f : 510.0f;
    const float tw = UIDraw::textureWidth(texture);
    const float th = UIDraw::textureHeight(texture);
    const auto piece = [&](float py, float h, float u, float v0, float v1) {
        if (h <= 0.0f) {
            return;
        }
        (void)UIDraw::textureRect(texture, x, py, x + 24.0f, py + h, u / tw, v0 / th, (u + 24.0f) / tw, v1 / th, 0.0f,
                                  colour, nullptr, nullptr, 0);
    };
    const auto bar = [&](float py, float h, float u) {
        piece(py, 24.0f, u, 392, 416);
        piece(py + 24.0f, h - 48.0f, u, 416, 448);
        piece(py + std::max(24.0f, h - 24.0f), 24.0f, u, 448, 472);
    };
    bar(y, length, 96.0f);
    // With 4 rows, 10 cards on the 648 track give 259.2. 64 cards on the 510 track would give
    // about 31.9, so 48 is used, just enough for the two 24-high ends.
    const float thumb = std::max(48.0f, static_cast<float>(m_visible) * length / static_cast<float>(n));
    // Follows m_top, which changes at once, so the thumb jumps while the cards still glide.
    bar(y + length / static_cast<float>(n) * static_cast<float>(m_top), thumb, 120.0f);
}

bool UIItem_TgtList::update(float dt) {
    // Repeats the steps of the base update instead of calling it, since the slide must reach
    // layoutCards and a second layout would update the cards twice.
    advanceScroll(dt);
    if (m_sliding != 0) {
        m_slideTime = std::min(m_slideTime + dt, kShortScroll);
        m_slideProgress = m_slideTime / kShortScroll;
        if (m_slideProgress >= 1.0f) {
            m_sliding = 0;
        }
    }
    (void)UIItem::update(dt);
    // Directions 1 and 2 come in from the right or the left, 3 and 4 go out
    // to them; the tall cards only.
    float slide = 0.0f;
    // The frame a slide ends on already stands the cards back in the column.
    const bool sliding = m_sliding != 0 && m_layout == 1 && m_slideDir >= 1 && m_slideDir <= 4;
    if (sliding) {
        static constexpr float kFrom[4] = {168.0f, -168.0f, 0.0f, 0.0f};
        static constexpr float kTo[4] = {0.0f, 0.0f, 168.0f, -168.0f};
        // The sliding test has held m_slideDir to 1 .. 4, which keeps the index within the tables.
        // Halfway through direction 1 this gives 84, and layoutCards moves the cards by 42.
        slide = tgtCosineBlend(m_slideProgress, kFrom[m_slideDir - 1], kTo[m_slideDir - 1]);
    }
    layoutCards(dt, sliding ? &slide : nullptr);
    return true;
}

void UIItem_TgtList::render() {
    UIItem_TgtListBase::render();
    if (!isUIItemHidden(this)) {
        drawScrollBar();
    }
}

namespace {

// A top row held to the cards: 0 for a negative one.
std::int16_t tgtListHeldTop(std::int32_t wanted, std::uint32_t count, std::int16_t visible) {
    if (wanted < 0) {
        return 0;
    }
    // The highest top that still fills the window: 10 cards in 4 rows give 6, so a wish for 9
    // becomes 6. Fewer cards than rows give 0.
    const std::int32_t last = std::max<std::int32_t>(0, static_cast<std::int32_t>(count) - visible);
    return static_cast<std::int16_t>(std::min(wanted, last));
}

}  // namespace

void UIItem_TgtList::scrollTo(std::int32_t newTop, std::int16_t slideDirection) {
    if (m_scrolling != 0) {
        return;
    }
    const std::int16_t held = tgtListHeldTop(newTop, cardCount, m_visible);
    // The slide has its own timer and starts even if the top does not change; in that case the
    // cursor also stays where it was.
    if (slideDirection != 0) {
        m_sliding = 1;
        m_slideDir = slideDirection;
        m_slideTime = 0.0f;
        m_slideProgress = 0.0f;
    }
    if (held != m_top) {
        m_prevTop = m_top;
        m_top = held;
        m_cursor = 0;
        m_scrolling = 1;
        m_scrollTime = 0.0f;
        m_scrollProgress = 0.0f;
    }
}

void UIItem_TgtList2::scrollTo(std::int32_t newTop) {
    if (m_scrolling != 0) {
        return;
    }
    const std::int16_t held = tgtListHeldTop(newTop, cardCount, m_visible);
    m_prevTop = m_top;
    m_top = held;
    m_cursor = 0;
    if (held == m_prevTop) {
        return;
    }
    // The timer starts already finished, so the next layout puts the cards at their goal.
    // m_scrolling is still set below, and the next advanceScroll clears it.
    if (m_prevTop == 0 && held >= 2) {
        m_scrollTime = kLongScroll;
        m_scrollProgress = 1.0f;
    } else {
        m_scrollTime = 0.0f;
        m_scrollProgress = 0.0f;
    }
    m_scrolling = 1;
}
