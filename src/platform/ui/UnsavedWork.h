#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace dorvex::ui {

// Hands what was typed into the window's data-aware controls to their fields, so that a close
// question sees it as unsaved work (typing reaches a field only when its control is left).
void handOverTypedText(QWidget& window);

// The question of a window closing with unsaved work: Yes saves, No discards, Cancel (and Esc)
// keeps the window open with everything as it was. An error while saving is shown and keeps the
// window open with the work as typed. True when the window may close.
bool mayCloseAfterSaveQuestion(const QString& question, const std::function<void()>& save,
                               const std::function<void()>& discard);

// The same for a window with data-aware controls: what was typed is handed over first, and the
// question is asked only when `unsaved` then says so.
bool mayCloseWindow(QWidget& window, const QString& question, const std::function<bool()>& unsaved,
                    const std::function<void()>& save, const std::function<void()>& discard);

} // namespace dorvex::ui
