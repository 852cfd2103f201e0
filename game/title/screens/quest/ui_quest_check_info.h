// The quest board's detail panel: the quest's name, description, reward and
// status beside the lines of its step text, drawn at the panel's place.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/tables/quest_tables.h"
#include "game/tables/table_string.h"
#include "game/ui/ui_item.h"

class UIItem_QuestCheckInfo : public UIItem {
public:
    UIItem_QuestCheckInfo() = default;
    ~UIItem_QuestCheckInfo() override = default;
    bool update(float dt) override { return UIItem::update(dt); }
    void render() override;

    const QuestTable::QuestTitleData* quest = nullptr;
    const QuestTable::QuestTextData* step = nullptr;
    // The quest's state bits (2, 4, 8 taken).
    std::uint8_t state = 0;
    const Zizuz::PArray<TableString>* lines = nullptr;
};
