#include "portraits/PortraitArchive.h"

#include <QLabel>
#include <QPixmap>
#include <cstring>
#include <filesystem>

#include "portraits/core/PortraitData.h"
#include "base/FileOps.h"
#include "widgets/FsPath.h"

std::unique_ptr<PortraitArchive> PortraitArchive::Open(const QString& path) {
    if (path.isEmpty()) return nullptr;
    const std::filesystem::path fsPath = toFsPath(path);
    // Only a regular file: a FIFO or device in its place counts as missing
    // (opening a FIFO would wait forever).
    std::FILE* f = nullptr;
    if (FileOps::current().openExisting(fsPath, false, f) != OpenStatus::Ok) return nullptr;
    return std::unique_ptr<PortraitArchive>(new PortraitArchive(f, path));
}

PortraitArchive::~PortraitArchive() {
    if (file_) std::fclose(file_);
}

bool PortraitArchive::Read(int n, PortraitPixels& out) const { return file_ && readPortrait(file_, n, out); }

void PortraitArchive::release() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void PortraitArchive::reopen() {
    release();
    std::FILE* f = nullptr;
    if (FileOps::current().openExisting(toFsPath(path_), false, f) == OpenStatus::Ok) file_ = f;
}

QImage PortraitArchive::Portrait(int n) const {
    PortraitPixels px;
    if (!Read(n, px)) return {};
    QImage img(kPortraitWidth, kPortraitHeight, QImage::Format_Indexed8);
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i) table[i] = qRgb((px.rgb[size_t(i)] >> 16) & 0xFF,
                                                  (px.rgb[size_t(i)] >> 8) & 0xFF,
                                                  px.rgb[size_t(i)] & 0xFF);
    img.setColorTable(table);
    for (int y = 0; y < kPortraitHeight; ++y)
        std::memcpy(img.scanLine(y), px.index.data() + y * kPortraitWidth, kPortraitWidth);
    return img;
}

bool DrawPortrait(const PortraitArchive* archive, int n, QLabel* image) {
    if (!archive || !image) return false;
    const QImage img = archive->Portrait(n);
    if (img.isNull()) return false;
    image->setPixmap(QPixmap::fromImage(img));
    return true;
}
