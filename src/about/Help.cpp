/*
 * Builds the about box from plain labels, link labels and two pictures painted in code, all set
 * out in centred rows and a notes grid. Every link's click goes to LinkClick. LinkClick writes the
 * guide from the resources to a temporary file once per run and passes its URL to a replaceable
 * opener. Mouse moves over a link underline it, and moves over the background clear the underline
 * on every link. A left click on the background, a click on the grey line, or a key that types a
 * character accepts the dialog.
 */
#include "about/Help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <memory>

#include "about/ProgramInfo.h"
#include "widgets/ClickLabel.h"

// The guide lives in a static library: its resource must be registered by hand.
static void initGuideResource() { Q_INIT_RESOURCE(guide); }

namespace {

const QColor kPurple(128, 0, 128);
const QColor kLime(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGrey(128, 128, 128);
// Both pictures are drawn on a 113-pixel square, and their labels are fixed to that size. The
// drawing coordinates below assume it.
constexpr int kPictureSize = 113;

// The opener is a function-local static, so it exists on first use. setUrlOpener and LinkClick
// share it, and it starts as the desktop's own URL handler.
TForm_Help::UrlOpener& urlOpener() {
    static TForm_Help::UrlOpener opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

// An empty family or a pixel size of 0 keeps the label's current value. Bold, though, is always
// set to the argument, so a call without it clears bold.
void setLook(QLabel* label, const QColor& colour, const QString& family = QString(), int pixels = 0,
             bool bold = false) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    QFont f = label->font();
    if (!family.isEmpty()) f.setFamily(family);
    if (pixels > 0) f.setPixelSize(pixels);
    f.setBold(bold);
    label->setFont(f);
}

// Bold is forced as well, so a link stays bold as its underline comes and goes.
void setUnderline(QLabel* label, bool on) {
    QFont f = label->font();
    f.setBold(true);
    f.setUnderline(on);
    label->setFont(f);
}

// A red seal with the editor's two characters, as a carved stamp.
QPixmap drawSeal() {
    QPixmap pm(kPictureSize, kPictureSize);
    pm.fill(QColor(250, 244, 226));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The red square is inset 8 px on each side, spanning 8 to 105. A cream outline is drawn 6 px
    // further in.
    const QRectF outer(8, 8, kPictureSize - 16, kPictureSize - 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(178, 24, 24));
    p.drawRoundedRect(outer, 8, 8);
    p.setPen(QPen(QColor(250, 244, 226), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer.adjusted(6, 6, -6, -6), 5, 5);
    QFont f(QStringLiteral("楷体_GB2312"));
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(250, 244, 226));
    // The text area is inset a further 10 px, spanning 18 to 95 (77 px). Each character gets one
    // half, 38.5 px tall, for a 34 px glyph.
    const QRectF inner = outer.adjusted(10, 10, -10, -10);
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), inner.height() / 2), Qt::AlignCenter,
               QCoreApplication::translate("TForm_Help", "天衡"));
    p.drawText(QRectF(inner.left(), inner.center().y(), inner.width(), inner.height() / 2), Qt::AlignCenter,
               QCoreApplication::translate("TForm_Help", "存档"));
    return pm;
}

// Ink mountains under an evening sun.
QPixmap drawLandscape() {
    QPixmap pm(kPictureSize, kPictureSize);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kPictureSize);
    sky.setColorAt(0, QColor(252, 226, 170));
    sky.setColorAt(1, QColor(240, 236, 222));
    p.fillRect(pm.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 70, 40));
    p.drawEllipse(QPointF(78, 30), 13, 13);
    // Each ridge is a closed shape from the bottom-left corner through its peaks to the
    // bottom-right corner. The ridges are drawn far to near, so each darker one covers the lower
    // part of the one before.
    auto ridge = [&](const QColor& c, std::initializer_list<QPointF> peaks) {
        QPainterPath path(QPointF(0, kPictureSize));
        for (const QPointF& pt : peaks) path.lineTo(pt);
        path.lineTo(kPictureSize, kPictureSize);
        path.closeSubpath();
        p.setBrush(c);
        p.drawPath(path);
    };
    ridge(QColor(150, 150, 140), {{0, 70}, {22, 46}, {40, 62}, {62, 38}, {88, 64}, {113, 50}});
    ridge(QColor(90, 92, 88), {{0, 84}, {18, 66}, {36, 80}, {58, 58}, {80, 82}, {100, 70}, {113, 78}});
    ridge(QColor(40, 42, 40), {{0, 100}, {30, 88}, {56, 98}, {84, 86}, {113, 96}});
    p.setPen(QPen(QColor(240, 236, 222), 1));
    // The lines fall at y = 104, 108 and 112. y % 8 alternates between 0 and 4, so the lines run
    // 10 to 100, then 14 to 96, then 10 to 100, staggered like ripples.
    for (int y = 104; y < kPictureSize; y += 4) p.drawLine(QPointF(10 + y % 8, y), QPointF(100 - y % 8, y));
    return pm;
}

QLabel* picture(const char* name, const QPixmap& pm) {
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setFixedSize(kPictureSize, kPictureSize);
    l->setScaledContents(true);
    l->setPixmap(pm);
    return l;
}

}  // namespace

// The old opener is moved out before the new one goes in, so a caller can put it back later with a
// second call.
TForm_Help::UrlOpener TForm_Help::setUrlOpener(UrlOpener opener) {
    UrlOpener old = std::move(urlOpener());
    urlOpener() = std::move(opener);
    return old;
}

// A failure at any step leaves the static empty and returns an empty URL, so the next call tries
// again from the start.
QUrl TForm_Help::guideUrl() {
    // One copy per run, removed when the program ends.
    static std::unique_ptr<QTemporaryFile> file;
    if (!file) {
        initGuideResource();
        // The guide is one document a language: the catalogue names the
        // file of the language shown.
        //: The guide in this language, a file of src/resources/guide.qrc.
        QFile source(tr(":/guide/guide.html"));
        if (!source.open(QIODevice::ReadOnly)) return {};
        // QTemporaryFile replaces XXXXXX with a unique name. The .html suffix stays, so the opener
        // can tell the file's type.
        auto out = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/velmedit-guide-XXXXXX.html"));
        if (!out->open()) return {};
        const QByteArray html = source.readAll();
        // On a short write or a failed flush, out is destroyed on return and takes the partial
        // file with it.
        if (out->write(html) != html.size() || !out->flush()) return {};
        // The file is closed so its whole content is on disk before it is opened elsewhere. Its
        // name stays valid until the static is destroyed.
        out->close();
        file = std::move(out);
    }
    return QUrl::fromLocalFile(file->fileName());
}

TForm_Help::TForm_Help(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Help"));
    setWindowTitle(tr("关于--天衡录存档修改器V0.8.3--作者：墨羽生"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont base(QStringLiteral("宋体"));
    base.setPixelSize(12);
    setFont(base);
    // Mouse tracking delivers mouseMoveEvent without a button held. That lets FormMouseMove clear
    // the underlines once the pointer leaves a link for the background.
    setMouseTracking(true);

    // Parented at once so that each label starts from the box's font.
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto link = [this](const char* name, const QString& text, const QColor& colour, const QString& family,
                       int pixels) {
        auto* l = new ClickLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        setLook(l, colour, family, pixels, true);
        l->setCursor(Qt::PointingHandCursor);
        // Clicks and moves over a link are the link's own, not the background's.
        l->setAttribute(Qt::WA_NoMousePropagation);
        connect(l, &ClickLabel::clicked, this, &TForm_Help::LinkClick);
        connect(l, &ClickLabel::mouseMoved, this, [this, l] { LinkMouseMove(l); });
        // links_ holds every link label, so FormMouseMove can clear them all.
        links_ << l;
        return l;
    };
    // Stretches on both sides centre the row. Bottom alignment lines up labels of very different
    // font sizes along their lower edges.
    auto row = [](std::initializer_list<QWidget*> widgets, int spacing = 0) {
        auto* h = new QHBoxLayout;
        h->setSpacing(spacing);
        h->addStretch(1);
        for (QWidget* w : widgets) h->addWidget(w, 0, Qt::AlignBottom);
        h->addStretch(1);
        return h;
    };
    const QString kai = QStringLiteral("楷体_GB2312");
    const QString sans = QStringLiteral("MS Sans Serif");

    QLabel* title = label("Label6", tr("--== 天衡录 存档修改器 V0.8.3 ==--"));
    setLook(title, kPurple, kai, 24, true);

    QLabel* by = label("Label25", tr("本修改器由"));
    ClickLabel* forum = link("Label26", tr("听涛文化论坛"), kLime, kai, 48);
    QLabel* offered = label("Label29", tr("友情提供"));
    ClickLabel* guide = link("Label27", tr("使用说明"), kBlue, sans, 24);
    ClickLabel* board = link("Label28", tr("天衡录 专区"), kRed, QStringLiteral("MS Gothic"), 35);

    QLabel* also = label("Label30", tr("同时推出可以用中文输入、可显示头像版"));
    ClickLabel* tool = link("Label12", tr("天衡录 存档修改器 V0.8.3"), kRed, sans, 16);
    QLabel* editions = label("Label1", tr("简体&繁体版"));

    // The grey line is a ClickLabel made outside link(), so it is not in links_, gets no hover
    // underline and is not bold. Its click accepts the dialog.
    auto* dismiss = new ClickLabel(tr("。。。单击或安任意键进入修改。。。"), this);
    dismiss->setObjectName(QStringLiteral("Label35"));
    setLook(dismiss, kGrey);
    dismiss->setAttribute(Qt::WA_NoMousePropagation);
    connect(dismiss, &ClickLabel::clicked, this, &TForm_Help::Label35Click);

    QLabel* latestHead = label("Label31", tr("最新更新："));
    QLabel* latest = label("Label4", tr("进化版，改善了界面，完成了大部分功能"));
    QLabel* plannedHead = label("Label14", tr("近期预定更新："));
    QLabel* planned = label("Label24", tr("增加易用性，剩下的看看大家的要求吧"));
    for (QLabel* l : {latestHead, latest, plannedHead, planned}) setLook(l, kRed);

    QLabel* thanksHead = label("Label15", tr("鸣谢："));
    QLabel* thanks = label("Label16", tr("帮助整理物品、城市、人名等数据的"));
    QLabel* helpers = label("Label17", QString());
    setLook(helpers, kBlue);
    QLabel* two = label("Label18", tr("两位网友"));

    QLabel* feedback = label("Label5", tr("更新版本下载以及建议、Bug的提出"));
    QLabel* goTo = label("Label19", tr("请到"));
    ClickLabel* notes = link("Label13", tr("本程序附带的使用说明"), kBlue, sans, 11);

    QLabel* authorHead = label("Label32", tr("作者："));
    QLabel* author = label("Label33", tr("墨羽生"));
    setLook(author, kPurple, kai);
    QLabel* date = label("Label34", tr("2004年7月18日"));

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addLayout(row({board}));
    middle->addSpacing(6);
    middle->addLayout(row({also}));
    middle->addLayout(row({tool}));
    middle->addLayout(row({editions}));
    middle->addStretch(1);
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(picture("Image1", drawSeal()));
    pictures->addLayout(middle, 1);
    pictures->addWidget(picture("Image2", drawLandscape()));

    auto* notesGrid = new QGridLayout;
    notesGrid->setHorizontalSpacing(2);
    notesGrid->setVerticalSpacing(6);
    notesGrid->addWidget(latestHead, 0, 0, Qt::AlignRight);
    notesGrid->addWidget(latest, 0, 1);
    notesGrid->addWidget(plannedHead, 1, 0, Qt::AlignRight);
    notesGrid->addWidget(planned, 1, 1);
    auto* thanksRow = new QHBoxLayout;
    thanksRow->setSpacing(4);
    for (QWidget* w : {static_cast<QWidget*>(thanks), static_cast<QWidget*>(helpers), static_cast<QWidget*>(two)})
        thanksRow->addWidget(w);
    thanksRow->addStretch(1);
    notesGrid->addWidget(thanksHead, 2, 0, Qt::AlignRight);
    notesGrid->addLayout(thanksRow, 2, 1);
    notesGrid->addWidget(feedback, 3, 1);
    auto* goRow = new QHBoxLayout;
    goRow->setSpacing(4);
    goRow->addWidget(goTo);
    goRow->addWidget(notes);
    goRow->addStretch(1);
    notesGrid->addLayout(goRow, 4, 1);
    notesGrid->setColumnStretch(1, 1);

    // This copy's own version and the licences of what ships with it.
    QLabel* version = label("Label_Version", versionText());
    QLabel* licenses = label("Label_Licenses", licensesText());
    licenses->setWordWrap(true);
    licenses->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* l : {version, licenses}) setLook(l, kGrey);

    auto* signature = new QHBoxLayout;
    signature->addStretch(1);
    signature->addWidget(authorHead);
    signature->addWidget(author);
    signature->addSpacing(16);
    signature->addWidget(date);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(6);
    outer->addLayout(row({title}));
    outer->addLayout(row({by, forum, offered}, 4));
    outer->addLayout(row({guide}));
    outer->addLayout(pictures);
    outer->addSpacing(4);
    outer->addLayout(row({dismiss}));
    outer->addSpacing(4);
    outer->addLayout(notesGrid);
    outer->addStretch(1);
    outer->addWidget(version);
    outer->addWidget(licenses);
    outer->addLayout(signature);

    // The size is fixed to the larger of the layout's hint and 495 x 527 in each direction.
    setFixedSize(sizeHint().expandedTo(QSize(495, 527)));
}

void TForm_Help::FormClick() { accept(); }
void TForm_Help::Label35Click() { accept(); }

// Clears the underline on every link. Links block mouse propagation, so this runs only for moves
// over the background or plain labels.
void TForm_Help::FormMouseMove() {
    for (ClickLabel* l : links_) setUnderline(l, false);
}

void TForm_Help::LinkMouseMove(ClickLabel* label) { setUnderline(label, true); }

void TForm_Help::LinkClick() {
    // Nothing to report if the guide cannot be written or opened.
    const QUrl url = guideUrl();
    // setUrlOpener may install an empty function, and calling an empty std::function throws. The
    // check keeps LinkClick quiet in that case.
    if (url.isValid() && urlOpener()) urlOpener()(url);
}

void TForm_Help::mousePressEvent(QMouseEvent* e) {
    // Only the left button dismisses the box; other buttons keep the dialog's default handling.
    if (e->button() == Qt::LeftButton) FormClick();
    else QDialog::mousePressEvent(e);
}

void TForm_Help::mouseMoveEvent(QMouseEvent* e) {
    FormMouseMove();
    QDialog::mouseMoveEvent(e);
}

void TForm_Help::keyPressEvent(QKeyEvent* e) {
    // Any key that types a character dismisses the box; Shift, F1 and the like do not.
    if (!e->text().isEmpty()) accept();
    else QDialog::keyPressEvent(e);
}
