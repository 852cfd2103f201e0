// Fuzz target of the script machine: the input is loaded as a scene script,
// and its first two functions are started on a scene thread (one resume
// each) against a recording field map. No command may crash, read past the
// image, or keep a resume from ending (a loop ends after the machine's budget
// of 10^6 commands, seconds under the sanitizers: run with -timeout=120).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/minigames/mg13/minigame13.h"
#include "game/minigames/mg14/minigame14.h"
#include "game/minigames/mg16/minigame16.h"
#include "game/script/function_work.h"
#include "game/script/kx3_script.h"
#include "game/script/random_pick.h"
#include "game/script/script_image.h"
#include "tests/game/script/fake_world.h"
#include "tools/tbl/tbl_writer.h"

namespace {

std::string inputPath() {
    static const std::string path = FuzzSupport::scratchPath("script_run_fuzz", ".dat").string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static KX3App app;
    // The games the scripts reach: their least forms, as the program installs them.
    static const bool started = (Zizuz::setTTYCallback(&sink), KX3Script::CommonInit(), installMiniGame13(),
                                 installMiniGame14(), installMiniGame16(), true);
    (void)started;
    if (size > 1u << 16 || !TblTool::writeFileBytes(inputPath(), TblTool::Bytes(data, data + size))) {
        return 0;
    }
    ScriptTest::FakeFieldMap field;
    ScriptTest::FakeEventControl events;
    for (std::uint16_t id : {0, 1, 2, 3}) {
        field.addCharacter(id);
    }
    field.m_player = field.findChara(0, 1);
    for (std::uint16_t id : {0, 1, 2}) {
        app.addPartyMember(id);
    }
    setFieldMap(&field);
    setEventControl(&events);
    {
        ScriptScn script;
        field.m_scripts[2] = &script;
        static_cast<ScriptTest::FakeCharacter*>(field.findChara(1, 1))->m_animationScript = &script;
        app.setSystemScript(&script);
        if (Script::Load(&script, inputPath().c_str(), 2, false) != nullptr) {
            const std::uint32_t count = ScriptImage::nameCount(script.m_image);
            for (std::uint32_t index = 0; index < count && index < 2; ++index) {
                ScriptScnThread thread;
                thread.init();
                thread.m_chrId = 1;
                if (!startScriptFunction(&script, &thread, ScriptImage::functionName(script.m_image, index), true,
                                         true, false, true)) {
                    continue;
                }
                thread.finish();
            }
        }
        // The other threads the script may have started hold pointers into it.
        for (ScriptScnThread& thread : field.m_sceneThreads) {
            thread.init();
        }
        for (std::uint32_t i = 0; i < field.getCharacterCount(); ++i) {
            for (ScriptScnThread& thread : static_cast<ScriptTest::FakeCharacter*>(field.getCharacter(i))->m_threads) {
                thread.init();
            }
        }
        app.setSystemScript(nullptr);
    }
    // The games a script started go with its run.
    app.getMinigameMgr().releaseGames();
    setFieldMap(nullptr);
    setEventControl(nullptr);
    Script::resetFunctionWorks();
    ScriptPickList::clear();
    app.initGameData(0);
    return 0;
}
