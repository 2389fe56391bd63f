#pragma once

#include "platform/ui/Prompter.h"

namespace dorvex::ui {

// The prompter of the programs: Qt's message boxes and dialogs, modal to the active window.
class QtPrompter : public Prompter
{
public:
    Answer message(MessageKind kind, const QString& text, const QString& caption, Buttons buttons) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& initialFolder) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
    void beep() override;
    int runModal(QDialog& dialog) override;

protected:
    std::optional<QString> askOpenFileName(const FileDialogRequest& request) override;
    std::optional<QString> askSaveFileName(const FileDialogRequest& request) override;
};

// "Text file (*.txt)|*.txt|Any file (*.*)|*.*" -> "Text file (*.txt);;Any file (*.*)":
// each description keeps its words, and its patterns follow in parentheses as Qt reads them.
QString qtFileFilter(const QString& filter);

} // namespace dorvex::ui
