// Decoding of the sound command ring by a table of argument layouts.
#include "tests/support/sound_command_reader.h"

#include <cstring>

#include "framework/sound/sound.h"
#include "framework/sound/sound_base.h"

namespace {

// h hash, s string, b byte, i/u 32-bit integer, q 64-bit, f float, v four
// floats, S source record.
const char* const kLayouts[FSoundBase::kCommandCount] = {
    "hs", "hsbifffffiSubf", "sfu", "fi", "sff", "sffi", "hsuifffu", "fu", "ffu", "", "", "f", "uf", "uff", "ff",
    "vvf", "qv", "ffffffffffffffff", "", "su",
};

// A cursor over the ring with its own position, started at the ring's read position, so that
// reading leaves the queue as it was. It keeps a reference, so the ring must outlive it.
class Reader {
public:
    explicit Reader(const SoundCommandRing& ring) : m_ring(ring), m_position(ring.readPosition) {}

    std::uint8_t byte() {
        const std::uint8_t value = m_ring.bytes[m_position];
        // Wraps after each byte, so a value may straddle the ring's end: with a capacity of 16,
        // position 15 is followed by 0.
        m_position = (m_position + 1) % m_ring.capacity;
        return value;
    }
    std::uint32_t u32() {
        std::uint32_t value = 0;
        for (int n = 0; n < 4; ++n) {
            // The lowest byte comes first: 1, 2, 0, 0 gives 513.
            value |= std::uint32_t{byte()} << (8 * n);
        }
        return value;
    }
    float f32() {
        const std::uint32_t bits = u32();
        float value = 0.0f;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    std::string text() {
        std::string value;
        // The terminating zero is consumed but not stored, which leaves the cursor on the next
        // field.
        for (char c = static_cast<char>(byte()); c != '\0'; c = static_cast<char>(byte())) {
            value.push_back(c);
        }
        return value;
    }
    void seek(std::uint32_t position) { m_position = position % m_ring.capacity; }
    std::uint32_t position() const { return m_position; }

private:
    const SoundCommandRing& m_ring;
    std::uint32_t m_position;
};

}  // namespace

// Walks the queued bytes command by command: an 8-byte header of size and code, then the arguments
// its layout names.
std::vector<QueuedSoundCommand> queuedSoundCommands(const FSoundBase& sound) {
    const SoundCommandRing& ring = sound.getCommandRing();
    std::vector<QueuedSoundCommand> commands;
    if (ring.bytes == nullptr) {
        return commands;
    }
    Reader reader(ring);
    for (std::uint32_t consumed = 0; consumed + 8 <= ring.count;) {
        const std::uint32_t start = reader.position();
        QueuedSoundCommand command;
        command.size = reader.u32();
        command.code = reader.u32();
        // A code outside the table gets an empty layout, so it is still listed with its code and
        // size but without arguments.
        const char* layout = command.code < FSoundBase::kCommandCount ? kLayouts[command.code] : "";
        for (const char* field = layout; *field != '\0'; ++field) {
            switch (*field) {
            case 'h':
                // Read only to move the cursor past the hash.
                reader.u32();
                break;
            case 's':
                command.name = reader.text();
                break;
            case 'b':
                command.values.push_back(reader.byte());
                break;
            case 'i':
                // The signed cast keeps negative arguments: 0xFFFFFFFF becomes -1 here, but
                // 4294967295 under 'u'.
                command.values.push_back(static_cast<std::int32_t>(reader.u32()));
                break;
            case 'u':
                command.values.push_back(reader.u32());
                break;
            case 'q': {
                // The low half is read in a statement of its own, since the order of two reads
                // within one expression is not fixed. As a double the value is exact only up to
                // 2^53.
                const std::uint64_t low = reader.u32();
                command.values.push_back(static_cast<double>(low | (std::uint64_t{reader.u32()} << 32)));
                break;
            }
            case 'f':
                command.values.push_back(reader.f32());
                break;
            case 'v':
                for (int n = 0; n < 4; ++n) {
                    command.values.push_back(reader.f32());
                }
                break;
            case 'S': {
                command.values.push_back(reader.u32());
                const std::uint32_t points = reader.u32();
                command.values.push_back(points);
                // Four floats a point, then radius, transform and volume: 2 points make 26 floats.
                for (std::uint32_t n = 0; n < points * 4 + 1 + 16 + 1; ++n) {
                    command.values.push_back(reader.f32());
                }
                const std::uint64_t low = reader.u32();
                command.values.push_back(static_cast<double>(low | (std::uint64_t{reader.u32()} << 32)));
                command.values.push_back(reader.u32());
                break;
            }
            default:
                break;
            }
        }
        // The next command is found from the stored size, header included, not from where decoding
        // stopped, so bytes the layout does not cover are skipped.
        reader.seek(start + command.size);
        consumed += command.size;
        // A size below the header's own 8 bytes cannot lead to a next command, and zero would
        // repeat this one forever; the walk ends and the entry is dropped.
        if (command.size < 8) {
            break;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

// Decodes the whole queue, then moves the matching commands out in queue order.
std::vector<QueuedSoundCommand> queuedSoundCommands(const FSoundBase& sound, std::uint32_t code) {
    std::vector<QueuedSoundCommand> all = queuedSoundCommands(sound);
    std::vector<QueuedSoundCommand> chosen;
    for (QueuedSoundCommand& command : all) {
        if (command.code == code) {
            chosen.push_back(std::move(command));
        }
    }
    return chosen;
}

// Collects the ids first and advances afterwards, because advancing drains the queue being read.
std::vector<int> takePlayedSoundEffects(FSound& sound, float seconds) {
    std::vector<int> ids;
    for (const QueuedSoundCommand& command : queuedSoundCommands(sound, FSoundBase::kPlaySe)) {
        // The last "/se" counts, so "a/set/se045.x" gives 45.
        const std::size_t at = command.name.rfind("/se");
        ids.push_back(at != std::string::npos ? std::stoi(command.name.substr(at + 3)) : -1);
    }
    sound.advanceLockStep(seconds, nullptr);
    return ids;
}
