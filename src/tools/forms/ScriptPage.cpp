/*
 * Builds one script page: a vertical splitter with the SQL editor above a read-only grid, where
 * the grid reads the page's own query through the page's own data source. The editor's document
 * holds the unsaved mark and feeds the SQL highlighter. Caption and path change only through the
 * constructor or setFile.
 */
#include "tools/forms/ScriptPage.h"

#include "platform/error/AppError.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ErrorDisplay.h"
#include "tools/forms/SqlHighlighter.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

namespace dorvex {

// Members are built in declaration order, which this list follows. Splitter must exist before
// Editor and Grid are parented to it, and Editor before the highlighter takes its document.
TScriptPage::TScriptPage(const QString& caption, const QString& path, bool wordWrap, QWidget* parent)
    : QWidget(parent), Splitter(new QSplitter(Qt::Vertical, this)), Editor(new QPlainTextEdit(Splitter)),
      Grid(new ui::DbGrid(Splitter)), caption_(caption), path_(path), highlighter_(new SqlHighlighter(Editor->document()))
{
    Editor->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    Editor->setTabChangesFocus(false);
    Editor->setHorizontalScrollBarPolicy(wordWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The selection stays visible when the editor loses the focus.
    QPalette palette = Editor->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    Editor->setPalette(palette);
    Splitter->setHandleWidth(2);
    Splitter->setChildrenCollapsible(false);
    Grid->setReadOnly(true);
    // A large result shows its first screen at once and goes on reading while the clerk looks.
    Query.setReadInBackground(true);
    connect(&Query, &db::DataSet::readFailed, this,
            [](const QString& message) { ui::showError(AppError(message)); });
    Source.setDataSet(&Query);
    Grid->setDataSource(&Source);
    hideResult();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter);
}

TScriptPage::~TScriptPage()
{
    Query.close();
}

void TScriptPage::setFile(const QString& path)
{
    path_ = path;
    caption_ = QFileInfo(path).fileName();
}

QString TScriptPage::tabText() const
{
    return isModified() ? caption_ + QLatin1Char('*') : caption_;
}

bool TScriptPage::isModified() const
{
    return Editor->document()->isModified();
}

// Both sizes stay at least 1, because a size of 0 would collapse that part of the splitter. A
// 500-pixel splitter with gridHeight 200 gives {300, 200}. Before layout, height 0 gives total 201
// and {1, 200}.
void TScriptPage::showResult(int gridHeight)
{
    Grid->show();
    const int total = std::max(Splitter->height(), gridHeight + 1);
    Splitter->setSizes({std::max(total - gridHeight, 1), std::max(gridHeight, 1)});
}

void TScriptPage::hideResult()
{
    Grid->hide();
}

// Unlike isVisible, isHidden stays false for a shown grid on a page that sits on a hidden tab.
bool TScriptPage::resultShown() const
{
    return !Grid->isHidden();
}

} // namespace dorvex
