// The command player: the application's per-frame callback while a command
// file plays, and the start-up of the command file, the logging mode and the
// input replay.
#pragma once

#include "engine/core/result.h"

namespace Zizuz {
namespace PFramework {

class PApplication;

// 0 to go on; anything else ends the run.
PResult runCommandFrame(PApplication& application);

// "script=": the command file, before the render interface is set up.
PResult setUpCommandScript(PApplication& application);
// "log=" or "input=", after the application's initApplication; 13 when
// memory is short.
PResult setUpInputRecording(PApplication& application);
// Deletes the command script and the loaded events.
void releaseCommandScript(PApplication& application);

// The handlers of the command table (the "Frames" one runs one frame).
PResult runFramesCommand(PApplication& application, const char* arguments);
PResult runTimestepCommand(PApplication& application, const char* arguments);
PResult runFramerateCommand(PApplication& application, const char* arguments);
PResult runMinFramerateCommand(PApplication& application, const char* arguments);
PResult runRenderFrameCommand(PApplication& application, const char* arguments);
PResult runKeypressCommand(PApplication& application, const char* arguments);
PResult runKeyDownCommand(PApplication& application, const char* arguments);
PResult runKeyUpCommand(PApplication& application, const char* arguments);
PResult runButtonpressCommand(PApplication& application, const char* arguments);
PResult runButtonDownCommand(PApplication& application, const char* arguments);
PResult runButtonUpCommand(PApplication& application, const char* arguments);
PResult runMousepressCommand(PApplication& application, const char* arguments);
PResult runInputSourceCommand(PApplication& application, const char* arguments);
PResult runExpectCommand(PApplication& application, const char* arguments);
PResult runEchoCommand(PApplication& application, const char* arguments);
PResult runQuitCommand(PApplication& application, const char* arguments);

}  // namespace PFramework
}  // namespace Zizuz
