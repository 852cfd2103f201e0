// The oskvar.bin reader and writer of the settings tool.
#include "src/tool/Tessaly/assign_file.h"

#include "platform/os/diagnostics.h"
#include "platform/ui/application.h"
#include "src/tool/Tessaly/settings_storage.h"
#include "src/tool/Tessaly/tool_state.h"

#include <cstring>
#include <vector>

namespace Tessaly {
namespace {

// Converts the settings state to and from a little-endian file image: an 8-byte header, then 26
// records that each hold a pad slot followed by key codes. Reading goes from readAssignFile
// through applyAssignBytes, which finishes its checks before it touches the state. Writing goes
// from writeAssignFile through assignFileBytes and always produces version 3, so settings read
// from an older file change format on the next save.
const std::uint8_t kMarker[4] = {'v', 'K', 's', 'O'};
constexpr int kRecordCount = 26;

std::uint16_t readU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void writeU16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint8_t lowByte(std::uint16_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

bool applyAssignBytes(const std::uint8_t* data, std::size_t size, ToolState& state) {
    if (size < 8 || std::memcmp(data, kMarker, 4) != 0) {
        return false;
    }
    const std::int16_t version = static_cast<std::int16_t>(readU16(data + 4));
    const std::int16_t count = static_cast<std::int16_t>(readU16(data + 6));
    if (count != kRecordCount) {
        return false;
    }
    std::size_t recordSize = 0;
    if (version == 1) {
        recordSize = 4;
    } else if (version == 2 || version == 3) {
        recordSize = 8;
    } else {
        return false;
    }
    // The size needed depends on the version: 8 + 4 * 26 = 112 bytes for version 1, 8 + 8 * 26 =
    // 216 for the others. Bytes beyond that are ignored.
    if (size < 8 + recordSize * kRecordCount) {
        return false;
    }
    // A version 1 record has a single key, so the second and third key columns keep what the state
    // already held.
    const int keyCount = version == 1 ? 1 : kKeyColumnCount;
    bool mouseCodeRead = false;
    for (int action = 0; action < kRecordCount; ++action) {
        const std::uint8_t* record = data + 8 + recordSize * static_cast<std::size_t>(action);
        const std::uint8_t pad = lowByte(readU16(record));
        if (action < 12) {
            state.padMap[action] = pad;
        } else if (action >= 24) {
            // The pad map has no entries for actions 12 to 23, so actions 24 and 25 land in
            // entries 12 and 13. assignFileBytes must use the same mapping.
            state.padMap[action - 12] = pad;
        }
        for (int column = 0; column < keyCount; ++column) {
            const std::uint16_t key = readU16(record + 2 + column * 2);
            // Tested on the full 16-bit code, before lowByte cuts it: 0x01F0 would be stored as
            // 240 yet not count as a mouse code.
            mouseCodeRead = mouseCodeRead || (key >= 240 && key <= 246);
            state.keyColumns[column][action] = lowByte(key);
        }
    }
    // Version 2 files predate the mouse buttons: a file still holding the old
    // keyboard-only confirm and cancel keys gets the mouse buttons first.
    if (version == 2 && !mouseCodeRead && state.keyColumns[0][1] == 9 && state.keyColumns[0][2] == 7 &&
        state.keyColumns[1][1] == 0 && state.keyColumns[1][2] == 0) {
        // Action 1 goes from keys 9, 0 to 241, 9 and action 2 from 7, 0 to 240, 7; their third
        // keys stay as read.
        state.keyColumns[0][1] = 241;
        state.keyColumns[0][2] = 240;
        state.keyColumns[1][1] = 9;
        state.keyColumns[1][2] = 7;
    }
    return true;
}

std::array<std::uint8_t, kAssignFileSize> assignFileBytes(const ToolState& state) {
    std::array<std::uint8_t, kAssignFileSize> bytes{};
    std::memcpy(bytes.data(), kMarker, 4);
    writeU16(bytes.data() + 4, 3);
    writeU16(bytes.data() + 6, kRecordCount);
    for (int action = 0; action < kRecordCount; ++action) {
        std::uint8_t* record = bytes.data() + 8 + 8 * action;
        std::int16_t pad = -1;
        if (action < 12 || action >= 24) {
            const std::uint8_t slot = state.padMap[action < 12 ? action : action - 12];
            // A slot not below kPadSlotCount is written as 0xFFFF, which applyAssignBytes reads
            // back as 255.
            pad = slot < kPadSlotCount ? static_cast<std::int16_t>(slot) : static_cast<std::int16_t>(-1);
        }
        writeU16(record, static_cast<std::uint16_t>(pad));
        for (int column = 0; column < kKeyColumnCount; ++column) {
            writeU16(record + 2 + column * 2, state.keyColumns[column][action]);
        }
    }
    return bytes;
}

bool readAssignFile(ToolState& state, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!readFileStart(path, kAssignFileSize, bytes)) {
        return false;
    }
    return applyAssignBytes(bytes.data(), bytes.size(), state);
}

bool writeAssignFile(const ToolState& state, const std::string& path) {
    const auto bytes = assignFileBytes(state);
    if (replaceFile(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) {
        return true;
    }
    Platform::Ui::messageBox(nullptr, "設定を保存できませんでした。\n\n" + path, "Oskvar3[KX3]",
                             Platform::kMessageBoxOk | Platform::kMessageBoxIconError);
    return false;
}

}  // namespace Tessaly
