// 繁體中文: the language follows the system, --lang and the menu; under
// Traditional every page and dialog shows no Simplified-only text; the
// catalogue holds every text of the sources, each translated.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>

#include "app/Saveeditor.h"
#include "cards/core/OfficerCard.h"
#include "cards/core/OfficerPack.h"
#include "document/SaveDocument.h"
#include "picker/ImportPic.h"
#include "lang/Language.h"
#include "support/TestSupport.h"
#include "text/Chinese.h"

using namespace testing_support;

namespace {

#ifdef VELMEDIT_TS
// (context, source) → translation of a catalogue; "unfinished" ones count as none.
struct Catalogue {
    QHash<QString, QString> translations;  // key: context + '\n' + source
    QStringList unfinished;
};

Catalogue readCatalogue(const QString& path) {
    Catalogue c;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&f);
    QString context, source, translation;
    bool done = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name")) context = xml.readElementText();
            else if (xml.name() == QLatin1String("source")) source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation")) {
                done = xml.attributes().value(QLatin1String("type")).isEmpty();
                translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            const QString key = context + QLatin1Char('\n') + source;
            if (!done || translation.isEmpty()) c.unfinished << key;
            c.translations.insert(key, translation);
        }
    }
    if (xml.hasError()) qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return c;
}

#endif

bool simplifiedOnly(const QString& s) { return text::hasSimplifiedOnly(s.toStdString()); }

QString where(const QObject* o) {
    QStringList path;
    for (; o; o = o->parent())
        if (!o->objectName().isEmpty()) path.prepend(o->objectName());
    return path.join(QLatin1Char('/'));
}

// Every text `root` and what lies in it show: titles, captions, tips,
// entries of choosers and lists, headers, menus, the status bar. The
// contents of edit boxes are the campaign's values, not the program's texts.
void gather(QWidget* root, QStringList& found) {
    auto note = [&](const QObject* o, const QString& s) {
        if (simplifiedOnly(s)) found << where(o) + QStringLiteral(": ") + s;
    };
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        note(w, w->windowTitle());
        note(w, w->toolTip());
        note(w, w->accessibleName());
        note(w, w->statusTip());
        if (auto* l = qobject_cast<QLabel*>(w)) note(w, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) note(w, b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) note(w, g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w)) note(w, e->placeholderText());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) note(w, t->tabText(i));
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) note(w, c->itemText(i));
        if (auto* b = qobject_cast<QTextBrowser*>(w)) note(w, b->toPlainText());
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int c = 0; c < m->columnCount(); ++c) note(w, m->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < qMin(m->rowCount(), 900); ++r)
                for (int c = 0; c < m->columnCount(); ++c) {
                    note(w, m->index(r, c).data().toString());
                    note(w, m->index(r, c).data(Qt::ToolTipRole).toString());
                }
        }
        if (auto* s = qobject_cast<QStatusBar*>(w)) note(w, s->currentMessage());
        for (QAction* a : w->actions()) {
            note(a, a->text());
            note(a, a->toolTip());
            if (a->menu())
                for (QAction* sub : a->menu()->actions()) note(sub, sub->text());
        }
    }
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareGameFolder(); }
    void cleanup() { lang::apply(text::Script::Simplified); }

    void localesChooseTheScript_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("traditional");
        QTest::newRow("Taiwan") << "zh_TW" << true;
        QTest::newRow("Hong Kong") << "zh_HK" << true;
        QTest::newRow("Macao") << "zh_MO" << true;
        QTest::newRow("Traditional script") << "zh_Hant_SG" << true;
        QTest::newRow("mainland") << "zh_CN" << false;
        QTest::newRow("Singapore") << "zh_SG" << false;
        QTest::newRow("English") << "en_US" << false;
        QTest::newRow("C") << "C" << false;
    }
    void localesChooseTheScript() {
        QFETCH(QString, locale);
        QFETCH(bool, traditional);
        QCOMPARE(lang::scriptOfLocale(locale.toStdString()) == text::Script::Traditional, traditional);
    }

    // --lang wins over the remembered choice, which wins over the system.
    void theChoiceIsRememberedAndOverridden() {
        QVERIFY(lang::rememberScript(text::Script::Traditional));
        QCOMPARE(lang::chosenScript(std::nullopt), text::Script::Traditional);
        QCOMPARE(lang::chosenScript(text::Script::Simplified), text::Script::Simplified);
        QVERIFY(lang::rememberScript(text::Script::Simplified));
        QCOMPARE(lang::chosenScript(std::nullopt), text::Script::Simplified);
        QVERIFY(!lang::scriptOfOption("zh_XX"));
    }

    // The menu remembers the choice; the window changes at its next start,
    // which the player may decline.
    void theMenuChoosesTheLanguage() {
        lang::rememberScript(text::Script::Simplified);
        auto w = MakeMainWindow();
        BoxAnswerer answer(QMessageBox::No);
        Find<QAction>(w.get(), "Menu_LangTraditional")->trigger();
        QCOMPARE(lang::rememberedScript(), std::optional(text::Script::Traditional));
        QCOMPARE(answer.log.texts.size(), 1);
        QCOMPARE(text::shownScript(), text::Script::Simplified);  // until the restart
        lang::rememberScript(text::Script::Simplified);
    }

    // Under Traditional the title, every page and the dialogs read in
    // Traditional characters.
    void everyPageAndDialogIsTraditional() {
        lang::apply(text::Script::Traditional);
        QStringList seen;
        const QStringList found = walkEverything(&seen);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 texts in Simplified form:\n").arg(found.size()) +
                                             found.join(QLatin1Char('\n'))));
        // The walk did reach the dialogs.
        for (const char* dialog : {"Form_Batch", "Form_Changes", "Form_Help", "Form_ImportPack", "Form_ImportCard", "frmPic"})
            QVERIFY2(seen.contains(QLatin1String(dialog)), qPrintable(seen.join(QLatin1Char(' '))));
    }

    // The same walk under Simplified finds the program's texts as they were:
    // it sees what it is meant to check.
    void theWalkSeesTheTexts() {
        const QStringList found = walkEverything(nullptr);
        QVERIFY(found.size() > 300);
        QVERIFY(std::any_of(found.begin(), found.end(), [](const QString& t) { return t.contains(QStringLiteral("天衡录 存档修改器")); }));
    }

#ifdef VELMEDIT_TS
    // Every message of the catalogue is translated, into Traditional, with
    // its placeholders.
    void theCatalogueIsTranslated() {
        const Catalogue c = readCatalogue(QStringLiteral(VELMEDIT_TS));
        QVERIFY2(c.unfinished.isEmpty(), qPrintable(c.unfinished.join(QLatin1Char('|'))));
        QVERIFY(c.translations.size() > 100);
        const QRegularExpression arg(QStringLiteral("%(\\d+|n)"));
        for (auto it = c.translations.cbegin(); it != c.translations.cend(); ++it) {
            const QString source = it.key().section(QLatin1Char('\n'), 1);
            QVERIFY2(!simplifiedOnly(it.value()), qPrintable(it.value()));
            QStringList a, b;
            for (const auto& m : arg.globalMatch(source)) a << m.captured();
            for (const auto& m : arg.globalMatch(it.value())) b << m.captured();
            a.sort();
            b.sort();
            QVERIFY2(a == b, qPrintable(source + QStringLiteral(" → ") + it.value()));
        }
    }
#endif
#ifdef VELMEDIT_LUPDATE
    // No text of the sources is missing from the catalogue
    // (scripts/update-translations.sh brings it up to date).
    void theCatalogueHoldsEveryText() {
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
        QProcess p;
        p.start(QStringLiteral(VELMEDIT_LUPDATE),
                {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-extensions"),
                 QStringLiteral("cpp,h"), QStringLiteral(VELMEDIT_SOURCE_DIR "/src"), QStringLiteral("-ts"), fresh});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        const Catalogue now = readCatalogue(fresh);
        const Catalogue kept = readCatalogue(QStringLiteral(VELMEDIT_TS));
        QStringList missing;
        for (auto it = now.translations.cbegin(); it != now.translations.cend(); ++it)
            if (!kept.translations.contains(it.key())) missing << it.key();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the catalogue: ") + missing.join(QLatin1Char('|'))));
    }
#endif

private:
    // The window with the demo save: every page, every dialog of the menus,
    // the picker, the previews of a card and a pack, the crop of a picture.
    // Returns the Simplified-only texts found; `seen` gets the dialogs' names.
    QStringList walkEverything(QStringList* seen) {
        QString save;
        auto w = OpenDemo(&save);
        if (text::shownScript() == text::Script::Traditional && !w->windowTitle().startsWith(QStringLiteral("天衡錄 存檔修改器")))
            return {QStringLiteral("title: ") + w->windowTitle()};
        QStringList found;
        auto* tabs = w->findChild<QTabWidget*>();
        for (int i = 0; i < tabs->count(); ++i) {
            w->ShowPage(i);
            QCoreApplication::processEvents();
            gather(w.get(), found);
        }
        BoxAnswerer answer(QMessageBox::Cancel);
        answer.onMessageBox = [&](QMessageBox* box) { gather(box, found); };
        answer.onDialog = [&](QWidget* d) {
            if (seen) *seen << d->objectName();
            gather(d, found);
            if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->reject();
            else d->close();
        };
        for (const char* action : {"Menu_Batch", "Menu_Changes", "Menu_Restore", "I1", "Menu_ExportPack",
                                   "Menu_ImportPack", "Menu_Compare", "Menu_Help"})
            Find<QAction>(w.get(), action)->trigger();
        w->ShowPage(0);
        QTest::mouseClick(Find<QLabel>(w.get(), "Image_Face"), Qt::LeftButton);
        // The previews of a card and of a pack, with a person's values.
        QTemporaryDir dir;
        const SaveImage& img = w->document().image();
        QFile card(dir.filePath(QStringLiteral("a.tnhcard")));
        card.open(QIODevice::WriteOnly);
        card.write(QByteArray::fromStdString(cards::writeCard(cards::cardOfPerson(img, 17))));
        card.close();
        w->OpenDroppedCard(card.fileName());
        cards::OfficerPack pack;
        pack.name = "袁家";
        for (const int p : {15, 17}) pack.cards.push_back(cards::cardOfPerson(img, p));
        QFile packFile(dir.filePath(QStringLiteral("a.tnhpack")));
        packFile.open(QIODevice::WriteOnly);
        packFile.write(QByteArray::fromStdString(cards::writePack(pack)));
        packFile.close();
        w->ImportPackFile(packFile.fileName());
        // The crop of a picture from outside.
        QImage picture(300, 400, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        TForm_ImportPic crop(picture, 1000, nullptr, {}, w.get());
        if (seen) *seen << crop.objectName();
        gather(&crop, found);
        found.removeDuplicates();
        return found;
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
