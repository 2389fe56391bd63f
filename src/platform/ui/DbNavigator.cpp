/*
 * Builds one tool button for each entry of looks(), keyed by Button, and drives them from a data
 * source. A click goes through doAction, which runs the matching DataSet call between the
 * beforeAction and onClick hooks. setDataSource connects refreshButtons to the source's data set,
 * state, active and field signals. Each of these changes works out again which buttons are
 * enabled, from whether the set is active, editing or read-only and where the current record is.
 * When a focused button goes disabled, keepFocusAfter moves the focus to a nearby usable button,
 * never Delete.
 */
#include "platform/ui/DbNavigator.h"

#include "platform/db/DataSource.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace dorvex::ui {

namespace {

// The icon name is also the resource file name and the button's object name.
struct ButtonLook
{
    DbNavigator::Button button;
    const char* icon;
    QString hint;
};

const QList<ButtonLook>& looks()
{
    using B = DbNavigator::Button;
    // The order of this list is the on-screen order of the buttons and the order keepFocusAfter
    // walks; it is built once, on the first call.
    static const QList<ButtonLook> all = {
        {B::First, "first", QStringLiteral("第一条记录")}, {B::Prior, "prior", QStringLiteral("上一条记录")},
        {B::Next, "next", QStringLiteral("下一条记录")},   {B::Last, "last", QStringLiteral("最后一条记录")},
        {B::Insert, "insert", QStringLiteral("插入记录")}, {B::Delete, "delete", QStringLiteral("删除记录")},
        {B::Post, "post", QStringLiteral("保存修改")},     {B::Cancel, "undo", QStringLiteral("取消修改")},
    };
    return all;
}

} // namespace

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const ButtonLook& look : looks()) {
        auto* button = new QToolButton(this);
        // For example, icon "first" loads ":/icons/first.png".
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(look.icon))));
        button->setToolTip(look.hint);
        button->setObjectName(QLatin1String(look.icon));
        connect(button, &QToolButton::clicked, this,
                ui::showingErrors([this, which = look.button] { doAction(which); }));
        layout->addWidget(button);
        buttons_.insert(look.button, button);
    }
    refreshButtons();
}

void DbNavigator::setDataSource(db::DataSource* source)
{
    // The old source's connections are dropped first, so a replaced source no longer refreshes
    // this navigator.
    for (const auto& connection : std::as_const(sourceConnections_))
        disconnect(connection);
    sourceConnections_.clear();
    source_ = source;
    if (source) {
        sourceConnections_
            << connect(source, &db::DataSource::dataSetChanged, this, &DbNavigator::refreshButtons)
            << connect(source, &db::DataSource::stateChanged, this, &DbNavigator::refreshButtons)
            << connect(source, &db::DataSource::activeChanged, this, &DbNavigator::refreshButtons)
            << connect(source, &db::DataSource::fieldChanged, this, &DbNavigator::refreshButtons);
    }
    refreshButtons();
}

void DbNavigator::setVisibleButtons(Buttons buttons)
{
    visible_ = buttons;
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        it.value()->setVisible(visible_.testFlag(it.key()));
}

void DbNavigator::doAction(Button which)
{
    db::DataSet* set = source_ ? source_->dataSet() : nullptr;
    // Nothing happens on a missing or closed data set; beforeAction does not run then either.
    if (!set || !set->isActive())
        return;
    if (beforeAction)
        beforeAction(which);
    switch (which) {
    case Button::First:
        set->first();
        break;
    case Button::Prior:
        set->prior();
        break;
    case Button::Next:
        set->next();
        break;
    case Button::Last:
        set->last();
        break;
    case Button::Insert:
        set->insert();
        break;
    case Button::Delete:
        // A declined question returns before onClick, so onClick does not run for a delete the
        // user refused.
        if (!deleteQuestion_.isEmpty() && !prompter().confirmDelete(deleteQuestion_))
            return;
        set->deleteRecord();
        break;
    case Button::Post:
        set->post();
        break;
    case Button::Cancel:
        set->cancel();
        break;
    }
    if (onClick)
        onClick(which);
}

void DbNavigator::refreshButtons()
{
    QToolButton* focused = nullptr;
    for (QToolButton* button : std::as_const(buttons_))
        if (button->hasFocus())
            focused = button;
    const db::DataSet* set = source_ ? source_->dataSet() : nullptr;
    const bool active = set && set->isActive();
    const bool editing = active && set->isEditing();
    const bool browsing = active && !editing;
    const bool canModify = active && !set->isReadOnly();
    // recNo is one-based: record 1 or an empty set counts as the first position, and a closed set
    // counts as both ends.
    const bool atFirst = !active || set->isEmpty() || set->recNo() <= 1;
    // Rows still read in the background lie past the current one: no need to wait for their count.
    const bool atLast =
        !active || set->isEmpty() || (set->isReadComplete() && set->recNo() >= set->rowsRead());
    buttons_[Button::First]->setEnabled(active && !atFirst);
    buttons_[Button::Prior]->setEnabled(active && !atFirst);
    // Example: recNo 50 with 50 rows read, while reading goes on, leaves Next and Last enabled;
    // once reading is complete they turn disabled.
    buttons_[Button::Next]->setEnabled(active && !atLast);
    buttons_[Button::Last]->setEnabled(active && !atLast);
    buttons_[Button::Insert]->setEnabled(canModify && browsing);
    // Delete also needs a record to delete; canModify implies an active set, so set is not null
    // here.
    buttons_[Button::Delete]->setEnabled(canModify && browsing && !set->isEmpty());
    buttons_[Button::Post]->setEnabled(editing);
    buttons_[Button::Cancel]->setEnabled(editing);
    // Done after every button's state is set, so the search sees the final enabled states.
    if (focused && !focused->isEnabled())
        keepFocusAfter(focused);
}

void DbNavigator::keepFocusAfter(QToolButton* disabled)
{
    // Qt hands the focus of a button that goes disabled to the next control, which may be a
    // delete button: the nearest usable navigator button takes it instead, never Delete.
    const QList<ButtonLook>& all = looks();
    // The disabled button's index in looks(); it stays at size() when the button is not found.
    qsizetype from = 0;
    while (from < all.size() && buttons_.value(all[from].button) != disabled)
        ++from;
    // Searches outward by distance, the later neighbour before the earlier one: from Post (index
    // 6) it tries Cancel, skips Delete, then tries Insert at index 4.
    for (qsizetype distance = 1; distance < all.size(); ++distance) {
        for (const qsizetype at : {from + distance, from - distance}) {
            if (at < 0 || at >= all.size() || all[at].button == Button::Delete)
                continue;
            QToolButton* candidate = buttons_.value(all[at].button);
            // Hidden buttons are passed over even when they are enabled.
            if (candidate->isEnabled() && visible_.testFlag(all[at].button)) {
                candidate->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
}

} // namespace dorvex::ui
