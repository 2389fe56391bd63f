/*
 * Styles the start menu and draws its optional side band. The stylesheet sizes the items from
 * TStartMenu's constants, setSideBand reserves the band's width as a left margin, and paintEvent
 * paints the band into that margin after the menu's own painting.
 */
#include "app/forms/StartMenu.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace dorvex {

void styleStartMenu(QMenu& menu)
{
    // Items are 25 − 2 = 23 pixels tall in the sheet, and their text starts 24 + 8 = 32 pixels in,
    // past the icon column.
    menu.setStyleSheet(
        QStringLiteral("QMenu { background: #f6f6f2; border: 1px solid #5a7f86; }"
                       "QMenu::item { height: %1px; padding: 0px 24px 0px %2px; }"
                       "QMenu::item:selected { background: #2f7f86; color: white; }"
                       "QMenu::item:disabled { color: #9a9a9a; }"
                       "QMenu::icon { padding-left: 4px; }"
                       "QMenu::separator { height: 1px; background: #c8c8c0; margin: 3px 6px; }")
            .arg(TStartMenu::ItemHeight - 2)
            .arg(TStartMenu::IconColumnWidth + 8));
}

TStartMenu::TStartMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("StartMenu"));
    styleStartMenu(*this);
}

void TStartMenu::setSideBand(bool on)
{
    if (sideBand_ == on)
        return;
    sideBand_ = on;
    // The 26-pixel left margin keeps the items clear of the band painted there.
    setContentsMargins(on ? SideBandWidth : 0, 0, 0, 0);
    // The size of a menu is kept until its actions change; make it count the band.
    QEvent changed(QEvent::StyleChange);
    QMenu::event(&changed);
    adjustSize();
    update();
}

void TStartMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    if (!sideBand_)
        return;
    QPainter painter(this);
    // The band starts at 1 to stay inside the menu's 1-pixel border: it is 25 pixels wide, and its
    // height is the menu's less that border at the top and bottom.
    const QRect band(1, 1, SideBandWidth - 1, height() - 2);
    QLinearGradient shade(band.topLeft(), band.bottomLeft());
    shade.setColorAt(0, QColor(0x0b, 0x4f, 0x5c));
    shade.setColorAt(1, QColor(0x2a, 0x8c, 0x8c));
    painter.fillRect(band, shade);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(12);
    painter.setFont(font);
    // The name reads upwards from the bottom of the band.
    painter.translate(band.left(), band.bottom());
    painter.rotate(-90);
    // After the turn, x runs up the band and y across it, so the text keeps 8 pixels from each end
    // and is centred across the band's width.
    painter.drawText(QRect(8, 0, band.height() - 16, band.width()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Dorvex 市场管理"));
}

} // namespace dorvex
