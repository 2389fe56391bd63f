#pragma once

#include "market/StallMapArea.h"

#include <QAbstractScrollArea>
#include <QPixmap>
#include <vector>

namespace dorvex {

// The stalls of an area drawn as a grid of coloured cells (as many as there are: thousands stay
// quick, only what shows is painted). Each stall shows its number on its face colour, the expiry
// picture when marked, and its hint when the pointer rests on it. A click or Enter (or the space
// bar) on a stall activates it; the arrow keys, Home, End and the page keys move between stalls.
class TStallMapView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TStallMapView(QWidget* parent = nullptr);

    // The stalls of the area; only the first `laidOut` are shown (all when negative). The current
    // stall goes back to the first unless keepPlace is set, which keeps the current stall and the
    // scroll position as far as the new stalls reach.
    void setStalls(std::vector<market::MapStall> stalls, int laidOut, const QPixmap& picture, bool keepPlace);
    void clearStalls();
    const std::vector<market::MapStall>& stalls() const { return stalls_; }
    int laidOutCount() const { return laidOut_; }

    // Faces by the days left on the lease instead of by industry.
    void setColouredByExpiry(bool byExpiry);
    bool colouredByExpiry() const { return byExpiry_; }
    market::StallFace faceOf(int stall) const;
    bool showsPicture(int stall) const;

    int currentStall() const { return current_; }
    // Makes the stall current and scrolls it into view.
    void setCurrentStall(int stall);
    // The stall's place in the viewport, and the stall at a viewport point (-1 for none).
    QRect stallRect(int stall) const;
    int stallAt(const QPoint& viewportPoint) const;

signals:
    void stallActivated(int stall);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPoint origin() const;
    void updateScrollBars();
    void ensureVisible(int stall);
    void moveTo(int stall);
    int rowsPerPage() const;

    std::vector<market::MapStall> stalls_;
    int laidOut_ = 0;
    QPixmap picture_;
    bool byExpiry_ = false;
    int current_ = -1;
    int pressed_ = -1;
};

} // namespace dorvex
