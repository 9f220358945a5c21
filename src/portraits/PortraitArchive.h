#pragma once
// The game's portrait archive, kept open while the editor runs.

#include <QImage>
#include <QString>
#include <cstdio>
#include <memory>

class QLabel;
struct PortraitPixels;

class PortraitArchive {
public:
    // nullptr when the file cannot be opened.
    static std::unique_ptr<PortraitArchive> Open(const QString& path);
    ~PortraitArchive();

    // Portrait n as a 64 x 80 indexed picture; a null image when its bytes
    // lie beyond the end of the archive.
    QImage Portrait(int n) const;
    // Portrait n's indices and palette; false when they cannot be read.
    bool Read(int n, PortraitPixels& out) const;
    QString path() const { return path_; }

    // Around a write of the archive: the file is closed (Windows cannot
    // replace a file held open) and opened again after. Until it opens
    // again, no portrait can be read.
    void release();
    void reopen();

private:
    PortraitArchive(std::FILE* f, QString path) : file_(f), path_(std::move(path)) {}
    std::FILE* file_;
    QString path_;
};

// Puts portrait n into an image label. False, with the label unchanged, when
// there is no archive or the portrait cannot be read.
bool DrawPortrait(const PortraitArchive* archive, int n, QLabel* image);
