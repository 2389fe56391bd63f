/*
 * Builds a frameless About dialog whose labels stack in one column, with a style-sheet border in
 * place of a window frame, and closes it on a mouse press.
 */
#include "app/forms/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace dorvex {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("关于"));
    setStyleSheet(QStringLiteral("TAboutBox { background: #f6f6f2; border: 2px solid #2f7f86; }"));

    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(QStringLiteral(":/icons/dorvex.png")));
    logo->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("版本信息： 1.0版"), this);
    version->setAlignment(Qt::AlignCenter);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    auto* warning = new QLabel(QStringLiteral("警告：本程序受著作权法保护。\n"
                                              "未经授权，不得复制、传播本程序的全部或部分，\n"
                                              "违者将承担法律责任。"),
                               this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(logo);
    layout->addWidget(version);
    layout->addWidget(rule);
    layout->addWidget(warning);
}

void TAboutBox::mousePressEvent(QMouseEvent*)
{
    // accept() ends the caller's modal run with Accepted, whichever button or position was
    // pressed.
    accept();
}

} // namespace dorvex
