/*
 * Presents the pieces of a connection string as a provider list, a file field and a password
 * field, and reassembles them with db::ConnectionString. The constructor parses the incoming
 * string to preset the fields, providerChanged keeps the password field enabled only for providers
 * that use one, and connectionString rebuilds the text from what the fields show. checkPieces
 * guards both the test button, which opens and closes a separate trial connection, and acceptance.
 */
#include "platform/ui/ConnectionBuildDlg.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Engine.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvex::ui {

TConnectionBuildDlg::TConnectionBuildDlg(const QString& connectionString, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("数据连接属性"));
    setObjectName(QStringLiteral("ConnectionBuildDlg"));
    ProviderBox = new QComboBox(this);
    // The provider's name goes into the item data and the caption is only shown; every lookup
    // below goes by the data.
    for (const db::EngineProvider& provider : db::engineProviders())
        ProviderBox->addItem(provider.caption, provider.name);
    FileEdit = new QLineEdit(this);
    BtnBrowse = new QPushButton(QStringLiteral("浏览(&W)..."), this);
    PasswordEdit = new QLineEdit(this);
    showAsPasswordBox(*PasswordEdit);
    BtnTest = new QPushButton(QStringLiteral("测试连接(&T)"), this);
    BtnOk = new QPushButton(QStringLiteral("确定"), this);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnOk->setDefault(true);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileEdit, 1);
    fileRow->addWidget(BtnBrowse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("数据库类型："), ProviderBox);
    form->addRow(QStringLiteral("数据库文件："), fileRow);
    form->addRow(QStringLiteral("数据库密码："), PasswordEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnTest);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(520, sizeHint().height());

    const db::ConnectionString pieces = db::ConnectionString::parse(connectionString);
    // MatchFixedString compares the names without regard to case; a provider not in the list falls
    // back to the first entry.
    const int known = ProviderBox->findData(pieces.provider, Qt::UserRole, Qt::MatchFixedString);
    ProviderBox->setCurrentIndex(known < 0 ? 0 : known);
    FileEdit->setText(pieces.dataSource);
    PasswordEdit->setText(pieces.password);
    // Called directly because the index signal is connected only below; it may clear the password
    // just set when the chosen provider takes none.
    providerChanged();

    connect(ProviderBox, &QComboBox::currentIndexChanged, this,
            ui::showingErrors([this] { providerChanged(); }));
    connect(BtnBrowse, &QPushButton::clicked, this, ui::showingErrors([this] { BtnBrowseClick(); }));
    connect(BtnTest, &QPushButton::clicked, this, ui::showingErrors([this] { BtnTestClick(); }));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TConnectionBuildDlg::providerChanged()
{
    const db::EngineProvider* provider = db::findEngineProvider(ProviderBox->currentData().toString());
    // An unknown provider name counts as one without a password.
    const bool password = provider != nullptr && provider->usesPassword;
    PasswordEdit->setEnabled(password);
    if (!password)
        PasswordEdit->clear();
}

QString TConnectionBuildDlg::connectionString() const
{
    db::ConnectionString pieces;
    pieces.provider = ProviderBox->currentData().toString();
    pieces.dataSource = FileEdit->text().trimmed();
    // A disabled password field contributes nothing to the string.
    pieces.password = PasswordEdit->isEnabled() ? PasswordEdit->text() : QString();
    return pieces.toText();
}

void TConnectionBuildDlg::BtnBrowseClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("选择数据库文件");
    request.filter = QStringLiteral("数据库文件 (*.mdb;*.db;*.sqlite)|*.mdb;*.db;*.sqlite|所有文件 (*.*)|*.*");
    // The file dialog opens in the folder of the file currently named.
    request.initialFolder = QFileInfo(FileEdit->text()).absolutePath();
    if (const auto file = prompter().openFileName(request))
        FileEdit->setText(*file);
}

bool TConnectionBuildDlg::checkPieces()
{
    const QString file = FileEdit->text().trimmed();
    // A null provider skips the existence test below, which runs only for providers marked as
    // file-based.
    const db::EngineProvider* provider = db::findEngineProvider(ProviderBox->currentData().toString());
    if (file.isEmpty()) {
        prompter().warning(QStringLiteral("请指定数据库文件。"));
        FileEdit->setFocus();
        return false;
    }
    // Opening never makes a file: a name typed wrong must not become a new empty database.
    if (provider != nullptr && provider->isFile && !QFileInfo(file).isFile()) {
        prompter().warning(QStringLiteral("数据库文件“%1”不存在。").arg(file));
        FileEdit->setFocus();
        return false;
    }
    return true;
}

void TConnectionBuildDlg::BtnTestClick()
{
    if (!checkPieces())
        return;
    // The engine's error is caught and shown here, so a failed test leaves the dialog open for
    // correction.
    try {
        // A connection of its own, closed again, so the test opens nothing that outlives the
        // click.
        db::Connection trial;
        trial.setConnectionString(connectionString());
        trial.open();
        trial.close();
    } catch (const std::exception& error) {
        prompter().error(QStringLiteral("连接失败：") + errorText(error));
        return;
    }
    prompter().information(QStringLiteral("测试连接成功。"));
}

void TConnectionBuildDlg::accept()
{
    // The OK button's click reaches this override too, so an incomplete form never closes the
    // dialog.
    if (checkPieces())
        QDialog::accept();
}

} // namespace dorvex::ui
