// The stage shooter's combat frame (MG16::updateCombat) with all 768 shots
// flying, no effects: half the player's (straight and homing), half the
// enemies' (straight and lobbed), among 48 enemies of three hit spheres and
// a party of four; against a plain loop over the same shots doing the same
// moves, sphere placement and sweep arithmetic, the two timed back to back
// in the same rounds. Every frame starts the shots again where they were
// fired, so both sides sweep the same full pool each frame; no shot hits.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/minigame16.h"
#include "tests/support/log_sinks.h"

namespace {

using Zizuz::Math::Vector3;
using ZizuzTest::QuietSink;

// Both sides step by this same length, so their moves and turns stay comparable.
constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint32_t kEnemies = 48;
constexpr std::uint32_t kSpheres = 3;
constexpr std::uint32_t kParty = 4;
// startOf deals the four kinds out in turn, so 768 shots give 192 of each; a count that is no
// multiple of four would make the shares uneven.
constexpr std::uint32_t kShots = MG16::kShotCount;
constexpr float kTurnRate = 2.0f;
constexpr float kGravity = 30.0f;

// Where every shot starts each frame, and how: 0 the player's straight,
// 1 the player's homing, 2 an enemy's straight, 3 an enemy's lob.
struct Start {
    Vector3 position;
    Vector3 velocity;
    std::uint32_t kind;
};

// Depends on n alone, and both Arena and Plain fill their starts from it, which gives the two
// sides identical shots. Shot 50 has kind 2 and starts at x = 10 + 19 = 29, y = 1 - 3 = -2, z = 60
// + 10 = 70.
Start startOf(std::uint32_t n) {
    const std::uint32_t kind = n % 4;
    // The shots fly in lanes right of the party; the enemies stand left.
    const float x = 10.0f + static_cast<float>(n % 31);
    const float y = static_cast<float>(n % 7) - 3.0f;
    // 47 is the speed the homing step in Plain blends towards (40 * 1.175), so a homing shot
    // starts at that speed already.
    if (kind < 2) {
        return {Vector3(x, y, static_cast<float>(n % 50)), Vector3(0.0f, 0.0f, 47.0f), kind};
    }
    return {Vector3(x, y, 60.0f + static_cast<float>(n % 40)),
            Vector3(0.0f, kind == 3 ? 12.0f : 0.0f, -30.0f), kind};
}

// Eight columns 4 apart, rows 3 apart: enemy 13 stands at (-30, -3, 104). With x at -10 or less
// and the shots at 10 or more, the gap is far wider than the 1.5 of a shot's and a sphere's radius
// together, which keeps the frame free of hits.
Vector3 enemyPlace(std::uint32_t e) {
    return Vector3(-10.0f - static_cast<float>(e % 8) * 4.0f, static_cast<float>(e / 8) * 3.0f - 6.0f,
                   80.0f + static_cast<float>(e % 5) * 8.0f);
}

// The zero offset has to stay first: the homing step in Plain aims at sphere 0 as the enemy's
// centre.
const float kSphereOffsets[kSpheres] = {0.0f, 1.0f, -1.0f};

// Holds the game together with the bodies and table rows its characters and shots point to, so
// those rows must keep their addresses for as long as the game lives.
struct Arena {
    Arena() {
        setRandomCounter(11);
        shooter = std::make_unique<MiniGame16>();
        MG16& g = game();
        g.state = MG16::PLAY;
        g.playing = 1;
        g.play.difficulty = 2;
        float* c = g.play.compositionValues;
        c[17] = c[18] = c[19] = 1.0f;
        c[20] = 100000.0f;
        c[21] = 60.0f;
        c[22] = c[23] = 1.0f;
        partyRow.charaKind = MG16Chara::kPlayer;
        partyRow.maxHp[0] = partyRow.maxHp[1] = partyRow.maxHp[2] = 800;
        enemyRow.charaKind = MG16Chara::kEnemy;
        enemyRow.maxHp[0] = enemyRow.maxHp[1] = enemyRow.maxHp[2] = 100;
        for (std::uint32_t s = 0; s < kSpheres; ++s) {
            sphereRows[s].radius = 1.0f;
            sphereRows[s].offset[1] = kSphereOffsets[s];
            sphereRows[s].used = true;
        }
        // Indexed by Start::kind, so the order here must match the kinds startOf hands out.
        const std::uint32_t flags[4] = {0x1, 0x1 | MG16Shot::kHoming, MG16Shot::kNoAim, MG16Shot::kLobbed};
        for (std::uint32_t k = 0; k < 4; ++k) {
            rows[k].shotFlags = flags[k];
            rows[k].damage = 10;
            rows[k].speed = 40.0f;
            rows[k].power = 1.0f;
            rows[k].hitRadius = 0.5f;
            rows[k].used = true;
        }
        // The party is added before the enemies because the shots' owners are looked up by
        // position: enemies begin at chars[kParty].
        for (std::uint32_t p = 0; p < kParty; ++p) {
            Mg16::Chr& member = add(new Mg16::ChrPlayer(), partyRow, static_cast<std::uint16_t>(1 + p),
                                    Vector3(0.0f, 0.0f, -3.0f * static_cast<float>(p)), 1);
            g.play.party[p] = &member;
            (void)member.shots.pushBack(&rows[0]);
        }
        for (std::uint32_t e = 0; e < kEnemies; ++e) {
            Mg16::Chr& enemy = add(new Mg16::ChrEnemy(), enemyRow, static_cast<std::uint16_t>(4400 + e), enemyPlace(e),
                                   kSpheres);
            enemy.setOnStage(true);
        }
        for (std::uint32_t n = 0; n < kShots; ++n) {
            starts[n] = startOf(n);
            Mg16::Shot& shot = g.shots[n];
            shot.reset();
            shot.row = &rows[starts[n].kind];
            // Shot 50 belongs to chars[4 + 50 % 48], the third enemy. Since 48 is a multiple of
            // four, the owners are just the enemies whose index leaves 2 or 3 when divided by
            // four.
            shot.owner = starts[n].kind < 2 ? g.play.party[0] : g.chars[kParty + n % kEnemies];
            shot.active = true;
            if (starts[n].kind == 1) {
                shot.windowStart = shot.windowEnd = 512.0f;
                shot.turnRate = kTurnRate;
            } else if (starts[n].kind == 3) {
                // For a lob these two fields carry the pull and the lowest vertical speed, the
                // same 30 and -80 that Plain applies.
                shot.windowStart = kGravity;
                shot.windowEnd = -80.0f;
            }
        }
        restart();
    }
    // Members are destroyed in reverse order, which would free the bodies before the game whose
    // characters point to them; resetting shooter first turns that round.
    ~Arena() {
        shooter.reset();
        bodies.clear();
    }
    MG16& game() { return *shooter->game; }
    // Puts a new character on the stage with a body of its own. The character gets a bare pointer
    // while bodies keeps the ownership; each body is a separate allocation, so growth of the
    // vector does not move it.
    Mg16::Chr& add(Mg16::Chr* chr, const MG16Chara& row, std::uint16_t id, const Vector3& at, std::uint32_t spheres) {
        bodies.push_back(std::make_unique<CharWork>(id));
        CharWork* body = bodies.back().get();
        body->ObjectBase::setPosition(at);
        chr->charWork = body;
        chr->init(&row, game().play);
        // The body is placed and attached before init, and hp is read from maxHp only after init
        // has been given the row.
        chr->hp = chr->maxHp;
        // Rows and nodes are pushed in pairs, so both lists grow by the same number of entries.
        for (std::uint32_t s = 0; s < spheres; ++s) {
            (void)chr->hitRows.pushBack(&sphereRows[s]);
            (void)chr->hitNodes.pushBack(Mg16::HitNode());
        }
        (void)game().chars.pushBack(chr);
        return *chr;
    }
    // Every shot back where it was fired, flying again.
    void restart() {
        for (std::uint32_t n = 0; n < kShots; ++n) {
            Mg16::Shot& shot = game().shots[n];
            // All three points are set alike, so no movement of the previous frame carries over
            // into this one.
            shot.position = shot.previousPosition = shot.origin = starts[n].position;
            shot.velocity = starts[n].velocity;
            shot.age = 0.0f;
            shot.spent = false;
            shot.active = true;
        }
    }
    void frame() {
        // The restart belongs to the timed work; Plain::frame refills its shots too, so both sides
        // pay for it.
        restart();
        game().updateCombat(kFrame);
    }
    // True when no shot hit or ended: both sides swept the full pool.
    bool allFlying() {
        // restart sets active and clears spent, so the answer covers only the latest frame and has
        // to be asked after frame, not after a restart.
        for (std::uint32_t n = 0; n < kShots; ++n) {
            if (!game().shots[n].active || game().shots[n].spent) {
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<MiniGame16> shooter;
    std::vector<std::unique_ptr<CharWork>> bodies;
    MG16Chara partyRow;
    MG16Chara enemyRow;
    MG16Atari sphereRows[kSpheres];
    MG16Shot rows[4];
    Start starts[kShots];
};

// The same frame as plain arrays: the moves, the sphere placement, the
// sweeps of each shot against the other side and the sight's sweep ahead.
struct Plain {
    struct Shot {
        float p[3];
        float prev[3];
        float v[3];
        float age;
        std::uint32_t kind;
    };
    struct Sphere {
        float c[3];
        float prev[3];
    };
    Plain() {
        for (std::uint32_t n = 0; n < kShots; ++n) {
            const Start s = startOf(n);
            starts[n] = s;
        }
        for (std::uint32_t e = 0; e < kEnemies; ++e) {
            const Vector3 at = enemyPlace(e);
            for (std::uint32_t s = 0; s < kSpheres; ++s) {
                // These centres stay fixed; frame copies them into spheres each time, so that the
                // placement is part of the timing.
                bodies[e][s][0] = at.getX();
                bodies[e][s][1] = at.getY() + kSphereOffsets[s];
                bodies[e][s][2] = at.getZ();
            }
        }
        for (std::uint32_t p = 0; p < kParty; ++p) {
            party[p] = Sphere{{0.0f, 0.0f, -3.0f * static_cast<float>(p)}, {0.0f, 0.0f, 0.0f}};
        }
    }
    // Finds when two moving spheres first touch, as a fraction t of their motions ma and mb. Radii
    // 0.5 and 1, a moving 10 along z towards a resting b 5 away: dd = 25, vv = 100, e = -50, disc
    // = 225, so t = (50 - 15) / 100 = 0.35, where a has come 3.5 and the centres are 1.5 apart.
    static bool sweep(const float a[3], float ra, const float ma[3], const float b[3], float rb, const float mb[3],
                      float& t) {
        const float r = ra + rb;
        const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        // Spheres that overlap already count as a hit at once, without solving for a time.
        if (dd < r * r) {
            t = 0.0f;
            return true;
        }
        const float v[3] = {mb[0] - ma[0], mb[1] - ma[1], mb[2] - ma[2]};
        const float vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        // Without relative motion there is nothing to divide by, and spheres that exactly touch at
        // the start are no hit.
        if (!(vv > 0.0f) || dd <= r * r) {
            return false;
        }
        const float e = d[0] * v[0] + d[1] * v[1] + d[2] * v[2];
        // A quarter of the usual discriminant, since e is half the linear coefficient; below zero
        // the paths never come within r of each other.
        const float disc = e * e - (dd - r * r) * vv;
        if (disc < 0.0f) {
            return false;
        }
        const float root = std::sqrt(disc);
        // The smaller root is the moment of entry. Spheres moving apart give two negative roots
        // and fail the range test, as does a contact later than this step.
        t = std::min((-e + root) / vv, (-e - root) / vv);
        return t >= 0.0f && t <= 1.0f;
    }
    // The order matters: shots are refilled, moved, the spheres placed, and only then swept, since
    // the sweeps need each shot's step and the current centres.
    void frame() {
        const float dt = kFrame;
        for (std::uint32_t n = 0; n < kShots; ++n) {
            Shot& s = shots[n];
            const Start& start = starts[n];
            s.p[0] = start.position.getX();
            s.p[1] = start.position.getY();
            s.p[2] = start.position.getZ();
            s.v[0] = start.velocity.getX();
            s.v[1] = start.velocity.getY();
            s.v[2] = start.velocity.getZ();
            s.age = 0.0f;
            s.kind = start.kind;
        }
        for (Shot& s : shots) {
            s.age += dt;
            std::copy(s.p, s.p + 3, s.prev);
            if (s.kind == 3) {
                // Gravity acts before the move: a lob fired at 12 has 12 - 30 / 60 = 11.5 when its
                // position is stepped.
                s.v[1] = std::max(-80.0f, s.v[1] - dt * kGravity);
            } else if (s.kind == 1) {
                // Only an enemy nearer than 1000 can become the target; with none the shot steers
                // straight along z.
                float best = 1000.0f;
                float aim[3] = {0.0f, 0.0f, 0.0f};
                bool found = false;
                for (const auto& body : bodies) {
                    const float d[3] = {body[0][0] - s.p[0], body[0][1] - s.p[1], body[0][2] - s.p[2]};
                    const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                    if (l < best) {
                        best = l;
                        std::copy(body[0], body[0] + 3, aim);
                        found = true;
                    }
                }
                float nrm[3] = {0.0f, 0.0f, 1.0f};
                // The distance is the divisor, so a shot exactly on its target keeps the default
                // direction.
                if (found && best > 0.0f) {
                    for (int i = 0; i < 3; ++i) {
                        nrm[i] = (aim[i] - s.p[i]) / best;
                    }
                }
                // The share of the velocity replaced in this frame, 2 / 60 or about 0.033. The
                // clamp keeps a long step from overshooting the wanted direction.
                const float k = std::clamp(dt * kTurnRate, 0.0f, 1.0f);
                for (int i = 0; i < 3; ++i) {
                    s.v[i] = s.v[i] * (1.0f - k) + nrm[i] * (40.0f * 1.175f * k);
                }
            }
            for (int i = 0; i < 3; ++i) {
                s.p[i] += s.v[i] * dt;
            }
        }
        for (std::uint32_t e = 0; e < kEnemies; ++e) {
            for (std::uint32_t k = 0; k < kSpheres; ++k) {
                Sphere& c = spheres[e][k];
                std::copy(c.c, c.c + 3, c.prev);
                std::copy(bodies[e][k], bodies[e][k] + 3, c.c);
            }
        }
        for (Sphere& p : party) {
            std::copy(p.c, p.c + 3, p.prev);
        }
        // Cleared each frame, so the count printSummary checks is that of the latest frame.
        hits = 0;
        const float still[3] = {0.0f, 0.0f, 0.0f};
        for (const Shot& s : shots) {
            const float m[3] = {s.p[0] - s.prev[0], s.p[1] - s.prev[1], s.p[2] - s.prev[2]};
            float t = 0.0f;
            if (s.kind < 2) {
                // No early exit on a hit: each player's shot is tested against all 144 spheres,
                // 384 * 144 = 55,296 sweeps a frame, while the enemies' shots add 384 * 4 = 1,536.
                for (const auto& body : spheres) {
                    for (const Sphere& c : body) {
                        hits += sweep(s.p, 0.5f, m, c.c, 1.0f, still, t) ? 1u : 0u;
                    }
                }
            } else {
                for (const Sphere& c : party) {
                    hits += sweep(s.p, 0.5f, m, c.c, 1.0f, still, t) ? 1u : 0u;
                }
            }
        }
        // The sight: one sphere swept ahead of the player.
        const float from[3] = {0.0f, 0.0f, 0.0f};
        const float ahead[3] = {0.0f, 0.0f, 90.0f};
        for (const auto& body : spheres) {
            for (const Sphere& c : body) {
                float t = 0.0f;
                hits += sweep(from, 0.5f, ahead, c.c, 1.0f, still, t) ? 1u : 0u;
            }
        }
    }

    Start starts[kShots];
    Shot shots[kShots];
    float bodies[kEnemies][kSpheres][3];
    Sphere spheres[kEnemies][kSpheres];
    Sphere party[kParty];
    std::uint32_t hits = 0;
};

Arena& arena() {
    // Built on the first call, so after main has set up the sink and the app, and destroyed before
    // them at exit. The benchmark and the summary share this one arena.
    static Arena a;
    return a;
}

Plain& plain() {
    // Static storage starts zeroed, which matters to the first frame: it copies the sphere centres
    // to prev before it has placed any.
    static Plain p;
    return p;
}

void BM_UpdateCombat768(benchmark::State& state) {
    // Fetched outside the loop, so building the arena is not timed.
    Arena& a = arena();
    for (auto _ : state) {
        a.frame();
        benchmark::DoNotOptimize(a.game().shots[0].position);
    }
}

void BM_PlainCombatLoop(benchmark::State& state) {
    Plain& p = plain();
    for (auto _ : state) {
        p.frame();
        benchmark::DoNotOptimize(p.hits);
    }
}

// Without arguments the median is filed under an empty args string, which is how printSummary asks
// for it.
BENCHMARK(BM_UpdateCombat768)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainCombatLoop)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    constexpr std::uint32_t kRounds = 15;
    constexpr std::uint32_t kFramesPerRound = 40;
    Arena& a = arena();
    Plain& p = plain();
    // One frame of each side before the check, so that it has a result to judge even when the
    // command line selected no benchmark.
    a.frame();
    p.frame();
    if (!a.allFlying() || p.hits != 0) {
        std::printf("A shot hit or ended: the frames do not sweep the full pool\n");
        return;
    }
    const ZizuzBench::PairedRounds paired =
        ZizuzBench::pairedRounds(kRounds, kFramesPerRound, [&] { a.frame(); }, [&] { p.frame(); });
    // The ratio is the median of the rounds' ratios, not the quotient of the two medians printed
    // beside it. Rounds of 10 / 5, 30 / 10 and 12 / 8 give ratios 2, 3 and 1.5, so 2, where the
    // medians would give 12 / 8 = 1.5.
    std::printf("\nMedian: updateCombat with 768 shots %.2f us, plain loop %.2f us, ratio %.2f (goal at most 2), in "
                "%u rounds of %u frames each, the two back to back\n",
                paired.measured.median / 1000.0, paired.baseline.median / 1000.0, paired.ratio, kRounds,
                kFramesPerRound);
    std::printf("  quickest rounds: updateCombat %.2f us, plain %.2f us, ratio %.2f\n",
                paired.measured.quickest / 1000.0, paired.baseline.quickest / 1000.0,
                paired.measured.quickest / paired.baseline.quickest);
    const double combat = reporter.nanoseconds("BM_UpdateCombat768", "");
    const double loop = reporter.nanoseconds("BM_PlainCombatLoop", "");
    // nanoseconds gives 0 for a benchmark that did not run, so a filtered run leaves this line out
    // instead of dividing by zero.
    if (combat > 0.0 && loop > 0.0) {
        std::printf("Separate benchmarks' medians: updateCombat %.2f us, plain %.2f us, ratio %.2f\n", combat / 1000.0,
                    loop / 1000.0, combat / loop);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Static because its address is handed to setTTYCallback and must stay valid beyond this
    // scope.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    // Constructed before runWithMedians, hence before the first call of arena builds the game.
    static KX3App app;
    return ZizuzBench::runWithMedians(argc, argv, &printSummary,
                                      "Measured: MG16::updateCombat with 768 flying shots (half the player's, straight "
                                      "and homing; half the enemies', straight and lobbed), 48 enemies of 3 spheres "
                                      "and a party of four, against a plain loop doing the same moves and sweeps.\n\n");
}
