#pragma once

#include <QWidget>

#include <vector>

#include "document/ImageChange.h"
#include "widgets/FieldBinding.h"
#include "widgets/PageCommon.h"

class SaveDocument;
class ReportList;
class QComboBox;
class QLineEdit;
class QPushButton;
class ClickLabel;

// The page TabSheet4 of the main window: the 50 cities, one edited at a time.
class CityPage : public QWidget {
    Q_OBJECT
public:
    explicit CityPage(SaveDocument& doc, QWidget* parent = nullptr);
    // The changes list's jump to a field: the field's box takes the focus
    // (false when the page has no box for it).
    bool focusField(const Field* field) const { return bound_.focus(field); }

    // Refills ListView_City (the armies page builds its own city list).
    void rebuildCityList();
    // Row 0 of ListView_City becomes selected and current.
    void selectFirstRow();
    // Shows city c, as a click on its row does.
    void showRecord(int c);
    // Shows the current city in the controls.
    void Btn_MCancel4Click();
    void Btn_MConfirm4Click();
    void Button_BestCityClick();
    void Button3Click();
    // The campaign changed: the rows it touched show it (the list keeping
    // its order and selection), and so do the controls of the current city
    // the player has not changed.
    void showChange(const ImageChange& change);

    // Whether a number box shows other than the record it was filled from.
    bool hasUnconfirmedEdits() const;

private:
    const std::vector<ui::FieldBox>& numberBoxes() const { return bound_.boxes(); }
    void ListView_CitySelect(int row);
    void showCity();
    // The cells of city c's row of ListView_City.
    QStringList cityRow(int c) const;
    // The confirm's stores, once every number box has been checked.
    bool storeCity(SaveImage& img, int c);

    SaveDocument& doc_;
    ReportList* list_ = nullptr;
    ui::BoundBoxes bound_;  // the number boxes, bound by kCityBindings
    QComboBox* size_ = nullptr;
    QComboBox* group_ = nullptr;
    ClickLabel* mayorLabel_ = nullptr;
    QComboBox* mayor_ = nullptr;
    QComboBox* gui_ = nullptr;
    QComboBox* aim_ = nullptr;
};
