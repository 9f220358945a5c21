#pragma once
// 批量修改: conditions choose records of one kind, changes are made to each
// (the terms of batch/BatchTerms.h). 预览 lists every field that would
// change; 执行 stores them all as one step of the document's history. The
// preview and the undo are the safety, so nothing is asked.

#include <QDialog>
#include <memory>
#include <vector>

#include "batch/BatchTerms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class ReportList;
class SaveDocument;

class TForm_Batch : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Batch(SaveDocument& doc, QWidget* parent = nullptr);

    void Btn_BatchPreviewClick();
    void Btn_BatchApplyClick();

    // The kinds of ComboBox_BatchKind, in its order.
    static RecordKind kindAt(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Reads the terms; after a message naming the first term not taken, false.
    bool readTerms(BatchTerms& terms);
    void fillFieldChooser();
    void fieldChosen(int index);
    void valueChosen(int index);
    void insertTerm(const QString& text);

    SaveDocument& doc_;
    QComboBox* kind_ = nullptr;
    QLineEdit* where_ = nullptr;
    QLineEdit* set_ = nullptr;
    QLineEdit* lastEdit_ = nullptr;
    QComboBox* field_ = nullptr;
    QComboBox* value_ = nullptr;
    QLabel* count_ = nullptr;
    ReportList* preview_ = nullptr;
};
