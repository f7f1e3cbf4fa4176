#include "snmp/QvSNMPRequest.h"

#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>

#include "base/Events.h"
#include "base/Exception.h"
#include "snmp/QvNumList.h"
#include "snmp/engine/StatusTable.h"

namespace {

std::vector<std::string> SentOids(const snmpeng::Pdu& pdu) {
    std::vector<std::string> out;
    out.reserve(pdu.vbs.size());
    for (const snmpeng::Vb& vb : pdu.vbs)
        out.push_back(vb.oid);
    return out;
}

// The same, from a request that is sent and no longer needed.
std::vector<std::string> TakeSentOids(snmpeng::Pdu& pdu) {
    std::vector<std::string> out;
    out.reserve(pdu.vbs.size());
    for (snmpeng::Vb& vb : pdu.vbs)
        out.push_back(std::move(vb.oid));
    return out;
}

// A table without key columns has an empty index: its rows sit right under
// the column, with no "." after it.
std::string WithIndex(const std::string& base, const std::string& index) {
    return index.empty() ? base : base + "." + index;
}

// What a set changes of each record for the time of one request. Restored in
// place, so pointers a form keeps to a record or its value stay valid.
struct VarState {
    int access;
    std::string value;
    std::string instance;
};

std::vector<VarState> SaveStates(const QvSNMPVarList& vars) {
    std::vector<VarState> out;
    out.reserve(static_cast<size_t>(vars.Count()));
    for (int i = 0; i < vars.Count(); ++i) {
        const QvSNMPVar* v = vars.Item(i);
        out.push_back({v->Access, *v->Value, *v->Instance});
    }
    return out;
}

void RestoreStates(QvSNMPVarList& vars, const std::vector<VarState>& saved) {
    for (int i = 0; i < vars.Count() && i < static_cast<int>(saved.size()); ++i) {
        QvSNMPVar* v = vars.Item(i);
        const VarState& s = saved[static_cast<size_t>(i)];
        v->Access = s.access;
        *v->Value = s.value;
        *v->Instance = s.instance;
    }
}

QvSNMPDevice SplitDevice(const std::string& text) {
    QvSNMPDevice d;
    size_t slash = text.find('/');
    d.Address = text.substr(0, slash);
    d.Port =
        slash == std::string::npos ? 0 : static_cast<uint16_t>(std::atoi(text.c_str() + slash + 1));
    return d;
}

} // namespace

int CompareOidText(const std::string& a, const std::string& b) {
    // Most pairs share a long stem (the column's identifier): compare from the
    // sub-identifier where they first differ.
    const size_t n = std::min(a.size(), b.size());
    size_t p = 0;
    while (p + 8 <= n && std::memcmp(a.data() + p, b.data() + p, 8) == 0)
        p += 8;
    while (p < n && a[p] == b[p])
        ++p;
    while (p > 0 && a[p - 1] != '.')
        --p;
    size_t x = p, y = p;
    while (x < a.size() && y < b.size()) {
        unsigned long long u = 0, w = 0;
        for (; x < a.size() && a[x] != '.'; ++x)
            if (a[x] >= '0' && a[x] <= '9') u = u * 10 + static_cast<unsigned>(a[x] - '0');
        for (; y < b.size() && b[y] != '.'; ++y)
            if (b[y] >= '0' && b[y] <= '9') w = w * 10 + static_cast<unsigned>(b[y] - '0');
        if (u != w) return u < w ? -1 : 1;
        if (x < a.size()) ++x; // the dot
        if (y < b.size()) ++y;
    }
    return x < a.size() ? 1 : y < b.size() ? -1 : 0;
}

// Completions may arrive after the request is gone (beyond the destructor's
// wait); they find the token cleared and do nothing.
struct QvRequestToken {
    QvSNMPRequest* request;
};

QvSNMPRequest::QvSNMPRequest() : Timeout(g_DefaultTimeout) {
    LoadDefaults();
    token_ = std::make_shared<QvRequestToken>(QvRequestToken{this});
}

QvSNMPRequest::~QvSNMPRequest() {
    Alive = 0;
    // The owner's derived parts are gone by now: a click that reached them
    // would call into a half-destroyed object, so input waits for later.
    UserInputHold hold;
    uint32_t start = GetTickCount();
    // Bounded in real time as well, in case the tick source is a test's.
    for (int round = 0; !abandoned_ && round < 12000 && Outstanding - completing_ >= 1 &&
                        GetTickCount() - start < 6000;
         ++round) {
        ProcessMessagesWithoutInput();
        g_SnmpEventProcessor.OnTimer();
        if (Outstanding - completing_ >= 1) usleep(500);
    }
    token_->request = nullptr;
}

void QvSNMPRequest::AbandonOutstanding() {
    token_->request = nullptr;
    token_ = std::make_shared<QvRequestToken>(QvRequestToken{this});
    Outstanding = 0;
    completing_ = 0;
}

void QvSNMPRequest::LoadDefaults() {
    Device = g_DefaultDevice;
    Scope = g_DefaultScope;
    Security = g_DefaultSecurity;
}

std::string QvSNMPRequest::BaseOid(int i) const {
    std::string base = vars.Item(i)->Oid ? vars.Item(i)->Oid : "";
    if (!vars.InstanceSuffix.empty()) base += "." + vars.InstanceSuffix;
    return base;
}

snmpeng::Target QvSNMPRequest::BuildTarget(int) {
    snmpeng::Target t;
    if (!snmpeng::ResolveAddress(Device.Address)) RaiseQvSNMPError(QVERR_INVALID_ADDRESS);
    t.address = Device.Address;
    t.port = Device.Port;
    t.version = Security.Version;
    t.retries = Retries;
    t.timeout = Timeout;
    if (Security.Version == 3) {
        t.securityModel = Security.SecurityModel;
        t.securityName = Security.SecurityName;
        if (g_Snmp)
            g_Snmp->AddUser({Security.SecurityName, Security.AuthProtocol, Security.PrivProtocol,
                             Security.AuthPassword, Security.PrivPassword});
    } else {
        t.readCommunity = Security.ReadCommunity;
        t.writeCommunity = Security.WriteCommunity;
    }
    return t;
}

snmpeng::Pdu QvSNMPRequest::BuildPdu(int kind) {
    snmpeng::Pdu pdu;
    pdu.type = kind == 2 ? snmpeng::kSet : kind == 1 ? snmpeng::kGetNext : snmpeng::kGet;
    pdu.securityLevel = Security.SecurityLevel;
    pdu.contextName = Scope.ContextName;
    pdu.contextEngineId = Scope.ContextEngineId;
    const uint8_t type = vars.ItemType;
    pdu.vbs.reserve(static_cast<size_t>(vars.Count()));
    if (kind == 1 && (type == SVT_SV || type == MVT_SV))
        RaiseQvSNMPError(QVERR_GETNEXT_SINGLE_VALUE);
    if (kind == 2 && type > MVT_UMV) RaiseQvSNMPError(QVERR_BAD_ITEM_TYPE);
    for (int i = 0; i < vars.Count(); ++i) {
        QvSNMPVar* v = vars.Item(i);
        Vb vb;
        if (kind == 0) {
            if (!vars.IsReadable(i)) continue;
            v->Instance->clear();
            vb.oid = BaseOid(i);
            if (type == SVT_SV) vb.oid += ".0";
        } else if (kind == 1) {
            if (!vars.IsReadable(i)) continue;
            // A walk goes on from each column's latest cell.
            vb.oid = v->Instance->empty() ? BaseOid(i) : *v->Instance;
        } else {
            const std::string base = BaseOid(i);
            if (vars.IsTable() && i < static_cast<int>(vars.PKeyCount)) continue;
            if (!vars.IsWritable(i)) continue;
            vb.oid = type == SVT_SV   ? base + ".0"
                     : type == MVT_SV ? base
                                      : WithIndex(base, BuildIndexOid());
            ValueToVb(i, vb);
        }
        pdu.vbs.push_back(std::move(vb));
    }
    return pdu;
}

void QvSNMPRequest::DecodeRowKeys(const std::string& rowInstance) {
    std::string rest = rowInstance;
    for (int i = 0; i < static_cast<int>(vars.PKeyCount) && i < vars.Count(); ++i) {
        if (rest.empty()) RaiseQvSNMPError(QVERR_BAD_KEY_COUNT);
        if (!vars.IsReadable(i)) *vars.Item(i)->Instance = BaseOid(i) + "." + rest;
        rest = OidToKeyValue(i, rest);
    }
}

std::string QvSNMPRequest::BuildIndexOid() {
    std::string out;
    for (int i = 0; i < static_cast<int>(vars.PKeyCount) && i < vars.Count(); ++i) {
        std::string part;
        KeyValueToOid(i, part);
        if (part.empty()) continue;
        if (!out.empty()) out += ".";
        out += part;
    }
    return out;
}

void QvSNMPRequest::Report(int code, const std::string& text) {
    Failures += 1;
    QvSNMPError e;
    e.Code = code;
    e.Message = text;
    e.FailureCount = Failures;
    LastFailure = e;
    if (!ResultCallback) return;
    ResultCallback(&e);
}

// An SNMPv2 agent reports a missing object or the end of its view in the
// binding, an SNMPv1 agent with noSuchName and the request's own bindings:
// the layer makes the first look like the second, so both versions end a walk
// and fail a read alike.
void QvSNMPRequest::MapV2Exceptions(snmpeng::Pdu& reply, const std::vector<std::string>& sent) {
    if (reply.errorStatus != 0) return;
    for (size_t j = 0; j < reply.vbs.size(); ++j)
        if (reply.vbs[j].IsException()) {
            reply.errorStatus = snmpeng::kPduNoSuchName;
            reply.errorIndex = static_cast<int>(j) + 1;
            for (size_t k = 0; k < reply.vbs.size() && k < sent.size(); ++k) {
                reply.vbs[k].SetNull();
                reply.vbs[k].oid = sent[k];
            }
            return;
        }
}

QvSNMPRequest::StoreResult QvSNMPRequest::StoreReply(const snmpeng::Pdu& reply,
                                                     const std::vector<std::string>& sent,
                                                     int* code, bool sync) {
    StoreResult r;
    const bool table = vars.IsTable();
    if (*code == QvNoSuchNameCode && table) {
        // An agent past the end of its view answers noSuchName with the
        // bindings it was sent: the walk is over and nothing failed. Any
        // other binding means the agent refused the walk.
        bool echoed = reply.vbs.size() == sent.size();
        for (size_t k = 0; echoed && k < sent.size(); ++k)
            echoed = reply.vbs[k].oid == sent[k];
        r.walkOver = true;
        if (echoed && !sync) *code = 0;
        r.failed = !echoed;
        return r;
    }
    if (!table) {
        // Single values: each binding is its variable's, in order; a short
        // reply leaves out what it lacks.
        int stored = 0;
        size_t j = 0;
        for (int i = 0; i < vars.Count(); ++i) {
            if (!vars.IsReadable(i)) continue;
            if (j >= reply.vbs.size()) continue;
            const Vb& vb = reply.vbs[j++];
            VbToValue(i, vb);
            *vars.Item(i)->Instance = vb.oid;
            ++stored;
        }
        r.walkOver = stored == 0;
        return r;
    }
    // What each readable column brought: the index of its next cell, or
    // nothing once it is past the end of the table.
    struct Answer {
        int column;
        std::string base;
        std::optional<std::string> index;
        const Vb* vb = nullptr;
    };
    std::vector<Answer> answers;
    answers.reserve(static_cast<size_t>(vars.Count()));
    size_t j = 0;
    for (int i = 0; i < vars.Count(); ++i) {
        if (!vars.IsReadable(i)) continue;
        Answer a{i, BaseOid(i), std::nullopt};
        // A short reply ends what it lacks.
        if (j < reply.vbs.size()) {
            const Vb& vb = reply.vbs[j++];
            if (!IsEndOfWalk(a.base, *vars.Item(i)->Instance, vb.oid)) {
                a.index = vb.oid.substr(a.base.size() + 1);
                a.vb = &vb;
            }
        }
        answers.push_back(std::move(a));
    }
    // The row is the lowest index any column brought: a column whose next
    // cell lies further on has none in this row (the agent skipped its hole).
    const std::string* row = nullptr;
    for (const Answer& a : answers)
        if (a.index && (!row || CompareOidText(*a.index, *row) < 0)) row = &*a.index;
    if (!row) {
        r.walkOver = true;
        return r;
    }
    r.rowInstance = *row;
    for (const Answer& a : answers) {
        QvSNMPVar* v = vars.Item(a.column);
        if (a.index && *a.index == *row) {
            VbToValue(a.column, *a.vb);
            *v->Instance = a.vb->oid;
            continue;
        }
        // No cell here: the column waits at this row, so its next get-next
        // brings its later cell (or its end) again.
        v->Value->clear();
        *v->Instance = WithIndex(a.base, r.rowInstance);
    }
    return r;
}

bool QvSNMPRequest::Get(bool* ok, bool first) {
    if (!Alive) {
        *ok = false;
        return false;
    }
    const bool table = vars.IsTable();
    if (vars.ItemType > MVT_UMV) {
        *ok = false;
        Report(QvLayerErrorCode(QVERR_BAD_ITEM_TYPE), g_QvSnmpMessages[QVERR_BAD_ITEM_TYPE]);
        return false;
    }
    snmpeng::Target target = BuildTarget(first ? 0 : 1);
    snmpeng::Pdu pdu = BuildPdu(first ? 0 : 1);
    if (table) pdu.type = snmpeng::kGetNext;
    snmpeng::Pdu reply;
    int status = g_Snmp ? g_Snmp->Send(target, pdu, &reply) : snmpeng::kClassInvalid;
    bool answered = status == 0;
    const std::vector<std::string> sent = TakeSentOids(pdu);
    if (answered) {
        MapV2Exceptions(reply, sent);
        status = reply.errorStatus;
    }
    int code = 0;
    std::string text;
    MapSnmpError(status, &code, &text);
    if (code != 0 && !(code == QvNoSuchNameCode && table)) {
        *ok = false;
        Report(code, text);
    }
    if (!answered) return false;
    StoreResult r = StoreReply(reply, sent, &code, true);
    if (r.failed) {
        *ok = false;
        Report(code, text);
        return false;
    }
    if (r.walkOver) return false;
    if (table) {
        DecodeRowKeys(r.rowInstance);
        rowIndex_ = r.rowInstance;
    }
    for (int i = 0; i < vars.Count(); ++i)
        EvaluateDerived(i, true);
    return table;
}

void QvSNMPRequest::MarkNumbers(const std::string& numbers,
                                const std::vector<std::string>* values) {
    if (numbers.empty()) return;
    QvNumList<int> list(',');
    list.Parse(numbers);
    for (int i = 0; i < vars.Count(); ++i) {
        int at = list.IndexOf(i);
        QvSNMPVar* v = vars.Item(i);
        if (at < 0) {
            v->Access |= QvAccess::Invalid;
            continue;
        }
        v->Access &= ~QvAccess::Invalid;
        if (values && at < static_cast<int>(values->size())) *v->Value = (*values)[at];
    }
}

bool QvSNMPRequest::Set(bool* ok, const std::string& numbers,
                        const std::vector<std::string>* values) {
    if (!Alive) {
        *ok = false;
        return false;
    }
    const std::vector<VarState> saved = SaveStates(vars);
    snmpeng::Target target;
    snmpeng::Pdu pdu;
    try {
        MarkNumbers(numbers, values);
        for (int i = 0; i < vars.Count(); ++i)
            EvaluateDerived(i, false);
        target = BuildTarget(2);
        pdu = BuildPdu(2);
    } catch (...) {
        RestoreStates(vars, saved);
        throw;
    }
    snmpeng::Pdu reply;
    int status = g_Snmp ? g_Snmp->Send(target, pdu, &reply) : snmpeng::kClassInvalid;
    RestoreStates(vars, saved);
    if (status == 0) status = reply.errorStatus;
    int code = 0;
    std::string text;
    MapSnmpError(status, &code, &text);
    if (code != 0) {
        *ok = false;
        Report(code, text);
    }
    return false;
}

void QvSNMPRequest::GetAsync(QvDoneClosure done, bool first) {
    if (!Alive) return;
    if (vars.ItemType > MVT_UMV) {
        Report(QvLayerErrorCode(QVERR_BAD_ITEM_TYPE), g_QvSnmpMessages[QVERR_BAD_ITEM_TYPE]);
        return;
    }
    SendAsync(first ? 0 : 1, true, std::move(done));
}

void QvSNMPRequest::SetAsync(QvDoneClosure done, const std::string& numbers,
                             const std::vector<std::string>* values) {
    if (!Alive) return;
    const std::vector<VarState> saved = SaveStates(vars);
    try {
        MarkNumbers(numbers, values);
        for (int i = 0; i < vars.Count(); ++i)
            EvaluateDerived(i, false);
        SendAsync(2, false, std::move(done));
    } catch (...) {
        RestoreStates(vars, saved);
        throw;
    }
    RestoreStates(vars, saved);
}

void QvSNMPRequest::SendAsync(int kind, bool store, QvDoneClosure done) {
    snmpeng::Target target = BuildTarget(kind);
    snmpeng::Pdu pdu = BuildPdu(kind);
    if (kind != 2 && vars.IsTable()) pdu.type = snmpeng::kGetNext;
    std::shared_ptr<QvRequestToken> token = token_;
    auto completion = [token, store, done, sent = SentOids(pdu)](
                          int reason, const snmpeng::Pdu& reply, const snmpeng::Target& t) {
        if (token->request) token->request->Complete(token, reason, reply, sent, t, store, done);
    };
    Outstanding += 1;
    int status =
        g_Snmp ? g_Snmp->SendAsync(target, std::move(pdu), completion) : snmpeng::kClassInvalid;
    if (status == 0) return;
    int code = 0;
    std::string text;
    MapSnmpError(status, &code, &text);
    Report(code, text);
    // The send failed, so no reply will come: complete it from the event
    // loop like any other, so that waiting forms and the count recover.
    QTimer::singleShot(0, [completion, status, target] {
        snmpeng::Pdu none;
        completion(status, none, target);
    });
}

void QvSNMPRequest::Complete(std::shared_ptr<QvRequestToken> token, int reason,
                             const snmpeng::Pdu& replyIn, const std::vector<std::string>& sent,
                             const snmpeng::Target& target, bool store, const QvDoneClosure& done) {
    // During the destructor's wait completions still run: the closure's owner
    // decides whether it still cares.
    if (reason == snmpeng::kSessionClosing) {
        Outstanding -= 1;
        return;
    }
    snmpeng::Pdu reply = replyIn;
    QvSNMPError e;
    int status = reason;
    if (reason == 0) {
        MapV2Exceptions(reply, sent);
        status = reply.errorStatus;
    }
    MapSnmpError(status, &e.Code, &e.Message);
    e.ErrorIndex = reply.errorIndex;
    e.Device = SplitDevice(target.AddressText());
    const bool table = vars.IsTable();
    bool finished = true;
    try {
        // Only reads store; a set answered with any error has failed.
        if (reason == 0 && store && (e.Code == 0 || (e.Code == QvNoSuchNameCode && table))) {
            int code = e.Code;
            StoreResult r = StoreReply(reply, sent, &code, false);
            if (code != e.Code) MapSnmpError(code, &e.Code, &e.Message);
            if (!r.walkOver) {
                if (table) {
                    DecodeRowKeys(r.rowInstance);
                    rowIndex_ = r.rowInstance;
                }
                for (int i = 0; i < vars.Count(); ++i)
                    EvaluateDerived(i, true);
                finished = !table;
            }
        }
    } catch (const Exception& ex) {
        e.Code = ex.HelpContext();
        e.Message = ex.Message();
        finished = true;
    }
    e.Finished = finished ? 1 : 0;
    // The token outlives the request: when the closure deleted it, or gave
    // this reply up, nothing of it may be touched afterwards.
    ++completing_;
    if (done) RunGuarded([&] { done(&e, &vars); });
    if (!token->request) return;
    --completing_;
    Outstanding -= 1;
}
