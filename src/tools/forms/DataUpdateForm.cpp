/*
 * A fixed-size dialog that shows the source cursor's SQL in an editable memo. Run closes the
 * cursor, puts in the edited text and reopens it. Exit rejects the dialog. The cursor is held by
 * reference, so it must outlive the dialog.
 */
#include "tools/forms/DataUpdateForm.h"

#include "platform/db/QueryCursor.h"
#include "platform/ui/ShowingErrors.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvex {

TDataUpdateForm::TDataUpdateForm(db::QueryCursor& source, QWidget* parent)
    : QDialog(parent), SqlMemo(new QPlainTextEdit(source.sql(), this)),
      BtnRun(new QPushButton(QStringLiteral("执行(&R)"), this)),
      BtnExit(new QPushButton(QStringLiteral("退出(&X)"), this)), source_(source)
{
    setWindowTitle(QStringLiteral("重置数据源表的SQL语句"));
    setObjectName(QStringLiteral("DataUpdateForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnRun);
    buttons->addWidget(BtnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SqlMemo);
    layout->addLayout(buttons);
    setFixedSize(560, 320);
    // Run goes through ui::showingErrors, so the exception BtnRunClick rethrows is reported there
    // while the dialog stays open.
    connect(BtnRun, &QPushButton::clicked, this, ui::showingErrors(this, &TDataUpdateForm::BtnRunClick));
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TDataUpdateForm::BtnRunClick()
{
    const QString previous = source_.sql();
    source_.close();
    source_.setSql(SqlMemo->toPlainText());
    try {
        source_.open();
    } catch (...) {
        // The rows the window showed come back, so a mistyped statement costs nothing.
        source_.close();
        source_.setSql(previous);
        // An empty old statement is not reopened, and the cursor stays closed.
        if (!previous.isEmpty())
            source_.open();
        throw;
    }
}

} // namespace dorvex
