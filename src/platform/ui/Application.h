#pragma once

#include <QApplication>
#include <exception>

namespace dorvex::ui {

// The application object of the programs. Its event dispatch is the general error
// display: an AppError (or any other exception) thrown by a handler is shown in an
// error box captioned with the application's title, and the window keeps its state.
// Creating it applies the font substitutions.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv, const QString& title);

    // The program's short name: task bar text and caption of error boxes.
    QString title() const;
    void setTitle(const QString& title);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an error through the current prompter, captioned with the title.
    // For errors caught outside the event dispatch (start-up, before any window).
    void showError(const std::exception& error) const;
};

// The text a user reads for an exception: the AppError's message, otherwise what() as UTF-8.
QString errorText(const std::exception& error);

} // namespace dorvex::ui
