#include "ui/Application.h"

#include "ui/Control.h"
#include "ui/Dialogs.h"
#include "base/Exception.h"
#include "ui/Form.h"
#include "ui/detail/Qt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

TApplication g_application;

int g_beeps = 0;
bool g_beepSilent = false;

} // namespace

TApplication* const Application = &g_application;

TApplication::TApplication() : TComponent(nullptr) {
    SetDispatchGuard(SafeDispatch);
}

TApplication::~TApplication() {
    // Forms still here outlived the program's teardown: the toolkit is gone,
    // or an exit nobody planned is running the static destructors, in an
    // order nobody chose. What the forms use may be gone already, so they are
    // kept, reachable on purpose, and never freed.
    static auto* const kept = new std::vector<TComponent*>;
    while (ComponentCount() > 0) {
        TComponent* c = Components(ComponentCount() - 1);
        RemoveComponent(c);
        kept->push_back(c);
    }
}

std::string TApplication::ExeName() const {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    return std::string(buffer, static_cast<size_t>(n));
}

void TApplication::Run() {
    if (terminated_) return;
    lmrui::EnsureHooks();
    if (mainForm_) SafeDispatch([this] { mainForm_->Show(); });
    if (terminated_) return;
    QEventLoop loop;
    EnterLoop(&loop);
    try {
        if (!terminated_) loop.exec();
    } catch (...) {
        LeaveLoop(&loop); // the loop dies with this frame
        throw;
    }
    LeaveLoop(&loop);
}

void TApplication::DestroyForms() {
    // Forms opened from the main form may use it until they go.
    for (;;) {
        TComponent* last = nullptr;
        for (int i = ComponentCount() - 1; i >= 0 && !last; --i)
            if (Components(i) != mainForm_) last = Components(i);
        if (!last) break;
        delete last; // leaves our list as it goes
    }
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
}

namespace {

// The self-pipe between the end signals and the loop.
int g_endPipe[2] = {-1, -1};

void OnEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    if (write(g_endPipe[1], &byte, 1) < 0) {
        // Full already: the loop has been told.
    }
    errno = saved;
}

void EndOnRequest() {
    Application->Terminate();
    // Boxes and file dialogs run loops of their own: they end as cancelled.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            dialog->reject();
}

// Runs first of all exit hooks, registered when the toolkit announces the
// exit() it is about to make for a broken display connection.
void FreeFormsAtExit() {
    // A box shown by a form lives in the frame of the call that shows it,
    // which never returns now: it must not go with its parent window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && w->isVisible() && w->parentWidget())
            w->setParent(nullptr);
    Application->DestroyForms();
}

bool g_endingsHandled = false;
QtMessageHandler g_previousHandler = nullptr;
bool g_exitHookSet = false;

void WatchToolkitMessages(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (g_previousHandler) g_previousHandler(type, context, message);
    // The display connection broke: the toolkit calls exit() right after
    // this message, from inside the loop, and main's teardown never runs.
    // A hook registered now runs before every static destructor.
    if (!g_exitHookSet && (message.contains(QLatin1String("X11 connection broke")) ||
                           message.contains(QLatin1String("Wayland connection broke")))) {
        g_exitHookSet = true;
        std::atexit(FreeFormsAtExit);
    }
}

} // namespace

void TApplication::HandleEndings() {
    if (g_endingsHandled || !QCoreApplication::instance()) return;
    g_endingsHandled = true;
    if (pipe2(g_endPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_endPipe[0] = g_endPipe[1] = -1;
    } else {
        auto* notifier =
            new QSocketNotifier(g_endPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char buffer[16];
            while (read(g_endPipe[0], buffer, sizeof buffer) > 0) {
            }
            EndOnRequest();
        });
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        // A second signal takes the default way: a teardown that hangs can
        // still be ended.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        for (int sig : {SIGTERM, SIGINT, SIGHUP})
            sigaction(sig, &action, nullptr);
    }
    g_previousHandler = qInstallMessageHandler(WatchToolkitMessages);
}

void TApplication::ProcessMessages() {
    ::ProcessMessages();
}

void TApplication::Terminate() {
    terminated_ = true;
    for (void* l : loops_)
        static_cast<QEventLoop*>(l)->exit(0);
}

void TApplication::EnterLoop(void* loop) {
    loops_.push_back(loop);
}

void TApplication::LeaveLoop(void* loop) {
    auto it = std::find(loops_.begin(), loops_.end(), loop);
    if (it != loops_.end()) loops_.erase(it);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return ::MessageBox(nullptr, text, caption, flags);
}

void TApplication::ShowException(const std::exception& e) {
    if (OnException) {
        OnException(e);
        return;
    }
    BoxRequest r;
    r.kind = BoxKind::Exception;
    r.text = e.what();
    // The class library ends the shown message with a full stop.
    if (!r.text.empty() && static_cast<unsigned char>(r.text.back()) > '.') r.text += '.';
    r.caption = title_;
    r.buttons = mbOK;
    r.type = mtError;
    if (auto* le = dynamic_cast<const Exception*>(&e)) r.helpContext = le->HelpContext();
    ShowBox(r);
}

void TApplication::HandleException() {
    try {
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

namespace {

// Handlers running now, outermost first, each with the depth of the loop
// that was running when it began.
struct DispatchFrame {
    std::uint64_t serial;
    int loopDepth;
};
std::vector<DispatchFrame>& Frames() {
    static std::vector<DispatchFrame> frames;
    return frames;
}
std::uint64_t g_lastFrame = 0;

class FrameScope {
public:
    FrameScope() { Frames().push_back({++g_lastFrame, Application->LoopDepth()}); }
    ~FrameScope() { Frames().pop_back(); }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
};

} // namespace

std::uint64_t CurrentDispatchWork() {
    const int depth = Application->LoopDepth();
    std::uint64_t work = 0;
    const auto& frames = Frames();
    for (auto it = frames.rbegin(); it != frames.rend() && it->loopDepth == depth; ++it)
        work = it->serial;
    return work;
}

bool DispatchRunning(std::uint64_t serial) {
    for (const DispatchFrame& f : Frames())
        if (f.serial == serial) return true;
    return false;
}

void SafeDispatch(const std::function<void()>& fn) {
    if (!fn) return;
    FrameScope frame;
    try {
        fn();
    } catch (...) {
        try {
            Application->HandleException();
        } catch (...) {
            // A failing exception display must not take the loop down.
        }
    }
}

void SafeNotify(const TNotifyEvent& event, TObject* sender) {
    SafeDispatch([&event, sender] {
        if (event) event(sender);
    });
}

bool PostMessage(TControl* target, unsigned msg, std::uintptr_t wparam, std::intptr_t lparam) {
    if (!target || !QCoreApplication::instance()) return false;
    const std::uint64_t serial = target->Serial();
    PostCall([serial, msg, wparam, lparam] {
        TControl* c = lmrui::FindControl(serial);
        if (!c) return; // the target is gone
        TMessage m;
        m.Msg = msg;
        m.WParam = wparam;
        m.LParam = lparam;
        SafeDispatch([c, &m] { c->Dispatch(m); });
    });
    return true;
}

std::intptr_t SendMessage(TControl* target, unsigned msg, std::uintptr_t wparam,
                          std::intptr_t lparam) {
    if (!target) return 0;
    return target->Perform(msg, wparam, lparam);
}

void Beep(unsigned, unsigned) {
    ++g_beeps;
    if (!g_beepSilent && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}
int BeepCount() {
    return g_beeps;
}
void SetBeepSilent(bool silent) {
    g_beepSilent = silent;
}
