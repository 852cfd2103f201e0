// The scene commands around a talk: talk_begin starts a talk or an event
// scene (the event characters gathered into a talk slot, the field frozen,
// the player and the partner turned to each other, the talk camera chosen;
// the player may stand elsewhere for the computations and is always put
// back), and set_dof sets the scripted depth of field. Neither yields.
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/command_support.h"
#include "game/script/event_control.h"
#include "game/script/script_world.h"

using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::kTwoPi;

namespace ScriptCommands {

namespace {

constexpr std::uint32_t kEventCharacterFlag = 0x20000;
constexpr std::uint32_t kRidingFlag = 0x200000;
// Field-state bits a talk sets: the field frozen and in event mode.
constexpr std::uint32_t kTalkStateBits = 0x2 | 0x4 | 0x80 | 0x40000000u;
// Set by a mode 0 talk whose event mark was found and is 0.
constexpr std::uint32_t kSkipTalkFlag = 776;
// Limits only the local array used for the geometry; characters beyond it still join the talk
// slot.
constexpr std::uint32_t kMaxEventCharacters = 64;

// Wraps the three floats so that points can be returned and assigned by value, which a bare array
// does not allow.
struct Vec {
    float v[3] = {};
};

// The modes that go through turnSpeakers. Modes 0 and 21 have branches of their own, and any other
// mode gets only the common setup.
bool isTurningMode(std::int32_t mode) {
    switch (mode) {
        case 10:
        case 11:
        case 12:
        case 13:
        case 20:
        case 22:
        case 30: return true;
        default: return false;
    }
}

Vec positionOf(const ScriptCharacter& c) {
    Vec out;
    c.getPosition(out.v);
    return out;
}

// The point a character is talked to at: its look point (lifted by -0.1)
// when no angle is given, else where it stands.
Vec talkPointOf(const ScriptCharacter& c, float angle) {
    Vec out;
    if (angle < 0.0f) {
        c.getLookPoint(-0.1f, out.v);
    } else {
        c.getPosition(out.v);
    }
    return out;
}

// Compares only the first two screen components and leaves depth out: points at (100, 50) and
// (103, 54) are 5 apart however far they are from each other in the world.
float screenDistance(ScriptFieldMap& field, const Vec& a, const Vec& b) {
    float sa[3];
    float sb[3];
    field.worldToScreen(a.v, sa);
    field.worldToScreen(b.v, sb);
    return std::hypot(sa[0] - sb[0], sa[1] - sb[1]);
}

// Operands of talk_begin after reading. A negative angle means none was given, and the angle is in
// degrees. A distance or height of zero or less is replaced by a default before use. The slot is 0
// or 1.
struct TalkBegin {
    std::uint8_t mode = 0;
    std::uint16_t eventId = 0;
    float distance = 0.0f;
    float height = 0.0f;
    float angle = 0.0f;
    std::uint32_t slot = 0;
};

// The talk geometry of the turning modes: the cameras, the player's turn
// and look, the partner's turn (steps of the talk's start).
void turnSpeakers(KX3Script& script, ScriptThread& thread, ScriptFieldMap& field, const TalkBegin& t,
                  std::int16_t previous, ScriptCharacter* player, ScriptCharacter* const* events,
                  std::uint32_t eventCount) {
    const std::int32_t mode = t.mode;
    // The partner is the character the running thread belongs to; it may be null, and the steps
    // below check for that.
    ScriptCharacter* partner = field.findChara(thread.getChrId(), 1);
    (void)script;
    Vec eye;
    if (player != nullptr) {
        player->getEyePoint(eye.v);
    }
    // With an angle given both ends are standing positions; without one they are the player's eye
    // point and the partner's look point. Both ends must use the same rule, or the direction
    // between them would be tilted.
    const Vec from = t.angle >= 0.0f && player != nullptr ? positionOf(*player) : eye;
    // Starting from the same point means that a missing partner or talk object leaves a zero
    // direction, which the turn below ignores.
    Vec to = from;
    float objectPoint[3];
    if (mode == 20 || mode == 22) {
        if (field.getTalkObjectPosition(objectPoint)) {
            to = Vec{{objectPoint[0], objectPoint[1], objectPoint[2]}};
        }
    } else if (partner != nullptr) {
        to = talkPointOf(*partner, t.angle);
    }
    Vec third = to;
    if (mode == 11) {
        // The event character farthest from the from-point on the screen
        // and the one nearest; the first found wins ties.
        float farthest = -1.0f;
        // The starting value is never compared, because found lets the first character through.
        // The farthest distance starts at -1 so that even a distance of 0 beats it.
        float nearest = 0.0f;
        bool found = false;
        third = eye;
        for (std::uint32_t n = 0; n < eventCount; ++n) {
            const Vec p = talkPointOf(*events[n], t.angle);
            const float d = screenDistance(field, p, from);
            // With distances 40, 90 and 40, to becomes the second character and third the first.
            // With a single character both are the same point.
            if (d > farthest) {
                farthest = d;
                to = p;
            }
            if (!found || d < nearest) {
                nearest = d;
                third = p;
                found = true;
            }
        }
    }
    EventControl* control = field.getSkipControl();
    // The camera is framed only when the mode changes, so repeating a talk in the same mode keeps
    // the current shot.
    if (previous != static_cast<std::int16_t>(mode) && control != nullptr) {
        control->frameTwoShot(mode, from.v, to.v, third.v);
    }
    float d[3] = {to.v[0] - from.v[0], to.v[1] - from.v[1], to.v[2] - from.v[2]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Keeps a zero length from dividing; d then stays zero and is passed on like that.
    if (length > 0.0f) {
        for (float& value : d) {
            value /= length;
        }
    }
    // The player turns and looks only when no talk mode was set before (-1). A change from one
    // talk mode to another leaves its facing and look target alone.
    if (previous == -1 && player != nullptr) {
        // A zero direction (the partner where the player looks from) gives
        // no yaw: the player keeps its facing.
        const bool riding = (player->getFlags() & kRidingFlag) != 0;
        if (!riding && length > 0.0f && (d[0] != 0.0f || d[2] != 0.0f)) {
            // Yaw is measured from +z towards +x and brought into 0 to 2 pi: a direction of (-1,
            // 0, 0) gives -pi/2, which becomes 3 pi/2.
            float yaw = std::atan2(d[0], d[2]);
            if (yaw < 0.0f) {
                yaw += kTwoPi;
            }
            float facing[2];
            player->getFacing(facing);
            const float flat = std::hypot(d[0], d[2]);
            const float cosine = (facing[0] * d[0] + facing[1] * d[2]) / flat;
            // The player turns only if the target is 90 degrees or more off its facing. Facing (0,
            // 1), a direction of (0.6, 0, 0.8) gives 0.8 and no turn, while (0.6, 0, -0.8) gives
            // -0.8 and a turn. The test above guarantees that flat is not zero.
            if (cosine <= 0.0f) {
                // Modes 12 and 13 snap to the new yaw, while the others turn over time and play
                // the turn animation if a turn is really under way.
                if (mode == 12 || mode == 13) {
                    player->setRotation(0.0f, yaw, 0.0f);
                } else {
                    player->turnAtRate(yaw, 6.0f);
                    if (player->isTurning(1.0f)) {
                        (void)player->playAniFunction(0, "AniTurn");
                    }
                }
            }
        }
        player->resetLookState();
        if (mode == 20 || mode == 22) {
            player->lookAtPointOver(to.v, 10.0f);
        } else {
            player->lookAtCharaOver(partner, 10.0f);
        }
    }
    if (partner != nullptr) {
        field.setTalkPartnerId(partner->getId());
        if (player != nullptr) {
            const Vec p = positionOf(*player);
            // In these modes every gathered event character is turned, each with its own direction
            // from the player's position to its eye point, which is not normalised. In the other
            // modes only the partner turns, using the shared direction d.
            if (mode == 11 || mode == 13) {
                for (std::uint32_t n = 0; n < eventCount; ++n) {
                    Vec e;
                    events[n]->getEyePoint(e.v);
                    const float toward[3] = {e.v[0] - p.v[0], e.v[1] - p.v[1], e.v[2] - p.v[2]};
                    events[n]->faceTalkPartner(player, toward, mode, t.angle, t.slot);
                }
            } else {
                partner->faceTalkPartner(player, d, mode, t.angle, t.slot);
            }
        }
    }
    // The conversation shot works on a participant list, so the list is emptied and refilled
    // before framing; otherwise participants of an earlier talk would stay in it. Mode 12 lists
    // the partner alone, mode 13 all the gathered characters.
    if (previous != static_cast<std::int16_t>(mode) && control != nullptr && (mode == 12 || mode == 13)) {
        control->clearParticipants();
        if (mode == 12) {
            control->addParticipant(partner);
        } else {
            for (std::uint32_t n = 0; n < eventCount; ++n) {
                control->addParticipant(events[n]);
            }
        }
        control->frameConversation(player, t.distance, t.height, t.angle);
    }
}

// Reads the operands, gathers the event characters, may move the player for the geometry, sets up
// the talk by mode and finally puts the player back. The early exit comes before the first change,
// so a faulty read leaves the field untouched. The app may be null here and is checked at each
// use.
int talkBeginCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    TalkBegin t;
    t.mode = thread.readCode<std::uint8_t>(pos);
    t.eventId = static_cast<std::uint16_t>(typedInt(script, thread, pos));
    t.distance = typedFloat(script, thread, pos);
    t.height = typedFloat(script, thread, pos);
    t.angle = typedFloat(script, thread, pos);
    // Any nonzero byte selects slot 1.
    t.slot = thread.readCode<std::uint8_t>(pos) != 0 ? 1 : 0;
    ScriptFieldMap* field = getFieldMap();
    KX3App* app = getApp();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    if (t.distance <= 0.0f) {
        t.distance = 1.2f;
    }
    if (t.height <= 0.0f) {
        t.height = 1.623f;
    }
    ScriptCharacter* player = field->getPlayerChara();
    // Must be read before setTalkMode below overwrites it, because turnSpeakers compares the old
    // mode with the new one.
    const std::int16_t previous = field->getTalkMode();

    // The event characters into the slot, each with its slot copy of the
    // stored flag word.
    ScriptCharacter* events[kMaxEventCharacters];
    std::uint32_t eventCount = 0;
    // Emptied first so that the slot holds only the characters found in this run.
    field->clearTalkSlot(t.slot);
    for (std::uint32_t n = 0; n < field->getCharacterCount(); ++n) {
        ScriptCharacter* c = field->getCharacter(n);
        if (c == nullptr || c == player || (c->getFlags() & kEventCharacterFlag) == 0) {
            continue;
        }
        c->storeTalkSlotFlags(t.slot);
        field->addToTalkSlot(t.slot, c->getId());
        if (eventCount < kMaxEventCharacters) {
            events[eventCount++] = c;
        }
    }

    // The player's real position, kept for the end of the command. Any return added between here
    // and the restore would leave the player at the computed place.
    float home[3] = {};
    if (player != nullptr) {
        player->getPosition(home);
        // With an angle given, the player is moved to a point worked out from the average position
        // of the event characters. No characters means no average, and the player stays.
        if (t.angle >= 0.0f && eventCount != 0) {
            float centre[3] = {};
            for (std::uint32_t n = 0; n < eventCount; ++n) {
                const Vec p = positionOf(*events[n]);
                for (std::uint32_t a = 0; a < 3; ++a) {
                    // Each term is divided before it is added: x values of 2 and 4 add 1 and 2,
                    // giving 3.
                    centre[a] += p.v[a] / static_cast<float>(eventCount);
                }
            }
            float at[3];
            field->calcEyePosition(centre, t.distance, t.angle * kDegreesToRadians, 0.0f, at);
            for (std::uint32_t a = 0; a < 3; ++a) {
                player->setPositionAxis(a, at[a]);
            }
        }
    }

    // A run with the wait bit already set goes straight to the finish.
    if ((thread.m_flags & ScriptThread::kWaiting) == 0) {
        // Set here and cleared at the finish of the same run, so the next talk_begin on this
        // thread does its setup again.
        thread.m_flags |= ScriptThread::kWaiting;
        if (app != nullptr) {
            app->m_scriptModeWord = 1;
            app->setStateFlags(app->getStateFlags() | kTalkStateBits);
        }
        if (ScriptCamera* camera = field->getCamera()) {
            camera->reset();
            camera->clearStateBits(0x200 | 0x400);
        }
        field->setTalkEvent(t.eventId);
        field->setTalkSlotMode(t.slot, t.mode);
        field->setTalkMode(t.mode);
        field->prepareTalkField(t.mode == 0);
        // Event 0 has no mark to look up. The flag is set only if the mark was found and is 0; a
        // failed lookup sets nothing.
        if (t.mode == 0 && t.eventId != 0) {
            std::int32_t mark = 0;
            if (field->getEventMark(t.eventId, &mark)) {
                if (player == nullptr && (app == nullptr || app->m_eventExecution == 0)) {
                    frameworkLog(1, "error!!! player is NULL\n");
                }
                if (mark == 0 && app != nullptr) {
                    app->setFlag(kSkipTalkFlag);
                }
            }
        }
        if (player != nullptr) {
            player->prepareForTalk();
        }
        if (t.mode == 0) {
            field->hideFieldHudNow();
            field->settleRiders();
        } else if (t.mode == 21) {
            field->settleRiders();
            // A player on foot is put into action 100 with the waiting animation, except in
            // actions 102 and 103, which are left running.
            if (player != nullptr && (player->getFlags() & kRidingFlag) == 0) {
                const std::int32_t action = player->getActionCode();
                if (action != 102 && action != 103) {
                    player->changeActionCode(100);
                    (void)player->playAniFunction(0, "AniWait");
                }
            }
        } else if (isTurningMode(t.mode)) {
            if (t.mode == 12 || t.mode == 13) {
                if (app != nullptr) {
                    KX3App::DepthOfFieldParameters& dof = app->getDepthOfField();
                    // Writes the same parameters that set_dof changes, so these values replace
                    // whatever a script set earlier and stay after the command ends.
                    dof.overrideSwitch = 1;
                    dof.mode = 1;
                    dof.focusDistance = 20.0f;
                    dof.blurSteps = 1;
                    dof.focusRange = 1.0f;
                }
            }
            if (t.mode == 12 || t.mode == 13 || t.mode == 22) {
                field->hideFieldHudNow();
            }
            field->settleRiders();
            turnSpeakers(script, thread, *field, t, previous, player, events, eventCount);
        }
    }

    // Only the position is put back; a rotation given by turnSpeakers remains. For a player that
    // was not moved this writes back the position read above.
    if (player != nullptr) {
        for (std::uint32_t a = 0; a < 3; ++a) {
            player->setPositionAxis(a, home[a]);
        }
    }
    thread.m_flags &= ~ScriptThread::kWaiting;
    if (app != nullptr) {
        app->m_messageWindowFlag = 1;
    }
    return next(thread, pos);
}

// Reads the operands in one switch and applies them in a second, so a faulty read or a missing app
// changes no parameter. Each sub alters a single setting and leaves the others as they were.
int setDofCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    std::uint32_t bits = 0;
    float values[3] = {};
    std::uint16_t id = 0;
    std::uint8_t which = 0;
    switch (sub) {
        case 2:
        case 6: bits = thread.readCode<std::uint16_t>(pos); break;
        case 3:
            for (float& value : values) {
                value = thread.readCode<float>(pos);
            }
            break;
        case 4: id = thread.readCode<std::uint16_t>(pos); break;
        // Read as a raw 32-bit word that already holds a float; the memcpy below copies the bits
        // without converting. The word 0x41A00000 becomes 20.0, where a cast would give a huge
        // number.
        case 5: bits = thread.readCode<std::uint32_t>(pos); break;
        case 7:
            values[0] = thread.readCode<float>(pos);
            which = thread.readCode<std::uint8_t>(pos);
            break;
        default: break;
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    KX3App::DepthOfFieldParameters& dof = app->getDepthOfField();
    switch (sub) {
        // Sub 0 switches the override on and sub 1 switches it off. Subs 8 and 9 follow the same
        // pattern, 8 clearing suppress and 9 setting it.
        case 0: dof.overrideSwitch = 1; break;
        case 1: dof.overrideSwitch = 0; break;
        case 2: dof.mode = static_cast<std::int32_t>(bits); break;
        case 3:
            for (std::uint32_t n = 0; n < 3; ++n) {
                dof.focusPoint[n] = values[n];
            }
            break;
        case 4:
            // Stores both the character's id and its present centre as the focus point. If the
            // character is not found, the earlier focus stays.
            if (ScriptCharacter* c = script.resolveChara(id, &thread, 0)) {
                dof.focusCharacter = c->getId();
                c->getCenterPoint(dof.focusPoint);
            }
            break;
        case 5: std::memcpy(&dof.focusDistance, &bits, sizeof bits); break;
        case 6: dof.blurSteps = static_cast<std::int32_t>(bits); break;
        case 7:
            // The selector sends the value to the app's focus range (0) or to the field map (1),
            // the latter only if a map exists. Other selectors are ignored.
            if (which == 0) {
                dof.focusRange = values[0];
            } else if (which == 1 && getFieldMap() != nullptr) {
                getFieldMap()->setMapDofValue(values[0]);
            }
            break;
        case 8: dof.suppress = 0; break;
        case 9: dof.suppress = 1; break;
        default: break;
    }
    return next(thread, pos);
}

}  // namespace

void registerTalkBeginCommands(ScriptCommand* scene) {
    scene[32] = talkBeginCommand;
    scene[126] = setDofCommand;
}

}  // namespace ScriptCommands
