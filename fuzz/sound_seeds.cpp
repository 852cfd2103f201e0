// Writes the seed corpus of the sound file readers' fuzz target with
// tools/sound: WAV files with loops, odd chunks and other bit depths, Ogg
// Opus with loop tags, ADP, RFB and RFC, and damaged copies, each behind the
// byte that chooses its reader; with a fixture folder its hand-written
// files as well.
//   zizuz_fuzz_sound_seeds DIR [FIXTURES]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sound/sound_writer.h"

namespace {

int g_written = 0;

// Reader: 0 WAV, 1 Opus, 2 ADP, 3 RFB, 4 RFC; +5 loads streaming first.
void seed(const std::string& folder, std::uint8_t chooser, std::vector<std::uint8_t> file) {
    file.insert(file.begin(), chooser);
    SoundTool::writeFile(folder + "/seed_" + std::to_string(g_written++), file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: zizuz_fuzz_sound_seeds DIR [FIXTURES]\n");
        return 2;
    }
    const std::string folder = argv[1];
    SoundTool::WavSpec wav;
    wav.channels = 2;
    wav.rate = 48000;
    wav.samples = SoundTool::tone(440.0, 48000, 2000, 2, 0.5);
    wav.loops = {{10, 900}, {100, 1500}};
    wav.fact = true;
    wav.extraChunks = {{"note", {1, 2, 3}}};
    const std::vector<std::uint8_t> wavBytes = SoundTool::writeWav(wav);
    seed(folder, 0, wavBytes);
    seed(folder, 5, wavBytes);
    std::vector<std::uint8_t> damaged = wavBytes;
    SoundTool::setChunkSize(damaged, "smpl", 4);
    seed(folder, 0, damaged);
    damaged = wavBytes;
    SoundTool::truncate(damaged, static_cast<std::uint32_t>(damaged.size() - 7));
    seed(folder, 5, damaged);
    SoundTool::WavSpec eightBit = wav;
    eightBit.bitsPerSample = 8;
    eightBit.useRawData = true;
    eightBit.rawData.assign(500, 0x80);
    seed(folder, 0, SoundTool::writeWav(eightBit));

    SoundTool::OpusSpec opus;
    opus.channels = 2;
    opus.samples = SoundTool::tone(1000.0, 48000, 9600, 2, 0.4);
    opus.comments = {"loopstart=100", "loopend=9000", "title=seed"};
    const std::vector<std::uint8_t> opusBytes = SoundTool::writeOpus(opus);
    seed(folder, 1, opusBytes);
    seed(folder, 6, opusBytes);
    SoundTool::OpusSpec mono = opus;
    mono.channels = 1;
    mono.samples = SoundTool::tone(500.0, 48000, 4800, 1, 0.4);
    seed(folder, 1, SoundTool::writeOpus(mono));
    // A chained file: a second link after the first, with its own serial.
    SoundTool::OpusSpec second = mono;
    second.serial = opus.serial + 1;
    std::vector<std::uint8_t> chained = opusBytes;
    const std::vector<std::uint8_t> secondBytes = SoundTool::writeOpus(second);
    chained.insert(chained.end(), secondBytes.begin(), secondBytes.end());
    seed(folder, 6, chained);

    seed(folder, 2, SoundTool::writeAdp(22050, 2, 320));
    seed(folder, 7, SoundTool::writeAdp(44100, 0, 160));
    SoundTool::CodecSpec rfb;
    rfb.loops = {{10, 4000}};
    seed(folder, 3, SoundTool::writeCodecRiff(rfb));
    seed(folder, 8, SoundTool::writeCodecRiff(rfb));
    rfb.rfc = true;
    seed(folder, 4, SoundTool::writeCodecRiff(rfb));
    seed(folder, 9, SoundTool::writeCodecRiff(rfb));
    if (argc == 3) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::uint8_t chooser = entry.path().extension() == ".adp" ? 2 : 0;
            seed(folder, chooser, bytes);
        }
        // The inputs that once broke a reader, as the target took them
        // (their first byte chooses): fuzz/findings beside tests/data/sound.
        const std::filesystem::path findings =
            std::filesystem::path(argv[2]).parent_path().parent_path().parent_path() / "fuzz" / "findings";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(findings, error)) {
            if (entry.path().filename().string().rfind("sound_file-", 0) == 0) {
                std::filesystem::copy_file(entry.path(), folder + "/" + entry.path().filename().string(),
                                           std::filesystem::copy_options::overwrite_existing, error);
                g_written += error ? 0 : 1;
            }
        }
    }
    std::printf("%d seeds\n", g_written);
    return 0;
}
