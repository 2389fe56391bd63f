#pragma once

#include "platform/db/DataSource.h"

#include <QFlags>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QToolButton;

namespace dorvex::ui {

// The record navigator: buttons that move through a data set and insert, delete, post and
// cancel its records. Each button is enabled only when its action makes sense in the data
// set's state. Delete asks first.
class DbNavigator : public QWidget
{
    Q_OBJECT
public:
    enum class Button {
        First = 0x01,
        Prior = 0x02,
        Next = 0x04,
        Last = 0x08,
        Insert = 0x10,
        Delete = 0x20,
        Post = 0x40,
        Cancel = 0x80
    };
    Q_DECLARE_FLAGS(Buttons, Button)
    static constexpr Buttons AllButtons = Buttons(0xFF);

    explicit DbNavigator(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    void setVisibleButtons(Buttons buttons);
    Buttons visibleButtons() const { return visible_; }
    // The question before a delete; empty deletes without asking.
    void setDeleteConfirmation(const QString& question) { deleteQuestion_ = question; }

    QToolButton* button(Button which) const { return buttons_.value(which); }
    // Does what the button does (as a click does when the button is enabled).
    void doAction(Button which);

    // Runs before a button's action; throwing AppError stops it.
    std::function<void(Button)> beforeAction;
    // Runs after a button's action.
    std::function<void(Button)> onClick;

private:
    void refreshButtons();
    void keepFocusAfter(QToolButton* disabled);

    QPointer<db::DataSource> source_;
    QList<QMetaObject::Connection> sourceConnections_;
    QHash<Button, QToolButton*> buttons_;
    Buttons visible_ = AllButtons;
    // Clerks read Chinese; a window may ask a question of its own (setDeleteConfirmation).
    QString deleteQuestion_ = QStringLiteral("确定要删除当前记录吗？");
};

} // namespace dorvex::ui

Q_DECLARE_OPERATORS_FOR_FLAGS(dorvex::ui::DbNavigator::Buttons)
