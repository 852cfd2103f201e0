// The name visual: one title card that shows a character's or a place's
// name cut from an image, loaded in the background, drawn in one of three
// animated layouts for a given time and then released.
#pragma once

#include <cstdint>

#include "game/tables/text_tables.h"

namespace Zizuz::PRendering {
class PTexture2D;
}
struct FAssetLoadRequest;

class NameVisual {
public:
    static constexpr std::uint32_t kNameLength = 25;
    static constexpr float kTail = 3.0f;
    enum State : std::uint8_t { kIdle, kLoadRequested, kLoading, kShowing, kReleasing };

    void init();
    // False while a card is in use or without a row of the name.
    bool open(std::int32_t x, std::int32_t y, const char* name, float duration);
    void update(float dt);
    void render();
    void release();

    // The row's columns: the card's width in the image, its layout and
    // whether layout 0 draws the extra line.
    std::int32_t width() const { return row != nullptr ? row->m_values[0] : 0; }
    std::int32_t layout() const { return row != nullptr ? row->m_values[1] : 0; }
    bool extraLine() const { return row != nullptr && row->m_values[2] == 1; }

    const NameVisTable::Record* row = nullptr;
    char name[kNameLength + 1] = {};
    FAssetLoadRequest* loadRequest = nullptr;
    std::uint32_t groupHash = 0;
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t state = kIdle;
    float time = 0.0f;
    float duration = 0.0f;
    float endTime = 0.0f;

private:
    void finish();
};
