#pragma once

#include "market/StallColours.h"

#include <QDialog>
#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace dorvex {

// A colour swatch of the legend, drawn as the stalls are, without caption.
class TStallSwatch : public QWidget
{
    Q_OBJECT
public:
    TStallSwatch(const market::StallFace& face, QWidget* parent = nullptr);
    const market::StallFace& face() const { return face_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    market::StallFace face_;
};

// A fixed window listing the colours of the map with what each one means.
class TColorLegendForm : public QDialog
{
    Q_OBJECT
public:
    TColorLegendForm(const QString& caption, const QList<market::LegendRow>& rows, QWidget* parent = nullptr);

    QList<TStallSwatch*> Swatches;
    QList<QLabel*> Texts;
    QPushButton* BtnClose; // "关闭"
};

inline const QString IndustryLegendCaption = QStringLiteral("行业颜色对比窗口");
inline const QString ExpiryLegendCaption = QStringLiteral("到期颜色对比窗口");

// The industry colours with the industries' names, read on a query of its own over the
// application connection; modal.
void ShowIndustryLegend();
// The colours of the days left on a lease; modal.
void ShowExpiryLegend();

} // namespace dorvex
