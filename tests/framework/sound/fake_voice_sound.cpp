// The sound fixture's file helper.
#include "tests/framework/sound/fake_voice_sound.h"

#include "tools/sound/sound_writer.h"

namespace SoundTest {

// A failed write is a non-fatal failure that names the path, so the path is returned either way
// and the test runs on.
std::string SoundFixture::file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (m_root.path() / name).string();
    EXPECT_TRUE(SoundTool::writeFile(path, bytes)) << path;
    return path;
}

}  // namespace SoundTest
