#pragma once

class CDataNode;
class CDataSetTracker;

// What the data-tree pane needs of the document: the commands of its buttons and menus, which run
// on the node of the selected item, and the tracker that tells it which nodes go. The document
// implements it; tests use a fake. Every call is made on the UI thread.
class IDataTreeHost {
public:
    virtual ~IDataTreeHost() = default;

    // "Show": a saved graph goes onto the graph as it was saved; a run folder replaces what the
    // graph and the table show by its data series; a data series not shown joins them. Nothing
    // while the document's commands are disabled.
    virtual void ShowTreeNode(CDataNode* node) = 0;
    // "Hide": the node's data series leave the graph and the table; the saved graph that the graph
    // shows leaves the graph. Nothing while the document's commands are disabled.
    virtual void HideTreeNode(CDataNode* node) = 0;
    // The check mark of "Display On Graph": a data series that is shown, or the saved graph that
    // the graph shows.
    [[nodiscard]] virtual bool IsTreeNodeDisplayed(const CDataNode* node) const = 0;
    // Whether "Delete Data" may remove the node: not for the folders the document keeps for good
    // ("Graphs", "Edited data", "Manual curve fit" and the computed-data folder).
    [[nodiscard]] virtual bool CanDeleteTreeNode(const CDataNode* node) const = 0;
    // "Delete Data": asks "Are you sure?", refuses data that a saved graph shows, takes the node off
    // the graph and the table and deletes it with everything under it (a run folder left empty
    // goes too).
    virtual void DeleteTreeNode(CDataNode* node) = 0;

    // Makes the document's "Graphs" folder, and its "Edited data" folder, unless it has one.
    virtual void CreateGraphsFolder() = 0;
    virtual void CreateEditedDataFolder() = 0;
    // Shows a run's data series, or one data series that is not shown, on the graph and in the
    // table (no saved graphs).
    virtual void ShowNode(CDataNode* node) = 0;
    // Sets the document's data-changed flag (a new child item).
    virtual void SetDataChanged() = 0;
    // Reports the destruction of every node of the data tree that the pane may show.
    [[nodiscard]] virtual CDataSetTracker& GetDataSetTracker() = 0;
};
