// The battle's queue of script calls: named functions that the battle, the
// AI and the tutorials ask for while the scripts may be busy, started one at
// a time, in order, once the field's event thread and the battle script's
// thread are free.
#include <cstring>

#include "game/battle/battle_proc.h"
#include "game/field/field_map.h"

namespace {

constexpr std::int32_t kFieldCall = 1;
// A function of the map's own scene script (the command tutorials).
constexpr std::int32_t kSceneCall = 2;

}  // namespace

void BattleProc::queueScriptCall(std::int32_t kind, const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    for (QueuedScriptCall& call : scriptCalls) {
        if (call.name[0] == '\0') {
            std::strncpy(call.name, name, sizeof call.name - 1);
            call.name[sizeof call.name - 1] = '\0';
            call.kind = kind;
            return;
        }
        if (std::strncmp(call.name, name, sizeof call.name - 1) == 0) {
            return;
        }
    }
}

bool BattleProc::runQueuedScriptCall() {
    if ((fieldMap != nullptr && fieldMap->isEventThreadRunning()) || scriptThread.isRunning()) {
        return true;
    }
    QueuedScriptCall& first = scriptCalls[0];
    if (first.name[0] == '\0') {
        return false;
    }
    if (first.kind == kFieldCall) {
        (void)(fieldMap != nullptr && fieldMap->startBattleScript(first.name));
    } else if (first.kind == kSceneCall) {
        (void)(fieldMap != nullptr && fieldMap->getSceneScript().hasFunction(first.name) &&
               fieldMap->startEventFunction(&fieldMap->getSceneScript(), first.name));
    } else {
        (void)runBattleScript(first.name);
    }
    // Started or not, the call leaves the queue.
    for (std::uint32_t n = 0; n + 1 < kScriptCallQueue; ++n) {
        scriptCalls[n] = scriptCalls[n + 1];
    }
    scriptCalls[kScriptCallQueue - 1] = QueuedScriptCall();
    return true;
}
