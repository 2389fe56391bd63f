/*
 * givePreviewKeys adds Tab reach to the tool bars and a PageKeyFilter owned by the preview. The
 * filter sees every key press in the application, and for unmodified PageDown, PageUp, Home and
 * End aimed at the window or its descendants, it calls the callback and consumes the key.
 */
#include "platform/ui/PreviewKeys.h"

#include "platform/ui/KeyboardReach.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace dorvex::ui {

namespace {

class PageKeyFilter : public QObject
{
public:
    PageKeyFilter(QWidget& window, std::function<void(Qt::Key)> turn)
        : QObject(&window), window_(&window), turn_(std::move(turn))
    {
        // Application-wide: the page area takes these keys before its window would see them.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // window_ is a QPointer and becomes null once the window is gone, so keys then pass
        // through.
        if (!widget || !window_ || (widget != window_ && !window_->isAncestorOf(widget)))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored, so the numeric pad's page keys also turn pages. Shift or
        // Ctrl combinations pass through.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
        case Qt::Key_Home:
        case Qt::Key_End:
            turn_(Qt::Key(key->key()));
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> window_;
    std::function<void(Qt::Key)> turn_;
};

} // namespace

void givePreviewKeys(QWidget& preview, std::function<void(Qt::Key)> turn)
{
    reachToolBarsByTab(preview);
    new PageKeyFilter(preview, std::move(turn));
}

} // namespace dorvex::ui
