#pragma once

#include <QApplication>

namespace dorvex::ui {

// The application object of the programs. Its event dispatch hands an error thrown by a handler
// to the general error display (ErrorDisplay.h), and the window keeps its state.
// Creating it applies the font substitutions and loads Qt's own Chinese translations.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv, const QString& title);

    // The program's short name: task bar text and caption of error boxes.
    QString title() const;
    void setTitle(const QString& title);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace dorvex::ui
