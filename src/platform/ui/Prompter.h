#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QDialog;

namespace dorvex::ui {

// The caption of every question and notice unless a window names another.
inline const QString DefaultCaption = QStringLiteral("提示信息");

// Plain: a box with its text and buttons only, no icon.
enum class MessageKind { Information, Warning, Error, Question, Plain };
// OkCancelDefaultCancel: for what cannot be undone, Enter answers Cancel. YesNoDefaultNo: for a
// question whose Yes loses something (quitting, an empty password), Enter answers No.
enum class Buttons { Ok, OkCancel, OkCancelDefaultCancel, YesNo, YesNoDefaultNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// What a file dialog offers. The filter is written "Description|patterns|Description|patterns",
// patterns separated by ";" (e.g. "Text file (*.txt)|*.txt|Any file (*.*)|*.*").
struct FileDialogRequest
{
    QString title;
    QString filter;
    QString defaultExtension; // without the dot; added to a chosen name that has none
    QString initialFolder;
    QString fileName; // proposed name
};

// Every message box, file, folder, font or colour dialog, beep and modal
// window run of the program (the string input box among them) goes through the current prompter, so that
// tests answer them from a script and see what the user would have been asked.
class Prompter
{
public:
    virtual ~Prompter() = default;

    virtual Answer message(MessageKind kind, const QString& text, const QString& caption = DefaultCaption,
                           Buttons buttons = Buttons::Ok) = 0;
    // A folder of the file system; nullopt when cancelled.
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& initialFolder = {}) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
    virtual std::optional<QColor> chooseColour(const QColor& initial) = 0;
    virtual void beep() = 0;
    // Runs a window modally and returns its result (QDialog::Accepted or Rejected).
    virtual int runModal(QDialog& dialog) = 0;

    void information(const QString& text, const QString& caption = DefaultCaption);
    void warning(const QString& text, const QString& caption = DefaultCaption);
    void error(const QString& text, const QString& caption = DefaultCaption);
    // A question with OK and Cancel: true on OK.
    bool confirmOkCancel(const QString& text, const QString& caption = DefaultCaption);
    // A question with Yes and No: true on Yes.
    bool confirmYesNo(const QString& text, const QString& caption = DefaultCaption);
    // A delete question with OK and Cancel where Enter and Esc answer Cancel: true on OK.
    bool confirmDelete(const QString& text, const QString& caption = DefaultCaption);
    // A question with Yes and No where Enter and Esc answer No: true on Yes.
    bool confirmDefaultNo(const QString& text, const QString& caption = DefaultCaption);

    // A file to open or to save to; nullopt when cancelled. The default extension is added
    // to a chosen name without one. Saving asks before overwriting an existing file.
    std::optional<QString> openFileName(const FileDialogRequest& request);
    std::optional<QString> saveFileName(const FileDialogRequest& request);

protected:
    virtual std::optional<QString> askOpenFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> askSaveFileName(const FileDialogRequest& request) = 0;
};

// The process-wide current prompter: the Qt one unless another was set.
Prompter& prompter();
// Makes the given prompter current (nullptr restores the Qt one) and returns the previous one.
// The caller keeps ownership.
Prompter* setPrompter(Prompter* current);

// "name.ext" stays; "name" becomes "name.<extension>" when an extension is given.
QString withDefaultExtension(const QString& fileName, const QString& extension);

} // namespace dorvex::ui
