/*
 * Compares a drawn RGB picture with a stored PNG, or writes that PNG when the environment asks for
 * it. The square overload forwards to the one taking columns and rows, which loads the stored
 * picture through readRgbPng and counts the channels outside the tolerance. When none are, it
 * returns silently; otherwise it saves the drawn picture through writeRgbPng before reporting,
 * because the failure message names that saved copy.
 */
#include "tests/support/golden_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/png_reader.h"
#include "tests/support/png_writer.h"

namespace ZizuzTest {

void expectMatchesGolden(const std::string& goldenFolder, const std::string& name, const std::vector<std::uint8_t>& rgb,
                         std::uint32_t size, int tolerance) {
    expectMatchesGolden(goldenFolder, name, rgb, size, size, tolerance);
}

void expectMatchesGolden(const std::string& goldenFolder, const std::string& name, const std::vector<std::uint8_t>& rgb,
                         std::uint32_t columns, std::uint32_t rows, int tolerance) {
    const std::string golden = goldenFolder + "/" + name + ".png";
    const char* update = std::getenv("KORVANE_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the stored picture; "0" or "true" still compares.
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        ASSERT_TRUE(writeRgbPng(golden, rgb.data(), columns, rows)) << golden;
        std::printf("wrote %s\n", golden.c_str());
        return;
    }
    std::vector<std::uint8_t> expected;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Equal vector sizes are what let the loop below index both pictures with one counter.
    const bool read = readRgbPng(golden, expected, width, height) && width == columns && height == rows &&
                      expected.size() == rgb.size();
    std::uint32_t mismatches = 0;
    std::string first;
    if (read) {
        for (std::size_t at = 0; at < rgb.size(); ++at) {
            // A difference equal to the tolerance passes: with 2, 100 against 102 is fine and 103
            // counts. The increment runs only past the tolerance, so the text is built once.
            if (std::abs(rgb[at] - expected[at]) > tolerance && mismatches++ == 0) {
                // With 4 columns, index 17 is pixel 5, reported as (1, 1) channel 2.
                const std::size_t pixel = at / 3;
                first = "first at (" + std::to_string(pixel % columns) + ", " + std::to_string(pixel / columns) + ") channel " +
                        std::to_string(at % 3) + ": " + std::to_string(rgb[at]) + " against " +
                        std::to_string(expected[at]);
            }
        }
        if (mismatches == 0) {
            return;
        }
    }
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    const std::string actual = std::string(folder != nullptr ? folder : ".") + "/" + name + ".actual.png";
    const bool saved = writeRgbPng(actual, rgb.data(), columns, rows);
    if (!read) {
        ADD_FAILURE() << golden << " is missing or not " << columns << " x " << rows << "; the drawn image is "
                      << (saved ? actual : "not saved");
    } else {
        ADD_FAILURE() << mismatches << " channels differ from " << golden << " by more than " << tolerance << ", " << first
                      << "; the drawn image is " << (saved ? actual : "not saved");
    }
}

}  // namespace ZizuzTest
