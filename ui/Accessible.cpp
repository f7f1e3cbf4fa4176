// Names for a screen reader. A control that shows a value has no caption of
// its own: the label beside it (or just above it) names it, as a sighted
// user reads the window; several controls under one label (a grid of
// addresses) are numbered; one with no label takes the caption of what holds
// it (its group box, its page, its window).
#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/PageControl.h"
#include "ui/Widgets.h"
#include "ui/detail/Qt.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace lmrui {
namespace {

// Marks a name given here, so that the next naming may take it back when
// the window's controls have moved or changed.
const char* const kGivenName = "lmrGivenName";
const char* const kGivenBuddy = "lmrGivenBuddy";

void GiveName(QWidget* w, const QString& name) {
    w->setAccessibleName(name);
    w->setProperty(kGivenName, true);
}

void TakeBackNames(TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        QWidget* w = parent.Controls(i)->Widget();
        if (!w) continue;
        if (w->property(kGivenName).toBool()) {
            w->setAccessibleName(QString());
            w->setProperty(kGivenName, QVariant());
        }
        if (auto* l = qobject_cast<QLabel*>(w); l && l->property(kGivenBuddy).toBool()) {
            l->setBuddy(nullptr);
            l->setProperty(kGivenBuddy, QVariant());
        }
    }
}

bool Unlabelled(const TControl* c) {
    if (dynamic_cast<const TCheckBox*>(c) || dynamic_cast<const TRadioButton*>(c))
        return c->Caption().empty();
    return dynamic_cast<const TEdit*>(c) || dynamic_cast<const TComboBox*>(c) ||
           dynamic_cast<const TMemo*>(c) || dynamic_cast<const TListView*>(c) ||
           dynamic_cast<const TListBox*>(c);
}

// A box or circle reads its label on its right.
bool LabelOnTheRight(const TControl* c) {
    return dynamic_cast<const TCheckBox*>(c) || dynamic_cast<const TRadioButton*>(c);
}

bool HasName(const QWidget* w) {
    if (!w->accessibleName().isEmpty()) return true;
    const QWidget* parent = w->parentWidget();
    if (!parent) return false;
    for (const QObject* o : parent->children())
        if (auto* l = qobject_cast<const QLabel*>(o); l && l->buddy() == w) return true;
    return false;
}

bool SameRow(const QRect& a, const QRect& b) {
    return a.bottom() >= b.top() && a.top() <= b.bottom();
}

// How far the label is from the control it names: on the same row before it
// (after it for a check box), or just above it; INT_MAX when it names none.
int Distance(const QRect& label, const QRect& control, bool onTheRight) {
    if (SameRow(label, control)) {
        if (!onTheRight && label.right() <= control.left() + 2)
            return control.left() - label.right();
        if (onTheRight && label.left() >= control.right() - 2)
            return label.left() - control.right();
        return INT_MAX;
    }
    const bool over = label.left() < control.right() && label.right() > control.left();
    const int gap = control.top() - label.bottom();
    // Above, a label is farther than any beside.
    if (!onTheRight && over && gap >= -2 && gap <= 24) return 10000 + gap;
    return INT_MAX;
}

// Another control stands between the label and this one on their row: the
// label is that one's.
bool Between(const QRect& label, const QRect& control, const std::vector<QRect>& others) {
    const int from = std::min(label.right(), control.right());
    const int to = std::max(label.left(), control.left());
    for (const QRect& o : others) {
        if (o == control || !SameRow(o, label)) continue;
        if (o.left() >= from && o.right() <= to) return true;
    }
    return false;
}

// The caption of the nearest holder that has one.
std::string HolderCaption(const TControl* c) {
    for (const TControl* p = c->Parent(); p; p = p->Parent()) {
        if (dynamic_cast<const TGroupBox*>(p) || dynamic_cast<const TRadioGroup*>(p) ||
            dynamic_cast<const TTabSheet*>(p) || dynamic_cast<const TForm*>(p)) {
            std::string text = p->Caption();
            text.erase(0, text.find_first_not_of(' '));
            text.erase(text.find_last_not_of(' ') + 1);
            if (!text.empty()) return text;
        }
    }
    return std::string();
}

void NameChildren(TWinControl& parent) {
    TakeBackNames(parent);
    std::vector<TLabel*> labels;
    std::vector<TControl*> unnamed;
    std::vector<QRect> places;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        if (!c->Widget() || !c->Visible()) continue;
        if (auto* l = dynamic_cast<TLabel*>(c); l && !l->Caption().empty()) labels.push_back(l);
        if (c->Widget()->parentWidget() && dynamic_cast<TWinControl*>(c))
            places.push_back(c->Widget()->geometry());
        if (Unlabelled(c) && !HasName(c->Widget())) unnamed.push_back(c);
    }
    std::sort(unnamed.begin(), unnamed.end(), [](const TControl* a, const TControl* b) {
        const QRect ra = a->Widget()->geometry(), rb = b->Widget()->geometry();
        return std::make_pair(ra.top(), ra.left()) < std::make_pair(rb.top(), rb.left());
    });
    // Which label names which controls.
    std::map<TLabel*, std::vector<TControl*>> named;
    std::map<const TControl*, TLabel*> labelOf;
    for (TControl* c : unnamed) {
        const QRect r = c->Widget()->geometry();
        TLabel* best = nullptr;
        int nearest = INT_MAX;
        for (TLabel* l : labels) {
            const QRect lr = l->Widget()->geometry();
            const int d = Distance(lr, r, LabelOnTheRight(c));
            if (d < nearest && !Between(lr, r, places)) {
                nearest = d;
                best = l;
            }
        }
        // In a grid under one label, a control shares the label of the one
        // above it or before it of its own size.
        if (!best) {
            for (const auto& [other, label] : labelOf) {
                const QRect o = other->Widget()->geometry();
                const bool below = std::abs(o.left() - r.left()) <= 2 && r.top() > o.bottom() &&
                                   r.top() - o.bottom() <= 12;
                const bool after =
                    o.top() == r.top() && o.size() == r.size() && r.left() > o.right();
                if (below || after) {
                    best = label;
                    break;
                }
            }
        }
        if (!best) continue;
        named[best].push_back(c);
        labelOf[c] = best;
    }
    for (auto& [label, controls] : named) {
        auto* q = static_cast<QLabel*>(label->Widget());
        // Numbered among the label's controls of one kind (a grid of
        // addresses), not against a row's box before its edit.
        std::map<std::string, int> ofKind, seen;
        for (TControl* c : controls)
            ++ofKind[typeid(*c).name()];
        for (size_t k = 0; k < controls.size(); ++k) {
            QWidget* w = controls[k]->Widget();
            const std::string kind = typeid(*controls[k]).name();
            const int number = ++seen[kind];
            const bool alone = ofKind[kind] == 1;
            // The toolkit reads a buddy's name from its label as it changes;
            // a label can have one buddy.
            // A list's accessible view reads no buddy: it gets the text.
            const bool list =
                dynamic_cast<TListView*>(controls[k]) || dynamic_cast<TListBox*>(controls[k]);
            if (!q->buddy() && alone && !list) {
                q->setBuddy(w);
                q->setProperty(kGivenBuddy, true);
            } else if (alone) {
                GiveName(w, q->text());
            } else {
                GiveName(w, q->text() + " " + QString::number(number));
            }
        }
    }
    for (TControl* c : unnamed) {
        if (labelOf.count(c)) continue;
        // A second value on a labelled row (a channel's frequency): the
        // row's label and the unit after the control.
        const QRect r = c->Widget()->geometry();
        TLabel* row = nullptr;
        TLabel* unit = nullptr;
        for (TLabel* l : labels) {
            const QRect lr = l->Widget()->geometry();
            if (!SameRow(lr, r)) continue;
            if (lr.right() <= r.left() && (!row || lr.left() < row->Widget()->geometry().left()))
                row = l;
            if (lr.left() >= r.right() - 2 && lr.left() - r.right() <= 8) unit = l;
        }
        if (row && unit) {
            GiveName(c->Widget(), Q(row->Caption() + " " + unit->Caption()));
            continue;
        }
        const std::string caption = HolderCaption(c);
        if (!caption.empty()) GiveName(c->Widget(), Q(caption));
    }
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (auto* win = dynamic_cast<TWinControl*>(parent.Controls(i))) NameChildren(*win);
}

} // namespace

void NameControls(TWinControl& root) {
    NameChildren(root);
}

void NameControlsLater(TForm* form) {
    // One naming per window once the changes of the moment are over.
    static std::set<std::uint64_t> pending;
    const std::uint64_t serial = form->Serial();
    if (!pending.insert(serial).second) return;
    QTimer::singleShot(0, form->Widget(), [serial] {
        pending.erase(serial);
        if (auto* f = dynamic_cast<TForm*>(FindControl(serial)); f && f->IsShown())
            NameControls(*f);
    });
}

} // namespace lmrui
