#pragma once
// A picture handed over by the clipboard or by a drag: a picture file (a
// local file's address), a picture's encoded bytes (image/png ...), or a
// picture another program has decoded. Each meets the limits a picture file
// meets; an address on the net is never fetched.

#include <QImage>
#include <QString>

class QMimeData;

enum class PictureCarrier { Clipboard, Drop };

struct OutsidePicture {
    QImage picture;   // null when refused
    QString refusal;  // what the player is told then (Chinese)
};

OutsidePicture pictureFromMime(const QMimeData* mime, PictureCarrier carrier);

// Whether `mime` holds anything but text that may be a picture: addresses of
// files, pictures' bytes or a decoded picture.
bool offersPicture(const QMimeData* mime);
