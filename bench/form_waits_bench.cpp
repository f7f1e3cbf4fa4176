// Every feature form opened and closed the way the menu does it, against the
// simulated device gone silent: per form the longest stretch in which the
// window takes no input, the time to open (the click until the form's loop
// runs), the time to close (the close until the menu's handler has returned),
// and next to them the time-out of the form's first read, the one time-out an
// opening may cost. Then every form on a slow device (each answer 0.3 s and
// 0.7 s late): its opening, Refresh and Apply, with the longest input gap of
// each and the time until the window shows. Then one click per form on a
// silent device.
//
//   form_waits_bench [silent] [slow] [clicks]      (no word: all three)
#include "app/TConfigForm.h"
#include "app/TCtrlBtnPanel.h"
#include "app/TMainForm.h"
#include "app/TSNMPPanel.h"
#include "binding/QvSNMPRequest2Controls.h"
#include "binding/QvWaitIdle.h"
#include "binding/QvWriteSequence.h"
#include "forms/admin/TClientInformation.h"
#include "forms/admin/TFM_Admin.h"
#include "forms/admin/TFM_AdminNew.h"
#include "forms/admin/TFM_CfgFile.h"
#include "forms/admin/TFM_DHCP.h"
#include "forms/admin/TFM_DevInfo.h"
#include "forms/admin/TFM_Firmware.h"
#include "forms/admin/TFM_LanCfg.h"
#include "forms/admin/TFM_Misc.h"
#include "forms/admin/TFM_Static.h"
#include "forms/admin/TFM_Sytem.h"
#include "forms/admin/TLogForm.h"
#include "forms/wireless/TFM_Encrypt.h"
#include "forms/wireless/TFM_Filter.h"
#include "forms/wireless/TFM_Group.h"
#include "forms/wireless/TFM_ModeCFG.h"
#include "forms/wireless/TFM_MultiSSIDForm.h"
#include "forms/wireless/TFM_MultiSSIDNewForm.h"
#include "forms/wireless/TFM_Performace.h"
#include "forms/wireless/TFM_RogueForm.h"
#include "forms/wireless/TFM_Wirless.h"
#include "os/Runtime.h"
#include "program/Forms.h"
#include "snmp/QvSession.h"
#include "support/SimFixture.h"
#include "support/TempDir.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Testing.h"
#include "ui/Widgets.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The window takes input only from a loop that waits for events: a loop is
// about to wait at least every heartbeat while the window is responsive. The
// longest time between two such moments is the longest stretch without input:
// blocking requests and waits that keep input out (they handle events without
// waiting) lie inside it.
class InputGaps : public QObject {
public:
    InputGaps() {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { Mark(); });
        heartbeat_.setInterval(10);
        heartbeat_.start();
    }
    void Reset() {
        last_ = Clock::now();
        longest_ = 0;
    }
    // The longest stretch so far, the one running now included.
    double Longest() {
        Mark();
        return longest_;
    }

private:
    void Mark() {
        longest_ = std::max(longest_, MsSince(last_));
        last_ = Clock::now();
    }
    QTimer heartbeat_;
    Clock::time_point last_ = Clock::now();
    double longest_ = 0;
};

struct Row {
    std::string form;
    bool opened = false;
    bool closed = false;
    double openMs = 0, closeMs = 0, gapMs = 0, gapAfterOpenMs = 0;
    unsigned timeoutMs = 0;
    int boxes = 0;
};

// The reply bound of the first group the form made: its first read.
unsigned FirstReadBound(TForm* form) {
    for (QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live())
        if (g->owner == form) return QvReplyBoundMs(g->request);
    return 0;
}

Row OpenAndClose(const std::string& name, UiTestSession& ui, InputGaps& gaps) {
    Row row;
    row.form = name;
    TForm* feature = nullptr;
    Clock::time_point start, closeAsked;
    double gapBeforeOpen = 0;
    QEventLoop outer;
    QTimer closer;
    closer.setInterval(50);
    // Closes every modal form still open (the feature form and any dialog
    // over it); a form that refuses is asked again.
    QObject::connect(&closer, &QTimer::timeout, [] {
        for (TForm* f : TForm::Forms())
            if (f->Modal()) f->Close();
    });
    ui.OnModal([&](TForm* f) {
        if (!feature) {
            feature = f;
            row.opened = true;
            row.openMs = MsSince(start);
            row.timeoutMs = FirstReadBound(f);
            gapBeforeOpen = gaps.Longest();
            gaps.Reset();
            closeAsked = Clock::now();
        }
        f->Close();
        if (f->Modal()) closer.start();
    });
    const int boxesBefore = ui.Boxes().Count();
    gaps.Reset();
    PostCall([&] {
        start = Clock::now();
        MainForm->OpenFeatureForm(name);
        closer.stop();
        if (row.opened) {
            row.closed = true;
            row.closeMs = MsSince(closeAsked);
        } else {
            row.openMs = MsSince(start);
        }
        outer.quit();
    });
    outer.exec();
    const double after = gaps.Longest();
    row.gapAfterOpenMs = row.opened ? after : 0;
    row.gapMs = std::max(gapBeforeOpen, after);
    row.boxes = ui.Boxes().Count() - boxesBefore;
    ui.OnModal(nullptr);
    return row;
}

void PrintRows(const char* title, const std::vector<Row>& rows) {
    std::printf("\n%s\n", title);
    std::printf("%-22s %10s %10s %10s %12s %12s %6s\n", "form", "time-out", "open", "close",
                "longest gap", "gap, opened", "boxes");
    for (const Row& r : rows) {
        std::printf("%-22s %8.2f s", r.form.c_str(), r.timeoutMs / 1000.0);
        if (r.opened)
            std::printf(" %8.2f s", r.openMs / 1000.0);
        else
            std::printf(" %10s", "no form");
        if (r.closed)
            std::printf(" %8.2f s", r.closeMs / 1000.0);
        else
            std::printf(" %10s", "-");
        std::printf(" %10.2f s %10.2f s %6d\n", r.gapMs / 1000.0, r.gapAfterOpenMs / 1000.0,
                    r.boxes);
    }
}

// The capabilities of a device with every feature, as the start-up reads
// would have left them.
void SetCapabilities(TMainForm* m) {
    m->Ed_FwVer->SetText("v2.31");
    m->Ed_Countrycode->SetText("US");
    m->ifMultiSSID_Edit->SetText("1");
    m->ED_Turbomode->SetText("2");
    m->APModeSupport->SetText("127");
    m->NewMultiSupport->SetText("1");
    m->SyslogSupport->SetText("1");
    m->Ed_ClientAddSSID->SetText("1");
    m->Ed_KeyTypeSup->SetText("1");
    m->Ed_Green->SetText("1");
    m->Ed_DelFunction->SetText("0");
    m->Ed_SSIDBroadDisable->SetText("0");
    m->Ed_RptModeToSuper->SetText("1");
    m->ApmodeStringChangeSupport->SetText("1");
    m->repeaterWpasupport->SetText("1");
    m->Edt_Rougeapsupport->SetText("1");
    m->mssidAndWdssupport->SetText("1");
    m->Ed_ipRangeSupported->SetText("1");
}

// Holds back every answer of the device for ms (0: none).
bool HoldAnswers(lmrtest::SimDevice& dev, int ms) {
    if (!dev.clearFaults() || !dev.waitUntilAnswering()) return false;
    if (ms == 0) return true;
    return dev.fault("qvEnterprise", "timeout", "any", ms) &&
           dev.fault("system", "timeout", "any", ms);
}

// --- buttons, boxes and settling, for the rows that click --------------------------------

// How long a silent device holds every answer: longer than any row waits.
constexpr int kSilentMs = 600000;

// Finds a button of a form (null: the form has none).
using ButtonOf = std::function<TButton*(TForm*)>;

template <class F>
ButtonOf Member(TButton* F::*member) {
    return [member](TForm* form) -> TButton* {
        auto* f = dynamic_cast<F*>(form);
        return f ? f->*member : nullptr;
    };
}

struct FormButtons {
    ButtonOf apply;   // writes the form's settings
    ButtonOf refresh; // reads them again
};

// The Apply and Refresh of every form of the program's list, by class name.
// Where a form has several, the one of its first page; a hidden one is not
// taken (the user cannot press it).
const std::map<std::string, FormButtons>& ButtonTable() {
    static const std::map<std::string, FormButtons> table = {
        {"TFM_Wirless", {Member(&TFM_Wirless::Bt_Apply), Member(&TFM_Wirless::Bt_Refresh)}},
        {"TFM_LanCfg", {Member(&TFM_LanCfg::BT_LanCfgOk), nullptr}},
        {"TFM_ModeCFG", {Member(&TFM_ModeCFG::Bt_Apply), Member(&TFM_ModeCFG::Bt_Refresh)}},
        {"TFM_Performace",
         {Member(&TFM_Performace::Bt_Apply_a), Member(&TFM_Performace::Bt_Refresh_a)}},
        {"TFM_Filter", {Member(&TFM_Filter::Bt_Apply), Member(&TFM_Filter::Bt_Refresh)}},
        {"TFM_Encrypt", {Member(&TFM_Encrypt::Bt_Apply), Member(&TFM_Encrypt::Bt_Ref)}},
        {"TFM_Group", {Member(&TFM_Group::Bt_Apply), Member(&TFM_Group::Bt_Refresh)}},
        // The first page's Refresh is hidden; the static pool's is the one shown.
        {"TFM_DHCP", {Member(&TFM_DHCP::Bt_Apply), Member(&TFM_DHCP::Bt_Rfrsh)}},
        {"TFM_MultiSSIDForm",
         {Member(&TFM_MultiSSIDForm::Bt_Apply), Member(&TFM_MultiSSIDForm::Bt_Refresh)}},
        {"TFM_MultiSSIDNewForm", {Member(&TFM_MultiSSIDNewForm::ApplyBtn), nullptr}},
        {"TFM_RogueForm", {Member(&TFM_RogueForm::Apply_Btn), nullptr}},
        {"TFM_Admin", {Member(&TFM_Admin::OK), nullptr}},
        {"TFM_AdminNew", {Member(&TFM_AdminNew::OK), nullptr}},
        {"TFM_Sytem", {}},
        {"TFM_Firmware", {}}, // its OK uploads a file: no settings to apply
        {"TFM_CfgFile", {}},
        {"TFM_Misc", {Member(&TFM_Misc::Bt_Apply), Member(&TFM_Misc::Bt_Rfresh)}},
        {"TFM_DevInfo", {nullptr, Member(&TFM_DevInfo::Bt_Refa)}},
        {"TFM_Static", {nullptr, Member(&TFM_Static::Bt_RfrshA)}},
        {"TClientInformation", {nullptr, Member(&TClientInformation::Bt_Rfrsh)}},
        {"TLogForm", {}},
    };
    return table;
}

// Answers every box at once, the way that lets the command go on: Yes where
// offered, else OK; anything else gets the recording sink's careful answer.
class GoingOnSink : public MessageSink {
public:
    explicit GoingOnSink(RecordingMessageSink& record) : record_(record) {}
    int Show(const BoxRequest& r) override {
        if (r.buttons & mbYes)
            record_.Answer(IDYES);
        else if (r.buttons & mbOK)
            record_.Answer(IDOK);
        return record_.Show(r);
    }

private:
    RecordingMessageSink& record_;
};

// No request of any group is out, no write sequence runs.
bool NothingBusy() {
    if (QvWriteSequence::AnyRunning()) return false;
    for (QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live())
        if (g->busy) return false;
    return true;
}

// Tells, checked again and again, when nothing has been busy for 300 ms.
class Settle {
public:
    void Start() {
        start_ = Clock::now();
        idle_ = false;
    }
    bool Settled() {
        if (!NothingBusy()) {
            idle_ = false;
        } else if (!idle_) {
            idle_ = true;
            idleSince_ = Clock::now();
        }
        return idle_ && MsSince(idleSince_) >= 300;
    }
    double Elapsed() const { return MsSince(start_); }

private:
    Clock::time_point start_ = Clock::now(), idleSince_ = start_;
    bool idle_ = false;
};

// The first TSNMPPanel among a component's own, at any depth.
TSNMPPanel* FindPanel(TComponent* c) {
    for (int i = 0; i < c->ComponentCount(); ++i) {
        TComponent* child = c->Components(i);
        if (auto* p = dynamic_cast<TSNMPPanel*>(child)) return p;
        if (TSNMPPanel* p = FindPanel(child)) return p;
    }
    return nullptr;
}

// Asks every modal form but keep (null: every one) to close; one that
// refuses is asked again at the next call.
void CloseModalForms(const TForm* keep) {
    for (TForm* f : TForm::Forms())
        if (f->Modal() && f != keep) f->Close();
}

// --- a slow device: opening, Refresh and Apply -------------------------------------------

// The delays of the slow device: each answer this late.
constexpr int kSlowDelaysMs[] = {300, 700};

// Relays the module's datagrams to the device and hands every answer back
// delayMs late, from a thread of its own: a device that is slow to answer
// each request, however many objects the request carries (the simulator's
// own hold delays every object it looks up). Replies keep their order.
class LateRelay {
public:
    ~LateRelay() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (const auto& [port, fd] : backs_)
            close(fd);
        if (front_ >= 0) close(front_);
    }
    // Listens on a free 127.0.0.1 port for the module; answers come from
    // the device at devicePort on 127.0.0.1.
    bool Start(int devicePort) {
        device_ = Loopback(static_cast<std::uint16_t>(devicePort));
        front_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in any = Loopback(0);
        if (front_ < 0 || bind(front_, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0)
            return false;
        socklen_t len = sizeof any;
        if (getsockname(front_, reinterpret_cast<sockaddr*>(&any), &len) != 0) return false;
        port_ = ntohs(any.sin_port);
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    int Port() const { return port_; }
    void SetDelay(int ms) { delayMs_ = ms; }

private:
    static sockaddr_in Loopback(std::uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    struct Due {
        Clock::time_point at;
        std::uint16_t client;
        std::string data;
    };
    void Run() {
        std::deque<Due> due;
        char buf[65536];
        while (!stop_) {
            int waitMs = 10;
            if (!due.empty())
                waitMs = std::clamp(static_cast<int>(-MsSince(due.front().at)), 0, 10);
            std::vector<pollfd> fds{{front_, POLLIN, 0}};
            std::vector<std::uint16_t> clients{0};
            for (const auto& [client, fd] : backs_) {
                fds.push_back({fd, POLLIN, 0});
                clients.push_back(client);
            }
            poll(fds.data(), fds.size(), waitMs);
            if (fds[0].revents & POLLIN) {
                sockaddr_in from{};
                socklen_t len = sizeof from;
                const ssize_t n =
                    recvfrom(front_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
                if (n > 0) {
                    // One socket towards the device per socket of the module.
                    const std::uint16_t client = ntohs(from.sin_port);
                    int& back = backs_[client];
                    if (back == 0) {
                        back = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
                        connect(back, reinterpret_cast<const sockaddr*>(&device_), sizeof device_);
                    }
                    send(back, buf, static_cast<std::size_t>(n), 0);
                }
            }
            for (std::size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents & POLLIN) {
                    const ssize_t n = recv(fds[i].fd, buf, sizeof buf, 0);
                    if (n > 0)
                        due.push_back({Clock::now() + std::chrono::milliseconds(delayMs_.load()),
                                       clients[i], std::string(buf, static_cast<std::size_t>(n))});
                }
            while (!due.empty() && due.front().at <= Clock::now()) {
                const sockaddr_in to = Loopback(due.front().client);
                sendto(front_, due.front().data.data(), due.front().data.size(), 0,
                       reinterpret_cast<const sockaddr*>(&to), sizeof to);
                due.pop_front();
            }
        }
    }
    int front_ = -1, port_ = 0;
    sockaddr_in device_{};
    std::map<std::uint16_t, int> backs_; // only the relay's thread touches it
    std::atomic<int> delayMs_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The first paint of a window other than the main one, from the moment it
// is armed: when the user first sees the form.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* mainWindow) : main_(mainWindow) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    void Arm() {
        armed_ = true;
        painted_ = false;
        start_ = Clock::now();
    }
    bool Painted() const { return painted_; }
    double Ms() const { return ms_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (armed_ && e->type() == QEvent::Paint) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->window() != main_) {
                ms_ = MsSince(start_);
                painted_ = true;
                armed_ = false;
            }
        }
        return false;
    }

private:
    QWidget* main_;
    bool armed_ = false, painted_ = false;
    Clock::time_point start_ = Clock::now();
    double ms_ = 0;
};

// One step measured on the slow device: the click until nothing was out for
// 300 ms, and the longest input gap meanwhile.
struct Step {
    bool done = false;
    std::string note; // why it was not done, or what was left over
    double ms = 0, gapMs = 0;
};

struct SlowRow {
    std::string form;
    bool opened = false;
    double showMs = -1; // the click until the form's window was first painted
    Step open, refresh, apply;
    int boxes = 0, dialogs = 0;
};

SlowRow OnSlowDevice(const std::string& name, UiTestSession& ui, InputGaps& gaps, FirstPaint& paint,
                     lmrtest::SimDevice& dev, LateRelay& relay, int delayMs) {
    SlowRow row;
    row.form = name;
    const FormButtons& buttons = ButtonTable().at(name);
    if (!HoldAnswers(dev, 0)) {
        row.open.note = "the device does not answer";
        return row;
    }
    relay.SetDelay(delayMs);
    GoingOnSink goingOn(ui.Boxes());
    MessageSink* previous = SetMessageSink(&goingOn);
    const int boxesBefore = ui.Boxes().Count(), modalsBefore = ui.ModalShows();
    enum class Phase { Opening, Reading, Refreshing, Applying, Closing } phase = Phase::Opening;
    TForm* feature = nullptr;
    Settle settle;
    Clock::time_point clicked;
    // A step that has not settled by then is cut short.
    constexpr double kStepBoundMs = 90000;
    // Presses the button of the next step, or goes on to the one after.
    std::function<void(Phase)> press = [&](Phase next) {
        if (next == Phase::Closing) {
            relay.SetDelay(0);
            phase = Phase::Closing;
            return;
        }
        const bool refresh = next == Phase::Refreshing;
        Step& step = refresh ? row.refresh : row.apply;
        const ButtonOf& find = refresh ? buttons.refresh : buttons.apply;
        const Phase after = refresh ? Phase::Applying : Phase::Closing;
        TButton* b = find ? find(feature) : nullptr;
        if (!b) {
            step.note = refresh ? "(no Refresh)" : "(no Apply)";
            press(after);
            return;
        }
        if (!b->Enabled() || !b->Visible()) {
            step.note = "greyed or hidden";
            press(after);
            return;
        }
        phase = next;
        settle.Start();
        gaps.Reset();
        clicked = Clock::now();
        b->Click();
    };
    QEventLoop outer;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // Dialogs over the form (the waiting dialog, an entry dialog) are
        // closed at once, the form itself once its row is measured.
        CloseModalForms(phase == Phase::Closing ? nullptr : feature);
        if (phase == Phase::Opening || phase == Phase::Closing) return;
        const bool settled = settle.Settled();
        if (!settled && MsSince(clicked) < kStepBoundMs) return;
        Step& step = phase == Phase::Reading      ? row.open
                     : phase == Phase::Refreshing ? row.refresh
                                                  : row.apply;
        step.done = true;
        step.ms = MsSince(clicked);
        step.gapMs = gaps.Longest();
        if (!settled) step.note = "still at work";
        press(phase == Phase::Reading      ? Phase::Refreshing
              : phase == Phase::Refreshing ? Phase::Applying
                                           : Phase::Closing);
    });
    ui.OnModal([&](TForm* f) {
        if (feature) return; // a dialog over the form: the driver closes it
        feature = f;
        row.opened = true;
        phase = Phase::Reading;
    });
    driver.start();
    PostCall([&] {
        gaps.Reset();
        paint.Arm();
        settle.Start();
        clicked = Clock::now();
        MainForm->OpenFeatureForm(name);
        if (!feature) row.open.note = "no form";
        driver.stop();
        outer.quit();
    });
    outer.exec();
    ui.OnModal(nullptr);
    SetMessageSink(previous);
    row.showMs = paint.Painted() ? paint.Ms() : -1;
    row.boxes = ui.Boxes().Count() - boxesBefore;
    row.dialogs = ui.ModalShows() - modalsBefore - (row.opened ? 1 : 0);
    relay.SetDelay(0);
    HoldAnswers(dev, 0);
    return row;
}

// Within the targets: the window shows within 1 s of the click and no input
// gap of the opening, Refresh or Apply exceeds 1 s.
bool SlowRowMet(const SlowRow& r) {
    if (!r.opened || r.showMs < 0 || r.showMs > 1000) return false;
    for (const Step* s : {&r.open, &r.refresh, &r.apply})
        if (s->done && s->gapMs > 1000) return false;
    return true;
}

void PrintSlowRows(int delayMs, const std::vector<SlowRow>& rows) {
    std::printf("\nSlow device: every answer %d ms late (boxes answered Yes/OK, dialogs"
                " closed)\n",
                delayMs);
    std::printf("%-22s %8s | %8s %8s | %8s %8s | %8s %8s | %5s %7s %6s\n", "form", "shows", "open",
                "gap", "refresh", "gap", "apply", "gap", "boxes", "dialogs", "target");
    auto step = [](const Step& s) {
        if (s.done)
            std::printf(" %6.2f s %6.2f s |", s.ms / 1000.0, s.gapMs / 1000.0);
        else
            std::printf(" %17s |", s.note.empty() ? "-" : s.note.c_str());
    };
    for (const SlowRow& r : rows) {
        std::printf("%-22s", r.form.c_str());
        if (r.showMs >= 0)
            std::printf(" %6.2f s |", r.showMs / 1000.0);
        else
            std::printf(" %8s |", r.opened ? "unseen" : "no form");
        step(r.open);
        step(r.refresh);
        step(r.apply);
        std::printf(" %5d %7d %6s", r.boxes, r.dialogs, SlowRowMet(r) ? "met" : "OVER");
        std::string notes;
        for (const Step* s : {&r.open, &r.refresh, &r.apply})
            if (s->done && !s->note.empty()) notes += " " + s->note;
        if (!notes.empty()) std::printf(" %s", notes.c_str());
        std::printf("\n");
    }
    std::printf("(shows: the click until the form's window was first painted; open, refresh,"
                " apply: the click until nothing was out for 0.3 s; gap: the longest input"
                " gap meanwhile)\n");
}

// --- clicks on a silent device ---------------------------------------------------------

struct ClickRow {
    std::string what;     // "TFM_Wirless Apply"
    std::string note;     // why nothing was clicked, or what was left over
    bool clicked = false;
    double handlerMs = 0; // the click until its handler returned
    double settledMs = 0; // the click until no request was out
    double gapMs = 0;     // the longest input gap from the click until then
    unsigned timeoutMs = 0;
    bool ordinary = false; // the form made no group: the layer's time-out
    int boxes = 0, dialogs = 0;
};

struct ClickCase {
    std::string what;
    std::function<void()> open;               // opens the form modally, as the menu does
    ButtonOf button;                          // null: the form has no such button
    std::function<void(TForm*)> prepare;      // before the device goes silent
    std::string none;                         // the note where there is no button
};

// Opens the form while the device answers, lets its reads end, makes the
// device silent, presses the button and measures until no request is out
// (bounded); then lets the device answer again and closes the form. Every
// step runs from a timer of the window's own loop, never inside a wait of
// the form: a click reaches a form only where it takes input.
ClickRow ClickOnSilent(const ClickCase& c, UiTestSession& ui, InputGaps& gaps,
                       lmrtest::SimDevice& dev) {
    ClickRow row;
    row.what = c.what;
    if (!c.button) {
        row.note = c.none;
        return row;
    }
    if (!HoldAnswers(dev, 0)) {
        row.note = "the fault could not be cleared";
        return row;
    }
    GoingOnSink goingOn(ui.Boxes());
    MessageSink* previous = SetMessageSink(&goingOn);
    enum class Phase { Opening, Reading, Measuring, Closing } phase = Phase::Opening;
    TForm* feature = nullptr;
    Settle settle;
    Clock::time_point clicked;
    double bound = 0;
    int boxesBefore = 0, modalsBefore = 0;
    auto close = [&] {
        // The close is measured by the opening rows, not here.
        HoldAnswers(dev, 0);
        phase = Phase::Closing;
    };
    QEventLoop outer;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // Dialogs over the form are closed at once, the form itself once the
        // row is measured.
        CloseModalForms(phase == Phase::Closing ? nullptr : feature);
        if (phase == Phase::Reading) {
            const bool settled = settle.Settled();
            if (!settled && settle.Elapsed() < 15000) return;
            if (!settled) row.note = "opening still reading; ";
            if (c.prepare) c.prepare(feature);
            TButton* b = c.button(feature);
            if (!b) {
                row.note += "no button";
            } else if (!b->Enabled() || !b->Visible()) {
                row.note += "button greyed or hidden";
            } else if (!HoldAnswers(dev, kSilentMs)) {
                row.note += "the fault could not be set";
            } else {
                boxesBefore = ui.Boxes().Count();
                modalsBefore = ui.ModalShows();
                phase = Phase::Measuring;
                settle.Start();
                gaps.Reset();
                clicked = Clock::now();
                b->Click();
                row.handlerMs = MsSince(clicked);
                row.clicked = true;
                return;
            }
            close();
        } else if (phase == Phase::Measuring) {
            const bool settled = settle.Settled();
            if (!settled && MsSince(clicked) < bound) return;
            if (!settled) row.note += "requests still out";
            row.settledMs = MsSince(clicked);
            row.gapMs = gaps.Longest();
            row.boxes = ui.Boxes().Count() - boxesBefore;
            row.dialogs = ui.ModalShows() - modalsBefore;
            close();
        }
    });
    ui.OnModal([&](TForm* f) {
        if (feature) return; // a dialog over the form: the driver closes it
        feature = f;
        row.timeoutMs = FirstReadBound(f);
        if (row.timeoutMs == 0) {
            row.timeoutMs = QvOrdinaryBoundMs();
            row.ordinary = true;
        }
        bound = std::min<double>(std::max(row.timeoutMs, QvOrdinaryBoundMs()) + 3000.0, 30000.0);
        phase = Phase::Reading;
        settle.Start();
    });
    driver.start();
    PostCall([&] {
        c.open();
        if (!feature) row.note = "no form";
        driver.stop();
        outer.quit();
    });
    outer.exec();
    ui.OnModal(nullptr);
    SetMessageSink(previous);
    return row;
}

std::vector<ClickCase> ClickCases() {
    std::vector<ClickCase> cases;
    for (const program::FormEntry& entry : program::Forms()) {
        const std::string name = entry.name;
        const FormButtons& b = ButtonTable().at(name);
        auto open = [name] { MainForm->OpenFeatureForm(name); };
        cases.push_back({name + " Apply", open, b.apply, nullptr, "(no Apply)"});
        if (b.refresh) cases.push_back({name + " Refresh", open, b.refresh, nullptr, ""});
    }
    auto command = [&](const char* what, const char* form, ButtonOf button) {
        cases.push_back({what, [form] { MainForm->OpenFeatureForm(form); }, button, nullptr, ""});
    };
    command("Rogue AP Detect", "TFM_RogueForm", Member(&TFM_RogueForm::DetectBtn));
    // The generic panel sets only checked rows: every row read is checked first.
    cases.push_back({"Information Set Checked", [] { MainForm->Information1Click(nullptr); },
                     [](TForm* f) -> TButton* {
                         TSNMPPanel* p = FindPanel(f);
                         return p ? p->Buttons->SetCheckedBtn : nullptr;
                     },
                     [](TForm* f) {
                         if (TSNMPPanel* p = FindPanel(f)) p->Buttons->CheckAllBtn->Click();
                     },
                     ""});
    // The range list takes a range only with the limit on and both ends filled.
    cases.push_back({"Admin (new) IP range Add", [] { MainForm->OpenFeatureForm("TFM_AdminNew"); },
                     Member(&TFM_AdminNew::Btn_Add),
                     [](TForm* f) {
                         auto* a = dynamic_cast<TFM_AdminNew*>(f);
                         if (!a) return;
                         if (!a->CkBx_ManagerState->Checked()) {
                             a->CkBx_ManagerState->SetChecked(true);
                             a->CkBx_ManagerStateClick(nullptr);
                         }
                         a->Ed_FromIP->SetText("192.0.2.10");
                         a->Ed_ToIP->SetText("192.0.2.20");
                     },
                     ""});
    command("System Restart", "TFM_Sytem", Member(&TFM_Sytem::Button1));
    command("Log Get Log", "TLogForm", Member(&TLogForm::GetBtn));
    return cases;
}

void PrintClickRows(const std::vector<ClickRow>& rows) {
    std::printf("\nClicks on a silent device (opened while it answered; boxes answered Yes/OK)\n");
    std::printf("%-30s %10s %10s %10s %12s %6s %7s %6s\n", "click", "time-out", "handler",
                "settled", "longest gap", "boxes", "dialogs", "target");
    for (const ClickRow& r : rows) {
        std::printf("%-30s", r.what.c_str());
        if (!r.clicked) {
            std::printf(" %s\n", r.note.empty() ? "-" : r.note.c_str());
            continue;
        }
        const bool met = r.gapMs <= r.timeoutMs + 1000.0;
        std::printf(" %7.2f s%s %8.2f s %8.2f s %10.2f s %6d %7d %6s", r.timeoutMs / 1000.0,
                    r.ordinary ? "*" : " ", r.handlerMs / 1000.0, r.settledMs / 1000.0,
                    r.gapMs / 1000.0, r.boxes, r.dialogs, met ? "met" : "OVER");
        if (!r.note.empty()) std::printf("  %s", r.note.c_str());
        std::printf("\n");
    }
    std::printf("(time-out: the reply bound of the form's first read; * the layer's ordinary"
                " time-out, %.2f s, where the form made no group)\n",
                QvOrdinaryBoundMs() / 1000.0);
}

} // namespace

int main(int argc, char** argv) {
    std::set<std::string> parts;
    for (int i = 1; i < argc; ++i)
        parts.insert(argv[i]);
    for (const std::string& p : parts)
        if (p != "silent" && p != "slow" && p != "clicks") {
            std::fprintf(stderr, "usage: form_waits_bench [silent] [slow] [clicks]\n");
            return 2;
        }
    auto runs = [&parts](const char* part) { return parts.empty() || parts.count(part) > 0; };
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    os::EnsureRuntimeDir();
    QApplication app(argc, argv);
    lmrtest::TempDir sessionDir("form-waits-bench");
    CreateGlobalSession(sessionDir.path() + "/");
    lmrtest::SimDevice dev;
    if (!dev.start()) {
        std::fprintf(stderr, "simulator: %s\n", dev.error().c_str());
        return 1;
    }
    UiTestSession ui; // boxes are answered at once; modal forms get closed
    ui.SetModalTimeoutMs(300000);
    program::RegisterForms();
    auto* main = new TMainForm(nullptr); // made, not started
    SetCapabilities(main);
    // After the window: its constructor sets defaults of its own.
    g_DefaultDevice.Address = dev.host();
    g_DefaultDevice.Port = static_cast<uint16_t>(dev.port());
    g_DefaultSecurity = QvSNMPSecurity{};
    g_DefaultSecurity.Version = 1;
    InputGaps gaps;

    if (runs("silent")) {
        std::vector<Row> rows;
        for (const program::FormEntry& entry : program::Forms()) {
            const std::string name = entry.name;
            if (!HoldAnswers(dev, kSilentMs)) {
                std::fprintf(stderr, "simulator: the fault could not be set\n");
                return 1;
            }
            rows.push_back(OpenAndClose(name, ui, gaps));
            std::fprintf(stderr, "%s done\n", name.c_str());
        }
        PrintRows("Device silent (every answer held back)", rows);
        std::printf("Targets: no gap over 1 s but the one time-out of opening (\"gap, opened\""
                    " under 1 s), close under 0.5 s.\n");
    }
    if (runs("slow")) {
        FirstPaint paint(main->Widget());
        LateRelay relay;
        if (!relay.Start(dev.port())) {
            std::fprintf(stderr, "the relay could not start\n");
            return 1;
        }
        g_DefaultDevice.Port = static_cast<uint16_t>(relay.Port());
        for (const int delayMs : kSlowDelaysMs) {
            std::vector<SlowRow> rows;
            for (const program::FormEntry& entry : program::Forms()) {
                rows.push_back(OnSlowDevice(entry.name, ui, gaps, paint, dev, relay, delayMs));
                std::fprintf(stderr, "%s at %d ms done\n", entry.name, delayMs);
            }
            PrintSlowRows(delayMs, rows);
        }
        std::printf("Targets: the window shows within 1 s of the click; no input gap over 1 s"
                    " in the opening, Refresh or Apply.\n");
        g_DefaultDevice.Port = static_cast<uint16_t>(dev.port());
    }
    if (runs("clicks")) {
        std::vector<ClickRow> clicks;
        for (const ClickCase& c : ClickCases()) {
            clicks.push_back(ClickOnSilent(c, ui, gaps, dev));
            std::fprintf(stderr, "%s done\n", c.what.c_str());
        }
        PrintClickRows(clicks);
        std::printf("Targets: per click, no input gap over 1 s but one ordinary time-out"
                    " (\"longest gap\" at most the time-out plus 1 s).\n");
    }
    dev.clearFaults();
    delete main;
    return 0;
}
