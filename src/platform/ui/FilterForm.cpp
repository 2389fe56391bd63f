#include "platform/ui/FilterForm.h"

#include "platform/ui/EnterAsTab.h"

#include <QLabel>
#include <QLineEdit>

namespace dorvex {

TFilterForm::TFilterForm(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      enterAsTab_(new ui::EnterAsTab(this))
{
    setObjectName(QStringLiteral("FilterForm"));
    setWindowTitle(QStringLiteral("数据库定位"));
}

QLineEdit* TFilterForm::addBox(const QString& caption, const QString& hint)
{
    auto* label = new QLabel(caption, this);
    auto* box = new QLineEdit(this);
    box->setToolTip(hint);
    label->setBuddy(box);
    if (!boxes_.isEmpty())
        enterAsTab_->clearAction(boxes_.back());
    enterAsTab_->setAction(box, [this] { accept(); });
    labels_ << label;
    boxes_ << box;
    return box;
}

QStringList TFilterForm::texts() const
{
    QStringList result;
    for (const QLineEdit* box : boxes_)
        result << box->text();
    return result;
}

void TFilterForm::showEvent(QShowEvent* event)
{
    for (QLineEdit* box : boxes_)
        box->clear();
    if (!boxes_.isEmpty())
        boxes_.front()->setFocus();
    QDialog::showEvent(event);
}

} // namespace dorvex
