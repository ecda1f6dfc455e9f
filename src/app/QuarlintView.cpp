#include "app/QuarlintView.h"

#include "app/SuspendConfirmDlg.h"

#include "app/MainViewPanes.h"
#include "app/ToolButtons.h"
#include "document/QuarlintDoc.h"
#include "document/ViewTimerWork.h"
#include "views/MetersView.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The pane geometry at the window's first size: the left column's width, the strips above and below
// the graph and the meters, the plot lists' width and the toolbars' height.
constexpr int kLeftColumnWidth = 200;
constexpr int kStripHeight = 30;
constexpr int kPlotListWidth = 250;
constexpr int kToolBarHeight = 26;

// The graph tools and the meter styles, in button order. Their commands come with the graph's and
// the meters' commands; until then the buttons are there, disabled.
constexpr ToolButton kGraphTools[] = {
    {32827, "Note", "Add annotation"},
    {32828, "Move", "Move annotations"},
    {32790, "Zoom", "Zoom box"},
    {32791, "Auto", "Autoscale"},
    {32877, "Smooth+", "More smoothing"},
    {32878, "Smooth-", "Less smoothing"},
    {32792, "C1", "Cursor 1"},
    {32793, "C2", "Cursor 2"},
    {32794, "<", "Step cursor back"},
    {32795, ">", "Step cursor forward"},
    {32830, "Format", "Format graph"},
    {32832, "Keep", "Save graph"},
    {32880, "CSV", "Export graph as CSV"},
    {32833, "Predict", "Predict mode"},
    {32834, "Curve", "New prediction curve"},
    {32835, "Erase", "Predict erase"},
};
constexpr ToolButton kMeterTools[] = {
    {32796, "Style 1", "Meter style 1"}, {32797, "Style 2", "Meter style 2"},
    {32798, "Style 3", "Meter style 3"}, {32891, "Style 4", "Meter style 4"},
    {32892, "Four", "Four meters"},
};

QToolBar* MakeToolBar(const char* name, std::span<const ToolButton> buttons, QWidget* parent) {
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setFixedHeight(kToolBarHeight);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AddToolButtons(*bar, buttons);
    bar->hide();
    return bar;
}

// Makes the drop-down list show the plot list's entries and selection; it is refilled only when
// the entries differ, so that a selection made in the list does not rebuild it.
void Follow(QComboBox& box, const CPlotList& list) {
    QStringList entries;
    for (const std::string& entry : list.Entries()) {
        entries.push_back(QString::fromStdString(entry));
    }
    const QSignalBlocker quiet(&box);
    bool same = box.count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i) {
        same = box.itemText(i) == entries[i];
    }
    if (!same) {
        box.clear();
        box.addItems(entries);
    }
    box.setCurrentIndex(list.GetSelection());
}

std::size_t TimerIndex(ViewTimer which) {
    const auto found = std::ranges::find(kViewTimerPeriods, which, &ViewTimerPeriod::timer);
    return static_cast<std::size_t>(found - kViewTimerPeriods.begin());
}

} // namespace

CQuarlintView::CQuarlintView(CQuarlintDoc& doc, IDisplayActivity& display, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_display(display) {
    setObjectName("mainView");
    SetDocument(&doc);
    CreatePanes();
    CreateTimers();
    doc.SetView(this);
}

CQuarlintView::~CQuarlintView() {
    for (QTimer* timer : m_timers) {
        timer->stop();
    }
    m_graphPlotList.SetChangeHandler({});
    m_meterPlotList.SetChangeHandler({});
    if (m_doc.GetView() == this) {
        m_doc.SetView(nullptr);
    }
}

void CQuarlintView::CreatePanes() {
    m_columns = new QSplitter(Qt::Horizontal, this);
    m_columns->setObjectName("columns");
    m_columns->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_columns);

    m_leftColumn = new QSplitter(Qt::Vertical, m_columns);
    m_leftColumn->setObjectName("leftColumn");
    m_leftColumn->setChildrenCollapsible(false);
    auto* area = new QWidget(m_columns);
    area->setObjectName("paneArea");
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setRowMinimumHeight(0, kStripHeight);
    grid->setRowMinimumHeight(2, kStripHeight);
    grid->setRowStretch(1, 1);

    // Each pane: its widget in its place, its face for the document.
    const auto install = [this](ViewPane pane, auto made, auto*& face) {
        face = made.face;
        m_panes[static_cast<std::size_t>(pane)] = made.widget;
        return made.widget;
    };
    grid->addWidget(install(ViewPane::Graph, MakeGraphPane(m_doc, area), m_pGraph), 1, 0);
    QWidget* tree = install(ViewPane::DataTree, MakeDataTreePane(m_doc, m_leftColumn), m_pDataMap);
    grid->addWidget(install(ViewPane::Table, MakeTablePane(m_doc, area), m_pTable), 0, 0, 3, 1);
    grid->addWidget(install(ViewPane::Meters, MakeMetersPane(m_doc, area), m_pMeters), 1, 0);
    grid->addWidget(install(ViewPane::Workbook, MakeWorkbookPane(m_doc, area), m_pWorkbook), 0, 0, 3, 1);
    QWidget* video = install(ViewPane::Video, MakeVideoPane(m_doc, m_leftColumn), m_pVideo);
    // The video sits above the data tree when the column is split.
    m_leftColumn->insertWidget(0, video);
    m_leftColumn->insertWidget(1, tree);

    CreateToolBars();
    CreatePlotLists();
    grid->addWidget(m_graphToolBar, 2, 0);
    grid->addWidget(m_meterToolBar, 2, 0);
    grid->addWidget(m_graphList, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_meterList, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_panes[static_cast<std::size_t>(ViewPane::GraphTools)] = m_graphToolBar;
    m_panes[static_cast<std::size_t>(ViewPane::MeterTools)] = m_meterToolBar;

    m_columns->addWidget(m_leftColumn);
    m_columns->addWidget(area);
    m_columns->setStretchFactor(0, 0);
    m_columns->setStretchFactor(1, 1);
    m_columns->setSizes({kLeftColumnWidth, std::max(1, width() - kLeftColumnWidth)});

    // Until the first mode is set, no mode is current: setting graph mode then shows its panes.
    m_viewMode = -1;
}

void CQuarlintView::CreateToolBars() {
    QWidget* area = m_panes[static_cast<std::size_t>(ViewPane::Graph)]->parentWidget();
    m_graphToolBar = MakeToolBar("graphToolBar", kGraphTools, area);
    m_meterToolBar = MakeToolBar("meterToolBar", kMeterTools, area);
}

void CQuarlintView::CreatePlotLists() {
    QWidget* area = m_panes[static_cast<std::size_t>(ViewPane::Graph)]->parentWidget();
    const auto make = [area](const char* name) {
        auto* box = new QComboBox(area);
        box->setObjectName(name);
        box->setFixedWidth(kPlotListWidth);
        box->hide();
        return box;
    };
    m_graphList = make("graphPlotList");
    m_meterList = make("meterPlotList");
    m_graphPlotList.SetChangeHandler([this] { Follow(*m_graphList, m_graphPlotList); });
    m_meterPlotList.SetChangeHandler([this] { Follow(*m_meterList, m_meterPlotList); });
    // A choice in either list is applied at once.
    connect(m_graphList, &QComboBox::activated, this, [this](int index) {
        m_graphPlotList.SetSelection(index);
        m_doc.ApplyPlotListSelection();
    });
    connect(m_meterList, &QComboBox::activated, this, [this](int index) {
        m_meterPlotList.SetSelection(index);
        if (m_pMeters != nullptr) {
            m_pMeters->SetMeterDataSet(m_meterPlotList.GetSelection());
        }
    });
}

void CQuarlintView::CreateTimers() {
    for (std::size_t i = 0; i < kViewTimerPeriods.size(); ++i) {
        const ViewTimer which = kViewTimerPeriods[i].timer;
        auto* timer = new QTimer(this);
        // Precise timers: the search's 100 ms spacing and the 20 ms poll are the logger's pace.
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, which] { RunViewTimer(which, m_doc, m_display); });
        m_timers[i] = timer;
    }
}

void CQuarlintView::OnInitialUpdate() {
    if (m_initialUpdateDone) {
        return;
    }
    m_initialUpdateDone = true;
    ShowPane(ViewPane::DataTree, true);
    SetViewMode(kViewGraph);
    SplitPanes(false);
    // Setting the first mode and the left column marked the document changed; nothing has.
    m_doc.m_bDataChanged = 0;
    StartTimers();
}

void CQuarlintView::StartTimers() {
    // The machine's logger kind sets the search's period, once, here.
    const LoggerKind kind = m_doc.GetLoggerKind();
    for (const ViewTimer which : kTimersStartedAtFirstUpdate) {
        QTimer* timer = Timer(which);
        timer->setInterval(ViewTimerPeriodMs(which, kind));
        timer->start();
    }
}

QTimer* CQuarlintView::Timer(ViewTimer which) const {
    return m_timers[TimerIndex(which)];
}

bool CQuarlintView::StartStatusTimer() {
    QTimer* timer = Timer(ViewTimer::SensorDetection);
    timer->setInterval(ViewTimerPeriodMs(ViewTimer::SensorDetection, m_doc.GetLoggerKind()));
    timer->start();
    m_statusTimerOn = timer->isActive();
    return m_statusTimerOn;
}

void CQuarlintView::StopStatusTimer() {
    Timer(ViewTimer::SensorDetection)->stop();
    m_statusTimerOn = false;
}

void CQuarlintView::SetFocusToView() {
    setFocus();
}

void CQuarlintView::SelectMeterPlot(int index) {
    m_meterPlotList.SetSelection(index);
}

void CQuarlintView::ShowPane(ViewPane pane, bool show) {
    CQuarlintViewBase::ShowPane(pane, show);
    Pane(pane)->setVisible(show);
    if (pane == ViewPane::GraphTools) {
        m_graphList->setVisible(show);
    } else if (pane == ViewPane::MeterTools) {
        m_meterList->setVisible(show);
    }
    // The left column takes room only while it shows something.
    m_leftColumn->setVisible(IsPaneShown(ViewPane::DataTree) || IsPaneShown(ViewPane::Video));
}

void CQuarlintView::ArrangeLeftColumn(bool split) {
    if (split) {
        const int height = std::max(2, m_leftColumn->height());
        m_leftColumn->setSizes({height / 2, height - height / 2});
    }
}

void CQuarlintView::OpenSuspendWarningWindow() {
    m_pSuspendWarning = new CSuspendConfirmDlg(this);
    m_pSuspendWarning->SetOwnerView([this](bool yes) { CloseSuspendWarning(yes); });
    m_pSuspendWarning->SetTexts("Placing the Tavik in Suspend mode will stop the experiment you are now running. "
                                "Are you sure you want to suspend the Tavik?",
                                "Yes", "No");
    m_pSuspendWarning->show();
    m_pSuspendWarning->raise();
}

void CQuarlintView::DestroySuspendWarningWindow() {
    if (m_pSuspendWarning) {
        // Its answer may be what closes it: the dialog goes once its handler has returned.
        m_pSuspendWarning->SetOwnerView({});
        m_pSuspendWarning->hide();
        m_pSuspendWarning->deleteLater();
        m_pSuspendWarning = nullptr;
    }
}
