// A real field for the fuzz targets of the field's games: a scratch game
// root holding the first map ("tlogo") and the tables' folder, the per-user
// folder inside it, an application without a window (its input step leaves
// the held actions as the target sets them) started into the field scene,
// and one character placed on the map. The root is the working folder
// while an input runs (InRoot); the fuzzer's own folder between inputs,
// where it reads its corpus by relative names.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"
#include "game/field/field_map.h"
#include "game/script/kx3_script_machine.h"

namespace FuzzSupport {

class QuietApp : public KX3App {
public:
    int handleInputs(float) override { return 0; }
};

class InRoot {
public:
    explicit InRoot(const std::filesystem::path& root) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(root);
    }
    ~InRoot() {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    InRoot(const InRoot&) = delete;
    InRoot& operator=(const InRoot&) = delete;

private:
    std::filesystem::path m_previous;
};

struct FieldRig {
    DiscardingSink sink;
    std::filesystem::path root;
    QuietApp app;
    FieldMap* field = nullptr;

    // installGames installs what the target's games need before the scene
    // starts (null for nothing more than the field, battles and scripts).
    FieldRig(const std::string& stem, std::uint16_t character, void (*installGames)() = nullptr)
        : root(scratchPath(stem)) {
        Zizuz::setTTYCallback(&sink);
        std::filesystem::create_directories(root / "data/ops");
        std::filesystem::create_directories(root / "data/text/dat");
        std::filesystem::create_directories(root / "user");
        std::ofstream(root / "data/ops/tlogo.ops") << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Ops version=\"1\"/>\n";
        ::setenv("KORVANE_USER_ROOT", (root / "user").c_str(), 1);
        const InRoot inRoot(root);
        installFieldMap();
        installBattleProc();
        installScriptMachine();
        if (installGames != nullptr) {
            installGames();
        }
        app.requestScene(0);
        const Zizuz::PResult started = app.initScene();
        if (started == Zizuz::ZE_RESULT_NO_ERROR) {
            field = static_cast<FieldMap*>(app.getFieldMap());
        }
        if (field == nullptr) {
            std::fprintf(stderr, "%s: the field did not start (%d)\n", stem.c_str(), static_cast<int>(started));
        }
        if (field != nullptr && field->findChara(character, 1) == nullptr) {
            (void)field->addCharacter(character);
        }
    }
    ~FieldRig() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    FieldRig(const FieldRig&) = delete;
    FieldRig& operator=(const FieldRig&) = delete;
};

}  // namespace FuzzSupport
