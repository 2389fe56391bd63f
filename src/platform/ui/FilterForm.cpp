/*
 * Builds the locate dialog and turns its texts into search criteria. addBox appends a label and
 * box pair, moves the Enter-to-accept action onto the newest box, and keeps both buttons after the
 * boxes in the Tab order. Each show clears the boxes, places the buttons under the lowest box the
 * owner positioned, fixes the height to fit, and focuses the first box. locateCriteria pairs field
 * names with the non-blank texts.
 */
#include "platform/ui/FilterForm.h"

#include "platform/ui/EnterAsTab.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace dorvex {

namespace {

// The dialog keeps the width it was designed with; its owner stretches the boxes to it.
constexpr int DialogWidth = 400;
// Space between Cancel's right edge and the dialog's right edge.
constexpr int RightInset = 15;
// Vertical space above the button row and again below it.
constexpr int ButtonGap = 12;

} // namespace

TFilterForm::TFilterForm(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      OkButton(new QPushButton(QStringLiteral("确定"), this)),
      CancelButton(new QPushButton(QStringLiteral("取消"), this)), enterAsTab_(new ui::EnterAsTab(this))
{
    setObjectName(QStringLiteral("FilterForm"));
    setWindowTitle(QStringLiteral("数据库定位"));
    setFixedWidth(DialogWidth);
    // Enter belongs to the boxes: it moves on and confirms in the last one.
    for (QPushButton* button : {OkButton, CancelButton}) {
        button->setAutoDefault(false);
        // The buttons have no layout, so they take their hinted size here, and placeButtons reads
        // their width and height.
        button->resize(button->sizeHint());
    }
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TFilterForm::addBox(const QString& caption, const QString& hint)
{
    auto* label = new QLabel(caption, this);
    label->adjustSize();
    auto* box = new QLineEdit(this);
    box->setToolTip(hint);
    label->setBuddy(box);
    if (!boxes_.isEmpty())
        enterAsTab_->clearAction(boxes_.back());
    enterAsTab_->setAction(box, [this] { accept(); });
    // Each new box is chained in front of OkButton, so the boxes come first in Tab order and the
    // buttons come last.
    setTabOrder(box, OkButton);
    setTabOrder(OkButton, CancelButton);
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

void TFilterForm::placeButtons()
{
    int boxesBottom = 0;
    for (const QLineEdit* box : boxes_)
        boxesBottom = std::max(boxesBottom, box->geometry().bottom() + 1);
    const int top = boxesBottom + ButtonGap;
    const int right = width() - RightInset;
    CancelButton->move(right - CancelButton->width(), top);
    // OK sits 8 pixels left of Cancel. Example: width 400 and 75-wide buttons put Cancel at x 310
    // and OK at x 227.
    OkButton->move(CancelButton->x() - 8 - OkButton->width(), top);
    setFixedHeight(top + CancelButton->height() + ButtonGap);
}

void TFilterForm::showEvent(QShowEvent* event)
{
    for (QLineEdit* box : boxes_)
        box->clear();
    // Placement waits until showing because the owner positions the boxes after adding them.
    placeButtons();
    if (!boxes_.isEmpty())
        boxes_.front()->setFocus();
    QDialog::showEvent(event);
}

LocateCriteria locateCriteria(const QStringList& fields, const QStringList& texts)
{
    LocateCriteria criteria;
    // Entries beyond the shorter list are ignored.
    for (qsizetype k = 0; k < std::min(fields.size(), texts.size()); ++k) {
        const QString value = texts[k].trimmed();
        // Whitespace-only texts count as empty. Example: fields {A, B} with texts {" 12 ", "  "}
        // give fields {A} and values {"12"}.
        if (value.isEmpty())
            continue;
        criteria.fields << fields[k];
        criteria.values << value;
    }
    return criteria;
}

} // namespace dorvex
