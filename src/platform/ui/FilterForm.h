#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;

namespace dorvex {

namespace ui {
class EnterAsTab;
}

// The locate dialog ("数据库定位"): no controls of its own and no buttons. Its owner adds one
// labelled text box per locatable item and lays them out. Every showing starts with empty
// boxes and the focus in the first; Enter moves from box to box and confirms in the last;
// Esc cancels.
class TFilterForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFilterForm(QWidget* parent = nullptr);

    // Adds a label (linked to its box) and a plain text box hinted with hint; returns the box.
    QLineEdit* addBox(const QString& caption, const QString& hint = {});
    // The k-th label belongs to the k-th box, in the order added.
    const QList<QLabel*>& labels() const { return labels_; }
    const QList<QLineEdit*>& boxes() const { return boxes_; }
    // The texts of the boxes, in order.
    QStringList texts() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<QLabel*> labels_;
    QList<QLineEdit*> boxes_;
    ui::EnterAsTab* enterAsTab_;
};

} // namespace dorvex
