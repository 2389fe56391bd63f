#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace dorvex {

// The clipboard's text, kept up to date while the window is open.
class TClipboardViewer : public QWidget
{
    Q_OBJECT
public:
    explicit TClipboardViewer(QWidget* parent = nullptr);

    QPlainTextEdit* Contents;

private:
    void refresh();
};

} // namespace dorvex
