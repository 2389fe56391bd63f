#pragma once

#include "market/StallDraw.h"
#include "market/StallDrawSave.h"
#include "platform/db/DataSource.h"
#include "platform/db/QueryCursor.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace dorvex {

namespace ui {
class DbGrid;
}

// "摊位自动选号窗口": the applicants of an area draw the stalls put up for the draw by lot.
class TStallDrawForm : public QDialog
{
    Q_OBJECT
public:
    explicit TStallDrawForm(market::DrawMode mode, QWidget* parent = nullptr);

    QComboBox* AreaBox;
    QListWidget* AvailableList; // "可选摊位列表:"
    QListWidget* SelectedList;  // "选中摊位列表:"
    QPushButton* BtnAdd;        // ">"
    QPushButton* BtnAddAll;     // ">>"
    QPushButton* BtnRemove;     // "<"
    QPushButton* BtnRemoveAll;  // "<<"
    ui::DbGrid* ApplicantGrid;
    QPlainTextEdit* ResultMemo;
    QPushButton* BtnDraw;  // "自动选号"
    QPushButton* BtnPrint; // "打印结果"
    QPushButton* BtnSave;  // "保存结果"
    QPushButton* BtnExit;  // "退出"
    QStatusBar* StatusBar;

    market::DrawMode mode() const { return mode_; }
    const db::QueryCursor& applicants() const { return applicants_; }
    QStringList availableEntries() const;
    QStringList selectedEntries() const;
    QStringList resultLines() const;
    // The record of the last draw, what the status bar shows and the printout heads.
    const std::optional<market::DrawRecord>& lastDraw() const { return lastDraw_; }

    void AreaBoxChange();
    void BtnAddClick();
    void BtnAddAllClick();
    void BtnRemoveClick();
    void BtnRemoveAllClick();
    // "自动选号" draws with a fresh seed from the system's random source; Draw repeats a draw
    // with a known seed.
    void BtnDrawClick();
    void Draw(quint32 seed);
    void BtnPrintClick();
    void BtnSaveClick();
    // Closing (退出, Esc) with a result not saved, or with stalls chosen, asks first.
    void reject() override;

private:
    void fillAreas();
    void setEntries(QListWidget* list, const QStringList& entries);
    void moveHighlighted(QListWidget* from, QListWidget* to);
    void moveAll(QListWidget* from, QListWidget* to);
    void updateButtons();

    market::DrawMode mode_;
    db::QueryCursor applicants_;
    db::DataSource applicantSource_;
    std::optional<market::DrawRecord> lastDraw_;
    // Who held each stall when its area's list was filled: the save requires it still.
    market::OfferedStalls offered_;
    bool resultSaved_ = true;
};

// The draw window of the mode, modal; freed when it closes.
void ShowStallDraw(market::DrawMode mode);

} // namespace dorvex
