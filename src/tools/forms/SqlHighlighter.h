#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace dorvex {

// Colours a SQL script: keywords, quoted strings, "--" and "/* */" comments, macros ~NAME~.
class SqlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit SqlHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat keyword_;
    QTextCharFormat string_;
    QTextCharFormat comment_;
    QTextCharFormat macro_;
};

} // namespace dorvex
