// The field catalogue against the load/save walk, and the readable diff and
// dump built on it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/SaveBuilder.h"
#include "save/FieldCatalog.h"
#include "report/SaveDiff.h"
#include "report/SaveDump.h"
#include "save/SaveFile.h"
#include "save/SaveWalk.h"
#include "text/GbkText.h"
#include "text/Jislib.h"

namespace {

// Size in bytes of the whole image. Every bit map below has one entry per image byte.
constexpr std::size_t kImageBytes = sizeof(SaveImage);

// Walks the save over an image and notes, bit by bit, which bytes of the
// image the walk writes to the file and which it only loads.
class RecordingIo {
public:
    // `base_` is the image the walk runs over. Every reference the walk passes must lie inside it,
    // since positions are taken as offsets from it.
    explicit RecordingIo(const SaveImage& img)
        : base_(reinterpret_cast<const std::uint8_t*>(&img)), written(kImageBytes, 0), loaded(kImageBytes, 0) {}
    // Positioning calls are ignored, because only which image bytes the walk touches matters here.
    void seek(std::size_t) {}
    void skip(std::size_t) {}
    void end(std::size_t) {}
    // Raw byte runs count as written but, unlike field(), record no scalar.
    void bytes(const std::uint8_t* p, std::size_t n) { mark(written, p, n); }
    template <class T>
    void field(const T& v) {
        // A field is written whole. A non-array value is also noted as one number of sizeof(T)
        // bytes at its offset, which the catalogue check uses later.
        mark(written, &v, sizeof(T));
        if constexpr (!std::is_array_v<T>) scalars.push_back({offsetOf(&v), sizeof(T)});
    }
    template <class T>
    void loadOnly(const T& v) {
        // Load-only values go to a separate map, so the catalogue's load-only fields can be
        // matched on their own.
        mark(loaded, &v, sizeof(T));
        if constexpr (!std::is_array_v<T>) scalars.push_back({offsetOf(&v), sizeof(T)});
    }

private:
    const std::uint8_t* base_;

public:
    std::vector<std::uint8_t> written, loaded;
    // Offset and width of each non-array value passed to field() or loadOnly().
    std::vector<std::pair<std::size_t, std::size_t>> scalars;  // offset, width of each value field

private:
    std::size_t offsetOf(const void* p) const { return std::size_t(static_cast<const std::uint8_t*>(p) - base_); }
    // Every touched byte becomes 0xFF. Touching a byte a second time within the same map aborts
    // the run, so the walk must visit each byte at most once.
    void mark(std::vector<std::uint8_t>& map, const void* p, std::size_t n) {
        const std::size_t at = offsetOf(p);
        for (std::size_t i = 0; i < n; ++i) {
            if (map[at + i]) qFatal("the walk visits byte %zu twice", at + i);
            map[at + i] = 0xFF;
        }
    }
};

// Builds the demo save's bytes with the fixture and loads them into a new image on the heap.
std::unique_ptr<SaveImage> DemoImage() {
    auto img = std::make_unique<SaveImage>();
    const std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
    loadImageFromBytes(bytes.data(), *img);
    return img;
}

// An unknown name aborts the whole run instead of returning null, so callers can use the reference
// directly.
const Field& F(const char* name) {
    const Field* f = findField(name);
    if (!f) qFatal("no field %s", name);
    return *f;
}

// Every byte of the image turned over: every field of every record differs.
void Invert(SaveImage& img) {
    // Complementing every byte changes every whole-byte field and every masked bit, so every field
    // of every record differs.
    auto* p = reinterpret_cast<std::uint8_t*>(&img);
    for (std::size_t i = 0; i < kImageBytes; ++i) p[i] = std::uint8_t(~p[i]);
    img.SpyFlag = !img.SpyFlag;  // a bool holds 0 or 1 only
}

}  // namespace

class CatalogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LoadCodeTable(); }

    // Bit by bit: the fields of the catalogue cover exactly what the walk
    // writes, each bit once; the load-only fields exactly what it only
    // loads; and only the spy request lies outside the file.
    void catalogueCoversTheWalkOnce() {
        // Only the addresses the walk touches matter here, so the image's contents are irrelevant.
        auto img = std::make_unique<SaveImage>();
        RecordingIo io(*img);
        savewalk::walkSave(io, *img);

        // Three catalogue maps, one per storage kind. Each byte collects the OR of the bits the
        // fields claim in it.
        std::vector<std::uint8_t> written(kImageBytes, 0), loaded(kImageBytes, 0), editor(kImageBytes, 0);
        for (const Field& f : fieldCatalog()) {
            // A storage other than Written or LoadOnly goes to the editor map.
            auto& map = f.storage == Storage::Written ? written : f.storage == Storage::LoadOnly ? loaded : editor;
            for (int r = f.first; r <= f.last; ++r) {
                // Record r sits (r - first) * stride bytes after the field's offset, which locates
                // record `first`.
                const std::size_t at = f.offset + std::size_t(r - f.first) * f.stride;
                QVERIFY2(at + f.width <= kImageBytes, f.name);
                for (std::size_t i = 0; i < f.width; ++i) {
                    // A mask of 0 means the field owns whole bytes. Fields with disjoint masks,
                    // such as 0x80 and 0x7F, share a byte without overlapping, and together must
                    // reach 0xFF to equal the walk's whole-byte marks.
                    const std::uint8_t bits = f.mask ? f.mask : 0xFF;
                    if (map[at + i] & bits)
                        QFAIL(qPrintable(QStringLiteral("%1 of record %2 overlaps another field").arg(f.name).arg(r)));
                    map[at + i] |= bits;
                }
            }
        }
        for (std::size_t i = 0; i < kImageBytes; ++i) {
            // Printed in hex, the two values show which bits of a byte the catalogue leaves out or
            // claims beyond the walk.
            if (written[i] != io.written[i])
                QFAIL(qPrintable(QStringLiteral("image byte %1: catalogue %2, walk writes %3")
                                     .arg(i).arg(written[i], 0, 16).arg(io.written[i], 0, 16)));
            // The load-only map must match what the walk only loads, byte for byte.
            QVERIFY2(loaded[i] == io.loaded[i], qPrintable(QStringLiteral("load-only byte %1").arg(i)));
        }
        // SpyFlag's offset in the image. The editor map may be non-zero at that byte and nowhere
        // else.
        const auto spy = std::size_t(reinterpret_cast<const std::uint8_t*>(&img->SpyFlag) -
                                     reinterpret_cast<const std::uint8_t*>(img.get()));
        for (std::size_t i = 0; i < kImageBytes; ++i) QCOMPARE(editor[i] != 0, i == spy);

        // A value the walk moves as one number is one field, never split.
        std::set<std::pair<std::size_t, std::size_t>> walkScalars(io.scalars.begin(), io.scalars.end());
        // Name and raw-byte fields may span several walk values. Every other multi-byte field must
        // equal one walked number of the same offset and width in each record, so a 4-byte number
        // cannot be catalogued as two halves.
        for (const Field& f : fieldCatalog())
            if (f.width > 1 && f.value != ValueKind::Name && f.value != ValueKind::Bytes)
                for (int r = f.first; r <= f.last; ++r)
                    QVERIFY2(walkScalars.count({f.offset + std::size_t(r - f.first) * f.stride, f.width}), f.name);
    }

    void catalogueIsOneTable() {
        std::set<std::string> names;
        int lastKind = -1;
        for (const Field& f : fieldCatalog()) {
            // insert().second is false when the name is already present, which fails on a
            // duplicate name.
            QVERIFY2(names.insert(f.name).second, f.name);
            QVERIFY2(int(f.kind) >= lastKind, f.name);  // kinds together, in order
            lastKind = int(f.kind);
            // Each field's record range must lie within its kind, for example 0 <= first <= last <
            // recordCount(kind).
            QVERIFY2(f.first >= 0 && f.first <= f.last && f.last < recordCount(f.kind), f.name);
            QVERIFY2(std::strlen(f.label) > 0, f.name);
            // findField must return the table entry itself, compared by address.
            QVERIFY(findField(f.name) == &f);
        }
        // A label says which field it is within its kind (forces: with the other force).
        for (int k = 0; k < kRecordKindCount; ++k) {
            std::set<std::string> labels;
            // Label and target together must be unique within a kind. Fields that repeat for each
            // other force share a label and differ only in target.
            for (const Field& f : fieldsOf(RecordKind(k)))
                QVERIFY2(labels.insert(std::string(f.label) + std::to_string(f.target)).second, f.label);
        }
        // Spot checks on ranges: Tongshuai covers persons 0..759, Face reaches 831, names exist
        // only for 650..759, troops run to 2249 and forts to 68.
        QCOMPARE(F("Tongshuai").first, 0);
        QCOMPARE(F("Tongshuai").last, 759);
        QCOMPARE(F("Face").last, 831);
        QCOMPARE(F("Xing").first, 650);
        QCOMPARE(F("Xing").last, 759);
        QCOMPARE(F("ArmyOwner").last, 2249);
        QCOMPARE(F("FortDef").last, 68);
    }

    // Values as a player reads them, one case per kind of value: the field
    // holds `from` in the first image and `to` in the second.
    void values_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("record");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<QString>("recordText");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Each row gives the field and record, the value written into each image, and the expected
        // record caption, label and before/after texts.
        auto row = [](const char* tag, const char* f, int r, qint64 from, qint64 to, const char* rec,
                      const char* label, const char* before, const char* after) {
            QTest::newRow(tag) << QString::fromLatin1(f) << r << from << to << QString::fromUtf8(rec)
                               << QString::fromUtf8(label) << QString::fromUtf8(before) << QString::fromUtf8(after);
        };
        row("number", "Tongshuai", 17, 61, 120, "武将 17.袁绍", "统率", "61", "120");
        row("person", "Father", 17, 65535, 0, "武将 17.袁绍", "父亲", "无", "0.阿会喃");
        row("person none", "Another", 0, 13, 900, "武将 0.阿会喃", "配偶", "13.阎行", "无");
        row("corps", "Group", 17, 1, 8, "武将 17.袁绍", "所属军团", "袁绍=1=", "阿会喃=2=韦昭");
        row("no corps", "Group", 17, 11, 255, "武将 17.袁绍", "所属军团", "--", "无");
        row("city", "CurCity", 17, 6, 49, "武将 17.袁绍", "所在城市", "北海", "交趾");
        row("city unknown", "HomeCity", 17, 5, 255, "武将 17.袁绍", "自宅城市", "平原", "未知");
        // The appearance value 1 reads 是1, and 255 reads 否.
        row("appearance", "Enter", 17, 1, 255, "武将 17.袁绍", "出场", "是1", "否");
        // Both 4 and 255 read 否, so the raw value is appended in parentheses to keep the before
        // and after texts apart.
        row("same text", "Enter", 0, 4, 255, "武将 0.阿会喃", "出场", "否(4)", "否(255)");
        row("life", "Live", 17, 2, 3, "武将 17.袁绍", "生死", "正常", "死亡");
        row("rank", "Degree", 17, 0, 9, "武将 17.袁绍", "身份", "君主", "其它");
        row("gender", "Gender", 17, 0, 1, "武将 17.袁绍", "性别", "男", "女");
        row("skill", "Skills.S00", 17, 0, 0x80, "武将 17.袁绍", "特技·突击", "否", "是");
        row("troop kind", "Bingzhong", 17, 0, 13, "武将 17.袁绍", "私兵·兵种", "步兵", "青州兵");
        // 0x83 sets three weapon bits, which read as three names joined by 、.
        row("weapons", "ArmyWeapons", 1000, 0, 0x83, "军势 1000", "兵器", "无", "冲车、井阑、其它");
        row("garrison", "ArmyBingshu", 21, 2100, 500, "军势 21(北平)", "兵数", "2100", "500");
        // 0xFFFFFFFF in this 4-byte field reads as the signed value -1.
        row("money", "CityMoney", 0, 5000, 0xFFFFFFFF, "城市 0.襄平", "金钱", "5000", "-1");
        row("mayor", "CityMayor", 0, 0, 17, "城市 0.襄平", "太守", "0.阿会喃", "17.袁绍");
        row("city policy", "CityGui", 0, 0, 255, "城市 0.襄平", "都市方针", "都市攻略", "委任");
        row("target city", "CityAim", 0, 65535, 45, "城市 0.襄平", "目标都市", "无", "会稽");
        row("size", "CitySize", 0, 2, 3, "城市 0.襄平", "规模", "大", "巨");
        row("title", "ForceDegree", 0, 0, 7, "势力 0.阿会喃", "官位", "皇帝", "州刺史");
        row("country", "ForceName", 0, 6, 0, "势力 0.阿会喃", "国号", "汉", "魏");
        row("host", "ForceHost", 0, 255, 1, "势力 0.阿会喃", "从属于", "无", "袁绍");
        // With value 2 the host reads "--" instead of a force name, the case the tag calls a host
        // that is gone.
        row("host gone", "ForceHost", 0, 255, 2, "势力 0.阿会喃", "从属于", "无", "--");
        row("wandering", "ForceOutCast", 0, 0, 1, "势力 0.阿会喃", "放浪", "否", "是");
        row("relation", "Relation[1]", 0, 50, 7, "势力 0.阿会喃", "友好·1.袁绍", "50", "7");
        row("alliance", "AllyMask[1]", 0, 0, 2, "势力 0.阿会喃", "同盟·1.袁绍", "否", "是");
        row("policy", "GroupGuide", 0, 3, 8, "军团 0.阿会喃=1=", "方针", "势力攻略", "委任");
        // 势力攻略 aims at a row of the force list: row 2 is force 3.
        row("target force", "GroupAim", 0, 1, 2, "军团 0.阿会喃=1=", "目标", "袁绍", "王永");
        row("leader", "ArmyLeader", 3, 3, -1, "部队 3.尹赏", "将领", "3.尹赏", "无");
        // 0x80000000 in the 4-byte field reads as INT_MIN, -2147483648.
        row("unit money", "ArmyMoney", 3, 1500, 0x80000000, "部队 3.尹赏", "金钱", "1500", "-2147483648");
        row("treasure", "ItemSort", 0, 0, 25, "宝物 0.赤兔马", "种类", "名马", "玉玺");
        row("owner", "ItemOwner", 0, 17, 832, "宝物 0.赤兔马", "拥有者", "17.袁绍", "无");
        row("facility", "FortSort", 0, 0, 4, "地域 0.乐浪", "设施", "阵", "石兵");
        row("fort corps", "FortGroup", 0, 0, 255, "地域 0.乐浪", "所属", "阿会喃=1=", "无");
        // As in the calendar, 6597 reads 186/4/15 and 8 * 365 = 2920 reads 185/1/6.
        row("date", "ElapsedTime", 0, 6597, 8 * 365, "游戏", "时间", "186年4月15日", "185年1月6日");
        // 6592 falls on the same day as 6597, so both texts append their counter to differ.
        row("date low bits", "ElapsedTime", 0, 6597, 6592, "游戏", "时间", "186年4月15日(6597)",
            "186年4月15日(6592)");
        row("player", "Player", 0, 17, 18, "游戏", "武将", "17.袁绍", "18.阎象");
        row("experience", "Exp[12]", 0, 1207, 9, "游戏", "经验·水战", "1207", "9");
        row("record", "FitShengli", 0, 7, 70, "游戏", "一骑·胜利", "7", "70");
        row("spy", "SpyFlag", 0, 0, 1, "游戏", "所有城市置入间谍", "否", "是");
    }
    void values() {
        QFETCH(QString, field);
        QFETCH(int, record);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        auto a = DemoImage();
        const Field& f = F(qPrintable(field));
        // For a masked field, only the mask bits of the addressed byte are replaced, so the skill
        // mask 0x80 with value 0x80 sets just that bit. Otherwise the low f.width bytes of `value`
        // are copied.
        auto put = [&](SaveImage& img, qint64 value) {
            auto* p = const_cast<std::uint8_t*>(fieldBytes(img, f, record));
            if (f.mask) *p = std::uint8_t((*p & ~f.mask) | (value & f.mask));
            else std::memcpy(p, &value, f.width);  // little-endian, as the machines are
        };
        // Writing `from` into the first image makes the before text independent of the demo's
        // content. The copy is taken afterwards, so the two images differ only in this field and
        // exactly one row is expected.
        put(*a, from);
        auto b = std::make_unique<SaveImage>(*a);
        put(*b, to);

        const std::vector<DifferenceText> rows = describeDifferences(*a, *b);
        QCOMPARE(rows.size(), std::size_t(1));
        const DifferenceText& d = rows[0];
        QCOMPARE(d.field, &f);
        QCOMPARE(d.record, record);
        QTEST(QString::fromStdString(d.recordText), "recordText");
        QTEST(QString::fromStdString(d.label), "label");
        QTEST(QString::fromStdString(d.before), "before");
        QTEST(QString::fromStdString(d.after), "after");
    }

    // A new person is named by the name the save holds, before and after.
    void newPersonNames() {
        auto a = DemoImage();
        auto b = std::make_unique<SaveImage>(*a);
        // The six-byte buffer holds the two name bytes plus zero padding. ToGameText converts it
        // in place before it is stored.
        char name[6] = "\xd5\xc5";  // 张
        ToGameText(name);
        // Xing[0] is person 650, because names start at 650. Its first five bytes are cleared and
        // then the two name bytes are copied in, so 诸葛 becomes 张.
        std::memset(b->Xing[0], 0, 5);
        std::memcpy(b->Xing[0], name, 2);
        // A second change in the same record. Rows follow catalogue order within a record, so the
        // surname row comes before 统率.
        b->Tongshuai[650] = 99;
        const auto rows = describeDifferences(*a, *b);
        QCOMPARE(rows.size(), std::size_t(2));
        // The record caption uses the second image's surname together with the unchanged given
        // name 亮.
        QCOMPARE(QString::fromStdString(rows[0].recordText), QStringLiteral("武将 650.张亮"));
        QCOMPARE(QString::fromStdString(rows[0].label), QStringLiteral("姓"));
        QCOMPARE(QString::fromStdString(rows[0].before), QStringLiteral("诸葛"));
        QCOMPARE(QString::fromStdString(rows[0].after), QStringLiteral("张"));
        QCOMPARE(QString::fromStdString(rows[1].label), QStringLiteral("统率"));
        // An unnamed slot reads as the lists read it after a load.
        ImageNames names(*a);
        QCOMPARE(QString::fromStdString(names.personNumbered(700)), QStringLiteral("700.新50"));
    }

    // Grouped by record in the order of the catalogue; the count needs no texts.
    void everythingDiffers() {
        auto a = DemoImage();
        auto b = std::make_unique<SaveImage>(*a);
        Invert(*b);
        // `all` counts every record of every field. `inFile` leaves out fields that exist only in
        // the editor.
        std::size_t all = 0, inFile = 0;
        for (const Field& f : fieldCatalog()) {
            all += std::size_t(f.last - f.first + 1);
            if (f.storage != Storage::EditorOnly) inFile += std::size_t(f.last - f.first + 1);
        }
        const std::vector<Difference> diffs = diffImages(*a, *b);
        // diffImages reports editor-only fields too. countDifferences includes them only when
        // passed true.
        QCOMPARE(diffs.size(), all);
        QCOMPARE(countDifferences(*a, *b), inFile);
        QCOMPARE(countDifferences(*a, *b, true), all);
        QCOMPARE(countDifferences(*a, *a), std::size_t(0));
        QVERIFY(diffImages(*a, *a).empty());
        // Order is by kind, then by record, then by field address. Addresses into one table follow
        // catalogue order.
        for (std::size_t i = 1; i < diffs.size(); ++i) {
            const Difference& p = diffs[i - 1];
            const Difference& d = diffs[i];
            const bool ordered = p.field->kind < d.field->kind ||
                                 (p.field->kind == d.field->kind &&
                                  (p.record < d.record || (p.record == d.record && p.field < d.field)));
            QVERIFY(ordered);
        }
        // Every field differs, and every text pair must differ too, including values that read
        // alike and rely on the appended raw value.
        for (const DifferenceText& t : describeDifferences(*a, *b, diffs)) {
            QVERIFY2(t.before != t.after, t.field->name);
            QVERIFY(!t.recordText.empty());
        }
    }

    void gbkText_data() {
        QTest::addColumn<QByteArray>("gbk");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Ab1") << QStringLiteral("Ab1");
        QTest::newRow("gb2312") << QByteArray("\xb9\xd8\xd3\xf0") << QStringLiteral("关羽");
        QTest::newRow("gbk only") << QByteArray("\x81\x40") << QStringLiteral("丂");
        // A lead byte at the end of the input decodes to one U+FFFD.
        QTest::newRow("lone lead") << QByteArray("\xd5") << QStringLiteral("\uFFFD");
        // With a bad trail byte, only the lead is replaced and 0x30 is read again as '0'.
        QTest::newRow("bad trail") << QByteArray("\xd5\x30") << QStringLiteral("\uFFFD0");
        // 0x80 does not start a character, so it becomes U+FFFD and the 'A' after it survives.
        QTest::newRow("0x80") << QByteArray("\x80" "A") << QStringLiteral("\uFFFDA");
    }
    void gbkText() {
        QFETCH(QByteArray, gbk);
        const std::string utf8 = gbkToUtf8(gbk.constData(), std::size_t(gbk.size()));
        QTEST(QString::fromStdString(utf8), "text");
        // And back, where the bytes were whole characters.
        QFETCH(QString, text);
        // The round trip is only checked where decoding replaced nothing, since replaced bytes
        // cannot be recovered.
        if (!text.contains(QChar(0xFFFD))) {
            bool ok = false;
            const QByteArray back = text.toUtf8();
            QCOMPARE(QByteArray::fromStdString(utf8ToGbk(back.constData(), std::size_t(back.size()), &ok)), gbk);
            QVERIFY(ok);
        }
    }

    void gbkLacksACharacter() {
        bool ok = true;
        // 가 has no GBK encoding, so it becomes '?' and ok turns false, while 关 before it is still
        // converted.
        const QByteArray text = QStringLiteral("关가").toUtf8();
        QCOMPARE(QByteArray::fromStdString(utf8ToGbk(text.constData(), std::size_t(text.size()), &ok)),
                 QByteArray("\xb9\xd8?"));
        QVERIFY(!ok);
    }

    // The whole table agrees with the toolkit's decoder for GB2312.
    void gbkMatchesTheToolkit() {
        if (!QStringDecoder("GBK").isValid()) QSKIP("this Qt has no GBK decoder (built without ICU)");
        // The GB2312 area has leads A1..F7 and trails A1..FE, 87 * 94 = 8178 pairs, each decoded
        // by both converters.
        for (int lead = 0xA1; lead <= 0xF7; ++lead)
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                const char two[2] = {char(lead), char(trail)};
                const QString want = QStringDecoder("GBK").decode(QByteArrayView(two, 2));
                const QString got = QString::fromStdString(gbkToUtf8(two, 2));
                bool ok = false;
                const QByteArray back = got.toUtf8();
                // Every pair the table decodes must encode back to exactly its own two bytes.
                if (!got.contains(QChar(0xFFFD)))
                    QCOMPARE(QByteArray::fromStdString(utf8ToGbk(back.constData(), std::size_t(back.size()), &ok)),
                             QByteArray(two, 2));
                // Pairs left undecoded by either converter are not compared. Only two real but
                // different characters fail.
                if (want != got && !want.contains(QChar(0xFFFD)) && !got.contains(QChar(0xFFFD)))
                    QFAIL(qPrintable(QStringLiteral("%1 %2: %3 vs %4").arg(lead, 0, 16).arg(trail, 0, 16).arg(got, want)));
            }
    }

    void dump() {
        auto img = DemoImage();
        std::ostringstream out;
        // dumpJson writes JSON text to the stream, and it must parse without error.
        dumpJson(*img, out);
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(out.str()), &err);
        QVERIFY2(err.error == QJsonParseError::NoError, qPrintable(err.errorString()));
        const QJsonObject root = doc.object();
        // There is one top-level key per record kind, with "game" among them.
        QCOMPARE(root.keys().size(), kRecordKindCount);
        QCOMPARE(root["persons"].toArray().size(), 832);
        QCOMPARE(root["troops"].toArray().size(), 2250);
        QCOMPARE(root["forts"].toArray().size(), 69);
        const QJsonObject p17 = root["persons"].toArray()[17].toObject();
        QCOMPARE(p17["id"].toInt(), 17);
        QCOMPARE(p17["record"].toString(), QStringLiteral("武将 17.袁绍"));
        QCOMPARE(p17["Tongshuai"].toInt(), int(img->Tongshuai[17]));
        QCOMPARE(p17["Skills.S00"].toBool(), bool(img->Skills[17][0] & 0x80));
        QCOMPARE(p17["Misc12"].toArray().size(), 12);
        // Persons outside 650..759 have no name fields, so no Xing key. Person 800 lies past
        // Tongshuai's last record, so it has no Tongshuai key.
        QVERIFY(!p17.contains("Xing"));  // only persons 650..759 have names
        const QJsonObject p650 = root["persons"].toArray()[650].toObject();
        QCOMPARE(p650["Xing"].toString(), QStringLiteral("诸葛"));
        QVERIFY(!root["persons"].toArray()[800].toObject().contains("Tongshuai"));
        const QJsonObject game = root["game"].toObject();
        QCOMPARE(game["ElapsedTime"].toInt(), fixtures::kDemoElapsedTime);
        QCOMPARE(game["Exp[12]"].toInt(), int(img->Exp[12]));
        // Editor-only fields are left out of the dump.
        QVERIFY(!game.contains("SpyFlag"));  // not in the file
        QCOMPARE(root["forces"].toArray()[0].toObject()["Relation[1]"].toInt(), int(img->Relation[0][1]));
        // Every field of every record, once.
        int values = 0;
        for (const QString& kind : root.keys()) {
            if (kind == "game") {
                values += int(game.size());
                continue;
            }
            // Each record object carries "id" and "record" besides its fields, hence the -2. The
            // game object has neither and is counted whole.
            for (const QJsonValue r : root[kind].toArray()) values += int(r.toObject().size()) - 2;
        }
        int want = 0;
        // The total must equal one value per in-file field per record, so no field is dumped twice
        // or skipped.
        for (const Field& f : fieldCatalog())
            if (f.storage != Storage::EditorOnly) want += f.last - f.first + 1;
        QCOMPARE(values, want);
    }
};

// The GUI-less main suffices, since this test builds no widgets.
QTEST_GUILESS_MAIN(CatalogTest)
#include "catalog_test.moc"
