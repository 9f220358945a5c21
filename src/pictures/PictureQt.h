#pragma once
// The Qt side of pictures for portraits, for the dialogs: a decoded picture
// kept as a QImage while its crop frame moves.

#include <QImage>
#include <QRect>
#include <QStringList>
#include <filesystem>

#include "pictures/PortraitPicture.h"

namespace pictures {

// Reads and decodes a picture file, refusing one that is too large before
// decoding it.
PictureStatus readPicture(const std::filesystem::path& path, QImage& out);
PictureStatus decodePicture(const std::uint8_t* data, std::size_t size, QImage& out);

// A picture decoded elsewhere (the clipboard's, a drag's) under the limits a
// file's picture meets: Damaged when null, TooManyPixels when a side is
// larger than kMaxPictureSide.
PictureStatus checkDecodedPicture(const QImage& picture);

// The file name suffixes (lower case, no dot) of every picture format the
// program can read, the common ones first: "png", "jpg", "jpeg", "bmp", ...
QStringList readablePictureSuffixes();

// The frame of `picture` scaled to 64 x 80 (0xFFRRGGBB, row by row), as
// portraitFromFile makes it.
std::vector<std::uint32_t> portraitPixels(const QImage& picture, const QRect& frame);

// A decoded picture with a smaller working copy, so that the preview of a
// crop frame takes less than a screen frame's time whatever the picture: a
// frame large in the picture is cut from the copy, a small one (cheap to cut,
// and where the copy would lose detail) from the picture itself. What is
// written comes from the picture (portraitPixels), never from the copy.
class WorkingPicture {
public:
    // The copy's longer side; pictures no larger are their own copy.
    static constexpr int kWorkingSide = 1024;

    explicit WorkingPicture(const QImage& picture = {});
    const QImage& picture() const { return picture_; }
    // Premultiplied, as portraitPixels scales; of the picture's own size
    // when that is small.
    const QImage& working() const { return working_; }
    // About what portraitPixels(picture(), frame) gives.
    std::vector<std::uint32_t> previewPixels(const QRect& frame) const;

private:
    QImage picture_;
    QImage working_;
    double scaleX_ = 1, scaleY_ = 1;  // working pixels per picture pixel
};

// A slot's picture as an indexed 64 x 80 image.
QImage portraitImage(const PortraitPixels& portrait);

}  // namespace pictures
