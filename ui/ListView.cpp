/*
 * Presents a QTreeWidget as a flat list view. Each TListItem owns one QTreeWidgetItem: its caption
 * is in column 0 and its sub-items, kept by SubItemStrings, are in the columns after it.
 * TListItems keeps a vector in the same order as the tree's top-level rows. TListColumns turns
 * column changes into header labels and widths through ColumnsChanged and ApplyColumnWidths. The
 * selection is the view's selected_ pointer: Qt's selection signal, clicks on empty space and
 * SetSelected all go through ChangeSelection, which mirrors it into Qt with signals blocked and
 * quiet_ raised, then fires OnSelectItem. ClickAt and the related methods send made-up mouse
 * events to the viewport, so they pass through the same hooks as a user's clicks.
 */
#include "ui/ListView.h"

#include "ui/Application.h"
#include "ui/detail/Hooks.h"
#include "ui/detail/Qt.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>

using namespace lmrui;

// The sub-items of one row; every change shows in the row's columns.
class SubItemStrings : public TStrings {
public:
    explicit SubItemStrings(TListItem* item) : item_(item) {}
    int Count() const override { return static_cast<int>(texts_.size()); }
    std::string Strings(int index) const override {
        CheckIndex(index, Count());
        return texts_[static_cast<size_t>(index)];
    }
    void SetStrings(int index, const std::string& text) override {
        CheckIndex(index, Count());
        texts_[static_cast<size_t>(index)] = text;
        Show();
    }
    void Insert(int index, const std::string& text) override {
        // An index equal to Count appends; any other index outside the list raises before anything
        // changes.
        if (index < 0 || index > Count()) IndexError(index);
        texts_.insert(texts_.begin() + index, text);
        Show();
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        texts_.erase(texts_.begin() + index);
        Show();
    }
    void Clear() override {
        texts_.clear();
        Show();
    }
    void Show() {
        // Without a widget item there is no row to write into.
        QTreeWidgetItem* q = item_->item_;
        if (!q) return;
        const int n = static_cast<int>(texts_.size());
        // Sub-item i goes to column i + 1, because column 0 holds the caption.
        for (int i = 0; i < n; ++i)
            q->setText(i + 1, Q(texts_[static_cast<size_t>(i)]));
        // Columns past the last sub-item are blanked, so a deleted sub-item leaves no old text
        // behind. With 3 columns and 1 sub-item, column 1 gets the sub-item and column 2 is
        // cleared.
        for (int i = n + 1; i < q->columnCount(); ++i)
            q->setText(i, QString());
    }

private:
    TListItem* item_;
    std::vector<std::string> texts_;
};

// --- TListItem -------------------------------------------------------------------

TListItem::TListItem(TListView* owner, QTreeWidgetItem* item)
    : owner_(owner), item_(item), subItems_(std::make_unique<SubItemStrings>(this)) {}

TListItem::~TListItem() {
    // The item owns its row: deleting the QTreeWidgetItem also takes it out of the tree.
    delete item_;
}

std::string TListItem::Caption() const {
    return S(item_->text(0));
}
void TListItem::SetCaption(const std::string& text) {
    item_->setText(0, Q(text));
}
int TListItem::Index() const {
    // A linear search of the owner's vector, so it costs O(n) per call.
    return owner_->items_->IndexOf(this);
}
bool TListItem::Selected() const {
    // Selection is the view's own pointer, not Qt's selection state.
    return owner_->selected_ == this;
}

void TListItem::SetSelected(bool on) {
    if (on)
        owner_->SetSelected(this);
    else if (owner_->selected_ == this)
        owner_->SetSelected(nullptr);
}

bool TListItem::Checked() const {
    return item_->checkState(0) == Qt::Checked;
}

void TListItem::SetChecked(bool on) {
    // quiet_ is raised around the write, the same counter QtSelectionChanged checks to ignore
    // changes the program makes itself.
    ++owner_->quiet_;
    item_->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    --owner_->quiet_;
}

void TListItem::Delete() {
    // The collection frees this object, so nothing may touch it after this call.
    owner_->items_->Delete(Index());
}

void TListItem::MakeVisible() {
    owner_->tree_->scrollToItem(item_);
}

std::string TListItem::ColumnText(int column) const {
    // Column 0 is the caption and column k is sub-item k - 1. With one sub-item, column 2 gives an
    // empty string.
    if (column == 0) return Caption();
    if (column - 1 < subItems_->Count()) return subItems_->Strings(column - 1);
    return std::string();
}

// --- TListItems ------------------------------------------------------------------

TListItem* TListItems::Item(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<size_t>(index)];
}

TListItem* TListItems::Add() {
    return Insert(Count());
}

TListItem* TListItems::Insert(int index) {
    // Unlike Item, Insert never throws: -5 inserts at the front and 99 at the end.
    index = std::clamp(index, 0, Count());
    auto* q = new QTreeWidgetItem;
    auto* item = new TListItem(owner_, q);
    // The check box is set before the row is inserted, so it shows from the start.
    if (owner_->checkboxes_) q->setCheckState(0, Qt::Unchecked);
    {
        // With signals blocked and quiet_ raised, inserting the row triggers no selection
        // handling.
        const QSignalBlocker block(owner_->tree_);
        ++owner_->quiet_;
        owner_->tree_->insertTopLevelItem(index, q);
        --owner_->quiet_;
    }
    // The vector is updated at the same index as the tree, so both keep the same order.
    items_.insert(items_.begin() + index, item);
    owner_->ItemsChanged();
    return item;
}

void TListItems::Delete(int index) {
    // Item throws on a bad index before anything is removed.
    TListItem* item = Item(index);
    items_.erase(items_.begin() + index);
    // selected_ is cleared before the item is freed, so it never dangles; no OnSelectItem fires
    // for this loss.
    owner_->ItemRemoved(item);
    {
        const QSignalBlocker block(owner_->tree_);
        ++owner_->quiet_;
        delete item;
        --owner_->quiet_;
    }
    owner_->ItemsChanged();
}

void TListItems::Clear() {
    // Clearing an empty list fires no OnChange.
    if (items_.empty()) return;
    // The selection is dropped directly, so no OnSelectItem is fired for it.
    owner_->selected_ = nullptr;
    {
        const QSignalBlocker block(owner_->tree_);
        ++owner_->quiet_;
        for (TListItem* item : items_)
            delete item;
        items_.clear();
        --owner_->quiet_;
    }
    owner_->ItemsChanged();
}

void TListItems::BeginUpdate() {
    // Counted, so nested BeginUpdate calls need as many EndUpdate calls; painting stays off until
    // the outermost one ends.
    ++updating_;
    owner_->tree_->setUpdatesEnabled(false);
}

void TListItems::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (updating_ == 0) return;
    if (--updating_ == 0) {
        owner_->tree_->setUpdatesEnabled(true);
        // ItemsChanged does nothing while updating_ > 0, so a whole batch produces exactly one
        // OnChange, here.
        owner_->ItemsChanged();
    }
}

int TListItems::IndexOf(const TListItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// --- TListColumn(s) --------------------------------------------------------------

void TListColumn::SetCaption(const std::string& text) {
    caption_ = text;
    owner_->ColumnsChanged();
}

int TListColumn::Width() const {
    // A width of 0 or more was set explicitly, and 0 hides the column. A negative width means fit
    // to contents, so the tree's actual width is read; a column outside the collection gives its
    // width_ back.
    if (width_ >= 0) return width_;
    const int i = Index();
    return i >= 0 ? owner_->tree_->columnWidth(i) : width_;
}

void TListColumn::SetWidth(int width) {
    width_ = width;
    owner_->ApplyColumnWidths();
}

void TListColumn::SetAutoSize(bool on) {
    autoSize_ = on;
    owner_->ApplyColumnWidths();
}

int TListColumn::Index() const {
    const auto& v = owner_->columns_->columns_;
    auto it = std::find(v.begin(), v.end(), this);
    // -1 when the column is not in its owner's collection.
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

TListColumns::~TListColumns() {
    // The collection owns its columns and frees them.
    for (TListColumn* c : columns_)
        delete c;
}

TListColumn* TListColumns::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return columns_[static_cast<size_t>(index)];
}

TListColumn* TListColumns::Add() {
    auto* c = new TListColumn(owner_);
    columns_.push_back(c);
    owner_->ColumnsChanged();
    return c;
}

void TListColumns::Delete(int index) {
    TListColumn* c = Items(index);
    columns_.erase(columns_.begin() + index);
    delete c;
    owner_->ColumnsChanged();
}

void TListColumns::Clear() {
    for (TListColumn* c : columns_)
        delete c;
    columns_.clear();
    owner_->ColumnsChanged();
}

// --- TListView -------------------------------------------------------------------

// Grid lines drawn after the cell as the style draws it: a style sheet on
// the items would take their selection's background away and leave its
// light text on white.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The style draws the cell first; the lines then go on its right and bottom edges, so
        // neighbouring cells together form a grid.
        QStyledItemDelegate::paint(p, option, index);
        // save and restore keep the grey pen from carrying over into the next cell's painting.
        p->save();
        p->setPen(QColor(0xd8, 0xd8, 0xd8));
        const QRect r = option.rect;
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }
};

// An event filter on the viewport that turns mouse events into OnClick, OnDblClick and mouse
// moves. It mostly returns false, so Qt still handles the event and updates the selection itself.
class ListViewHooks : public QObject {
public:
    explicit ListViewHooks(TListView* lv) : lv_(lv) {}
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPoint p = me->position().toPoint();
            if (!lv_->tree_->itemAt(p) && lv_->Enabled()) {
                // A click on empty space removes the selection.
                SafeDispatch([&] { lv_->ChangeSelection(nullptr); });
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            // The release that ends a double click is no second click.
            if (afterDouble_) {
                afterDouble_ = false;
                break;
            }
            // Only a left release counts as a click, and it fires on release even when it is over
            // empty space.
            if (me->button() == Qt::LeftButton)
                SafeDispatch([this] {
                    if (lv_->OnClick) lv_->OnClick(lv_);
                });
            break;
        }
        case QEvent::MouseButtonDblClick:
            // Qt sends press, release, double click, release. Flagging here swallows the last
            // release, so one double click gives one OnClick followed by one OnDblClick.
            afterDouble_ = true;
            SafeDispatch([this] {
                if (lv_->OnDblClick) lv_->OnDblClick(lv_);
            });
            break;
        case QEvent::MouseMove:
            DispatchMouseMove(lv_, static_cast<QMouseEvent*>(e));
            break;
        case QEvent::ToolTip:
            // Returning true eats the tooltip event, so no tooltip appears when hints are off or
            // empty.
            if (!lv_->ShowHint() || lv_->Hint().empty()) return true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    TListView* lv_;
    bool afterDouble_ = false;
};

TListView::TListView(TComponent* owner)
    : TWinControl(owner), items_(new TListItems(this)), columns_(new TListColumns(this)) {
    tree_ = new QTreeWidget;
    // With no root decoration the tree draws as a flat list.
    tree_->setRootIsDecorated(false);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setAllColumnsShowFocus(true);
    // One column exists even before any TListColumn, so captions have somewhere to show.
    tree_->setColumnCount(1);
    // Column widths are left to ApplyColumnWidths; stretching the last section would override
    // them.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionsMovable(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetWidget(tree_);
    WatchWidget(tree_);
    SetColor(clWindow);
    tree_->resize(250, 150);
    auto* hooks = new ListViewHooks(this);
    // Parented to the tree, so the filter is freed together with it.
    hooks->setParent(tree_);
    // Mouse events reach the viewport, not the tree itself, so the filter goes there.
    tree_->viewport()->installEventFilter(hooks);
    // Tracking makes moves without a pressed button reach DispatchMouseMove.
    tree_->viewport()->setMouseTracking(true);
    // tree_ is the connection's context, so the connection ends when the widget goes.
    QObject::connect(tree_, &QTreeWidget::itemSelectionChanged, tree_,
                     [this] { QtSelectionChanged(); });
    // vsIcon hides the header until the report style is chosen.
    SetViewStyle(vsIcon);
    SetHideSelection(true);
}

TListView::~TListView() {
    SetDestroying();
    // selected_ is cleared and quiet_ raised without being lowered again, so deleting the rows
    // below triggers no selection handling while the view is being torn down.
    selected_ = nullptr;
    ++quiet_;
    const QSignalBlocker block(tree_);
    for (TListItem* item : items_->items_)
        delete item;
    items_->items_.clear();
}

void TListView::ItemsChanged() {
    // Nothing happens during a BeginUpdate batch or while the view is being destroyed.
    if (items_->updating_ > 0 || Destroying()) return;
    FitColumnsLater();
    SafeNotify(OnChange, this);
}

void TListView::ColumnsChanged() {
    // At least one column, with an empty label. With 0 columns defined the tree still has 1
    // column, so captions stay visible.
    const int n = std::max(1, columns_->Count());
    tree_->setColumnCount(n);
    QStringList labels;
    for (TListColumn* c : columns_->columns_)
        labels << Q(c->caption_);
    if (labels.isEmpty()) labels << QString();
    tree_->setHeaderLabels(labels);
    // The column count may have changed, so each row's sub-items are written again, which also
    // blanks the columns they no longer reach.
    for (TListItem* item : items_->items_)
        static_cast<SubItemStrings&>(item->SubItems()).Show();
    ApplyColumnWidths();
}

void TListView::ApplyColumnWidths() {
    QHeaderView* header = tree_->header();
    for (int i = 0; i < columns_->Count(); ++i) {
        TListColumn* c = columns_->columns_[static_cast<size_t>(i)];
        // A width of 0 hides the column, autoSize stretches it, a positive width is fixed and a
        // negative one fits the contents.
        if (c->width_ == 0) {
            tree_->setColumnHidden(i, true);
            continue;
        }
        tree_->setColumnHidden(i, false);
        if (c->autoSize_) {
            header->setSectionResizeMode(i, QHeaderView::Stretch);
        } else {
            header->setSectionResizeMode(i, QHeaderView::Interactive);
            if (c->width_ > 0)
                tree_->setColumnWidth(i, c->width_);
            else
                tree_->resizeColumnToContents(i);
        }
    }
}

void TListView::FitColumnsLater() {
    // Columns that fit their contents are fitted once the changes are over.
    if (fitPending_) return;
    bool any = false;
    for (TListColumn* c : columns_->columns_)
        any = any || (c->width_ < 0 && !c->autoSize_);
    if (!any) return;
    fitPending_ = true;
    // A zero-delay timer runs the fit once, after control returns to the event loop. fitPending_
    // folds many changes into that one timer, and tree_ as the context stops the fit from running
    // after the tree is gone.
    QTimer::singleShot(0, tree_, [this] {
        fitPending_ = false;
        ApplyColumnWidths();
    });
}

void TListView::ItemRemoved(TListItem* item) {
    if (selected_ == item) selected_ = nullptr;
}

void TListView::ChangeSelection(TListItem* item) {
    if (item == selected_) return;
    TListItem* old = selected_;
    // selected_ is set before the Qt mirror and the events, so handlers already see the new
    // selection.
    selected_ = item;
    {
        const QSignalBlocker block(tree_);
        ++quiet_;
        tree_->clearSelection();
        if (item) {
            tree_->setCurrentItem(item->item_);
            item->item_->setSelected(true);
        }
        --quiet_;
    }
    // The serial lets the code notice a handler that freed the view; if FindControl no longer
    // finds it, the method returns without touching this.
    const std::uint64_t serial = Serial();
    if (old && OnSelectItem) OnSelectItem(this, old, false);
    if (!FindControl(serial)) return;
    // When the deselect handler has moved the selection elsewhere, this item is not announced as
    // selected.
    if (item && selected_ == item && OnSelectItem) OnSelectItem(this, item, true);
}

void TListView::QtSelectionChanged() {
    // Changes the program makes itself, with quiet_ raised, are not taken as the user's.
    if (quiet_) return;
    const auto selected = tree_->selectedItems();
    TListItem* now = nullptr;
    // The first selected Qt item is mapped back by a linear scan of the list; single selection
    // mode leaves at most one.
    if (!selected.isEmpty())
        for (TListItem* item : items_->items_)
            if (item->item_ == selected.first()) now = item;
    SafeDispatch([&] { ChangeSelection(now); });
}

void TListView::SetSelected(TListItem* item) {
    // An item that belongs to another view is ignored.
    if (item && item->owner_ != this) return;
    SafeDispatch([&] { ChangeSelection(item); });
}

int TListView::ItemIndex() const {
    return selected_ ? selected_->Index() : -1;
}

void TListView::SetItemIndex(int index) {
    // An out-of-range index clears the selection instead of throwing: -1 or Count both deselect.
    SetSelected(index >= 0 && index < items_->Count() ? items_->Item(index) : nullptr);
}

TListItem* TListView::GetItemAt(int x, int y) const {
    QTreeWidgetItem* q = tree_->itemAt(QPoint(x, y));
    if (!q) return nullptr;
    for (TListItem* item : items_->items_)
        if (item->item_ == q) return item;
    return nullptr;
}

void TListView::SetViewStyle(TViewStyle s) {
    viewStyle_ = s;
    // The header is shown only in the report style.
    tree_->setHeaderHidden(s != vsReport);
}

void TListView::SetRowSelect(bool on) {
    rowSelect_ = on;
}

void TListView::SetGridLines(bool on) {
    gridLines_ = on;
    QAbstractItemDelegate* old = tree_->itemDelegate();
    tree_->setItemDelegate(on ? static_cast<QAbstractItemDelegate*>(new GridDelegate(tree_))
                              : new QStyledItemDelegate(tree_));
    // The tree does not take ownership of the old delegate, so it is deleted here, after the new
    // one is in place.
    delete old;
}

void TListView::SetHideSelection(bool on) {
    hideSelection_ = on;
    QPalette pal = tree_->palette();
    if (on) {
        // Without the focus the selection is not shown, the text still is.
        pal.setColor(QPalette::Inactive, QPalette::Highlight,
                     pal.color(QPalette::Active, QPalette::Base));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     pal.color(QPalette::Active, QPalette::Text));
    } else {
        // Copying the active colours makes an unfocused selection look the same as a focused one.
        pal.setColor(QPalette::Inactive, QPalette::Highlight,
                     pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     pal.color(QPalette::Active, QPalette::HighlightedText));
    }
    tree_->setPalette(pal);
}

void TListView::SetCheckboxes(bool on) {
    checkboxes_ = on;
    ++quiet_;
    for (TListItem* item : items_->items_) {
        if (on)
            item->item_->setCheckState(0, Qt::Unchecked);
        else
            item->item_->setData(0, Qt::CheckStateRole, QVariant());
    }
    --quiet_;
}

void TListView::ItemPoint(const TListItem* item, int& x, int& y) const {
    const QRect r = tree_->visualItemRect(item->item_);
    // 10 pixels into the row, or half its width when it is narrower than 20, at its vertical
    // middle; ClickItem clicks this point.
    x = r.x() + std::min(10, r.width() / 2);
    y = r.center().y();
}

namespace {
void SendMouse(QWidget* w, QEvent::Type type, int x, int y) {
    const QPointF local(x, y);
    const QPointF global = w->mapToGlobal(local.toPoint());
    // Press and double click hold the left button. A release names the left button but lists none
    // still held, and a move has none.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                         ? Qt::NoButton
                                         : Qt::LeftButton;
    QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
    // sendEvent delivers at once and passes through ListViewHooks before the viewport's own
    // handling.
    QApplication::sendEvent(w, &e);
}
} // namespace

void TListView::ClickAt(int x, int y) {
    // A disabled view sends nothing, as a user could not click it either.
    if (!Enabled()) return;
    SendMouse(tree_->viewport(), QEvent::MouseButtonPress, x, y);
    SendMouse(tree_->viewport(), QEvent::MouseButtonRelease, x, y);
}

void TListView::DblClickAt(int x, int y) {
    if (!Enabled()) return;
    ClickAt(x, y);
    // Follows the real press, release, double click, release order, so the hooks give one OnClick
    // and then one OnDblClick.
    SendMouse(tree_->viewport(), QEvent::MouseButtonDblClick, x, y);
    SendMouse(tree_->viewport(), QEvent::MouseButtonRelease, x, y);
}

void TListView::MouseMoveTo(int x, int y) {
    SendMouse(tree_->viewport(), QEvent::MouseMove, x, y);
}

void TListView::ClickItem(TListItem* item) {
    // A null item is ignored.
    if (!item) return;
    int x = 0, y = 0;
    ItemPoint(item, x, y);
    ClickAt(x, y);
}

void TListView::ApplyColor() {
    SetBaseColor(tree_, Color());
}

void TListView::ApplyFont() {
    TControl::ApplyFont();
    ApplyColor();
}
