/*
 * Decides whether a window holding possible unsaved work may close. Typed text is pushed into the
 * fields first, then a Yes/No/Cancel question runs save or discard. Any std::exception along the
 * way is shown and keeps the window open.
 */
#include "platform/ui/UnsavedWork.h"

#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/FieldDataLink.h"
#include "platform/ui/Prompter.h"

#include <QWidget>

namespace dorvex::ui {

void handOverTypedText(QWidget& window)
{
    // Only links that are modified and show the current record write to it.
    for (FieldDataLink* link : window.findChildren<FieldDataLink*>())
        if (link->isModified() && link->showsCurrentRecord())
            link->updateRecord();
}

bool mayCloseAfterSaveQuestion(const QString& question, const std::function<void()>& save,
                               const std::function<void()>& discard)
{
    try {
        switch (prompter().message(MessageKind::Question, question, DefaultCaption, Buttons::YesNoCancel)) {
        case Answer::Yes:
            save();
            return true;
        case Answer::No:
            discard();
            return true;
        // Cancel, and also a box closed with Esc, since the box answers Cancel then.
        default:
            return false;
        }
    } catch (const std::exception& error) {
        // The close is refused here, so the error is shown here too.
        showError(error);
        return false;
    }
}

bool mayCloseWindow(QWidget& window, const QString& question, const std::function<bool()>& unsaved,
                    const std::function<void()>& save, const std::function<void()>& discard)
{
    try {
        handOverTypedText(window);
        if (!unsaved())
            return true;
    } catch (const std::exception& error) {
        // A value the field refused: the window stays with the text as typed.
        showError(error);
        return false;
    }
    return mayCloseAfterSaveQuestion(question, save, discard);
}

} // namespace dorvex::ui
