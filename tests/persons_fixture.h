#pragma once
// A main window over a small, fully known campaign for the person pages'
// tests: every person field set by a simple rule, one force with two corps,
// and a few named new persons.

#include <QAbstractItemView>
#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QTabWidget>
#include <QtTest>
#include <cstring>
#include <memory>

#include "app/Saveeditor.h"
#include "pages/PlayerPage.h"
#include "widgets/ReportList.h"
#include "support/TestSupport.h"
#include "text/GbkText.h"
#include "text/Jislib.h"

namespace persons_fixture {

// Game-text bytes of a name as the save stores it: GBK, through the codec,
// then zeros to the end of the 5-byte field.
inline QByteArray StoredName(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray gb = QByteArray::fromStdString(utf8ToGbk(utf8.constData(), std::size_t(utf8.size())));
    gb.append('\0');
    ToGameText(gb.data());
    gb.chop(1);
    while (gb.size() < kNameFieldSize) gb.append('\0');
    return gb;
}

inline void SetName(std::uint8_t (&field)[kNameFieldSize], const QString& text) {
    const QByteArray bytes = StoredName(text);
    std::memcpy(field, bytes.constData(), kNameFieldSize);
}

inline QByteArray fieldBytes(const std::uint8_t (&field)[kNameFieldSize]) {
    return QByteArray(reinterpret_cast<const char*>(field), kNameFieldSize);
}

// Persons follow simple rules so that a test can tell every field apart;
// force 0 owns corps 0 (first corps, led by person 17) and corps 2 (led by
// person 18); corps slot 1 is free.
inline void FillCampaign(SaveImage& img) {
    img = SaveImage{};
    img.StartYear = 184;
    img.StartMonth = 1;
    img.StartDay = 1;
    img.Player = 17;
    for (int f = 0; f < kForceCount; ++f) img.ForceMark[f] = 255;
    for (int c = 0; c < kCorpsCount; ++c) {
        img.GroupForce[c] = 255;
        img.GroupNo[c] = 255;
        img.GroupLeader[c] = 65535;
    }
    img.ForceMark[0] = 0;
    img.GroupForce[0] = 0;
    img.GroupNo[0] = 1;
    img.GroupLeader[0] = 17;
    img.GroupForce[2] = 0;
    img.GroupNo[2] = 2;
    img.GroupLeader[2] = 18;
    for (int p = 0; p < kPersonCount; ++p) {
        img.Group[p] = 255;
        img.CurCity[p] = std::uint8_t(p % 50);
        img.HomeCity[p] = std::uint8_t((p + 1) % 50);
        img.Enter[p] = std::uint8_t(p % 4);
        img.Live[p] = 2;
        img.Degree[p] = 3;
        img.Gender[p] = std::uint8_t(p % 2);
        img.Story[p] = std::uint16_t(p + 1000);
        img.Face[p] = std::uint16_t(p);
        img.EnterYear[p] = std::uint16_t(190 + p % 20);
        img.BornYear[p] = std::uint16_t(160 + p % 20);
        img.DeadYear[p] = std::uint16_t(220 + p % 30);
        img.Family[p] = img.Father[p] = img.Mother[p] = img.Another[p] = 65535;
        img.Brother[p] = img.Enemy[p] = 65535;
        img.Tongshuai[p] = std::uint8_t(30 + p % 70);
        img.Wuli[p] = std::uint8_t(20 + p % 80);
        img.Zhili[p] = std::uint8_t(10 + p % 90);
        img.Zhengzhi[p] = std::uint8_t(40 + p % 60);
        img.Meili[p] = std::uint8_t(50 + p % 50);
        img.Xiangxing[p] = std::uint8_t(p % 150);
        img.Friend[p] = std::uint8_t(p % 256);
        img.Shengwang[p] = std::uint16_t(p * 3);
        img.Zhongcheng[p] = std::uint8_t(p % 101);
        img.Gongji[p] = std::uint16_t(p * 7);
        img.Shiguan[p] = std::uint16_t(180 + p % 10);
        img.Bingzhong[p] = 255;
    }
    img.Group[17] = 0;
    img.Group[18] = 2;
    img.Degree[17] = 0;
    img.Degree[18] = 1;
    SetName(img.Xing[0], QStringLiteral("袁"));
    SetName(img.Ming[0], QStringLiteral("大"));
    SetName(img.Xing[1], QStringLiteral("王"));
    SetName(img.Ming[1], QStringLiteral("张"));
}

// A main window over FillCampaign's campaign, refreshed as after a load.
inline std::unique_ptr<TForm_Main> CampaignWindow() {
    auto w = testing_support::MakeMainWindow();
    auto img = std::make_unique<SaveImage>();
    FillCampaign(*img);
    w->image() = *img;
    w->ResetEditorState();
    w->RefreshAllPages();
    w->playerPage()->FillPlayerPage();
    return w;
}

// The demo save opened as the player opens it; a refused file is reported
// by a box that is answered here, so a test fails instead of waiting.
inline std::unique_ptr<TForm_Main> OpenDemoAnswered(QString* path) {
    testing_support::BoxAnswerer answer;
    auto w = testing_support::OpenDemo(path);
    if (!answer.log.texts.isEmpty()) qWarning("open: %s", qPrintable(answer.log.texts.join('|')));
    return w;
}

// Answers message boxes and turns away any other dialog (such as the open
// dialog a failing reload falls back to).
inline void RejectDialogs(testing_support::BoxAnswerer& answer) {
    answer.onDialog = [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    };
}

inline ReportList* PersonList(TForm_Main* w) {
    return testing_support::Find<ReportList>(w, "ListView_Prsn");
}

// Selects a row as a click does (through the view's selection).
inline void ClickRow(ReportList* list, int row) {
    list->selectionModel()->setCurrentIndex(
        list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

inline int CurrentPage(TForm_Main* w) { return w->pageControl()->currentIndex(); }

// Picks an entry of a drop-down list as the user does.
inline void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

}  // namespace persons_fixture
