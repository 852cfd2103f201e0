// Reads back the commands an FSoundBase has queued, without consuming them:
// tests of the sound layer's callers look at what was asked of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FSound;
class FSoundBase;

struct QueuedSoundCommand {
    std::uint32_t code = 0;
    std::uint32_t size = 0;
    // The sound's name, for commands that carry one.
    std::string name;
    // Every other argument in ring order (the name hash left out): bytes,
    // integers and floats alike; a source record as kind, point count, the
    // points' floats, radius, 16 transform values, volume, owner key and id.
    std::vector<double> values;
};

std::vector<QueuedSoundCommand> queuedSoundCommands(const FSoundBase& sound);
// Only the commands of one code.
std::vector<QueuedSoundCommand> queuedSoundCommands(const FSoundBase& sound, std::uint32_t code);

// The sound effects played since the last call, by the id of their file
// (".../se<id>..."; -1 for another name); the lock-step sound layer then
// advances by seconds, which drains them, so the next call sees only newer
// plays.
std::vector<int> takePlayedSoundEffects(FSound& sound, float seconds);
