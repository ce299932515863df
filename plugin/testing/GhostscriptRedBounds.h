// Ghostscript's own rendering of a PostScript file, for the tests that check
// where printed drawing lands: the bounds of its red pixels on a US Letter
// page at 72 pixels an inch (a pixel a point, rows from the top of the
// page). Ghostscript runs with -dSAFER.
#ifndef GHOSTSCRIPT_RED_BOUNDS_H
#define GHOSTSCRIPT_RED_BOUNDS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct RedBounds {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Renders `postScript` into the PPM file `picture` and reads it back.
inline RedBounds renderedRed(const std::string& postScript, const std::string& picture)
{
    const std::string command =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=letter -dFIXEDMEDIA -sDEVICE=ppmraw -r72 "
        "-sOutputFile='" + picture + "' '" + postScript + "'";
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    std::ifstream file(picture, std::ios::binary);
    const std::string ppm((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    RedBounds red;
    // The header's four fields, with comment lines between them.
    std::vector<std::string> fields;
    size_t at = 0;
    while (fields.size() < 4 && at < ppm.size()) {
        if (ppm[at] == '#') {
            at = ppm.find('\n', at);
        } else if (std::isspace(static_cast<unsigned char>(ppm[at]))) {
            ++at;
        } else {
            const size_t end = ppm.find_first_of(" \t\r\n", at);
            fields.push_back(ppm.substr(at, end - at));
            at = end;
        }
    }
    if (fields.size() != 4 || fields[0] != "P6" || at == std::string::npos) {
        ADD_FAILURE() << "no picture";
        return red;
    }
    const int width = std::atoi(fields[1].c_str());
    const int height = std::atoi(fields[2].c_str());
    const size_t start = at + 1;
    EXPECT_EQ(612, width);
    EXPECT_EQ(792, height);
    if (width <= 0 || height <= 0 || ppm.size() < start + size_t(width) * size_t(height) * 3) {
        ADD_FAILURE() << "a short picture";
        return red;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + start + (size_t(y) * width + x) * 3);
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
                red.left = std::min(red.left, x);
                red.top = std::min(red.top, y);
                red.right = std::max(red.right, x + 1);
                red.bottom = std::max(red.bottom, y + 1);
            }
        }
    }
    return red;
}

#endif // GHOSTSCRIPT_RED_BOUNDS_H
