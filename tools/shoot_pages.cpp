// Renders every page of the main window, with the demo save open, into PNG
// files (shoot_pages OUTDIR [SAVE]); for looking at the layout without a display.
// The language follows the system's locale (LANG=zh_TW.UTF-8 for 繁體).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QTreeView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/ChangesDialog.h"
#include "app/RestoreDialog.h"
#include "app/Saveeditor.h"
#include "cards/PackDialogs.h"
#include "document/SaveDocument.h"
#include "installdir/Installdir.h"
#include "lang/Language.h"
#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "support/TestSupport.h"
#include "text/Jislib.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shoot_pages OUTDIR [SAVE]\n");
        return 2;
    }
    // The tests' game folder and settings: no question of where the game is.
    testing_support::PrepareGameFolder();
    lang::apply(lang::systemScript());
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir tmp;
    QString save = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path() + "/Save001.tnh";
    if (argc <= 2) fixtures::WriteBytes(save.toStdString(), fixtures::BuildDemoSave());
    TForm_Main w;
    w.OpenSaveFile(save);
    auto* pc = w.findChild<QTabWidget*>("PageControl");
    for (int i = 0; i < pc->count(); ++i) {
        pc->setCurrentIndex(i);
        w.grab().save(QStringLiteral("%1/page%2.png").arg(out).arg(i));
        const QWidget* page = pc->widget(i);
        std::printf("page %d: hint %dx%d, minimum %dx%d\n", i, page->sizeHint().width(), page->sizeHint().height(),
                    page->minimumSizeHint().width(), page->minimumSizeHint().height());
    }
    std::printf("window %dx%d\n", w.width(), w.height());
    {
        // A few edits, as the changes list shows them.
        w.document().edit(QStringLiteral("修改"), QString(), [&w] {
            w.image().Tongshuai[17] = 120;
            w.image().CityPop[0] += 1000;
            w.image().Money = 99999;
            return true;
        });
        TForm_Changes changes(w.document().baseline(), w.image(), TForm_Changes::Mode::ReviewBeforeSave);
        changes.show();
        app.processEvents();
        changes.grab().save(QStringLiteral("%1/changes.png").arg(out));
    }
    {
        // The save just edited, saved: its backups as 恢复备份 lists them.
        w.WriteSaveFile();
        TForm_Restore restore(listBackups(save.toStdString()), w.image());
        restore.show();
        app.processEvents();
        restore.grab().save(QStringLiteral("%1/restore.png").arg(out));
    }
    {
        TForm_InstallDir dialog(&w);
        dialog.show();
        // The folder tree fills in the background.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1500) app.processEvents(QEventLoop::AllEvents, 50);
        dialog.grab().save(QStringLiteral("%1/installdir.png").arg(out));
        std::printf("install dir %s, selected %s\n", qPrintable(dialog.ChosenDir),
                    qPrintable(dialog.folderModel()->filePath(dialog.folderTree()->currentIndex())));
        QTreeView* tv = dialog.folderTree();
        const QRect r = tv->visualRect(tv->currentIndex());
        std::printf("rect %d,%d %dx%d expanded-parent %d\n", r.x(), r.y(), r.width(), r.height(), tv->isExpanded(tv->currentIndex().parent()));
    }
    {
        // The officer packs' dialogs, with a portrait archive for the faces.
        QDir().mkpath(tmp.path() + "/game/grp");
        fixtures::WritePortraitArchive((tmp.path() + "/game/grp/grpfaces.tnh").toStdString());
        w.OpenPortraitArchive(tmp.path() + "/game");
        TForm_ExportPack exporter(w.document());
        exporter.show();
        app.processEvents();
        exporter.grab().save(QStringLiteral("%1/exportpack.png").arg(out));
        cards::PackFile pack;
        QString message;
        const QString packPath = tmp.path() + "/cast.tnhpack";
        if (!cards::writePackFile(w.image(), {17, 18, 19, 300}, w.document().portraitArchive(), "cast", packPath, message) ||
            !cards::readPackFile(packPath, pack, message)) {
            std::fprintf(stderr, "pack: %s\n", qPrintable(message));
            return 1;
        }
        TForm_ImportPack importer(w.document(), pack);
        importer.show();
        app.processEvents();
        importer.grab().save(QStringLiteral("%1/importpack.png").arg(out));
    }
    return 0;
}
