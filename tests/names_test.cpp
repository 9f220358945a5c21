// The built-in name lists: sizes, and the entries that are easy to get wrong.
#include <QtTest>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "names/NameLists.h"
#include "text/GbkText.h"

using namespace names;

namespace {

// Decodes exactly s.size() bytes as UTF-8, taking the length from the string rather than from a
// terminator.
QString U(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// One built-in list seen uniformly: a label for failure messages, the first of its C strings, and
// how many there are, so arrays of different lengths can be walked by one loop.
struct List {
    const char* name;
    const char* const* items;
    int count;
};

// N is deduced from the array reference, so count is always the array's real length; a 50-entry
// array gives count 50, and a plain pointer would not match this template.
template <std::size_t N>
List L(const char* name, const char* const (&items)[N]) {
    return {name, items, int(N)};
}

// Every one-dimensional list whose entries everyEntryIsGbkText walks; SkillNames, indexed in two
// dimensions in entries_data, is not among them and is checked only through single rows.
std::vector<List> AllLists() {
    return {L("PersonRoster", PersonRoster),       L("Cities", Cities),
            L("Treasures", Treasures),             L("TreasureKinds", TreasureKinds),
            L("Forts", Forts),                     L("FortFacilities", FortFacilities),
            L("TroopKinds", TroopKinds),           L("PersonRanks", PersonRanks),
            L("Appearance", Appearance),           L("LifeStates", LifeStates),
            L("Genders", Genders),                 L("SovereignTitles", SovereignTitles),
            L("CountryNames", CountryNames),       L("WanderingFlag", WanderingFlag),
            L("CorpsPolicies", CorpsPolicies),     L("CityPolicies", CityPolicies),
            L("CitySizes", CitySizes),             L("Provinces", Provinces),
            L("Regions", Regions),                 L("WeaponNames", WeaponNames)};
}

}  // namespace

// Data-driven QtTest slots: each *_data slot fills the rows that the slot of the same name without
// the suffix then runs once per row.
class NamesTest : public QObject {
    Q_OBJECT
private slots:
    // Every entry is present and can be shown and sorted in GBK.
    void everyEntryIsGbkText() {
        // For every entry of every list, the failure message names the list and index, for example
        // "Cities[45]", and for GBK failures also the text itself.
        for (const List& l : AllLists()) {
            for (int k = 0; k < l.count; ++k) {
                const QString s = QString::fromUtf8(l.items[k]);
                // An empty entry or one with bytes that are not valid UTF-8, which decode to the
                // replacement character, fails here before the GBK conversion is tried.
                QVERIFY2(!s.isEmpty() && !s.contains(QChar::ReplacementCharacter),
                         qPrintable(QStringLiteral("%1[%2]").arg(l.name).arg(k)));
                bool ok = false;
                // Only the ok flag matters; the converted bytes are discarded, and strlen gives
                // the UTF-8 byte length the converter needs.
                utf8ToGbk(l.items[k], std::strlen(l.items[k]), &ok);
                QVERIFY2(ok, qPrintable(QStringLiteral("%1[%2] %3").arg(l.name).arg(k).arg(s)));
            }
        }
    }

    // Each row pairs one entry with its expected UTF-8 text; rows compare as QString, so trailing
    // blanks and kana must match exactly.
    void entries_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* tag, const char* actual, const char* expected) {
            QTest::newRow(tag) << QString::fromUtf8(actual) << QString::fromUtf8(expected);
        };
        row("person 0", PersonRoster[0], "阿会喃");
        row("person 49", PersonRoster[49], "於夫罗");
        // Repeated names at adjacent indices, 496/497 and 592–594, are each checked so that no
        // duplicate has been dropped or merged, which would shift every later index.
        row("马忠 496", PersonRoster[496], "马忠");
        row("马忠 497", PersonRoster[497], "马忠");
        row("马超 498", PersonRoster[498], "马超");
        row("李丰 592", PersonRoster[592], "李丰");
        row("李丰 593", PersonRoster[593], "李丰");
        row("李丰 594", PersonRoster[594], "李丰");
        row("刘焉 595", PersonRoster[595], "刘焉");
        row("person 649", PersonRoster[649], "庐植");
        row("新1", PersonRoster[650], "新1");
        row("新110", PersonRoster[759], "新110");
        row("person 760", PersonRoster[760], "灵帝");
        row("赤ん坊 with kana", PersonRoster[788], "赤ん坊");
        row("person 831", PersonRoster[831], "异民族");
        row("city 45", Cities[45], "会稽");
        row("city 49 plain", Cities[49], "交趾");
        row("treasure 0", Treasures[0], "赤兔马");
        row("treasure 199", Treasures[199], "铜雀");
        row("treasure kind 25", TreasureKinds[25], "玉玺");
        row("fort 68", Forts[68], "合浦");
        row("fort facility 5", FortFacilities[5], "石兵");
        row("troop kind 14", TroopKinds[14], "青州兵");
        row("rank 5", PersonRanks[5], "其它");
        row("appearance 4", Appearance[4], "否");
        row("life 4", LifeStates[4], "不登场");
        row("gender 1", Genders[1], "女");
        row("title 8", SovereignTitles[8], "州刺史");
        row("country 42", CountryNames[42], "倭");
        row("wandering 1", WanderingFlag[1], "是");
        // The two trailing blanks are part of the entry and must be kept.
        row("policy with two blanks", CorpsPolicies[2], "州攻略  ");
        row("policy 功略", CorpsPolicies[3], "都市功略");
        row("policy 9", CorpsPolicies[9], "委任");
        row("city policy 3", CityPolicies[3], "委任");
        row("city size 3", CitySizes[3], "巨");
        row("province 16", Provinces[16], "交州");
        row("region 5", Regions[5], "吴越");
        row("skill 00", SkillNames[0][0], "突击");
        row("skill 07", SkillNames[0][7], "农业");
        row("skill 35", SkillNames[3][5], "三段");
        row("skill 47", SkillNames[4][7], "论破");
        // Some skill slots are empty strings, and the row requires them to stay empty.
        row("skill 50 unnamed", SkillNames[5][0], "");
        row("skill 55 unnamed", SkillNames[5][5], "");
        row("skill 56", SkillNames[5][6], "仙人");
        row("skill 57", SkillNames[5][7], "医者");
        row("weapon 0", WeaponNames[0], "冲车");
        row("weapon 6", WeaponNames[6], "斗舰");
    }
    void entries() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // Indices 650 to 759 are numbered placeholders: k - 649 maps 650 to "新1" and 759 to "新110".
    void newPersonPlaceholders() {
        for (int k = 650; k < 760; ++k)
            QCOMPARE(QString::fromUtf8(PersonRoster[k]), QStringLiteral("新%1").arg(k - 649));
    }

    // Each city control carries its own spelling of a few names.
    void cityCarriers_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("offset");  // index of city 0
        QTest::addColumn<QString>("kuaiji");
        QTest::addColumn<QString>("jiaozhi");
        QTest::addColumn<QString>("extra");  // the catch-all entry
        auto list = [](const std::vector<std::string>& v) {
            QStringList out;
            for (const auto& s : v) out << U(s);
            return out;
        };
        QTest::newRow("CurCity") << list(curCityEntries()) << 0 << "会稽" << "交趾" << "未知";
        // Three carriers spell city 49 with a trailing blank and CityAim spells city 45
        // differently; the rows hold these spellings exactly.
        QTest::newRow("HomeCity") << list(homeCityEntries()) << 0 << "会稽" << "交趾 " << "未知";
        QTest::newRow("CityAim") << list(cityAimEntries()) << 0 << "会籍" << "交趾 " << "无";
        QTest::newRow("OutCastCity") << list(outCastCityEntries()) << 1 << "会稽" << "交趾 " << "未知";
    }
    // With offset 0, cities 0–49 fill indices 0–49 and the extra is index 50; with offset 1 they
    // shift to 1–50 and the extra is index 0, giving 51 either way.
    void cityCarriers() {
        QFETCH(QStringList, entries);
        QFETCH(int, offset);
        QFETCH(QString, kuaiji);
        QFETCH(QString, jiaozhi);
        QFETCH(QString, extra);
        QCOMPARE(entries.size(), 51);
        QCOMPARE(offset ? entries.first() : entries.last(), extra);
        QCOMPARE(entries[offset + 45], kuaiji);
        QCOMPARE(entries[offset + 49], jiaozhi);
        // Cities 0–48 other than 45 must match the shared Cities list; 45 and 49 are checked above
        // with each carrier's own spelling.
        for (int k = 0; k < 49; ++k)
            if (k != 45) QCOMPARE(entries[offset + k], QString::fromUtf8(Cities[k]));
    }
};

QTEST_MAIN(NamesTest)
#include "names_test.moc"
