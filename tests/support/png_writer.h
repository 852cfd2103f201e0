// Pictures that tests keep in the build folder for people to look at.
#pragma once

#include <cstdint>
#include <string>

namespace ZizuzTest {

// Writes rows of 8-bit red, green and blue (top row first, width * 3 bytes
// each, no padding) as a PNG; false when the file cannot be written.
bool writeRgbPng(const std::string& path, const std::uint8_t* rgb, std::uint32_t width, std::uint32_t height);

}  // namespace ZizuzTest
