/*
 * Lets the user choose between a typed connection string and a data link file, then hands the
 * confirmed string to callers. Two radio buttons switch which half of the form is enabled; the
 * build button fills the string field from TConnectionBuildDlg, and the save button writes that
 * field into a link file. accept resolves the choice into chosen_, reading the link file at that
 * moment, and the two free functions run the form and apply chosen_ to a db::Connection.
 */
#include "platform/ui/ConnectionEditForm.h"

#include "platform/db/Connection.h"
#include "platform/error/AppError.h"
#include "platform/ui/ConnectionBuildDlg.h"
#include "platform/ui/ConnectionLinkFile.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dorvex::ui {

TConnectionEditForm::TConnectionEditForm(const QString& connectionString, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("连接字符串"));
    setObjectName(QStringLiteral("ConnectionEditForm"));
    UseLinkFile = new QRadioButton(QStringLiteral("使用数据连接文件(&L)"), this);
    LinkFileEdit = new QLineEdit(this);
    BtnBrowseLink = new QPushButton(QStringLiteral("浏览(&W)..."), this);
    UseString = new QRadioButton(QStringLiteral("使用连接字符串(&C)"), this);
    ConnectionEdit = new QLineEdit(connectionString, this);
    BtnBuild = new QPushButton(QStringLiteral("生成(&B)..."), this);
    BtnSaveLink = new QPushButton(QStringLiteral("保存为数据连接文件(&S)..."), this);
    BtnOk = new QPushButton(QStringLiteral("确定"), this);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnOk->setDefault(true);
    // String mode is the starting choice; sourceChanged below enables its half of the form.
    UseString->setChecked(true);

    auto* grid = new QGridLayout;
    grid->addWidget(UseLinkFile, 0, 0, 1, 2);
    grid->addWidget(LinkFileEdit, 1, 0);
    grid->addWidget(BtnBrowseLink, 1, 1);
    grid->addWidget(UseString, 2, 0, 1, 2);
    grid->addWidget(ConnectionEdit, 3, 0);
    grid->addWidget(BtnBuild, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnSaveLink);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(640, sizeHint().height());
    // Run directly because the toggled signal is connected only afterwards.
    sourceChanged();

    // Only UseLinkFile is watched: the two radio buttons share a parent and so exclude each other,
    // and each switch toggles this one.
    connect(UseLinkFile, &QRadioButton::toggled, this, ui::showingErrors([this] { sourceChanged(); }));
    connect(BtnBrowseLink, &QPushButton::clicked, this, ui::showingErrors([this] { BtnBrowseLinkClick(); }));
    connect(BtnBuild, &QPushButton::clicked, this, ui::showingErrors([this] { BtnBuildClick(); }));
    connect(BtnSaveLink, &QPushButton::clicked, this, ui::showingErrors([this] { BtnSaveLinkClick(); }));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TConnectionEditForm::sourceChanged()
{
    const bool file = UseLinkFile->isChecked();
    LinkFileEdit->setEnabled(file);
    BtnBrowseLink->setEnabled(file);
    ConnectionEdit->setEnabled(!file);
    BtnBuild->setEnabled(!file);
    // Saving a link file draws on the string field, so it is offered only in string mode.
    BtnSaveLink->setEnabled(!file);
}

void TConnectionEditForm::BtnBrowseLinkClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("选择数据连接文件");
    request.filter = ConnectionLinkFilter;
    request.defaultExtension = ConnectionLinkExtension;
    if (const auto file = prompter().openFileName(request))
        LinkFileEdit->setText(*file);
}

void TConnectionEditForm::BtnBuildClick()
{
    TConnectionBuildDlg builder(ConnectionEdit->text(), this);
    if (prompter().runModal(builder) == QDialog::Accepted)
        ConnectionEdit->setText(builder.connectionString());
}

void TConnectionEditForm::BtnSaveLinkClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("保存为数据连接文件");
    request.filter = ConnectionLinkFilter;
    request.defaultExtension = ConnectionLinkExtension;
    // Writes the trimmed string; cancelling the file dialog writes nothing.
    if (const auto file = prompter().saveFileName(request))
        writeConnectionLinkFile(*file, ConnectionEdit->text().trimmed());
}

void TConnectionEditForm::accept()
{
    QString text;
    if (UseLinkFile->isChecked()) {
        if (LinkFileEdit->text().trimmed().isEmpty()) {
            prompter().warning(QStringLiteral("请指定数据连接文件。"));
            LinkFileEdit->setFocus();
            return;
        }
        try {
            // The file is read now, so a missing or unreadable file shows its error, keeps the
            // dialog open and leaves chosen_ as it was.
            text = readConnectionLinkFile(LinkFileEdit->text().trimmed());
        } catch (const std::exception& error) {
            prompter().error(errorText(error));
            LinkFileEdit->setFocus();
            return;
        }
    } else {
        text = ConnectionEdit->text().trimmed();
        if (text.isEmpty()) {
            prompter().warning(QStringLiteral("请输入连接字符串。"));
            ConnectionEdit->setFocus();
            return;
        }
    }
    // chosen_ is set only on this path, so after a rejection connectionString() still returns what
    // it held before.
    chosen_ = text;
    QDialog::accept();
}

bool EditConnectionString(db::Connection& connection, QWidget* parent)
{
    TConnectionEditForm editor(connection.connectionString(), parent);
    // The comparison is by exact text, so a string that differs only in letter case counts as
    // changed.
    if (prompter().runModal(editor) != QDialog::Accepted || editor.connectionString() == connection.connectionString())
        return false;
    connection.setConnectionString(editor.connectionString());
    return true;
}

void ChooseAndOpenConnection(db::Connection& connection, QWidget* parent)
{
    TConnectionEditForm editor(connection.connectionString(), parent);
    if (prompter().runModal(editor) != QDialog::Accepted) {
        // Cancelling still leaves the connection open: a closed one is opened on its current
        // string, and that open may throw.
        if (!connection.isOpen())
            connection.open();
        return;
    }
    const QString chosen = editor.connectionString();
    // Tried on a connection of its own first: a wrong password or a damaged file must not cost
    // the user the database that is open now.
    {
        // The trial opens inside its own block and goes out of scope before the real connection is
        // touched; if its open throws, connection keeps its string and its open state.
        db::Connection trial;
        trial.setConnectionString(chosen);
        trial.open();
    }
    // The real connection takes the new string only after the trial has opened on it.
    connection.setConnectionString(chosen);
    connection.open();
}

} // namespace dorvex::ui
