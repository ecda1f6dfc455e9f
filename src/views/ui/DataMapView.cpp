/*
 * Keeps a Qt tree of data nodes and passes the user's show, hide and delete commands to the
 * document. Each item stores its handle, its node's address and its image number, while m_items
 * leads from a handle back to the item; the two must change together, so an item is forgotten
 * before it is deleted. Callers insert an item first and attach its node afterwards with
 * SetItemData. When a node is destroyed, the tracker's callback removes the items that hold it.
 * The buttons follow the node of the selected item through SelectionChanged.
 */
#include "views/ui/DataMapView.h"

#include "data/DataNode.h"
#include "data/DataSet.h"
#include "views/DataTreeHost.h"
#include "views/ui/DataMapIcons.h"

#include <QAction>
#include <QEvent>
#include <QGestureEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTapAndHoldGesture>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

// Roles of column 0 under which an item keeps its node's address, its handle and its image number.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kHandleRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kMenuOffset = 10; // the menu opens this far right of the item's left edge

QIcon IconOf(std::int32_t image) {
    const QVector<QIcon>& icons = DataMapIcons();
    // A number outside the list gives an empty icon instead of an index past the vector's end.
    return image >= 0 && image < icons.size() ? icons[image] : QIcon();
}

// Opens the item menu on a long press of the tree.
class TapAndHoldFilter final : public QObject {
public:
    TapAndHoldFilter(QObject* parent, std::function<void(const QPoint&)> open)
        : QObject(parent), m_open(std::move(open)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Gesture) {
            return QObject::eventFilter(watched, event);
        }
        auto* gestures = static_cast<QGestureEvent*>(event);
        // gesture() returns null when the event carries no tap-and-hold, and a hold still in
        // progress is not yet Finished; neither opens a menu.
        if (auto* hold = static_cast<QTapAndHoldGesture*>(gestures->gesture(Qt::TapAndHoldGesture));
            hold != nullptr && hold->state() == Qt::GestureFinished) {
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                // OpenItemMenu expects viewport coordinates, as itemAt does, so the global
                // position is mapped first.
                m_open(widget->mapFromGlobal(hold->position().toPoint()));
            }
        }
        // Gesture events end here, including those that open nothing.
        return true;
    }

private:
    std::function<void(const QPoint&)> m_open;
};

} // namespace

// Only the document's address is kept, so the document has to stay alive for as long as the pane
// can call it.
CDataMapView::CDataMapView(IDataTreeHost& document, QWidget* parent) : QWidget(parent), m_pDocument(&document) {
    setObjectName(QStringLiteral("dataMapView"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The viewport is the widget that receives the tree's input, so both the grab and the filter
    // go on it and not on the tree.
    m_tree->viewport()->grabGesture(Qt::TapAndHoldGesture);
    m_tree->viewport()->installEventFilter(
        new TapAndHoldFilter(this, [this](const QPoint& position) { OpenItemMenu(position); }));

    m_btnShow = new QPushButton(QStringLiteral("Show"), this);
    m_btnShow->setObjectName(QStringLiteral("show"));
    m_btnHide = new QPushButton(QStringLiteral("Hide"), this);
    m_btnHide->setObjectName(QStringLiteral("hide"));
    for (QPushButton* button : {m_btnShow, m_btnHide}) {
        button->setFixedSize(65, 24);
        // A new tree has no selection; SelectionChanged enables the buttons once an item with a
        // node is selected.
        button->setEnabled(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnShow);
    buttons->addStretch(1);
    buttons->addWidget(m_btnHide);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);

    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { OpenItemMenu(position); });
    connect(m_btnShow, &QPushButton::clicked, this, [this] { OnShow(); });
    connect(m_btnHide, &QPushButton::clicked, this, [this] { OnHide(); });

    // Subscribed last, when the tree that NodeDestroyed walks exists.
    m_destroyedNodes =
        document.GetDataSetTracker().Subscribe([this](const CDataSet& gone) { NodeDestroyed(gone); });
}

CDataMapView::~CDataMapView() {
    // Ends the callbacks first, so that a node destroyed from here on does not reach a pane being
    // taken down.
    m_destroyedNodes.Reset();
    // The tree's signals would reach this pane's members while the QWidget part deletes it.
    QObject::disconnect(m_tree, nullptr, this, nullptr);
}

// --- Items -----------------------------------------------------------------------------------

QTreeWidgetItem* CDataMapView::Item(DataMapItem item) const {
    // An unknown or stale handle gives null, and the methods that take a handle rely on this to
    // leave the tree alone.
    const auto found = m_items.find(static_cast<std::uintptr_t>(item));
    return found == m_items.end() ? nullptr : found->second;
}

DataMapItem CDataMapView::Handle(const QTreeWidgetItem* item) const {
    return item == nullptr ? kNoDataMapItem
                           : static_cast<DataMapItem>(item->data(0, kHandleRole).toULongLong());
}

CDataNode* CDataMapView::NodeOf(const QTreeWidgetItem* item) {
    // An item that was given no node has no value under this role, which reads as 0 and so as
    // null.
    return item == nullptr ? nullptr
                           : reinterpret_cast<CDataNode*>(item->data(0, kNodeRole).value<quintptr>());
}

DataMapItem CDataMapView::Register(QTreeWidgetItem* item, const std::string& text, std::int32_t image) {
    // The counter only goes up: if item 1 is deleted, the next item still gets 2, so an old handle
    // cannot come to mean a new item.
    const std::uintptr_t handle = m_nextHandle++;
    item->setText(0, QString::fromStdString(text));
    item->setIcon(0, IconOf(image));
    item->setData(0, kImageRole, image);
    item->setData(0, kHandleRole, QVariant::fromValue(static_cast<qulonglong>(handle)));
    m_items.emplace(handle, item);
    return static_cast<DataMapItem>(handle);
}

// Leaves the document's data-changed flag alone, unlike InsertChildItem.
DataMapItem CDataMapView::InsertRootItem(const std::string& text, std::int32_t image) {
    return Register(new QTreeWidgetItem(m_tree), text, image);
}

DataMapItem CDataMapView::InsertChildItem(DataMapItem parent, const std::string& text, std::int32_t image) {
    QTreeWidgetItem* under = Item(parent);
    // The parent passed to the constructor appends the item and owns it; m_items only points at
    // it.
    auto* item = under != nullptr ? new QTreeWidgetItem(under) : new QTreeWidgetItem(m_tree);
    const DataMapItem handle = Register(item, text, image);
    m_pDocument->SetDataChanged();
    return handle;
}

void CDataMapView::SetItemData(DataMapItem item, CDataNode* node) {
    if (QTreeWidgetItem* entry = Item(item)) {
        entry->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
        // The item may already be selected, and giving it a node changes what the buttons allow
        // without any selection signal.
        SelectionChanged();
    }
}

CDataNode* CDataMapView::GetItemData(DataMapItem item) const {
    return NodeOf(Item(item));
}

std::int32_t CDataMapView::GetItemImage(DataMapItem item) const {
    const QTreeWidgetItem* entry = Item(item);
    return entry == nullptr ? -1 : entry->data(0, kImageRole).toInt();
}

QTreeWidgetItem* CDataMapView::FirstItem() const {
    return m_tree->topLevelItemCount() > 0 ? m_tree->topLevelItem(0) : nullptr;
}

// With A holding A1 and A2, followed by B: A gives A1, A1 gives A2, A2 climbs to A and gives B,
// and B gives null. The item must not be null.
QTreeWidgetItem* CDataMapView::NextItem(QTreeWidgetItem* item) const {
    if (item->childCount() > 0) {
        return item->child(0);
    }
    for (QTreeWidgetItem* at = item; at != nullptr; at = at->parent()) {
        // A top-level item has no parent, so its siblings are counted and fetched through the tree
        // itself.
        QTreeWidgetItem* parent = at->parent();
        const int index = parent != nullptr ? parent->indexOfChild(at) : m_tree->indexOfTopLevelItem(at);
        const int siblings = parent != nullptr ? parent->childCount() : m_tree->topLevelItemCount();
        if (index + 1 < siblings) {
            return parent != nullptr ? parent->child(index + 1) : m_tree->topLevelItem(index + 1);
        }
    }
    return nullptr;
}

DataMapItem CDataMapView::FindDataItem(const CDataNode* node) const {
    // NodeOf also returns null for items without a node, so a search for null would otherwise
    // match the first of those.
    if (node == nullptr) {
        return kNoDataMapItem;
    }
    for (QTreeWidgetItem* item = FirstItem(); item != nullptr; item = NextItem(item)) {
        if (NodeOf(item) == node) {
            return Handle(item);
        }
    }
    return kNoDataMapItem;
}

CDataNode* CDataMapView::FindNodeByName(const std::string& name) const {
    for (QTreeWidgetItem* item = FirstItem(); item != nullptr; item = NextItem(item)) {
        if (CDataNode* node = NodeOf(item); node != nullptr && node->m_name == name) {
            return node;
        }
    }
    return nullptr;
}

void CDataMapView::SetItemImage(DataMapItem item, std::int32_t image) {
    if (QTreeWidgetItem* entry = Item(item)) {
        entry->setIcon(0, IconOf(image));
        // The number is stored beside the icon because GetItemImage cannot get it back from the
        // icon.
        entry->setData(0, kImageRole, image);
    }
}

void CDataMapView::ExpandItem(DataMapItem item) {
    if (QTreeWidgetItem* entry = Item(item)) {
        entry->setExpanded(true);
    }
}

// Drops the handles of the item and of everything under it. It reads them from the live items, so
// it has to run before the delete, which takes the children along.
void CDataMapView::Forget(QTreeWidgetItem* item) {
    m_items.erase(static_cast<std::uintptr_t>(Handle(item)));
    for (int i = 0; i < item->childCount(); ++i) {
        Forget(item->child(i));
    }
}

void CDataMapView::DeleteItem(DataMapItem item) {
    if (QTreeWidgetItem* entry = Item(item)) {
        Forget(entry);
        delete entry;
        // The selected item may have been among those deleted.
        SelectionChanged();
    }
}

void CDataMapView::CollapseAll() {
    for (QTreeWidgetItem* item = FirstItem(); item != nullptr; item = NextItem(item)) {
        item->setExpanded(false);
    }
}

void CDataMapView::ClearTree() {
    // The tree deletes the items, and the map is emptied right after so that no handle leads to a
    // deleted one. m_nextHandle is not reset, which keeps handles from before the clearing
    // invalid.
    m_tree->clear();
    m_items.clear();
    m_btnShow->setEnabled(false);
    m_btnHide->setEnabled(false);
}

void CDataMapView::NodeDestroyed(const CDataNode& gone) {
    // Only the address is compared: the node is in its destructor. One item at a time, since an
    // item's deletion takes the items under it along.
    for (;;) {
        // Each round starts again at the first item and the loop ends when a full walk finds no
        // match, so a node held by several items loses them all.
        QTreeWidgetItem* item = FirstItem();
        while (item != nullptr && NodeOf(item) != &gone) {
            item = NextItem(item);
        }
        if (item == nullptr) {
            return;
        }
        Forget(item);
        delete item;
        // This only tests the selected node's address for null, so it reads nothing from the node
        // being destroyed.
        SelectionChanged();
    }
}

// --- Folders and showing --------------------------------------------------------------------

void CDataMapView::CreateGraphsFolder() {
    m_pDocument->CreateGraphsFolder();
}

void CDataMapView::CreateEditedDataFolder() {
    m_pDocument->CreateEditedDataFolder();
}

void CDataMapView::ShowNode(CDataNode* node) {
    m_pDocument->ShowNode(node);
}

// --- Selection, buttons and menus ------------------------------------------------------------

CDataNode* CDataMapView::GetSelectedNode() const {
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // A selected item without a node counts as no selection. Single selection mode means the list
    // holds at most one item.
    return selected.isEmpty() ? nullptr : NodeOf(selected.front());
}

void CDataMapView::SelectItem(DataMapItem item) {
    if (QTreeWidgetItem* entry = Item(item)) {
        // In single selection mode, making the item current also selects it.
        m_tree->setCurrentItem(entry);
    } else {
        m_tree->clearSelection();
    }
}

void CDataMapView::SelectionChanged() {
    const bool selected = GetSelectedNode() != nullptr;
    m_btnShow->setEnabled(selected);
    m_btnHide->setEnabled(selected);
}

void CDataMapView::OnShow() {
    if (CDataNode* node = GetSelectedNode()) {
        m_pDocument->ShowTreeNode(node);
    }
}

void CDataMapView::OnHide() {
    if (CDataNode* node = GetSelectedNode()) {
        m_pDocument->HideTreeNode(node);
    }
}

void CDataMapView::DisplayOnGraph(CDataNode* node) {
    // The document is asked for the state because a checkable action has already flipped its own
    // check mark by the time it is triggered.
    if (m_pDocument->IsTreeNodeDisplayed(node)) {
        m_pDocument->HideTreeNode(node);
    } else {
        m_pDocument->ShowTreeNode(node);
    }
}

std::unique_ptr<QMenu> CDataMapView::MakeItemMenu(CDataNode* node) {
    const DataMapItem item = FindDataItem(node);
    // FindDataItem compares addresses only, so a pointer that no item holds ends here before
    // anything is read through it.
    if (node == nullptr || item == kNoDataMapItem) {
        return nullptr;
    }
    // The actions find the node again through its item: the menu's own event loop may run a
    // command that deletes it.
    const auto whenStillThere = [this, item](auto command) {
        return [this, item, command] {
            if (CDataNode* still = GetItemData(item)) {
                command(still);
            }
        };
    };
    auto menu = std::make_unique<QMenu>(this);
    const bool folder = node->GetType() == kNodeDataSet;
    menu->setTitle(folder ? QStringLiteral("Data") : QStringLiteral("data"));
    if (!folder) {
        QAction* display = menu->addAction(QStringLiteral("Display On Graph"));
        display->setCheckable(true);
        // setChecked does not emit triggered, so setting the first check mark shows or hides
        // nothing.
        display->setChecked(m_pDocument->IsTreeNodeDisplayed(node));
        connect(display, &QAction::triggered, this,
                whenStillThere([this](CDataNode* shown) { DisplayOnGraph(shown); }));
    }
    QAction* remove = menu->addAction(QStringLiteral("Delete Data"));
    remove->setEnabled(m_pDocument->CanDeleteTreeNode(node));
    connect(remove, &QAction::triggered, this,
            whenStillThere([this](CDataNode* doomed) { m_pDocument->DeleteTreeNode(doomed); }));
    return menu;
}

void CDataMapView::OpenItemMenu(const QPoint& position) {
    // A hit selects the item under the position. A miss keeps the earlier selection, and the menu
    // then opens for that item.
    if (QTreeWidgetItem* hit = m_tree->itemAt(position)) {
        m_tree->setCurrentItem(hit);
    }
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    const QRect rect = m_tree->visualItemRect(selected.front());
    // An item without a node yields no menu. The pointer deletes the menu once exec has returned.
    if (std::unique_ptr<QMenu> menu = MakeItemMenu(NodeOf(selected.front()))) {
        // An item whose rectangle starts at x = 20 gets its menu at x = 30, level with its bottom
        // edge.
        menu->exec(m_tree->viewport()->mapToGlobal(QPoint(rect.left() + kMenuOffset, rect.bottom())));
    }
}
