// Read-back, flipping and export of images; and the small helpers.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "render_fixture.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using ImageTest = PlatformTest;

constexpr Color kRed = {255, 0, 0, 255};

// A fresh empty directory for one test, removed with its files afterwards.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp overwrites the six X's in place, so the pattern is copied into a writable buffer
        // that then holds the real name.
        std::string pattern = ::testing::TempDir() + "vz_image_XXXXXX";
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%s", pattern.c_str());
        path_ = mkdtemp(buffer) != nullptr ? buffer : "";
    }
    ~ScratchDir() {
        // unlink takes files only and rmdir needs an empty directory, so a test that makes a
        // subdirectory here must remove it before this runs.
        for (const std::string& name : entries()) unlink((path_ + "/" + name).c_str());
        rmdir(path_.c_str());
    }
    const std::string& path() const { return path_; }
    // Subdirectories are listed along with files, in whatever order readdir gives them. A
    // directory that cannot be opened yields an empty list.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(path_.c_str())) {
            while (dirent* e = readdir(dir)) {
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
                    names.push_back(e->d_name);
                }
            }
            closedir(dir);
        }
        return names;
    }

private:
    std::string path_;
};

// 32 x 16 with a red block in the top-left corner, upright.
Picture testPicture() {
    return renderUpright(32, 16, kBlack, [] { DrawRectangle(0, 0, 8, 4, kRed); });
}

TEST_F(ImageTest, TextureReadBackIsBottomRowFirstAndFlipMakesItUpright) {
    RenderTexture2D target = LoadRenderTexture(32, 16);
    BeginTextureMode(target);
    ClearBackground(kBlack);
    DrawRectangle(0, 0, 8, 4, kRed);
    EndTextureMode();
    Picture raw(LoadImageFromTexture(target.texture));
    UnloadRenderTexture(target);
    ASSERT_NE(raw.image.data, nullptr);
    EXPECT_EQ(raw.image.width, 32);
    EXPECT_EQ(raw.image.height, 16);
    EXPECT_EQ(raw.image.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    EXPECT_TRUE(raw.lit(0, 15));   // the top of the picture is the last row
    EXPECT_FALSE(raw.lit(0, 0));
    ImageFlipVertical(&raw.image);
    // The red block covers x 0 to 7 and y 0 to 3, so upright (7, 3) is its far corner and (7, 4)
    // is already black.
    EXPECT_TRUE(raw.lit(0, 0));
    EXPECT_TRUE(raw.lit(7, 3));
    EXPECT_FALSE(raw.lit(7, 4));
    EXPECT_FALSE(raw.lit(0, 15));
}

// One pixel wide and three rows high: rows 0 and 2 trade places and row 1 stays. Looking at byte 3
// of the last row as well shows that whole four-byte pixels move. The image borrows a stack array,
// so it must not be unloaded.
TEST(ImageFlip, FlipsRowsInPlaceAndKeepsTheMiddleRowOfAnOddHeight) {
    unsigned char pixels[3][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
    Image image = {pixels, 1, 3, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    ImageFlipVertical(&image);
    EXPECT_EQ(pixels[0][0], 3);
    EXPECT_EQ(pixels[1][0], 2);
    EXPECT_EQ(pixels[2][3], 1);
}

struct ExportCase {
    const char* name;  // file name inside the scratch directory
    bool written;
};

// The last extension decides, in either letter case: "SHOT.PNG" is written, while "shot.png." ends
// in an empty extension and is refused. Every case gets its own directory, so the entry count of 1
// or 0 speaks for that export alone.
TEST_F(ImageTest, ExportWritesTheFormatItsExtensionNamesAndNothingElse) {
    const ExportCase cases[] = {
        {"shot.png", true},  {"SHOT.PNG", true},  {"shot.bmp", true}, {"shot.tga", true},
        {"shot.jpg", true},  {"shot.JPEG", true}, {"shot.gif", false}, {"shot.txt", false},
        {"shot", false},     {"shot.png.", false},
    };
    Picture picture = testPicture();
    for (const ExportCase& c : cases) {
        ScratchDir dir;
        const std::string path = dir.path() + "/" + c.name;
        EXPECT_EQ(ExportImage(picture.image, path.c_str()), c.written) << c.name;
        EXPECT_EQ(FileExists(path.c_str()), c.written) << c.name;
        EXPECT_EQ(dir.entries().size(), c.written ? 1u : 0u) << c.name << ": stray files";
        if (!c.written) continue;
        int w = 0, h = 0, comp = 0;
        // Asking for 4 channels fixes the layout at four bytes a pixel whatever the file stores,
        // which the offsets below rely on.
        unsigned char* decoded = stbi_load(path.c_str(), &w, &h, &comp, 4);
        ASSERT_NE(decoded, nullptr) << c.name;
        EXPECT_EQ(w, 32) << c.name;
        EXPECT_EQ(h, 16) << c.name;
        EXPECT_GT(decoded[0], 200) << c.name << ": top-left is red";  // lossy JPG too
        // Row 15, column 31 is pixel 511, so this reads byte 2044, the red channel of the last
        // pixel. The limits of 200 and 60 leave room for JPG losses.
        EXPECT_LT(decoded[(15 * 32 + 31) * 4], 60) << c.name << ": bottom-right is black";
        stbi_image_free(decoded);
    }
}

// PNG is lossless, so all 2048 bytes must match, alpha included. The pixel count is checked first
// to keep memcmp inside the decoded buffer.
TEST_F(ImageTest, PngRoundTripsExactly) {
    Picture picture = testPicture();
    ScratchDir dir;
    const std::string path = dir.path() + "/frame.png";
    ASSERT_TRUE(ExportImage(picture.image, path.c_str()));
    int w = 0, h = 0, comp = 0;
    unsigned char* decoded = stbi_load(path.c_str(), &w, &h, &comp, 4);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(w * h, 32 * 16);
    EXPECT_EQ(std::memcmp(decoded, picture.image.data, 32 * 16 * 4), 0);
    stbi_image_free(decoded);
}

TEST_F(ImageTest, ExportToAPlaceThatCannotTakeTheFileFailsAndLeavesNothing) {
    Picture picture = testPicture();
    ScratchDir dir;
    // A missing directory, and a directory where the file should go.
    const std::string missing = dir.path() + "/no/such/dir/shot.png";
    // The name ends in .png so that the extension is acceptable and the refusal has to come from
    // the place itself.
    const std::string occupied = dir.path() + "/taken.png";
    ASSERT_EQ(mkdir(occupied.c_str(), 0755), 0);
    for (const std::string& path : {missing, occupied}) {
        EXPECT_FALSE(ExportImage(picture.image, path.c_str())) << path;
    }
    EXPECT_FALSE(FileExists(missing.c_str()));
    // The directory made above must be the sole entry, so a partial or temporary file left by
    // either attempt would show here.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"taken.png"});
    rmdir(occupied.c_str());
}

// The large picture goes first and the small one second: if the second export left the old file
// alone, decoding would give 32 x 16 instead of 4 x 2.
TEST_F(ImageTest, ExportReplacesAnEarlierFileWhole) {
    Picture small = renderUpright(4, 2, kBlack, [] {});
    Picture large = testPicture();
    ScratchDir dir;
    const std::string path = dir.path() + "/again.png";
    ASSERT_TRUE(ExportImage(large.image, path.c_str()));
    ASSERT_TRUE(ExportImage(small.image, path.c_str()));
    int w = 0, h = 0, comp = 0;
    unsigned char* decoded = stbi_load(path.c_str(), &w, &h, &comp, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    stbi_image_free(decoded);
    EXPECT_EQ(dir.entries().size(), 1u);
}

// The new alpha is the fraction, clamped to 0 to 1, times 255 with the decimals dropped: 0.5 gives
// 127.5 and so 127, 0.06 gives 15.3 and so 15. The old alpha plays no part, as an input of 0 still
// becomes 191 at 0.75.
TEST(Fade, ReplacesAlphaWithTruncatedClampedFraction) {
    struct Case {
        Color in;
        float alpha;
        unsigned char want;
    };
    const Case cases[] = {
        {{10, 20, 30, 255}, 0.5f, 127}, {{10, 20, 30, 0}, 0.75f, 191},  {{10, 20, 30, 40}, 1.0f, 255},
        {{10, 20, 30, 99}, 1.7f, 255},  {{10, 20, 30, 200}, -0.3f, 0},  {{10, 20, 30, 200}, 0.06f, 15},
    };
    for (const Case& c : cases) {
        Color out = Fade(c.in, c.alpha);
        EXPECT_EQ(out.a, c.want) << c.alpha;
        EXPECT_EQ(out.r, c.in.r);
        EXPECT_EQ(out.g, c.in.g);
        EXPECT_EQ(out.b, c.in.b);
    }
}

// The rectangle spans x 10 to 40 and y 20 to 60, with the far edges outside, so two rectangles
// placed side by side never both claim a point on their common edge.
TEST(CheckCollisionPointRec, IncludesTheLeftAndTopEdgesOnly) {
    const Rectangle rec = {10, 20, 30, 40};
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},   {{39.99f, 59.99f}, true}, {{40, 30}, false},
        {{20, 60}, false},  {{9.99f, 30}, false},     {{20, 19.99f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckCollisionPointRec(c.p, rec), c.inside) << c.p.x << "," << c.p.y;
    }
}

// Both pointers are compared only after the second call, so a single shared buffer would fail by
// showing the score text in a. The 3000 characters are cut to 1023.
TEST(TextFormat, KeepsSeveralResultsAliveAndTruncatesLongOnes) {
    const char* a = TextFormat("CHAMBER %02d", 3);
    const char* b = TextFormat("SCORE  %07d", 1234);
    EXPECT_STREQ(a, "CHAMBER 03");
    EXPECT_STREQ(b, "SCORE  0001234");
    std::string longText(3000, 'x');
    EXPECT_EQ(std::strlen(TextFormat("%s", longText.c_str())), 1023u);
}

TEST(MemAlloc, ReturnsZeroFilledMemory) {
    unsigned char* p = static_cast<unsigned char*>(MemAlloc(4096));
    ASSERT_NE(p, nullptr);
    int nonZero = 0;
    // Summing the non-zero bytes gives one verdict for the block, and a failure reports how many
    // were dirty.
    for (int i = 0; i < 4096; ++i) nonZero += p[i] != 0;
    EXPECT_EQ(nonZero, 0);
    MemFree(p);
}

}  // namespace
