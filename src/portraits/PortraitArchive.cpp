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
    // Straight to the screen's format: a pixmap takes it without converting
    // (the fourth palette byte carries no colour, so every pixel is opaque).
    QImage img(kPortraitWidth, kPortraitHeight, QImage::Format_RGB32);
    const std::uint8_t* index = px.index.data();
    for (int y = 0; y < kPortraitHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kPortraitWidth; ++x) line[x] = 0xFF000000u | (px.rgb[*index++] & 0xFFFFFFu);
    }
    return img;
}

bool DrawPortrait(const PortraitArchive* archive, int n, QLabel* image) {
    if (!archive || !image) return false;
    QImage img = archive->Portrait(n);
    if (img.isNull()) return false;
    image->setPixmap(QPixmap::fromImage(std::move(img)));
    return true;
}
