#pragma once
// The read and write driver between one request and a form: a whole read (a
// get, or a get-next walk of a table) or a whole write (one set, then an
// optional re-read of a table), synchronous or asynchronous, bracketed by
// virtual hooks; every received row goes to RowReceived. Results of
// asynchronous work are reported to a status bar, a status panel or a memo,
// else in a message box.
//
// An asynchronous completion is handled from a call posted by the request's
// closure, once the request has finished with its reply: a form may then
// delete the driver from any hook, row or closure, and a completion never
// reaches a driver that is gone. Every asynchronous operation ends with
// exactly one done closure, also when a row or an after hook raised (one
// that a caller gave up has none, see GiveUp), and the driver is no longer
// busy when hooks after the operation and closures run.
//
// A read or write that timed out marks its owner's device as silent for the
// rest of the work that read belongs to (a form's opening, one click): the
// owner's further reads in that work fail at once with the same time-out, so
// the work costs one time-out, not one per group. The next work tries again.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "snmp/QvErrors.h"
#include "snmp/QvOctets.h"
#include "snmp/QvSNMPRequest.h"

class TObject;
class TStrings;
class TWinControl;
class QvSNMPRequest2Controls;

// How the last read of a group went. A group whose read failed is not
// written (QvWriteSequence leaves it out) and its controls cannot be edited.
// Absent: an optional group (probe) the device says it does not have.
enum class QvReadState : uint8_t { None, Running, Succeeded, Failed, Absent };

// Fired when an asynchronous read or write ends.
using QvSNMPDoneEvent = std::function<void(QvSNMPRequest2Controls* sender, QvSNMPError* error)>;

class QvSNMPRequest2Controls {
public:
    explicit QvSNMPRequest2Controls(TWinControl* owner);
    virtual ~QvSNMPRequest2Controls();
    QvSNMPRequest2Controls(const QvSNMPRequest2Controls&) = delete;
    QvSNMPRequest2Controls& operator=(const QvSNMPRequest2Controls&) = delete;

    QvSNMPRequest request;
    QvSNMPDoneEvent OnReadDone;
    QvSNMPDoneEvent OnWriteDone;
    uint8_t mode = 1; // 0 synchronous, 1 asynchronous; anything else does nothing
    uint8_t busy = 0;
    TWinControl* owner;
    int rowsRead = 0;
    TObject* statusBar = nullptr; // TStatusBar, TStatusPanel or TMemo
    int lastOperation = 0;        // 0 read, 1 write
    uint8_t rereadAfterWrite = 1;
    QvSNMPRequest* filterSource = nullptr;
    // What the user calls this group's settings ("Security"): named when an
    // Apply leaves the group out because its read failed.
    std::string caption;
    std::string filterText;
    // A failed read is reported where the group reports (its target, else one
    // box for its form) and empties the group's controls.
    // probe: an optional group that some firmware lacks. The device saying
    // the object does not exist ends its read Absent: nothing is reported,
    // its controls stay as they were (the form hides them), it is never
    // written. Any other failure of a probe is a failure like any other.
    bool probe = false;
    // Background reads (the main window's capability fields, a waiting
    // dialog's poll): a failure is reported nowhere and the controls keep
    // the last values read.
    bool background = false;
    // A write of the group keeps its form from closing until it is answered
    // (an order the form must see through); off for an order whose answer
    // nobody waits for (a restart).
    bool holdsForm = true;

    // Every group alive now, oldest first: lets a window (or a test) find out
    // whether any work of its groups is still outstanding.
    static const std::vector<QvSNMPRequest2Controls*>& Live();

    void SetStatusBar(TObject* target) { statusBar = target; }
    // The same for the generic panels' memo.
    void SetStatusBar2(TObject* target) { statusBar = target; }

    bool Read();
    // numbers: comma-separated variable indices to send (empty: the whole
    // list); values: their value texts in the same order, or null.
    bool Write(bool reread, bool collect, const std::string& numbers, TStrings* values);
    // The values of one write, taken from the controls at one moment.
    struct TakenValues {
        std::vector<std::string> values, instances;
        std::vector<int> access, unsent;
    };
    // Takes what the next write would send (BeforeWrite, then the
    // controls' values) without sending it; false when a hook deleted the
    // group.
    bool TakeValues(TakenValues* out);
    // Write of values taken before: neither a hook nor a control is read
    // again, so what the user changes meanwhile does not go out.
    bool WriteTaken(const TakenValues& taken, bool reread, const std::string& numbers);
    void ReportToStatusBar(const std::string& errorText);
    // The line ReportToStatusBar writes for the last operation.
    std::string ReportLine(const std::string& errorText) const;
    std::string BuildFilterText();

    QvReadState ReadState() const { return readState_; }
    bool ReadSucceeded() const { return readState_ == QvReadState::Succeeded; }
    bool ReadFailed() const { return readState_ == QvReadState::Failed; }
    bool ReadAbsent() const { return readState_ == QvReadState::Absent; }
    // A Read that an earlier time-out of the same click or opening does not
    // refuse: a re-read that puts a list back in line with the device after
    // a write gets its own try.
    bool ReadOwnTry();
    // The failure that ended the last read (empty unless ReadFailed()).
    const QvSNMPError& LastReadFailure() const { return lastReadFailure_; }
    // That failure as the group's report line ("Get: ... Receive at ...").
    const std::string& LastReadFailureText() const { return lastReadFailureText_; }
    // Marks the last read's failure as shown to the user by the caller (its
    // own message, or an exception it raised): the group shows no box of its
    // own for it.
    void ReadFailureShown() { failureShown_ = true; }

    // The groups of a form whose last read failed, oldest first.
    static std::vector<QvSNMPRequest2Controls*> FailedReads(const TWinControl* owner);

    void OnAsyncReadDone(QvSNMPError* error);
    void OnAsyncWriteDone(QvSNMPError* error);

    // Ends the operation under way without waiting for its replies: they are
    // dropped when they come, a read under way counts as failed (timed out),
    // no hook or closure runs for it, and the next operation works as usual.
    void GiveUp();

    // Octet images of display texts (they use no member of the driver).
    static QvOctetImage TextToOctets(const std::string& text, int syntax) {
        return QvTextToOctets(text, syntax);
    }
    static std::string OctetsToText(const QvOctetImage& octets, int syntax) {
        return QvOctetsToText(octets, syntax);
    }
    static QvOctetImage ExtractPartOctets(const QvOctetImage& octets, int offset, int syntax) {
        return QvExtractPartOctets(octets, offset, syntax);
    }

    // The record handed to the result callback after a successful operation.
    static QvSNMPError SuccessRecord();

    // Virtual operations, in slot order.
    virtual void BeforeRead() {}
    virtual void BeforeWrite() {}
    virtual void RowReceived() = 0;
    virtual void CollectValues() {}
    virtual void ReportReadResult(QvSNMPError* error);
    virtual void ReportWriteResult(QvSNMPError* error);
    virtual void AfterRead() {}
    virtual void AfterWrite() {}

protected:
    // Called whenever a read ends, before AfterRead and the done closure.
    virtual void ReadEnded() {}
    // Stops every completion from reaching this object. Derived destructors
    // call it first, before their own members go.
    void Shutdown();
    // While RowReceived runs: the row comes from a get that failed, so its
    // values are no values of the device.
    bool failedRow_ = false;
    // Variables whose controls hold no value (a list without a selection):
    // the next Write leaves them out, so the device keeps what it has.
    std::vector<int> unsent_;
    // Cleared by Shutdown; held by code that calls out (hooks, closures, rows)
    // to find out whether the object survived the call.
    std::shared_ptr<bool> alive_;

private:
    bool DoWrite(bool reread, bool collect, const std::string& numbers, TStrings* values,
                 const TakenValues* taken);
    // report: false when the caller shows the failure itself.
    void EndRead(const QvSNMPError* failure, bool report = true);
    // Shows the failure of the read that just ended (see probe).
    void ReportReadFailure();
    std::string ReportLine(const std::string& errorText, int operation) const;
    friend bool QvShowFirstReadFailure(TWinControl* owner);
    // One synchronous exchange of a read, unless the owner's device is taken
    // as silent: then the failure is reported as the request would.
    bool GetOrRefuse(bool* ok, bool first);
    // The device's silence in this work, unless this read has its own try.
    const QvSNMPError* Silence() const;
    bool ownTry_ = false;
    // The operation the asynchronous replies belong to; GiveUp moves on.
    std::uint64_t operation_ = 0;
    QvReadState readState_ = QvReadState::None;
    QvSNMPError lastReadFailure_;
    std::string lastReadFailureText_;
    bool failureShown_ = false;
    bool RowPasses(const std::string& filter);
    // Hands a row that passes the filter to RowReceived; false when that
    // deleted the driver.
    bool TakeRow(const std::string& filter);
    // The closure of an asynchronous request: it posts the reply to done on
    // the GUI thread, unless the driver is gone by then.
    QvDoneClosure Completion(void (QvSNMPRequest2Controls::*done)(QvSNMPError*));
    void EndIfSendFailed(int64_t failuresBefore);
    void StartAsyncRead(bool first);
    // Ends an asynchronous operation whose completion raised: the report,
    // then the done closure with the failure's code.
    void EndWithFailure(int operation, const QvSNMPDoneEvent& done, const std::exception& e);
    void ReportFailure(const std::string& message);
    void Fire(const QvSNMPDoneEvent& event, QvSNMPError* error);
    void CallResultCallback();
};

// What a form shows after its reads where it would say okText ("Get OK!"):
// okText when no read of its groups failed, else the first failure's report
// line, so that a later success does not hide a failure.
std::string QvReadOutcomeText(const TWinControl* owner, const std::string& okText);
// The same, written to a status bar, status panel or memo.
void QvReportReadOutcome(const TWinControl* owner, TObject* target, const std::string& okText);
// Shows the failure text of the form's first failed read in one box, unless
// every failure was shown already (a form without a report target gets this
// box by itself once none of its reads runs any more). True when a read of
// the form failed.
bool QvShowFirstReadFailure(TWinControl* owner);
// Refresh: reads again every group of the form whose read failed, the
// optional ones included. A group whose read now succeeds gets its controls
// back (see QvSNMPRequest2Edits). Returns how many groups were read again;
// an asynchronous read ends later.
int QvRereadFailed(const TWinControl* owner);
