#include "binding/QvWaitIdle.h"

#include "base/Events.h"
#include "binding/QvSNMPRequest2Controls.h"
#include "snmp/QvSNMPRequest.h"
#include "snmp/QvSession.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Short enough to keep the window responsive, long enough not to spin a core.
constexpr std::uint32_t kNapMs = 10;

void HandleNonInputEvents() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

std::uint32_t QvReplyBoundMs(const QvSNMPRequest& r) {
    const std::int64_t timeout = r.Timeout > 0 ? r.Timeout : 0;
    const std::int64_t sends = r.Retries > 0 ? std::int64_t{r.Retries} + 1 : 1;
    const std::int64_t ms = timeout * 10 * sends;
    return ms > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(ms);
}

bool QvWaitWhile(const std::function<bool()>& busy, std::uint32_t boundMs) {
    if (!busy) return true;
    const std::uint32_t start = GetTickCount();
    while (busy()) {
        if (GetTickCount() - start >= boundMs) return !busy();
        HandleNonInputEvents();
        // Replies are taken in by the session's pump; a frozen timer must not stall it.
        g_SnmpEventProcessor.OnTimer();
        if (!busy()) break;
        Sleep(kNapMs);
    }
    return true;
}

bool WaitWhileBusy(QvSNMPRequest2Controls& group, std::uint32_t boundMs) {
    if (QvWaitWhile([&group] { return group.busy != 0; }, boundMs)) return true;
    group.GiveUp();
    return false;
}

std::uint32_t QvOrdinaryBoundMs() {
    const QvSNMPRequest ordinary;
    return QvReplyBoundMs(ordinary);
}

QvOrdinaryTimeout::QvOrdinaryTimeout(QvSNMPRequest& r)
    : r_(r), timeout_(r.Timeout), retries_(r.Retries) {
    const std::uint32_t bound = QvOrdinaryBoundMs();
    if (QvReplyBoundMs(r) <= bound) return;
    r.Timeout = static_cast<int>(std::max<std::uint32_t>(bound / 10, 1));
    r.Retries = 0;
}

QvOrdinaryTimeout::~QvOrdinaryTimeout() {
    if (forgotten_) return;
    r_.Timeout = timeout_;
    r_.Retries = retries_;
}

bool QvRereadFailedAndWait(const TWinControl* owner) {
    const std::vector<QvSNMPRequest2Controls*> again = QvSNMPRequest2Controls::FailedReads(owner);
    if (again.empty()) return true;
    const auto alive = [](const QvSNMPRequest2Controls* g) {
        const auto& live = QvSNMPRequest2Controls::Live();
        return std::find(live.begin(), live.end(), g) != live.end();
    };
    std::vector<std::unique_ptr<QvOrdinaryTimeout>> bounds;
    for (QvSNMPRequest2Controls* g : again)
        bounds.push_back(std::make_unique<QvOrdinaryTimeout>(g->request));
    QvRereadFailed(owner);
    // Only the reads sent here are waited for and given up: another read of
    // the form (a list walked on its own) keeps running to its own end.
    auto reading = [&again, &alive] {
        for (QvSNMPRequest2Controls* g : again)
            if (alive(g) && g->ReadState() == QvReadState::Running) return true;
        return false;
    };
    // A walk is several exchanges: it gets a little more than one of them.
    if (!QvWaitWhile(reading, 2 * QvOrdinaryBoundMs())) {
        for (QvSNMPRequest2Controls* g : again)
            if (alive(g) && g->ReadState() == QvReadState::Running) g->GiveUp();
    }
    // A hook of a read may have deleted a group: its request is gone too.
    for (size_t i = 0; i < again.size(); ++i)
        if (!alive(again[i])) bounds[i]->Forget();
    bounds.clear();
    return QvSNMPRequest2Controls::FailedReads(owner).empty();
}
