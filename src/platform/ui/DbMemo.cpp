/*
 * A multi-line editor bound through bind(): values are shown as plain text, the content is read
 * back as a string, and the user's typing starts an edit.
 */
#include "platform/ui/DbMemo.h"

#include "platform/db/FieldValue.h"
#include "platform/ui/ShowingErrors.h"

namespace dorvex::ui {

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    bind(this, {[this](const QVariant& value) {
                    // Set only while the field's value is loaded, so the textChanged that
                    // setPlainText emits does not start an edit.
                    loading_ = true;
                    setPlainText(db::valueText(value));
                    loading_ = false;
                },
                [this] { return QVariant(toPlainText()); },
                [this](bool readOnly) { QPlainTextEdit::setReadOnly(readOnly); }});
    connect(this, &QPlainTextEdit::textChanged, this, ui::showingErrors([this] {
                if (!loading_)
                    dataLink().edit();
            }));
}

} // namespace dorvex::ui
