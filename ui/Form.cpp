/*
 * Manages top-level forms. Each TForm owns a FormWidget window whose client area holds its
 * controls below an optional menu bar, and a registry lists every live form. Showing a form fires
 * OnCreate once, places the window inside the screen, fires OnShow and focuses the remembered or
 * first tab control. Closing runs the global close guard, OnCloseQuery and OnClose, then hides the
 * form, frees it, minimises it or ends the application. ShowModal runs a nested event loop until a
 * modal result is set and the close checks pass, with an optional hook and timeout. MoveFocus
 * fires OnExit and OnEnter along the parent chains, and deferred deletion finds forms by serial.
 */
#include "ui/Form.h"

#include "ui/Application.h"
#include "base/Exception.h"
#include "ui/Dialogs.h"
#include "ui/Menu.h"
#include "ui/StatusBar.h"
#include "ui/Testing.h"
#include "ui/detail/Qt.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

using namespace lmrui;

namespace {

// Allocated once and never freed, so forms destroyed late in program exit can still remove
// themselves from it.
std::vector<TForm*>& AllForms() {
    static auto* const forms = new std::vector<TForm*>;
    return *forms;
}

ModalHook g_modalHook;

// One guard shared by all forms. It returns refusal text, or an empty string to allow the close.
TForm::TCloseGuard& CloseGuard() {
    static auto* const guard = new TForm::TCloseGuard;
    return *guard;
}

// The form's status bar: the first one the form holds, nested or not.
TStatusBar* FindStatusBar(TComponent* root) {
    // Walks the ownership tree depth-first, not the parent chain. Owned forms are skipped together
    // with everything they own.
    for (int k = 0; k < root->ComponentCount(); ++k) {
        TComponent* c = root->Components(k);
        if (dynamic_cast<TForm*>(c)) continue; // a dialog the form owns has its own
        if (auto* bar = dynamic_cast<TStatusBar*>(c)) return bar;
        if (TStatusBar* bar = FindStatusBar(c)) return bar;
    }
    return nullptr;
}
int g_modalTimeoutMs = 0;
std::function<void(TForm*)> g_onModalTimeout;

// Walks up the parent chain. It is true when c is the ancestor itself, and false for a null c.
bool Contains(const TControl* ancestor, const TControl* c) {
    for (; c; c = c->Parent())
        if (c == ancestor) return true;
    return false;
}

// Where a window goes so that all of it lies inside the area; one larger
// than the area keeps its top-left corner (its title bar) inside.
QPoint KeepInside(const QRect& window, const QRect& area) {
    // Example: area x from 0 to 1023 and a window at x 900, width 300, gives min(900, 724) = 724.
    // With width 1200 the min is -176, and the max clamps it to 0.
    const int x = std::max(area.left(), std::min(window.left(), area.right() + 1 - window.width()));
    const int y = std::max(area.top(), std::min(window.top(), area.bottom() + 1 - window.height()));
    return QPoint(x, y);
}

// The same once the window is on screen and its frame is known.
void KeepFrameInside(QWidget* w) {
    // This area is used when there is no primary screen.
    QRect area(0, 0, 1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
    const QRect frame = w->frameGeometry();
    const QPoint shift = KeepInside(frame, area) - frame.topLeft();
    // The widget moves only when the frame is actually outside the area.
    if (!shift.isNull()) w->move(w->pos() + shift);
}

} // namespace

void SetModalHook(ModalHook hook) {
    g_modalHook = std::move(hook);
}
void SetModalTimeout(int ms, std::function<void(TForm*)> onTimeout) {
    g_modalTimeoutMs = ms;
    g_onModalTimeout = std::move(onTimeout);
}

// The top-level window: an optional menu bar above the client area; the close
// box asks the form instead of closing the window.
class FormWidget : public QWidget {
public:
    // The window has no Qt parent; controls are placed in client, not in the window itself.
    explicit FormWidget(TForm* form) : QWidget(nullptr, Qt::Window), form_(form) {
        client = new QWidget(this);
        client->setObjectName("client");
    }
    // The bar takes its preferred height at the top, and the client gets the rest, never a
    // negative height. Then the aligned children are laid out again.
    void Layout() {
        int top = 0;
        if (bar && !bar->isHidden()) {
            const int h = bar->sizeHint().height();
            bar->setGeometry(0, 0, width(), h);
            top = h;
        }
        client->setGeometry(0, top, width(), std::max(0, height() - top));
        form_->AlignControls();
    }
    int BarHeight() const { return bar && !bar->isHidden() ? bar->sizeHint().height() : 0; }

    QWidget* client;
    QMenuBar* bar = nullptr;

protected:
    // Each resize lays out the bar, the client and the aligned children again.
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        Layout();
        // A window that grows as its settings change stays on the screen,
        // as it was placed when it opened.
        if (form_->shown_ && isVisible()) KeepFrameInside(this);
    }
    // Ignoring the event keeps the window open; Close decides, and any exception from the form's
    // handlers goes through SafeDispatch.
    void closeEvent(QCloseEvent* e) override {
        // The form hides itself when its close events allow it.
        e->ignore();
        SafeDispatch([this] { form_->Close(); });
    }

private:
    TForm* form_;
};

// The form starts hidden by its own flag, unlike other controls, and is not a tab stop. Both the
// frame and the client widget are watched. Its default size is 320 by 240, and it joins the
// registry.
TForm::TForm(TComponent* owner) : TWinControl(owner) {
    auto* w = new FormWidget(this);
    client_ = w->client;
    SetWidget(w);
    TControl::SetVisible(false);
    WatchWidget(w);
    WatchWidget(client_);
    SetTabStop(false);
    w->resize(320, 240);
    AllForms().push_back(this);
}

// OnDestroy fires while the children still exist. A running modal loop is told to exit, and the
// application's main form is cleared before the components are destroyed. The menu is then
// detached from the bar, and the form leaves the registry last.
TForm::~TForm() {
    DoDestroy();
    SetDestroying();
    if (loop_) static_cast<QEventLoop*>(loop_)->exit(0);
    if (Application->MainForm() == this) Application->SetMainForm(nullptr);
    DestroyComponents();
    if (menu_) {
        menu_->AttachBar(nullptr);
        menu_ = nullptr;
    }
    auto& all = AllForms();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<TForm*> TForm::Forms() {
    return AllForms();
}

// OnCreate fires at most once, on the first show or ShowModal.
void TForm::DoCreate() {
    if (created_) return;
    created_ = true;
    SafeNotify(OnCreate, this);
}

void TForm::DoDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    SafeNotify(OnDestroy, this);
}

std::string TForm::GetText() const {
    return caption_;
}

// The form keeps its own caption and copies it into the window title.
void TForm::SetTextValue(const std::string& text) {
    caption_ = text;
    if (Widget()) Widget()->setWindowTitle(Q(text));
}

// After the base class moves the window, the bar and client are laid out to the new size.
void TForm::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    static_cast<FormWidget*>(Widget())->Layout();
}

int TForm::ClientWidth() const {
    return client_ ? client_->width() : 0;
}
int TForm::ClientHeight() const {
    return client_ ? client_->height() : 0;
}

// The client spans the whole window width, so the window takes the width as given; negative values
// become 0.
void TForm::SetClientWidth(int v) {
    auto* w = static_cast<FormWidget*>(Widget());
    w->resize(std::max(0, v), w->height());
    w->Layout();
}

void TForm::SetClientHeight(int v) {
    auto* w = static_cast<FormWidget*>(Widget());
    // The window height adds the menu bar: a client of 200 with a 22-pixel bar gives a window of
    // 222.
    w->resize(w->width(), std::max(0, v) + w->BarHeight());
    w->Layout();
}

void TForm::SetBorderStyle(TFormBorderStyle s) {
    borderStyle_ = s;
}
void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
}

// Replacing the menu detaches the old one. The bar widget is created once and only hidden when the
// menu is removed.
void TForm::SetMenu(TMainMenu* menu) {
    auto* w = static_cast<FormWidget*>(Widget());
    if (menu_ && menu_ != menu) menu_->AttachBar(nullptr);
    menu_ = menu;
    if (menu) {
        if (!w->bar) w->bar = new QMenuBar(w);
        w->bar->show();
        menu->AttachBar(w->bar);
    } else if (w->bar) {
        w->bar->hide();
    }
    w->Layout();
}

bool TForm::IsShown() const {
    return shown_;
}

bool TForm::Active() const {
    return Widget() && Widget()->isActiveWindow();
}


// Picks a centre from position_: the main form, the owner form or the screen. Other positions keep
// the current place. The result is then clamped into the screen area.
void TForm::PlaceOnShow() {
    QWidget* w = Widget();
    QRect area(0, 0, 1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
    const TForm* around = nullptr;
    bool centre = true;
    switch (position_) {
    case poMainFormCenter:
        around = Application->MainForm();
        break;
    case poOwnerFormCenter:
        // A form owned by the application has no owner form: the main
        // window it was opened from stands in.
        around = dynamic_cast<TForm*>(Owner());
        if (!around) around = Application->MainForm();
        break;
    case poScreenCenter:
    case poDesktopCenter:
        break;
    default:
        centre = false;
        break;
    }
    QPoint at = w->pos();
    if (centre) {
        QRect r = area;
        // The form centres on the reference window only when it is shown and is not this form;
        // otherwise it centres on the screen. On a 1024 by 768 area, a 320 by 240 window goes to
        // (351, 263).
        if (around && around != this && around->IsShown()) r = around->Widget()->frameGeometry();
        at = QPoint(r.center().x() - w->width() / 2, r.center().y() - w->height() / 2);
    }
    // Once shown, the frame's size is known; before, the client's must do.
    const QSize frame = w->frameGeometry().size().expandedTo(w->size());
    w->move(KeepInside(QRect(at, frame), area));
}

// Showing a form that is already shown only raises it.
void TForm::SetVisible(bool visible) {
    QWidget* w = Widget();
    if (visible) {
        if (!created_) DoCreate();
        if (shown_) {
            w->raise();
            return;
        }
        TControl::SetVisible(true);
        // The window flags are rebuilt on every show; maximize is offered only for a sizeable
        // border.
        Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (borderIcons_ & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
        if ((borderIcons_ & biMaximize) && borderStyle_ == bsSizeable)
            flags |= Qt::WindowMaximizeButtonHint;
        if (borderStyle_ == bsDialog) flags |= Qt::Dialog;
        w->setWindowFlags(flags);
        // The form is placed before showing and checked again afterwards, once the real frame size
        // is known.
        PlaceOnShow();
        shown_ = true;
        w->show();
        KeepFrameInside(w);
        w->activateWindow();
        SafeNotify(OnShow, this);
        // An OnShow handler may have hidden the form again; then no control is focused.
        if (!shown_) return;
        NameControls(*this);
        // The form's first control takes the focus, as the class library does.
        TWinControl* first = activeControl_;
        if (!first) first = FindNextControl(nullptr, true, true);
        if (first && first->CanFocus()) {
            if (activeControl_ == first) {
                if (QWidget* fw = first->FocusWidget()) fw->setFocus(Qt::OtherFocusReason);
            } else {
                MoveFocus(first);
            }
        }
    } else {
        // The own flag is cleared even for a form that never showed; OnHide fires only for one
        // that was shown.
        TControl::SetVisible(false);
        if (!shown_) return;
        shown_ = false;
        w->hide();
        SafeNotify(OnHide, this);
    }
}

void TForm::SetCloseGuard(TCloseGuard guard) {
    CloseGuard() = std::move(guard);
}

TStatusBar* TForm::FindStatusBar() const {
    return ::FindStatusBar(const_cast<TForm*>(this));
}

void TForm::ShowRefusal(const std::string& text) {
    if (TStatusBar* bar = FindStatusBar()) {
        bar->SetSimpleText(text);
        return;
    }
    MessageBox(this, text, "Warning", MB_OK | MB_ICONWARNING);
}

// Only direct children of the form take the lock, except a status bar; a null control is never
// locked.
bool TForm::LocksInputOf(const TControl* control) const {
    return inputLocks_ > 0 && control && control->Parent() == this &&
           !dynamic_cast<const TStatusBar*>(control);
}

// Locks nest as a count, and an unlock at zero is ignored. Only the change from 0 to 1 or from 1
// to 0 touches widgets: lock, lock, unlock leaves the form locked.
void TForm::LockInputs(bool lock) {
    if (!lock && inputLocks_ == 0) return;
    inputLocks_ += lock ? 1 : -1;
    if (inputLocks_ > 1 || (inputLocks_ == 1 && !lock)) return;
    // The first lock or the last unlock: the form's own controls (their
    // children follow them) take the lock, or their own state back.
    for (int k = 0; k < ControlCount(); ++k) {
        TControl* c = Controls(k);
        if (!c || dynamic_cast<TStatusBar*>(c) || !c->Widget()) continue;
        // Unlocking gives each widget its control's own Enabled flag back, so a control disabled
        // during the lock stays disabled.
        c->Widget()->setEnabled(c->Enabled() && inputLocks_ == 0);
    }
}

// The global guard runs first. A refusal is shown, and OnCloseQuery is not asked. An exception
// from OnCloseQuery refuses the close and is passed to the application's handler.
bool TForm::CloseQuery() {
    if (const TCloseGuard& guard = CloseGuard()) {
        std::string refusal;
        SafeDispatch([&] { refusal = guard(this); });
        if (!refusal.empty()) {
            ShowRefusal(refusal);
            return false;
        }
    }
    bool canClose = true;
    if (OnCloseQuery) {
        try {
            OnCloseQuery(this, canClose);
        } catch (...) {
            canClose = false;
            Application->HandleException();
        }
    }
    return canClose;
}

// OnClose may change action; caNone cancels the close.
bool TForm::DoClose(TCloseAction& action) {
    SafeDispatch([&] {
        if (OnClose) OnClose(this, action);
    });
    return action != caNone;
}

// A modal form only gets mrCancel; ShowModal's loop then runs the close checks.
void TForm::Close() {
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (!DoClose(action)) return;
    // When the main form closes, the application ends whatever action OnClose chose, unless it
    // chose caNone.
    if (Application->MainForm() == this) {
        SetVisible(false);
        Application->Terminate();
        return;
    }
    switch (action) {
    case caFree:
        SetVisible(false);
        // Release defers the deletion, so the form is not deleted while this call is still
        // running.
        Release();
        break;
    case caMinimize:
        if (Widget()) Widget()->showMinimized();
        break;
    default:
        SetVisible(false);
        break;
    }
}

// Always returns false; any closing is done by Close itself.
bool TForm::CloseFromUser() {
    Close();
    return false;
}

// mrNone leaves the loop running; any other result makes it return.
void TForm::SetModalResult(TModalResult mr) {
    modalResult_ = mr;
    if (mr != mrNone && loop_) static_cast<QEventLoop*>(loop_)->exit(0);
}

// A terminating application gets mrCancel without the form showing; a form that is already modal
// or shown throws.
TModalResult TForm::ShowModal() {
    if (Application->Terminated()) return mrCancel;
    if (modal_ || shown_) throw Exception("Cannot make a visible window modal");
    if (!created_) DoCreate();
    modal_ = true;
    modalResult_ = mrNone;
    forceClose_ = false;
    QWidget* w = Widget();
    // The window is application-modal only while the loop runs.
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    loop_ = &loop;
    // EnterLoop must be paired with exactly one LeaveLoop, which the leave lambda guarantees.
    Application->EnterLoop(&loop);
    // Whatever ends the loop, also an exception that escaped it, the
    // application must not keep this loop, which dies with the frame.
    bool left = false;
    auto leave = [&] {
        if (left) return;
        left = true;
        Application->LeaveLoop(&loop);
        loop_ = nullptr;
    };
    try {
        SetVisible(true);

        // The hook is copied and posted, so it runs after the loop starts. It finds the form by
        // serial, so it skips a form that has been deleted or is no longer modal.
        const std::uint64_t serial = Serial();
        if (g_modalHook) {
            ModalHook hook = g_modalHook;
            PostCall([serial, hook] {
                auto* form = dynamic_cast<TForm*>(FindControl(serial));
                if (form && form->Modal()) SafeDispatch([&] { hook(form); });
            });
        }
        // On timeout, forceClose_ skips CloseQuery and OnClose, and the loop_ check ignores a
        // timer firing for a loop that has already ended.
        QTimer safety;
        if (g_modalTimeoutMs > 0) {
            safety.setSingleShot(true);
            QObject::connect(&safety, &QTimer::timeout, [this, &loop] {
                if (loop_ != &loop) return;
                // A form nobody closed: close it by force and report it.
                forceClose_ = true;
                modalResult_ = mrCancel;
                loop.exit(0);
                if (g_onModalTimeout) g_onModalTimeout(this);
            });
            safety.start(g_modalTimeoutMs);
        }

        TCloseAction action = caHide;
        // The loop waits until a result is set. Termination forces mrCancel. A refused close
        // (CloseQuery false, or OnClose choosing caNone) resets the result to mrNone and waits
        // again.
        for (;;) {
            if (modalResult_ == mrNone && !Application->Terminated()) loop.exec();
            if (Application->Terminated()) {
                if (modalResult_ == mrNone) modalResult_ = mrCancel;
                break;
            }
            // If the loop exited without a result, it is entered again.
            if (modalResult_ == mrNone) continue;
            if (forceClose_) break;
            bool ok = CloseQuery();
            if (ok) {
                action = caHide;
                ok = DoClose(action);
            }
            if (ok) break;
            modalResult_ = mrNone;
        }
        safety.stop();
        leave();
        // The result is read before hiding, because handlers run by SetVisible(false) could change
        // modalResult_.
        const TModalResult result = modalResult_;
        SetVisible(false);
        modal_ = false;
        w->setWindowModality(Qt::NonModal);
        // The form is freed only after the modal state has been undone.
        if (action == caFree) Release();
        return result;
    } catch (...) {
        // Cleans up on an exception; a second failure while hiding is swallowed, so the original
        // exception is rethrown.
        leave();
        modal_ = false;
        modalResult_ = mrCancel;
        try {
            SetVisible(false);
        } catch (...) {
            // The first failure is the one to pass on.
        }
        w->setWindowModality(Qt::NonModal);
        throw;
    }
}

// A posted deletion looks the form up by serial, so a form that is already gone is not deleted
// twice.
void TForm::Release() {
    const std::uint64_t serial = Serial();
    PostCall([serial] {
        if (TControl* c = FindControl(serial)) delete c;
    });
}

// A form that has not shown only remembers the control, which takes the focus on show.
void TForm::SetActiveControl(TWinControl* control) {
    if (!shown_) {
        // Takes the focus when the form shows.
        activeControl_ = control;
        return;
    }
    FocusControl(control);
}

// Ignores null, the form itself, controls that cannot focus and controls of another form.
void TForm::FocusControl(TWinControl* control) {
    if (!control || control == this) return;
    if (!control->CanFocus()) return;
    if (control->ParentForm() != this) return;
    MoveFocus(control);
}

// OnExit fires from the old control up to, but not including, the first ancestor that contains the
// target, innermost first. OnEnter then fires from the outermost control down to the target. With
// Edit1 in Panel1 and Edit2 in Panel2, the order is Edit1 exit, Panel1 exit, Panel2 enter, Edit2
// enter.
void TForm::MoveFocus(TWinControl* target) {
    if (inExit_) {
        // A handler of OnExit moves the focus: it goes there instead.
        exitRedirect_ = target;
        return;
    }
    auto qtFocus = [this](TWinControl* c) {
        if (!c || !shown_) return;
        if (QWidget* fw = c->FocusWidget()) fw->setFocus(Qt::OtherFocusReason);
    };
    TWinControl* old = activeControl_;
    if (target == old) {
        qtFocus(target);
        return;
    }
    if (old) {
        std::vector<std::uint64_t> exits;
        for (TControl* c = old; c && c != this && !Contains(c, target); c = c->Parent())
            exits.push_back(c->Serial());
        inExit_ = true;
        exitRedirect_ = nullptr;
        for (std::uint64_t s : exits) {
            // Controls are looked up by serial, so one deleted by an earlier handler is skipped.
            auto* c = dynamic_cast<TWinControl*>(FindControl(s));
            if (c) SafeNotify(c->OnExit, c);
        }
        inExit_ = false;
        if (exitRedirect_) {
            target = exitRedirect_;
            exitRedirect_ = nullptr;
            // A redirect back to the old control, or to a control deleted meanwhile, keeps the
            // focus where it was.
            if (target == old || !FindControl(target->Serial())) {
                qtFocus(old);
                return;
            }
        }
    }
    // If an OnExit handler deleted the old control, every ancestor of the target up to the form
    // gets OnEnter.
    TWinControl* from = FindControl(old ? old->Serial() : 0) ? old : nullptr;
    activeControl_ = target;
    std::vector<std::uint64_t> enters;
    for (TControl* c = target; c && c != this && !Contains(c, from); c = c->Parent())
        enters.insert(enters.begin(), c->Serial());
    for (std::uint64_t s : enters) {
        auto* c = dynamic_cast<TWinControl*>(FindControl(s));
        if (c) SafeNotify(c->OnEnter, c);
    }
    qtFocus(activeControl_);
}

// Called when a control goes away; it drops any reference to that control or to something inside
// it.
void TForm::ControlGone(TControl* control) {
    if (activeControl_ && Contains(control, activeControl_)) activeControl_ = nullptr;
    if (exitRedirect_ && Contains(control, exitRedirect_)) exitRedirect_ = nullptr;
}

// A client size of zero or less keeps the current size.
void TForm::SetFrame(const Frame& frame) {
    SetName(frame.name);
    SetCaption(frame.caption);
    SetBorderStyle(frame.border);
    SetPosition(frame.position);
    if (frame.clientWidth > 0) SetClientWidth(frame.clientWidth);
    if (frame.clientHeight > 0) SetClientHeight(frame.clientHeight);
}
