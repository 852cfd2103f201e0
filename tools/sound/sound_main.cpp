// sound: writes test sounds and prints what the game's readers make of a file.
//   sound tone OUT.wav HZ RATE FRAMES CHANNELS
//   sound ramp OUT.wav RATE FRAMES CHANNELS [LOOPSTART LOOPEND]
//   sound opus OUT.opus HZ FRAMES CHANNELS [COMMENT...]
//   sound adp OUT.adp RATE CHANNELBYTE DATABYTES
//   sound rfb OUT.rfb | sound rfc OUT.rfc
//   sound dump FILE [stream]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_data.h"
#include "tools/sound/sound_writer.h"

namespace {

// Decimal only. Text that does not begin with a number gives 0 without a message.
std::uint32_t number(const char* text) { return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)); }

// Status 2 marks a wrong command line, as opposed to 1 for a command that ran and failed.
int usage() {
    std::fprintf(stderr,
                 "usage: sound tone OUT.wav HZ RATE FRAMES CHANNELS\n"
                 "       sound ramp OUT.wav RATE FRAMES CHANNELS [LOOPSTART LOOPEND]\n"
                 "       sound opus OUT.opus HZ FRAMES CHANNELS [COMMENT...]\n"
                 "       sound adp OUT.adp RATE CHANNELBYTE DATABYTES\n"
                 "       sound rfb OUT.rfb | sound rfc OUT.rfc\n"
                 "       sound dump FILE [stream]\n");
    return 2;
}

// Writers such as writeOpus return no bytes when they fail, so an empty vector is reported like a
// failed write and no file is written for it.
int written(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || !SoundTool::writeFile(path, bytes)) {
        std::fprintf(stderr, "sound: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

// Loads the file through the game's own sound bank and prints the fields it ended up with, one
// name and value per line.
int dump(const char* path, bool streaming) {
    FSoundBank bank;
    if (bank.init(64u << 20) != 0) {
        std::fprintf(stderr, "sound: no memory for the pool\n");
        return 1;
    }
    const int result = bank.loadSoundData(path, streaming);
    // The sound is looked up by the same path it was loaded with.
    const FSoundData* data = bank.findSound(path);
    if (result != 0 || data == nullptr) {
        // The load result goes to standard output like the fields do, while the exit status of 1
        // marks the failure.
        std::printf("result %d\n", result);
        return 1;
    }
    std::printf("result 0\nkind %u\nchannels %u\nsample rate %u\nblock align %u\nbits per sample %u\n",
                data->getKind(), data->getChannels(), data->getSampleRate(), data->getBlockAlign(),
                data->m_bitsPerSample);
    std::printf("size %u\ndata size %u\ndata offset %u\ntotal frames %u\nloop start %u\nloop end %u\n",
                data->getSize(), data->getDataSize(), data->m_dataOffset, data->getTotalFrames(),
                data->getLoopStart(), data->getLoopEnd());
    std::printf("duration %.6f\nsamples per block %u\ncodec configuration 0x%08x\nfact value %u\nstreaming %d\n",
                static_cast<double>(data->getDuration()), data->m_samplesPerBlock, data->m_codecConfiguration,
                data->m_factValue, data->isStreaming() ? 1 : 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Each command takes at least a file after its name, so argv[2] can be read below. For dump it
    // is the file to read, not one to write.
    if (argc < 3) {
        return usage();
    }
    const std::string command = argv[1];
    const std::string out = argv[2];
    // argc counts the program and the command too, so five operands make 7. A known command with
    // the wrong count matches no branch and ends at the usage text.
    if (command == "tone" && argc == 7) {
        SoundTool::WavSpec spec;
        spec.rate = number(argv[4]);
        spec.channels = static_cast<std::uint16_t>(number(argv[6]));
        // The tone is generated at the rate stored in the spec, so the requested pitch holds on
        // playback.
        spec.samples = SoundTool::tone(std::atof(argv[3]), spec.rate, number(argv[5]), spec.channels, 0.5);
        return written(out, SoundTool::writeWav(spec));
    }
    // The loop points come as a pair: 6 is the form without them, 8 the form with both, and 7 is
    // refused.
    if (command == "ramp" && (argc == 6 || argc == 8)) {
        SoundTool::WavSpec spec;
        spec.rate = number(argv[3]);
        spec.channels = static_cast<std::uint16_t>(number(argv[5]));
        spec.samples = SoundTool::frameRamp(number(argv[4]), spec.channels);
        if (argc == 8) {
            spec.loops.push_back({number(argv[6]), number(argv[7])});
        }
        return written(out, SoundTool::writeWav(spec));
    }
    if (command == "opus" && argc >= 6) {
        SoundTool::OpusSpec spec;
        spec.channels = static_cast<std::uint16_t>(number(argv[5]));
        // The rate is fixed because writeOpus creates its encoder for 48000 Hz. FRAMES therefore
        // counts 48 kHz frames, and 48000 of them last one second.
        spec.samples = SoundTool::tone(std::atof(argv[3]), 48000, number(argv[4]), spec.channels, 0.5);
        // Every argument from the seventh on becomes one comment, in the order given; there may be
        // none.
        for (int n = 6; n < argc; ++n) {
            spec.comments.emplace_back(argv[n]);
        }
        return written(out, SoundTool::writeOpus(spec));
    }
    if (command == "adp" && argc == 6) {
        // CHANNELBYTE is passed on as a raw byte value, in decimal on the command line.
        return written(out, SoundTool::writeAdp(number(argv[3]), static_cast<std::uint8_t>(number(argv[4])),
                                                number(argv[5])));
    }
    // Both names share one writer and differ only in the flag set from the command.
    if ((command == "rfb" || command == "rfc") && argc == 3) {
        SoundTool::CodecSpec spec;
        spec.rfc = command == "rfc";
        return written(out, SoundTool::writeCodecRiff(spec));
    }
    if (command == "dump" && (argc == 3 || argc == 4)) {
        // Only the exact word stream turns streaming on; any other fourth word gives a plain load.
        return dump(argv[2], argc == 4 && std::strcmp(argv[3], "stream") == 0);
    }
    return usage();
}
