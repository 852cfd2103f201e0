// The quest board's and the quest report's drawing: the textures they show
// while open, the board's detail panel widget, and their draw calls on the
// 1920 x 1080 screen. Installed into the quest manager with the title's
// objects.
#pragma once

#include "game/title/quest_mgr.h"
#include "game/title/screens/quest/ui_quest_check_info.h"

struct TextureEntry;

// The board's list and panel and the report's rows, badges and counters.

class QuestScreenDrawing : public QuestScreenView {
public:
    ~QuestScreenDrawing() override;
    void openBoard(const QuestBoard& board) override;
    void closeBoard() override;
    void renderBoard(const QuestBoard& board) override;
    void openReport(const QuestReport& report) override;
    void closeReport() override;
    void renderReport(const QuestReport& report) override;

    UIItem_QuestCheckInfo panel;
    TextureEntry* frame = nullptr;
    // Background, icon sheet and medal.
    TextureEntry* reportTextures[3] = {};

private:
    void drawRankTable(const QuestReport& report);
    void drawEntries(const QuestReport& report);
};

// The application's view of its quest screens (the title objects' maker).
QuestScreenView* makeQuestScreenDrawing();
