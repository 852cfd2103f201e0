// Fuzz target of the stage shooter's course and combat: the input is read
// as t_mg16, stage 1 is built from it and 300 frames of course, enemy
// appearance, shots and combat run over one character of every row, with
// shots fired from the rows every few frames. A course row that divides by
// zero, a search that does not end or a strip past its buffer shows here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/core/file_system.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/minigame16.h"
#include "tools/tbl/tbl_writer.h"

namespace {

constexpr const char* kNames[] = {"t_mg16"};
// At kFrame seconds each, 300 frames simulate ten seconds of play.
constexpr int kFrames = 300;
// Bounds the work of one input: rows met once this many characters exist are skipped.
constexpr std::uint32_t kMostCharacters = 48;
constexpr float kFrame = 1.0f / 30.0f;

// Makes a character and its body from one table row. The body belongs to bodies, while the
// character keeps a plain pointer to it, so bodies has to outlive the game.
Mg16::Chr* makeChr(MG16& game, const MG16Chara& row, std::vector<std::unique_ptr<CharWork>>& bodies, float x) {
    bodies.push_back(std::make_unique<CharWork>(static_cast<std::uint16_t>(row.charaId)));
    CharWork* body = bodies.back().get();
    std::snprintf(body->m_keyName, sizeof body->m_keyName, "%s", row.key.text());
    // Kind 1 stands at depth 0 and every other kind 30 units away, so the two sides start apart.
    body->ObjectBase::setPosition(Zizuz::Math::Vector3(x, 0.0f, row.charaKind == 1 ? 0.0f : 30.0f));
    Mg16::Chr* chr = row.charaKind == 1 ? static_cast<Mg16::Chr*>(new Mg16::ChrPlayer())
                                        : static_cast<Mg16::Chr*>(new Mg16::ChrEnemy());
    chr->charWork = body;
    chr->init(&row, game.play);
    for (const MG16Shot& shot : game.dataTable->shots) {
        // Owners are matched by address, so row must be the table's own element; a copy would
        // match no shot. The character then points into the table's shots.
        if (shot.used && shot.owner == &row) {
            (void)chr->shots.pushBack(&shot);
        }
    }
    game.buildHitSpheres(body, chr->hitRows, chr->hitNodes);
    (void)game.chars.pushBack(chr);
    return chr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static KX3App app;
    static FuzzSupport::LinkedInputFolder folder("mg16_course_fuzz", kNames);
    static const bool started = (Zizuz::setTTYCallback(&sink), initFileSystem(), true);
    (void)started;
    // Inputs above 256 KiB are dropped, as are those that cannot be written to the folder.
    if (size > 1u << 18 || !TblTool::writeFileBytes(folder.input, TblTool::Bytes(data, data + size))) {
        return 0;
    }
    // Loaded before the shooter is set up and released after the inner block has destroyed it, so
    // the file stays loaded for the shooter's whole life.
    loadMemoryFile((folder.path / "t_mg16.tbl").string().c_str(), 0, 1);
    // Declared outside the block so that the bodies are destroyed after the shooter whose
    // characters point to them.
    std::vector<std::unique_ptr<CharWork>> bodies;
    {
        MiniGame16 shooter;
        shooter.setUp(0);
        // An input that leaves no game or no data table skips the simulation but still reaches the
        // release below.
        if (shooter.game != nullptr && shooter.game->dataTable != nullptr) {
            MG16& game = *shooter.game;
            game.state = MG16::PLAY;
            game.playing = 1;
            // Gives 1-3 from the first byte, which is also the first byte of the table: 5 gives 1
            // + 5 % 3 = 3. Empty input gives 1.
            game.play.difficulty = size != 0 ? 1 + data[0] % 3 : 1;
            (void)game.loadStage(1);
            game.setComposition(0, 0.0f);
            game.blendComposition(0.0f);
            float x = -10.0f;
            for (const MG16Chara& row : game.dataTable->charas) {
                if (!row.used || game.chars.count() >= kMostCharacters) {
                    continue;
                }
                Mg16::Chr* chr = makeChr(game, row, bodies, x);
                x += 2.5f;
                chr->hp = chr->maxHp;
                chr->setOnStage(true);
                // A party character takes the first free slot. When none is left it still stays on
                // stage, and other kinds take no slot.
                for (Mg16::Chr*& slot : game.play.party) {
                    if (slot == nullptr && chr->isPartyKind()) {
                        slot = chr;
                        break;
                    }
                }
            }
            game.startFormation(0);
            for (int frame = 0; frame < kFrames; ++frame) {
                game.blendComposition(kFrame);
                game.updateCourse(kFrame, game.play, true);
                game.updateAppearance(kFrame);
                // Fires on frames 0, 7, 14 up to 294. As 7 leaves 1 when divided by 3, the shot
                // index and frame % 3 step together: frame 14 uses index 2 and 0.2f, frame 21
                // starts again at 0.
                if (frame % 7 == 0) {
                    for (Mg16::Chr* chr : game.chars) {
                        const std::uint16_t index = static_cast<std::uint16_t>(frame / 7 % 3);
                        if (chr != nullptr && !chr->isPartyKind()) {
                            game.fireShot(*chr, index, Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), 0.1f * (frame % 3),
                                          0.5f, 1.0f, 2.0f, 0.0f);
                        }
                    }
                }
                game.shotSoundPlayed = 0;
                // Cleared on every frame so that a freeze or an open pause from an earlier step
                // does not carry over into this combat update.
                game.frozen = 0;
                game.pauseOpen = 0;
                game.updateCombat(kFrame);
                game.processDeaths();
                // Arms the gate once, halfway through, so the second half of the frames runs after
                // that call.
                if (frame == 150) {
                    (void)game.armGate(1, 0.5f);
                }
            }
        }
    }
    releaseMemoryFile("t_mg16.tbl");
    return 0;
}
