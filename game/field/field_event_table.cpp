// The event table run on the field: rows of the current map switch entry
// boxes, look points and talk functions by their conditions and pick the
// map's event; events are selected, started (on their own map, else after
// a change to it) and ended with their end flags and "_END" functions.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_map_tables.h"
#include "game/objects/object_work.h"
#include "game/field/map_color_set.h"
#include "game/script/script_text.h"

namespace {

// State bit of an event that had to change the map first. startSelectedEvent sets it before it
// asks for the change. On the new map runEventTable finds it: mode 0 prepares the time of day and
// the two option flags, mode 1 starts the event, and mode 2 clears the bit at the end. With a skip
// requested the bit outlives mode 1, because mode 2 needs it to run the "_END" function.
constexpr std::uint32_t kEventWaitsForMap = 0x2000;
constexpr std::uint16_t kEventTimeFlag = 777;
constexpr std::uint16_t kEventPartyFlag = 776;
// While this flag is set, a mode 1 pass ends before it walks the rows, so no box, look point or
// talk function is switched.
constexpr std::uint16_t kPartyRefreshFlag = 813;
constexpr std::uint16_t kStoryLockFlag = 826;
constexpr std::uint32_t kStoryLockWork = 108;
constexpr std::int32_t kStoryLockOpen = 35;
constexpr std::uint16_t kExemptTag = 32;
constexpr std::uint16_t kKeepTimeType = 255;

// A row of a type not named here, such as 2, is still tested, with its check functions run, but
// then switches nothing.
enum RowType : std::uint16_t { kEventRow = 1, kEntryBoxRow = 3, kTalkRow = 4, kLookPointRow = 5 };

bool onMap(const EventTable::Event& row, const KX3App& app) {
    return std::strcmp(row.map, app.getCurrentMapName()) == 0;
}

// Flag number 0 in a row means that the row has no such flag.
void setFlagIfAny(KX3App& app, std::uint16_t flag) {
    if (flag != 0) {
        app.setFlag(flag);
    }
}

}  // namespace

namespace {

// The two marks of a row's conditions.
struct RowMarks {
    // Both marks can be set by one row, and fail then wins. With neither set the row had no
    // condition at all, which testEventRow reports as 0.
    bool pass = false;
    bool fail = false;
    void test(bool ok) { (ok ? pass : fail) = true; }
};

}  // namespace

// Mode 0 picks and prepares the map's event, mode 1 starts it and switches the other rows, mode 2
// ends the given event, and mode 3 only sets its end flag. True comes back in one case: mode 2 has
// started the "_END" function and the event is not over yet.
bool FieldMap::runEventTable(std::int32_t mode, std::uint16_t eventId) {
    if (app == nullptr || m_eventTable == nullptr || m_pendingBattle != -1) {
        return false;
    }
    const EventTable::Event* given = m_eventTable->findEvent(static_cast<std::int16_t>(eventId));
    if (mode == 2) {
        // Runs before the row is looked up, so the assets are cleared even when the id is unknown
        // or its row belongs to another map.
        m_eventControl.clearEventAssets();
        if (given == nullptr) {
            frameworkLog(6, "イベントテーブルにイベントID 0x%xはありません。\n", static_cast<unsigned>(eventId));
            return false;
        }
        if (!onMap(*given, *app)) {
            return false;
        }
        // The end part runs once, for the event that waited for its map:
        // the bit goes as it starts, so that a script waiting on the end
        // next frame ends the event instead of starting the end part anew.
        const bool waitedForMap = (app->getStateFlags() & kEventWaitsForMap) != 0;
        app->setStateFlags(app->getStateFlags() & ~kEventWaitsForMap);
        if (waitedForMap && app->m_eventSkipRequest != 0) {
            // Stays 0 while the end part runs. The next mode 2 call finds the waiting bit gone,
            // passes this block and marks the event finished.
            app->m_eventFinished = 0;
            setFlagIfAny(*app, given->endFlag);
            setFlagIfAny(*app, given->lastFlag);
            if (KX3Script* system = app->getSystemScript(); system != nullptr) {
                runHook(*system, "FC_EventLast");
            }
            char end[48];
            (void)snprintf_s(end, sizeof end, "%s_END", given->function);
            // If the end function can't be started, control falls through and the event finishes
            // at once instead of waiting for a thread that never ran.
            if (startScriptFunction(&m_scripts[kMapScript], &m_fieldThreads[0], end, true, true, true, true)) {
                return true;
            }
        }
        app->m_eventSkipRequest = 0;
        app->m_eventFinished = 1;
        setFlagIfAny(*app, given->endFlag);
        return false;
    }
    if (mode == 3) {
        if (given != nullptr && onMap(*given, *app)) {
            setFlagIfAny(*app, given->endFlag);
        }
        return false;
    }
    if (mode != 0 && mode != 1) {
        return false;
    }
    bool eventActed = false;
    if ((app->getStateFlags() & kEventWaitsForMap) != 0) {
        // The event that changed the map for itself starts here.
        if (given != nullptr && onMap(*given, *app)) {
            if (mode == 0) {
                (void)changeTimeOfDay(given->timeType, false);
                if (given->option1 == 0) {
                    app->setFlag(kEventTimeFlag);
                }
                if (given->option2 == 0) {
                    app->setFlag(kEventPartyFlag);
                }
            } else {
                startTableEvent(*given);
                // A requested skip keeps the bit, since mode 2 tests it together with the request.
                if (app->m_eventSkipRequest == 0) {
                    app->setStateFlags(app->getStateFlags() & ~kEventWaitsForMap);
                }
            }
        }
        // Uses up this pass's one event, so the walk below can't start a second one over it on the
        // same thread.
        eventActed = mode == 1;
    }
    // Walking the rows in mode 0 could let takeRunningEvent replace the event that is still
    // waiting.
    if ((app->getStateFlags() & kEventWaitsForMap) != 0 && mode == 0) {
        return false;
    }
    if (mode == 1 && app->checkFlag(kPartyRefreshFlag)) {
        if (given != nullptr && given->option1 != 0) {
            (void)syncPartyCharacters(false);
        }
        return false;
    }
    // Table order matters: the first passing event row wins, and where two rows name the same box
    // or look point, the later result stands. A result of 0 leaves things as they are.
    for (const EventTable::Event& row : m_eventTable->events) {
        if (!onMap(row, *app)) {
            continue;
        }
        const std::int32_t state = testEventRow(row);
        if (state > 0) {
            switchEventRowOn(row, mode, eventActed);
        } else if (state < 0 && mode == 1) {
            switchEventRowOff(row);
        }
    }
    return false;
}

// Returns 1 for passed, -1 for failed and 0 for a row without conditions. With the required flag
// set but the forbidding flag set too, both marks are true and the result is -1.
std::int32_t FieldMap::testEventRow(const EventTable::Event& row) {
    RowMarks marks;
    if (row.systemFlag != 0) {
        marks.test(app->checkTempFlag(row.systemFlag));
    }
    if (row.requiredFlag != 0 && !marks.fail) {
        marks.test(app->checkFlag(row.requiredFlag));
    }
    // The forbidding flag counts even after a failed condition.
    if (row.forbiddenFlag != 0) {
        marks.test(!app->checkFlag(row.forbiddenFlag));
    }
    // Outside the quest check, checkValue is a flag number. The row's function runs first, so it
    // can set that flag just before it is read; "NONE" reads the flag as it stands. FC_Event_Check
    // comes after the reading and can only affect later tests.
    if (row.checkValue != 0 && !marks.fail) {
        KX3Script* system = app->getSystemScript();
        if (std::strcmp(row.checkFunction, "QST_CHECK") == 0) {
            marks.test(app->getQuestManager().testState(row.checkValue, 1));
        } else {
            if (std::strcmp(row.checkFunction, "BTL_CHECK") == 0) {
                if (system != nullptr) {
                    runHook(*system, "FC_Battle_Check");
                }
            } else if (std::strcmp(row.checkFunction, "NONE") != 0) {
                runHook(m_scripts[kMapScript], row.checkFunction);
            }
            marks.test(app->checkFlag(row.checkValue));
            if (system != nullptr) {
                runHook(*system, "FC_Event_Check");
            }
        }
    }
    if (row.forbiddenFlag2 != 0 && !marks.fail) {
        marks.test(!app->checkFlag(row.forbiddenFlag2));
    }
    // A locked story lets only the exempt rows through.
    if (app->checkFlag(kStoryLockFlag) && app->getWork(kStoryLockWork) != kStoryLockOpen && row.exemptTag != kExemptTag) {
        // Failing rather than returning 0 makes mode 1 switch locked boxes and look points off.
        // The row's check functions have already run by then.
        return -1;
    }
    if (marks.fail) {
        return -1;
    }
    return marks.pass ? 1 : 0;
}

void FieldMap::switchEventRowOn(const EventTable::Event& row, std::int32_t mode, bool& eventActed) {
    switch (row.type) {
        case kEventRow:
            // The caller shares eventActed over the whole pass, so later event rows are passed
            // over once one has acted.
            if (eventActed) {
                return;
            }
            eventActed = true;
            if (mode == 0) {
                takeRunningEvent(row);
                // Sets the time directly, without the sky object exchange that changeTimeOfDay can
                // do.
                if (row.timeType != kKeepTimeType && row.timeType != app->getSystemValue(5)) {
                    app->setSystemValue(5, row.timeType);
                }
                if (row.option1 == 0) {
                    app->setFlag(kEventTimeFlag);
                }
                if (row.option2 == 0) {
                    app->setFlag(kEventPartyFlag);
                }
            } else {
                startTableEvent(row);
            }
            return;
        case kEntryBoxRow:
            if (mode == 1) {
                if (EntryBox* box = findEntryBox(row.function); box != nullptr) {
                    box->flags |= EntryBox::kEnabled;
                }
            }
            return;
        case kTalkRow:
            if (mode == 1 && row.chrId != 0xFFFF) {
                if (CharWork* character = findChara(row.chrId); character != nullptr) {
                    // A talk script of the character's own is released before the new name is set.
                    // The map script is left alone, as it belongs to the field's script slots.
                    if (character->getTalkScript() != nullptr && character->getTalkScript() != &m_scripts[kMapScript]) {
                        character->releaseTalkScript();
                    }
                    character->setTalkFunctionName(row.function);
                }
            }
            return;
        case kLookPointRow:
            if (mode == 1) {
                if (LookPoint* point = findLookPoint(row.function); point != nullptr) {
                    point->flags |= 1;
                }
            }
            return;
        default: return;
    }
}

// Event and talk rows have no way back here: a talk function name set by an earlier pass stays
// when its row later fails.
void FieldMap::switchEventRowOff(const EventTable::Event& row) {
    if (row.type == kEntryBoxRow) {
        if (EntryBox* box = findEntryBox(row.function); box != nullptr) {
            box->flags &= ~EntryBox::kEnabled;
        }
    } else if (row.type == kLookPointRow) {
        if (LookPoint* point = findLookPoint(row.function); point != nullptr) {
            point->flags = static_cast<std::uint16_t>(point->flags & ~1u);
        }
    }
}

// Makes the row the running event, which startSelectedEvent and the skip code later look up again
// by its id.
void FieldMap::takeRunningEvent(const EventTable::Event& row) {
    m_runningEventId = static_cast<std::uint16_t>(row.id);
    m_runningEventCopy = m_runningEventId;
    m_eventSelectValue = 0;
    copyBounded(m_runningEventFunction, sizeof m_runningEventFunction, row.function);
}

void FieldMap::startTableEvent(const EventTable::Event& row) {
    frameworkLog(2, "execute( null, %d, %s)\n", 0, row.function);
    ScriptScnThread& thread = m_fieldThreads[0];
    // Whatever still runs on the event thread is cut off before the thread is reused.
    thread.finish();
    thread.m_chrId = 0xFFFF;
    // What the event loads from here on is its own, released at its end.
    m_eventControl.clearEventAssets();
    m_eventControl.clearEffectSlots();
    app->m_eventStarted = 1;
    app->m_eventPending = 0;
    (void)startScriptFunction(&m_scripts[kMapScript], &thread, row.function, true, true, true, true);
}

// Id 0 means the follower of the running event: with event 12 running and its nextEvent 15, row 15
// is taken. If no row is found, the running id becomes 0, which startSelectedEvent refuses.
void FieldMap::selectEvent(ScriptThread*, std::uint16_t eventId) {
    const EventTable::Event* row = nullptr;
    if (m_eventTable != nullptr) {
        if (eventId != 0) {
            row = m_eventTable->findEvent(static_cast<std::int16_t>(eventId));
        } else if (const EventTable::Event* running = m_eventTable->findEvent(static_cast<std::int16_t>(m_runningEventId));
                   running != nullptr && running->nextEvent != 0) {
            row = m_eventTable->findEvent(static_cast<std::int16_t>(running->nextEvent));
        }
    }
    if (row == nullptr) {
        m_runningEventId = 0;
        return;
    }
    takeRunningEvent(*row);
}

// True means only that a map change was requested. False covers both a refusal and a function
// started on the caller's thread, so it does not signal failure.
bool FieldMap::startSelectedEvent(ScriptThread* thread) {
    if (app == nullptr || m_eventTable == nullptr || m_runningEventId == 0 || thread == nullptr) {
        return false;
    }
    const EventTable::Event* row = m_eventTable->findEvent(static_cast<std::int16_t>(m_runningEventId));
    if (row == nullptr) {
        return false;
    }
    if (app->m_eventSkipRequest != 0) {
        app->m_eventFinished = 0;
    }
    if (!onMap(*row, *app)) {
        // Must be set for the new map's table run to know that this event is to start there.
        app->setStateFlags(app->getStateFlags() | kEventWaitsForMap);
        cameraMngr.reset();
        char map[8] = {};
        // At most 7 bytes are copied into the zeroed 8, so the name stays terminated even if the
        // row's field is full.
        std::memcpy(map, row->map, strnlen(row->map, sizeof map - 1));
        (void)app->requestMapChange(map, "DefaultEntry", m_mapChangeFade, false, false);
        return true;
    }
    (void)changeTimeOfDay(row->timeType, true);
    char name[64];
    // A skipped event runs only its end part: a function "EV_A" becomes "EV_A_END". Both flags and
    // the FC_EventLast hook come first, so the end part sees them done.
    if (app->m_eventSkipRequest != 0) {
        setFlagIfAny(*app, row->endFlag);
        setFlagIfAny(*app, row->lastFlag);
        if (KX3Script* system = app->getSystemScript(); system != nullptr) {
            runHook(*system, "FC_EventLast");
        }
        (void)snprintf_s(name, 48, "%s_END", row->function);
    } else {
        copyBounded(name, sizeof name, row->function);
    }
    // The thread is the caller's, which runs the function on from here as
    // it goes on in this frame.
    (void)startScriptFunction(&m_scripts[kMapScript], thread, name, false, true, true, true);
    return false;
}

void FieldMap::setEventEndFlag(std::uint16_t eventId) {
    const EventTable::Event* row = m_eventTable != nullptr ? m_eventTable->findEvent(static_cast<std::int16_t>(eventId)) : nullptr;
    if (row != nullptr && app != nullptr) {
        setFlagIfAny(*app, row->endFlag);
    }
}

void FieldMap::setEventLastFlag(std::uint16_t eventId) {
    const EventTable::Event* row = m_eventTable != nullptr ? m_eventTable->findEvent(static_cast<std::int16_t>(eventId)) : nullptr;
    if (row != nullptr && app != nullptr) {
        setFlagIfAny(*app, row->lastFlag);
    }
}

// Returns 255 for "keep", the current type if nothing changes, and 0 after a change. With type 2
// current, asking for 2 gives 2 and asking for 3 gives 0.
std::int32_t FieldMap::changeTimeOfDay(std::int32_t type, bool switchSkyObjects) {
    if (type == kKeepTimeType) {
        return kKeepTimeType;
    }
    const std::int32_t current = app->getSystemValue(5);
    if (type == current) {
        return current;
    }
    // The exchange must come before the system value is set, because the old sky's name is built
    // from the current type. A map without such an object just skips that half.
    if (switchSkyObjects) {
        char name[32];
        (void)snprintf_s(name, sizeof name, "sky_%s", getTimeTypeName(current));
        if (ObjectWork* old = findMapObject(name); old != nullptr) {
            old->release();
            old->resetObjFlag(1);
        }
        (void)snprintf_s(name, sizeof name, "sky_%s", getTimeTypeName(type));
        if (ObjectWork* sky = findMapObject(name); sky != nullptr) {
            sky->requestAsset();
            sky->setObjFlag(1);
        }
    }
    app->setSystemValue(5, type);
    return 0;
}

// True only if each row from this event on exists and lies on the current map, up to a nextEvent
// of 0 or 0xFFFF.
bool FieldMap::isEventChainOnMap(std::uint16_t eventId) const {
    if (app == nullptr || m_eventTable == nullptr) {
        return false;
    }
    // A chain that comes back round is not expected: as many steps as rows.
    std::uint16_t id = eventId;
    // The step limit ends a circular chain: two rows that point at each other are followed for
    // three steps, then the answer is false.
    for (std::uint32_t step = 0; step <= m_eventTable->events.count(); ++step) {
        const EventTable::Event* row = m_eventTable->findEvent(static_cast<std::int16_t>(id));
        if (row == nullptr || !onMap(*row, *app)) {
            return false;
        }
        if (row->nextEvent == 0 || row->nextEvent == 0xFFFF) {
            return true;
        }
        id = row->nextEvent;
    }
    return false;
}

// Only adds bits to those already set, and does nothing if no box has the name.
void FieldMap::setEntryBoxFlags(const char* name, std::uint32_t bits) {
    if (EntryBox* box = findEntryBox(name); box != nullptr) {
        box->flags |= bits;
    }
}
