#pragma once

#include <QHeaderView>

namespace dorvex::reports {

// Column headings on several levels (split at "|"), neighbours sharing the cells of the levels
// their headings begin with, as the printed report shows them; follows the columns as the user
// moves and sizes them.
class ReportHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit ReportHeader(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList headingsOnScreen() const;
    int levelHeight() const;
};

} // namespace dorvex::reports
