// Pictures that tests compare against, kept in tests/data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZizuzTest {

// Reads a PNG as rows of 8-bit red, green and blue (top row first, no
// padding), whatever its colour type; false when the file is missing or
// damaged.
bool readRgbPng(const std::string& path, std::vector<std::uint8_t>& rgb, std::uint32_t& width, std::uint32_t& height);

}  // namespace ZizuzTest
