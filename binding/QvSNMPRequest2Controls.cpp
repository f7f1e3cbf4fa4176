#include "binding/QvSNMPRequest2Controls.h"

#include "binding/QvEditConstraint.h"
#include "binding/QvWriteSequence.h"
#include "snmp/QvNumList.h"
#include "ui/Application.h"
#include "base/Exception.h"
#include "ui/StatusBar.h"
#include "ui/Strings.h"
#include "base/SysUtils.h"
#include "ui/Widgets.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace {

bool IsSingleKind(uint8_t kind) {
    return kind == SVT_SV || kind == MVT_SV;
}
bool IsTableKind(uint8_t kind) {
    return kind == MVT_FMV || kind == MVT_UMV;
}

// Deletes from just after the first "[ERROR]" through the end of the first
// "[VARLIST]" when the error stands first.
std::string DropVarList(std::string line) {
    const std::string error = "[ERROR]", list = "[VARLIST]";
    size_t e = line.find(error), v = line.find(list);
    if (e != std::string::npos && v != std::string::npos && e < v)
        line.erase(e + error.size(), v + list.size() - (e + error.size()));
    return line;
}

// Passes the failure being handled on to the caller, an Exception of any
// kind as a plain one.
[[noreturn]] void RethrowPlain() {
    try {
        throw;
    } catch (const Exception& e) {
        throw Exception(e.Message(), e.HelpContext());
    }
}

// The failure record a done closure gets for an exception raised while a
// completion was handled: its code tells the form the operation failed.
QvSNMPError FailureRecord(const std::exception& e) {
    QvSNMPError failure;
    failure.Message = MessageOf(e);
    auto* ours = dynamic_cast<const Exception*>(&e);
    failure.Code = ours && ours->HelpContext() != 0 ? ours->HelpContext()
                                                   : QvLayerErrorCode(QVERR_UNKNOWN);
    failure.FailureCount = 1;
    return failure;
}

// Leaves variables out of one set by their invalid flag, as the request
// does for the numbers it is given, and puts the flags back at its end.
class LeaveOutScope {
public:
    explicit LeaveOutScope(QvSNMPVarList& vars) : vars_(vars) {}
    ~LeaveOutScope() { Restore(); }
    LeaveOutScope(const LeaveOutScope&) = delete;
    LeaveOutScope& operator=(const LeaveOutScope&) = delete;

    // Sends the numbered variables (all valid ones when numbers is empty)
    // but those left out.
    void Mark(const std::string& numbers, const std::vector<int>& leftOut) {
        QvNumList<int> listed(',');
        listed.Parse(numbers);
        for (int i = 0; i < vars_.Count(); ++i) {
            QvSNMPVar* v = vars_.Item(i);
            bool sent = numbers.empty() ? !(v->Access & QvAccess::Invalid) : listed.IndexOf(i) >= 0;
            if (std::find(leftOut.begin(), leftOut.end(), i) != leftOut.end()) sent = false;
            const int access = sent ? v->Access & ~QvAccess::Invalid : v->Access | QvAccess::Invalid;
            if (access == v->Access) continue;
            saved_.emplace_back(i, v->Access);
            v->Access = access;
        }
    }
    void Restore() {
        for (const auto& [i, access] : saved_)
            if (i < vars_.Count()) vars_.Item(i)->Access = access;
        saved_.clear();
    }

private:
    QvSNMPVarList& vars_;
    std::vector<std::pair<int, int>> saved_;
};

} // namespace

namespace {
// Never destroyed: a group freed late in an exit still leaves this list.
std::vector<QvSNMPRequest2Controls*>& LiveGroups() {
    static auto* const groups = new std::vector<QvSNMPRequest2Controls*>;
    return *groups;
}
} // namespace

namespace {

// The class library's time-out status, and the code the layer reports for it.
constexpr int kClassTimeout = -5;

// An owner whose device let a read or write time out, and the work of the
// event loop in which it did.
struct SilentOwner {
    TWinControl* owner;
    std::uint64_t work;
    QvSNMPError failure;
};

std::vector<SilentOwner>& SilentOwners() {
    static std::vector<SilentOwner> owners;
    return owners;
}

void ForgetEndedWork() {
    auto& owners = SilentOwners();
    owners.erase(std::remove_if(owners.begin(), owners.end(),
                                [](const SilentOwner& s) { return !DispatchRunning(s.work); }),
                 owners.end());
}

void NoteFailure(TWinControl* owner, const QvSNMPError& failure) {
    if (failure.Code != QvTimedOutCode) return;
    const std::uint64_t work = CurrentDispatchWork();
    if (work == 0) return;
    ForgetEndedWork();
    for (const SilentOwner& s : SilentOwners())
        if (s.owner == owner && s.work == work) return;
    SilentOwners().push_back({owner, work, failure});
}

// The time-out that makes the owner's device silent for the work running now.
const QvSNMPError* SilenceOf(TWinControl* owner) {
    const std::uint64_t work = CurrentDispatchWork();
    if (work == 0) return nullptr;
    ForgetEndedWork();
    for (const SilentOwner& s : SilentOwners())
        if (s.owner == owner && s.work == work) return &s.failure;
    return nullptr;
}

} // namespace

QvSNMPRequest2Controls::QvSNMPRequest2Controls(TWinControl* ownerForm)
    : owner(ownerForm), alive_(std::make_shared<bool>(true)) {
    LiveGroups().push_back(this);
    // A form whose command is out does not close under it.
    QvWriteSequence::GuardForms();
}

QvSNMPRequest2Controls::~QvSNMPRequest2Controls() {
    Shutdown();
    auto& groups = LiveGroups();
    groups.erase(std::remove(groups.begin(), groups.end(), this), groups.end());
}

const std::vector<QvSNMPRequest2Controls*>& QvSNMPRequest2Controls::Live() {
    return LiveGroups();
}

void QvSNMPRequest2Controls::Shutdown() {
    *alive_ = false;
    busy = 0;
    // From here on the request starts nothing and runs no closure of ours,
    // and nobody waits for the replies still due: a group that goes (its
    // form closing) does not hold the window for a device that is silent.
    request.Abandon();
}

void QvSNMPRequest2Controls::GiveUp() {
    request.AbandonOutstanding();
    ++operation_; // replies already posted belong to the abandoned operation
    busy = 0;
    if (readState_ != QvReadState::Running) return;
    QvSNMPError timedOut;
    MapSnmpError(kClassTimeout, &timedOut.Code, &timedOut.Message);
    timedOut.Device = request.Device;
    EndRead(&timedOut);
}

const QvSNMPError* QvSNMPRequest2Controls::Silence() const {
    return ownTry_ ? nullptr : SilenceOf(owner);
}

bool QvSNMPRequest2Controls::ReadOwnTry() {
    const bool was = ownTry_;
    ownTry_ = true;
    std::shared_ptr<bool> alive = alive_;
    try {
        const bool ok = Read();
        if (*alive) ownTry_ = was;
        return ok;
    } catch (...) {
        if (*alive) ownTry_ = was;
        throw;
    }
}

bool QvSNMPRequest2Controls::GetOrRefuse(bool* ok, bool first) {
    const QvSNMPError* silence = first ? Silence() : nullptr;
    if (!silence) {
        const int64_t failuresBefore = request.Failures;
        const bool more = request.Get(ok, first);
        if (request.Failures != failuresBefore) NoteFailure(owner, request.LastFailure);
        return more;
    }
    *ok = false;
    QvSNMPError refused = *silence;
    request.Failures += 1;
    refused.FailureCount = request.Failures;
    request.LastFailure = refused;
    if (request.ResultCallback) request.ResultCallback(&refused);
    return false;
}

QvSNMPError QvSNMPRequest2Controls::SuccessRecord() {
    QvSNMPError ok;
    ok.Code = 0;
    ok.Message = g_QvSnmpMessages[QVERR_OK];
    ok.FailureCount = -1;
    return ok;
}

void QvSNMPRequest2Controls::CallResultCallback() {
    if (!request.ResultCallback) return;
    QvSNMPError ok = SuccessRecord();
    request.ResultCallback(&ok);
}

std::string QvSNMPRequest2Controls::BuildFilterText() {
    if (!filterSource || filterText.empty()) return std::string();
    return filterSource->ExpandVariables(filterText, true, '#');
}

bool QvSNMPRequest2Controls::RowPasses(const std::string& filter) {
    return request.AcceptsCondition(filter) && request.IsRowAccepted();
}

bool QvSNMPRequest2Controls::TakeRow(const std::string& filter) {
    std::shared_ptr<bool> alive = alive_;
    if (RowPasses(filter)) {
        RowReceived();
        if (!*alive) return false;
        ++rowsRead;
    }
    return true;
}

QvDoneClosure
QvSNMPRequest2Controls::Completion(void (QvSNMPRequest2Controls::*done)(QvSNMPError*)) {
    std::shared_ptr<bool> alive = alive_;
    const std::uint64_t operation = operation_;
    return [this, alive, done, operation](QvSNMPError* error, QvSNMPVarList*) {
        if (!*alive || operation != operation_) return;
        QvSNMPError result = *error;
        PostCall([this, alive, done, result, operation]() mutable {
            if (*alive && operation == operation_) (this->*done)(&result);
        });
    };
}

namespace {
// Forms with a box of read failures still to come: one box once none of the
// form's reads is running any more, for the whole run of them.
struct PendingBox {
    const TWinControl* owner;
    bool posted;
};
std::vector<PendingBox>& PendingFailureBoxes() {
    static std::vector<PendingBox> boxes;
    return boxes;
}
std::vector<PendingBox>::iterator PendingBoxOf(const TWinControl* owner) {
    auto& boxes = PendingFailureBoxes();
    return std::find_if(boxes.begin(), boxes.end(),
                        [owner](const PendingBox& b) { return b.owner == owner; });
}
bool FormIsReading(const TWinControl* owner) {
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live())
        if (g->owner == owner && g->ReadState() == QvReadState::Running) return true;
    return false;
}
void PostFailureBoxWhenIdle(TWinControl* owner) {
    auto it = PendingBoxOf(owner);
    if (it == PendingFailureBoxes().end() || it->posted || FormIsReading(owner)) return;
    it->posted = true;
    PostCall([owner] {
        auto box = PendingBoxOf(owner);
        if (box == PendingFailureBoxes().end()) return;
        // A read started meanwhile: its end posts the box again.
        if (FormIsReading(owner)) {
            box->posted = false;
            return;
        }
        PendingFailureBoxes().erase(box);
        QvShowFirstReadFailure(owner);
    });
}
} // namespace

namespace {
// A memo keeps every line it is told: once a failure stands in it, an
// operation that went well says so below, so that its last line tells the
// latest outcome. A status bar shows one text, which its form keeps.
void TellOkInMemo(const QvSNMPRequest2Controls& g) {
    auto* memo = dynamic_cast<TMemo*>(g.statusBar);
    if (g.background || !memo || memo->Lines().Count() == 0) return;
    memo->Lines().Add(g.ReportLine(QvSNMPRequest2Controls::SuccessRecord().Message));
}
} // namespace

void QvSNMPRequest2Controls::EndRead(const QvSNMPError* failure, bool report) {
    std::shared_ptr<bool> alive = alive_;
    failureShown_ = false;
    // The device saying an optional object does not exist is what that
    // firmware is, not a failure.
    if (failure && probe && failure->Code == QvNoSuchNameCode) {
        readState_ = QvReadState::Absent;
        lastReadFailure_ = QvSNMPError{};
        lastReadFailureText_.clear();
    } else if (failure) {
        readState_ = QvReadState::Failed;
        lastReadFailure_ = *failure;
        if (lastReadFailure_.Code == 0) lastReadFailure_.Code = QvLayerErrorCode(QVERR_UNKNOWN);
        if (lastReadFailure_.Message.empty())
            lastReadFailure_.Message = g_QvSnmpMessages[QVERR_UNKNOWN];
        lastReadFailureText_ = ReportLine(lastReadFailure_.Message, 0);
    } else {
        readState_ = QvReadState::Succeeded;
        lastReadFailure_ = QvSNMPError{};
        lastReadFailureText_.clear();
    }
    ReadEnded();
    if (!*alive) return;
    if (ReadSucceeded()) TellOkInMemo(*this);
    if (ReadFailed() && report) ReportReadFailure();
    PostFailureBoxWhenIdle(owner);
}

void QvSNMPRequest2Controls::ReportReadFailure() {
    // A request no longer alive is being abandoned: its form is going.
    if (background || !request.Alive || !ReadFailed()) return;
    if (statusBar) {
        const int operation = lastOperation;
        lastOperation = 0;
        ReportToStatusBar(lastReadFailure_.Message);
        lastOperation = operation;
        failureShown_ = true;
        return;
    }
    if (PendingBoxOf(owner) == PendingFailureBoxes().end())
        PendingFailureBoxes().push_back({owner, false});
}

std::vector<QvSNMPRequest2Controls*> QvSNMPRequest2Controls::FailedReads(const TWinControl* form) {
    std::vector<QvSNMPRequest2Controls*> out;
    for (QvSNMPRequest2Controls* g : LiveGroups())
        if (g->owner == form && g->ReadFailed()) out.push_back(g);
    return out;
}

std::string QvReadOutcomeText(const TWinControl* owner, const std::string& okText) {
    for (QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::FailedReads(owner))
        if (!g->background) return g->LastReadFailureText();
    return okText;
}

void QvReportReadOutcome(const TWinControl* owner, TObject* target, const std::string& okText) {
    const std::string line = QvReadOutcomeText(owner, okText);
    if (auto* memo = dynamic_cast<TMemo*>(target))
        memo->Lines().Add(line);
    else if (auto* bar = dynamic_cast<TStatusBar*>(target))
        bar->SetSimpleText(line);
    else if (auto* panel = dynamic_cast<TStatusPanel*>(target))
        panel->SetText(line);
    else
        return;
    for (QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::FailedReads(owner))
        g->ReadFailureShown();
}

bool QvShowFirstReadFailure(TWinControl* owner) {
    const std::vector<QvSNMPRequest2Controls*> failed = QvSNMPRequest2Controls::FailedReads(owner);
    if (failed.empty()) return false;
    std::string text;
    for (QvSNMPRequest2Controls* g : failed) {
        if (text.empty() && !g->failureShown_ && !g->background)
            text = g->LastReadFailure().Message;
        g->failureShown_ = true;
    }
    if (!text.empty()) QvShowOwnedMessage(owner, text);
    return true;
}

int QvRereadFailed(const TWinControl* owner) {
    int n = 0;
    for (QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::FailedReads(owner)) {
        // An earlier read's hooks may have deleted the group.
        const auto& live = QvSNMPRequest2Controls::Live();
        if (std::find(live.begin(), live.end(), g) == live.end()) continue;
        ++n;
        try {
            g->Read();
        } catch (const std::exception&) {
            // The group has reported its failure.
        }
    }
    return n;
}

void QvSNMPRequest2Controls::EndIfSendFailed(int64_t failuresBefore) {
    // A send that failed at once never completes: the operation ends here.
    if (request.Failures != failuresBefore && busy && request.Outstanding == 0) busy = 0;
}

bool QvSNMPRequest2Controls::Read() {
    bool ok = true;
    lastOperation = 0;
    unsent_.clear(); // the controls are about to show the device's values
    std::shared_ptr<bool> alive = alive_; // hooks and rows may delete us
    BeforeRead();
    if (!*alive) return false;
    const int64_t failuresBefore = request.Failures;
    try {
        std::string filter = BuildFilterText();
        rowsRead = 0;
        if (mode == 0) {
            readState_ = QvReadState::Running;
            busy = 1;
            const uint8_t kind = request.vars.ItemType;
            if (IsSingleKind(kind)) {
                GetOrRefuse(&ok, true);
                failedRow_ = !ok || request.Failures != failuresBefore;
                if (!TakeRow(filter)) return false;
                failedRow_ = false;
            } else if (IsTableKind(kind)) {
                bool more = GetOrRefuse(&ok, true);
                while (more) {
                    if (!TakeRow(filter)) return false;
                    more = GetOrRefuse(&ok, false);
                }
            }
            busy = 0;
            const bool failed = !ok || request.Failures != failuresBefore;
            EndRead(failed ? &request.LastFailure : nullptr);
            if (!*alive) return false;
            AfterRead();
            if (!*alive) return false;
            if (ok) CallResultCallback();
        } else if (mode == 1) {
            readState_ = QvReadState::Running;
            busy = 1;
            if (const QvSNMPError* silence = request.Alive ? Silence() : nullptr) {
                // Ends like a read that timed out, from the loop, as replies do.
                QvSNMPError refused = *silence;
                Completion(&QvSNMPRequest2Controls::OnAsyncReadDone)(&refused, &request.vars);
            } else if (request.Alive) {
                StartAsyncRead(true);
            } else {
                busy = 0;
                QvSNMPError gone;
                EndRead(&gone);
            }
        }
    } catch (const std::exception& e) {
        if (*alive) {
            busy = 0;
            QvSNMPError failure = FailureRecord(e);
            EndRead(&failure);
        }
        RethrowPlain();
    } catch (...) {
        if (*alive) busy = 0;
        RethrowPlain();
    }
    return ok;
}

void QvSNMPRequest2Controls::StartAsyncRead(bool first) {
    std::shared_ptr<bool> alive = alive_;
    const int64_t failuresBefore = request.Failures;
    request.GetAsync(Completion(&QvSNMPRequest2Controls::OnAsyncReadDone), first);
    if (!*alive) return;
    EndIfSendFailed(failuresBefore);
    if (!busy && readState_ == QvReadState::Running) EndRead(&request.LastFailure);
}

// Calls a copy: a closure that deletes this driver destroys the original
// while it runs.
void QvSNMPRequest2Controls::Fire(const QvSNMPDoneEvent& event, QvSNMPError* error) {
    if (!event) return;
    QvSNMPDoneEvent copy = event;
    copy(this, error);
}

void QvSNMPRequest2Controls::ReportFailure(const std::string& message) {
    if (statusBar)
        ReportToStatusBar(message);
    else
        QvShowOwnedMessage(owner, message);
}

void QvSNMPRequest2Controls::OnAsyncReadDone(QvSNMPError* error) {
    std::shared_ptr<bool> alive = alive_;
    if (!*alive) return;
    if (!request.Alive) { // being destroyed: no more calls out
        busy = 0;
        return;
    }
    if (error->Code != 0) {
        busy = 0;
        lastOperation = 0;
        NoteFailure(owner, *error);
        EndRead(error);
        if (!*alive) return;
        Fire(OnReadDone, error);
        return;
    }
    try {
        std::string filter = BuildFilterText();
        const uint8_t kind = request.vars.ItemType;
        const std::uint64_t operation = operation_;
        if (IsTableKind(kind) && !error->Finished) {
            if (!TakeRow(filter)) return;
            // A row's handler may run the loop, and the read may be given
            // up meanwhile (its form closing): nothing more goes out.
            if (operation != operation_) return;
            if (request.Alive) {
                StartAsyncRead(false);
                return;
            }
        } else if (!IsTableKind(kind) && !TakeRow(filter)) {
            return;
        }
        if (operation != operation_) return;
        busy = 0;
        lastOperation = 0;
        EndRead(nullptr);
        if (!*alive) return;
        AfterRead();
        if (!*alive) return;
        CallResultCallback();
    } catch (const std::exception& e) {
        // Nobody up the stack of a completion could handle it: report it, and
        // end the read through its closure like any other failure.
        if (!*alive) return;
        EndWithFailure(0, OnReadDone, e);
        return;
    }
    if (!*alive) return;
    Fire(OnReadDone, error);
}

void QvSNMPRequest2Controls::EndWithFailure(int operation, const QvSNMPDoneEvent& done,
                                            const std::exception& e) {
    std::shared_ptr<bool> alive = alive_;
    busy = 0;
    lastOperation = operation;
    QvSNMPError failure = FailureRecord(e);
    failure.Device = request.Device;
    if (operation == 0) {
        EndRead(&failure, false);
        if (!*alive) return;
    }
    ReportFailure(failure.Message);
    if (!*alive) return;
    if (operation == 0) failureShown_ = true;
    lastOperation = operation;
    Fire(done, &failure);
}

bool QvSNMPRequest2Controls::TakeValues(TakenValues* out) {
    std::shared_ptr<bool> alive = alive_;
    BeforeWrite();
    if (!*alive) return false;
    CollectValues();
    if (!*alive) return false;
    *out = TakenValues{};
    for (int i = 0; i < request.vars.Count(); ++i) {
        const QvSNMPVar* v = request.vars.Item(i);
        out->values.push_back(v->Value ? *v->Value : std::string());
        out->instances.push_back(v->Instance ? *v->Instance : std::string());
        out->access.push_back(v->Access);
    }
    out->unsent = unsent_;
    return true;
}

bool QvSNMPRequest2Controls::Write(bool reread, bool collect, const std::string& numbers,
                                   TStrings* values) {
    return DoWrite(reread, collect, numbers, values, nullptr);
}

bool QvSNMPRequest2Controls::WriteTaken(const TakenValues& taken, bool reread,
                                        const std::string& numbers) {
    return DoWrite(reread, false, numbers, nullptr, &taken);
}

bool QvSNMPRequest2Controls::DoWrite(bool reread, bool collect, const std::string& numbers,
                                     TStrings* values, const TakenValues* taken) {
    bool ok = true;
    lastOperation = 1;
    rereadAfterWrite = reread;
    std::shared_ptr<bool> alive = alive_;
    std::vector<std::string> copied;
    const std::vector<std::string>* vals = nullptr;
    if (!taken) BeforeWrite();
    if (!*alive) return false;
    try {
        if (taken) {
            // The values as they were taken; a read meanwhile changes nothing.
            const int n = std::min<int>(request.vars.Count(), static_cast<int>(taken->values.size()));
            for (int i = 0; i < n; ++i) {
                QvSNMPVar* v = request.vars.Item(i);
                if (v->Value) *v->Value = taken->values[i];
                if (v->Instance) *v->Instance = taken->instances[i];
                v->Access = taken->access[i];
            }
            unsent_ = taken->unsent;
        } else if (collect) {
            CollectValues();
            if (!*alive) return false;
        }
        if (values) {
            copied = values->ToVector();
            vals = &copied;
        }
        // Marks what CollectValues left out for this one set; the flags
        // come back when it goes.
        LeaveOutScope leaveOut(request.vars);
        std::string send = numbers;
        if (!vals && !unsent_.empty()) {
            leaveOut.Mark(numbers, unsent_);
            send.clear();
        }
        unsent_.clear();
        if (mode == 0) {
            busy = 1;
            const int64_t failuresBefore = request.Failures;
            request.Set(&ok, send, vals);
            if (request.Failures != failuresBefore) NoteFailure(owner, request.LastFailure);
            busy = 0;
            AfterWrite();
            if (!*alive) return false;
            if (ok) {
                TellOkInMemo(*this);
                CallResultCallback();
                if (!*alive) return false;
            }
            leaveOut.Restore();
            if (IsTableKind(request.vars.ItemType) && rereadAfterWrite) ReadOwnTry();
        } else if (mode == 1) {
            busy = 1;
            if (request.Alive) {
                const int64_t failuresBefore = request.Failures;
                request.SetAsync(Completion(&QvSNMPRequest2Controls::OnAsyncWriteDone), send,
                                 vals);
                if (*alive) EndIfSendFailed(failuresBefore);
            } else {
                busy = 0;
            }
        }
    } catch (...) {
        if (*alive) busy = 0;
        RethrowPlain();
    }
    return ok;
}

void QvSNMPRequest2Controls::OnAsyncWriteDone(QvSNMPError* error) {
    std::shared_ptr<bool> alive = alive_;
    if (!*alive) return;
    if (!request.Alive) {
        busy = 0;
        return;
    }
    if (error->Code != 0) {
        busy = 0;
        lastOperation = 1;
        NoteFailure(owner, *error);
        Fire(OnWriteDone, error);
        return;
    }
    try {
        busy = 0;
        lastOperation = 1;
        AfterWrite();
        if (!*alive) return;
        TellOkInMemo(*this);
        CallResultCallback();
    } catch (const std::exception& e) {
        if (!*alive) return;
        EndWithFailure(1, OnWriteDone, e);
        return;
    }
    if (!*alive) return;
    Fire(OnWriteDone, error);
    if (!*alive) return;
    if (IsTableKind(request.vars.ItemType) && rereadAfterWrite) ReadOwnTry();
}

std::string QvSNMPRequest2Controls::ReportLine(const std::string& errorText) const {
    return ReportLine(errorText, lastOperation);
}

std::string QvSNMPRequest2Controls::ReportLine(const std::string& errorText, int operation) const {
    std::string line = g_ReportTemplates[operation == 1 ? 1 : 0];
    const std::string& name = request.vars.Name;
    if (name.empty())
        line = DropVarList(line);
    else
        line = StringReplaceAll(line, "[VARLIST]", name);
    line = StringReplaceAll(line, "[ERROR]", errorText);
    return StringReplaceAll(line, "[TIME]", FormatDateTime("hh:nn:ss ampm", Now()));
}

void QvSNMPRequest2Controls::ReportToStatusBar(const std::string& errorText) {
    if (!statusBar) return;
    const std::string line = ReportLine(errorText);
    if (auto* memo = dynamic_cast<TMemo*>(statusBar))
        memo->Lines().Add(line);
    else if (auto* bar = dynamic_cast<TStatusBar*>(statusBar))
        bar->SetSimpleText(line);
    else if (auto* panel = dynamic_cast<TStatusPanel*>(statusBar))
        panel->SetText(line);
}

void QvSNMPRequest2Controls::ReportReadResult(QvSNMPError* error) {
    lastOperation = 0;
    ReportFailure(error->Message);
}

void QvSNMPRequest2Controls::ReportWriteResult(QvSNMPError* error) {
    lastOperation = 1;
    ReportFailure(error->Message);
}
