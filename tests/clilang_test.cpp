// velmedit-cli in 繁體中文: --lang chooses what it prints, terms are taken in
// either form whatever it prints, and the dump (a format) never changes.
#include <QTemporaryDir>
#include <QtTest>

#include "cli_run.h"
#include "fixtures/SaveBuilder.h"
#include "save/SaveFile.h"
#include "text/Jislib.h"

using cli_run::Run;
using cli_run::RunCli;

// One temporary folder serves every test: initTestCase writes save a_ from the demo fixture and
// save b_ as the same bytes with two edits, and the tests that read them never write to them.
class CliLangTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // a_ is the unedited demo save; b_ differs from it in exactly two values, so a diff of the
    // pair gives exactly two lines.
    QString a_, b_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    // Removes first because QFile::copy will not overwrite an existing file; each test that edits
    // gets its own copy of a_, so a_ stays unchanged for the tests after it.
    QString freshSave(const QString& name) {
        const QString p = path(name);
        QFile::remove(p);
        QFile::copy(a_, p);
        return p;
    }
    QByteArray bytesOf(const QString& p) {
        QFile f(p);
        // An unreadable file gives an empty array rather than failing, so the comparisons below
        // still run.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Loaded before the save image is read from bytes or stored back to them below.
        LoadCodeTable();
        a_ = path("Save001.tnh");
        b_ = path("Save002.tnh");
        std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
        QVERIFY(fixtures::WriteBytes(a_.toStdString(), bytes));
        auto img = std::make_unique<SaveImage>();
        loadImageFromBytes(bytes.data(), *img);
        // Officer 17's Tongshuai goes from 38 to 120 and city 0's mayor from 144 to 17: the two
        // lines the diff tests expect.
        img->Tongshuai[17] = 120;
        img->CityMayor[0] = 17;
        storeImageToBytes(*img, bytes.data());
        QVERIFY(fixtures::WriteBytes(b_.toStdString(), bytes));
    }

    void diffFollowsTheLanguage() {
        const Run tw = RunCli({"--lang", "zh_TW", "diff", a_, b_});
        // Exit code 1 is what diff returns when the saves differ.
        QCOMPARE(tw.exitCode, 1);
        QCOMPARE(tw.out, QStringLiteral("武將 17.袁紹\t統率\t38\t120\n城市 0.襄平\t太守\t144.紀靈\t17.袁紹\n"));
        // The option after the operands, in its --lang=value form, must give the same output.
        const Run joined = RunCli({"diff", a_, b_, "--lang=zh_TW"});
        QCOMPARE(joined.out, tw.out);
        const Run cn = RunCli({"--lang", "zh_CN", "diff", a_, b_});
        QCOMPARE(cn.out, QStringLiteral("武将 17.袁绍\t统率\t38\t120\n城市 0.襄平\t太守\t144.纪灵\t17.袁绍\n"));
    }

    void anUnknownLanguageIsRefused() {
        const Run r = RunCli({"--lang", "fr_FR", "diff", a_, b_});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains(QStringLiteral("zh_TW or zh_CN")));
        // A refused language prints nothing at all on standard output.
        QCOMPARE(r.out, QString());
    }

    // The dump is a format: the same bytes in either language.
    void theDumpDoesNotChange() {
        const Run cn = RunCli({"--lang", "zh_CN", "dump", a_});
        const Run tw = RunCli({"--lang", "zh_TW", "dump", a_});
        QCOMPARE(cn.exitCode, 0);
        QCOMPARE(tw.out, cn.out);
    }

    // Terms in Traditional or Simplified form make the same edit, in either language.
    void termsAreTakenInEitherForm() {
        const QString simplified = freshSave("s.tnh");
        const QString traditional = freshSave("t.tnh");
        const Run s = RunCli({"set", simplified, QStringLiteral("武将"), QStringLiteral("序号=17"), QStringLiteral("统率=120")});
        const Run t = RunCli({"--lang", "zh_CN", "set", traditional, QStringLiteral("武將"), QStringLiteral("序號=17"),
                              QStringLiteral("統率=120")});
        QCOMPARE(s.exitCode, 0);
        QCOMPARE(t.exitCode, 0);
        QCOMPARE(bytesOf(traditional), bytesOf(simplified));
        QVERIFY(bytesOf(simplified) != bytesOf(a_));
    }
};

QTEST_MAIN(CliLangTest)
#include "clilang_test.moc"
