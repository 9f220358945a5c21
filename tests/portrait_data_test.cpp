// Portrait numbers, archive slots and reading one portrait's bytes.
#include <QtTest>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fixtures/PortraitArchiveBuilder.h"
#include "portraits/core/PortraitData.h"

namespace {

// The 53 portrait numbers with no picture of their own. A gap number shares the slot of the next
// picture, so numbers past n gaps sit n slots lower: 131 becomes slot 130 and 1594 becomes slot
// 1541.
const std::set<int> kGaps = {130, 133, 146, 148, 253, 451, 478, 490, 531, 533, 534, 537, 540, 571,
                             573, 574, 575, 576, 577, 578, 580, 581, 584, 585, 586, 587, 589, 591,
                             592, 593, 599, 604, 610, 615, 623, 624, 635, 638, 642, 650, 656, 659,
                             660, 661, 664, 668, 671, 672, 673, 674, 675, 676, 677};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Writes the bytes to an anonymous temporary file and flushes them, so ReadPortrait sees them
// through the same handle. On failure the handle is null, and each caller checks it with QVERIFY.
File TempFileWith(const std::vector<std::uint8_t>& bytes) {
    File f(std::tmpfile(), &std::fclose);
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f.get());
        std::fflush(f.get());
    }
    return f;
}

// Built once and shared by every test. Tests that change bytes copy it first.
const std::vector<std::uint8_t>& Archive() {
    static const std::vector<std::uint8_t> bytes = fixtures::BuildPortraitArchive();
    return bytes;
}

}  // namespace

class PortraitDataTest : public QObject {
    Q_OBJECT
private slots:
    void slotOfNumber_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("slot");
        // Numbers below the first gap keep their value, and negatives pass through unchanged. Each
        // row after 129 drops by the count of gaps at or below it, e.g. 134 − 2 (gaps 130 and 133)
        // = 132.
        const int rows[][2] = {{0, 0},       {129, 129},   {130, 130},   {131, 130},  {132, 131},
                               {133, 132},   {134, 132},   {677, 625},   {678, 625},  {767, 714},
                               {1586, 1533}, {1593, 1540}, {1594, 1541}, {-1, -1},    {-7, -7}};
        for (const auto& r : rows) QTest::addRow("%d", r[0]) << r[0] << r[1];
    }
    void slotOfNumber() {
        QFETCH(int, number);
        QFETCH(int, slot);
        QCOMPARE(PortraitSlot(number), slot);
    }

    void numberOfSlot_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("number");
        // The inverse skips gaps: slot 131 is number 132, then slot 132 jumps over gap 133 to
        // number 134.
        const int rows[][2] = {{0, 0}, {129, 129}, {130, 131}, {131, 132}, {132, 134},
                               {625, 678}, {1540, 1593}, {1541, 1594}, {-3, -3}};
        for (const auto& r : rows) QTest::addRow("%d", r[0]) << r[0] << r[1];
    }
    void numberOfSlot() {
        QFETCH(int, slot);
        QFETCH(int, number);
        QCOMPARE(PortraitNumber(slot), number);
    }

    void inverseForEveryPicture() {
        int pictures = 0;
        // Every non-gap number must round-trip, and the pictures counted must fill exactly
        // kPortraitSlots slots.
        for (int n = 0; n <= kLastPortraitNumber; ++n) {
            if (kGaps.count(n)) continue;
            QCOMPARE(PortraitNumber(PortraitSlot(n)), n);
            ++pictures;
        }
        QCOMPARE(pictures, kPortraitSlots);
    }

    void offsets() {
        // Slots are 6144 bytes apart: 5120 index bytes (64 × 80) plus a 1024-byte palette (256 ×
        // 4). Slot 130 sits at 37260 + 130 × 6144 = 835980. The last check shows the archive ends
        // right after its final slot.
        QCOMPARE(PortraitOffset(PortraitSlot(131)), 835980L);
        QCOMPARE(PortraitOffset(0), 37260L);
        QCOMPARE(std::size_t(PortraitOffset(kPortraitSlots)), Archive().size());
    }

    // The synthetic archive: a distinct picture in every slot.
    void archivePicturesDiffer() {
        std::set<std::string> seen;
        for (int s = 0; s < kPortraitSlots; ++s) {
            const auto* p = Archive().data() + PortraitOffset(s);
            // Only the 5120 index bytes serve as the key, so equal counts mean no two slots share
            // pixel indexes.
            seen.emplace(reinterpret_cast<const char*>(p), kPortraitWidth * kPortraitHeight);
        }
        QCOMPARE(int(seen.size()), kPortraitSlots);
    }

    void readsPixelsAndPalette() {
        std::vector<std::uint8_t> bytes = Archive();
        // Slot 130 holds number 131, because 130 is a gap.
        const long at = PortraitOffset(130);
        // Mark palette entry 7 so that every byte of it is told apart.
        std::uint8_t* entry7 = bytes.data() + at + 5120 + 4 * 7;
        // Entries are stored blue, green, red, then an unused byte. Distinct values make a swapped
        // order show up in rgb[7].
        entry7[0] = 0x11, entry7[1] = 0x22, entry7[2] = 0x33, entry7[3] = 0xFF;
        File f = TempFileWith(bytes);
        QVERIFY(f);

        PortraitPixels px;
        QVERIFY(ReadPortrait(f.get(), 131, px));
        QVERIFY(std::equal(px.index.begin(), px.index.end(), bytes.begin() + at));
        QCOMPARE(px.rgb[7], 0x00332211u);  // red, green, blue; fourth byte ignored
        for (int i = 0; i < 256; ++i) {
            const std::uint8_t* e = bytes.data() + at + 5120 + 4 * i;
            QCOMPARE(px.rgb[i], (std::uint32_t(e[2]) << 16) | (e[1] << 8) | e[0]);
        }
        // A gap number shows the next picture.
        PortraitPixels gap;
        // Gap 130 reads the same slot as 131.
        QVERIFY(ReadPortrait(f.get(), 130, gap));
        QVERIFY(gap.index == px.index);
        QVERIFY(ReadPortrait(f.get(), 0, px));
        QVERIFY(ReadPortrait(f.get(), kLastPortraitNumber, px));
    }

    void refusesBytesOutsideTheFile_data() {
        QTest::addColumn<long>("cut");  // bytes taken off the end
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("ok");
        // Each row cuts bytes off the file's end. The last picture needs the whole file, while one
        // byte short still leaves the picture before it whole.
        QTest::newRow("whole, last") << 0L << kLastPortraitNumber << true;
        QTest::newRow("whole, past the last") << 0L << kLastPortraitNumber + 1 << false;
        QTest::newRow("whole, negative") << 0L << -1 << false;
        QTest::newRow("whole, huge") << 0L << 2000000000 << false;
        QTest::newRow("one byte short, last") << 1L << kLastPortraitNumber << false;
        QTest::newRow("one byte short, before") << 1L << kLastPortraitNumber - 1 << true;
        // Cutting all but 37260 bytes leaves only the region before slot 0, so even number 0 is
        // refused.
        QTest::newRow("leading region only") << long(Archive().size()) - 37260L << 0 << false;
    }
    void refusesBytesOutsideTheFile() {
        QFETCH(long, cut);
        QFETCH(int, number);
        QFETCH(bool, ok);
        std::vector<std::uint8_t> bytes(Archive().begin(), Archive().end() - cut);
        File f = TempFileWith(bytes);
        QVERIFY(f);
        PortraitPixels px;
        // Sentinel values that show whether a refused read wrote anything.
        px.index.fill(0x5A);
        px.rgb.fill(0x123456);
        QCOMPARE(ReadPortrait(f.get(), number, px), ok);
        if (!ok) {  // a refused read leaves the picture alone
            QCOMPARE(px.index[0], std::uint8_t(0x5A));
            QCOMPARE(px.rgb[255], 0x123456u);
        }
    }

    void noArchive() {
        PortraitPixels px;
        // A null file is refused.
        QVERIFY(!ReadPortrait(nullptr, 0, px));
    }
};

QTEST_MAIN(PortraitDataTest)
#include "portrait_data_test.moc"
