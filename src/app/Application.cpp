#include "app/Application.h"

#include <QTranslator>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <cstdio>
#include <exception>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "about/ProgramInfo.h"
#include "base/Version.h"
#include "lang/QtTexts.h"
#include "text/CodeTableFile.h"
#include "text/Jislib.h"
#include "widgets/FsPath.h"
#include "widgets/PageCommon.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { configureApplication(*this); }

namespace {

// Some styles (Fusion, GTK) open a drop-down list as tall as the screen and
// ignore its number of visible rows; lists here open with the rows they ask for.
// Group-box titles are drawn whole whatever the font's metrics say (below).
class ListRowsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // A group box's title is as tall as the line its text needs. The Vista
    // style sizes the title's label, the frame and the contents by the
    // font's own metrics; under Wine the font that stands in for 宋体 reports
    // 13 px (ascent 10), while its Chinese glyphs come from a fallback CJK
    // font whose line is 17 px, and the label, drawn top-aligned and clipped
    // to its 13 px, lost the glyphs' lower rows. The label grows to the
    // line's height, the frame's top line stays through its middle and the
    // contents start below it. Where the label already holds the line
    // (Fusion on Linux) nothing changes.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control != CC_GroupBox) return r;
        const int extra = titleExtra(option, widget);
        if (extra <= 0) return r;
        if (sub == SC_GroupBoxLabel) r.setHeight(r.height() + extra);
        else if (sub == SC_GroupBoxCheckBox) r.translate(0, extra / 2);
        else if (sub == SC_GroupBoxFrame) r.setTop(r.top() + extra / 2);
        else if (sub == SC_GroupBoxContents) r.setTop(r.top() + extra);
        return r;
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_GroupBox) s.rheight() += titleExtra(option, widget);
        return s;
    }

private:
    // How much taller the title's line is than the label the style gives it.
    int titleExtra(const QStyleOption* option, const QWidget* widget) const {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (!box || box->text.isEmpty()) return 0;
        const int line = box->fontMetrics.boundingRect(box->text).height();
        const int label = QProxyStyle::subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget).height();
        return qMax(0, line - label);
    }
};

}  // namespace

void configureApplication(QApplication& app) {
    app.setApplicationName(QStringLiteral("velmedit"));
    app.setOrganizationName(QStringLiteral("velmedit"));
    app.setApplicationVersion(QString::fromLatin1(programVersion()));
    // Every window and dialog shows it in its title bar (and the task bar).
    QApplication::setWindowIcon(programIcon());
    QApplication::setStyle(new ListRowsStyle(QApplication::style()->name()));
    installQtTranslations(app, QLocale::system());
}

QTranslator* installQtTranslations(QApplication& app, const QLocale& locale) {
    // The game's players read Chinese: a system in another language still
    // gets Simplified Chinese rather than English buttons among Chinese text.
    const QLocale chosen = locale.language() == QLocale::Chinese ? locale : QLocale(QLocale::Chinese, QLocale::China);
    QTranslator* translator = lang::loadQtTexts(chosen);
    if (!translator) return nullptr;
    translator->setParent(&app);
    app.installTranslator(translator);
    return translator;
}

QByteArray platformWithFontEngine(const QByteArray& requested, bool underWine) {
    if (!underWine) return requested;
    if (requested.isEmpty()) return QByteArrayLiteral("windows:fontengine=freetype");
    // Options follow the platform's name, each after a colon.
    const QList<QByteArray> parts = requested.split(':');
    if (parts.first() != "windows") return requested;
    for (const QByteArray& option : parts)
        if (option.startsWith("fontengine=")) return requested;  // the user's choice stands
    return requested + QByteArrayLiteral(":fontengine=freetype");
}

bool runningUnderWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

void chooseFontEngine() {
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    const QByteArray chosen = platformWithFontEngine(requested, runningUnderWine());
    if (chosen != requested) qputenv("QT_QPA_PLATFORM", chosen);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showException(QString());
    }
    return false;
}

void Application::showException(const QString& message) {
    QMessageBox box(QMessageBox::Critical, ui::appTitle(), message, QMessageBox::Ok, activeWindow());
    box.exec();
}

void loadProgramCodeTable() {
    LoadCodeTable();
    const std::string warning =
        codeTableWarning(loadCodeTableBeside(toFsPath(QCoreApplication::applicationDirPath())), "velmedit");
    if (!warning.empty()) std::fputs(warning.c_str(), stderr);
}
