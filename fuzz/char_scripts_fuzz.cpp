// Fuzz target of a character's ani script: the input is the image a
// character of the model kit loads (its set-up functions run and its default
// clips are bound, from the kit's motion package on disk when the image's
// clip table names it); then the clips of each of its functions are gathered
// and bound in turn (groups 0 to 8), its monster record is read, tried on a
// second character and drives the monster's actions, its five face parts
// run 200 frames of the image's "FC_" patterns, and the character is
// released. Nothing may read past the
// image or keep a package reference once both characters are gone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/object_world.h"
#include "game/script/function_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_image.h"
#include "tests/framework/animation/model_controller_alone.h"
#include "tests/game/script/fake_world.h"
#include "tools/cluster/model_kit.h"
#include "tools/cluster/model_kit_motion.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// The kit as every character's model.
class KitWorld : public CharWorld {
public:
    bool bindDaeToObject(CharWork& character, const char* modelName, std::int32_t, std::uint16_t) override {
        return character.createModel(&m_source, modelName, nullptr, 0);
    }
    Zizuz::PCluster m_source;
};

class LoaderWorld : public ObjectWorld {
public:
    FAssetLoader* getAssetLoader() const override { return m_loader; }
    FAssetLoader* m_loader = nullptr;
};

std::uint16_t noFrame(void*) { return 0; }

struct Setup {
    FuzzSupport::QuietSink sink;
    KitWorld world;
    LoaderWorld objects;
    ZizuzTools::ModelKit kit;
    std::filesystem::path root;
    bool ready = false;

    Setup() {
        Zizuz::setTTYCallback(&sink);
        Zizuz::PThreadPool::setWorkerCount(2);
        if (Zizuz::PThreadPool::getDefault()->initialize() != Zizuz::ZE_RESULT_NO_ERROR || !startModelControllerAlone()) {
            return;
        }
        ZizuzTools::ModelKitOptions options;
        options.m_leg = true;
        if (!ZizuzTools::buildModelKit(world.m_source, kit, options)) {
            return;
        }
        root = FuzzSupport::scratchPath("char_scripts_fuzz");
        std::filesystem::create_directories(root / "data/asset/D3D11");
        std::filesystem::create_directories(root / "data/scripts/ani/dat");
        std::filesystem::current_path(root);
        const PkgTool::Bytes package =
            ZizuzTools::writeModelKitMotionPackage("CHR_T_MOT", {{"WALK", 0.5f}, {"RUN", 1.5f}}, nullptr);
        if (!TblTool::writeFileBytes("data/asset/D3D11/CHR_T_MOT.pkg", package) || initFileSystem() != 0) {
            return;
        }
        KX3Script::CommonInit();
        objects.m_loader = new FAssetLoader();
        objects.m_loader->setPresentedFrameSource(noFrame, nullptr);
        setObjectWorld(&objects);
        setCharWorld(&world);
        ready = true;
    }
};

void runCharacter() {
    CharWork player(1);
    CharWork character(8);
    const Zizuz::Math::Vector3 zero(0.0f, 0.0f, 0.0f);
    const Zizuz::Math::Vector3 one(1.0f, 1.0f, 1.0f);
    if (!player.create("kit", "player", Zizuz::Math::Vector3(0.0f, 0.0f, 2.0f), zero, one, 1.8f, 0.4f, 0, false, 1, 8,
                       true, 1) ||
        !character.create("kit", "fuzzed", zero, zero, one, 1.8f, 0.4f, 0, false, 1, 8, true, 8)) {
        return;
    }
    if (!character.loadAniScript("chr_fuzz", false, false) || character.getAniScript()->m_image == nullptr) {
        return;
    }
    const std::uint8_t* loaded = character.getAniScript()->m_image;
    const std::uint32_t count = ScriptImage::nameCount(loaded);
    for (std::uint32_t index = 0; index < count && index < 8; ++index) {
        const char* name = ScriptImage::functionName(loaded, index);
        if (name == nullptr) {
            continue;
        }
        const char* functions[] = {name};
        character.add_chr_animeclip("", "", functions, 1, static_cast<std::int32_t>(index), 0);
        if (std::strncmp(name, "FC_", 3) == 0) {
            char pattern[48];
            std::snprintf(pattern, sizeof pattern, "[%.40s]", name + 3);
            character.face_chr_anime(index % CharWork::kFacePartCount, pattern, 0.1f, 2);
        }
    }
    character.add_chr_animeclip("", "", nullptr, 0, 0, 0xFFFFFFFFu);
    CharWork::MonsterData monster;
    (void)character.readMonsterData(monster);
    (void)character.noticeCheck(&player, false);
    character.m_characterRole = CharWork::kRoleMonster;
    for (std::uint16_t action : {0, 2, 3, 5, 9, 10, 11}) {
        character.changeAction(action, 1);
        for (int frame = 0; frame < 4; ++frame) {
            character.monsterUpdate(&player, 1.0f / 30.0f);
        }
    }
    // The same record as an escort's and an attacker's.
    character.m_followTargetId = player.getId();
    for (std::uint8_t role : {3, 5}) {
        character.m_characterRole = role;
        for (std::uint16_t action : {1, 3, 5}) {
            character.changeAction(action, 1);
            for (int frame = 0; frame < 4; ++frame) {
                if (role == 3) {
                    character.followerUpdate(&player, 1.0f / 30.0f);
                } else {
                    character.attackerUpdate(&player, 1.0f / 30.0f);
                }
            }
        }
    }
    for (int frame = 0; frame < 200; ++frame) {
        character.updateFace(1.0f / 30.0f);
    }
    character.remove_chr_animeclip("", "", 3, 0);
    character.remove_chr_animeclip("", "", -1, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (!setup.ready || size > 1u << 16 ||
        !TblTool::writeFileBytes("data/scripts/ani/dat/chr_fuzz.dat", TblTool::Bytes(data, data + size))) {
        return 0;
    }
    ScriptTest::FakeFieldMap field;
    ScriptTest::FakeEventControl events;
    setFieldMap(&field);
    setEventControl(&events);
    runCharacter();
    setFieldMap(nullptr);
    setEventControl(nullptr);
    Script::resetFunctionWorks();
    // Every reference the bindings took went back with the characters.
    setup.objects.m_loader->processUnloadRequests(true);
    if (setup.objects.m_loader->findAsset("CHR_T_CLIP_WALK") != nullptr ||
        setup.objects.m_loader->findAsset("CHR_T_CLIP_RUN") != nullptr) {
        std::fprintf(stderr, "a clip of the motion package is still held\n");
        std::abort();
    }
    return 0;
}
