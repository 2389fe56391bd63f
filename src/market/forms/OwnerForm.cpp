#include "market/forms/OwnerForm.h"

#include "app/DataModules.h"
#include "market/OwnerRules.h"
#include "market/StallHolder.h"
#include "market/forms/FieldBox.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/error/AppError.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/UnsavedWork.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvex {

namespace {

const QString SaveQuestion = QStringLiteral("数据修改后还没有存盘，要保存吗？");
const QString ClearQuestion = QStringLiteral("你确信要注销该摊位为空摊位吗？");
const QString ClearCaption = QStringLiteral("注销");

// The columns shown in the left and in the right half of the form.
constexpr int LeftRows = 9;

} // namespace

TOwnerForm::TOwnerForm(db::DataSet& stalls, db::Connection& connection, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      stalls_(stalls), connection_(connection)
{
    setObjectName(QStringLiteral("OwnerForm"));
    setWindowTitle(QStringLiteral("摊位管理"));
    industries_ = market::readIndustries(connection);
    // Messages about a typed value name the field by its caption.
    for (const market::OwnerFormField& field : market::ownerFormFields())
        stalls_.fieldByName(field.column)->setDisplayLabel(field.caption);
    for (const char* money : {"YZJG", "ZZJ"})
        stalls_.fieldByName(QString::fromLatin1(money))->setDisplayFormat(QStringLiteral("0.00"));
    shown_ = market::stallHolderOf(stalls_);
    source_.setDataSet(&stalls_);

    SSGQ_Box = addBox(QStringLiteral("SSGQ"));
    TWBH_Box = addBox(QStringLiteral("TWBH"));
    SFZH_Edit = addEdit(QStringLiteral("SFZH"));
    YZXM_Edit = addEdit(QStringLiteral("YZXM"));
    XB_Box = addList(QStringLiteral("XB"), {QStringLiteral("男"), QStringLiteral("女")});
    NL_Edit = addEdit(QStringLiteral("NL"));
    LXDZ_Edit = addEdit(QStringLiteral("LXDZ"));
    LXDH_Edit = addEdit(QStringLiteral("LXDH"));
    CSHY_Box = addList(QStringLiteral("CSHY"), market::industryNames(industries_));
    KSRQ_Edit = addEdit(QStringLiteral("KSRQ"));
    ZYQX_Edit = addEdit(QStringLiteral("ZYQX"));
    JSRQ_Box = addBox(QStringLiteral("JSRQ"));
    YHLX_Box = addList(QStringLiteral("YHLX"), {QStringLiteral("长期"), QStringLiteral("短期")});
    YZJG_Box = addBox(QStringLiteral("YZJG"));
    ZZJ_Box = addBox(QStringLiteral("ZZJ"));
    TWLX_Box = addBox(QStringLiteral("TWLX"));
    TWMJ_Box = addBox(QStringLiteral("TWMJ"));
    // Computed: shown, never typed in or passed through.
    bound_.removeOne(static_cast<ui::DataBound*>(YHLX_Box));
    YHLX_Box->setReadOnly(true);
    YHLX_Box->setFocusPolicy(Qt::NoFocus);
    KSRQ_Edit->setPlaceholderText(QStringLiteral("例如 2024.03.15"));

    BtnClear = new QPushButton(QStringLiteral("注销"), this);
    BtnExit = new QPushButton(QStringLiteral("退出"), this);
    // Enter presses a button only when it has the focus, never as the window's default.
    for (QPushButton* button : {BtnClear, BtnExit}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setColumnMinimumWidth(2, 24);
    const QList<market::OwnerFormField>& fields = market::ownerFormFields();
    for (int k = 0; k < fields.size(); ++k) {
        const int row = k < LeftRows ? k : k - LeftRows;
        const int column = k < LeftRows ? 0 : 3;
        QWidget* control = controls_.value(fields[k].column);
        control->setMinimumWidth(170);
        auto* label = new QLabel(fields[k].caption + QStringLiteral("："), this);
        label->setBuddy(control);
        grid->addWidget(label, row, column);
        if (fields[k].column == QStringLiteral("ZYQX")) {
            auto* term = new QHBoxLayout;
            term->addWidget(control, 1);
            term->addWidget(new QLabel(QStringLiteral("个月"), this));
            grid->addLayout(term, row, column + 1);
        } else {
            grid->addWidget(control, row, column + 1);
        }
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnClear);
    buttons->addWidget(BtnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter and Tab go through the typed fields in the form's order, then to "退出".
    QWidget* previous = nullptr;
    for (const market::OwnerFormField& field : fields) {
        QWidget* control = controls_.value(field.column);
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
    // "注销" comes after "退出", so that Enter through the fields never lands on it first.
    setTabOrder(previous, BtnExit);
    setTabOrder(BtnExit, BtnClear);
    new ui::EnterAsTab(this);

    connect(BtnClear, &QPushButton::clicked, this, ui::showingErrors(this, &TOwnerForm::BtnClearClick));
    connect(BtnExit, &QPushButton::clicked, this, ui::showingErrors(this, &TOwnerForm::reject));
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, ui::showingErrors(this, &TOwnerForm::focusChanged));
    SFZH_Edit->setFocus();
}

TOwnerForm::~TOwnerForm()
{
    // The controls go after this part of the form, and their focus moves must find no hooks.
    disconnect(focusWatch_);
}

ui::DbEdit* TOwnerForm::addEdit(const QString& column)
{
    auto* edit = new ui::DbEdit(this);
    edit->setDataSource(&source_);
    edit->setDataField(column);
    bound_.append(edit);
    controls_.insert(column, edit);
    return edit;
}

ui::DbComboBox* TOwnerForm::addList(const QString& column, const QStringList& items)
{
    auto* list = new ui::DbComboBox(this);
    list->setPickOnly(true);
    list->addItems(items);
    list->setDataSource(&source_);
    list->setDataField(column);
    bound_.append(list);
    controls_.insert(column, list);
    return list;
}

TFieldBox* TOwnerForm::addBox(const QString& column)
{
    auto* box = new TFieldBox(source_, column, this);
    controls_.insert(column, box);
    return box;
}

void TOwnerForm::focusChanged(QWidget* left, QWidget* entered)
{
    // Another window in front (a question, a list's drop-down) is no leaving.
    if (!left || !entered || entered->window() != this)
        return;
    ui::runShowingErrorsLater([this, left] {
        if (left == KSRQ_Edit)
            KSRQExit();
        else if (left == ZYQX_Edit)
            ZYQXExit();
        else if (left == CSHY_Box)
            CSHYExit();
    });
}

// A hook waits while the control still holds a value the field refused: the error about it is
// on its way and the control takes the focus back.
void TOwnerForm::KSRQExit()
{
    if (!KSRQ_Edit->dataLink().isModified())
        market::deriveLeaseFromStart(stalls_);
}

void TOwnerForm::ZYQXExit()
{
    if (!ZYQX_Edit->dataLink().isModified())
        market::deriveLeaseFromTerm(stalls_);
}

void TOwnerForm::CSHYExit()
{
    if (!CSHY_Box->dataLink().isModified())
        market::deriveIndustryNumber(stalls_, industries_);
}

void TOwnerForm::BtnClearClick()
{
    if (!ui::prompter().confirmDefaultNo(ClearQuestion, ClearCaption))
        return;
    // Another clerk may have cleared or re-let the stall since the form was read: only the owner
    // shown is cleared, and a refusal keeps what was typed. What was typed goes with the owner:
    // it must not come back with the write.
    market::clearShownStallOwner(connection_, stalls_, shown_, [this] {
        for (ui::DataBound* control : std::as_const(bound_))
            control->dataLink().reload();
    });
    shown_ = market::stallHolderOf(stalls_);
}

void TOwnerForm::saveStall()
{
    for (ui::DataBound* control : std::as_const(bound_))
        control->dataLink().updateRecord();
    if (const auto missing = market::firstMissingOwnerField(stalls_)) {
        if (QWidget* control = controls_.value(missing->column))
            control->setFocus();
        throw AppError(market::requiredFieldMessage(missing->caption));
    }
    market::deriveIndustryNumber(stalls_, industries_);
    market::deriveLeaseFromTerm(stalls_);
    // Registering takes a stall still free or still held by the owner shown, never one another
    // clerk registered meanwhile.
    market::postStallOwner(connection_, stalls_, shown_);
    shown_ = market::stallHolderOf(stalls_);
}

bool TOwnerForm::FormCloseQuery()
{
    if (!stalls_.isActive() || !stalls_.isEditing())
        return true;
    // Esc on the question is Cancel: the window stays with the row as typed.
    return ui::mayCloseAfterSaveQuestion(
        SaveQuestion, [this] { saveStall(); }, [this] { stalls_.cancel(); });
}

void TOwnerForm::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

void ShowOwnerForm()
{
    TDataModules& modules = DataModules();
    TOwnerForm form(modules.UserADOQuery, modules.UserADOConnection, QApplication::activeWindow());
    ui::prompter().runModal(form);
}

} // namespace dorvex
