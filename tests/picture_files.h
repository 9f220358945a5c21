#pragma once
// Pictures as players have them, made here: a photograph-like picture, the
// same picture as a lossless WebP, and the start of a HEIC or AVIF file (an
// ISO media "ftyp" box naming its brands, then a box of no use to anyone).

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtTest>

// Gradients and a face: more than 256 colours, so the reduction has work.
inline QImage photoLike(int width, int height) {
    QImage photo(width, height, QImage::Format_RGB32);
    QPainter p(&photo);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(30, 60, 160));
    sky.setColorAt(1, QColor(250, 200, 120));
    p.fillRect(photo.rect(), sky);
    QRadialGradient face(width / 2.0, height / 2.2, height / 3.0);
    face.setColorAt(0, QColor(240, 200, 170));
    face.setColorAt(1, QColor(120, 70, 50));
    p.setBrush(face);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(width / 2.0, height / 2.2), width / 5.0, height / 3.0);
    return photo;
}

// Qt's WebP writer keeps every pixel at quality 100; checked here, so that a
// test comparing with the PNG compares the reader, not the writer.
inline QByteArray losslessWebp(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "webp");
    writer.setQuality(100);
    if (!writer.write(picture)) return {};
    const QImage back = QImage::fromData(bytes, "webp").convertToFormat(QImage::Format_RGB32);
    return back == picture.convertToFormat(QImage::Format_RGB32) ? bytes : QByteArray();
}

inline QByteArray isoMediaPicture(const char* majorBrand, const char* compatible) {
    const auto be = [](int v) {
        const char b[4] = {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
        return QByteArray(b, 4);
    };
    const QByteArray brands = QByteArray(majorBrand, 4) + be(0) + QByteArray(compatible);
    const QByteArray rest = QByteArray(40, '\x11');
    return be(8 + int(brands.size())) + "ftyp" + brands + be(8 + int(rest.size())) + "meta" + rest;
}
