// What a giant-robot partner brings: the compact panel (portrait, stat bonus
// and the names of its two arts) and the wide one (the arts' icons, names,
// EP costs and help texts). Both draw with the texture their owner hands
// them; the party menu shows them over its cards, the battle interface keeps
// a wide one of its own for the acting unit's partner.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/ui_item.h"

namespace Zizuz::PRendering {
class PTexture2D;
}
class UIItem_Text;

namespace VardanPartner {

// The name a partner row's stat index gives (0 and above 7: empty).
const char* statName(std::uint16_t index);
// The bonus line of a partner row: "HP+100", "HP+100/STR+20", or empty when
// the first stat is not 1-7 or its bonus is 0.
std::string bonusLine(const std::int16_t values[8]);

}  // namespace VardanPartner

class VardanPartnerInfo : public UIItem {
public:
    VardanPartnerInfo() = default;
    ~VardanPartnerInfo() override;
    // Partner -1 and the texts deleted.
    void clearTexts();
    // The three size-28 texts (bonus, first art, second art).
    void createTexts();
    void renderWith(Zizuz::PRendering::PTexture2D* texture);

    std::int16_t partner = -1;
    UIItem_Text* texts[3] = {};
};

class VardanPartnerInfoBattle : public UIItem {
public:
    VardanPartnerInfoBattle() = default;
    ~VardanPartnerInfoBattle() override;
    void clearTexts();
    // The two names (size 38) and the two help texts (size 32).
    void createTexts();
    // Nothing when the partner is the shown one; 0xFFFF clears the texts.
    void setPartner(std::uint16_t id);
    void renderWith(Zizuz::PRendering::PTexture2D* texture);

    std::uint16_t partner = 0xFFFF;
    UIItem_Text* texts[4] = {};
};
