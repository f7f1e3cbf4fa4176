// Every feature form opened and closed the way the menu does it, against the
// simulated device gone silent and against it answering each request late:
// per form the longest stretch in which the window takes no input, the time
// to open (the click until the form's loop runs), the time to close (the
// close until the menu's handler has returned), and next to them the
// time-out of the form's first read, the one time-out an opening may cost.
//
//   form_waits_bench [delay-ms]      (default 300: the late device's delay)
#include "app/TMainForm.h"
#include "binding/QvSNMPRequest2Controls.h"
#include "binding/QvWaitIdle.h"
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
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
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

} // namespace

int main(int argc, char** argv) {
    const int delayMs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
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

    struct Mode {
        const char* title;
        int holdMs;
    } modes[] = {{"Device silent (every answer held back)", 600000},
                 {"Device answering late", delayMs}};
    for (const Mode& mode : modes) {
        std::vector<Row> rows;
        for (const program::FormEntry& entry : program::Forms()) {
            const std::string name = entry.name;
            if (!HoldAnswers(dev, mode.holdMs)) {
                std::fprintf(stderr, "simulator: the fault could not be set\n");
                return 1;
            }
            rows.push_back(OpenAndClose(name, ui, gaps));
            std::fprintf(stderr, "%s done\n", name.c_str());
        }
        char title[160];
        std::snprintf(title, sizeof title, "%s%s", mode.title,
                      mode.holdMs == delayMs ? (" (" + std::to_string(delayMs) + " ms)").c_str()
                                             : "");
        PrintRows(title, rows);
    }
    dev.clearFaults();
    std::printf("\nTargets: no gap over 1 s but the one time-out of opening (\"gap, opened\""
                " under 1 s), close under 0.5 s.\n");
    delete main;
    return 0;
}
