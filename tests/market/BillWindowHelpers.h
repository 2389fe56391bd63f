#pragma once

#include "market/forms/BillForm.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbPanelGrid.h"
#include "support/Typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// Drives a bill window as the clerk does: keys, choices and clicks on its controls.
namespace bill_window {

// Types into the control of the current line's field, replacing what it shows, and leaves the
// text there as typed (it reaches the line when the line is saved).
inline void typeIntoLine(dorvex::TBillForm& form, const QString& field, const QString& text)
{
    const int panel = std::max(form.LineGrid->currentPanel(), 0);
    auto* box = qobject_cast<QLineEdit*>(form.lineControl(panel, field));
    ASSERT_NE(box, nullptr) << field.toStdString();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    dorvex::test::typeText(box, text);
}

// Picks an entry of the current line's drop-down as a click in its list does.
inline void choose(dorvex::TBillForm& form, const QString& entry)
{
    dorvex::ui::DbComboBox* box = form.currentChoice();
    ASSERT_NE(box, nullptr);
    const int index = box->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    box->setFocus(Qt::OtherFocusReason);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// A key press delivered by Qt's own dispatch without the program's last-resort catch around it
// (the application's event dispatch): an error a handler lets through Qt's code reaches the caller
// instead of the error box.
inline void pressThroughQt(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    qApp->QApplication::notify(widget, &press);
}

// A new bill with the number typed and Enter pressed in the number box.
inline void addBill(dorvex::TBillForm& form, const QString& number)
{
    QTest::mouseClick(form.BtnNewBill, Qt::LeftButton);
    dorvex::test::typeText(form.NumberEdit, number);
    QTest::keyClick(form.NumberEdit, Qt::Key_Return);
}

} // namespace bill_window
