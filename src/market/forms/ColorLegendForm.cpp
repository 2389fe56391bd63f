/*
 * Shows a colour legend: small swatch widgets each paint one stall cell in a face's colour, and a
 * fixed-size dialog lists them beside their texts with a 关闭 button. The two entry functions build
 * the rows, one from the industries read from the user connection and one from the lease bands,
 * and run the dialog modally.
 */
#include "market/forms/ColorLegendForm.h"

#include "app/DataModules.h"
#include "market/Industries.h"
#include "market/forms/StallCellPainter.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvex {

TStallSwatch::TStallSwatch(const market::StallFace& face, QWidget* parent) : QWidget(parent), face_(face)
{
    // The swatch is fixed at its 48 by 20 size hint and never stretches in the grid.
    setFixedSize(sizeHint());
}

QSize TStallSwatch::sizeHint() const
{
    return QSize(48, 20);
}

void TStallSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    market::StallCellLook look;
    // Only the face colour is set, taken from the face and this widget's palette. The rest of the
    // cell look keeps its defaults.
    look.face = market::faceColour(face_, palette());
    market::paintStallCell(painter, rect(), look);
}

// The window flags give a fixed-size dialog with only a title and a close button.
TColorLegendForm::TColorLegendForm(const QString& caption, const QList<market::LegendRow>& rows,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      BtnClose(new QPushButton(QStringLiteral("关闭"), this))
{
    setObjectName(QStringLiteral("ColorLegendForm"));
    setWindowTitle(caption);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    for (const market::LegendRow& row : rows) {
        auto* swatch = new TStallSwatch(row.face, this);
        auto* text = new QLabel(row.text, this);
        text->setMinimumWidth(140);
        // Each swatch and its text go into a new row below those added so far.
        const int at = grid->rowCount();
        grid->addWidget(swatch, at, 0);
        grid->addWidget(text, at, 1);
        Swatches.append(swatch);
        Texts.append(text);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // A fixed size constraint sizes the dialog to exactly fit its rows and button.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // As the default button, 关闭 is clicked by Enter, which accepts and closes the legend.
    BtnClose->setDefault(true);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowIndustryLegend()
{
    // The industries are read afresh on each call, so the legend follows the current table.
    const QList<market::Industry> industries = market::readIndustries(DataModules().UserADOConnection);
    TColorLegendForm legend(IndustryLegendCaption,
                            market::industryLegendRows(market::industryNames(industries)),
                            QApplication::activeWindow());
    ui::prompter().runModal(legend);
}

void ShowExpiryLegend()
{
    TColorLegendForm legend(ExpiryLegendCaption, market::leaseBandLegendRows(), QApplication::activeWindow());
    ui::prompter().runModal(legend);
}

} // namespace dorvex
