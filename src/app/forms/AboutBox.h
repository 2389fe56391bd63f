#pragma once

#include <QDialog>

namespace dorvex {

// The About box: logo, version and a warning against copying; a click anywhere closes it.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace dorvex
