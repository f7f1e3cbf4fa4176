// Work in flight: on a device that answers every request late, the user
// presses Apply (or gives an order), then changes every input and presses
// Escape and Close while the writes are out. What reaches the device is what
// the same click writes untouched, and the form either refused to close,
// saying why, or let the writes end before it went. While an Apply's writes
// are out the user can change nothing on the form.
#include "tests/forms/integrity/integrity_forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <ostream>

namespace {

using namespace integritytest;

// How late the device answers: well inside a request's time-out.
constexpr int kLateMs = 150;

void AnswerLate(lmrtest::SimDevice& dev) {
    // A get held back holds the whole agent, and the set snmpd looks up
    // with a get first: every request is answered late, and a set still
    // goes through.
    ASSERT_TRUE(dev.fault("qvEnterprise", "timeout", "get", kLateMs));
    ASSERT_TRUE(dev.fault("system", "timeout", "get", kLateMs));
}

void PressEscape(TForm* form) {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != form->Widget()) target = form->Widget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    QApplication::sendEvent(target, &release);
}

// Every input a user could reach were it not locked, changed: edits get
// other text, lists and boxes another choice.
void ChangeEveryInput(TForm* form) {
    std::vector<TControl*> inputs;
    EachComponent(form, [&](TComponent* c) {
        if (dynamic_cast<TForm*>(c) && c != form) return;
        auto* control = dynamic_cast<TControl*>(c);
        if (!control || !control->Enabled() || !control->Visible()) return;
        if (dynamic_cast<TEdit*>(c) || dynamic_cast<TComboBox*>(c) || dynamic_cast<TCheckBox*>(c))
            inputs.push_back(control);
    });
    for (TControl* c : inputs) {
        if (auto* e = dynamic_cast<TEdit*>(c)) {
            if (!e->ReadOnly()) e->SetText(e->Text().empty() ? "7" : e->Text().substr(1) + "7");
        } else if (auto* combo = dynamic_cast<TComboBox*>(c)) {
            NextItem(combo);
        } else if (auto* box = dynamic_cast<TCheckBox*>(c)) {
            box->SetChecked(!box->Checked());
        }
    }
}

// The inputs the user can reach now, by name.
std::vector<std::string> ReachableInputs(TForm* form) {
    std::vector<std::string> out;
    EachComponent(form, [&](TComponent* c) {
        auto* control = dynamic_cast<TControl*>(c);
        if (!control || !control->Widget()) return;
        if (!dynamic_cast<TEdit*>(c) && !dynamic_cast<TComboBox*>(c) &&
            !dynamic_cast<TCheckBox*>(c) && !dynamic_cast<TRadioButton*>(c))
            return;
        if (control->Widget()->isVisible() && control->Widget()->isEnabled())
            out.push_back(c->Name());
    });
    return out;
}

// Whether a write of the form is waiting for its answer: an Apply's run,
// or an order of one of its groups.
bool WritesOut(const TForm* form) {
    if (QvWriteSequence::AnyRunning()) return true;
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live())
        if (g->busy && g->lastOperation == 1 && g->owner && GetParentForm(g->owner) == form)
            return true;
    return false;
}

// The forms that write (their entry dialogs apart).
std::vector<FormCase> WritingForms() {
    std::vector<FormCase> out;
    for (const FormCase& c : FormCases())
        if (c.row->apply) out.push_back(c);
    return out;
}

class InFlightBase : public FormIntegrity {
protected:
    // Opens the form, shown as the menu shows it, on a device that answers.
    TForm* OpenShown(const FormRow& r) {
        TForm* f = Open(r);
        f->Show();
        Settle();
        return f;
    }


    // Presses the click (Apply or an order), changes every input and presses
    // Escape and Close while the device answers late; checks that the device
    // ends as after the same click untouched, and that the form either
    // refused to close, saying why, or had nothing out any more.
    // locked: the click is an Apply, whose inputs stay locked meanwhile.
    void ClickChangeAndClose(const FormRow& r,
                             const std::function<void(TForm*, UiTestSession&)>& click,
                             bool locked) {
        OpenShown(r);
        AnswerLate(*dev);
        dev->takeSetLog();
        click(form.get(), ui);
        Settle();
        const std::vector<std::string> untouched = dev->takeSetLog();
        dev->clearFaults();
        const std::map<std::string, std::string> meant = State();
        CloseForm();
        dev->reset();
        dev->takeSetLog();

        TForm* f = OpenShown(r);
        AnswerLate(*dev);
        dev->takeSetLog();
        bool closed = false;
        TCloseEvent own = f->OnClose;
        f->OnClose = [&closed, own](TObject* s, TCloseAction& a) {
            if (own) own(s, a);
            closed = closed || a != caNone;
        };
        boxes.texts.clear();
        click(f, ui);
        const bool writing = WritesOut(f);
        const std::vector<std::string> reachable =
            writing ? ReachableInputs(f) : std::vector<std::string>{};
        ChangeEveryInput(f);
        PressEscape(f);
        if (!closed) f->Close();
        const std::vector<std::string> told = ReportTexts(f);
        // A form that went goes as its opener lets it go.
        if (closed) form.reset();
        Settle();
        const std::vector<std::string> sets = dev->takeSetLog();
        dev->clearFaults();
        const std::vector<std::string> other = Third(meant, State(), nullptr);

        EXPECT_EQ(sets, untouched) << "what the device got differs from the untouched click";
        EXPECT_TRUE(other.empty()) << "values other than the untouched click's: "
                                   << ::testing::PrintToString(other);
        if (writing) {
            EXPECT_FALSE(closed) << "the form went while its writes were out";
            EXPECT_TRUE(std::find(told.begin(), told.end(), QvWriteSequence::kWritingText) !=
                        told.end())
                << "the refused close says nothing";
            if (locked) {
                EXPECT_TRUE(reachable.empty()) << "inputs open to the user during the writes: "
                                               << ::testing::PrintToString(reachable);
            }
        }
        if (form) {
            // Once the writes have ended, the form closes.
            closed = false;
            form->Close();
            EXPECT_TRUE(closed) << "the form does not close once its writes have ended";
        }
        CloseForm();
    }
};

class InFlight : public InFlightBase, public ::testing::WithParamInterface<FormCase> {};

TEST_P(InFlight, WhatWasConfirmedIsWhatReachesTheDevice) {
    const FormRow& r = *GetParam().row;
    ClickChangeAndClose(r, r.apply, true);
}

INSTANTIATE_TEST_SUITE_P(Forms, InFlight, ::testing::ValuesIn(WritingForms()),
                         [](const auto& info) { return std::string(info.param.row->form); });

} // namespace

namespace {

// One order of a form.
struct OrderCase {
    const FormRow* row;
    const Command* order;
};
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.row->form << "_" << c.order->name;
}

std::vector<OrderCase> Orders() {
    std::vector<OrderCase> out;
    for (const FormCase& c : FormCases())
        for (const Command& o : c.row->orders)
            out.push_back({c.row, &o});
    return out;
}

class OrderInFlight : public InFlightBase, public ::testing::WithParamInterface<OrderCase> {};

// The same for an order: it is seen through, or the form says why it stays.
TEST_P(OrderInFlight, IsSeenThrough) {
    const OrderCase& c = GetParam();
    ClickChangeAndClose(*c.row, c.order->give, false);
}

INSTANTIATE_TEST_SUITE_P(Forms, OrderInFlight, ::testing::ValuesIn(Orders()),
                         [](const auto& info) {
                             return std::string(info.param.row->form) + "_" +
                                    info.param.order->name;
                         });

} // namespace

namespace {

// The forms with a Refresh of their own that only reads (a Refresh that
// gives an order is seen through as every order is).
std::vector<FormCase> RefreshingForms() {
    std::vector<FormCase> out;
    for (const FormCase& c : FormCases()) {
        const Recovery* rc = RecoveryOf(c.row->form);
        if (!rc || !rc->refresh) continue;
        const bool order = std::any_of(c.row->orders.begin(), c.row->orders.end(),
                                       [](const Command& o) { return std::string(o.name) == "Refresh"; });
        if (!order) out.push_back(c);
    }
    return out;
}

class EscapeInRefresh : public InFlightBase, public ::testing::WithParamInterface<FormCase> {};

// Escape pressed while a Refresh waits for a device that answers late is
// not lost: the form closes as soon as the Refresh's handler has returned,
// and what is still being read is given up.
TEST_P(EscapeInRefresh, ClosesTheFormOnceTheRefreshReturns) {
    const FormRow& r = *GetParam().row;
    const Recovery* rc = RecoveryOf(r.form);
    TForm* f = Open(r);
    bool closed = false, stillOpen = false;
    QTimer fallback;
    TCloseEvent own = f->OnClose;
    f->OnClose = [&closed, own](TObject* s, TCloseAction& a) {
        if (own) own(s, a);
        closed = closed || a != caNone;
    };
    ui.NextModal([&](TForm* shown) {
        if (shown != f) return;
        AnswerLate(*dev);
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != f->Widget()) target = f->Widget();
        // Pressed while the Refresh waits: the key waits in the queue.
        QCoreApplication::postEvent(
            target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b"));
        QCoreApplication::postEvent(
            target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, "\x1b"));
        rc->refresh(f, ui);
        // Once the key's work is done, a form still open is closed here,
        // when the device answers again.
        fallback.start(100);
    });
    QObject::connect(&fallback, &QTimer::timeout, [&] {
        fallback.stop();
        if (closed) return;
        stillOpen = true;
        dev->clearFaults();
        Settle();
        f->SetModalResult(mrOk);
    });
    f->ShowModal();
    dev->clearFaults();
    EXPECT_FALSE(stillOpen) << "Escape was lost";
    EXPECT_TRUE(closed);
    CloseForm();
}

INSTANTIATE_TEST_SUITE_P(Forms, EscapeInRefresh, ::testing::ValuesIn(RefreshingForms()),
                         [](const auto& info) { return std::string(info.param.row->form); });

} // namespace
