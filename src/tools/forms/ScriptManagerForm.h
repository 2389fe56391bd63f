#pragma once

#include <QDialog>
#include <QPalette>
#include <QPointer>
#include <memory>

class QAction;
class QAudioOutput;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPrinter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;

namespace dorvex {

class TScriptPage;
class TScriptFindDialog;

// "SQL脚本管理器": SQL scripts in pages, saved as RTF, run against the application database (or
// another chosen one) with the result of the last SELECT in the page's grid.
class TScriptManagerForm : public QDialog
{
    Q_OBJECT
public:
    explicit TScriptManagerForm(QWidget* parent = nullptr);
    ~TScriptManagerForm() override;

    QMenuBar* MainMenu;
    QToolBar* ToolBar1;
    QTabWidget* Pages;
    QWidget* FieldNamePanel; // "输出字段名称"
    QLineEdit* PrefixEdit;
    QLineEdit* SuffixEdit;
    QLineEdit* SeparatorEdit;
    QPlainTextEdit* FieldNamesMemo;
    QStatusBar* StatusBar1;
    QList<QLabel*> Panels; // line, column, empty, insert state, caps, num, hint
    TScriptFindDialog* FindDialog;
    QMenu* PageMenu;

    // File
    QAction* ActNew;
    QAction* ActOpen;
    QAction* ActClose;
    QAction* ActCloseAll;
    QAction* ActSave;
    QAction* ActSaveAs;
    QAction* ActSaveAll;
    QAction* ActPrint;
    QAction* ActPrintSetup;
    QAction* ActExit;
    QMenu* EditMenu;
    QMenu* SearchMenu;
    QAction* ActWordWrap;
    QAction* ActChooseDatabase;
    QAction* ActRun;
    QAction* ActBusinessDate;
    QAction* ActScreenSaver;
    QAction* ActReadOnly;
    QAction* ActFieldNames;
    QAction* ActMusic;
    QAction* ActMultiRow;
    QAction* ActStatusBar;
    QAction* PageFind;
    QAction* PageReplace;

    TScriptPage* activePage() const;
    TScriptPage* page(int index) const;
    int pageCount() const;

    // File
    void NewPage();
    void OpenFile();
    // False when the user cancelled the question.
    bool ClosePage(TScriptPage* page);
    void CloseAllPages();
    void SaveClick();
    void SaveAsClick();
    void SaveAllClick();
    void PrintClick();
    void PrintSetupClick();
    // Edit
    void LowerCaseClick();
    void UpperCaseClick();
    void TrimLeftClick();
    void TrimRightClick();
    void TrimBothClick();
    void SelectLineClick();
    void DeleteLineClick();
    void WordWrapClick();
    // Search
    void FindClick();
    void FindNextClick();
    void ReplaceDialogClick();
    void ReplaceClick();
    void ReplaceAllClick();
    void GoToLineClick();
    // Functions
    void ChooseDatabaseClick();
    void RunScriptClick();
    void ReadOnlyClick();
    void FieldNamesClick();
    void FieldNamesDoubleClick();
    void MacroTableClick();
    void ClipboardClick();
    void MusicClick();
    void RunProgramClick();
    // Font and colour
    void FontBiggerClick();
    void FontSmallerClick();
    void DefaultFontClick();
    void ChooseFontClick();
    void ForegroundClick();
    void BackgroundClick();
    // Options, window, help
    void BusinessDateClick();
    void KeyboardClick();
    void ScreenSaverClick();
    void MultiRowClick();
    void StatusBarClick();
    void AboutClick();

    // The status bar's key panels, as the idle refresh does.
    void refreshKeyStates();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildFieldNamePanel();
    void buildStatusBar();
    void addPage(TScriptPage* page);
    void updateMenus();
    void updateCaption(TScriptPage* page);
    void refreshCaret();
    bool savePage(TScriptPage* page);
    bool savePageAs(TScriptPage* page);
    // Writes the page to its path as RTF and clears its unsaved mark.
    void writePage(TScriptPage& page);
    // Asks about each unsaved page, last to first; false when one was cancelled.
    bool confirmUnsavedPages();
    void changeFontSize(int step);
    // Lets the user choose the active editor's text or background colour.
    void chooseEditorColour(QPalette::ColorRole role);
    void applyGridHeight();
    int gridHeight() const;
    // Searches from the end of the selection; beeps when nothing is found.
    bool findNext(TScriptPage& page);
    void setPageText(TScriptPage& page, const QString& text);

    int untitledNumber_ = 0;
    QPointer<QPlainTextEdit> lastEditor_;
    QTimer* idleTimer_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    QPointer<QWidget> clipboardViewer_;
    bool closing_ = false;
};

// The script manager, modal; freed when it closes.
void ShowScriptManager();

} // namespace dorvex
