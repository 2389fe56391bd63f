// The script manager's commands.
#include "tools/forms/ScriptManagerForm.h"

#include "app/DataModules.h"
#include "app/Folders.h"
#include "app/MacroTable.h"
#include "app/ScriptRunner.h"
#include "app/SysParam.h"
#include "app/forms/MacroTableBox.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"
#include "platform/print/PlainTextJob.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/CalendarForm.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ConnectionEditForm.h"
#include "platform/ui/FormDialogs.h"
#include "platform/ui/PrintWindows.h"
#include "platform/ui/Prompter.h"
#include "tools/DesktopPrograms.h"
#include "tools/RtfScript.h"
#include "tools/ScriptText.h"
#include "tools/forms/ClipboardViewer.h"
#include "tools/forms/ScriptFindDialog.h"
#include "tools/forms/ScriptPage.h"

#include <QApplication>
#include <QAudioOutput>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QCheckBox>
#include <QToolBar>
#include <QUrl>

namespace dorvex {

namespace {

// Each filter is a description and a pattern joined by '|'. Open and Save As share this list.
const QString ScriptFilter =
    QStringLiteral("SQL脚本 (*.sql)|*.sql|文本文件  (*.txt)|*.txt|所有文件 (*.*)|*.*");
const QString ScriptExtension = QStringLiteral("pas");
const QString Untitled = QStringLiteral("未命名");
// The window's font: what "默认字体" gives back.
const QString DefaultFontName = QStringLiteral("宋体");
// The size is set in pixels, not points, so defaultEditorFont gives the same pixel height on any
// screen DPI.
constexpr int DefaultFontPixels = 12;

QFont defaultEditorFont()
{
    QFont font(DefaultFontName);
    font.setPixelSize(DefaultFontPixels);
    return font;
}

// The busy cursor stays up until the returned guard leaves scope. Callers keep the guard in a
// named const so the cursor lasts for the rest of the function, also when it throws.
auto waitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

} // namespace

// Returns null when no tab is open or the current tab is not a TScriptPage, and callers test for
// that.
TScriptPage* TScriptManagerForm::activePage() const
{
    return qobject_cast<TScriptPage*>(Pages->currentWidget());
}

TScriptPage* TScriptManagerForm::page(int index) const
{
    return qobject_cast<TScriptPage*>(Pages->widget(index));
}

int TScriptManagerForm::pageCount() const
{
    return Pages->count();
}

// Wires a new page into the window: default font, the Insert-key filter, the context menu, and
// caption and caret updates. It then brings the page to the front and records its editor for
// PrintClick.
void TScriptManagerForm::addPage(TScriptPage* page)
{
    page->Editor->setFont(defaultEditorFont());
    page->Editor->installEventFilter(this);
    page->Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(page->Editor, &QWidget::customContextMenuRequested, this,
            [this, page](const QPoint& at) { PageMenu->popup(page->Editor->mapToGlobal(at)); });
    // Each change of the document's modified flag redraws the tab caption from page->tabText().
    connect(page->Editor->document(), &QTextDocument::modificationChanged, this, [this, page] { updateCaption(page); });
    connect(page->Editor, &QPlainTextEdit::cursorPositionChanged, this, [this] { refreshCaret(); });
    // Adding the tab and then selecting it puts the new page in front. The updateMenus call after
    // it turns on the page commands that were off while no page was open.
    Pages->setCurrentIndex(Pages->addTab(page, page->tabText()));
    lastEditor_ = page->Editor;
    page->Editor->setFocus();
    updateMenus();
}

void TScriptManagerForm::updateCaption(TScriptPage* page)
{
    // A page that is no longer among the tabs gives -1 and is skipped.
    const int index = Pages->indexOf(page);
    if (index >= 0)
        Pages->setTabText(index, page->tabText());
}

void TScriptManagerForm::updateMenus()
{
    // With no page open, the Edit and Search menus and every page-bound action are disabled
    // together.
    const bool any = Pages->count() > 0;
    EditMenu->setEnabled(any);
    SearchMenu->setEnabled(any);
    for (QAction* action : {ActClose, ActCloseAll, ActSave, ActSaveAs, ActSaveAll, ActPrint, PageFind, PageReplace})
        action->setEnabled(any);
    refreshCaret();
}

void TScriptManagerForm::refreshCaret()
{
    TScriptPage* page = activePage();
    if (page == nullptr) {
        Panels[0]->clear();
        Panels[1]->clear();
        return;
    }
    const QTextCursor cursor = page->Editor->textCursor();
    Panels[0]->setText(text::formatNumber(cursor.blockNumber() + 1, QStringLiteral("0,")));
    Panels[1]->setText(text::formatNumber(cursor.positionInBlock() + 1, QStringLiteral("0,")));
}

void TScriptManagerForm::refreshKeyStates()
{
    const TScriptPage* page = activePage();
    // Panel 3 shows insert or overwrite mode. Panels 4 and 5 show Caps Lock and Num Lock and are
    // left blank when the lock is off.
    Panels[3]->setText(page != nullptr && page->Editor->overwriteMode() ? QStringLiteral("改写") : QStringLiteral("插入"));
    const tools::KeyLocks locks = tools::keyLockStates();
    Panels[4]->setText(locks.caps ? QStringLiteral("大写") : QString());
    Panels[5]->setText(locks.num ? QStringLiteral("数字") : QString());
}

bool TScriptManagerForm::eventFilter(QObject* watched, QEvent* event)
{
    // The Insert key switches between inserting and overwriting, as editors on the desktop do.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* editor = qobject_cast<QPlainTextEdit*>(watched);
        // This applies only to a plain Insert on a watched editor. Returning true keeps the editor
        // from handling the key itself.
        if (editor != nullptr && key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            editor->setOverwriteMode(!editor->overwriteMode());
            refreshKeyStates();
            return true;
        }
    }
    // A double click in the field-name memo is consumed here, and its handler is passed to
    // ui::runShowingErrorsLater.
    if (watched == FieldNamesMemo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ui::runShowingErrorsLater([this] { FieldNamesDoubleClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// File

void TScriptManagerForm::NewPage()
{
    // The counter only grows, so closing the second untitled page and making a new one gives
    // number 3, never a reused name.
    const QString name = Untitled + QString::number(++untitledNumber_);
    addPage(new TScriptPage(name, name, true, Pages));
}

void TScriptManagerForm::OpenFile()
{
    ui::FileDialogRequest request;
    request.title = QStringLiteral("打开");
    request.filter = ScriptFilter;
    request.defaultExtension = ScriptExtension;
    const std::optional<QString> path = ui::prompter().openFileName(request);
    if (!path)
        return;
    // The chosen path may not be a regular file. raise puts this window on top before the error is
    // shown.
    if (!QFileInfo(*path).isFile()) {
        raise();
        ui::prompter().error(QStringLiteral("文件 '%1' 不存在").arg(*path));
        return;
    }
    const auto restore = waitCursor();
    tools::ScriptDocument document;
    // Read errors are rethrown as one AppError that puts the file name before the reader's
    // message.
    try {
        document = tools::readScriptFile(*path);
    } catch (const AppError& error) {
        throw AppError(QStringLiteral("打开文件“%1”出错 - %2").arg(*path, error.message()));
    }
    auto* page = new TScriptPage(QFileInfo(*path).fileName(), *path, false, Pages);
    // The text is loaded before addPage, so the page starts unmodified with its caption already
    // correct.
    setPageText(*page, document.text);
    addPage(page);
    // The stored font and colours replace addPage's defaults only where the file carried them. An
    // empty name, a size of 0 or less, or an invalid colour keeps the default.
    if (!document.fontName.isEmpty() || document.fontPoints > 0) {
        QFont font = page->Editor->font();
        if (!document.fontName.isEmpty())
            font.setFamily(document.fontName);
        if (document.fontPoints > 0)
            font.setPointSize(document.fontPoints);
        page->Editor->setFont(font);
    }
    QPalette palette = page->Editor->palette();
    if (document.foreground.isValid())
        palette.setColor(QPalette::Text, document.foreground);
    if (document.background.isValid())
        palette.setColor(QPalette::Base, document.background);
    page->Editor->setPalette(palette);
    raise();
}

void TScriptManagerForm::setPageText(TScriptPage& page, const QString& text)
{
    // The loaded text starts unmodified, and the caption is refreshed to drop any modified mark.
    page.Editor->setPlainText(text);
    page.Editor->document()->setModified(false);
    updateCaption(&page);
}

// Returns false, leaving the page open, when the user cancels or a chosen save does not finish. A
// null page counts as already closed.
bool TScriptManagerForm::ClosePage(TScriptPage* page)
{
    if (page == nullptr)
        return true;
    if (page->isModified()) {
        const ui::Answer answer =
            ui::prompter().message(ui::MessageKind::Question,
                                   QStringLiteral("文件：%1，已经修改。现在保存吗？").arg(page->tabText()),
                                   ui::DefaultCaption, ui::Buttons::YesNoCancel);
        if (answer == ui::Answer::Cancel)
            return false;
        if (answer == ui::Answer::Yes && !savePage(page))
            return false;
    }
    const int index = Pages->indexOf(page);
    Pages->removeTab(index);
    delete page;
    // The tab to the left of the closed one comes to the front: closing index 3 selects 2, and
    // closing index 0 selects the new index 0.
    if (Pages->count() > 0)
        Pages->setCurrentIndex(std::max(0, index - 1));
    updateMenus();
    return true;
}

void TScriptManagerForm::CloseAllPages()
{
    // Pages are closed from the last tab down, so the indexes still to visit stay valid. The first
    // refusal stops the loop and keeps the remaining pages.
    for (int index = Pages->count() - 1; index >= 0; --index)
        if (!ClosePage(page(index)))
            return;
}

bool TScriptManagerForm::savePage(TScriptPage* page)
{
    // A page whose path is not an existing file, such as a new untitled one, is saved through Save
    // As.
    if (!QFileInfo(page->path()).isFile())
        return savePageAs(page);
    writePage(*page);
    return true;
}

void TScriptManagerForm::writePage(TScriptPage& target)
{
    TScriptPage* page = &target;
    const QFont font = page->Editor->font();
    // QFontInfo gives the resolved point size. The default font is set in pixels, and
    // QFont::pointSize would return -1 for it.
    tools::writeScriptFile(page->path(), {page->Editor->toPlainText(), font.family(), QFontInfo(font).pointSize(),
                                          page->Editor->palette().color(QPalette::Text),
                                          page->Editor->palette().color(QPalette::Base)});
    page->setFile(page->path());
    page->Editor->document()->setModified(false);
    updateCaption(page);
}

// Returns false if the save dialog is cancelled. The path is switched before writing so writePage
// uses it. If writing throws, the old path and caption are restored before the error goes on.
bool TScriptManagerForm::savePageAs(TScriptPage* page)
{
    ui::FileDialogRequest request;
    request.title = QStringLiteral("另存为");
    request.filter = ScriptFilter;
    request.defaultExtension = ScriptExtension;
    request.fileName = page->caption();
    const std::optional<QString> path = ui::prompter().saveFileName(request);
    if (!path)
        return false;
    const QString previous = page->path();
    page->setFile(*path);
    try {
        writePage(*page);
    } catch (...) {
        page->setFile(previous);
        updateCaption(page);
        throw;
    }
    return true;
}

void TScriptManagerForm::SaveClick()
{
    if (TScriptPage* page = activePage())
        savePage(page);
}

void TScriptManagerForm::SaveAsClick()
{
    if (TScriptPage* page = activePage())
        savePageAs(page);
}

void TScriptManagerForm::SaveAllClick()
{
    // Each page is brought to the front before saving, so any Save As prompt shows which script it
    // is for. Results are ignored: a cancelled Save As leaves that page unsaved, and the loop goes
    // on.
    for (int index = Pages->count() - 1; index >= 0; --index) {
        Pages->setCurrentIndex(index);
        savePage(page(index));
    }
}

void TScriptManagerForm::PrintClick()
{
    // The editor created last, as long as it exists; otherwise the page in front.
    QPlainTextEdit* editor = lastEditor_ ? lastEditor_.data() : (activePage() ? activePage()->Editor : nullptr);
    if (editor == nullptr)
        return;
    QString title;
    // The title is the caption of the page that owns the editor, or empty when none matches.
    for (int index = 0; index < Pages->count(); ++index)
        if (page(index)->Editor == editor)
            title = page(index)->caption();
    ui::previewPrintJob(print::plainTextPrintJob(title, editor->toPlainText()));
}

void TScriptManagerForm::PrintSetupClick()
{
    // The printer is made on first use and kept, so page settings stay between calls for the
    // form's lifetime.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    QPageSetupDialog dialog(printer_.get(), this);
    ui::prompter().runModal(dialog);
}

// Edit

void TScriptManagerForm::LowerCaseClick()
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    QTextCursor cursor = page->Editor->textCursor();
    // Without a selection the whole document is converted. insertText replaces the selection as
    // one undoable edit.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::Document);
    cursor.insertText(tools::asciiLower(cursor.selection().toPlainText()));
}

void TScriptManagerForm::UpperCaseClick()
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    QTextCursor cursor = page->Editor->textCursor();
    // Without a selection the whole document is converted, as in LowerCaseClick.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::Document);
    cursor.insertText(tools::asciiUpper(cursor.selection().toPlainText()));
}

namespace {

// Replaces all the text with one edit and puts the caret back at its old offset, clipped to the
// new length: a caret at 120 with new text of 100 characters lands at 100. Identical text is left
// alone, so nothing is marked as modified.
void replaceWholeText(QPlainTextEdit& editor, const QString& text)
{
    if (text == editor.toPlainText())
        return;
    const int position = editor.textCursor().position();
    QTextCursor cursor(editor.document());
    cursor.select(QTextCursor::Document);
    // One edit, undone in one step.
    cursor.insertText(text);
    QTextCursor caret = editor.textCursor();
    caret.setPosition(std::min(position, int(text.size())));
    editor.setTextCursor(caret);
}

} // namespace

void TScriptManagerForm::TrimLeftClick()
{
    if (TScriptPage* page = activePage())
        replaceWholeText(*page->Editor, tools::trimLines(page->Editor->toPlainText(), tools::TrimSide::Left));
}

void TScriptManagerForm::TrimRightClick()
{
    if (TScriptPage* page = activePage())
        replaceWholeText(*page->Editor, tools::trimLines(page->Editor->toPlainText(), tools::TrimSide::Right));
}

void TScriptManagerForm::TrimBothClick()
{
    if (TScriptPage* page = activePage())
        replaceWholeText(*page->Editor, tools::trimLines(page->Editor->toPlainText(), tools::TrimSide::Both));
}

void TScriptManagerForm::SelectLineClick()
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    QTextCursor cursor = page->Editor->textCursor();
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    page->Editor->setTextCursor(cursor);
}

void TScriptManagerForm::DeleteLineClick()
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    QTextCursor cursor = page->Editor->textCursor();
    const QTextBlock block = cursor.block();
    int start = block.position();
    // Example with "ab\ncd\nef": the middle line starts at 3 with length 3, so positions 3 to 6
    // remove "cd\n".
    int end = start + block.length(); // with its line break
    if (!block.next().isValid()) {
        // The last line has none: the break before it goes instead.
        end -= 1;
        if (block.previous().isValid())
            start -= 1;
    }
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TScriptManagerForm::WordWrapClick()
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    const bool wrap = ActWordWrap->isChecked();
    // The caret offset is kept across the wrap change, put back, and then scrolled into view.
    const int position = page->Editor->textCursor().position();
    page->Editor->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    page->Editor->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    QTextCursor cursor = page->Editor->textCursor();
    cursor.setPosition(position);
    page->Editor->setTextCursor(cursor);
    page->Editor->ensureCursorVisible();
}

// Search

void TScriptManagerForm::FindClick()
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    const QString selected = page->Editor->textCursor().selectedText();
    // A selection of 1 to 29 characters fills the search field. A longer or empty selection keeps
    // what was typed before.
    if (!selected.isEmpty() && selected.size() < 30)
        FindDialog->FindEdit->setText(selected);
    FindDialog->setReplacing(false);
    FindDialog->show();
    FindDialog->raise();
}

void TScriptManagerForm::ReplaceDialogClick()
{
    // This reuses FindClick's filling and showing of the dialog, then switches it to replace mode.
    FindClick();
    FindDialog->setReplacing(true);
}

bool TScriptManagerForm::findNext(TScriptPage& page)
{
    const QString pattern = FindDialog->FindEdit->text();
    QTextCursor cursor = page.Editor->textCursor();
    // The search starts at the end of the current selection, so repeated calls step past the match
    // just selected. A miss beeps and returns false without moving the caret.
    const qsizetype at =
        tools::findForward(page.Editor->toPlainText(), pattern, cursor.selectionEnd(), FindDialog->options());
    if (at < 0) {
        ui::prompter().beep();
        return false;
    }
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + pattern.size()), QTextCursor::KeepAnchor);
    page.Editor->setTextCursor(cursor);
    return true;
}

void TScriptManagerForm::FindNextClick()
{
    if (TScriptPage* page = activePage())
        findNext(*page);
}

void TScriptManagerForm::ReplaceClick()
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    const QString pattern = FindDialog->FindEdit->text();
    QTextCursor cursor = page->Editor->textCursor();
    const Qt::CaseSensitivity sensitivity = FindDialog->MatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // If the selection already equals the pattern, with case following MatchCase, it is replaced
    // at once. Otherwise the next match is selected and replaced, and a miss stops here.
    if (cursor.selectedText().compare(pattern, sensitivity) != 0 && !findNext(*page))
        return;
    cursor = page->Editor->textCursor();
    // Nothing is inserted unless a selection is present.
    if (!cursor.hasSelection())
        return;
    cursor.insertText(FindDialog->ReplaceEdit->text());
    page->Editor->setTextCursor(cursor);
}

void TScriptManagerForm::ReplaceAllClick()
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    const auto restore = waitCursor();
    // The form is disabled during the work and re-enabled by the guard, even on a throw.
    setEnabled(false);
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    const QTextCursor cursor = page->Editor->textCursor();
    int replaced = 0;
    // Replacement starts at the selection start, so matches before it stay. The count comes back
    // in replaced: zero beeps and leaves the text alone. Otherwise the result goes in as one undo
    // step.
    const QString text =
        tools::replaceAllFrom(page->Editor->toPlainText(), FindDialog->FindEdit->text(), FindDialog->ReplaceEdit->text(),
                              cursor.selectionStart(), FindDialog->options(), replaced);
    if (replaced == 0) {
        ui::prompter().beep();
        return;
    }
    replaceWholeText(*page->Editor, text);
}

void TScriptManagerForm::GoToLineClick()
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    QString typed;
    if (!InputString(QStringLiteral("请输入行号："), QStringLiteral("行号："), typed))
        return;
    const std::optional<int> line = tools::lineToGoTo(typed, page->Editor->document()->blockCount());
    if (!line)
        return;
    QTextCursor cursor(page->Editor->document()->findBlockByNumber(*line - 1));
    page->Editor->setTextCursor(cursor);
    page->Editor->ensureCursorVisible();
}

// Functions

void TScriptManagerForm::ChooseDatabaseClick()
{
    ui::ChooseAndOpenConnection(DataModules().UserADOConnection, this);
}

int TScriptManagerForm::gridHeight() const
{
    // Leaves 100 pixels of the tab area above the result grid, with a floor of 40: an area of 300
    // gives 200, and one of 120 gives 40.
    return std::max(Pages->height() - 100, 40);
}

void TScriptManagerForm::applyGridHeight()
{
    if (TScriptPage* page = activePage(); page != nullptr && page->resultShown())
        page->showResult(gridHeight());
}

void TScriptManagerForm::RunScriptClick()
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    db::Connection& connection = DataModules().UserADOConnection;
    // Without an open connection the choose dialog is offered first, and if the connection is
    // still closed nothing runs.
    if (!connection.isOpen()) {
        ChooseDatabaseClick();
        if (!connection.isOpen())
            return;
    }
    page->hideResult();
    page->Query.close();
    page->Query.setConnection(&connection);
    const auto restore = waitCursor();
    // ScriptTarget points RunScript at this page's query, and the guard clears it afterwards, even
    // when the script throws.
    ScriptTarget = &page->Query;
    const auto release = qScopeGuard([] { ScriptTarget = nullptr; });
    RunScript(page->Editor->toPlainText());
    // The grid appears only when the script left the query open.
    if (page->Query.isActive())
        page->showResult(gridHeight());
}

void TScriptManagerForm::ReadOnlyClick()
{
    // Only the check and the button follow; nothing else depends on it.
}

void TScriptManagerForm::FieldNamesClick()
{
    FieldNamePanel->setVisible(ActFieldNames->isChecked());
    applyGridHeight();
}

void TScriptManagerForm::FieldNamesDoubleClick()
{
    TScriptPage* page = activePage();
    // Needs an open connection and an active query. An empty result from fieldNameLine leaves the
    // memo's text as it was.
    if (page == nullptr || !DataModules().UserADOConnection.isOpen() || !page->Query.isActive())
        return;
    const QString line = tools::fieldNameLine(page->Query.fieldNames(), PrefixEdit->text(), SuffixEdit->text(),
                                              SeparatorEdit->text());
    if (!line.isEmpty())
        FieldNamesMemo->setPlainText(line);
}

void TScriptManagerForm::MacroTableClick()
{
    ShowMacroTable();
}

void TScriptManagerForm::ClipboardClick()
{
    // The viewer is made on first use and owned by this form, then shown and raised on each call.
    if (!clipboardViewer_)
        clipboardViewer_ = new TClipboardViewer(this);
    clipboardViewer_->show();
    clipboardViewer_->raise();
}

void TScriptManagerForm::MusicClick()
{
    // Unchecking stops any player. Checking asks for a file to play in a loop.
    if (!ActMusic->isChecked()) {
        if (player_)
            player_->stop();
        return;
    }
    ui::FileDialogRequest request;
    request.title = QStringLiteral("播放背景音乐");
    request.filter = QStringLiteral("所有支持文件(*.wav,*.mid,*.mp3)|*.wav;*.mid;*.mp3|声音文件(*.wav)|*.wav|"
                                    "音乐文件(*.mid)|*.mid|MP3歌曲文件(*.mp3)|*.mp3");
    request.initialFolder = QStringLiteral("/usr/share/sounds");
    const std::optional<QString> file = ui::prompter().openFileName(request);
    if (!file)
        return;
    const QString extension = QFileInfo(*file).suffix().toLower();
    // MIDI files are refused with a warning before any player is made.
    if (extension == QStringLiteral("mid")) {
        ui::prompter().warning(QStringLiteral("不能播放 MIDI 音乐文件“%1”：本程序的声音部件没有 MIDI 合成器，"
                                              "请选择 WAV 或 MP3 文件。")
                                   .arg(*file));
        return;
    }
    // The player and its audio output are made once and reused for every later file.
    if (!player_) {
        player_ = new QMediaPlayer(this);
        audio_ = new QAudioOutput(this);
        player_->setAudioOutput(audio_);
    }
    player_->setSource(QUrl::fromLocalFile(*file));
    player_->setLoops(QMediaPlayer::Infinite);
    player_->play();
}

void TScriptManagerForm::RunProgramClick()
{
    ui::FileDialogRequest request;
    request.title = QStringLiteral("执行其它程序");
    request.filter = QStringLiteral("可执行程序 (*)|*|脚本程序 (*.sh)|*.sh|所有文件 (*.*)|*");
    request.initialFolder = programFolder();
    const std::optional<QString> file = ui::prompter().openFileName(request);
    if (!file)
        return;
    const QFileInfo info(*file);
    // The file must be an executable regular file. It starts detached, with its own folder as the
    // working directory, so it does not depend on this window.
    if (!info.isFile() || !info.isExecutable())
        throw AppError(QStringLiteral("“%1”不是可以执行的程序。").arg(*file));
    if (!QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath()))
        throw AppError(QStringLiteral("无法执行程序“%1”。").arg(*file));
}

// Font and colour

void TScriptManagerForm::changeFontSize(int step)
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    QFont font = page->Editor->font();
    // Fixed-pitch fonts are refused with a warning and keep their size.
    if (QFontInfo(font).fixedPitch()) {
        ui::prompter().warning(
            QStringLiteral("正在使用的字体(%1)是固定字体，不能改变大小！").arg(QFontInfo(font).family()),
            QStringLiteral("字体"));
        return;
    }
    const int points = QFontInfo(font).pointSize();
    // A resolved size of 1 point or less is left unchanged. Otherwise the step applies with a
    // floor of 1: 2 points minus 1 gives 1, and from then on the size stays at 1 in both
    // directions.
    if (points > 1) {
        font.setPointSize(std::max(1, points + step));
        page->Editor->setFont(font);
    }
    page->Editor->ensureCursorVisible();
}

void TScriptManagerForm::FontBiggerClick()
{
    changeFontSize(1);
}

void TScriptManagerForm::FontSmallerClick()
{
    changeFontSize(-1);
}

void TScriptManagerForm::DefaultFontClick()
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    // Font and text colour go back to the window default and the application's window-text colour.
    // The background colour is not reset.
    page->Editor->setFont(defaultEditorFont());
    QPalette palette = page->Editor->palette();
    palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::WindowText));
    page->Editor->setPalette(palette);
}

void TScriptManagerForm::ChooseFontClick()
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    if (const std::optional<QFont> font = ui::prompter().chooseFont(page->Editor->font()))
        page->Editor->setFont(*font);
}

void TScriptManagerForm::ForegroundClick()
{
    chooseEditorColour(QPalette::Text);
}

void TScriptManagerForm::BackgroundClick()
{
    chooseEditorColour(QPalette::Base);
}

void TScriptManagerForm::chooseEditorColour(QPalette::ColorRole role)
{
    TScriptPage* page = activePage();
    if (page == nullptr)
        return;
    QPalette palette = page->Editor->palette();
    // Cancelling the colour dialog leaves the palette untouched.
    if (const std::optional<QColor> colour = ui::prompter().chooseColour(palette.color(role))) {
        palette.setColor(role, *colour);
        page->Editor->setPalette(palette);
    }
}

// Options, window, help

void TScriptManagerForm::BusinessDateClick()
{
    SelectDate(SysParam.WorkDate);
    // The macro table is refilled after the work date may have changed.
    RefillMacroTable();
}

void TScriptManagerForm::KeyboardClick()
{
    const std::optional<tools::DesktopProgram> settings = tools::keyboardSettingsProgram();
    // When no keyboard settings program is found, a warning is shown. A failed launch throws.
    if (!settings) {
        ui::prompter().warning(tools::NoKeyboardSettingsMessage);
        return;
    }
    if (!QProcess::startDetached(settings->program, settings->arguments))
        throw AppError(QStringLiteral("无法启动键盘设置程序“%1”。").arg(settings->program));
}

void TScriptManagerForm::ScreenSaverClick()
{
    const std::optional<tools::DesktopProgram> saver = tools::screenSaverProgram();
    // As with the keyboard settings: no program gives a warning, and a failed launch throws.
    if (!saver) {
        ui::prompter().warning(tools::NoScreenSaverMessage);
        return;
    }
    if (!QProcess::startDetached(saver->program, saver->arguments))
        throw AppError(QStringLiteral("无法启动屏幕保护程序“%1”。").arg(saver->program));
}

void TScriptManagerForm::MultiRowClick()
{
    // Every tab stays in sight instead of scrolling out of the bar.
    Pages->setUsesScrollButtons(!ActMultiRow->isChecked());
    // When checked, tabs expand and long captions are cut on the right. When unchecked, scroll
    // buttons return and captions show in full.
    Pages->tabBar()->setExpanding(ActMultiRow->isChecked());
    Pages->setElideMode(ActMultiRow->isChecked() ? Qt::ElideRight : Qt::ElideNone);
}

void TScriptManagerForm::StatusBarClick()
{
    StatusBar1->setVisible(ActStatusBar->isChecked());
}

void TScriptManagerForm::AboutClick()
{
    ui::prompter().message(ui::MessageKind::Information,
                           QStringLiteral("SQL脚本管理器\n\n编辑、保存和执行 SQL 脚本，浏览查询结果。"),
                           QStringLiteral("关于 SQL脚本管理器"));
}

// Closing

bool TScriptManagerForm::confirmUnsavedPages()
{
    // Asks about each modified page from the last tab back, bringing it to the front first.
    // Cancel, or a chosen save that does not finish, returns false; the pages stay open either
    // way.
    for (int index = Pages->count() - 1; index >= 0; --index) {
        TScriptPage* current = page(index);
        if (!current->isModified())
            continue;
        Pages->setCurrentIndex(index);
        const ui::Answer answer =
            ui::prompter().message(ui::MessageKind::Question,
                                   QStringLiteral("文件：%1，已经修改。现在保存吗？").arg(current->tabText()),
                                   ui::DefaultCaption, ui::Buttons::YesNoCancel);
        if (answer == ui::Answer::Cancel)
            return false;
        if (answer == ui::Answer::Yes && !savePage(current))
            return false;
    }
    return true;
}

void TScriptManagerForm::reject()
{
    // Escape and other rejects go through close, so closeEvent's unsaved-page check runs first.
    close();
}

void TScriptManagerForm::closeEvent(QCloseEvent* event)
{
    bool leave = false;
    // Unsaved scripts are asked about, as closing a page does; a failing save keeps the window.
    ui::runShowingErrorsLater([&] { leave = confirmUnsavedPages(); });
    if (!leave) {
        event->ignore();
        return;
    }
    // Once leaving is confirmed, the music and the idle timer stop and the helper windows go away.
    if (player_)
        player_->stop();
    idleTimer_->stop();
    FindDialog->hide();
    if (clipboardViewer_)
        clipboardViewer_->close();
    // QDialog::reject is called directly because this class's reject calls close, which would come
    // back here.
    QDialog::reject();
    event->accept();
}

} // namespace dorvex
