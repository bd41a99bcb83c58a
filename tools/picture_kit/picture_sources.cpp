/*
 * Loads picture files named in the credits, cuts them to size and encodes finished pictures as PNG
 * or JPEG. LoadPicture first looks up the path's credit, then reads and decodes the bytes; Photo
 * builds on it with Cut and Scaled. An unlisted, unreadable or undecodable file ends in a
 * PictureSourceError that names its path.
 */
#include "tools/picture_kit/picture_sources.h"

#include "tools/file_writers/image_writers.h"
#include "tools/file_writers/pak_writer.h"
#include "tools/picture_kit/picture_decoding.h"
#include "tools/picture_kit/picture_effects.h"

#include <algorithm>
#include <cmath>

// The path must match a row exactly. The reference stays valid because the list is static.
const PictureCredit& CreditOf(const std::string& path)
{
    for (const PictureCredit& credit : PictureCredits())
        if (credit.path == path)
            return credit;
    throw PictureSourceError("picture file " + path +
                             " is not listed in the picture credits (tools/picture_kit/picture_credits.cpp)");
}

RgbaImage LoadPicture(const std::string& path)
{
    // Looked up before the file is touched, so an unlisted path fails even if it exists.
    const PictureCredit& credit = CreditOf(path);
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        throw PictureSourceError("picture file " + path + " cannot be read: install " + credit.package +
                                 " (tools/setup.sh)");
    RgbaImage image;
    if (!DecodePicture(bytes, image))
        throw PictureSourceError("picture file " + path + " (" + credit.package +
                                 ") is not a JPEG or PNG picture that can be decoded");
    return image;
}

RgbaImage Photo(const std::string& path, uint32_t width, uint32_t height, const Crop& crop)
{
    const RgbaImage picture = LoadPicture(path);
    if (width == 0 || height == 0)
        return RgbaImage();
    // The largest cut of the asked proportions, made smaller by the zoom, kept inside the picture.
    const double aspect = static_cast<double>(width) / height;
    const double zoom = std::max(1.0, static_cast<double>(crop.zoom));
    // A 4000 by 3000 picture at aspect 2 and zoom 2 gives min(4000, 6000) / 2 = 2000 by 1000.
    double cutWidth = std::min<double>(picture.width, picture.height * aspect) / zoom;
    double cutHeight = cutWidth / aspect;
    cutWidth = std::max(1.0, std::round(cutWidth));
    cutHeight = std::max(1.0, std::round(std::min<double>(cutHeight, picture.height)));
    // The centre is a fraction of the picture. With that cut, centreX 0.1 would start at 400 -
    // 1000 = -600 and is moved to 0.
    const double left =
        std::clamp(crop.centreX * picture.width - cutWidth / 2.0, 0.0, picture.width - cutWidth);
    const double top =
        std::clamp(crop.centreY * picture.height - cutHeight / 2.0, 0.0, picture.height - cutHeight);
    const RgbaImage cut =
        Cut(picture, static_cast<uint32_t>(std::lround(left)), static_cast<uint32_t>(std::lround(top)),
            static_cast<uint32_t>(cutWidth), static_cast<uint32_t>(cutHeight));
    return Scaled(cut, width, height);
}

std::string EncodePicture(const RgbaImage& image)
{
    return EncodeRgbaPng(image.width, image.height, image.pixels);
}

std::string EncodeScreenJpeg(const RgbaImage& screen, int quality)
{
    // The screen sits at the top left of an opaque black square; whatever exceeds the square is
    // cut off by DrawOver.
    RgbaImage padded = Plain(kPaddedScreenSide, kPaddedScreenSide, Colour{0, 0, 0, 255});
    DrawOver(padded, screen, 0, 0);
    std::string rgb;
    rgb.reserve(size_t{kPaddedScreenSide} * kPaddedScreenSide * 3);
    // Drops each pixel's alpha, as the JPEG takes three channels.
    for (size_t i = 0; i < padded.pixels.size(); i += 4)
        rgb.append(padded.pixels, i, 3);
    return EncodeJpeg(kPaddedScreenSide, kPaddedScreenSide, 3, rgb, quality);
}
