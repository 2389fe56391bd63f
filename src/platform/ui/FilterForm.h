#pragma once

#include <QDialog>
#include <QList>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dorvex {

namespace ui {
class EnterAsTab;
}

// The locate dialog ("数据库定位"). Its owner adds one labelled text box per locatable item and
// lays them out within the dialog's width; the 确定 and 取消 buttons go below the boxes when it
// is shown. Every showing starts with empty boxes and the focus in the first; Enter moves from
// box to box and confirms in the last; Esc cancels.
class TFilterForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFilterForm(QWidget* parent = nullptr);

    QPushButton* OkButton;     // "确定"
    QPushButton* CancelButton; // "取消"

    // Adds a label sized to its text (linked to its box) and a plain text box hinted with hint;
    // returns the box.
    QLineEdit* addBox(const QString& caption, const QString& hint = {});
    // The k-th label belongs to the k-th box, in the order added.
    const QList<QLabel*>& labels() const { return labels_; }
    const QList<QLineEdit*>& boxes() const { return boxes_; }
    // The texts of the boxes, in order.
    QStringList texts() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void placeButtons();

    QList<QLabel*> labels_;
    QList<QLineEdit*> boxes_;
    ui::EnterAsTab* enterAsTab_;
};

// What a locate looks for: the fields of the boxes that hold text and those texts, trimmed.
// A box left empty matches any value, so a stall is found by its number alone.
struct LocateCriteria
{
    QStringList fields;
    QVariantList values;
};
LocateCriteria locateCriteria(const QStringList& fields, const QStringList& texts);

} // namespace dorvex
