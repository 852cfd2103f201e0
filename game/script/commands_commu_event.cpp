// The scene command of the communication events (commu_event): the field's
// scene made and finished, a timed choice and a look answered into work
// values while the thread waits, the hint overlay, the prop to look at and
// the help. Every sub but 0 needs the scene; before it exists they consume
// their operands and do nothing, never waiting.
#include <cstdint>

#include "game/app/kx3_app.h"
#include "game/objects/object_work.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

constexpr std::uint32_t kLookWork = 246;
constexpr std::uint8_t kSelectionMode = 0x10;
constexpr float kOverlayFade = 0.2f;

void setWork(std::uint32_t n, std::int32_t value) {
    if (KX3App* app = getApp()) {
        app->setWork(n, value);
    }
}

// The look's end as the scripts number it: 1 head, 2 body, 3 prop, 4
// cancelled, 6 time-out; 0 while it runs.
std::int32_t scriptLookResult(std::int32_t result) {
    // Result 1 becomes 6, 2 becomes 5, and 3, 4 and 5 drop by one. Anything else becomes 0, which
    // sub 4 takes as still running.
    switch (result) {
        case 1: return 6;
        case 2: return 5;
        case 3: return 2;
        case 4: return 3;
        case 5: return 4;
        default: return 0;
    }
}

struct CommuOperands {
    std::uint8_t kind = 0;
    std::uint16_t chr = 0xFFFF;
    float values[3] = {};
    std::uint8_t flags = 0;
    std::uint8_t work = 0;
    const char* name = "";
};

void readCommuOperands(ScriptThread& thread, std::uint32_t& pos, std::uint8_t sub, CommuOperands& out) {
    switch (sub) {
        // Sub 2 has a kind in front of the operands it shares with sub 3, and flags and a work
        // index behind them, hence the fall through.
        case 2:
            out.kind = thread.readCode<std::uint8_t>(pos);
            [[fallthrough]];
        case 3:
            out.chr = thread.readCode<std::uint16_t>(pos);
            for (float& value : out.values) {
                value = thread.readCode<float>(pos);
            }
            if (sub == 2) {
                out.flags = thread.readCode<std::uint8_t>(pos);
                out.work = thread.readCode<std::uint8_t>(pos);
            }
            break;
        case 5: out.flags = thread.readCode<std::uint8_t>(pos); break;
        case 6: out.name = thread.readCodeString(pos); break;
        default: break;
    }
}

int commuEventCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    // Saved before any read. wait puts it back, so the next run decodes the whole command again
    // and must tell a first pass from a repeat by kWaiting.
    const std::uint32_t start = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    CommuOperands in;
    readCommuOperands(thread, pos, sub, in);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    const bool first = (thread.m_flags & ScriptThread::kWaiting) == 0;
    const auto wait = [&]() {
        thread.m_flags |= ScriptThread::kWaiting;
        thread.m_codeOffset = start;
        return 0;
    };
    const auto done = [&]() {
        thread.m_flags &= ~ScriptThread::kWaiting;
        return next(thread, pos);
    };
    if (sub == 0) {
        (void)field->startCommuEvent();
        return next(thread, pos);
    }
    ScriptCommuEvent* scene = field->getCommuEvent();
    if (scene == nullptr) {
        // The scene may have gone while the thread waited, so kWaiting is cleared here too; left
        // set, it would make a later choice look already started.
        return done();
    }
    switch (sub) {
        case 1:
            if (KX3App* app = getApp()) {
                app->setHintOverlay(false, 0.0f);
            }
            field->endCommuEvent();
            break;
        case 2:
            if (first) {
                ScriptCharacter* c = script.resolveChara(in.chr, &thread, 0);
                // No character or no part flags gives 0; flags of 0x03 give 0x13.
                const std::uint8_t parts =
                    c != nullptr && in.flags != 0 ? static_cast<std::uint8_t>(in.flags | kSelectionMode) : 0;
                // Runs on the first pass alone. Repeats just poll the result, as a choice started
                // anew on each pass could not run its course.
                scene->startChoice(in.kind, c, in.values[0], in.values[1], in.values[2], parts);
                return wait();
            }
            // 0 means still open. Other results go unconverted into the work named by the operand.
            if (const std::int32_t result = scene->getChoiceResult(); result != 0) {
                setWork(in.work, result);
                return done();
            }
            return wait();
        case 3:
            // Starts the look without waiting; sub 4 is what waits for its end.
            setWork(kLookWork, 0);
            if (ScriptCharacter* c = script.resolveChara(in.chr, &thread, 0)) {
                scene->startLook(c, in.values[0], in.values[1], in.values[2]);
            }
            break;
        case 4: {
            // Cleared on each pass, so the work reads 0 until an end result is written.
            setWork(kLookWork, 0);
            if (first) {
                scene->restartLook();
                return wait();
            }
            const std::int32_t result = scriptLookResult(scene->getLookResult());
            if (result == 0) {
                return wait();
            }
            setWork(kLookWork, result);
            // Called after the result has been read and stored, and only once the look has ended.
            scene->finishLook();
            return done();
        }
        case 5:
            if (KX3App* app = getApp()) {
                app->setHintOverlay(in.flags != 0, kOverlayFade);
            }
            break;
        case 6: scene->setLookObject(field->findMapObject(in.name)); break;
        case 7: scene->openHelp(); break;
        case 8:
            // Waits by resetting the offset alone. kWaiting is not needed, as there is no first
            // step to hold back from repeats.
            if (scene->isHelpOpen()) {
                thread.m_codeOffset = start;
                return 0;
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

}  // namespace

// Writes slot 224, so scene must have at least 225 entries.
void registerCommuEventCommands(ScriptCommand* scene) { scene[224] = commuEventCommand; }

}  // namespace ScriptCommands
