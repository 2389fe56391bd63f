/*
 * A free-standing window that shows the clipboard's text, or a note listing the formats when the
 * clipboard holds something other than text. It reads the clipboard once at construction and again
 * on each dataChanged signal. It deletes itself when closed.
 */
#include "tools/forms/ClipboardViewer.h"
#include "platform/ui/ShowingErrors.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace dorvex {

TClipboardViewer::TClipboardViewer(QWidget* parent) : QWidget(parent, Qt::Window), Contents(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("剪贴板查看器"));
    // The window deletes itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    Contents->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Contents);
    resize(480, 320);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            ui::showingErrors(this, &TClipboardViewer::refresh));
    refresh();
}

void TClipboardViewer::refresh()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The "empty" note is shown only when there is no data, or no text and no formats. Text is
    // shown whenever present, even alongside other formats.
    if (data == nullptr || (!data->hasText() && data->formats().isEmpty()))
        Contents->setPlainText(QStringLiteral("（剪贴板是空的）"));
    else if (data->hasText())
        Contents->setPlainText(data->text());
    else
        Contents->setPlainText(QStringLiteral("（剪贴板中不是文本，格式：%1）").arg(data->formats().join(QStringLiteral("，"))));
}

} // namespace dorvex
