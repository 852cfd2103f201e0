// What a player sees of the card faces on the Vulkan device (Mesa's
// software driver): the seven layouts side by side over stand-ins of the
// card and game atlases whose every 64-texel block is a flat colour of its
// own, with a unit, a spell, a leader and a special frame card, two-digit
// and raised numbers, a changed cost, and a cell with its barrier, the
// opponent's turned guard, a frozen badge and a dimmed skill icon, against
// a golden picture; the blank card and a faded face leave the screen as it
// was. The frame is written into the build folder to look at.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/minigames/card/mg08_card_data.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using Zizuz::PRendering::PTexture2D;

constexpr float kFrame = 1.0f / 30.0f;

// An atlas stand-in at a quarter of its size (the faces divide texels by
// the size it reports): each 64-texel block of the full atlas a colour.
std::vector<std::uint32_t> blockTexels(std::uint32_t size, std::uint32_t salt) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(size) * size);
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            std::uint32_t h = (x / 16) * 73856093u ^ (y / 16) * 19349663u ^ salt;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            const std::uint32_t r = 64 + (h & 0x7F);
            const std::uint32_t g = 64 + ((h >> 8) & 0x7F);
            const std::uint32_t b = 64 + ((h >> 16) & 0x7F);
            texels[static_cast<std::size_t>(y) * size + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return texels;
}

std::unique_ptr<Mg08CardData> makeCard(std::int16_t id, Mg08CardKind kind, std::int16_t element, std::int16_t cost,
                                       std::int16_t attack, std::int16_t hp) {
    auto card = std::make_unique<Mg08CardData>();
    card->id = id;
    card->kind = static_cast<std::int16_t>(kind);
    card->element = element;
    card->cost = cost;
    card->attack = attack;
    card->hp = hp;
    card->used = true;
    return card;
}

class Mg08FacesVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app = std::make_unique<KX3App>();
        m_app->setPlayTime(0.4);
        m_cardAtlas = makeTexture(1024, 1024, blockTexels(1024, 0x1234u));
        m_gameAtlas = makeTexture(512, 512, blockTexels(512, 0x9876u));
        ASSERT_NE(m_cardAtlas, nullptr);
        ASSERT_NE(m_gameAtlas, nullptr);
        m_cardAtlas->m_width = m_cardAtlas->m_height = 4096;
        m_gameAtlas->m_width = m_gameAtlas->m_height = 2048;
    }
    void TearDown() override {
        m_faces.clear();
        m_app.reset();
        SpriteVulkanFixture::TearDown();
    }
    UIItem_Mg08_CardStatus& add(Mg08CardLayout layout, const Mg08CardData* card, float x, float y) {
        auto face = std::make_unique<UIItem_Mg08_CardStatus>();
        face->showCard(card->id, card);
        face->setup(layout, m_cardAtlas, m_gameAtlas);
        face->moveTo(x, y, 0.0f, 0);
        m_faces.push_back(std::move(face));
        return *m_faces.back();
    }
    Image draw() {
        for (auto& face : m_faces) {
            (void)face->update(kFrame);
        }
        return drawFrame([&] {
            for (auto& face : m_faces) {
                face->render();
            }
        });
    }

    std::unique_ptr<KX3App> m_app;
    PTexture2D* m_cardAtlas = nullptr;
    PTexture2D* m_gameAtlas = nullptr;
    std::vector<std::unique_ptr<UIItem_Mg08_CardStatus>> m_faces;
};

TEST_F(Mg08FacesVulkan, TheSevenLayoutsMatchTheirGoldenPicture) {
    auto unit = makeCard(5, Mg08CardKind::Unit, 2, 3, 4, 12);
    unit->range = 2;
    unit->haste = 2;
    unit->skillKind = 3;
    auto spell = makeCard(30, Mg08CardKind::Spell, 1, 2, 0, 0);
    auto leader = makeCard(41, Mg08CardKind::Leader, 3, 0, 3, 25);
    leader->startMana = 3;
    auto special = makeCard(34, Mg08CardKind::Leader, 5, 0, 2, 20);
    special->startMana = 4;
    auto blank = makeCard(99, Mg08CardKind::Unit, 0, 0, 0, 0);

    add(Mg08CardLayout::CollectionItem, unit.get(), 180.0f, 300.0f).ownedCount = 2;
    add(Mg08CardLayout::Small, spell.get(), 380.0f, 260.0f);
    UIItem_Mg08_CardStatus& large = add(Mg08CardLayout::Large, special.get(), 640.0f, 560.0f);
    large.liveValues = 1;
    large.liveHp = 18;
    large.liveAttack = 11;
    large.attackRaised = 1;
    large.highlight = 1;
    UIItem_Mg08_CardStatus& cell = add(Mg08CardLayout::Cell, unit.get(), 1000.0f, 300.0f);
    cell.liveValues = 1;
    cell.liveHp = 15;
    cell.liveAttack = 4;
    cell.hpRaised = 1;
    cell.barrier = 1;
    cell.guarded = 1;
    cell.faceUp = 0;
    cell.frozenTurns = 2;
    cell.skillReady = 0;
    add(Mg08CardLayout::Back, unit.get(), 1200.0f, 300.0f);
    add(Mg08CardLayout::MenuLeader, leader.get(), 1460.0f, 560.0f);
    UIItem_Mg08_CardStatus& hand = add(Mg08CardLayout::Hand, unit.get(), 1760.0f, 300.0f);
    hand.costChanged = 1;
    hand.liveCost = 1;
    hand.lit = 0;
    // The blank card and a faded face draw nothing over the bottom band.
    add(Mg08CardLayout::Cell, blank.get(), 300.0f, 950.0f);
    add(Mg08CardLayout::Large, unit.get(), 1500.0f, 950.0f).fadeTo(0.0f, 0.0f, 0);

    const Image image = draw();
    writeFrame("mg08_card_faces", image);
    expectMatchesGolden("mg08_card_faces", image);
    const std::uint8_t* background = pixelAt(image, 10.0f, 1070.0f);
    for (const float x : {300.0f, 1500.0f}) {
        const std::uint8_t* at = pixelAt(image, x, 950.0f);
        EXPECT_TRUE(DrawTest::near(at, background[0], background[1], background[2], 2)) << x;
    }
}

}  // namespace
