// The crop dialog with the pictures players have: a 6000 x 6000 JPEG (a
// download) and a 4032 x 3024 one (a phone's photograph). For each: the
// decode, the dialog's opening, and every kind of step of the crop frame
// (arrow keys, Shift+arrows, the wheel, a mouse drag), each step timed until
// the view and both previews are painted again; the median must stay within
// a screen frame (16 ms). Prints a table and exits 1 when a median does not;
// run by hand (offscreen):
//   build/bench/bench/crop_bench
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "picker/ImportPic.h"
#include "pictures/PictureQt.h"
#include "portraits/core/ColourReduce.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Something like a photograph for the encoder: soft gradients, shapes, edges
// and fine noise, so that the JPEG is of a photograph's size and cost.
QByteArray photoJpeg(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(70, 120, 200));
    sky.setColorAt(0.6, QColor(230, 200, 160));
    sky.setColorAt(1, QColor(60, 80, 40));
    p.fillRect(img.rect(), sky);
    QRandomGenerator rng(7);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromHsv(int(rng.bounded(360)), 80 + int(rng.bounded(150)), 80 + int(rng.bounded(170))));
        p.setPen(Qt::NoPen);
        const int r = 20 + int(rng.bounded(width / 8));
        p.drawEllipse(QPoint(int(rng.bounded(width)), int(rng.bounded(height))), r, r * 4 / 5);
    }
    p.end();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(rng.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(img);
    return jpeg;
}

struct Times {
    std::vector<double> ms;
    double median() {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[ms.size() / 2];
    }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// The process's resident memory (Linux), in MB; 0 elsewhere.
double residentMb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * 4096.0 / 1e6 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    struct Picture {
        const char* name;
        int width, height;
    };
    const Picture pictures[] = {{"download 6000 x 6000", 6000, 6000}, {"phone 4032 x 3024", 4032, 3024}};
    bool withinFrame = true;
    std::printf("%-22s %8s %8s %8s | %s\n", "picture", "JPEG MB", "decode", "open",
                "per step, median / worst ms: keys, Shift+keys, wheel, drag | drag previews from the whole picture, median ms");
    for (const Picture& pic : pictures) {
        QByteArray jpeg = photoJpeg(pic.width, pic.height);
        const double jpegMb = jpeg.size() / 1e6;
        const double before = residentMb();
        auto t = Clock::now();
        QImage decoded;
        if (pictures::decodePicture(reinterpret_cast<const std::uint8_t*>(jpeg.constData()), std::size_t(jpeg.size()),
                                    decoded) != pictures::PictureStatus::Ok) {
            std::printf("%s: not decoded\n", pic.name);
            return 1;
        }
        const double decodeMs = msSince(t);
        t = Clock::now();
        TForm_ImportPic dialog(decoded, 700, nullptr, {});
        dialog.show();
        QApplication::processEvents();
        const double openMs = msSince(t);
        jpeg.clear();
        jpeg.squeeze();
        const double held = residentMb() - before;
        const QImage working = pictures::WorkingPicture(decoded).working();
        const double pictureMb = decoded.sizeInBytes() / 1e6, workingMb = working.sizeInBytes() / 1e6;
        CropView* view = dialog.cropView();
        auto* preview1 = dialog.findChild<QLabel*>(QStringLiteral("Image_Preview1"));
        auto* preview3 = dialog.findChild<QLabel*>(QStringLiteral("Image_Preview3"));
        // A step ends when what the player sees is drawn again.
        const auto timed = [&](Times& times, const std::function<void()>& step) {
            const auto start = Clock::now();
            step();
            view->repaint();
            preview1->repaint();
            preview3->repaint();
            times.ms.push_back(msSince(start));
        };
        const auto key = [&](int k, Qt::KeyboardModifiers m) {
            QKeyEvent e(QEvent::KeyPress, k, m);
            QApplication::sendEvent(view, &e);
        };
        // Start from a frame of two thirds of the largest, so that every
        // kind of step can move it.
        const QRect largest = view->frame();
        view->setFrame(QRect(largest.x(), largest.y(), largest.width() * 2 / 3, largest.height() * 2 / 3));
        Times keys, shiftKeys, wheel, drag, whole;
        std::vector<QRect> frames;
        for (int i = 0; i < 60; ++i) timed(keys, [&] { key(i % 30 < 15 ? Qt::Key_Right : Qt::Key_Down, Qt::ControlModifier); });
        for (int i = 0; i < 60; ++i)
            timed(shiftKeys, [&] { key(i % 20 < 10 ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier); });
        for (int i = 0; i < 60; ++i) {
            timed(wheel, [&] {
                const QPointF at(view->width() / 2.0, view->height() / 2.0);
                QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, i % 20 < 10 ? -120 : 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(view, &e);
            });
        }
        const QRect f = view->frame();
        const QPointF grab(f.center().x() * view->width() / double(pic.width),
                           f.center().y() * view->height() / double(pic.height));
        QMouseEvent press(QEvent::MouseButtonPress, grab, view->mapToGlobal(grab), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        for (int i = 0; i < 80; ++i) {
            timed(drag, [&] {
                const QPointF at = grab + QPointF(std::sin(i / 8.0) * 40, std::cos(i / 8.0) * 30);
                QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                                 Qt::NoModifier);
                QApplication::sendEvent(view, &move);
            });
            frames.push_back(view->frame());
        }
        // The same frames' previews made from the whole picture, as before
        // the working copy.
        for (std::size_t i = 0; i < frames.size(); i += 8) {
            const auto start = Clock::now();
            const auto px = pictures::portraitPixels(decoded, frames[i]);
            (void)reduceColours(px.data(), px.size(), kPreviewReduce);
            whole.ms.push_back(msSince(start));
        }
        QMouseEvent release(QEvent::MouseButtonRelease, grab, view->mapToGlobal(grab), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(view, &release);
        std::printf("%-22s %8.1f %8.0f %8.0f |", pic.name, jpegMb, decodeMs, openMs);
        for (Times* times : {&keys, &shiftKeys, &wheel, &drag}) {
            const double median = times->median();
            withinFrame = withinFrame && median <= 16.0;
            std::printf(" %5.1f / %5.1f", median, times->worst());
        }
        std::printf(" | from the whole picture: %.0f\n", whole.median());
        std::printf("%-22s memory with the dialog open: %.0f MB more (the picture %.0f MB, its working copy %.1f MB)\n", "",
                    held, pictureMb, workingMb);
    }
    std::printf("every median within a frame (16 ms): %s\n", withinFrame ? "yes" : "NO");
    return withinFrame ? 0 : 1;
}
