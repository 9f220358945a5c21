// What the program can read, and the limits of a picture that arrives
// already decoded.
#include <QImageReader>

#include "pictures/PictureQt.h"

namespace pictures {

PictureStatus checkDecodedPicture(const QImage& picture) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return PictureStatus::Damaged;
    if (picture.width() > kMaxPictureSide || picture.height() > kMaxPictureSide) return PictureStatus::TooManyPixels;
    return PictureStatus::Ok;
}

QStringList readablePictureSuffixes() {
    QStringList all;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString suffix = QString::fromLatin1(format).toLower();
        if (!suffix.isEmpty() && !all.contains(suffix)) all << suffix;
    }
    all.sort();
    // The ones players have most, first, so that a short filter reads well.
    QStringList suffixes;
    for (const char* common : {"png", "jpg", "jpeg", "bmp", "gif", "webp"})
        if (all.removeOne(QLatin1String(common))) suffixes << QLatin1String(common);
    return suffixes + all;
}

}  // namespace pictures
