/*
 * Runs the chart request's statement, keeps the user's choices in a ChartAnalysis and shows the
 * result through a ChartDrawing in a chart view. The constructor builds the menus and the two tab
 * pages, opens the query, fills the field lists and draws the first chart. A change of label
 * field, curve or kind goes to the analysis and redraws everything in buildChart. Checking a field
 * or paging only adjusts the current drawing through setSeriesVisible and showPage. The named
 * slots are connected through ui::showingErrors.
 */
#include "reports/forms/ChartForm.h"

#include "app/DataModules.h"
#include "app/Folders.h"
#include "platform/ui/PrintWindows.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"
#include "reports/forms/ChartDrawing.h"
#include "reports/forms/ChartOutput.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace dorvex {

using reports::SeriesKind;

namespace {

// The statement of the request, on the shared query of the application database.
db::QueryCursor& openRequest()
{
    // The shared query is closed and moved to the user connection before the new SQL is set, so
    // whatever it held before is dropped. The caller gets the module's own cursor by reference.
    TDataModules& modules = DataModules();
    db::QueryCursor& query = modules.UserADOQuery;
    query.close();
    query.setConnection(&modules.UserADOConnection);
    query.setSql(DateRec.Sql);
    query.open();
    return query;
}

QToolButton* toolButton(const QString& text, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

} // namespace

TChartForm::TChartForm(QWidget* parent)
    : QDialog(parent), view_(new QChartView(this)), kindGroup_(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("通用图形分析窗口"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    setWindowState(Qt::WindowMaximized);

    auto* menuBar = new QMenuBar(this);
    buildMenus(menuBar);
    // The pages are built here because they create TitleEdit, the lists and the buttons used
    // below.
    auto* tabs = new QTabWidget(this);
    tabs->addTab(makeGraphPage(), QStringLiteral("图形"));
    tabs->addTab(makeCurvePage(), QStringLiteral("曲线"));
    tabs->setFixedWidth(230);
    view_->setRenderHint(QPainter::Antialiasing);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(view_, 1);
    layout->addWidget(tabs);

    // The title is set before any drawing exists; buildChart passes the edit's text to each chart
    // it draws.
    TitleEdit->setText(DateRec.Title);
    // fillLists and buildChart both read analysis_, so it is made first.
    analysis_ = std::make_unique<reports::ChartAnalysis>(DateRec, openRequest());
    // The points-per-page spinner is bounded by the row count.
    spinner_.setUpperBound(analysis_->data().rowCount());
    fillLists();
    buildChart();
}

TChartForm::~TChartForm()
{
    // The view owns the chart it shows; the drawing only points at it.
    drawing_.reset();
}

QChart* TChartForm::Chart() const
{
    return view_->chart();
}

QWidget* TChartForm::makeGraphPage()
{
    auto* page = new QWidget(this);
    TitleEdit = new QLineEdit(page);
    XFieldBox = new QComboBox(page);
    YFieldList = new QListWidget(page);
    LegendBox = new QCheckBox(QStringLiteral("显示图例"), page);
    LegendBox->setChecked(true);
    LabelsBox = new QCheckBox(QStringLiteral("显示标签"), page);
    PointsPerPageEdit = new QLineEdit(QStringLiteral("0"), page);
    // The box only displays the count; it changes through the up and down buttons.
    PointsPerPageEdit->setReadOnly(true);
    PointsUpBtn = toolButton(QStringLiteral("▲"), QStringLiteral("增加每页点数"), page);
    PointsDownBtn = toolButton(QStringLiteral("▼"), QStringLiteral("减少每页点数"), page);
    PageText = new QLabel(QStringLiteral("1/1"), page);
    FirstPageBtn = toolButton(QStringLiteral("|◀"), QStringLiteral("第一页"), page);
    PriorPageBtn = toolButton(QStringLiteral("◀"), QStringLiteral("上一页"), page);
    NextPageBtn = toolButton(QStringLiteral("▶"), QStringLiteral("下一页"), page);
    LastPageBtn = toolButton(QStringLiteral("▶|"), QStringLiteral("最后一页"), page);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("标题："), page));
    layout->addWidget(TitleEdit);
    layout->addWidget(new QLabel(QStringLiteral("X轴绘图数据："), page));
    layout->addWidget(XFieldBox);
    layout->addWidget(new QLabel(QStringLiteral("Y轴绘图数据："), page));
    layout->addWidget(YFieldList, 1);
    layout->addWidget(LegendBox);
    layout->addWidget(LabelsBox);
    layout->addWidget(new QLabel(QStringLiteral("每页显示点数："), page));
    auto* points = new QHBoxLayout;
    points->addWidget(PointsPerPageEdit, 1);
    points->addWidget(PointsUpBtn);
    points->addWidget(PointsDownBtn);
    layout->addLayout(points);
    auto* pageLine = new QHBoxLayout;
    pageLine->addWidget(new QLabel(QStringLiteral("当前页/总数 ："), page));
    pageLine->addWidget(PageText, 1);
    layout->addLayout(pageLine);
    auto* moves = new QHBoxLayout;
    for (QToolButton* button : {FirstPageBtn, PriorPageBtn, NextPageBtn, LastPageBtn})
        moves->addWidget(button);
    moves->addStretch();
    layout->addLayout(moves);

    // Retitles the shown chart directly, without a rebuild.
    connect(TitleEdit, &QLineEdit::textChanged, this, [this](const QString& title) {
        if (Chart() != nullptr)
            Chart()->setTitle(title);
    });
    connect(XFieldBox, &QComboBox::currentIndexChanged, this,
            ui::showingErrors(this, &TChartForm::XFieldBoxChange));
    connect(YFieldList, &QListWidget::itemChanged, this,
            ui::showingErrors(this, &TChartForm::YFieldListClickCheck));
    // The legend and label boxes act directly on the current chart and drawing, which buildChart
    // has made by the time the window shows.
    connect(LegendBox, &QCheckBox::toggled, this, [this](bool on) { Chart()->legend()->setVisible(on); });
    connect(LabelsBox, &QCheckBox::toggled, this, [this](bool on) { drawing_->setLabelsVisible(on); });
    connect(PointsUpBtn, &QToolButton::clicked, this, ui::showingErrors(this, &TChartForm::PointsUpClick));
    connect(PointsDownBtn, &QToolButton::clicked, this,
            ui::showingErrors(this, &TChartForm::PointsDownClick));
    connect(FirstPageBtn, &QToolButton::clicked, this, ui::showingErrors(this, &TChartForm::FirstPageClick));
    connect(PriorPageBtn, &QToolButton::clicked, this, ui::showingErrors(this, &TChartForm::PriorPageClick));
    connect(NextPageBtn, &QToolButton::clicked, this, ui::showingErrors(this, &TChartForm::NextPageClick));
    connect(LastPageBtn, &QToolButton::clicked, this, ui::showingErrors(this, &TChartForm::LastPageClick));
    return page;
}

QWidget* TChartForm::makeCurvePage()
{
    auto* page = new QWidget(this);
    CurveBox = new QComboBox(page);
    auto* kinds = new QGroupBox(QStringLiteral("类型"), page);
    auto* kindLayout = new QVBoxLayout(kinds);
    const QStringList& captions = reports::seriesKindCaptions();
    for (int kind = 0; kind < captions.size(); ++kind) {
        auto* button = new QRadioButton(captions[kind], kinds);
        // Each button's id is its caption's index. KindClick passes that id to seriesKindOf, and
        // showKind compares it with the shown kind.
        kindGroup_->addButton(button, kind);
        kindLayout->addWidget(button);
        KindButtons.append(button);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CurveBox);
    layout->addWidget(kinds);
    layout->addStretch();

    connect(CurveBox, &QComboBox::currentIndexChanged, this,
            ui::showingErrors(this, &TChartForm::CurveBoxChange));
    connect(kindGroup_, &QButtonGroup::idClicked, this, ui::showingErrors(this, &TChartForm::KindClick));
    return page;
}

void TChartForm::buildMenus(QMenuBar* menuBar)
{
    QMenu* file = menuBar->addMenu(QStringLiteral("文件"));
    OutputItem =
        file->addAction(QStringLiteral("输出"), this, ui::showingErrors(this, &TChartForm::OutputClick));
    file->addSeparator();
    LandscapePrintItem = file->addAction(QStringLiteral("横向打印"), this,
                                         ui::showingErrors(this, &TChartForm::LandscapePrintClick));
    PortraitPrintItem = file->addAction(QStringLiteral("纵向打印"), this,
                                        ui::showingErrors(this, &TChartForm::PortraitPrintClick));
    // The print setup entry and the menu's exit entry are shown disabled; the bar's own exit
    // action closes the dialog.
    file->addAction(QStringLiteral("打印设置"))->setEnabled(false);
    file->addSeparator();
    file->addAction(QStringLiteral("退出"))->setEnabled(false);
    menuBar->addMenu(QStringLiteral("工具"));
    menuBar->addMenu(QStringLiteral("窗口"));
    menuBar->addMenu(QStringLiteral("帮助"));
    menuBar->addAction(QStringLiteral("退出"), this, &QDialog::close);
}

void TChartForm::fillLists()
{
    const reports::ChartData& data = analysis_->data();
    // Blocked so that adding items and setting current entries runs none of the change slots,
    // which would rebuild or use a drawing before buildChart has made one.
    const QSignalBlocker xBlocker(XFieldBox);
    const QSignalBlocker yBlocker(YFieldList);
    const QSignalBlocker curveBlocker(CurveBox);
    XFieldBox->addItems(data.fieldNames());
    // An empty field list leaves no current label field (index -1).
    XFieldBox->setCurrentIndex(data.fieldNames().isEmpty() ? -1 : 0);
    for (const QString& field : data.numberFields()) {
        auto* item = new QListWidgetItem(field, YFieldList);
        // Items become checkable here; showKind sets each check from the analysis.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    CurveBox->addItems(data.numberFields());
    CurveBox->setCurrentIndex(analysis_->curve());
    showKind();
}

// Shows the analysis' checks and kind in the lists.
void TChartForm::showKind()
{
    {
        // Row r takes analysis_->checked()[r], because fillLists added the rows in numberFields
        // order. Blocking keeps these checks from reaching YFieldListClickCheck.
        const QSignalBlocker blocker(YFieldList);
        for (int row = 0; row < YFieldList->count(); ++row)
            YFieldList->item(row)->setCheckState(analysis_->checked()[row] ? Qt::Checked : Qt::Unchecked);
    }
    const auto kind = analysis_->shownKind();
    // With no shown kind, the group is briefly made non-exclusive so every button can be
    // unchecked, since an exclusive group keeps one button checked. Exclusivity is restored
    // afterwards.
    kindGroup_->setExclusive(kind.has_value());
    for (int button = 0; button < KindButtons.size(); ++button)
        KindButtons[button]->setChecked(kind && int(*kind) == button);
    kindGroup_->setExclusive(true);
}

void TChartForm::buildChart()
{
    {
        // Blocked so the toggled slot does not reach the old drawing; drawAnalysis applies the
        // request's setting to the new one.
        const QSignalBlocker blocker(LabelsBox);
        LabelsBox->setChecked(analysis_->request().ShowLabels);
    }
    std::unique_ptr<ChartDrawing> drawing = drawAnalysis(*analysis_, TitleEdit->text());
    // The view takes the new chart and drawing_ is replaced before the old chart is deleted, so
    // neither one is left pointing at a deleted chart.
    QChart* old = view_->chart();
    view_->setChart(drawing->chart());
    drawing_ = std::move(drawing);
    delete old;
    // A new chart shows every point on one page; the box keeps the number it shows.
    analysis_->pages.setPointsPerPage(0);
    showPage();
}

void TChartForm::showPage()
{
    const reports::ChartPages& pages = analysis_->pages;
    // The analysis' pages decide the first point and the count; the drawing clamps both to the
    // data.
    drawing_->showPage(pages.firstPoint(), pages.pointCountOnPage());
    PageText->setText(pages.text());
    FirstPageBtn->setEnabled(pages.canGoBack());
    PriorPageBtn->setEnabled(pages.canGoBack());
    NextPageBtn->setEnabled(pages.canGoForward());
    LastPageBtn->setEnabled(pages.canGoForward());
}

void TChartForm::XFieldBoxChange(int index)
{
    // A new label field changes the labels, so the chart is drawn afresh, which also resets
    // paging.
    analysis_->chooseXField(index);
    buildChart();
}

void TChartForm::YFieldListClickCheck(QListWidgetItem* item)
{
    // The item's row is the number field's position, the same number the drawing matches its
    // series by.
    const int field = YFieldList->row(item);
    const bool checked = item->checkState() == Qt::Checked;
    analysis_->setChecked(field, checked);
    drawing_->setSeriesVisible(field, checked);
}

void TChartForm::CurveBoxChange(int index)
{
    // Index -1 comes when the box has no current entry, and nothing is chosen then. A redraw
    // happens only when chooseCurve returns true.
    if (index < 0)
        return;
    if (analysis_->chooseCurve(index)) {
        showKind();
        buildChart();
    }
}

void TChartForm::KindClick(int kind)
{
    // kind is the radio button's id. showKind then brings the checks and buttons into line with
    // what the analysis now holds.
    analysis_->chooseKind(reports::seriesKindOf(kind));
    showKind();
    buildChart();
}

void TChartForm::setPointsPerPage(int points)
{
    // The box, the analysis' paging and the shown page change together.
    PointsPerPageEdit->setText(QString::number(points));
    analysis_->pages.setPointsPerPage(points);
    showPage();
}

void TChartForm::PointsUpClick()
{
    setPointsPerPage(spinner_.up());
}

void TChartForm::PointsDownClick()
{
    setPointsPerPage(spinner_.down());
}

void TChartForm::FirstPageClick()
{
    // The analysis moves the page; showPage draws it and enables the buttons for the new position.
    analysis_->pages.first();
    showPage();
}

void TChartForm::PriorPageClick()
{
    analysis_->pages.prior();
    showPage();
}

void TChartForm::NextPageClick()
{
    analysis_->pages.next();
    showPage();
}

void TChartForm::LastPageClick()
{
    analysis_->pages.last();
    showPage();
}

void TChartForm::OutputClick()
{
    const std::optional<QString> file = ui::prompter().saveFileName(
        {QStringLiteral("输出图形"), QStringLiteral("PNG图片 (*.png)|*.png|PDF文件 (*.pdf)|*.pdf"),
         QStringLiteral("png"), programFolder(), QStringLiteral("图形.png")});
    // Nothing is saved when the dialog returns no file name.
    if (file)
        saveChart(*Chart(), TitleEdit->text(), *file);
}

void TChartForm::LandscapePrintClick()
{
    ui::printWithNotice(chartPrintJob(*Chart(), TitleEdit->text(), printerOrientation()));
}

void TChartForm::PortraitPrintClick()
{
    // The job carries its own page layout, so the printer's own orientation is never changed
    // and needs no restoring.
    ui::printWithNotice(chartPrintJob(*Chart(), TitleEdit->text(), QPageLayout::Portrait));
}

void ShowChart()
{
    // reset is declared before form, so it is destroyed after the window closes, and also when
    // TChartForm's constructor throws. ResetDateRec runs in both cases.
    struct ResetRequest
    {
        ~ResetRequest() { ResetDateRec(); }
    } reset;
    TChartForm form;
    ui::prompter().runModal(form);
}

} // namespace dorvex
