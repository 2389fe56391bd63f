#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace dorvex {

namespace market {
struct ExtractionResult;
}

// "数据提取": copies the market data of a period into a new Varnolt.MDB in a folder the user
// chooses.
class TTJDBDataForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTJDBDataForm(QWidget* parent = nullptr);

    QSpinBox* StartYear;
    QSpinBox* StartMonth;
    QSpinBox* StartDay;
    QSpinBox* EndYear;
    QSpinBox* EndMonth;
    QSpinBox* EndDay;
    QProgressBar* Progress;
    QLabel* ProgressLabel;
    QPushButton* BtnCancel; // stops a running extraction
    QPushButton* BtnRun;    // "执行"
    QPushButton* BtnExit;   // "退出"

    void setStartDate(const QDate& date);
    void setEndDate(const QDate& date);

    void BtnRunClick();

protected:
    void reject() override;

private:
    market::ExtractionResult runExtraction(const QString& templateFile, const QString& folder,
                                           const QDate& from, const QDate& to);

    bool running_ = false;
    bool cancelRequested_ = false;
};

// The extraction window, modal; freed when it closes.
void ShowDataExtraction();

} // namespace dorvex
