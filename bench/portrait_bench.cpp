// Pictures made into portraits, measured: the PSNR of our colour reduction
// beside libimagequant's at 256 colours, on pictures drawn here and on
// ImageMagick's built-in rose: and wizard:; the time of the live preview's
// reduction per frame while a crop frame moves; and the time of one slot
// written into an archive of the game's size (copy, patch, sync, rename,
// read back). Prints a table; run by hand:
//   build/bench/bench/portrait_bench
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <libimagequant.h>

#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "pictures/PictureQt.h"
#include "portraits/core/ColourReduce.h"
#include "portraits/core/PortraitWrite.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds since t on the steady clock, as a fraction, so that sub-millisecond steps still
// count.
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Packs the picture as one 0xRRGGBB value per pixel, row after row, which is the layout
// reduceColours, psnr and liqPsnr all take.
std::vector<std::uint32_t> rgbOf(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> out(std::size_t(img.width() * img.height()));
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(out.data() + std::size_t(y * img.width()), img.constScanLine(y), std::size_t(img.width()) * 4);
    // RGB32 keeps 0xFF in the top byte; it is cleared so that these values compare equal with the
    // rebuilt pixels in liqPsnr and ourPsnr, which carry no alpha.
    for (auto& c : out) c &= 0xFFFFFFu;
    return out;
}

// libimagequant at 256 colours, dithered (its default) or not.
double liqPsnr(const std::vector<std::uint32_t>& rgb, int w, int h, float dither) {
    // libimagequant takes R, G, B, A bytes per pixel; every pixel is made fully opaque so alpha
    // plays no part in the palette.
    std::vector<unsigned char> rgba(rgb.size() * 4);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgba[4 * i] = (rgb[i] >> 16) & 0xFF;
        rgba[4 * i + 1] = (rgb[i] >> 8) & 0xFF;
        rgba[4 * i + 2] = rgb[i] & 0xFF;
        rgba[4 * i + 3] = 255;
    }
    liq_attr* attr = liq_attr_create();
    liq_set_max_colors(attr, 256);
    // A gamma of 0 leaves libimagequant at its default gamma.
    liq_image* image = liq_image_create_rgba(attr, rgba.data(), w, h, 0);
    liq_result* result = nullptr;
    double db = 0;
    // When quantizing fails, the result is 0 dB and there is no result to free. The dithering
    // level is set on the result before the remap, because the remap is where dithering is
    // applied.
    if (liq_image_quantize(image, attr, &result) == LIQ_OK) {
        liq_set_dithering_level(result, dither);
        // One byte per pixel is enough for a palette of at most 256 colours.
        std::vector<unsigned char> index(rgb.size());
        liq_write_remapped_image(result, image, index.data(), index.size());
        const liq_palette* pal = liq_get_palette(result);
        std::vector<std::uint32_t> back(rgb.size());
        for (std::size_t i = 0; i < back.size(); ++i) {
            // Each index is looked up in the palette to rebuild the pixel as 0xRRGGBB, so psnr
            // compares like with like.
            const liq_color c = pal->entries[index[i]];
            back[i] = (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
        }
        db = psnr(rgb.data(), back.data(), back.size());
        liq_result_destroy(result);
    }
    // The image and the attributes are freed whether or not quantizing succeeded.
    liq_image_destroy(image);
    liq_attr_destroy(attr);
    return db;
}

// Reduces, expands the palette indices back to pixels and compares with the input; options default
// to the full reduction, and kPreviewReduce gives the preview's.
double ourPsnr(const std::vector<std::uint32_t>& rgb, const ReduceOptions& options = {}) {
    const ReducedPicture r = reduceColours(rgb.data(), rgb.size(), options);
    const auto back = expand(r);
    return psnr(rgb.data(), back.data(), back.size());
}

// Pictures drawn here.
QImage smoothPhoto(int w, int h, bool noisy) {
    QImage img(w, h, QImage::Format_RGB32);
    // A fixed seed makes the grain the same on every run, so the PSNR figures can be compared
    // between runs.
    QRandomGenerator rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // u and v run from 0 to 1 across the picture; d < 1 inside an ellipse centred at (0.5,
            // 0.45) with half-axes 0.32 and 0.36. At the centre d = 0 and light = 0.3 + 0.7 · 1 ·
            // 1 = 1, giving (235, 185, 150).
            const double u = double(x) / w, v = double(y) / h;
            const double dx = (u - 0.5) / 0.32, dy = (v - 0.45) / 0.36, d = dx * dx + dy * dy;
            double r, g, b;
            if (d < 1) {  // a lit face
                const double light = 0.3 + 0.7 * std::sqrt(1 - d) * (1 - 0.35 * dx - 0.25 * dy);
                r = 235 * light, g = 185 * light, b = 150 * light;
            } else {  // sky to earth
                r = 60 + 150 * v + 30 * u, g = 90 + 80 * v, b = 200 - 120 * v + 20 * u;
            }
            if (noisy) {
                // The same offset, in [-6, 6), goes to all three channels, so the grain changes
                // brightness and not hue.
                const double n = (rng.generateDouble() - 0.5) * 12;
                r += n, g += n, b += n;
            }
            // Rounded, then clamped, because the light and the noise can take a channel outside
            // 0..255.
            auto c = [](double s) { return std::clamp(int(std::lround(s)), 0, 255); };
            img.setPixel(x, y, qRgb(c(r), c(g), c(b)));
        }
    return img;
}

// Flat fills with antialiased black outlines: few colours, but many blended edge pixels. Chord
// angles are in sixteenths of a degree, so 0 to 180 · 16 is the ellipse's upper half; the bottom
// rectangle runs past the lower edge and is clipped.
QImage cartoon(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(250, 240, 200));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(240, 190, 150));
    p.drawEllipse(QRectF(w * 0.2, h * 0.15, w * 0.6, h * 0.55));
    p.setBrush(QColor(40, 30, 30));
    p.drawChord(QRectF(w * 0.18, h * 0.1, w * 0.64, h * 0.35), 0, 180 * 16);
    p.setBrush(QColor(180, 30, 40));
    p.drawRect(QRectF(w * 0.1, h * 0.72, w * 0.8, h * 0.3));
    return img;
}

QImage hueSweep(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, QColor::fromHsvF(double(x) / w, 1.0 - double(y) / h * 0.7, 0.4 + 0.6 * double(y) / h).rgb());
    return img;
}

// Random 24-bit colours with opaque alpha, the hardest case for any 256-colour palette.
QImage noise(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, 0xFF000000u | (rng.generate() & 0xFFFFFFu));
    return img;
}

// "name:" is ImageMagick's syntax for a built-in picture; it is written as PPM into the temporary
// folder. A null image comes back when convert fails, and main then reports the picture as
// missing.
QImage imageMagick(const char* name, const QString& dir) {
    const QString out = dir + "/" + QString::fromLatin1(name) + ".ppm";
    const std::string cmd = "convert " + std::string(name) + ": \"" + out.toStdString() + "\"";
    if (std::system(cmd.c_str()) != 0) return {};
    return QImage(out);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Holds the ImageMagick outputs and the portrait archive; it is deleted when main returns.
    QTemporaryDir dir;

    struct Picture {
        const char* name;
        QImage image;
        // Only pictures marked smooth are held to the 32 dB line.
        bool smooth;
    };
    std::vector<Picture> pictures = {
        {"photo (drawn, smooth)", smoothPhoto(320, 400, false), true},
        {"photo (drawn, grain)", smoothPhoto(320, 400, true), true},
        {"cartoon (drawn)", cartoon(320, 400), false},
        {"hue sweep (drawn)", hueSweep(320, 400), false},
        {"noise (drawn)", noise(320, 400), false},
        {"rose: (ImageMagick)", imageMagick("rose", dir.path()), true},
        {"wizard: (ImageMagick)", imageMagick("wizard", dir.path()), false},
    };

    std::printf("PSNR in dB at 256 colours: ours, libimagequant undithered, libimagequant dithered (its default)\n");
    std::printf("%-24s %-10s %7s %7s %7s %7s %8s\n", "picture", "as", "ours", "liq", "liq-d", "ours-liq", "preview");
    bool withinOneDb = true, smoothAbove32 = true;
    for (const Picture& p : pictures) {
        // Null only for an ImageMagick picture that could not be made; it is skipped here and in
        // the preview timing.
        if (p.image.isNull()) {
            std::printf("%-24s missing (ImageMagick's convert not found)\n", p.name);
            continue;
        }
        // The whole picture, and the portrait the import makes of it.
        const QImage portrait = [&] {
            // The same frame and 64 x 80 pixels the import uses, copied into an image so it goes
            // through the same rgbOf path as the whole picture.
            const auto frame = pictures::largestCentredFrame(p.image.width(), p.image.height());
            const auto px = pictures::portraitPixels(p.image, QRect(frame.x, frame.y, frame.w, frame.h));
            QImage img(64, 80, QImage::Format_RGB32);
            std::memcpy(img.bits(), px.data(), px.size() * 4);
            return img;
        }();
        for (const auto& [as, image] : {std::pair<const char*, QImage>{"whole", p.image}, {"portrait", portrait}}) {
            const auto rgb = rgbOf(image);
            const double ours = ourPsnr(rgb), liq = liqPsnr(rgb, image.width(), image.height(), 0),
                         liqD = liqPsnr(rgb, image.width(), image.height(), 1);
            // Ours is compared with the better of libimagequant's two results. With best = 40.0,
            // ours = 39.2 passes the 1 dB rule and 38.9 fails it.
            const double best = std::max(liq, liqD);
            std::printf("%-24s %-10s %7.2f %7.2f %7.2f %+7.2f %8.2f\n", p.name, as, ours, liq, liqD, ours - best,
                        ourPsnr(rgb, kPreviewReduce));
            withinOneDb = withinOneDb && ours >= best - 1.0;
            if (p.smooth) smoothAbove32 = smoothAbove32 && ours >= 32.0;
        }
    }
    std::printf("within 1 dB of libimagequant on each: %s; at least 32 dB on the smooth ones: %s\n\n",
                withinOneDb ? "yes" : "NO", smoothAbove32 ? "yes" : "NO");

    // The preview: crop, scale and reduce for every frame while the crop
    // frame is dragged across the picture.
    std::printf("preview per frame (crop, scale to 64 x 80, reduce with the preview's rounds), ms: mean / worst over 200 frames\n");
    for (const Picture& p : pictures) {
        if (p.image.isNull()) continue;
        const auto full = pictures::largestCentredFrame(p.image.width(), p.image.height());
        // A frame two thirds of the largest, in the 4:5 shape of 64 x 80. A width of 213 gives a
        // height of 266, and it never shrinks below 16 x 20.
        const int fw = std::max(16, full.w * 2 / 3), fh = std::max(20, fw * 5 / 4);
        double total = 0, worst = 0;
        const int frames = 200;
        for (int i = 0; i < frames; ++i) {
            // x takes 50 steps from the left edge to the right, since (i % 50) / 49 reaches 1 at
            // step 49; y takes 4 rows from top to bottom, since i / 50 runs 0..3. A frame wider
            // than the picture gives a negative x, which is clamped to 0 below.
            const int x = (p.image.width() - fw) * (i % 50) / 49, y = (p.image.height() - fh) * (i / 50) / 3;
            const auto t = Clock::now();
            const auto px = pictures::portraitPixels(p.image, QRect(std::max(0, x), std::max(0, y), fw, fh));
            const ReducedPicture r = reduceColours(px.data(), px.size(), kPreviewReduce);
            const double ms = msSince(t);
            // There must be one palette index per pixel; any other count ends the run with 1.
            if (r.index.size() != px.size()) return 1;
            total += ms, worst = std::max(worst, ms);
        }
        std::printf("%-24s %6.2f / %6.2f\n", p.name, total / frames, worst);
    }

    // One slot written into an archive of the game's size.
    const auto archive = std::filesystem::path(dir.path().toStdString()) / "grpfaces.tnh";
    fixtures::WritePortraitArchive(archive);
    // The grain-free drawn photo, all 320 x 400 of it, reduced with the full (non-preview)
    // options, as a written slot would be.
    const auto px = pictures::portraitPixels(pictures.front().image, QRect(0, 0, 320, 400));
    const PortraitPixels slot = pictures::slotPicture(reduceColours(px.data(), px.size()));
    double total = 0, worst = 0;
    const int writes = 20;
    for (int i = 0; i < writes; ++i) {
        const auto t = Clock::now();
        // Each write goes to a different slot (700, 740, … 1460), and the first failure ends the
        // run with 1.
        if (writePortrait(archive, 700 + i * 40, slot) != PortraitWriteStatus::Ok) {
            std::printf("slot write failed\n");
            return 1;
        }
        const double ms = msSince(t);
        total += ms, worst = std::max(worst, ms);
    }
    // The size is read after the writes, so it is the archive as it ends up, which each write
    // copies.
    std::printf("\nslot write (copy %.1f MB, patch, sync, rename, read back), ms: mean %.1f / worst %.1f over %d\n",
                double(std::filesystem::file_size(archive)) / 1e6, total / writes, worst, writes);
    return 0;
}
