#pragma once
// One Apply of a form: its groups are written one after another, and the form
// hears of success only once every write has completed and succeeded. The
// first failure ends the sequence; its text is shown (a box owned by the
// group's form) and the form hears of it too. Synchronous and asynchronous
// groups may be mixed. A form that goes away while a write is outstanding
// hears nothing: its groups stop their completions, and this object only
// keeps a weak hold on its state.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "snmp/QvErrors.h"

class QvSNMPRequest2Controls;
class TForm;
class TStatusBar;
class TWinControl;

class QvWriteSequence {
public:
    // ok false: failure holds the first failure (its code and text).
    using Done = std::function<void(bool ok, const QvSNMPError& failure)>;

    QvWriteSequence();
    ~QvWriteSequence();
    QvWriteSequence(const QvWriteSequence&) = delete;
    QvWriteSequence& operator=(const QvWriteSequence&) = delete;

    // Adds a write of group: Write(reread, collect on, numbers, no values).
    void Add(QvSNMPRequest2Controls* group, bool reread = true, const std::string& numbers = "");
    // The same for a group whose values the form sets itself (a command):
    // it is written even when its read failed.
    void AddCommand(QvSNMPRequest2Controls* group, bool reread = true,
                    const std::string& numbers = "");
    // The same for a write whose refusal does not stop the next writes of
    // the same kind: the run goes on, and stops before the next step added
    // with Add or AddCommand (or at its end) as a failure that names every
    // refused group. A write not answered in time ends the run at once.
    void AddGoingOn(QvSNMPRequest2Controls* group, bool reread = true);
    // A write whose result the form ignores: a refusal neither ends the run
    // nor is shown. A setting (command false) or a command as above; either
    // is left out when the device lacks its group.
    void AddIgnoringResult(QvSNMPRequest2Controls* group, bool command, bool reread = true);
    // Whether the failure is shown in a box before done hears of it.
    void SetShowFailure(bool show);
    // Synchronous groups write asynchronously for the runs to come: the
    // window paints and takes Close however long the device takes to
    // answer. Each group's own mode comes back when the run ends. While the
    // writes are out, status (when given) says so; its text before comes
    // back at the end unless something else was shown meanwhile.
    void SetBesideWindow(bool beside, TStatusBar* status = nullptr);
    // Starts the writes; done runs once at the end. Every value goes out as
    // it was when the checks passed: each step's values are taken then, and
    // the forms of the groups keep their inputs locked until the last write
    // is answered. While the run lasts those forms refuse Close and Escape
    // and say so (kWritingText in their status bar). Refused (false) while a
    // sequence is running or when nothing was added. The steps are used up.
    // Before the first write, every bound, enabled edit of the groups whose
    // variable is written passes its constraint, else the Apply ends as a
    // failure after the constraint's message. A group whose last read failed
    // is left out: it holds no value of the device; when nothing is left,
    // the run fails with that read's failure. When something is left, one
    // Yes/No box names what stays as it is on the device (the groups'
    // captions) and asks whether to apply the rest; No ends the run as a
    // failure with no text and nothing written (Declined()). A probe group
    // (the device lacks its settings) is left out without a question.
    bool Start(Done done);
    bool Running() const;
    // Whether any sequence alive now is running (a window about to close, or
    // a test, waits for the Apply to end).
    static bool AnyRunning();
    // Why the form may not close now (kWritingText): a run of its groups,
    // or a command of one of its groups, is waiting for the device; empty
    // when nothing of the form is being written.
    static std::string WorkInFlight(const TForm* form);
    // Makes every form ask WorkInFlight before it closes (once is enough).
    static void GuardForms();
    // The group whose write ended the last run; null after a run that succeeded.
    QvSNMPRequest2Controls* FailedGroup() const;
    // The groups added with AddGoingOn whose write the last run saw fail.
    const std::vector<QvSNMPRequest2Controls*>& Refused() const;
    // How many groups the last Start left out because their read had failed.
    int LeftOut() const;
    // Whether the user answered No to the question of the last Start.
    bool Declined() const;

    // The question an Apply with groups left out asks.
    static std::string LeftOutQuestion(const std::vector<std::string>& names);
    // What an Apply with nothing it could write says on a form with Refresh.
    static constexpr const char* kNothingReadText =
        "The settings could not be read: Refresh reads them again.";
    // What a form says while its writes run beside the window.
    static constexpr const char* kWritingText = "Writing the settings to the device...";

private:
    struct State;
    static void Next(const std::shared_ptr<State>& s);
    // A refused step: the run goes on (true) or ends here. A time-out ends it.
    static bool GoOnAfter(const std::shared_ptr<State>& s, QvSNMPRequest2Controls* g,
                          const QvSNMPError& failure, bool goOn);
    static void FinishRefused(const std::shared_ptr<State>& s);
    bool ConstraintsHold() const;
    static void Finish(const std::shared_ptr<State>& s, bool ok, const QvSNMPError& failure,
                       TWinControl* owner);
    std::shared_ptr<State> state_;
};
