#include "platform/ui/KeepOpenOnEscape.h"

#include <QDialog>
#include <QKeyEvent>

namespace dorvex::ui {

namespace {

class EscapeFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // QDialog closes itself on an Esc that no control took; the dialog sees it last.
        if (watched == parent() && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepOpenOnEscape(QDialog& dialog)
{
    dialog.installEventFilter(new EscapeFilter(&dialog));
}

} // namespace dorvex::ui
