#pragma once

#include "platform/ui/Prompter.h"

#include <QList>
#include <deque>
#include <functional>
#include <variant>

class QDialog;

namespace dorvex::test {

using ui::Answer;
using ui::Buttons;
using ui::MessageKind;

enum class PromptKind { Message, OpenFile, SaveFile, Folder, Font, Colour, Beep, Modal };

// What the user was asked. For a message: its kind, text, caption and buttons; for a file dialog: title,
// filter and the folder it opens in; for a folder: title and the folder it opens at; for a
// modal window: its title and object name.
struct Prompt
{
    PromptKind kind = PromptKind::Message;
    QString text;
    QString caption;
    Buttons buttons = Buttons::Ok;
    MessageKind messageKind = MessageKind::Information;
    QString folder;
    QString fileName; // the name a file dialog proposes
};

// Acts on a modal window instead of the user: sets its controls, types, clicks, accepts or
// rejects it. The window is shown first; one left open afterwards is closed as cancelled.
using DialogScript = std::function<void(QDialog&)>;

// A prompter for tests: answers every prompt from a queue filled beforehand and records
// every prompt. A prompt with no scripted answer (or one of another kind) fails the test and
// is answered as cancelled, so a test never hangs on a dialog. Answers left unused fail the
// test when the prompter goes. Becomes the current prompter while it lives.
class ScriptedPrompter : public ui::Prompter
{
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    ScriptedPrompter& answer(Answer answer); // the next message box
    // The next string input box: the text typed and confirmed, or nullopt to cancel it.
    ScriptedPrompter& answerText(std::optional<QString> text);
    ScriptedPrompter& answerOpenFile(std::optional<QString> path); // the next open dialog
    ScriptedPrompter& answerSaveFile(std::optional<QString> path); // the next save dialog
    ScriptedPrompter& answerFolder(std::optional<QString> folder); // the next folder choice
    ScriptedPrompter& answerFont(std::optional<QFont> font);       // the next font dialog
    ScriptedPrompter& answerColour(std::optional<QColor> colour);  // the next colour dialog
    ScriptedPrompter& answerModal(DialogScript script);            // the next modal window

    const QList<Prompt>& prompts() const { return prompts_; }
    // The prompts of one kind, in order.
    QList<Prompt> prompts(PromptKind kind) const;
    // The texts of the message boxes shown so far, in order.
    QStringList messages() const;
    void clear();

    Answer message(MessageKind kind, const QString& text, const QString& caption, Buttons buttons) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& initialFolder) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
    void beep() override;
    int runModal(QDialog& dialog) override;

protected:
    std::optional<QString> askOpenFileName(const ui::FileDialogRequest& request) override;
    std::optional<QString> askSaveFileName(const ui::FileDialogRequest& request) override;

private:
    using Value = std::variant<Answer, std::optional<QString>, std::optional<QFont>, std::optional<QColor>,
                               DialogScript>;
    struct Scripted
    {
        PromptKind kind;
        Value value;
    };

    ScriptedPrompter& script(PromptKind kind, Value value);
    // Records the prompt and takes the next scripted answer when it is of the prompt's kind.
    std::optional<Value> take(const Prompt& prompt);
    template <typename T>
    T takeOr(const Prompt& prompt, T cancelled)
    {
        auto taken = take(prompt);
        return taken ? std::get<T>(std::move(*taken)) : std::move(cancelled);
    }

    std::deque<Scripted> script_;
    QList<Prompt> prompts_;
    ui::Prompter* previous_ = nullptr;
};

// Readable names in failure messages.
QString describe(const Prompt& prompt);

} // namespace dorvex::test
