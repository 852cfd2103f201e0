// Drawn pictures compared with the golden images in tests/data/golden.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZizuzTest {

// Compares square RGB rows with the golden image NAME.png in goldenFolder,
// channel by channel within tolerance; a mismatch or a missing image is a
// test failure that names the first differing channel and leaves the drawn
// image beside the test binary (KORVANE_TEST_BINARY_DIR) as NAME.actual.png.
// With KORVANE_UPDATE_GOLDEN=1 the golden image is written instead.
void expectMatchesGolden(const std::string& goldenFolder, const std::string& name, const std::vector<std::uint8_t>& rgb,
                         std::uint32_t size, int tolerance);
// The same for rows of width x height.
void expectMatchesGolden(const std::string& goldenFolder, const std::string& name, const std::vector<std::uint8_t>& rgb,
                         std::uint32_t width, std::uint32_t height, int tolerance);

}  // namespace ZizuzTest
