// Seeds of the field HUD target: the notice texts (formats among them),
// then operations as the game runs them: the HUD fading in over a party of
// two, notices of every type with frames between them, the works and flags
// of the calendar, the gauge and the party icons, a timer, place names and
// the mashing window.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void text(Bytes& out, const std::string& value) {
    out.push_back(static_cast<std::uint8_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
}

void i16(Bytes& out, std::int32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void i32(Bytes& out, std::int32_t value) {
    i16(out, value >> 16);
    i16(out, value);
}

Bytes texts() {
    Bytes out;
    for (const char* value : {"Consumable", "Armour", "Got #%dI%s", "Got #%dI%s x%d", "Notes on %s", "%s page 1",
                              "%s page 4", "Notes", "A new record", "Cleared: %s", "Master", "Limited", "Horse"}) {
        text(out, value);
    }
    return out;
}

void frames(Bytes& out, std::uint8_t count, std::uint8_t seconds) {
    out.insert(out.end(), {15, count, seconds});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 1;
    }
    const std::string folder = argv[1];
    std::vector<Bytes> seeds;
    {
        Bytes s = texts();
        s.insert(s.end(), {5, 2, 0, 1});  // a party of two
        s.insert(s.end(), {3, 16, 0x3F});  // the HUD fades in
        for (const std::int32_t type : {0, 1, 2, 3, 4, 5, -1, 6}) {
            s.push_back(0);
            s.push_back(static_cast<std::uint8_t>(type));
            for (const std::int32_t value : {100, 2, 1, 0, 5, 0, 0, 7}) {
                i32(s, value);
            }
            frames(s, 7, 255);
        }
        seeds.push_back(s);
    }
    {
        Bytes s = texts();
        s.insert(s.end(), {5, 4, 0, 1, 2, 3});
        for (const std::uint8_t work : {0, 1, 2, 3, 7, 11}) {  // works 3, 4, 5, 6, 37, 121
            s.push_back(1);
            s.push_back(work);
            i32(s, work == 11 ? 3 : 45);
        }
        s.insert(s.end(), {2, 9, 1});  // flag 935: the compact calendar
        s.insert(s.end(), {3, 8, 0x3F});
        s.push_back(10);
        i32(s, 250);
        s.push_back(1);
        s.insert(s.end(), {6, 0});
        frames(s, 8, 200);
        s.insert(s.end(), {4, 8, 0x09});
        frames(s, 8, 200);
        seeds.push_back(s);
    }
    {
        Bytes s = texts();
        s.insert(s.end(), {8, 1, 20});
        i32(s, 1000);
        text(s, "TimerEnd");
        s.insert(s.end(), {7, 9, static_cast<std::uint8_t>(-2)});  // the map's banner
        s.insert(s.end(), {7, 1});
        text(s, "EX_a");
        i16(s, 30);
        s.insert(s.end(), {14, 1, 16});
        frames(s, 8, 255);
        s.insert(s.end(), {13, 1, 1});
        i16(s, 100);
        frames(s, 8, 255);
        s.insert(s.end(), {11});
        i16(s, 0xFFFF);
        s.insert(s.end(), {1, 1});
        seeds.push_back(s);
    }
    for (std::size_t n = 0; n < seeds.size(); ++n) {
        std::ofstream(folder + "/hud_" + std::to_string(n) + ".bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(seeds[n].data()), static_cast<std::streamsize>(seeds[n].size()));
    }
    return 0;
}
