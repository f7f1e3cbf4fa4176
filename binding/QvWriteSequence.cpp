/*
 * Runs an ordered list of write steps over request groups and reports one result through a done
 * callback. Steps are queued by the Add methods. Start drops steps for settings the device lacks,
 * drops and counts steps whose read failed (asking the user whether to go on), checks edit
 * constraints, takes each step's values and locks the forms involved. Next then walks the deque,
 * looping over synchronous steps and resuming from a group's OnWriteDone closure for asynchronous
 * ones. Finish ends every run: it restores group modes, unlocks forms, puts status bars back and
 * calls done. A static registry of live sequences lets a close guard keep a form open while its
 * writes are out.
 */
#include "binding/QvWriteSequence.h"

#include "base/Exception.h"
#include "binding/QvEditConstraint.h"
#include "binding/QvFailureCapture.h"
#include "binding/QvSNMPRequest2Controls.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace {

// The code is the Exception's HelpContext when e is one, else -1; a HelpContext of 0 also becomes
// -1, so callers that test Code != 0 never read the failure as success.
QvSNMPError FailureOf(const std::exception& e) {
    QvSNMPError f;
    f.Message = e.what();
    f.Code = -1;
    if (auto* x = dynamic_cast<const Exception*>(&e)) f.Code = x->HelpContext();
    if (f.Code == 0) f.Code = -1;
    return f;
}

} // namespace

// The run's data lives here, held by shared_ptr, so that an asynchronous done closure holding a
// weak_ptr finds it gone, or no longer running, once the sequence is destroyed.
struct QvWriteSequence::State {
    struct Step {
        QvSNMPRequest2Controls* group;
        bool reread;
        std::string numbers;
        // A command step is kept when its group's read failed, and is dropped for absent settings
        // only when its result is ignored.
        bool command;
        // When true, a refusal is collected in refused and the run goes on to the next step unless
        // the failure was a time-out.
        bool goOn = false;
        // A failure of this step neither stops the run nor is recorded.
        bool resultIgnored = false;
        // What the step sends, taken once the checks have passed.
        std::shared_ptr<QvSNMPRequest2Controls::TakenValues> taken;
    };
    // The forms of the run's groups: locked while it runs. A status bar's
    // text from before the run comes back at its end unless something
    // else was shown meanwhile.
    struct FormHold {
        TForm* form;
        // Whether the form's status bar was in simple-panel mode before the run, and its text
        // then; Finish uses them to put the bar back.
        bool simple;
        std::string before;
    };
    std::vector<FormHold> forms;
    std::deque<Step> steps;
    // Called once, by Finish.
    Done done;
    bool running = false;
    bool showFailure = true;
    // When set, groups in mode 0 run in mode 1 for this run, and status shows kWritingText.
    bool beside = false;
    TStatusBar* status = nullptr;
    // Groups switched to asynchronous for this run, with their own mode.
    std::vector<std::pair<QvSNMPRequest2Controls*, uint8_t>> modes;
    QvSNMPRequest2Controls* failedGroup = nullptr;
    // Refused writes the run went on after, with the first one's failure.
    std::vector<QvSNMPRequest2Controls*> refused;
    std::vector<std::string> refusedLines;
    QvSNMPError firstRefusal;
    // Number of steps Start dropped because their group's read had failed.
    int leftOut = 0;
    // Set when the user answered no to the left-out question.
    bool declined = false;
};

namespace {
// Each constructed sequence registers here and its destructor removes it; WorkInFlight and
// AnyRunning walk this list.
std::vector<const QvWriteSequence*>& LiveSequences() {
    static std::vector<const QvWriteSequence*> sequences;
    return sequences;
}
} // namespace

namespace {
// A form can be destroyed during a run (modal question, hooks), so a held form pointer is checked
// against the live forms before use.
bool FormAlive(const TForm* form) {
    const std::vector<TForm*> all = TForm::Forms();
    return std::find(all.begin(), all.end(), form) != all.end();
}
} // namespace

QvWriteSequence::QvWriteSequence() : state_(std::make_shared<State>()) {
    LiveSequences().push_back(this);
    GuardForms();
}

// The static initializer runs once per process, so the close guard is installed only by the first
// sequence built.
void QvWriteSequence::GuardForms() {
    static const bool installed = [] {
        TForm::SetCloseGuard(&QvWriteSequence::WorkInFlight);
        return true;
    }();
    (void)installed;
}

// Returns kWritingText for a form held by a running sequence, or owning a busy group whose last
// operation is 1 and that holds its form; an empty string, also for a null form, lets it close.
std::string QvWriteSequence::WorkInFlight(const TForm* form) {
    if (!form) return {};
    for (const QvWriteSequence* seq : LiveSequences()) {
        if (!seq->Running()) continue;
        for (const State::FormHold& h : seq->state_->forms)
            if (h.form == form) return kWritingText;
    }
    // A command written on its own (an order) is out as well.
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live())
        if (g->busy && g->lastOperation == 1 && g->holdsForm && g->owner &&
            GetParentForm(g->owner) == form)
            return kWritingText;
    return {};
}

// Stops the run without calling done and unlocks the held forms still alive; closures that outlive
// this see running false.
QvWriteSequence::~QvWriteSequence() {
    state_->running = false;
    state_->steps.clear();
    for (const State::FormHold& h : state_->forms)
        if (FormAlive(h.form)) h.form->LockInputs(false);
    state_->forms.clear();
    auto& live = LiveSequences();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool QvWriteSequence::AnyRunning() {
    for (const QvWriteSequence* s : LiveSequences())
        if (s->Running()) return true;
    return false;
}

// A null group is ignored here and in the other Add methods.
void QvWriteSequence::Add(QvSNMPRequest2Controls* group, bool reread, const std::string& numbers) {
    if (group) state_->steps.push_back({group, reread, numbers, false, false, false, nullptr});
}

void QvWriteSequence::AddCommand(QvSNMPRequest2Controls* group, bool reread,
                                 const std::string& numbers) {
    if (group) state_->steps.push_back({group, reread, numbers, true, false, false, nullptr});
}

void QvWriteSequence::AddGoingOn(QvSNMPRequest2Controls* group, bool reread) {
    if (group) state_->steps.push_back({group, reread, "", false, true, false, nullptr});
}

void QvWriteSequence::AddIgnoringResult(QvSNMPRequest2Controls* group, bool command,
                                        bool reread) {
    if (group) state_->steps.push_back({group, reread, "", command, false, true, nullptr});
}

void QvWriteSequence::SetShowFailure(bool show) { state_->showFailure = show; }
void QvWriteSequence::SetBesideWindow(bool beside, TStatusBar* status) {
    state_->beside = beside;
    state_->status = status;
}

bool QvWriteSequence::Running() const { return state_->running; }
QvSNMPRequest2Controls* QvWriteSequence::FailedGroup() const { return state_->failedGroup; }
const std::vector<QvSNMPRequest2Controls*>& QvWriteSequence::Refused() const {
    return state_->refused;
}
int QvWriteSequence::LeftOut() const { return state_->leftOut; }
bool QvWriteSequence::Declined() const { return state_->declined; }

// For names {"A", "B"} the list reads "A, B", followed by ". Apply the others?".
std::string QvWriteSequence::LeftOutQuestion(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : ", ") + n;
    return "These settings could not be read from the device and stay as they are: " + list +
           ". Apply the others?";
}

// Only steps whose group is a QvSNMPRequest2Edits are checked; the first refusal shows its own
// message and stops the walk.
bool QvWriteSequence::ConstraintsHold() const {
    for (const State::Step& step : state_->steps)
        if (auto* g = dynamic_cast<QvSNMPRequest2Edits*>(step.group))
            if (!QvEditsPassConstraints(*g)) return false;
    return true;
}

namespace {
// What the user calls a group's settings.
std::string SettingsName(const QvSNMPRequest2Controls& g) {
    if (!g.caption.empty()) return g.caption;
    if (!g.request.vars.Name.empty()) return g.request.vars.Name;
    return "some settings";
}
} // namespace

// False only when already running or given no steps; every other path returns true, even when the
// run ended at once and done has already been called.
bool QvWriteSequence::Start(Done done) {
    if (state_->running || state_->steps.empty()) return false;
    state_->done = std::move(done);
    state_->failedGroup = nullptr;
    state_->refused.clear();
    state_->refusedLines.clear();
    state_->leftOut = 0;
    state_->declined = false;
    state_->running = true;
    // This copy keeps the State alive through Finish and done even if done destroys the sequence.
    std::shared_ptr<State> s = state_;
    QvSNMPRequest2Controls* firstLeftOut = nullptr;
    std::vector<std::string> names;
    for (auto it = s->steps.begin(); it != s->steps.end();) {
        // Example: three plain steps, one for absent settings and one whose read failed in group
        // "X", leave one step, leftOut 1 and names {"X"}, so the user is asked before anything is
        // written.
        if ((!it->command || it->resultIgnored) && it->group->ReadAbsent()) {
            // The device has no such settings: nothing to write or ask about.
            it = s->steps.erase(it);
        } else if (!it->command && it->group->ReadFailed()) {
            if (!firstLeftOut) firstLeftOut = it->group;
            ++s->leftOut;
            const std::string name = SettingsName(*it->group);
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
            // The question (or the failure) below tells the user of it.
            it->group->ReadFailureShown();
            it = s->steps.erase(it);
        } else {
            ++it;
        }
    }
    if (s->steps.empty() && !firstLeftOut) { // only settings the device lacks
        Finish(s, true, QvSNMPError{}, nullptr);
        return true;
    }
    // Every remaining step was left out: the first such group's read failure is reported, in a box
    // owned by its form.
    if (s->steps.empty()) {
        s->failedGroup = firstLeftOut;
        Finish(s, false, firstLeftOut->LastReadFailure(), firstLeftOut->owner);
        return true;
    }
    // The failure carries a nonzero code and no message, so Finish shows no second box.
    if (!ConstraintsHold()) {
        QvSNMPError refused;
        refused.Code = QvLayerErrorCode(QVERR_UNKNOWN);
        Finish(s, false, refused, nullptr); // the constraint showed its message
        return true;
    }
    if (!names.empty()) {
        const int answer = MessageBox(firstLeftOut->owner, LeftOutQuestion(names), "Warning",
                                      MB_YESNO | MB_ICONWARNING);
        // The question is modal: the form (and this sequence) may go meanwhile.
        if (!s->running) return true;
        if (answer != IDYES) {
            s->declined = true;
            s->failedGroup = firstLeftOut;
            QvSNMPError declined;
            declined.Code = QvLayerErrorCode(QVERR_UNKNOWN);
            Finish(s, false, declined, nullptr);
            return true;
        }
    }
    // The modes replaced here are recorded so Finish can put them back.
    if (s->beside)
        for (const State::Step& step : s->steps)
            if (step.group->mode == 0) {
                s->modes.push_back({step.group, step.group->mode});
                step.group->mode = 1;
            }
    // The values go out as they are now, whatever the user does meanwhile.
    for (State::Step& step : s->steps) {
        step.taken = std::make_shared<QvSNMPRequest2Controls::TakenValues>();
        bool taken = false;
        try {
            taken = step.group->TakeValues(step.taken.get());
        } catch (const std::exception& e) {
            s->failedGroup = step.group;
            Finish(s, false, FailureOf(e), nullptr);
            return true;
        }
        // A hook of TakeValues may have ended the run through Finish or the destructor.
        if (!s->running) return true; // a hook ended the form and the run
        if (!taken) {
            QvSNMPError gone;
            gone.Code = QvLayerErrorCode(QVERR_UNKNOWN);
            Finish(s, false, gone, nullptr);
            return true;
        }
    }
    // Forms are locked once each; a group without an owner or a form is skipped.
    for (const State::Step& step : s->steps) {
        TForm* form = step.group->owner ? GetParentForm(step.group->owner) : nullptr;
        if (!form || std::any_of(s->forms.begin(), s->forms.end(),
                                 [form](const State::FormHold& h) { return h.form == form; }))
            continue;
        State::FormHold hold{form, false, {}};
        if (TStatusBar* bar = form->FindStatusBar()) {
            hold.simple = bar->SimplePanel();
            hold.before = bar->SimpleText();
        }
        s->forms.push_back(hold);
        form->LockInputs(true);
    }
    if (s->beside && s->status) s->status->SetSimpleText(kWritingText);
    Next(s);
    return true;
}

// running turns false first, so closures and reentrant calls stop before the forms are touched.
void QvWriteSequence::Finish(const std::shared_ptr<State>& s, bool ok, const QvSNMPError& failure,
                             TWinControl* owner) {
    s->running = false;
    s->steps.clear();
    for (const auto& [group, mode] : s->modes)
        group->mode = mode;
    s->modes.clear();
    for (const State::FormHold& h : s->forms) {
        if (!FormAlive(h.form)) continue;
        h.form->LockInputs(false);
        TStatusBar* bar = h.form->FindStatusBar();
        // The bar is restored only if it still shows kWritingText in simple mode; anything shown
        // meanwhile is left.
        if (!bar || !bar->SimplePanel() || bar->SimpleText() != kWritingText) continue;
        if (h.simple)
            bar->SetSimpleText(h.before);
        else
            bar->SetSimplePanel(false);
    }
    s->forms.clear();
    // done is moved out and cleared before it runs, so it runs at most once even if it starts a
    // new run.
    Done done = std::move(s->done);
    s->done = nullptr;
    // The box belongs to the form of the group that failed.
    if (!ok && s->showFailure && !failure.Message.empty()) QvShowOwnedMessage(owner, failure.Message);
    if (done) done(ok, failure);
}

void QvWriteSequence::Next(const std::shared_ptr<State>& s) {
    // Synchronous steps run in this loop; an asynchronous one continues from
    // its done closure.
    while (s->running) {
        // Example: goOn steps A and B, then plain C; A is refused, B is written, then C is at the
        // front, so the run ends reporting A before C is sent.
        if (!s->refused.empty() && (s->steps.empty() || !s->steps.front().goOn)) {
            FinishRefused(s);
            return;
        }
        if (s->steps.empty()) {
            Finish(s, true, QvSNMPError{}, nullptr);
            return;
        }
        // A copy, since the deque element is popped next.
        State::Step step = s->steps.front();
        s->steps.pop_front();
        QvSNMPRequest2Controls* g = step.group;
        const bool async = g->mode == 1;
        std::weak_ptr<State> weak = s;
        QvSNMPDoneEvent previous = g->OnWriteDone;
        if (async) {
            const bool goOn = step.goOn;
            const bool ignored = step.resultIgnored;
            // The closure holds only a weak_ptr, so a destroyed sequence does not keep its state
            // running.
            g->OnWriteDone = [weak, previous, goOn, ignored](QvSNMPRequest2Controls* sender,
                                                             QvSNMPError* e) {
                TWinControl* owner = sender->owner;
                // Back to the form's own closure before anything runs: it
                // may delete the group.
                sender->OnWriteDone = previous;
                QvSNMPError result = e ? *e : QvSNMPError{};
                if (previous) previous(sender, e);
                std::shared_ptr<State> st = weak.lock();
                // The sequence was destroyed or the run ended while the reply was out.
                if (!st || !st->running) return;
                if (result.Code != 0 && !ignored && !GoOnAfter(st, sender, result, goOn)) {
                    if (goOn) return FinishRefused(st);
                    st->failedGroup = sender;
                    Finish(st, false, result, owner);
                } else {
                    Next(st);
                }
            };
        }
        bool ok = true;
        QvSNMPError failure;
        bool failed = false;
        try {
            // A failed synchronous set, or an asynchronous send that failed
            // at once, reaches only the request's result callback.
            QvFailureCapture capture(g->request);
            // Start always sets taken; Write is used only for a step that has none.
            ok = step.taken ? g->WriteTaken(*step.taken, step.reread, step.numbers)
                            : g->Write(step.reread, true, step.numbers, nullptr);
            if (capture.Failed()) {
                failed = true;
                failure = capture.First();
            } else if (!ok) {
                failed = true;
                failure.Code = -1;
            }
        } catch (const std::exception& e) {
            failed = true;
            failure = FailureOf(e);
        }
        if (async) {
            // Still busy: the done closure continues the run, so this call returns.
            if (!failed && g->busy) return; // the done closure goes on
            g->OnWriteDone = previous;
            if (!failed) {
                // Ended at once without a reply (mode changed, request not
                // alive): nothing was written.
                failed = true;
                failure.Code = -1;
            }
        }
        if (failed && !step.resultIgnored && !GoOnAfter(s, g, failure, step.goOn)) {
            if (step.goOn) return FinishRefused(s);
            s->failedGroup = g;
            Finish(s, false, failure, g->owner);
            return;
        }
    }
}

// Returns false at once for a step without goOn, recording nothing. Otherwise the refusal is
// recorded (the first one also sets failedGroup and firstRefusal), and the run goes on unless the
// device timed out.
bool QvWriteSequence::GoOnAfter(const std::shared_ptr<State>& s, QvSNMPRequest2Controls* g,
                                const QvSNMPError& failure, bool goOn) {
    if (!goOn) return false;
    if (s->refused.empty()) {
        s->failedGroup = g;
        s->firstRefusal = failure;
    }
    s->refused.push_back(g);
    s->refusedLines.push_back(SettingsName(*g) + ": " + failure.Message);
    // A device that does not answer is not asked for more.
    return failure.Code != QvTimedOutCode;
}

// The told failure has the first refusal's code and one "name: message" line per refused group,
// and its box belongs to the first refused group's form.
void QvWriteSequence::FinishRefused(const std::shared_ptr<State>& s) {
    // Every refused group is named in the one failure told.
    QvSNMPError failure = s->firstRefusal;
    std::string lines;
    for (const std::string& l : s->refusedLines)
        lines += (lines.empty() ? "" : "\n") + l;
    failure.Message = lines;
    Finish(s, false, failure, s->refused.front()->owner);
}
