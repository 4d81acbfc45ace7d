// Images: reading a texture back, flipping, and exporting to a file whose
// format the extension names (PNG, BMP, TGA, JPG).
//
// An export is encoded in memory first and handed whole to
// replaceFileContents, which owns what a careful tool does with the file
// (links followed, modes and other names kept, nothing partial left behind).
#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/batch.h"
#include "platform/platform_file_replace.h"
#include "platform/platform.h"

#include <stb_image_write.h>

namespace {

constexpr int kJpegQuality = 90;
// Flipping, encoding and reading back all take a pixel to be four bytes, and neither flipping nor
// encoding looks at image.format, so callers must pass 8-bit RGBA.
constexpr int kBytesPerPixel = 4;

enum class FileFormat { None, Png, Bmp, Tga, Jpg };

struct ExtensionFormat {
    const char* extension;
    FileFormat format;
};

constexpr ExtensionFormat kExtensions[] = {
    {".png", FileFormat::Png}, {".bmp", FileFormat::Bmp},  {".tga", FileFormat::Tga},
    {".jpg", FileFormat::Jpg}, {".jpeg", FileFormat::Jpg},
};

// Only the text from the last dot counts, in either case: "a.b.PNG" is Png. A slash after that dot
// means it belongs to a folder, so "shots.png/readme" gives None.
FileFormat formatOfPath(const char* path) {
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr || std::strchr(dot, '/') != nullptr) return FileFormat::None;
    for (const ExtensionFormat& e : kExtensions) {
        if (strcasecmp(dot, e.extension) == 0) return e.format;
    }
    return FileFormat::None;
}

// The callback stb_image_write hands its output to. It may be called many times for one picture,
// so each piece goes on the end of the vector that context points to.
void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* from = static_cast<const unsigned char*>(data);
    if (size > 0) bytes->insert(bytes->end(), from, from + size);
}

bool encode(FileFormat format, std::vector<unsigned char>* sink, const Image& image) {
    int w = image.width;
    int h = image.height;
    switch (format) {
        case FileFormat::Png:
            // PNG is the one writer here that is told the row stride; w * 4 says the rows follow
            // each other without padding.
            return stbi_write_png_to_func(appendBytes, sink, w, h, kBytesPerPixel, image.data,
                                          w * kBytesPerPixel) != 0;
        case FileFormat::Bmp:
            return stbi_write_bmp_to_func(appendBytes, sink, w, h, kBytesPerPixel, image.data) != 0;
        case FileFormat::Tga:
            return stbi_write_tga_to_func(appendBytes, sink, w, h, kBytesPerPixel, image.data) != 0;
        case FileFormat::Jpg:
            return stbi_write_jpg_to_func(appendBytes, sink, w, h, kBytesPerPixel, image.data,
                                          kJpegQuality) != 0;
        case FileFormat::None:
            break;
    }
    return false;
}

// The file is touched only once the encoding has succeeded, so a picture that fails to encode
// leaves an existing file as it was.
bool writeImageFile(const Image& image, FileFormat format, const char* path) {
    std::vector<unsigned char> bytes;
    return encode(format, &bytes, image) && replaceFileContents(path, bytes.data(), bytes.size());
}

}  // namespace

// On any failure the result is all zeros, so a null data pointer is the sign to test for. On
// success the caller owns the pixels and gives them back through UnloadImage.
Image LoadImageFromTexture(Texture2D texture) {
    Image image = {};
    if (texture.id == 0 || texture.width <= 0 || texture.height <= 0) return image;
    // Starting with 1ULL makes the whole product 64-bit. A size of 40000 x 40000 comes to
    // 6,400,000,000 bytes, which is over UINT_MAX and refused; in 32 bits it would wrap to a small
    // allocation that the read then overruns.
    unsigned long long bytes = 1ULL * texture.width * texture.height * kBytesPerPixel;
    if (bytes > UINT_MAX) return image;
    void* data = MemAlloc(static_cast<unsigned int>(bytes));
    if (data == nullptr) return image;
    if (!batchReadTexture(texture.id, texture.width, texture.height, static_cast<unsigned char*>(data))) {
        MemFree(data);
        TraceLog(LOG_WARNING, "TEXTURE: [ID %u] could not be read back", texture.id);
        return image;
    }
    // Filled in only after the read has succeeded, so an image with data always has its whole
    // picture and a matching size.
    image.data = data;
    image.width = texture.width;
    image.height = texture.height;
    image.mipmaps = 1;
    image.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    return image;
}

// Swaps rows in place from the outside in. With a height of 5, rows 0 and 4 and then 1 and 3
// change places, and the middle row stays.
void ImageFlipVertical(Image* image) {
    if (image == nullptr || image->data == nullptr || image->width <= 0 || image->height <= 0) return;
    size_t rowBytes = static_cast<size_t>(image->width) * kBytesPerPixel;
    unsigned char* pixels = static_cast<unsigned char*>(image->data);
    for (int top = 0, bottom = image->height - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = pixels + rowBytes * static_cast<size_t>(top);
        unsigned char* b = pixels + rowBytes * static_cast<size_t>(bottom);
        for (size_t i = 0; i < rowBytes; ++i) std::swap(a[i], b[i]);
    }
}

bool ExportImage(Image image, const char* fileName) {
    if (fileName == nullptr || image.data == nullptr || image.width <= 0 || image.height <= 0) {
        TraceLog(LOG_WARNING, "IMAGE: nothing to export");
        return false;
    }
    // The extension is settled before any encoding, so an unsupported name costs no work and gets
    // its own warning.
    FileFormat format = formatOfPath(fileName);
    if (format == FileFormat::None) {
        TraceLog(LOG_WARNING, "FILEIO: [%s] file extension not supported for export", fileName);
        return false;
    }
    if (!writeImageFile(image, format, fileName)) {
        TraceLog(LOG_WARNING, "FILEIO: [%s] failed to export image", fileName);
        return false;
    }
    TraceLog(LOG_INFO, "FILEIO: [%s] image exported", fileName);
    return true;
}

// The image comes by value, so the caller's copy keeps its old pointer and must not be used
// afterwards.
void UnloadImage(Image image) { MemFree(image.data); }

bool FileExists(const char* fileName) { return pathExists(fileName); }
