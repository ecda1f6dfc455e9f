#pragma once

#include "data/DataSetTracker.h"
#include "data/PlotLine.h"
#include "format/DateTimeValue.h"
#include "format/SamplingRates.h"
#include "graph/GraphHost.h"
#include "graph/GraphTool.h"
#include "graph/PlotRect.h"
#include "graph/RedrawReason.h"
#include "graph/XAxisMode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDataSet;
class CDataSeries;
class CGraphAutoscaler;
class CSavedGraph;
class ITextMetrics;

// A point in client pixels.
struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The graph pane without its window: the state that every graph operation works on, the plot list,
// the redraw requests and the pixel/value mapping. The widget derives from it and supplies the
// window (visibility, invalidation) and the drawing; the document reaches it through IGraphHost.
//
// Plot entries, the cursors, the X data series and the selections refer to data series owned by
// the document's data tree. The graph never deletes one. When a series it refers to is destroyed,
// every reference to it is dropped at once, so none can dangle.
//
// Plot indices are signed 16-bit; an index outside the list gives a null series, an empty entry or
// no change. Everything runs on the UI thread.
class CGraphViewBase {
public:
    // The widest plot list a 16-bit plot index can address.
    static constexpr std::size_t kMaxPlots = 32767;

    explicit CGraphViewBase(IGraphHost& host);
    virtual ~CGraphViewBase();
    CGraphViewBase(const CGraphViewBase&) = delete;
    CGraphViewBase& operator=(const CGraphViewBase&) = delete;

    // Life cycle ---------------------------------------------------------------------------------
    void SetDocument(IGraphHost& host);
    // The default state; the constructor runs it too.
    void InitState();
    // An empty graph on the time axis for a new experiment (a new run, a shown saved graph,
    // cleared data, an import). GraphChangeLevel becomes 4.
    void ResetGraph();
    // The pane's first update: nothing may be drawn from the off-screen picture until a full paint.
    void OnInitialUpdate() { m_pictureComplete = 0; }

    // Plot list ----------------------------------------------------------------------------------
    // Appends a plot of set with the set's own line settings, marks the set shown and gives its
    // data-tree item the plotted image; GraphChangeLevel rises to at least 3. Returns a copy of the
    // entry. A null set, or a list already kMaxPlots long, adds nothing and returns an empty entry.
    CPlotLine AddPlot(CDataSet* set);
    // The same with the given line settings; the data series they name is the set shown.
    CPlotLine AddPlotWithSettings(CPlotLine entry);
    // Appends a plot of newSet with the line settings of model's plot (newSet's own when model has
    // no plot), pointing the settings back at newSet. Leaves the data-tree image alone.
    CPlotLine AddPlotLike(CDataSet* newSet, const CDataSet* model);
    // Takes every plot of set off the graph and clears its shown flag; both cursors go when cursor 1
    // was on set. GraphChangeLevel rises to at least 3.
    void RemovePlot(CDataSet* set);
    // Takes every plot off the graph, last first; both cursors go. Leaves GraphChangeLevel alone.
    void RemoveAllPlots();

    [[nodiscard]] std::int16_t GetPlotCount() const { return static_cast<std::int16_t>(m_plots.size()); }
    // Entries whose data series is marked shown.
    [[nodiscard]] std::int32_t GetShownPlotCount() const;
    // The data series of plot i; null when i < 0 or i >= count.
    [[nodiscard]] CDataSet* GetPlotDataSet(std::int16_t i) const;
    // A copy of entry i; an entry with no owner and default settings when i is out of range.
    [[nodiscard]] CPlotLine GetPlot(std::int16_t i) const;
    // Replaces entry i, owner and settings; nothing when i is out of range.
    void SetPlot(CPlotLine entry, std::int16_t i);
    // A copy of the first entry whose owner is set; an entry with a null owner when there is none.
    [[nodiscard]] CPlotLine FindPlot(const CDataSet* set) const;
    // As FindPlot, and the entry's index in *index: 0 with a null owner when there is none, so
    // callers test the owner, not the index. index may be null.
    CPlotLine FindPlotIndex(const CDataSet* set, std::int32_t* index) const;
    // Whether the set's own shown flag is set (AddPlot sets it, RemovePlot clears it).
    [[nodiscard]] bool IsPlotShown(const CDataSet* set) const;
    // The data series of the first entry, in index order, whose set is shown; null when none.
    [[nodiscard]] CDataSet* GetFirstShownPlot() const;
    // Among shown sets the one with the most samples; of equal lengths the higher index wins; null
    // when no shown set has a sample.
    [[nodiscard]] CDataSet* GetLongestShownPlot() const;

    // Axes ---------------------------------------------------------------------------------------
    // index -1: the X autoscale flag, and the X range with its ends put in order. index >= 0: when
    // the plot exists and a < b, its Y range and Y autoscale flag. A range with an end that is not
    // finite changes nothing. GraphChangeLevel rises to at least 2 either way.
    void SetAxisRange(std::int16_t index, float a, float b, std::int32_t autoScale);
    // set non-null: set becomes the X axis (mode DataSeries), carries the X-axis mark and leaves the
    // plot list. Null with keep 0: back to the time axis; the old X series loses its mark. Null
    // with keep non-zero: nothing.
    void SetXAxisDataSet(CDataSet* set, std::int32_t keep);
    [[nodiscard]] CDataSet* GetXDataSet() const { return m_pXDataSet; }
    // Rebuilds the X-axis title that the document keeps: the X series' name and unit, the time
    // title with its unit suffix, or "Samples".
    void UpdateXAxisTitle();
    // "(s)", "(ms)", "(mm:ss)" ... for a time-unit code; empty for a code without a suffix.
    [[nodiscard]] static std::string GetTimeUnitSuffix(std::int16_t timeUnit);
    // The text of an X value (mode 1: the time of sample `from`) or of the time between samples
    // `from` and `to` (mode 2), as the document's X axis shows time; see XValueText.h.
    [[nodiscard]] std::string FormatXValue(const CDateTimeValue& start, const RateDescriptor& rd, float value,
                                           std::int32_t suppress, std::int16_t mode, float from,
                                           float to) const;
    [[nodiscard]] static float RangeWidth(float a, float b);
    // Pixels kept free right of the plot area.
    [[nodiscard]] static std::int16_t GetRightMargin() { return 5; }

    // Redraw requests ----------------------------------------------------------------------------
    // Asks for a repaint. Dropped while the window is hidden; a pending ModeChange is never
    // replaced; CursorsOnly without a complete picture becomes Full.
    void Redraw(RedrawReason reason);
    void RedrawSelection() { Redraw(RedrawReason::Selection); }
    void RedrawAxisDrag() { Redraw(RedrawReason::AxisDragX); }
    void RedrawCursors() { Redraw(RedrawReason::CursorsOnly); }
    // Takes in new samples on the live refresh: autoscales the axes that are due, then draws the new
    // samples or asks for a full redraw.
    void RefreshForNewData();
    // Re-reads both cursors' Y values from their series at their sample indexes.
    void UpdateCursorValues();
    // Playback has reached sample; the views refresh when due.
    void SetPlaybackPosition(std::int32_t sample);

    // Pixel/value mapping over m_plotRect (see PixelMapping.h) --------------------------------------
    [[nodiscard]] float PixelToValueX(std::int32_t px, float min, float max) const;
    [[nodiscard]] float PixelToValueY(std::int32_t py, float min, float max) const;
    [[nodiscard]] std::int32_t ValueToPixelX(float v, float min, float max) const;
    [[nodiscard]] std::int32_t ValueToPixelY(float v, float min, float max) const;

    // Autoscale ----------------------------------------------------------------------------------
    // Fit one plot's Y range over its values first .. end - 1 (end 0: all), and the X range (live 1
    // while a run records or playback runs). Virtual so that the refresh's choice of what to fit can
    // be observed apart from the fitting.
    virtual void AutoScalePlot(std::int16_t plot, std::int32_t first, std::int32_t end, std::int32_t alone,
                               std::int32_t force);
    virtual void AutoScaleX(std::int32_t live);
    // Fits every shown plot whose series has its autoscale flag set (without force), and X when
    // m_xAutoScale is set; a full redraw is due afterwards.
    void AutoScale(std::int32_t live);
    // The Autoscale command: every shown plot whatever its autoscale flag, then X, whose autoscale
    // comes on unless live.
    void AutoScaleAll(std::int32_t live);
    // The X window of a new run: no cursors, both autoscales pending, X range 0..10 (neither the X
    // autoscale flag nor GraphChangeLevel changes), and the X-axis title rebuilt.
    void ResetXRange();
    // Makes plotIndex, the plot of set, the selected plot whose Y axis is drawn.
    void SelectPlot(CDataSet* set, std::int32_t plotIndex);

    // Tools, zoom and axis drag (see GraphTools.h) -----------------------------------------------
    // Switches the tool (GraphTool) or runs an action (zoom in, zoom out, autoscale); the cursor
    // tools place or remove the cursors. Values 8, 9 and those outside 1..10 change nothing.
    // Returns 1.
    std::int32_t SetTool(std::int32_t tool, std::int32_t on);
    // m_selectedPlot when (x, y) is in the Y label strip left of the plot area and a plot is
    // selected, kStripX in the X label strip below it, kStripElsewhere anywhere else. Left and top
    // edges belong to a strip, right and bottom edges do not.
    [[nodiscard]] std::int32_t HitTestAxisStrip(std::int32_t x, std::int32_t y) const;
    // The pane's left-button press, stylus move and release, in client pixels. Return 1. The move
    // drops a point equal to the last one passed and does nothing while the pane is hidden.
    virtual std::int32_t HandleLButtonDown(std::int32_t x, std::int32_t y);
    virtual std::int32_t HandleLButtonUp(std::int32_t x, std::int32_t y);
    virtual std::int32_t HandleMouseMove(std::int32_t x, std::int32_t y);
    void OnLButtonDownGraph(std::int32_t x, std::int32_t y);
    void OnMouseMoveGraph(std::int32_t x, std::int32_t y);
    void OnLButtonUpGraph(std::int32_t x, std::int32_t y);
    // Stretches the grabbed axis (strip: a plot index or kStripX) by the stylus's distance from the
    // plot area's left or top edge against the press's.
    void DragAxis(std::int32_t strip, std::int32_t x, std::int32_t y);
    // Stretches plot's Y range (kStripX: the X range) by the ratios, with its dependents' plots.
    void DragAxisPlot(std::int16_t plot, float rx, float ry);
    // Moves the free corner of the zoom box's rubber band.
    void UpdateRubberBand(std::int32_t x, std::int32_t y);
    // Zooms to the rubber band: X when it spans one X unit, each shown plot's Y.
    void ZoomToBox();
    // Halves the ranges about their middles, or centres them on cursor 1, or spans the two cursors.
    void ZoomIn();
    // Doubles the ranges about their middles; with cursor 1 on, autoscales instead.
    void ZoomOut();

    // Cursors and crop (see GraphCursors.h, GraphCrop.h) -------------------------------------------
    // place 1: cursor 1 on the first shown plot, in the middle of the visible range. place 0 with
    // a point: cursor 1 on the plot nearest to the tap, snapped to a sample. place 0 without one:
    // cursor 1 off.
    void PlaceCursor1(std::int32_t place, const PixelPoint* at);
    // remove set, or cursor 1 off: cursor 2 off. Otherwise cursor 2 on cursor 1's series, at the
    // kept spacing from cursor 1 or in the middle of the visible range right of it.
    void PlaceCursor2(std::int32_t remove);
    // The shown plot whose value at the tapped X lies nearest to the tap vertically, and the
    // sample found there in *index (may be null); null without a current run or a shown plot.
    [[nodiscard]] CDataSet* FindPlotAtPoint(PixelPoint at, std::int32_t* index) const;
    // Moves the grabbed cursor to the sample under the stylus.
    void DragCursor(std::int32_t x, std::int32_t y);
    // Moves cursor 2 (cursor 1 when cursor 2 is off) one sample back (1) or forward (2). 0 when it
    // stands at the edge of the visible X range and stays there, else 1.
    std::int32_t StepCursor(std::int32_t direction);
    // Copies the samples between the cursors of every plotted series into new series of the
    // folder "Cropped data", which the graph then shows instead.
    void Crop();
    // Playback of the video on or off; the drawing then stops at m_playbackLimit.
    void SetPlaybackMode(std::int32_t on);
    // Keeps each cursor on a sample its series still has: an index beyond a shrunk series moves to
    // its last sample, and a cursor on a series without samples goes (cursor 1 takes cursor 2).
    void KeepCursorsOnSamples();
    // Whether a run records or the video plays back: cursor repaints then redraw the whole graph.
    [[nodiscard]] bool IsLive() const;
    // Whether (x, y) lies in the plot area (left and top edges inside, right and bottom outside).
    [[nodiscard]] bool IsInPlotArea(std::int32_t x, std::int32_t y) const;

    // Layout -------------------------------------------------------------------------------------
    // The width of the Y label strip left of the plot area: room for the selected plot's labels, or
    // for the label "10" without a shown selected plot; in the pane's screen font.
    [[nodiscard]] std::int16_t GetYLabelStripWidth() const { return MeasureYLabelStrip(); }
    [[nodiscard]] std::int16_t MeasureYLabelStrip() const;
    // Shrinks m_plotRect, which holds the drawing rectangle, to the plot area: room below for three
    // lines of text, left for the Y labels, right for the margin, above for the title and, when
    // printing, the legend; line heights from `metrics`.
    void ComputePlotRect(const ITextMetrics& metrics, bool printing);
    // The font the pane draws with on screen. Without a window, 7 pixels a character and 16 a line.
    [[nodiscard]] virtual const ITextMetrics& ScreenTextMetrics() const;
    // The height of the manual curve-fit panel below the graph while the fit is on.
    [[nodiscard]] virtual std::int32_t FitPanelHeight() const { return 0; }

    // Export ---------------------------------------------------------------------------------------
    // "Export CSV file": nothing while a run is on. Otherwise the host's ExportCsv of the X data
    // series (when the X axis is one; the file then has no time column) and then every plotted
    // series in plot order, each given its plot's decimals and exponent form first, so that the
    // file shows the numbers as the graph does.
    void ExportGraphCsv();

    // Window -------------------------------------------------------------------------------------
    [[nodiscard]] virtual bool IsVisible() const = 0;
    // Shows the busy icon in the middle of the plot area at once, over whatever is drawn there:
    // the logger waits for its trigger. Nothing without a window.
    virtual void DrawBusyIcon() {}

    [[nodiscard]] IGraphHost& Host() const { return *m_pHost; }

    // The private series that gives an empty graph its Y axis and the X axis its time base when no
    // run is current. It never enters the data tree.
    [[nodiscard]] CDataSeries& GetTimeBase() const { return *m_pTimeBase; }

    // The pane's state, read and written by the other graph operations and by the document. The
    // values here are the default state.
    XAxisMode m_xAxisMode = XAxisMode::Time;
    PlotRect m_plotRect{};                // laid out by the drawing
    std::int32_t m_yAutoScalePending = 1; // a drawn sample fell outside a Y range
    std::int32_t m_xAutoScalePending = 1; // the same for the X range
    std::int32_t m_tool = 0;
    std::int32_t m_xLineShown = 1;
    float m_xMin = 0.0f; // X range in X units (sample numbers on a time axis)
    float m_xMax = 10.0f;
    float m_dragXMin = 0.0f; // X range at a press on the X label strip, and its running maximum
    float m_dragXMax = 0.0f;
    std::int32_t m_xAutoScale = 1;   // the refresh may fit the X range; a new graph starts with it on
    std::uint32_t m_xAxisColour = 0; // 0x00BBGGRR, the program's axis colour black
    PixelPoint m_anchor{};
    PixelPoint m_dragPoint{};
    std::int32_t m_dragStrip = -2; // label strip grabbed: a plot index, -1 the X strip, -2 none
    PlotRect m_bandRect{};
    PlotRect m_prevBandRect{};
    std::int32_t m_bandActive = 0;
    std::int32_t m_cursorLayerShown = 1;
    std::int32_t m_annotationLayerShown = 1;
    CDataSet* m_pCursor1Set = nullptr; // null: cursor off; cursor 2 is only ever on cursor 1's series
    CDataSet* m_pCursor2Set = nullptr;
    PixelPoint m_cursor1Pos{};
    float m_cursor1X = 0.0f;
    float m_cursor1Y = 0.0f;
    PixelPoint m_cursor2Pos{};
    float m_cursor2X = 0.0f;
    float m_cursor2Y = 0.0f;
    std::int16_t m_cursorDrag = 0;
    std::int16_t m_cursorDragWhich = 0;
    std::int32_t m_cursor1Index = -1; // -1: none
    std::int32_t m_cursor2Index = -1;
    std::int32_t m_cursorSpacing = 0;
    std::int32_t m_playbackMode = 0;
    std::string m_title;
    PixelPoint m_lastMouse{};
    std::int32_t m_playbackLimit = -1; // last sample drawn during playback; -1 no limit
    std::int32_t m_pictureComplete = 0;
    std::int32_t m_lastDrawnSample = -1; // -1: a full redraw is due
    CDataSet* m_pSelectedSet = nullptr;  // the selected plot's series, whose Y axis is drawn
    std::int32_t m_selectedPlot = -1;
    std::string m_fitText;
    std::int32_t m_fitTextShown = 0;
    RedrawReason m_redrawReason = RedrawReason::Full; // the pending request
    std::int32_t m_selAnnotation = -1;
    std::int32_t m_annotationDrag = 0;
    CDataSet* m_pSelAnnotationSet = nullptr;
    std::int32_t m_annotationHover = 0;
    std::int32_t m_annotationsShown = 1;
    CSavedGraph* m_pShownSavedGraph = nullptr;
    std::int32_t m_predictMode = 0;
    std::int32_t m_predictErase = 0;
    std::int32_t m_predictionCount = 0; // at most 7
    std::int32_t m_predictAdd = 0;
    PlotRect m_printRect{};
    std::int32_t m_manualFitOn = 0;
    std::int32_t m_fitKind = 0;
    double m_fitRanges[6] = {}; // lower ends of coefficients A, B, C, then their upper ends
    double m_fitCoefficients[3] = {};
    CDataSeries* m_pManualFitSet = nullptr;

protected:
    // Invalidates the whole client area, so that the next paint handles m_redrawReason.
    virtual void InvalidateWindow() = 0;
    // Draws the samples added since the last paint straight into the window.
    virtual void DrawNewSamples() {}

private:
    void RaiseGraphChangeLevel(std::int32_t level);
    // Gives the series' data-tree item the image of a plotted series.
    void ShowPlottedImage(const CDataSet& set);
    // Fits the Y range of every shown plot whose series has its autoscale flag set.
    void AutoScaleFlaggedPlots();
    void RemoveCursors();
    CPlotLine AppendPlot(CDataSet& set, CPlotLine entry);
    void SelectedPlotMayHaveMoved();
    void ForgetXDataSet();
    void DataSetDestroyed(const CDataSet& set);

    IGraphHost* m_pHost;
    CDataSetTracker::Subscription m_destroyedSets;
    std::vector<CPlotLine> m_plots;
    CDataSet* m_pXDataSet = nullptr;
    std::unique_ptr<CDataSeries> m_pTimeBase;
    std::unique_ptr<CGraphAutoscaler> m_autoscaler;
};
