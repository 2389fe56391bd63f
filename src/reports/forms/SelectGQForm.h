#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace dorvex {

class TDataModules;

// "管区选择": the stall detail list (RB01) for one management area or for all. The choice
// is left in the macro 管区 ("WHERE SSGQ='…'" or empty), which the report's script uses.
class TSelectGQForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectGQForm(TDataModules& modules, QWidget* parent = nullptr);

    QComboBox* AreaBox() const { return areas_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    void OkClick();

private:
    TDataModules& modules_;
    QComboBox* areas_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// The macro value that narrows a script to one area: "WHERE SSGQ='name'" (the name quoted for
// SQL), or empty for all areas.
QString areaMacroValue(const QString& areaName);

} // namespace dorvex
