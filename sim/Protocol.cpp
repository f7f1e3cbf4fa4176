/*
 * Turns snmpd's pass_persist lines into requests and answers each one from the device model, with
 * injected faults applied. RequestParser is a small state machine: a command word, then an OID
 * line, then for a set a "type value" line. respond() turns a finished request into a Reply that
 * is either text to write at once or an order to hold the answer back. releaseText() gives the
 * text a held request gets when its delay ends. Gets and get-nexts commit the model's open run of
 * sets first, and a set refused by a fault calls failSet() so that commit takes back the whole
 * run.
 */
#include "sim/Protocol.h"

namespace sim {

std::optional<Request> RequestParser::feed(std::string_view line) {
    // A trailing carriage return is dropped so that "get\r" matches as "get" does.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    switch (state_) {
    case Command:
        // Every command starts from an empty request, so the type word and value of an earlier set
        // never carry over into a get.
        current_ = Request();
        if (line == "PING") {
            current_.kind = Request::Ping;
            return current_;
        }
        // Any other word, including the empty line snmpd sends after a set, yields nothing and
        // leaves the parser waiting for a command.
        if (line == "get")
            current_.kind = Request::Get;
        else if (line == "getnext")
            current_.kind = Request::GetNext;
        else if (line == "set")
            current_.kind = Request::Set;
        else
            return std::nullopt;
        state_ = OidLine;
        return std::nullopt;
    case OidLine: {
        auto oid = parseOid(line);
        // An OID that does not parse still completes the request, flagged badOid, so the caller
        // answers NONE or not-writable and the conversation stays in step.
        current_.badOid = !oid;
        if (oid) current_.oid = *oid;
        if (current_.kind == Request::Set) {
            state_ = ValueLine;
            return std::nullopt;
        }
        state_ = Command;
        return current_;
    }
    case ValueLine: {
        // The type word runs up to the first blank and the value is everything after it, blanks
        // included: "string a b" gives type "string" and value "a b", and a line with no blank
        // gives an empty value.
        auto blank = line.find(' ');
        current_.typeWord = std::string(line.substr(0, blank));
        current_.value =
            blank == std::string_view::npos ? std::string() : std::string(line.substr(blank + 1));
        state_ = Command;
        return current_;
    }
    }
    return std::nullopt;
}

namespace {

std::string varbindText(const std::optional<Varbind>& vb) {
    // NONE is the protocol's answer for no object; otherwise the answer is the OID, type and value
    // lines.
    if (!vb) return "NONE\n";
    return oidText(vb->oid) + "\n" + vb->type + "\n" + vb->value + "\n";
}

std::string answerGet(Model& model, const Request& request, const Oid& subtree) {
    // A request outside this registration's subtree is answered NONE without asking the model.
    if (request.badOid || !isPrefix(subtree, request.oid)) return "NONE\n";
    return varbindText(model.get(request.oid));
}

std::string answerSet(Model& model, const Request& request) {
    return model.set(request.oid, request.typeWord, request.value) + "\n";
}

} // namespace

Reply respond(Model& model, const Request& request, const Oid& subtree, int timeoutMs) {
    Reply reply;
    // A fault delay of 0 or less falls back to timeoutMs; faults made on the control channel
    // without a number carry delay 0.
    auto holdBack = [&](const Fault& fault) {
        reply.delayed = true;
        reply.late = fault.mode == FaultMode::Late;
        reply.delayMs = fault.delayMs > 0 ? fault.delayMs : timeoutMs;
    };
    // For reads, Timeout and Late differ only in the late flag: releaseText answers a held get or
    // get-next the same way in both cases.
    auto held = [](const std::optional<Fault>& fault) {
        return fault && (fault->mode == FaultMode::Timeout || fault->mode == FaultMode::Late);
    };
    switch (request.kind) {
    case Request::Ping:
        reply.text = "PONG\n";
        return reply;
    case Request::Get: {
        model.commit(); // a get starts the next PDU
        // The fault lookup is skipped for a bad OID, and this check treats the request as a read.
        auto fault = request.badOid ? std::nullopt : model.faultFor(request.oid, false);
        if (held(fault)) {
            holdBack(*fault);
            return reply;
        }
        // Only NoSuchName changes a get's answer here; the other modes fall through to a normal
        // answer.
        if (fault && fault->mode == FaultMode::NoSuchName) {
            reply.text = "NONE\n";
            return reply;
        }
        reply.text = answerGet(model, request, subtree);
        return reply;
    }
    case Request::GetNext: {
        model.commit();
        if (request.badOid) {
            reply.text = "NONE\n";
            return reply;
        }
        // A walk of a silent subtree goes unanswered even when the subtree
        // holds no object (an empty table).
        auto asked = model.faultFor(request.oid, false, true);
        if (held(asked)) {
            holdBack(*asked);
            return reply;
        }
        auto next = model.getNext(request.oid, subtree);
        if (next) {
            // The object the walk would land on is checked as well, so a walk also stops short of
            // a silent object when it is asked from an OID before it.
            auto fault = model.faultFor(next->oid, false, true);
            if (held(fault)) {
                holdBack(*fault);
                return reply;
            }
        }
        reply.text = varbindText(next);
        return reply;
    }
    case Request::Set: {
        if (request.badOid) {
            // failSet marks the current run as failed, so the next commit takes back every set of
            // this PDU.
            model.failSet();
            reply.text = "not-writable\n";
            return reply;
        }
        auto fault = model.faultFor(request.oid, true);
        // A late set is not failed; releaseText applies it through the model once the delay ends.
        if (fault && fault->mode == FaultMode::Late) {
            holdBack(*fault); // applied when it is answered
            return reply;
        }
        // Every other mode refuses the set. A Timeout set is held and, when let go, answered
        // gen-error without being applied.
        if (fault && fault->mode != FaultMode::None) {
            model.failSet();
            switch (fault->mode) {
            case FaultMode::Timeout:
                holdBack(*fault);
                return reply;
            case FaultMode::GenErr:
                reply.text = "gen-error\n";
                return reply;
            case FaultMode::NoSuchName:
                reply.text = "no-such-name\n";
                return reply;
            case FaultMode::BadValue:
                reply.text = "bad-value\n";
                return reply;
            case FaultMode::None:
            case FaultMode::Late:
                break;
            }
        }
        reply.text = answerSet(model, request);
        return reply;
    }
    }
    return reply;
}

std::string releaseText(Model& model, const Request& request, const Oid& subtree, bool late) {
    switch (request.kind) {
    case Request::Ping:
        return "PONG\n";
    case Request::Get:
        return answerGet(model, request, subtree);
    case Request::GetNext:
        return request.badOid ? "NONE\n" : varbindText(model.getNext(request.oid, subtree));
    case Request::Set:
        if (late) return answerSet(model, request);
        return "gen-error\n"; // a lost set is never applied
    }
    return "NONE\n";
}

} // namespace sim
