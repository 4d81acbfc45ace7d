// The icon compiled into the game is the packaged 64 px icon: written out
// again by the same PNG writer, it is that file byte for byte, so a redrawn
// icon whose pixels were not regenerated (or the other way round) fails here.
// Whether the window carries it is seen on an X server
// (scripts/x_server_checks.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "game/window_icon.h"

namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(WindowIcon, IsThePackagedIconPixelForPixel) {
    const Image icon = windowIcon();
    ASSERT_EQ(icon.width, 64);
    ASSERT_EQ(icon.height, 64);
    ASSERT_EQ(icon.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    const std::string written = std::string(VZ_TEST_BINARY_DIR) + "/window_icon.png";
    ASSERT_TRUE(ExportImage(icon, written.c_str()));
    const std::string packaged = readBytes(std::string(VZ_SOURCE_DIR) + "/packaging/icons/varnek-zolt-64.png");
    ASSERT_GT(packaged.size(), 100u);
    EXPECT_TRUE(readBytes(written) == packaged) << "the compiled-in icon differs from packaging/icons/varnek-zolt-64.png";
    std::remove(written.c_str());
}

}  // namespace
