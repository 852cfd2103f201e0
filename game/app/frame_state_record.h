// The game's state of one frame as the replays check it: the frame driver's
// counters, play time, the input actions, fast-forward and auto mode, the
// fades and bars, the map names, the state word, the hashes of the flag and
// work areas and the loaded system groups. One list of values, written to
// either sink: a play session's state (by name) or a byte record folded with
// the name hash.
#pragma once

#include <cstdint>

class KX3App;

class FrameStateWriter {
public:
    virtual ~FrameStateWriter() = default;
    virtual void addU32(const char* name, std::uint32_t value) = 0;
    virtual void addFloat(const char* name, float value) = 0;
    virtual void addDouble(const char* name, double value) = 0;
    virtual void addBytes(const char* name, const void* bytes, std::uint32_t size) = 0;
};

// Every value of the frame's state, in a fixed order.
void writeFrameState(const KX3App& app, FrameStateWriter& writer);

// The values little-endian at their own widths, one after the other.
class FrameStateRecord : public FrameStateWriter {
public:
    static constexpr std::uint32_t kCapacity = 2048;

    void addU32(const char* name, std::uint32_t value) override;
    void addFloat(const char* name, float value) override;
    void addDouble(const char* name, double value) override;
    void addBytes(const char* name, const void* bytes, std::uint32_t size) override;

    const std::uint8_t* bytes() const { return m_bytes; }
    std::uint32_t size() const { return m_size; }
    // Set when a value did not fit; the value is dropped.
    bool overflowed() const { return m_overflowed; }
    // The name hash of the record.
    std::uint32_t fold() const;

private:
    std::uint8_t m_bytes[kCapacity] = {};
    std::uint32_t m_size = 0;
    bool m_overflowed = false;
};

// The name hash of the app's frame-state record.
std::uint32_t foldFrameState(const KX3App& app);
