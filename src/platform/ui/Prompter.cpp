/*
 * Holds the process-wide prompter. prompter() returns the one installed by setPrompter, or a
 * function-local QtPrompter when none is installed. The convenience methods each call message()
 * with a kind and a button set and turn the answer into a bool. The file-name methods pass the
 * chosen name through withDefaultExtension.
 */
#include "platform/ui/Prompter.h"

#include "platform/ui/QtPrompter.h"

#include <QFileInfo>

namespace dorvex::ui {

namespace {

Prompter* currentPrompter = nullptr;

} // namespace

Prompter& prompter()
{
    // Created on the first call and kept until exit. setPrompter(nullptr) falls back to it.
    static QtPrompter qtPrompter;
    return currentPrompter ? *currentPrompter : qtPrompter;
}

Prompter* setPrompter(Prompter* current)
{
    // The previous prompter is returned so a caller can restore it. Nothing is deleted here.
    Prompter* previous = currentPrompter;
    currentPrompter = current;
    return previous;
}

void Prompter::information(const QString& text, const QString& caption)
{
    message(MessageKind::Information, text, caption, Buttons::Ok);
}

void Prompter::warning(const QString& text, const QString& caption)
{
    message(MessageKind::Warning, text, caption, Buttons::Ok);
}

void Prompter::error(const QString& text, const QString& caption)
{
    message(MessageKind::Error, text, caption, Buttons::Ok);
}

bool Prompter::confirmOkCancel(const QString& text, const QString& caption)
{
    return message(MessageKind::Question, text, caption, Buttons::OkCancel) == Answer::Ok;
}

bool Prompter::confirmYesNo(const QString& text, const QString& caption)
{
    return message(MessageKind::Question, text, caption, Buttons::YesNo) == Answer::Yes;
}

bool Prompter::confirmDelete(const QString& text, const QString& caption)
{
    // Differs from confirmOkCancel only in the button set it passes.
    return message(MessageKind::Question, text, caption, Buttons::OkCancelDefaultCancel) == Answer::Ok;
}

bool Prompter::confirmDefaultNo(const QString& text, const QString& caption)
{
    return message(MessageKind::Question, text, caption, Buttons::YesNoDefaultNo) == Answer::Yes;
}

std::optional<QString> Prompter::openFileName(const FileDialogRequest& request)
{
    auto chosen = askOpenFileName(request);
    if (!chosen)
        return std::nullopt;
    // A cancelled dialog stays nullopt and gets no extension.
    return withDefaultExtension(*chosen, request.defaultExtension);
}

std::optional<QString> Prompter::saveFileName(const FileDialogRequest& request)
{
    auto chosen = askSaveFileName(request);
    if (!chosen)
        return std::nullopt;
    return withDefaultExtension(*chosen, request.defaultExtension);
}

QString withDefaultExtension(const QString& fileName, const QString& extension)
{
    // Example: "report" with "pdf" gives "report.pdf", while "report.txt" and "a.tar" stay as they
    // are. An empty name or extension returns the name unchanged. Only the file name's own suffix
    // counts, so "v1.2/report" still gets ".pdf".
    if (extension.isEmpty() || fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + u'.' + extension;
}

} // namespace dorvex::ui
