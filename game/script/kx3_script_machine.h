// The scene-script machine as the application drives it
// (game/app/script_machine.h): installed by the program's start-up.
#pragma once

void installScriptMachine();
