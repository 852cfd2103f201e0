// The card widgets on the null device with their draw calls recorded: the
// face's numbers by card kind, live values and tints; the face's layers in
// each layout (nothing for the blank card or alpha 0, only the back in
// layout 4, the large card's text panel, the trait icons, the special
// frames, the turned guard); the card object's display copies; and the
// model view's picture sprite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "game/minigames/card/mg08_card_data.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_num.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using UIDraw::Call;
using Texture = Zizuz::PRendering::PTexture2D;

constexpr float kFrame = 1.0f / 30.0f;
constexpr float kCardAtlas = 4096.0f;
constexpr float kGameAtlas = 2048.0f;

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

float bitsOf(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

class Mg08WidgetTest : public UITest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_cardAtlas = UITest::sizedTexture(4096, 4096);
        m_gameAtlas = UITest::sizedTexture(2048, 2048);
    }
    // A face of the layout at (x, y) showing the card, updated once.
    std::unique_ptr<UIItem_Mg08_CardStatus> face(Mg08CardLayout layout, const Mg08CardData* card, float x = 960.0f,
                                                 float y = 540.0f) {
        auto status = std::make_unique<UIItem_Mg08_CardStatus>();
        status->showCard(card != nullptr ? card->id : 0, card);
        status->setup(layout, m_cardAtlas.get(), m_gameAtlas.get());
        status->moveTo(x, y, 0.0f, 0);
        (void)status->update(kFrame);
        return status;
    }
    std::vector<Call> drawn(UIItem_Mg08_CardStatus& status) {
        m_recorder.calls.clear();
        status.render();
        std::vector<Call> quads;
        for (const Call& call : m_recorder.calls) {
            if (call.kind == Call::kTexture || call.kind == Call::kText) {
                quads.push_back(call);
            }
        }
        return quads;
    }
    // The quad showing the texel rectangle's top-left corner, or null.
    static const Call* quadAt(const std::vector<Call>& calls, const Texture* texture, float u, float v, float size) {
        for (const Call& call : calls) {
            if (call.kind == Call::kTexture && call.texture == texture && std::fabs(call.u0 * size - u) < 0.01f &&
                std::fabs(call.v0 * size - v) < 0.01f) {
                return &call;
            }
        }
        return nullptr;
    }
    const Call* cardQuad(const std::vector<Call>& calls, float u, float v) const {
        return quadAt(calls, m_cardAtlas.get(), u, v, kCardAtlas);
    }
    const Call* gameQuad(const std::vector<Call>& calls, float u, float v) const {
        return quadAt(calls, m_gameAtlas.get(), u, v, kGameAtlas);
    }
    static std::vector<std::string> texts(const std::vector<Call>& calls) {
        std::vector<std::string> out;
        for (const Call& call : calls) {
            if (call.kind == Call::kText) {
                out.push_back(call.text);
            }
        }
        return out;
    }
    static float alphaOf(const UIItem_Num* number) { return number->getColorValue().current.getW(); }

    std::unique_ptr<Texture> m_cardAtlas;
    std::unique_ptr<Texture> m_gameAtlas;
};

TEST_F(Mg08WidgetTest, TheNumbersFollowTheCardsKindAndLiveValues) {
    const auto unit = makeCard(5, Mg08CardKind::Unit, 2, 3, 4, 12);
    const auto spell = makeCard(30, Mg08CardKind::Spell, 1, 2, 0, 0);
    auto leader = makeCard(34, Mg08CardKind::Leader, 5, 0, 1, 20);
    leader->startMana = 3;
    const auto blank = makeCard(99, Mg08CardKind::Unit, 0, 0, 0, 0);

    // Nothing shows without a card, for the blank card or at alpha 0.
    for (const Mg08CardData* none : {static_cast<const Mg08CardData*>(nullptr), static_cast<const Mg08CardData*>(blank.get())}) {
        auto status = face(Mg08CardLayout::Cell, none);
        EXPECT_EQ(alphaOf(status->costNumber), 0.0f);
        EXPECT_EQ(alphaOf(status->hpNumber), 0.0f);
        EXPECT_TRUE(drawn(*status).empty());
    }
    {
        auto status = face(Mg08CardLayout::Cell, unit.get());
        status->fadeTo(0.0f, 0.0f, 0);
        (void)status->update(kFrame);
        EXPECT_EQ(alphaOf(status->costNumber), 0.0f);
        EXPECT_TRUE(drawn(*status).empty()) << "alpha 0 draws nothing, not even the highlight";
    }
    // A spell shows its cost only.
    {
        auto status = face(Mg08CardLayout::Hand, spell.get());
        EXPECT_EQ(alphaOf(status->costNumber), 1.0f);
        EXPECT_EQ(alphaOf(status->attackNumber), 0.0f);
        EXPECT_EQ(alphaOf(status->hpNumber), 0.0f);
        EXPECT_STREQ(status->costNumber->shownText, "  2");
    }
    // A leader shows its starting mana, unless its cost was changed.
    {
        auto status = face(Mg08CardLayout::Large, leader.get());
        EXPECT_STREQ(status->costNumber->shownText, "  3");
        EXPECT_EQ(alphaOf(status->hpNumber), 1.0f);
        status->costChanged = 1;
        status->liveCost = 1;
        (void)status->update(kFrame);
        EXPECT_STREQ(status->costNumber->shownText, "  1");
        const auto tint = status->costNumber->getColorValue().current;
        EXPECT_FLOAT_EQ(tint.getX(), 0.45f);
        EXPECT_FLOAT_EQ(tint.getZ(), 0.99f);
    }
    // Live values: 9 sits in place, 10 moves right by 10 x the world scale;
    // raised values are green, an unlit card grey.
    {
        auto status = face(Mg08CardLayout::Cell, unit.get());
        status->liveValues = 1;
        status->liveHp = 9;
        status->liveAttack = 10;
        status->hpRaised = 1;
        (void)status->update(kFrame);
        EXPECT_STREQ(status->hpNumber->shownText, "  9");
        EXPECT_STREQ(status->attackNumber->shownText, " 10");
        EXPECT_EQ(status->hpNumber->getOffsetValue().current.getX(), 0.0f);
        EXPECT_FLOAT_EQ(status->attackNumber->getOffsetValue().current.getX(), 10.0f * 0.7095f);
        const auto hpTint = status->hpNumber->getColorValue().current;
        EXPECT_EQ(hpTint.getX(), 0.0f);
        EXPECT_EQ(hpTint.getY(), 1.0f);
        EXPECT_EQ(status->attackNumber->getColorValue().current.getX(), 1.0f);
        status->lit = 0;
        (void)status->update(kFrame);
        EXPECT_FLOAT_EQ(status->hpNumber->getColorValue().current.getY(), 0.6f);
        EXPECT_FLOAT_EQ(status->costNumber->getColorValue().current.getX(), 0.6f);
    }
    // The numbers' places and scales by layout, the scales as stored.
    const struct {
        Mg08CardLayout layout;
        float costX, costY, scale;
    } places[] = {{Mg08CardLayout::Small, 32.0f, -45.8f, bitsOf(0x3EEDC5D5u)},
                  {Mg08CardLayout::Large, 127.3f, -185.4f, 1.1f},
                  {Mg08CardLayout::MenuLeader, 90.0f, -126.5f, bitsOf(0x3F80FDF4u)},
                  {Mg08CardLayout::Back, 50.5f, -72.0f, 0.83f}};
    for (const auto& p : places) {
        auto status = face(p.layout, unit.get(), 0.0f, 0.0f);
        EXPECT_EQ(status->costNumber->getPosition().getX(), p.costX);
        EXPECT_EQ(status->costNumber->getPosition().getY(), p.costY);
        EXPECT_EQ(status->hpNumber->getScaleValue().current.getX(), p.scale);
    }
}

TEST_F(Mg08WidgetTest, TheFaceDrawsItsLayersByLayoutAndCard) {
    auto unit = makeCard(5, Mg08CardKind::Unit, 2, 3, 4, 12);
    // Layout 4: the back, whatever the card.
    {
        auto status = face(Mg08CardLayout::Back, unit.get());
        const auto calls = drawn(*status);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NE(gameQuad(calls, 200.0f, 1576.0f), nullptr);
        EXPECT_FLOAT_EQ(calls[0].right, 69.0f);
    }
    // A cell: half-sizes k x w first, then the scale, in single precision.
    {
        auto status = face(Mg08CardLayout::Cell, unit.get());
        status->scaleTo(1.3f, 1.3f, 0.0f, 0);
        (void)status->update(kFrame);
        const auto calls = drawn(*status);
        const Call* base = cardQuad(calls, 2040.0f + 340.0f * 2.0f, 2056.0f);
        ASSERT_NE(base, nullptr);
        const float kw = 0.16125f * 340.0f;
        EXPECT_EQ(base->right, kw * 1.3f);
        EXPECT_NE(cardQuad(calls, 340.0f * 5.0f, 0.0f), nullptr) << "the art of card 5";
        EXPECT_NE(cardQuad(calls, 2356.0f, 3728.0f), nullptr) << "the plate of element 2";
        EXPECT_NE(cardQuad(calls, 2884.0f + 76.0f * 2.0f, 2660.0f), nullptr) << "a unit's element icon";
    }
    // The large card's text panel: a spell shows its name and spell text
    // only; skill kind 5 moves the passive text down by a further 36.
    {
        auto spell = makeCard(30, Mg08CardKind::Spell, 1, 2, 0, 0);
        spell->name.assign("Frost");
        spell->spellText.assign("Freezes.");
        spell->skillName.assign("never");
        spell->passiveText.assign("never");
        auto status = face(Mg08CardLayout::Large, spell.get());
        status->showDetails = 1;
        const auto calls = drawn(*status);
        EXPECT_EQ(texts(calls), (std::vector<std::string>{"Frost", "Freezes."}));
        EXPECT_NE(cardQuad(calls, 1376.0f, 2170.0f), nullptr);
        EXPECT_NE(cardQuad(calls, 2936.0f, 2576.0f), nullptr) << "the spell label";
        EXPECT_EQ(cardQuad(calls, 3280.0f, 2660.0f), nullptr) << "a spell has no hp badge";
    }
    for (const std::uint16_t skill : {1, 5}) {
        unit->skillKind = skill;
        unit->skillName.assign("Skill");
        unit->skillText.assign("Does.");
        unit->passiveText.assign("Passive");
        auto status = face(Mg08CardLayout::Large, unit.get());
        status->showDetails = 1;
        const auto calls = drawn(*status);
        float passiveY = 0.0f;
        for (const Call& call : calls) {
            passiveY = call.kind == Call::kText && call.text == "Passive" ? call.y : passiveY;
        }
        EXPECT_FLOAT_EQ(passiveY, 540.0f - 63.0f + (skill == 5 ? 144.0f : 108.0f)) << skill;
    }
    // Haste without reach takes the reach icon's place; with it, below.
    for (const std::int16_t range : {0, 2}) {
        unit->haste = 2;
        unit->range = range;
        auto status = face(Mg08CardLayout::CollectionItem, unit.get());
        const auto calls = drawn(*status);
        const Call* haste = cardQuad(calls, 2731.0f, 2659.0f);
        ASSERT_NE(haste, nullptr);
        EXPECT_EQ(cardQuad(calls, 2807.0f, 2659.0f) != nullptr, range == 2);
        EXPECT_FLOAT_EQ(haste->y, 540.0f - 75.0f + (range == 2 ? 40.0672f : 0.0f)) << range;
        EXPECT_EQ(texts(calls), (std::vector<std::string>{"0"})) << "the owned count";
    }
    // The special frame cards: the first frame cell and, for element 5,
    // the alternative plate and label; other element-5 cards keep theirs.
    {
        auto special = makeCard(34, Mg08CardKind::Leader, 5, 0, 1, 20);
        auto status = face(Mg08CardLayout::Large, special.get());
        const auto calls = drawn(*status);
        EXPECT_NE(cardQuad(calls, 0.0f, 2056.0f), nullptr);
        EXPECT_NE(cardQuad(calls, 2630.0f, 3804.0f), nullptr);
        EXPECT_NE(cardQuad(calls, 2228.0f, 3644.0f), nullptr);
        auto plain = makeCard(33, Mg08CardKind::Leader, 5, 0, 1, 20);
        auto other = face(Mg08CardLayout::Large, plain.get());
        const auto plainCalls = drawn(*other);
        EXPECT_NE(cardQuad(plainCalls, 2356.0f, 3804.0f), nullptr);
        EXPECT_NE(cardQuad(plainCalls, 2018.0f, 3644.0f), nullptr);
        EXPECT_EQ(cardQuad(plainCalls, 0.0f, 2056.0f), nullptr);
    }
    // The guard overlay: turned by half a turn on the opponent's side, and
    // only on a cell with live values.
    for (const auto layout : {Mg08CardLayout::Cell, Mg08CardLayout::Hand}) {
        for (const std::uint8_t faceUp : {0, 1}) {
            auto status = face(layout, unit.get());
            status->liveValues = 1;
            status->guarded = 1;
            status->faceUp = faceUp;
            const auto calls = drawn(*status);
            const Call* guard = gameQuad(calls, 1617.0f, 1503.0f);
            if (layout != Mg08CardLayout::Cell) {
                EXPECT_EQ(guard, nullptr);
                continue;
            }
            ASSERT_NE(guard, nullptr);
            EXPECT_FLOAT_EQ(guard->angle, faceUp != 0 ? 0.0f : 3.14159265f);
        }
    }
    // A frozen cell's badge with its count, and a dimmed skill icon.
    {
        unit->skillKind = 3;
        auto status = face(Mg08CardLayout::Cell, unit.get());
        status->liveValues = 1;
        status->frozenTurns = 2;
        status->skillReady = 0;
        const auto calls = drawn(*status);
        EXPECT_NE(gameQuad(calls, 432.0f, 1319.0f), nullptr);
        EXPECT_EQ(texts(calls), (std::vector<std::string>{"2"}));
        const Call* icon = cardQuad(calls, 3613.0f, 2572.0f);
        ASSERT_NE(icon, nullptr);
        EXPECT_FLOAT_EQ(icon->colour[0], 0.4f);
    }
}

TEST_F(Mg08WidgetTest, CardObjectsKeepTheirFacesInStep) {
    auto unit = makeCard(5, Mg08CardKind::Unit, 2, 3, 4, 12);
    auto blank = makeCard(99, Mg08CardKind::Unit, 0, 0, 0, 0);
    // Without a face: updates report true, nothing draws, and hp 0 still
    // discards the card.
    {
        UIItem_Mg08_Card bare;
        EXPECT_TRUE(bare.update(kFrame));
        m_recorder.calls.clear();
        bare.render();
        EXPECT_TRUE(m_recorder.calls.empty());
        bare.location = Mg08Location::InHand;
        bare.hp = 0;
        bare.refreshHp();
        EXPECT_EQ(bare.location, Mg08Location::Discarded);
    }
    UIItem_Mg08_Card card;
    card.createStatus(Mg08CardLayout::Cell, nullptr, 5, m_cardAtlas.get(), m_gameAtlas.get(), unit.get());
    ASSERT_NE(card.status, nullptr);
    EXPECT_EQ(card.status->getParent(), &card);
    card.data = unit.get();
    card.status->liveValues = 1;
    card.attack = 120;
    card.hp = -3;
    card.bonuses.neighbourAttack = 2;
    card.refreshAttack();
    card.refreshHp();
    EXPECT_EQ(card.attack, 99);
    EXPECT_EQ(card.status->liveAttack, 99);
    EXPECT_EQ(card.status->attackRaised, 1);
    EXPECT_EQ(card.hp, 0);
    EXPECT_EQ(card.status->hpRaised, 0) << "no hp counter set";
    EXPECT_EQ(card.location, Mg08Location::Discarded);
    // The update copies the marks to the face.
    card.guarded = 1;
    card.shown = 1;
    card.skillReady = 0;
    EXPECT_TRUE(card.update(kFrame));
    EXPECT_EQ(card.status->guarded, 1);
    EXPECT_EQ(card.status->highlight, 1);
    EXPECT_EQ(card.status->skillReady, 0);
    // Reset onto the blank card: every rule value and mark cleared.
    card.barrier = 1;
    card.frozenTurns = 2;
    card.bonuses.rowAuraHp = 1;
    card.resetToCard(blank.get());
    EXPECT_EQ(card.cardId, 99);
    EXPECT_EQ(card.status->card, blank.get());
    EXPECT_EQ(card.status->cardId, 99);
    EXPECT_EQ(card.frozenTurns, 0);
    EXPECT_EQ(card.bonuses.hpSum(), 0);
    EXPECT_FALSE(card.bonuses.anyAttack());
    EXPECT_EQ(card.status->barrier, 0);
    EXPECT_EQ(card.status->highlight, 0);
    EXPECT_EQ(card.skillReady, 1);
    EXPECT_EQ(card.location, Mg08Location::Discarded);

    // A panel holds one face of its layout.
    UIItem_Mg08_DeckInfo panel;
    panel.createStatus(nullptr, 5, m_cardAtlas.get(), m_gameAtlas.get(), unit.get());
    ASSERT_NE(panel.status, nullptr);
    EXPECT_EQ(panel.status->getLayout(), Mg08CardLayout::Small);
    panel.hide();
    EXPECT_FALSE(panel.update(kFrame));
}

TEST_F(Mg08WidgetTest, TheModelViewShowsTheCentreOfThePictureTheRightWayUp) {
    UIItem_Mg08_3DChar view;
    ASSERT_TRUE(attachModelView(&view));
    ASSERT_NE(view.imageSprite, nullptr);
    EXPECT_EQ(view.imageSprite->getParent(), &view);
    EXPECT_EQ(view.imageSprite->sprite->m_texture, white());
    const std::vector<float> v = UITest::spriteVertices(view.imageSprite->sprite);
    ASSERT_EQ(v.size(), 6u * 9u);
    float maxX = 0.0f;
    float maxY = 0.0f;
    for (std::size_t n = 0; n < 6; ++n) {
        const float* vertex = &v[n * 9];
        maxX = std::max(maxX, vertex[0]);
        maxY = std::max(maxY, vertex[1]);
        // The target holds its rows top first: the top row samples v 2/9,
        // the bottom row 7/9.
        EXPECT_FLOAT_EQ(vertex[4], vertex[1] == 0.0f ? 2.0f / 9.0f : 7.0f / 9.0f);
        EXPECT_FLOAT_EQ(vertex[3], vertex[0] == 0.0f ? 11.0f / 30.0f : 19.0f / 30.0f);
    }
    EXPECT_EQ(maxX, 512.0f);
    EXPECT_EQ(maxY, 600.0f);
}

}  // namespace
