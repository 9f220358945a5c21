/*
 * Decodes outside pictures with Qt under size limits, crops them to the 64 : 80 portrait shape,
 * scales them to 64 x 80 ARGB pixels, and writes slot portraits back out as indexed PNGs. Every
 * decode passes through decode: readPicture and decodePicture for pictures of any size, and
 * cardPortrait for card faces that must be exactly 64 x 80. fromImage joins a decoded picture to a
 * crop frame, which defaults to largestCentredFrame. portraitPixels does the scaling for imports,
 * card faces and WorkingPicture's previews alike. pictureMessage turns each status into what the
 * player is told.
 */
#include "pictures/PortraitPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/FileOps.h"
#include "base/Paths.h"
#include "pictures/PictureQt.h"
#include "text/Translate.h"

namespace pictures {

namespace {

constexpr int W = kPortraitWidth, H = kPortraitHeight;

// True only for a non-empty frame lying wholly inside the picture; x + w and y + h are summed in
// 64 bits so that a huge x plus w cannot wrap past int and pass.
bool inside(const CropRect& c, int width, int height) {
    return c.w > 0 && c.h > 0 && c.x >= 0 && c.y >= 0 && std::int64_t(c.x) + c.w <= width &&
           std::int64_t(c.y) + c.h <= height;
}

// A null crop takes the largest centred frame; an explicit crop reaching outside is refused as
// CropOutside before any pixel is cut. The whole picture's size goes back to the caller with the
// pixels.
PictureStatus fromImage(const QImage& picture, const CropRect* crop, PortraitSource& out) {
    const CropRect frame = crop ? *crop : largestCentredFrame(picture.width(), picture.height());
    if (!inside(frame, picture.width(), picture.height())) return PictureStatus::CropOutside;
    out.rgb = portraitPixels(picture, QRect(frame.x, frame.y, frame.w, frame.h));
    out.width = picture.width();
    out.height = picture.height();
    return PictureStatus::Ok;
}

}  // namespace

// Keeps the full height when the picture is at least as wide as 64 : 80 and cuts the width to
// match, otherwise keeps the full width; the other side is rounded to nearest and clamped to
// 1..side. Example: 1000 x 1000 counts as wider, so h = 1000, w = (64000 + 40) / 80 = 800, x =
// 100, y = 0.
CropRect largestCentredFrame(int width, int height) {
    // An empty frame comes back, and inside() refuses it.
    if (width <= 0 || height <= 0) return {};
    CropRect c;
    if (std::int64_t(width) * H >= std::int64_t(height) * W) {  // wider than a portrait
        c.h = height;
        c.w = std::clamp(int((std::int64_t(height) * W + H / 2) / H), 1, width);
    } else {
        c.w = width;
        c.h = std::clamp(int((std::int64_t(width) * H + W / 2) / W), 1, height);
    }
    c.x = (width - c.w) / 2;
    c.y = (height - c.h) / 2;
    return c;
}

namespace {

// HEIC and AVIF are both ISO media files: a first box "ftyp" naming brands.
// Known by their contents, whatever the file is called, so that the player
// is told what the picture is instead of that it is damaged.
PictureStatus isoMediaPicture(const std::uint8_t* data, std::size_t size) {
    // Too short for a box header, or no "ftyp" at bytes 4..7: not an ISO media file, so decoding
    // goes on.
    if (size < 16 || std::memcmp(data + 4, "ftyp", 4) != 0) return PictureStatus::Ok;
    // The first box's size, big-endian in its first four bytes and capped at the data's size,
    // bounds the brand scan; a size below 12 scans nothing.
    const std::size_t box = std::min<std::size_t>(
        size, (std::size_t(data[0]) << 24) | (std::size_t(data[1]) << 16) | (std::size_t(data[2]) << 8) | data[3]);
    bool heic = false;
    // The major brand, then the compatible ones after the minor version.
    for (std::size_t at = 8; at + 4 <= box; at += at == 8 ? 8 : 4) {
        // The offset runs 8 (major brand), then 16, 20, 24, and so on, skipping the minor version
        // at 12..15.
        const std::string brand(reinterpret_cast<const char*>(data + at), 4);
        // An AVIF brand wins at once, even after a HEIC one; HEIC is reported only when the whole
        // list holds no AVIF brand.
        if (brand == "avif" || brand == "avis") return PictureStatus::AvifPicture;
        for (const char* b : {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs", "mif1", "msf1"})
            if (brand == b) heic = true;
    }
    return heic ? PictureStatus::HeicPicture : PictureStatus::Ok;
}

// Decodes a picture once what its header says passes: no side above
// kMaxPictureSide and, for a picture of one size only (`exact`), that size.
// `said` is what the header says (invalid when it says nothing).
PictureStatus decode(const std::uint8_t* data, std::size_t size, QImage& out, const QSize* exact, QSize* said) {
    // The byte limit comes first, so an oversized buffer is refused before it is wrapped or
    // parsed.
    if (size > kMaxPictureBytes) return PictureStatus::TooLargeFile;
    if (const PictureStatus s = isoMediaPicture(data, size); s != PictureStatus::Ok) return s;
    // fromRawData does not copy, so `data` must outlive the buffer and reader, which both end
    // within this call.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return PictureStatus::Unreadable;
    QImageReader reader(&buffer);
    // What the header says is checked before any pixel is decoded; the
    // allocation limit stops a header that lies (8000 x 8000 x 4 bytes fit).
    QImageReader::setAllocationLimit(256);
    const QSize header = reader.size();
    // Handed back even when decoding then fails, so that cardPortrait can say what size a refused
    // face has.
    if (said) *said = header;
    if (header.isValid() && (header.width() > kMaxPictureSide || header.height() > kMaxPictureSide))
        return PictureStatus::TooManyPixels;
    // A card face whose header gives another size, or no size at all, is refused here without
    // decoding any pixel.
    if (exact && header != *exact) return PictureStatus::Damaged;
    reader.setAutoTransform(true);  // photographs stand as they were taken
    QImage image = reader.read();
    // The decoded size is checked again, because a header may give no size or may not match the
    // pixels.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return PictureStatus::Damaged;
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide) return PictureStatus::TooManyPixels;
    if (exact && image.size() != *exact) return PictureStatus::Damaged;
    out = std::move(image);
    return PictureStatus::Ok;
}

}  // namespace

PictureStatus decodePicture(const std::uint8_t* data, std::size_t size, QImage& out) {
    return decode(data, size, out, nullptr, nullptr);
}

PictureStatus readPicture(const std::filesystem::path& path, QImage& out) {
    std::vector<std::uint8_t> bytes;
    // The file is read whole under the same byte cap; any read status other than the three named
    // here becomes Unreadable.
    switch (readWholeFile(path, kMaxPictureBytes, bytes)) {
    case ReadStatus::Ok: break;
    case ReadStatus::NotFound: return PictureStatus::NotFound;
    case ReadStatus::TooLarge: return PictureStatus::TooLargeFile;
    default: return PictureStatus::Unreadable;
    }
    return decodePicture(bytes.data(), bytes.size(), out);
}

std::vector<std::uint32_t> portraitPixels(const QImage& picture, const QRect& frame) {
    QImage part = picture.copy(frame);
    // A frame that is already 64 x 80 is taken as it is, so a portrait-sized picture keeps its
    // exact pixels.
    if (part.size() != QSize(W, H)) {
        // Premultiplied, so that transparent pixels lend no colour to their
        // neighbours; Qt averages areas when it makes a picture smaller.
        part = part.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                   .scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Back to straight, not premultiplied, ARGB, so that each stored word is 0xAARRGGBB.
    part = part.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> rgb(std::size_t(W * H));
    // Copies 64 words of each scan line into one packed 64 x 80 buffer.
    for (int y = 0; y < H; ++y) std::memcpy(rgb.data() + y * W, part.constScanLine(y), W * sizeof(std::uint32_t));
    // Transparent parts are laid over black, as PortraitSource promises.
    flattenOnto(rgb.data(), rgb.size(), 0x000000);
    return rgb;
}

// The working copy keeps the aspect ratio, with its longer side at 1024 and each side at least 1
// pixel. For example, 4000 x 3000 becomes 1024 x 768, so scaleX_ = scaleY_ = 0.256.
WorkingPicture::WorkingPicture(const QImage& picture) : picture_(picture) {
    // A null picture leaves working_ null and both scales at 1.
    if (picture_.isNull()) return;
    const QSize size = picture_.size();
    const QSize working = std::max(size.width(), size.height()) <= kWorkingSide
                              ? size
                              : size.scaled(kWorkingSide, kWorkingSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // A picture no larger than kWorkingSide is only converted to premultiplied, not scaled.
    working_ = (working == size ? picture_ : picture_.scaled(working, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    scaleX_ = double(working.width()) / size.width();
    scaleY_ = double(working.height()) / size.height();
}

std::vector<std::uint32_t> WorkingPicture::previewPixels(const QRect& frame) const {
    // When the copy has the picture's size, the frame needs no mapping.
    if (working_.size() == picture_.size()) return portraitPixels(working_, frame);
    // Below two working pixels a portrait pixel the copy would blur the
    // preview; such a frame is small enough in the picture to cut from it.
    const QRect scaled = QRect(QPoint(int(std::lround(frame.left() * scaleX_)), int(std::lround(frame.top() * scaleY_))),
                               QPoint(int(std::lround((frame.right() + 1) * scaleX_)) - 1,
                                      int(std::lround((frame.bottom() + 1) * scaleY_)) - 1))
                             .intersected(working_.rect());
    // The frame's edges are mapped into the copy by rounding. At 0.256, a 400 x 500 frame becomes
    // about 102 x 128, which is under 128 x 160, so it is cut from the full picture instead.
    if (scaled.width() < 2 * W || scaled.height() < 2 * H) return portraitPixels(picture_, frame);
    // Otherwise the mapped frame, clipped to the copy, is scaled from the copy.
    return portraitPixels(working_, scaled);
}

QImage portraitImage(const PortraitPixels& portrait) {
    // Eight-bit indices into a 256-entry table; each palette entry is forced opaque.
    QImage img(W, H, QImage::Format_Indexed8);
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | portrait.rgb[std::size_t(i)];
    img.setColorTable(table);
    // One index byte a pixel and 64 a row, copied into each scan line.
    for (int y = 0; y < H; ++y) std::memcpy(img.scanLine(y), portrait.index.data() + y * W, W);
    return img;
}

// Decodes, then cuts and scales the frame; a failed decode's status is passed on unchanged.
PictureStatus portraitFromBytes(const std::uint8_t* data, std::size_t size, const CropRect* crop, PortraitSource& out) {
    QImage picture;
    if (const PictureStatus s = decodePicture(data, size, picture); s != PictureStatus::Ok) return s;
    return fromImage(picture, crop, out);
}

// The same as portraitFromBytes, from a file that is first read whole under the byte cap.
PictureStatus portraitFromFile(const std::filesystem::path& path, const CropRect* crop, PortraitSource& out) {
    QImage picture;
    if (const PictureStatus s = readPicture(path, picture); s != PictureStatus::Ok) return s;
    return fromImage(picture, crop, out);
}

// Copies at most as many indices as the slot holds, and takes the palette whole.
PortraitPixels slotPicture(const ReducedPicture& reduced) {
    PortraitPixels p;
    std::copy_n(reduced.index.begin(), std::min(reduced.index.size(), p.index.size()), p.index.begin());
    p.rgb = reduced.rgb;
    return p;
}

// A scale of 1 or below saves the portrait at 64 x 80.
PictureStatus savePortraitPng(const std::filesystem::path& path, const PortraitPixels& portrait, int scale) {
    QImage img = portraitImage(portrait);
    if (scale > 1) {
        // Nearest neighbour keeps the indexed pixels and their palette.
        QImage big(W * scale, H * scale, QImage::Format_Indexed8);
        big.setColorTable(img.colorTable());
        // Each large pixel takes the index of source pixel (x / scale, y / scale); at scale 3, row
        // 5 comes from row 1.
        for (int y = 0; y < big.height(); ++y) {
            const uchar* from = img.constScanLine(y / scale);
            uchar* to = big.scanLine(y);
            for (int x = 0; x < big.width(); ++x) to[x] = from[x / scale];
        }
        img = big;
    }
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG is built in memory first, so a failed encode never touches the file at `path`.
    if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "PNG")) return PictureStatus::WriteFailed;
    // Any step failing before the file is in place is WriteFailed; only a failed folder sync after
    // that is reported apart.
    switch (replaceThroughTempFile(path, reinterpret_cast<const std::uint8_t*>(png.constData()),
                                   std::size_t(png.size()))) {
    case ReplaceStep::Done: return PictureStatus::Ok;
    case ReplaceStep::SyncDir: return PictureStatus::FolderNotSynced;
    case ReplaceStep::Create:
    case ReplaceStep::Write:
    case ReplaceStep::Rename: break;
    }
    return PictureStatus::WriteFailed;
}

std::vector<std::uint8_t> portraitPng(const PortraitPixels& portrait) {
    QByteArray png;
    QBuffer buffer(&png);
    // An empty vector is the only sign of failure.
    if (!buffer.open(QIODevice::WriteOnly) || !portraitImage(portrait).save(&buffer, "PNG")) return {};
    return {png.begin(), png.end()};
}

PictureStatus cardPortrait(const std::uint8_t* png, std::size_t size, PortraitPixels& out, std::string* message) {
    QImage picture;
    const QSize face(W, H);
    QSize said;
    if (const PictureStatus s = decode(png, size, picture, &face, &said); s != PictureStatus::Ok) {
        if (message) {
            // The message names the header's size only when the header gave one that differs.
            // Anything else, including a file refused before its header is read (too large, HEIC,
            // AVIF), gets the damaged wording.
            const std::string wanted =
                text::tr("应为 ") + std::to_string(W) + " × " + std::to_string(H) + text::tr(" 的 PNG 图片");
            *message = said.isValid() && said != face
                           ? text::tr("武将卡中的头像图片是 ") + std::to_string(said.width()) + " × " +
                                 std::to_string(said.height()) + text::tr(" 像素，") + wanted + "。"
                           : text::tr("武将卡中的头像图片已损坏（") + wanted + "）。";
        }
        return s;
    }
    // A paletted PNG keeps its own indices and colours; the palette's alpha is dropped.
    if (picture.format() == QImage::Format_Indexed8 && picture.colorCount() <= 256) {
        // The slot's own indices and palette, as a card exported from a slot holds them.
        out = PortraitPixels{};
        const QList<QRgb> table = picture.colorTable();
        for (int i = 0; i < int(table.size()); ++i) out.rgb[std::size_t(i)] = table[i] & 0xFFFFFFu;
        for (int y = 0; y < H; ++y) {
            const uchar* line = picture.constScanLine(y);
            for (int x = 0; x < W; ++x) {
                // An index past the table's end makes the face Damaged.
                if (line[x] >= table.size()) return PictureStatus::Damaged;
                out.index[std::size_t(y * W + x)] = line[x];
            }
        }
        return PictureStatus::Ok;
    }
    // Any other format is already 64 x 80, so it is taken whole without scaling and then reduced
    // to at most 256 colours.
    const std::vector<std::uint32_t> rgb = portraitPixels(picture, QRect(0, 0, W, H));
    out = slotPicture(reduceColours(rgb.data(), rgb.size()));
    return PictureStatus::Ok;
}

std::string pictureMessage(PictureStatus status, const std::filesystem::path& path) {
    const std::string file = utf8Path(path);
    switch (status) {
    case PictureStatus::Ok: return {};
    case PictureStatus::NotFound: return text::tr("找不到图片文件：\n") + file;
    case PictureStatus::Unreadable: return text::tr("无法读取图片文件：\n") + file;
    case PictureStatus::TooLargeFile: return text::tr("图片文件大于 50 MB，不能导入：\n") + file;
    case PictureStatus::TooManyPixels: return text::tr("图片大于 8000 × 8000 像素，不能导入：\n") + file;
    case PictureStatus::Damaged:
        return text::tr("无法识别这个图片文件，它可能已损坏，或者不是 PNG、JPEG、WebP、BMP、GIF 图片：\n") + file;
    case PictureStatus::HeicPicture: return text::tr("这是 HEIC 格式的照片（手机常用），请先另存为 JPEG 或 PNG：\n") + file;
    case PictureStatus::AvifPicture: return text::tr("这是 AVIF 格式的图片（网页常用），请先另存为 JPEG 或 PNG：\n") + file;
    // The crop message names no file.
    case PictureStatus::CropOutside: return text::tr("裁剪框不在图片之内。");
    case PictureStatus::WriteFailed: return text::tr("无法写入图片文件：\n") + file;
    case PictureStatus::FolderNotSynced:
        return text::tr("图片文件已写入，但无法同步它所在的文件夹，断电时它可能丢失：\n") + file;
    }
    return {};
}

void ensurePictureFormats() {
    // Where an application object already exists, Qt can already find its plugins.
    if (QCoreApplication::instance()) return;
    // argc and argv are static because QCoreApplication keeps references to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "velmedit";
    static char* argv[] = {name, nullptr};
    // Lives until the program ends: the decoders it found stay loaded.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

}  // namespace pictures
