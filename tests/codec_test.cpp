// The game-text codec and the code table it carries.
#include <QtTest>
#include <string>
#include <vector>

#include "text/Jislib.h"

extern const std::uint8_t kBuiltinCodeTable[];
extern const std::size_t kBuiltinCodeTableSize;

namespace {

QByteArray Bytes(std::initializer_list<int> v) {
    QByteArray out;
    for (int b : v) out.append(char(b));
    return out;
}

// Runs a conversion on a copy with room after the terminator, and returns
// the whole buffer so that bytes past the terminator can be checked too.
QByteArray Convert(char* (*fn)(char*), const QByteArray& buffer) {
    std::vector<char> buf(buffer.begin(), buffer.end());
    buf.push_back('\0');
    char* result = fn(buf.data());
    if (result != buf.data()) return "not in place";
    return QByteArray(buf.data(), int(buf.size()) - 1);
}

void RestoreBuiltin() { QVERIFY(LoadCodeTableFrom(kBuiltinCodeTable, kBuiltinCodeTableSize)); }

}  // namespace

class CodecTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        LoadCodeTable();
        LoadCodeTable();  // a second call does nothing
        QCOMPARE(kBuiltinCodeTableSize, kCodeTableBytes);
    }

    void tellingRows_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QByteArray>("gb");
        QTest::addColumn<QByteArray>("game");
        QTest::newRow("ideographic space") << 0 << Bytes({0xA1, 0xA1}) << Bytes({0x81, 0x40});
        QTest::newRow("、") << 1 << Bytes({0xA1, 0xA2}) << Bytes({0x81, 0x41});
        QTest::newRow("。") << 2 << Bytes({0xA1, 0xA3}) << Bytes({0x81, 0x42});
        QTest::newRow("，") << 3 << Bytes({0xA3, 0xAC}) << Bytes({0x81, 0x43});
        QTest::newRow("关 first") << 969 << Bytes({0xB9, 0xD8}) << Bytes({0x8A, 0xD6});
        QTest::newRow("张") << 2422 << Bytes({0xD5, 0xC5}) << Bytes({0x92, 0xA3});
        QTest::newRow("文") << 3005 << Bytes({0xCE, 0xC4}) << Bytes({0x95, 0xB6});
        QTest::newRow("关 again") << 6496 << Bytes({0xB9, 0xD8}) << Bytes({0xE8, 0x90});
        QTest::newRow("placeholder") << 7199 << Bytes({0x3F, 0x20}) << Bytes({0xEE, 0xB7});
    }
    void tellingRows() {
        QFETCH(int, entry);
        QFETCH(QByteArray, gb);
        QFETCH(QByteArray, game);
        // GB entries keep text order in the low byte first; game entries the high byte first.
        const std::uint16_t g = CodeTableGb(std::size_t(entry));
        const std::uint16_t j = CodeTableGame(std::size_t(entry));
        QCOMPARE(Bytes({g & 0xFF, g >> 8}), gb);
        QCOMPARE(Bytes({j >> 8, j & 0xFF}), game);
        // And in the embedded bytes themselves: GB in text order, game reversed.
        const std::uint8_t* raw = kBuiltinCodeTable;
        QCOMPARE(Bytes({raw[2 * entry], raw[2 * entry + 1]}), gb);
        QCOMPARE(Bytes({raw[14400 + 2 * entry + 1], raw[14400 + 2 * entry]}), game);
    }

    void outOfRangeEntryIsZero() {
        QCOMPARE(CodeTableGb(kCodeTableEntries), std::uint16_t(0));
        QCOMPARE(CodeTableGame(kCodeTableEntries), std::uint16_t(0));
    }

    void toGameText_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("ascii") << QByteArray("Abc 12!") << QByteArray("Abc 12!");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("关 takes its first entry") << Bytes({0xB9, 0xD8}) << Bytes({0x8A, 0xD6});
        QTest::newRow("mixed") << Bytes({'A', 0xD5, 0xC5, 'b', 0xCE, 0xC4})
                               << Bytes({'A', 0x92, 0xA3, 'b', 0x95, 0xB6});
        QTest::newRow("啊 is not in the table") << Bytes({0xB0, 0xA1, 0xB9, 0xD8})
                                                << Bytes({0xB0, 0xA1, 0x8A, 0xD6});
        // The lone lead byte pairs with the terminator; the bytes behind it stay.
        QTest::newRow("lead byte at the end") << Bytes({'x', 0xB9, 0x00, 0xB9, 0xD8})
                                              << Bytes({'x', 0xB9, 0x00, 0xB9, 0xD8});
    }
    void toGameText() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(Convert(ToGameText, in), out);
    }

    void fromGameText_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("ascii") << QByteArray("Abc 12!") << QByteArray("Abc 12!");
        QTest::newRow("关 from 8A D6") << Bytes({0x8A, 0xD6}) << Bytes({0xB9, 0xD8});
        QTest::newRow("关 from E8 90") << Bytes({0xE8, 0x90}) << Bytes({0xB9, 0xD8});
        QTest::newRow("张文") << Bytes({0x92, 0xA3, 0x95, 0xB6}) << Bytes({0xD5, 0xC5, 0xCE, 0xC4});
        // A game character without a GB2312 counterpart shows as its placeholder.
        QTest::newRow("placeholder") << Bytes({0xEE, 0xB7}) << QByteArray("? ");
        QTest::newRow("not in the table") << Bytes({0xEF, 0x40, 'z'}) << Bytes({0xEF, 0x40, 'z'});
        QTest::newRow("lead byte at the end") << Bytes({0x8A, 0x00, 0x8A, 0xD6})
                                              << Bytes({0x8A, 0x00, 0x8A, 0xD6});
    }
    void fromGameText() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(Convert(FromGameText, in), out);
    }

    // Every GB2312 character of the table survives the trip to game text and back.
    void roundTrip() {
        int checked = 0;
        for (std::size_t i = 0; i < kCodeTableEntries; ++i) {
            const std::uint16_t g = CodeTableGb(i);
            const int b1 = g & 0xFF, b2 = g >> 8;
            if (b1 < 0xA1 || b1 > 0xF7 || b2 < 0xA1 || b2 > 0xFE) continue;  // not GB2312
            char text[3] = {char(b1), char(b2), 0};
            ToGameText(text);
            FromGameText(text);
            if (std::uint8_t(text[0]) != b1 || std::uint8_t(text[1]) != b2)
                QFAIL(qPrintable(QStringLiteral("entry %1 does not come back").arg(i)));
            ++checked;
        }
        QVERIFY(checked > 5000);
    }

    void firstEntryWinsInAPlayersTable() {
        std::vector<std::uint8_t> t(kBuiltinCodeTable, kBuiltinCodeTable + kBuiltinCodeTableSize);
        auto setGb = [&](int i, int b1, int b2) { t[2 * i] = std::uint8_t(b1), t[2 * i + 1] = std::uint8_t(b2); };
        auto setGame = [&](int i, int b1, int b2) {
            t[14400 + 2 * i] = std::uint8_t(b2), t[14400 + 2 * i + 1] = std::uint8_t(b1);
        };
        // Game code 81 40 again at entry 10: entry 0 still wins going back.
        setGame(10, 0x81, 0x40);
        // 啊 twice, the first time with a game code holding a zero byte: that
        // first entry counts as no match rather than letting the second win.
        setGb(20, 0xB0, 0xA1);
        setGame(20, 0x41, 0x00);
        setGb(21, 0xB0, 0xA1);
        QVERIFY(LoadCodeTableFrom(t.data(), t.size()));
        QCOMPARE(Convert(FromGameText, Bytes({0x81, 0x40})), Bytes({0xA1, 0xA1}));
        QCOMPARE(Convert(ToGameText, Bytes({0xB0, 0xA1})), Bytes({0xB0, 0xA1}));
        RestoreBuiltin();
        QCOMPARE(Convert(ToGameText, Bytes({0xB0, 0xA1})), Bytes({0xB0, 0xA1}));
        QCOMPARE(Convert(FromGameText, Bytes({0x81, 0x4A})), Bytes({0x3F, 0x20}));
    }

    void refusesATableOfAnotherSize() {
        std::vector<std::uint8_t> t(kCodeTableBytes - 1, 0x41);
        QVERIFY(!LoadCodeTableFrom(t.data(), t.size()));
        t.resize(kCodeTableBytes + 1, 0x41);
        QVERIFY(!LoadCodeTableFrom(t.data(), t.size()));
        QVERIFY(!LoadCodeTableFrom(nullptr, kCodeTableBytes));
        QCOMPARE(CodeTableGb(969), std::uint16_t(0xD8B9));  // unchanged
    }
};

QTEST_MAIN(CodecTest)
#include "codec_test.moc"
