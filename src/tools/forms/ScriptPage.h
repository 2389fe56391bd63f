#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/QueryCursor.h"

#include <QWidget>

class QPlainTextEdit;
class QSplitter;

namespace dorvex::ui {
class DbGrid;
}

namespace dorvex {

class SqlHighlighter;

// One page of the script manager: its editor, its result grid below a thin divider (both hidden
// until a script gives rows), its own query and data source, its caption and file.
class TScriptPage : public QWidget
{
    Q_OBJECT
public:
    // `caption` and `path`: "untitledN" for a new page, the file name and full path for a file.
    TScriptPage(const QString& caption, const QString& path, bool wordWrap, QWidget* parent = nullptr);
    ~TScriptPage() override;

    QSplitter* Splitter; // the editor above, the grid below; its handle is the divider
    QPlainTextEdit* Editor;
    ui::DbGrid* Grid;
    db::QueryCursor Query;
    db::DataSource Source;

    const QString& caption() const { return caption_; }
    const QString& path() const { return path_; }
    // After a save under another name.
    void setFile(const QString& path);
    // The caption with "*" while the text has unsaved changes.
    QString tabText() const;
    bool isModified() const;

    // The grid and divider shown with the result (the grid as high as given) or hidden.
    void showResult(int gridHeight);
    void hideResult();
    bool resultShown() const;

private:
    QString caption_;
    QString path_;
    SqlHighlighter* highlighter_;
};

} // namespace dorvex
