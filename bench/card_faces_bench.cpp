// The card faces of a full board of the card match on the null device: the
// fourteen cells, two hands of ten (the player's faces up, the opponent's
// backs) and two piles of twenty backs, each face drawn by its widget,
// against the same quads as bare drawTexture calls (recorded once from the
// faces: their quads, and a quad for each digit of their numbers). Numbers above 9, tints, barriers and the frozen badge are on, so
// every layer of a cell draws. Prints the medians and their ratio (goal 1.3).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "bench/sprite_setup.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/minigames/card/mg08_card_data.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/minigames/card/ui_mg08_card_status.h"
#include "game/ui/ui_draw.h"

namespace {

using Texture = Zizuz::PRendering::PTexture2D;

constexpr float kFrame = 1.0f / 30.0f;

ZizuzBench::SpriteSetup& setup() {
    static ZizuzBench::SpriteSetup made;
    return made;
}

// An atlas of the size the faces address, without texels of its own (the
// null device draws it as any other).
std::unique_ptr<Texture> atlas(std::uint32_t size) {
    auto texture = std::make_unique<Texture>();
    texture->m_width = size;
    texture->m_height = size;
    return texture;
}

struct Board {
    std::unique_ptr<Texture> cardAtlas = atlas(4096);
    std::unique_ptr<Texture> gameAtlas = atlas(2048);
    std::vector<std::unique_ptr<Mg08CardData>> cards;
    std::vector<std::unique_ptr<UIItem_Mg08_CardStatus>> faces;

    Board() {
        for (std::int16_t id = 0; id < 14; ++id) {
            auto card = std::make_unique<Mg08CardData>();
            card->id = id;
            card->kind = static_cast<std::int16_t>(id % 5 == 4 ? Mg08CardKind::Spell : Mg08CardKind::Unit);
            card->element = static_cast<std::int16_t>(id % 6);
            card->cost = static_cast<std::int16_t>(id % 11);
            card->attack = static_cast<std::int16_t>(8 + id);
            card->hp = static_cast<std::int16_t>(10 + id);
            card->skillKind = static_cast<std::uint16_t>(1 + id);
            card->passiveKind = static_cast<std::uint16_t>(1 + id % 22);
            card->used = true;
            cards.push_back(std::move(card));
        }
        // The fourteen cells: live values, raised and cost tints, the
        // barrier, the frozen badge, the opponent's faces turned.
        for (std::uint32_t cell = 0; cell < 14; ++cell) {
            const Mg08CardData* card = cards[cell].get();
            UIItem_Mg08_CardStatus& face = add(Mg08CardLayout::Cell, card, 400.0f + 120.0f * static_cast<float>(cell % 7),
                                               cell < 7 ? 700.0f : 300.0f);
            face.liveValues = 1;
            face.liveHp = static_cast<std::int16_t>(card->hp + 2);
            face.liveAttack = static_cast<std::int16_t>(card->attack + 1);
            face.liveCost = card->cost;
            face.hpRaised = 1;
            face.costChanged = cell % 2 == 0 ? 1 : 0;
            face.barrier = 1;
            face.guarded = cell % 4 == 1 ? 1 : 0;
            face.frozenTurns = cell % 3 == 0 ? 2 : 0;
            face.faceUp = cell < 7 ? 1 : 0;
        }
        for (std::uint32_t n = 0; n < 10; ++n) {
            add(Mg08CardLayout::Hand, cards[n].get(), 300.0f + 134.0f * static_cast<float>(n), 980.0f);
            add(Mg08CardLayout::Back, cards[n].get(), 300.0f + 134.0f * static_cast<float>(n), 60.0f);
        }
        for (std::uint32_t n = 0; n < 40; ++n) {
            add(Mg08CardLayout::Back, cards[n % 14].get(), n < 20 ? 1750.0f : 170.0f,
                (n < 20 ? 800.0f : 200.0f) - static_cast<float>(n % 20));
        }
        for (auto& face : faces) {
            (void)face->update(kFrame);
        }
    }
    UIItem_Mg08_CardStatus& add(Mg08CardLayout layout, const Mg08CardData* card, float x, float y) {
        auto face = std::make_unique<UIItem_Mg08_CardStatus>();
        face->showCard(card->id, card);
        face->setup(layout, cardAtlas.get(), gameAtlas.get());
        face->moveTo(x, y, 0.0f, 0);
        faces.push_back(std::move(face));
        return *faces.back();
    }
    void render() {
        for (auto& face : faces) {
            face->render();
        }
    }
};

Board& board() {
    static Board made;
    return made;
}

// One quad of the bare frame: drawTexture's arguments.
struct Quad {
    Texture* texture;
    float x, y, left, top, right, bottom, u0, v0, u1, v1, angle;
    float colour[4];
};

// The board's quads as its faces drew them, once: the faces' own quads as
// they are, and each number's digits (one sprite mesh per number) as a
// quad per digit at the sprite's place and scale.
const std::vector<Quad>& recordedQuads() {
    static const std::vector<Quad> quads = [] {
        UIDraw::Recorder recorder;
        UIDraw::setRecorder(&recorder);
        Board& faces = board();
        setup().frame([&] { faces.render(); });
        UIDraw::setRecorder(nullptr);
        // Each number sprite's digit rectangles, from its last mesh upload
        // (six vertices of nine floats a digit; the unused ones degenerate).
        std::map<const CustomSprite*, std::vector<std::array<float, 8>>> digits;
        for (const UIDraw::Call& call : recorder.calls) {
            if (call.kind != UIDraw::Call::kMesh) {
                continue;
            }
            std::vector<std::array<float, 8>>& rects = digits[call.sprite];
            rects.clear();
            for (std::size_t v = 0; v + 6 * 9 <= call.vertices.size(); v += 6 * 9) {
                const float* a = &call.vertices[v];
                const float* c = &call.vertices[v + 2 * 9];
                if (a[0] == c[0] || a[1] == c[1] || a[3] == c[3]) {
                    continue;
                }
                rects.push_back({a[0], a[1], c[0], c[1], a[3], a[4], c[3], c[4]});
            }
        }
        std::vector<Quad> out;
        std::size_t numbers = 0;
        for (const UIDraw::Call& q : recorder.calls) {
            if (q.kind == UIDraw::Call::kTexture) {
                out.push_back({q.texture, q.x, q.y, q.left, q.top, q.right, q.bottom, q.u0, q.v0, q.u1, q.v1, q.angle,
                               {q.colour[0], q.colour[1], q.colour[2], q.colour[3]}});
            } else if (q.kind == UIDraw::Call::kSprite && q.sprite != nullptr) {
                ++numbers;
                for (const std::array<float, 8>& r : digits[q.sprite]) {
                    out.push_back({q.sprite->m_texture, q.x, q.y, r[0] * q.scale[0], r[1] * q.scale[1],
                                   r[2] * q.scale[0], r[3] * q.scale[1], r[4], r[5], r[6], r[7], q.angle,
                                   {q.colour[0], q.colour[1], q.colour[2], q.colour[3]}});
                }
            }
        }
        std::printf("The board draws %zu quads, %zu numbers among them\n", out.size(), numbers);
        return out;
    }();
    return quads;
}

void BM_CardFacesFrame(benchmark::State& state) {
    ZizuzBench::SpriteSetup& sprites = setup();
    if (!sprites.ok()) {
        state.SkipWithError("the sprite renderer did not start");
        return;
    }
    Board& faces = board();
    (void)recordedQuads();
    for (auto _ : state) {
        sprites.frame([&] { faces.render(); });
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(faces.faces.size()));
}

void BM_BareQuadsFrame(benchmark::State& state) {
    ZizuzBench::SpriteSetup& sprites = setup();
    if (!sprites.ok()) {
        state.SkipWithError("the sprite renderer did not start");
        return;
    }
    const std::vector<Quad>& quads = recordedQuads();
    for (auto _ : state) {
        sprites.frame([&] {
            for (const Quad& q : quads) {
                (void)drawTexture(q.texture, q.x, q.y, q.left, q.top, q.right, q.bottom, q.u0, q.v0, q.u1, q.v1,
                                  q.angle, q.colour, nullptr, 0);
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(quads.size()));
}

BENCHMARK(BM_CardFacesFrame)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareQuadsFrame)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double faces = reporter.nanoseconds("BM_CardFacesFrame", "");
    const double bare = reporter.nanoseconds("BM_BareQuadsFrame", "");
    std::printf("\nMedian frame: %zu card faces %.1f us, the same quads as bare drawTexture %.1f us, ratio %.2f "
                "(goal 1.3)\n",
                board().faces.size(), faces / 1000.0, bare / 1000.0, bare > 0.0 ? faces / bare : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    // The board is made while the recorder runs, so that its numbers' meshes
    // are seen.
    if (setup().ok()) {
        (void)recordedQuads();
    }
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
