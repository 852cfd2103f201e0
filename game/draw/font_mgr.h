// The font store as start-up and shutdown use it: the code tables and slot
// count it is given, the font files it loaded by id, the current font, the
// shader and texture it draws with and its fixed pitch. Reading the glyphs
// and drawing text come with the 2D drawing subsystem.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class GenericShader;

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}
}  // namespace Zizuz

class FontMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kFontCapacity = 8;
    static constexpr std::uint32_t kPathCapacity = 128;

    FontMgr() = default;
    ~FontMgr() { release(); }
    FontMgr(const FontMgr&) = delete;
    FontMgr& operator=(const FontMgr&) = delete;

    // Keeps the two code-table paths and allocates the slot count; false
    // when already initialised or the slots cannot be had.
    bool init(const char* utf8ToSjis, const char* sjisToUtf8, std::uint32_t slotCount);
    // The new font's id, or -1 when the store is not initialised or full.
    std::int32_t loadFont(const char* path);
    // Ids that were never loaded are refused.
    bool selectFont(std::int32_t id);
    void setShader(GenericShader* shader) { m_shader = shader; }
    void setTexture(Zizuz::PRendering::PTexture2D* texture) { m_texture = texture; }
    // Full-width pitch in percent and the half-width one (-1: half of full).
    void setFixedPitch(std::int32_t fullWidth, std::int32_t halfWidth);
    // Frees the slots and forgets the fonts.
    void release();
    // Frees the fonts' cluster chain; the store keeps its slots.
    void releaseClusterChain() { m_clusterChainReleased = true; }

    bool isInitialized() const { return m_slots != nullptr; }
    std::uint32_t getSlotCount() const { return m_slotCount; }
    const char* getCodeTable(std::uint32_t n) const { return m_codeTables[n & 1]; }
    std::uint32_t getFontCount() const { return m_fontCount; }
    const char* getFontPath(std::int32_t id) const;
    std::int32_t getCurrentFont() const { return m_currentFont; }
    std::int32_t getFullWidthPitch() const { return m_fullPitch; }
    std::int32_t getHalfWidthPitch() const { return m_halfPitch; }
    GenericShader* getShader() const { return m_shader; }
    Zizuz::PRendering::PTexture2D* getTexture() const { return m_texture; }

private:
    char m_codeTables[2][kPathCapacity] = {};
    char m_fontPaths[kFontCapacity][kPathCapacity] = {};
    std::uint32_t m_fontCount = 0;
    std::int32_t m_currentFont = -1;
    std::uint32_t* m_slots = nullptr;
    std::uint32_t m_slotCount = 0;
    std::int32_t m_fullPitch = 100;
    std::int32_t m_halfPitch = 50;
    GenericShader* m_shader = nullptr;
    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
    bool m_clusterChainReleased = false;
};
