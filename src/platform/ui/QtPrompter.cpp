/*
 * Answers the prompter's questions with Qt's own dialogs, each parented to the window active at
 * the call, or to none when no window is active. A message box takes its buttons from a small
 * table per Buttons value, whose order fixes the default button, the Esc button and the answer
 * when the box is closed. File dialogs are set up from the request, with its pipe-separated filter
 * turned into Qt's form by qtFileFilter, and return the first chosen path. Font, colour and folder
 * choices return nullopt when cancelled.
 */
#include "platform/ui/QtPrompter.h"
#include "platform/ui/FolderChoiceDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

namespace dorvex::ui {

namespace {

// These captions replace Qt's translated button texts; the "&" before Y and N makes Alt+Y and
// Alt+N shortcuts.
const QString OkText = QStringLiteral("确定");
const QString CancelText = QStringLiteral("取消");
const QString YesText = QStringLiteral("是(&Y)");
const QString NoText = QStringLiteral("否(&N)");

QWidget* activeWindow()
{
    return QApplication::activeWindow();
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Question:
        return QMessageBox::Question;
    case MessageKind::Plain:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

struct ButtonChoice
{
    QMessageBox::StandardButton button;
    QString text;
    Answer answer;
};

// runMessageBox relies on the order here: the first entry is the usual default, and the last is
// the Esc and close answer. The DefaultCancel and DefaultNo kinds share the lists of their plain
// kinds and differ only in the default button.
QList<ButtonChoice> choicesOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return {{QMessageBox::Ok, OkText, Answer::Ok}};
    case Buttons::OkCancel:
    case Buttons::OkCancelDefaultCancel:
        return {{QMessageBox::Ok, OkText, Answer::Ok}, {QMessageBox::Cancel, CancelText, Answer::Cancel}};
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        return {{QMessageBox::Yes, YesText, Answer::Yes}, {QMessageBox::No, NoText, Answer::No}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, YesText, Answer::Yes},
                {QMessageBox::No, NoText, Answer::No},
                {QMessageBox::Cancel, CancelText, Answer::Cancel}};
    }
    return {};
}

// Closing a box without a button gives the last choice (Cancel, No or the only OK).
Answer runMessageBox(QMessageBox& box, Buttons buttons)
{
    const QList<ButtonChoice> choices = choicesOf(buttons);
    for (const ButtonChoice& choice : choices)
        box.addButton(choice.button)->setText(choice.text);
    // For OkCancelDefaultCancel and YesNoDefaultNo, Enter presses the last button; for the rest,
    // it presses the first.
    const bool defaultLast = buttons == Buttons::OkCancelDefaultCancel || buttons == Buttons::YesNoDefaultNo;
    box.setDefaultButton(defaultLast ? choices.back().button : choices.front().button);
    box.setEscapeButton(choices.back().button);
    // exec returns the standard button that was pressed, and the loop below matches it back to its
    // answer; Esc presses the escape button.
    const int clicked = box.exec();
    for (const ButtonChoice& choice : choices) {
        if (clicked == choice.button)
            return choice.answer;
    }
    return choices.back().answer;
}

void prepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.setWindowTitle(request.title);
    // Qt wants "Description (patterns);;..." rather than the pipe pairs of the request.
    dialog.setNameFilter(qtFileFilter(request.filter));
    // Qt appends this suffix to a typed name that has none; an empty extension adds nothing.
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

std::optional<QString> firstChosen(QFileDialog& dialog)
{
    // A cancelled dialog and an accepted one with nothing selected both give nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

Answer QtPrompter::message(MessageKind kind, const QString& text, const QString& caption, Buttons buttons)
{
    // A box without a caption shows an empty title bar: the default caption stands in.
    QMessageBox box(iconOf(kind), caption.isEmpty() ? DefaultCaption : caption, text, QMessageBox::NoButton,
                    activeWindow());
    return runMessageBox(box, buttons);
}

std::optional<QString> QtPrompter::askOpenFileName(const FileDialogRequest& request)
{
    QFileDialog dialog(activeWindow());
    prepareFileDialog(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFiles lets several existing files be picked, but only the first is returned.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return firstChosen(dialog);
}

std::optional<QString> QtPrompter::askSaveFileName(const FileDialogRequest& request)
{
    QFileDialog dialog(activeWindow());
    prepareFileDialog(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return firstChosen(dialog);
}

std::optional<QString> QtPrompter::chooseFolder(const QString& title, const QString& initialFolder)
{
    FolderChoiceDialog dialog(title, initialFolder, activeWindow());
    if (dialog.exec() != QDialog::Accepted || dialog.folder().isEmpty())
        return std::nullopt;
    return dialog.folder();
}

std::optional<QFont> QtPrompter::chooseFont(const QFont& initial)
{
    bool ok = false;
    // getFont returns a font on cancel as well, so only the flag tells the two cases apart.
    const QFont font = QFontDialog::getFont(&ok, initial, activeWindow());
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> QtPrompter::chooseColour(const QColor& initial)
{
    const QColor colour = QColorDialog::getColor(initial, activeWindow());
    // getColor returns an invalid colour when cancelled.
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

void QtPrompter::beep()
{
    QApplication::beep();
}

int QtPrompter::runModal(QDialog& dialog)
{
    // A maximised window also fills the screen where no window manager applies the state.
    if (dialog.windowState().testFlag(Qt::WindowMaximized) && dialog.screen() != nullptr)
        dialog.setGeometry(dialog.screen()->availableGeometry());
    return dialog.exec();
}

QString qtFileFilter(const QString& filter)
{
    // Matches a parenthesised group at the end of a description, with the spaces around it, so
    // that the patterns written there are not shown twice.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList pieces = filter.split(u'|');
    QStringList entries;
    // Pieces are taken in pairs. An odd last piece has no patterns and is dropped, so an empty
    // filter gives an empty string.
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        QString description = pieces[i];
        description.remove(trailingPatterns);
        // Example: "Text file (*.txt)|*.txt;*.text" gives the description "Text file" and the
        // patterns "*.txt *.text", and so the entry "Text file (*.txt *.text)".
        const QString patterns = pieces[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ').trimmed();
        entries << QStringLiteral("%1 (%2)").arg(description.trimmed(), patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace dorvex::ui
