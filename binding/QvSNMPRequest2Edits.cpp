/*
 * Binds form controls (edits, combo boxes, radio groups, check boxes, labels and static texts) to
 * the variables of an SNMP request, shows the values read in them and gathers them back for a
 * write, and can fill a report-style list view with the rows of a table. Each association records
 * a variable, an offset and syntax inside its value, its controls and, per control, the change
 * handler it took over. Any call that can run form handlers (setting texts, enabling, hooks,
 * message processing) may unbind associations or destroy the group, so loops walk a copy of
 * associations_, check Bound for each entry and stop once the shared alive_ flag is false. Reading
 * runs BeforeRead, RowReceived per row, ReadEnded and AfterRead; writing runs CollectValues, which
 * lays each association's octets over its variable's image at the association's offset.
 */
#include "binding/QvSNMPRequest2Edits.h"

#include "binding/QvOptionControls.h"
#include "snmp/QvDateTime.h"
#include "snmp/QvErrors.h"
#include "snmp/QvNumList.h"
#include "snmp/QvSNMPVar.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/Strings.h"
#include "base/SysUtils.h"
#include "ui/Widgets.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {

using namespace QvSyntax;

// Two upper-case hex digits for a byte, e.g. 10 gives "0A"; the four-byte buffer holds both digits
// and the terminator.
std::string Hex2(unsigned char b) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", b);
    return buf;
}

// Rewrites text as the integer LeadingInt takes from its start, so characters after the digits do
// not reach the joined value.
std::string Number(const std::string& text) {
    return IntToStr(LeadingInt(text));
}

// The hexadecimal pieces of several edits: "00" for an empty edit, a leading
// "0" before a single digit.
std::string JoinHex(const std::vector<TEdit*>& edits, size_t count) {
    std::string text;
    // Stops at count or at the number of edits, whichever is smaller; for example edits "A", ""
    // and "1F" give "0A001F".
    for (size_t k = 0; k < count && k < edits.size(); ++k) {
        std::string t = edits[k]->Text();
        if (t.empty())
            text += "00";
        else if (t.size() == 1)
            text += "0" + t;
        else
            text += t;
    }
    return text;
}

// Marked noreturn so callers need no value or return path after a failure.
[[noreturn]] void Fail(int index) {
    RaiseQvSNMPError(index);
}

// The three syntaxes a single check box can show and collect as the texts "true" and "false".
bool IsBooleanSyntax(int syntax) {
    return syntax == Boolean || syntax == Bool8 || syntax == Bool16;
}

// Bit b of an image: bit 7 - b % 8 of byte b / 8.
unsigned char BitMask(int b) {
    // For example b = 10 falls in byte 1 with mask 1 << 5 = 0x20; bit 0 is the highest bit of the
    // first byte.
    return static_cast<unsigned char>(1u << (7 - b % 8));
}

// The event through which a control reports a user's change: OnChange of a
// combo box, OnClick of a radio group or check box; null for the others.
TNotifyEvent* ChangeEventOf(TControl* c) {
    if (auto* combo = dynamic_cast<TComboBox*>(c)) return &combo->OnChange;
    if (auto* group = dynamic_cast<TRadioGroup*>(c)) return &group->OnClick;
    if (auto* box = dynamic_cast<TCheckBox*>(c)) return &box->OnClick;
    return nullptr;
}

} // namespace

// The edit constraint is built here and lives as long as the group; AssociateEdits,
// UnbindVariable, ShowAssociation and QvEditsPassConstraints all work through it.
QvSNMPRequest2Edits::QvSNMPRequest2Edits(TWinControl* ownerForm)
    : QvSNMPRequest2Controls(ownerForm),
      constraint_(std::make_unique<QvEditConstraint>(ownerForm, 1)) {}

QvSNMPRequest2Edits::~QvSNMPRequest2Edits() {
    // No completion may reach the overrides once this part is gone.
    Shutdown();
}

// --- associations -------------------------------------------------------------

QvOptionList* QvSNMPRequest2Edits::ResolveList(const ControlAssociation& a) const {
    // An explicit list on the association wins; otherwise the variable's own list applies only
    // when the association covers the whole value at offset 0 in the variable's syntax, so a part
    // read in another syntax gets none. An out-of-range variable yields null.
    if (a.optionList) return a.optionList;
    if (a.variable < 0 || a.variable >= request.vars.Count()) return nullptr;
    const QvSNMPVar* v = request.vars.Item(a.variable);
    if (a.offset == 0 && a.syntax == v->Syntax) return v->OptionList;
    return nullptr;
}

// Puts a forwarder in the control's change event so OnControlChange sees every change; the
// forwarder keeps its own copy of the alive flag and the old handler, so it still works after the
// group is destroyed.
void QvSNMPRequest2Edits::TakeOverChange(ControlAssociation& a, size_t k) {
    TControl* c = a.controls[k];
    TNotifyEvent* event = ChangeEventOf(c);
    if (!event) return;
    // A control already taken over keeps its first saved handler only, so
    // OnControlChange calls the form's handler once.
    for (const auto& other : associations_)
        for (TControl* oc : other->controls)
            if (oc == c) return;
    // a is not yet in associations_ (Store appends it afterwards), so this second loop catches the
    // same control listed twice within the new association; its later slots keep an empty saved
    // handler.
    for (size_t j = 0; j < k; ++j)
        if (a.controls[j] == c) return;
    // Kept before the event is overwritten, since the event is the only place the form's handler
    // lives.
    a.savedHandlers[k] = *event;
    std::shared_ptr<bool> alive = alive_;
    TNotifyEvent saved = a.savedHandlers[k];
    *event = [this, alive, saved](TObject* sender) {
        if (*alive)
            OnControlChange(sender);
        else if (saved)
            saved(sender); // the group is gone: the form's own handler still runs
    };
}

// A control shared with another association keeps the forwarder, and its form handler moves to
// that association's slot so OnControlChange still finds it; only the last holder puts the handler
// back into the event.
void QvSNMPRequest2Edits::RestoreChange(ControlAssociation& a, size_t k) {
    TControl* c = a.controls[k];
    TNotifyEvent* event = ChangeEventOf(c);
    if (!event) return;
    // Another association still holding the control takes over its handler.
    for (const auto& other : associations_) {
        if (other.get() == &a) continue;
        for (size_t j = 0; j < other->controls.size(); ++j)
            if (other->controls[j] == c) {
                // An empty slot here means this association never took the control over, so the
                // other holder's saved handler is left as it is.
                if (a.savedHandlers[k]) other->savedHandlers[j] = a.savedHandlers[k];
                return;
            }
    }
    *event = a.savedHandlers[k];
}

void QvSNMPRequest2Edits::Store(std::unique_ptr<ControlAssociation> a) {
    // One empty handler slot per control must exist before TakeOverChange writes slot k.
    a->controlCount = static_cast<int>(a->controls.size());
    a->savedHandlers.assign(a->controls.size(), TNotifyEvent());
    for (size_t k = 0; k < a->controls.size(); ++k)
        TakeOverChange(*a, k);
    associations_.push_back(std::move(a));
}

// Binds the whole variable (offset 0, its own syntax) to one control. Combo boxes and radio groups
// must have an option list to fill their items from; other controls are stored without that check.
// Failures throw before Store, so nothing is bound.
void QvSNMPRequest2Edits::AssociateControl(int i, TControl* c) {
    auto a = std::make_unique<ControlAssociation>();
    a->variable = i;
    a->offset = 0;
    a->syntax = request.vars.Item(i)->Syntax;
    a->controls.push_back(c);
    QvOptionList* list = ResolveList(*a);
    if (auto* combo = dynamic_cast<TComboBox*>(c)) {
        if (!list) Fail(QVERR_NO_OPTION_LIST);
        // A prefix-matched list needs a second control for the rest of the value.
        if (list->KeyKind == QV_KEY_PREFIX) Fail(QVERR_TOO_FEW_CONTROLS);
        // Items are filled from the list at bind time, so ShowAssociation and CollectPart only
        // select or read them.
        FillComboItems(*list, combo);
    } else if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
        if (!list) Fail(QVERR_NO_OPTION_LIST);
        FillRadioItems(*list, group);
    }
    Store(std::move(a));
}

void QvSNMPRequest2Edits::AssociateComboBox(int i, TComboBox* c) {
    // In drop-down list style only list items can be chosen, and CollectPart treats a missing
    // selection as no value.
    c->SetStyle(csDropDownList);
    AssociateControl(i, c);
}

// The third argument is ignored; the control is bound like AssociateControl, to the whole value at
// offset 0.
void QvSNMPRequest2Edits::AssociatePart(int i, TControl* c, int) {
    AssociateControl(i, c);
}

// Takes one control from given, in order, for each %s, %h, %i, %u, %f or %n in the format; other
// characters, extra controls and a trailing '%' are skipped. For example "%i.%i" with three given
// controls binds the first two.
void QvSNMPRequest2Edits::AssociateEdits(int i, const std::string& format,
                                         const std::vector<TControl*>& given) {
    std::vector<TControl*> controls;
    size_t next = 0;
    for (size_t k = 0; k < format.size(); ++k) {
        if (format[k] != '%') continue;
        if (k + 1 >= format.size()) break;
        // strchr also finds the terminating NUL, hence the second test.
        if (std::strchr("shiufn", format[k + 1]) && format[k + 1] != '\0') {
            if (next < given.size()) controls.push_back(given[next++]);
            ++k;
        }
    }
    std::vector<TEdit*> edits;
    for (TControl* c : controls)
        edits.push_back(dynamic_cast<TEdit*>(c));
    // The edits are handed to the constraint with the format before the association is stored.
    constraint_->CheckAll(format, edits);
    auto a = std::make_unique<ControlAssociation>();
    a->variable = i;
    a->syntax = request.vars.Item(i)->Syntax;
    a->controls = controls;
    Store(std::move(a));
}

// Pairs the k-th bit number of a comma-separated list with the k-th check box; for example "0,7,8"
// binds the top and bottom bits of byte 0 and the top bit of byte 1. Extra boxes are ignored.
void QvSNMPRequest2Edits::AssociateChecks(int i, const std::string& bitNumbers,
                                          const std::vector<TControl*>& boxes) {
    QvNumList<int> numbers(',');
    numbers.Parse(bitNumbers);
    const std::vector<int>& bits = numbers.Items();
    auto a = std::make_unique<ControlAssociation>();
    a->variable = i;
    a->syntax = request.vars.Item(i)->Syntax;
    for (size_t k = 0; k < bits.size(); ++k)
        a->controls.push_back(k < boxes.size() ? boxes[k] : nullptr);
    a->bitNumbers = bits;
    // A bit number without its check box cannot be shown.
    if (std::find(a->controls.begin(), a->controls.end(), nullptr) != a->controls.end())
        Fail(QVERR_TOO_FEW_CONTROLS);
    Store(std::move(a));
}

// A null list counts as no boxes, so any bit number then fails with too few controls.
void QvSNMPRequest2Edits::AssociateChecks(int i, const std::string& bitNumbers, TList* list) {
    std::vector<TControl*> boxes;
    if (list)
        for (int k = 0; k < list->Count(); ++k)
            boxes.push_back(static_cast<TControl*>(list->Items(k)));
    AssociateChecks(i, bitNumbers, boxes);
}

// Removes every association of variable i; k only advances past other associations, since erasing
// shifts the next one into place.
void QvSNMPRequest2Edits::UnbindVariable(int i) {
    for (size_t k = 0; k < associations_.size();) {
        ControlAssociation& a = *associations_[k];
        if (a.variable != i) {
            ++k;
            continue;
        }
        for (size_t j = 0; j < a.controls.size(); ++j) {
            // Edits stop being checked by the constraint once unbound.
            if (auto* edit = dynamic_cast<TEdit*>(a.controls[j])) constraint_->Remove(edit);
            RestoreChange(a, j);
            // Unbound, it no longer stands for this group's failed read.
            if (a.controls[j] && std::erase(disabledByRead_, a.controls[j]))
                a.controls[j]->SetEnabled(true);
        }
        associations_.erase(associations_.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

// Runs the saved form handlers for the control that changed, across every association holding it.
// Changes fired by ClearAssociation are ignored.
void QvSNMPRequest2Edits::OnControlChange(TObject* sender) {
    if (clearing_) return;
    std::shared_ptr<bool> alive = alive_;
    // Copy first: a handler may change the associations.
    std::vector<TNotifyEvent> handlers;
    for (const auto& a : associations_)
        for (size_t k = 0; k < a->controls.size(); ++k)
            if (a->controls[k] == sender && a->savedHandlers[k])
                handlers.push_back(a->savedHandlers[k]);
    for (const TNotifyEvent& h : handlers) {
        h(sender);
        // A handler may have destroyed the group; the remaining handlers are then skipped.
        if (!*alive) return;
    }
}

// Enables or disables every control of every bound association.
void QvSNMPRequest2Edits::EnableControls(bool enabled) {
    // Disabling the focused control moves the focus, and its exit handler
    // may unbind associations or delete us.
    const std::vector<std::shared_ptr<ControlAssociation>> list = associations_;
    std::shared_ptr<bool> alive = alive_;
    for (const auto& a : list)
        for (size_t k = 0; k < a->controls.size(); ++k) {
            if (!*alive) return;
            // An association unbound by an earlier handler may point at deleted controls, so the
            // rest of its controls are skipped.
            if (!Bound(a.get())) break;
            if (TControl* c = a->controls[k]) c->SetEnabled(enabled);
        }
}

// After a successful read, controls disabled by an earlier failed read come back, and an absent
// object empties bound controls only for a background group. After a failed read a background
// group keeps its values; any other group empties its rows and controls, then disables each
// still-enabled control and records it in disabledByRead_.
void QvSNMPRequest2Edits::ReadEnded() {
    std::shared_ptr<bool> alive = alive_;
    const std::vector<std::shared_ptr<ControlAssociation>> list = associations_;
    if (!ReadFailed()) {
        // Taken out first so handlers run by SetEnabled start from an empty list; the clear leaves
        // the moved-from vector in a known empty state.
        const std::vector<TControl*> back = std::move(disabledByRead_);
        disabledByRead_.clear();
        for (TControl* c : back) {
            c->SetEnabled(true);
            if (!*alive) return;
        }
        // Fields of an object the firmware lacks hold no value.
        if (ReadAbsent() && background)
            for (const auto& a : list) {
                if (!Bound(a.get())) continue;
                ClearAssociation(*a);
                if (!*alive) return;
            }
        return;
    }
    // Fields that keep the last values read are no input of the user's.
    if (background) return;
    // A value shown before would pose as the device's.
    {
        if (listView_) ClearRows();
        for (const auto& a : list) {
            if (!Bound(a.get())) continue;
            ClearAssociation(*a);
            if (!*alive) return;
        }
    }
    // Controls already disabled are not recorded, so a later good read leaves them disabled.
    for (const auto& a : list) {
        if (!Bound(a.get())) continue;
        for (TControl* c : a->controls) {
            if (!c || !c->Enabled()) continue;
            disabledByRead_.push_back(c);
            c->SetEnabled(false); // may move the focus and run exit handlers
            if (!*alive) return;
        }
    }
}

// Empties the controls of one association without the change making it to the form handlers:
// clearing_ mutes OnControlChange for all of them.
void QvSNMPRequest2Edits::ClearAssociation(const ControlAssociation& a) {
    clearing_ = true;
    for (TControl* c : a.controls) {
        if (auto* edit = dynamic_cast<TEdit*>(c)) {
            // An edit's change event is detached while its text is cleared, so no handler at all
            // runs for that change.
            TNotifyEvent change = std::move(edit->OnChange);
            edit->OnChange = nullptr;
            edit->SetText("");
            edit->OnChange = std::move(change);
        } else if (auto* combo = dynamic_cast<TComboBox*>(c)) {
            combo->SetItemIndex(-1);
            // A drop-down list shows only its selected item, so only other styles need their typed
            // text cleared.
            if (combo->Style() != csDropDownList) combo->SetText("");
        } else if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
            group->SetItemIndex(-1);
        } else if (auto* box = dynamic_cast<TCheckBox*>(c)) {
            box->SetChecked(false);
        } else if (dynamic_cast<TLabel*>(c) || dynamic_cast<TStaticText*>(c)) {
            c->SetCaption("");
        }
    }
    clearing_ = false;
}

// Looks through every association, so a control shared by two associations counts once.
bool QvSNMPRequest2Edits::Holds(const TControl* c) const {
    for (const auto& a : associations_)
        for (const TControl* own : a->controls)
            if (own == c) return true;
    return false;
}

// A control is editable only when it and every parent up to the first form are enabled and
// visible, and no live edits group whose last read failed holds it. Null gives false.
bool QvControlEditable(const TControl* c) {
    if (!c) return false;
    for (const TControl* p = c; p && !dynamic_cast<const TForm*>(p); p = p->Parent())
        if (!p->Enabled() || !p->Visible()) return false;
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live()) {
        if (!g->ReadFailed()) continue;
        auto* edits = dynamic_cast<const QvSNMPRequest2Edits*>(g);
        if (edits && edits->Holds(c)) return false;
    }
    return true;
}

// --- list view -----------------------------------------------------------------

std::vector<int> QvSNMPRequest2Edits::ColumnOrder() const {
    std::vector<int> order;
    for (int i = 0; i < request.vars.Count(); ++i)
        if (request.vars.IsHiddenColumn(i)) order.push_back(i);
    for (int i = 0; i < request.vars.Count(); ++i)
        if (request.vars.IsShown(i) && !request.vars.IsHiddenColumn(i)) order.push_back(i);
    return order;
}

// Sets up a read-only report view with whole-row selection and puts a forwarder in its select
// event, kept alive like the change forwarders. A null view leaves no list view bound.
void QvSNMPRequest2Edits::BindListView(TListView* lv, bool select) {
    listView_ = lv;
    if (!lv) return;
    lv->SetReadOnly(true);
    lv->SetRowSelect(true);
    lv->SetGridLines(true);
    lv->SetHideSelection(false);
    lv->SetViewStyle(vsReport);
    savedSelect_ = lv->OnSelectItem;
    std::shared_ptr<bool> alive = alive_;
    auto saved = savedSelect_;
    lv->OnSelectItem = [this, alive, saved](TObject* sender, TListItem* item, bool selected) {
        if (*alive)
            OnListViewSelect(sender, item, selected);
        else if (saved)
            saved(sender, item, selected);
    };
    // When set, selecting a row enables the controls again after AfterRead disabled them.
    selectToEdit = select ? 1 : 0;
    BuildColumns();
}

// Builds one column per entry of ColumnOrder, hidden columns with width 0. Columns are rebuilt
// only when the view has fewer than the shown plus hidden count.
void QvSNMPRequest2Edits::BuildColumns() {
    if (!listView_) return;
    const int n = request.vars.ShownCount() + request.vars.HiddenCount();
    TListColumns& columns = listView_->Columns();
    if (n <= columns.Count()) return;
    columns.Clear();
    for (int i : ColumnOrder()) {
        TListColumn* col = columns.Add();
        col->SetCaption(request.vars.Item(i)->Label ? request.vars.Item(i)->Label : "");
        col->SetAutoSize(false);
        col->SetWidth(request.vars.IsHiddenColumn(i) ? 0 : -2);
    }
}

// The row index strings go with the items, since each item's data points into them.
void QvSNMPRequest2Edits::ClearRows() {
    listView_->Items().Clear();
    rowIndexes_.clear();
}

// Adds one item for the current row: the first value in ColumnOrder, or the caption when given,
// becomes its caption and the rest its sub-items.
void QvSNMPRequest2Edits::AddRow(const std::optional<std::string>& caption) {
    TListItem* item = listView_->Items().Add();
    // The item's texts may not give its index back (a row number caption,
    // a key column left out of the list): it keeps the index it was read at.
    if (request.vars.IsTable()) {
        rowIndexes_.push_back(std::make_unique<std::string>(request.RowIndex()));
        // The item's data points at a string owned by rowIndexes_, which lives until ClearRows.
        item->SetData(rowIndexes_.back().get());
    }
    bool first = true;
    for (int i : ColumnOrder()) {
        const std::string& value = *request.vars.Item(i)->Value;
        if (first)
            item->SetCaption(caption.value_or(value));
        else
            item->SubItems().Add(value);
        first = false;
    }
}

// Copies the selected row back into the variables in ColumnOrder: the caption into the first,
// sub-item k - 1 into the k-th; missing sub-items give empty text.
void QvSNMPRequest2Edits::SelectedRowToRequest() {
    if (!listView_) return;
    TListItem* item = listView_->Selected();
    if (!item) return;
    int k = 0;
    for (int i : ColumnOrder()) {
        std::string text;
        if (k == 0)
            text = item->Caption();
        else if (k - 1 < item->SubItems().Count())
            text = item->SubItems()[k - 1];
        *request.vars.Item(i)->Value = text;
        ++k;
    }
}

// Matches by pointer, so only items added by AddRow for a table row are found.
const std::string* QvSNMPRequest2Edits::RowIndexOf(const TListItem* item) const {
    if (!item) return nullptr;
    for (const auto& index : rowIndexes_)
        if (index.get() == item->Data()) return index.get();
    return nullptr;
}

// Position of the item read at the given row index, or -1 when none, or when list is null.
int QvSNMPRequest2Edits::ItemAtIndex(const std::string& index, TListView* list) const {
    if (!list) return -1;
    for (int k = 0; k < list->Items().Count(); ++k) {
        const std::string* at = RowIndexOf(list->Items()[k]);
        if (at && *at == index) return k;
    }
    return -1;
}

int QvSNMPRequest2Edits::ItemOfSameEntry(const QvSNMPRequest2Edits* other, const TListItem* item,
                                         TListView* list) const {
    // By the entry each row was read at: two entries may show the same
    // texts, and a hole leaves a cell empty.
    const std::string* entry = other ? other->RowIndexOf(item) : nullptr;
    return entry ? ItemAtIndex(*entry, list) : -1;
}

// The form's handler runs first, then, only for a selection, the row is copied into the variables
// and shown in every control.
void QvSNMPRequest2Edits::OnListViewSelect(TObject* sender, TListItem* item, bool selected) {
    std::shared_ptr<bool> alive = alive_;
    if (savedSelect_) {
        auto saved = savedSelect_;
        saved(sender, item, selected);
        if (!*alive) return;
    }
    if (!selected) return;
    if (selectToEdit) EnableControls(true);
    SelectedRowToRequest();
    RequestToControls(-1);
}

// --- overridden operations ------------------------------------------------------

void QvSNMPRequest2Edits::BeforeRead() {
    // Columns are brought up to date and old rows dropped before rows of the new read arrive.
    if (listView_) {
        BuildColumns();
        ClearRows();
    }
    if (OnBeforeRead) {
        auto hook = OnBeforeRead; // may delete this group
        hook();
    }
}

void QvSNMPRequest2Edits::BeforeWrite() {
    if (OnBeforeWrite) {
        auto hook = OnBeforeWrite; // may delete this group
        hook();
    }
}

// With a list view each row becomes an item; without one the controls show the latest row.
void QvSNMPRequest2Edits::RowReceived() {
    if (listView_) {
        AddRow();
        // Long tables fill visibly; the caller checks whether we survived.
        Application->ProcessMessages();
    } else if (!failedRow_) {
        // A failed get's "(NULL)"s are no values: the read's end empties
        // the controls instead.
        RequestToControls(-1);
    }
}

// All values are emptied first, so only the selected row and the controls supply the write; the
// controls are read last, so their values override the row's texts.
void QvSNMPRequest2Edits::CollectValues() {
    for (int i = 0; i < request.vars.Count(); ++i)
        *request.vars.Item(i)->Value = "";
    if (listView_) {
        SelectedRowToRequest();
        // A write addresses the entry the row was read at, whatever its
        // texts say (a row number caption, an empty cell).
        if (const std::string* index = RowIndexOf(listView_->Selected()))
            request.DecodeRowKeys(*index);
    }
    ControlsToRequest(-1);
}

void QvSNMPRequest2Edits::AfterRead() {
    // With a list view bound for editing, controls stay disabled until the user selects a row.
    if (listView_ && selectToEdit && request.vars.ItemType == MVT_FMV) EnableControls(false);
    if (OnAfterRead) {
        auto hook = OnAfterRead; // may delete this group
        hook();
    }
}

void QvSNMPRequest2Edits::AfterWrite() {
    if (OnAfterWrite) {
        auto hook = OnAfterWrite; // may delete this group
        hook();
    }
}

// --- variables to controls -----------------------------------------------------------

void QvSNMPRequest2Edits::RequestToControls(int i) {
    // A copy that keeps every association alive: showing a value fires change
    // handlers, which may unbind associations, bind new ones or delete us.
    const std::vector<std::shared_ptr<ControlAssociation>> list = associations_;
    std::shared_ptr<bool> alive = alive_;
    for (const auto& a : list) {
        if (!Bound(a.get())) continue; // unbound meanwhile: its controls may be gone
        if (i >= 0 && a->variable != i) continue;
        if (a->variable < 0 || a->variable >= request.vars.Count()) continue;
        if (request.vars.Item(a->variable)->Access & QvAccess::Invalid) continue;
        ShowAssociation(*a);
        if (!*alive) return;
    }
}

// Tells whether a stays in associations_; the copies taken by callers keep it in memory, but its
// controls may already be gone.
bool QvSNMPRequest2Edits::Bound(const ControlAssociation* a) const {
    for (const auto& b : associations_)
        if (b.get() == a) return true;
    return false;
}

// The value goes from text to option value, to the octets of the whole variable, to the
// association's part and its text, then to option text, and is shown according to the first
// control's type. For several edits the syntax splits it; TimeTicks 9000000 hundredths gives 1 day
// (8640000), 1 hour (360000), then 0, 0, 0.
void QvSNMPRequest2Edits::ShowAssociation(const ControlAssociation& a) {
    std::shared_ptr<bool> alive = alive_;
    const QvSNMPVar* v = request.vars.Item(a.variable);
    std::string text = *v->Value;
    if (v->OptionList) text = v->OptionList->TextToValue(text);
    QvOctetImage octets = TextToOctets(text, v->Syntax);
    QvOptionList* list = ResolveList(a);
    if (a.offset != 0 || a.syntax != v->Syntax) {
        octets = ExtractPartOctets(octets, a.offset, a.syntax);
        text = OctetsToText(octets, a.syntax);
    }
    if (list) text = list->ValueToText(text);
    TControl* first = a.controls.empty() ? nullptr : a.controls[0];
    if (dynamic_cast<TLabel*>(first) || dynamic_cast<TStaticText*>(first)) {
        first->SetCaption(text);
        return;
    }
    if (dynamic_cast<TCheckBox*>(first)) {
        if (!a.bitNumbers.empty()) {
            for (size_t k = 0; k < a.bitNumbers.size(); ++k) {
                const int b = a.bitNumbers[k];
                // A bit past the end of the value's octets throws; for example bit 16 needs at
                // least three octets.
                if (b < 0 || static_cast<size_t>(b / 8) >= octets.size())
                    Fail(QVERR_PARTIAL_INDEX_RANGE);
                if (!*alive || !Bound(&a)) return;
                auto* box = dynamic_cast<TCheckBox*>(a.controls[k]);
                if (box)
                    box->SetChecked((static_cast<unsigned char>(octets[b / 8]) & BitMask(b)) != 0);
            }
        } else if (list) {
            int n = list->IndexOfText(text);
            if (n < 0) n = list->IndexOfValue(text);
            // Checked for any entry but the first, matching CollectPart, which writes the first
            // pair when unchecked.
            static_cast<TCheckBox*>(first)->SetChecked(n > 0);
        } else if (IsBooleanSyntax(a.syntax)) {
            static_cast<TCheckBox*>(first)->SetChecked(text == "true");
        } else {
            Fail(QVERR_BAD_PARTIAL_SYNTAX);
        }
        return;
    }
    if (auto* combo = dynamic_cast<TComboBox*>(first)) {
        if (list) SelectComboItem(*list, combo, text);
        return;
    }
    if (auto* group = dynamic_cast<TRadioGroup*>(first)) {
        if (list) SelectRadioItem(*list, group, text);
        return;
    }
    // Edits are the last type handled; any other first control throws.
    if (!dynamic_cast<TEdit*>(first)) Fail(QVERR_BAD_CONTROL_TYPE);

    std::vector<TEdit*> edits;
    for (TControl* c : a.controls)
        edits.push_back(dynamic_cast<TEdit*>(c));
    // Each text is set only while the group and the association survive, since setting a text
    // fires change handlers.
    auto put = [&](size_t k, const std::string& t) {
        if (!*alive || !Bound(&a)) return;
        if (k < edits.size() && edits[k]) {
            edits[k]->SetText(t);
            if (!*alive || !Bound(&a)) return;
            // What the device holds is a good value to come back to.
            constraint_->StoreText(edits[k]);
        }
    };
    const size_t n = edits.size();
    // A single edit always shows the whole text, whatever the syntax.
    if (n == 1) {
        put(0, text);
        return;
    }
    // A failed get's "(NULL)" leaves the multi-edit fields of the syntaxes that test it untouched.
    const bool isNull = text == "(NULL)";
    switch (a.syntax) {
    case BitStr:
    case OctetStr:
    case Opaque:
        if (octets.size() > n) Fail(QVERR_TOO_FEW_CONTROLS);
        for (size_t k = 0; k < octets.size(); ++k)
            put(k, Hex2(static_cast<unsigned char>(octets[k])));
        break;
    case ObjectId: {
        std::vector<std::string> arcs;
        for (const std::string& part : SplitString(text, '.'))
            if (!part.empty()) arcs.push_back(part);
        if (isNull) arcs.clear();
        if (arcs.size() > n) Fail(QVERR_TOO_FEW_CONTROLS);
        for (size_t k = 0; k < arcs.size(); ++k)
            put(k, UIntToStr(static_cast<uint32_t>(LeadingInt(arcs[k]))));
        break;
    }
    case IpAddress:
    case NsapAddr:
        if (n < 4) Fail(QVERR_TOO_FEW_CONTROLS);
        if (isNull) break;
        for (size_t k = 0; k < 4; ++k)
            put(k, k < octets.size() ? UIntToStr(static_cast<unsigned char>(octets[k])) : "0");
        break;
    case TimeTicks: {
        if (n < 5) Fail(QVERR_TOO_FEW_CONTROLS);
        if (isNull) break;
        const auto t = static_cast<uint32_t>(QvHostOrderNumber(octets, 0, 4));
        put(0, UIntToStr(t / 8640000U));
        put(1, UIntToStr(t % 8640000U / 360000U));
        put(2, UIntToStr(t % 360000U / 6000U));
        put(3, UIntToStr(t % 6000U / 100U));
        put(4, UIntToStr(t % 100U));
        break;
    }
    case MacAddress:
        if (n < 6) Fail(QVERR_TOO_FEW_CONTROLS);
        if (isNull) break;
        for (size_t k = 0; k < 6 && k < octets.size(); ++k)
            put(k, Hex2(static_cast<unsigned char>(octets[k])));
        break;
    case DateTime: {
        if (n < 10) Fail(QVERR_TOO_FEW_CONTROLS);
        if (isNull) break;
        QvDateTime d = QvDateTime::Parse(text);
        put(0, UIntToStr(d.Year));
        put(1, UIntToStr(d.Month));
        put(2, UIntToStr(d.Day));
        put(3, UIntToStr(d.Hour));
        put(4, UIntToStr(d.Minutes));
        put(5, UIntToStr(d.Seconds));
        put(6, UIntToStr(d.DeciSeconds));
        put(7, std::string(1, d.Direction));
        put(8, UIntToStr(d.HoursFromUtc));
        put(9, UIntToStr(d.MinutesFromUtc));
        break;
    }
    case BcDateTime: {
        if (n < 7) Fail(QVERR_TOO_FEW_CONTROLS);
        if (isNull) break;
        int y, m, d, h, mi, s, ms;
        // The eight octets hold the bits of a double date-time value that DecodeDateTime splits
        // into parts.
        DecodeDateTime(std::bit_cast<double>(QvHostOrderNumber(octets, 0, 8)), y, m, d, h, mi, s,
                       ms);
        put(0, IntToStr(y));
        put(1, IntToStr(m));
        put(2, IntToStr(d));
        put(3, IntToStr(h));
        put(4, IntToStr(mi));
        put(5, IntToStr(s));
        put(6, IntToStr(ms));
        break;
    }
    default:
        put(0, text);
        break;
    }
}

// --- controls to variables -----------------------------------------------------------

std::optional<QvOctetImage> QvSNMPRequest2Edits::CollectPart(const ControlAssociation& a,
                                                             QvOptionList* list) {
    // Reads one association's controls back into the octets of its part, or nullopt when a
    // list-type control holds no selection. Placing the part at its offset is left to
    // ControlsToRequest.
    TControl* first = a.controls.empty() ? nullptr : a.controls[0];
    auto toValue = [&](std::string t) { return list ? list->TextToValue(t) : t; };
    if (dynamic_cast<TLabel*>(first) || dynamic_cast<TStaticText*>(first))
        return TextToOctets(toValue(first->Caption()), a.syntax);
    if (dynamic_cast<TCheckBox*>(first)) {
        // The part is just long enough for the highest bit, with unbound bits 0; for example bits
        // "0,9" both checked give 0x80 0x40.
        if (!a.bitNumbers.empty()) {
            QvOctetImage part;
            for (size_t k = 0; k < a.bitNumbers.size(); ++k) {
                const int b = a.bitNumbers[k];
                if (b < 0) continue;
                const size_t byte = static_cast<size_t>(b / 8);
                if (part.size() < byte + 1) part.resize(byte + 1, '\0');
                auto* box = dynamic_cast<TCheckBox*>(a.controls[k]);
                unsigned char octet = static_cast<unsigned char>(part[byte]);
                if (box && box->Checked())
                    octet |= BitMask(b);
                else
                    octet &= static_cast<unsigned char>(~BitMask(b));
                part[byte] = static_cast<char>(octet);
            }
            return part;
        }
        const bool checked = static_cast<TCheckBox*>(first)->Checked();
        if (list) {
            std::string t;
            if (list->Count() > 0)
                t = list->GetPair(std::min(checked ? 1 : 0, list->Count() - 1))->Text;
            return TextToOctets(list->TextToValue(t), a.syntax);
        }
        if (!IsBooleanSyntax(a.syntax)) Fail(QVERR_BAD_PARTIAL_SYNTAX);
        return TextToOctets(checked ? "true" : "false", a.syntax);
    }
    // A list without a selection holds no value; its empty text would be
    // written as 0.
    if (auto* combo = dynamic_cast<TComboBox*>(first)) {
        const int k = combo->ItemIndex();
        const bool selected = k >= 0 && k < combo->Items().Count();
        if (!selected && combo->Style() == csDropDownList) return std::nullopt;
        std::string t = selected ? combo->Items()[k] : combo->Text();
        return TextToOctets(toValue(t), a.syntax);
    }
    if (auto* group = dynamic_cast<TRadioGroup*>(first)) {
        const int k = group->ItemIndex();
        if (k < 0 || k >= group->Items().Count()) return std::nullopt;
        return TextToOctets(toValue(group->Items()[k]), a.syntax);
    }
    // Other control types give an empty part.
    if (!dynamic_cast<TEdit*>(first)) return QvOctetImage();

    std::vector<TEdit*> edits;
    for (TControl* c : a.controls)
        edits.push_back(dynamic_cast<TEdit*>(c));
    // Every control of a multi-edit association must be an edit before any text is read.
    for (TEdit* e : edits)
        if (!e) Fail(QVERR_BAD_CONTROL_TYPE);
    const size_t n = edits.size();
    auto at = [&](size_t k) { return edits[k]->Text(); };
    std::string text;
    if (n == 1) {
        text = at(0);
    } else {
        switch (a.syntax) {
        case BitStr:
        case OctetStr:
        case Opaque:
            text = JoinHex(edits, n);
            break;
        case ObjectId:
            for (size_t k = 0; k < n; ++k)
                text += (k ? "." : "") + Number(at(k));
            break;
        case IpAddress:
        case NsapAddr:
            if (n < 4) Fail(QVERR_TOO_FEW_CONTROLS);
            for (size_t k = 0; k < 4; ++k)
                text += (k ? "." : "") + Number(at(k));
            break;
        case TimeTicks: {
            if (n < 5) Fail(QVERR_TOO_FEW_CONTROLS);
            auto num = [&](size_t k) { return static_cast<uint64_t>(LeadingInt(at(k))); };
            // Summed in 64 bits and then cut to 32; for example 1, 2, 3, 4 and 5 give 8640000 +
            // 720000 + 18000 + 400 + 5 = 9378405 hundredths.
            const uint64_t t = num(0) * 8640000ULL + num(1) * 360000ULL + num(2) * 6000ULL +
                               num(3) * 100ULL + num(4);
            text = QvTimeTicksToText(static_cast<uint32_t>(t));
            break;
        }
        case MacAddress:
            if (n < 6) Fail(QVERR_TOO_FEW_CONTROLS);
            text = JoinHex(edits, 6);
            break;
        case DateTime: {
            if (n < 10) Fail(QVERR_TOO_FEW_CONTROLS);
            auto num = [&](size_t k) { return static_cast<unsigned long long>(LeadingInt(at(k))); };
            // An empty direction field defaults to '+'.
            const std::string dir = at(7);
            QvDateTime d(static_cast<uint16_t>(num(0)), static_cast<uint8_t>(num(1)),
                         static_cast<uint8_t>(num(2)), static_cast<uint8_t>(num(3)),
                         static_cast<uint8_t>(num(4)), static_cast<uint8_t>(num(5)),
                         static_cast<uint8_t>(num(6)), dir.empty() ? '+' : dir[0],
                         static_cast<uint8_t>(num(8)), static_cast<uint8_t>(num(9)));
            text = d.GetPrintable();
            break;
        }
        case BcDateTime: {
            if (n < 7) Fail(QVERR_TOO_FEW_CONTROLS);
            auto num = [&](size_t k) { return static_cast<int>(LeadingInt(at(k))); };
            text = FormatDateTime(
                "yyyy/mm/dd hh:nn:ss am/pm",
                EncodeDateTime(num(0), num(1), num(2), num(3), num(4), num(5), num(6)));
            break;
        }
        default:
            text = at(0);
            break;
        }
    }
    return TextToOctets(toValue(text), a.syntax);
}

// For each writable variable (or only i when it is not negative) starts from the octets of its
// current value and lays each association's part over them at its offset, zero-filling any gap;
// for example part FF at offset 2 of 01 02 03 04 gives 01 02 FF 04. Variables without associations
// are left alone.
void QvSNMPRequest2Edits::ControlsToRequest(int i) {
    for (int vi = 0; vi < request.vars.Count(); ++vi) {
        if (i >= 0 && vi != i) continue;
        if (!request.vars.IsWritable(vi)) continue;
        QvSNMPVar* v = request.vars.Item(vi);
        std::string text = *v->Value;
        if (v->OptionList) text = v->OptionList->TextToValue(text);
        QvOctetImage whole = TextToOctets(text, v->Syntax);
        bool any = false, empty = false;
        // The variable leaves unsent_ first and is recorded again below only if a control holds no
        // value.
        unsent_.erase(std::remove(unsent_.begin(), unsent_.end(), vi), unsent_.end());
        for (const auto& a : associations_) {
            if (a->variable != vi) continue;
            // A display string is rebuilt from its controls alone.
            if (!any && v->Syntax == DisplayStr) whole.clear();
            any = true;
            QvOptionList* list = ResolveList(*a);
            std::optional<QvOctetImage> part = CollectPart(*a, list);
            if (!part) {
                empty = true;
                continue;
            }
            const size_t end = static_cast<size_t>(a->offset) + part->size();
            if (whole.size() < end) whole.resize(end, '\0');
            whole.replace(static_cast<size_t>(a->offset), part->size(), *part);
        }
        if (!any) continue;
        // The variable keeps its text and stays out of the next write; a
        // table's key is never sent, so it simply keeps its text.
        if (empty) {
            if (!(request.vars.IsTable() && vi < static_cast<int>(request.vars.PKeyCount)))
                unsent_.push_back(vi);
            continue;
        }
        text = OctetsToText(whole, v->Syntax);
        if (v->OptionList) text = v->OptionList->ValueToText(text);
        *v->Value = text;
    }
}

// Checks each edit bound to a writable variable that the user can edit now and that is not
// read-only, and stops at the first that fails its constraint.
bool QvEditsPassConstraints(QvSNMPRequest2Edits& g) {
    for (int k = 0; k < g.AssociationCount(); ++k) {
        const ControlAssociation* a = g.Association(k);
        if (!a || a->variable < 0 || a->variable >= g.request.vars.Count() ||
            !g.request.vars.IsWritable(a->variable))
            continue;
        for (TControl* c : a->controls) {
            auto* edit = dynamic_cast<TEdit*>(c);
            if (!edit || !QvControlEditable(edit) || edit->ReadOnly()) continue;
            if (!g.Constraint().CheckNow(edit)) return false;
        }
    }
    return true;
}
