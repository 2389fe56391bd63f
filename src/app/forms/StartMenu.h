#pragma once

#include <QMenu>

namespace dorvex {

// The start menu: items 25 pixels high with a 24-pixel icon column, and, while it is opened
// from the start button, a vertical band with the program's name along its left edge.
class TStartMenu : public QMenu
{
    Q_OBJECT
public:
    explicit TStartMenu(QWidget* parent = nullptr);

    bool sideBand() const { return sideBand_; }
    void setSideBand(bool on);

    static constexpr int SideBandWidth = 26;
    static constexpr int ItemHeight = 25;
    static constexpr int IconColumnWidth = 24;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool sideBand_ = false;
};

// The look of the start menu's items, shared by its submenus.
void styleStartMenu(QMenu& menu);

} // namespace dorvex
