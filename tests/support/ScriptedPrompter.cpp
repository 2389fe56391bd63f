/*
 * Implements a test prompter that installs itself as the current ui prompter on construction and
 * puts the previous one back on destruction. Each answer call queues a value tagged with its
 * prompt kind in a deque. Every prompt method builds a Prompt, and take records it and pops the
 * front value only when its kind matches. takeOr then extracts the expected variant alternative,
 * or returns what a user who closes the box would get. Beeps are only recorded; modal windows are
 * shown, driven by a queued DialogScript, then rejected if still open.
 */
#include "support/ScriptedPrompter.h"

#include "platform/ui/FormDialogs.h"

#include <QLineEdit>
#include <QDialog>
#include <gtest/gtest.h>

namespace dorvex::test {

namespace {

// Names used only in failure messages; the trailing empty return covers a value outside the listed
// enumerators.
QString kindName(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Message:
        return QStringLiteral("message box");
    case PromptKind::OpenFile:
        return QStringLiteral("open dialog");
    case PromptKind::SaveFile:
        return QStringLiteral("save dialog");
    case PromptKind::Folder:
        return QStringLiteral("folder choice");
    case PromptKind::Font:
        return QStringLiteral("font dialog");
    case PromptKind::Colour:
        return QStringLiteral("colour dialog");
    case PromptKind::Beep:
        return QStringLiteral("beep");
    case PromptKind::Modal:
        return QStringLiteral("modal window");
    }
    return {};
}

// What a user who closes the box without choosing gets.
Answer cancelledAnswer(Buttons buttons)
{
    // For example YesNoDefaultNo gives No, as it has no Cancel button, and Ok gives Ok, as there
    // is no other choice.
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::OkCancelDefaultCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

// The last brace value-initialises folder and fileName keeps its default; the file and folder
// prompts fill these in afterwards.
Prompt makePrompt(PromptKind kind, const QString& text = {}, const QString& caption = {},
                  Buttons buttons = Buttons::Ok, MessageKind messageKind = MessageKind::Information)
{
    return Prompt{kind, text, caption, buttons, messageKind, {}};
}

} // namespace

QString describe(const Prompt& prompt)
{
    return QStringLiteral("%1 \"%2\" captioned \"%3\"")
        .arg(kindName(prompt.kind), prompt.text, prompt.caption);
}

// Whatever setPrompter returns is kept for the destructor, so prompters nest: a test's own
// prompter sits over the one main installs and hands control back to it.
ScriptedPrompter::ScriptedPrompter() : previous_(ui::setPrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter()
{
    ui::setPrompter(previous_);
    // Each answer still queued is its own failure, naming the kind it was scripted for.
    for (const Scripted& unused : script_)
        ADD_FAILURE() << "A scripted answer for a " << kindName(unused.kind).toStdString()
                      << " was never asked for";
}

ScriptedPrompter& ScriptedPrompter::script(PromptKind kind, Value value)
{
    script_.push_back({kind, std::move(value)});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answer(Answer answer)
{
    // Queued under the Message kind, so only message() can consume it.
    return script(PromptKind::Message, answer);
}

ScriptedPrompter& ScriptedPrompter::answerText(std::optional<QString> text)
{
    // Queued as a modal script, so it is matched against runModal, not message(); it expects the
    // window to be a TFormDialogs.
    return answerModal([text = std::move(text)](QDialog& dialog) {
        auto* input = dynamic_cast<TFormDialogs*>(&dialog);
        if (input == nullptr) {
            // Returns leaving the window open, which runModal then rejects as cancelled.
            ADD_FAILURE() << "Expected the string input box, got " << dialog.windowTitle().toStdString();
            return;
        }
        // nullopt rejects the box, as a user cancelling it would.
        if (!text)
            return input->reject();
        input->Edits->setText(*text);
        input->accept();
    });
}

ScriptedPrompter& ScriptedPrompter::answerOpenFile(std::optional<QString> path)
{
    return script(PromptKind::OpenFile, std::move(path));
}

ScriptedPrompter& ScriptedPrompter::answerSaveFile(std::optional<QString> path)
{
    return script(PromptKind::SaveFile, std::move(path));
}

ScriptedPrompter& ScriptedPrompter::answerFolder(std::optional<QString> folder)
{
    return script(PromptKind::Folder, std::move(folder));
}

ScriptedPrompter& ScriptedPrompter::answerFont(std::optional<QFont> font)
{
    return script(PromptKind::Font, std::move(font));
}

ScriptedPrompter& ScriptedPrompter::answerColour(std::optional<QColor> colour)
{
    return script(PromptKind::Colour, std::move(colour));
}

ScriptedPrompter& ScriptedPrompter::answerModal(DialogScript script)
{
    return this->script(PromptKind::Modal, std::move(script));
}

QList<Prompt> ScriptedPrompter::prompts(PromptKind kind) const
{
    QList<Prompt> result;
    for (const Prompt& prompt : prompts_) {
        if (prompt.kind == kind)
            result << prompt;
    }
    return result;
}

QStringList ScriptedPrompter::messages() const
{
    QStringList texts;
    for (const Prompt& prompt : prompts(PromptKind::Message))
        texts << prompt.text;
    return texts;
}

// Only the recorded prompts go; answers still queued stay queued and are still checked on
// destruction.
void ScriptedPrompter::clear()
{
    prompts_.clear();
}

std::optional<ScriptedPrompter::Value> ScriptedPrompter::take(const Prompt& prompt)
{
    // Recorded before any check, so an unexpected prompt still appears in prompts() and
    // messages().
    prompts_ << prompt;
    if (script_.empty()) {
        ADD_FAILURE() << "Unexpected " << describe(prompt).toStdString() << ": no scripted answer";
        return std::nullopt;
    }
    // A mismatched front answer stays queued: a later prompt of its kind can still take it, or it
    // fails the test on destruction.
    if (script_.front().kind != prompt.kind) {
        ADD_FAILURE() << "Unexpected " << describe(prompt).toStdString()
                      << ": the next scripted answer is for a "
                      << kindName(script_.front().kind).toStdString();
        return std::nullopt;
    }
    Value value = std::move(script_.front().value);
    script_.pop_front();
    return value;
}

Answer ScriptedPrompter::message(MessageKind kind, const QString& text, const QString& caption,
                                 Buttons buttons)
{
    // The fallback follows the buttons, e.g. an unscripted OkCancel box yields Cancel.
    return takeOr<Answer>(makePrompt(PromptKind::Message, text, caption, buttons, kind),
                          cancelledAnswer(buttons));
}

std::optional<QString> ScriptedPrompter::askOpenFileName(const ui::FileDialogRequest& request)
{
    // The filter is kept as the prompt's text and the title as its caption.
    Prompt prompt = makePrompt(PromptKind::OpenFile, request.filter, request.title);
    prompt.folder = request.initialFolder;
    return takeOr<std::optional<QString>>(prompt, std::nullopt);
}

std::optional<QString> ScriptedPrompter::askSaveFileName(const ui::FileDialogRequest& request)
{
    Prompt prompt = makePrompt(PromptKind::SaveFile, request.filter, request.title);
    prompt.folder = request.initialFolder;
    prompt.fileName = request.fileName;
    return takeOr<std::optional<QString>>(prompt, std::nullopt);
}

std::optional<QString> ScriptedPrompter::chooseFolder(const QString& title, const QString& initialFolder)
{
    Prompt prompt = makePrompt(PromptKind::Folder, {}, title);
    prompt.folder = initialFolder;
    return takeOr<std::optional<QString>>(prompt, std::nullopt);
}

// The initial font, like the initial colour below, is not recorded.
std::optional<QFont> ScriptedPrompter::chooseFont(const QFont&)
{
    return takeOr<std::optional<QFont>>(makePrompt(PromptKind::Font), std::nullopt);
}

std::optional<QColor> ScriptedPrompter::chooseColour(const QColor&)
{
    return takeOr<std::optional<QColor>>(makePrompt(PromptKind::Colour), std::nullopt);
}

void ScriptedPrompter::beep()
{
    // Recorded only: a beep takes no scripted answer and never fails the test.
    prompts_ << makePrompt(PromptKind::Beep);
}

int ScriptedPrompter::runModal(QDialog& dialog)
{
    // An unscripted modal window gets an empty script, so it is still shown and then closed as
    // cancelled.
    const auto script =
        takeOr<DialogScript>(makePrompt(PromptKind::Modal, dialog.objectName(), dialog.windowTitle()), {});
    // Preset so a script that never closes the window, or none at all, leaves the result Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (script)
        script(dialog);
    // A window the script left open is rejected so it is not left showing and the result stays
    // Rejected.
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

} // namespace dorvex::test
