// One row of the shardel result panel: the kind's icon, the amount gained
// ("%+6d") and the party's new total ("%6d").
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_Text;

class UIBtlResult_Shardel : public UIItem {
public:
    static constexpr std::int32_t kFirstIcon = 87;

    UIBtlResult_Shardel(UIItem* parent, std::uint32_t kind);
    ~UIBtlResult_Shardel() override;
    const char* getName() const override { return "UIBtlResult_Shardel"; }

    bool update(float dt) override;
    void render() override;

    std::int32_t iconId = kFirstIcon;
    std::int32_t gained = 0;
    std::uint32_t total = 0;
    UIItem_Text* gainedText = nullptr;
    UIItem_Text* totalText = nullptr;
};
