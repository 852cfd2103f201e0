// Writes the template fixture, whole and in each damaged form, in both byte
// orders, as the corpus of the template cluster target.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/particle_fuzz_setup.h"
#include "tools/cluster/template_fixture.h"

// Walks the damage values from 0 through kLastTemplateFixtureForm and builds each form once per
// byte order, so value 0 gives template_0_le.bin and template_0_be.bin. The particle setup runs
// before the first fixture is built. The first file that fails ends the run with exit code 1 and
// leaves the earlier ones in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    ZizuzFuzz::startParticles();
    int written = 0;
    for (int damage = 0; damage <= static_cast<int>(ZizuzTools::kLastTemplateFixtureForm); ++damage) {
        for (ZizuzTools::ByteOrder order : {ZizuzTools::ByteOrder::kLittle, ZizuzTools::ByteOrder::kBig}) {
            const std::vector<std::uint8_t> bytes =
                ZizuzTools::writeTemplateFixture(order, static_cast<ZizuzTools::TemplateFixtureDamage>(damage));
            const std::string path = std::string(argv[1]) + "/template_" + std::to_string(damage) +
                                     (order == ZizuzTools::ByteOrder::kLittle ? "_le" : "_be") + ".bin";
            std::FILE* file = std::fopen(path.c_str(), "wb");
            // The tests run left to right, so fwrite is not reached with a null file.
            if (bytes.empty() || file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
            std::fclose(file);
            ++written;
        }
    }
    return written != 0 ? 0 : 1;
}
