/*
 * Connects the layer's controls to Qt widgets. Each TControl takes a serial in a registry and tags
 * its widget with a property that points back to it. It also watches the widget's destruction, so
 * a widget Qt deletes leaves widget_ null. Event filters on the widgets turn Qt key, mouse and
 * resize events into the controls' handlers, each run under SafeDispatch. TWinControl keeps all
 * its children plus a separate tab list of its windowed children, which drives tab order and focus
 * moves, and it lays out aligned children in top, bottom, left, right and client passes.
 */
#include "ui/Control.h"

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/PageControl.h"
#include "ui/Widgets.h"
#include "ui/detail/Hooks.h"
#include "ui/detail/Qt.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <unordered_map>

namespace lmrui {

namespace {

// The map is allocated with new and never deleted, so it is never destroyed and stays usable
// however late a control is freed.
std::unordered_map<std::uint64_t, TControl*>& Registry() {
    static auto* const registry = new std::unordered_map<std::uint64_t, TControl*>;
    return *registry;
}
// The constructor pre-increments this, so serials start at 1, 0 never names a control, and no
// serial is reused within a run.
std::uint64_t g_nextSerial = 0;
// Name of the Qt dynamic property that holds the owning TControl's address on its widget;
// FromWidget reads it.
const char* const kControlProperty = "lmrControl";

// Keys, focus moves and resizes of the windowed controls.
class WinFilter : public QObject {
public:
    // Created without a Qt parent; WatchWidget parents it to the widget so it is deleted with that
    // widget.
    explicit WinFilter(TWinControl* owner) : QObject(nullptr), owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TWinControl* owner_;
};

// A click fires only on a left-button release inside the widget's rectangle, so a press dragged
// off the widget gives no click. A double click fires OnDblClick for any button. The filter
// returns false, so the widget still gets every event.
class MouseFilter : public QObject {
public:
    explicit MouseFilter(TControl* owner) : owner_(owner) {}
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton && owner_->Widget() &&
                owner_->Widget()->rect().contains(me->position().toPoint()))
                SafeDispatch([this] {
                    if (owner_->OnClick) owner_->OnClick(owner_);
                });
            break;
        }
        case QEvent::MouseButtonDblClick:
            SafeDispatch([this] {
                if (owner_->OnDblClick) owner_->OnDblClick(owner_);
            });
            break;
        case QEvent::MouseMove:
            DispatchMouseMove(owner_, static_cast<QMouseEvent*>(e));
            break;
        default:
            break;
        }
        return false;
    }

private:
    TControl* owner_;
};

} // namespace

// The destructor erases each control's entry, so a serial whose control is gone gives null rather
// than a dangling pointer.
TControl* FindControl(std::uint64_t serial) {
    auto it = Registry().find(serial);
    return it == Registry().end() ? nullptr : it->second;
}

// Every control constructor calls this. done is set only once a QApplication exists, so controls
// made earlier leave the hook to a later call.
void EnsureHooks() {
    static bool done = false;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (done || !app) return;
    done = true;
    // The layer follows Qt's focus inside a form and fires OnExit/OnEnter
    // itself; focus that goes to a widget of no form (a message box) is
    // ignored, so it is not an exit.
    QObject::connect(app, &QApplication::focusChanged, app, [](QWidget*, QWidget* now) {
        if (!now) return;
        TControl* c = TControl::FromWidget(now);
        // Climbs from the control tagged on the focused widget to its nearest windowed ancestor; a
        // widget with no tagged ancestor gives null and is ignored.
        while (c && !dynamic_cast<TWinControl*>(c))
            c = c->Parent();
        auto* w = dynamic_cast<TWinControl*>(c);
        if (!w || dynamic_cast<TForm*>(w)) return;
        TForm* form = w->ParentForm();
        // Nothing fires when the form already counts this control as active.
        if (!form || form->ActiveControl() == w) return;
        SafeDispatch([form, w] { form->FocusControl(w); });
    });
}

namespace {
class ResizeFilter : public QObject {
public:
    explicit ResizeFilter(std::function<void()> fn) : fn_(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) fn_();
        return false;
    }

private:
    std::function<void()> fn_;
};
} // namespace

// The filter is parented to the widget and dies with it. fn runs on every resize outside
// SafeDispatch, and the event is never consumed.
void OnWidgetResize(QWidget* widget, std::function<void()> fn) {
    auto* filter = new ResizeFilter(std::move(fn));
    filter->setParent(widget);
    widget->installEventFilter(filter);
}

void WatchMouse(TControl* control, QWidget* widget) {
    auto* filter = new MouseFilter(control);
    filter->setParent(widget);
    widget->installEventFilter(filter);
    // Tracking makes moves arrive with no button held, so OnMouseMove sees hover as well as drags.
    widget->setMouseTracking(true);
}

// Maps a Qt key to a virtual key code. Letters give the upper-case code whatever the shift state,
// so Qt::Key_C gives 'C', and Qt::Key_F5 gives VK_F1 + 4.
unsigned short VirtualKey(int key, const QString& text) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<unsigned short>('A' + key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<unsigned short>('0' + key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<unsigned short>(VK_F1 + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    default:
        break;
    }
    // Every other key that types one ASCII character reports this same code, so handlers cannot
    // tell those keys apart. Keys with no mapping and no ASCII text give 0, which WinFilter takes
    // as no key-down event.
    if (text.size() == 1 && text[0].unicode() < 0x80) return 0xBA; // some punctuation key
    return 0;
}

// Folds Qt modifier and mouse-button flags into one TShiftState bit set.
TShiftState ShiftOf(int modifiers, int buttons) {
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ssShift;
    if (modifiers & Qt::AltModifier) s |= ssAlt;
    if (modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

// Only the Active and Inactive groups are set. The Disabled group keeps what SetDisabledLook put
// there, so colour and font changes never undo the greyed look.
void SetEnabledColor(QPalette& pal, QPalette::ColorRole role, const QColor& color) {
    pal.setColor(QPalette::Active, role, color);
    pal.setColor(QPalette::Inactive, role, color);
}

void SetBaseColor(QWidget* widget, TColor color) {
    QPalette pal = widget->palette();
    SetEnabledColor(pal, QPalette::Base, ToQColor(color));
    widget->setPalette(pal);
}

void SetDisabledLook(QWidget* widget) {
    // Greyed as an edit the user may not change is greyed: grey text on the
    // button face, whatever colours the enabled control has.
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, ToQColor(clBtnFace));
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, ToQColor(clGrayText));
    widget->setPalette(pal);
}

// The lambda captures by reference, which holds only because SafeDispatch runs fn before it
// returns. Coordinates are local to the widget.
void DispatchMouseMove(TControl* control, const QMouseEvent* me) {
    const QPoint p = me->position().toPoint();
    const TShiftState shift =
        ShiftOf(static_cast<int>(me->modifiers()), static_cast<int>(me->buttons()));
    SafeDispatch([&] {
        if (control->OnMouseMove) control->OnMouseMove(control, shift, p.x(), p.y());
    });
}

// A key goes first to OnKeyDown/OnKeyUp, form preview first, and a handler that zeroes the key
// swallows it. Tab then moves focus, and typed text goes to OnKeyPress. After that, Enter and
// Escape reach the default and cancel buttons, and Escape finally closes a form other than the
// main one.
bool WinFilter::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        const bool up = e->type() == QEvent::KeyRelease;
        unsigned short vk = VirtualKey(ke->key(), ke->text());
        const TShiftState shift = ShiftOf(static_cast<int>(ke->modifiers()));
        // A key with no virtual code skips the key-down handlers but can still reach OnKeyPress
        // below.
        if (vk) {
            bool swallow = false;
            SafeDispatch([&] { swallow = owner_->HandleKeyDown(vk, shift, up); });
            if (swallow) return true;
        }
        // Releases only feed OnKeyUp; they never move focus or type a character.
        if (up) return false;
        TForm* form = owner_->ParentForm();
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) &&
            !(ke->modifiers() & Qt::ControlModifier)) {
            // Our own tab order, not Qt's focus chain.
            const bool forward = ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier);
            if (form) SafeDispatch([&] { form->SelectNext(owner_, forward, true); });
            return true;
        }
        const QString text = ke->text();
        // Only a single character below 0x100 reaches OnKeyPress, narrowed to char; keys with no
        // text, such as arrows, skip this.
        if (text.size() == 1 && text[0].unicode() < 0x100) {
            char key = static_cast<char>(text[0].unicode());
            const char typed = key;
            bool swallow = false;
            SafeDispatch([&] { swallow = owner_->HandleKeyPress(key); });
            if (swallow) return true;
            // A handler that changed the key without zeroing it asks for a different character.
            // The original event is consumed and TakeReplacedKey gets the new one, for example 'a'
            // turned into 'A'.
            if (key != typed) {
                SafeDispatch([&] { owner_->TakeReplacedKey(key); });
                return true;
            }
            if (form && (key == '\r' || key == '\x1b')) {
                // The default and cancel buttons of the form answer Enter and Escape.
                for (int i = 0; i < form->ComponentCount(); ++i) {
                    auto* b = dynamic_cast<TButton*>(form->Components(i));
                    if (!b || !b->CanFocus()) continue;
                    if ((key == '\r' && b->Default() && !dynamic_cast<TMemo*>(owner_)) ||
                        (key == '\x1b' && b->Cancel())) {
                        SafeDispatch([b] { b->Click(); });
                        return true;
                    }
                }
            }
            // Escape on the main form falls through to the widget.
            if (form && key == '\x1b' && form != Application->MainForm()) {
                // A window without a cancel button closes on Escape as a
                // dialog does, through its own close path (OnCloseQuery and
                // OnClose may keep it): one without a title bar could not be
                // closed otherwise.
                SafeDispatch([form] { form->Close(); });
                return true;
            }
        }
        return false;
    }
    case QEvent::Resize:
        // Either the client widget or the outer widget resizing realigns the children; OnResize
        // fires only for the outer one.
        if (watched == owner_->ClientWidget() || watched == owner_->Widget()) {
            owner_->AlignControls();
            if (watched == owner_->Widget())
                SafeDispatch([this] {
                    if (owner_->OnResize) owner_->OnResize(owner_);
                });
        }
        return false;
    default:
        return false;
    }
}

} // namespace lmrui

using namespace lmrui;

namespace {
// Each control's connection to its widget's end.
std::unordered_map<const TControl*, QMetaObject::Connection>& WidgetWatches() {
    // Allocated with new and never freed, like the registry; each control has at most one
    // connection, keyed by its address.
    static auto* const watches = new std::unordered_map<const TControl*, QMetaObject::Connection>;
    return *watches;
}
} // namespace

// --- TControl ------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner) {
    serial_ = ++g_nextSerial;
    Registry()[serial_] = this;
    EnsureHooks();
    // Every change to the font is reapplied to the widget at once.
    font_.OnChange = [this] { ApplyFont(); };
}

// Marking the control as destroying first makes its own AlignControls return. ParentForm walks the
// parent chain, so the form is told of the loss before parent_ is cleared. Siblings realign only
// when the parent itself is not being torn down.
TControl::~TControl() {
    SetDestroying();
    Registry().erase(serial_);
    DestroyComponents();
    if (TForm* form = ParentForm(); form && form != this) form->ControlGone(this);
    if (parent_) {
        TWinControl* p = parent_;
        p->RemoveControl(this);
        parent_ = nullptr;
        if (align_ != alNone && !p->Destroying()) p->AlignControls();
    }
    // Only our own watch on the widget goes: others (the accessibility
    // cache) must still hear of its end.
    if (auto it = WidgetWatches().find(this); it != WidgetWatches().end()) {
        // The watch is disconnected before the delete below, so its lambda never fires for this
        // control's own deletion.
        QObject::disconnect(it->second);
        WidgetWatches().erase(it);
    }
    if (widget_) {
        QWidget* w = widget_;
        // widget_ is cleared before the delete, so anything reached while the widget dies sees no
        // widget.
        widget_ = nullptr;
        delete w;
    }
}

// Replaces any earlier watch, so only the newest widget's destruction clears widget_. A non-form
// control with no parent takes its owner as parent when the owner is windowed.
void TControl::SetWidget(QWidget* widget) {
    widget_ = widget;
    SetDisabledLook(widget);
    widget->setProperty(kControlProperty,
                        QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(this)));
    QMetaObject::Connection& watch = WidgetWatches()[this];
    QObject::disconnect(watch);
    watch = QObject::connect(widget, &QObject::destroyed, [this] { widget_ = nullptr; });
    if (!parent_ && !dynamic_cast<TForm*>(this)) {
        if (auto* p = dynamic_cast<TWinControl*>(Owner())) SetParent(p);
    }
}

// Drops the pointer without deleting the widget, so the destructor will not delete it.
void TControl::ForgetWidget() {
    widget_ = nullptr;
}

// Walks up Qt's parents, so an inner widget with no tag of its own maps to the control whose
// widget contains it.
TControl* TControl::FromWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kControlProperty);
        if (v.isValid()) return reinterpret_cast<TControl*>(v.value<quintptr>());
    }
    return nullptr;
}

// Setting the same parent, or the control itself, does nothing.
void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent == this) return;
    TWinControl* old = parent_;
    if (old) {
        if (TForm* form = ParentForm(); form && form != this) form->ControlGone(this);
        old->RemoveControl(this);
    }
    parent_ = parent;
    if (parent) parent->InsertControl(this);
    if (widget_) {
        const QRect g = widget_->geometry();
        // Qt's setParent hides a widget and can move it, so the saved geometry is restored.
        // Visibility is reapplied only under a parent, so a control left without one stays hidden.
        widget_->setParent(parent ? parent->ClientWidget() : nullptr);
        widget_->setGeometry(g);
        if (parent) widget_->setVisible(visible_);
        // The enabled state combines the control's own flag with the form's lock on its input.
        widget_->setEnabled(enabled_ && !LockedByForm());
    }
    if (align_ != alNone) {
        if (old) old->AlignControls();
        if (parent) parent->AlignControls();
    }
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // A widget with no Qt parent, such as a form's window, is not shown or hidden here.
    if (widget_ && widget_->parentWidget()) widget_->setVisible(visible);
    if (align_ != alNone) RequestRealign();
    // A control shown later (a mode's own settings) gets its name then.
    if (visible && !dynamic_cast<TForm*>(this))
        if (TForm* form = ParentForm(); form && form->IsShown()) NameControlsLater(form);
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (widget_) widget_->setEnabled(enabled && !LockedByForm());
}

// Only a form that is the direct parent can lock input.
bool TControl::LockedByForm() const {
    auto* form = dynamic_cast<const TForm*>(parent_);
    return form && form->LocksInputOf(this);
}

// True only when every control up the chain is visible and the root is a form that is shown.
bool TControl::Showing() const {
    const TControl* c = this;
    for (; c; c = c->parent_) {
        if (!c->visible_) return false;
        if (!c->parent_) break;
    }
    auto* form = dynamic_cast<const TForm*>(c);
    return form && form->IsShown();
}

// Without a widget the position and size read 0, and SetBounds ignores calls, so the setters below
// do nothing until a widget exists.
int TControl::Left() const {
    return widget_ ? widget_->x() : 0;
}
int TControl::Top() const {
    return widget_ ? widget_->y() : 0;
}
int TControl::Width() const {
    return widget_ ? widget_->width() : 0;
}
int TControl::Height() const {
    return widget_ ? widget_->height() : 0;
}
void TControl::SetLeft(int v) {
    SetBounds(v, Top(), Width(), Height());
}
void TControl::SetTop(int v) {
    SetBounds(Left(), v, Width(), Height());
}
void TControl::SetWidth(int v) {
    SetBounds(Left(), Top(), v, Height());
}
void TControl::SetHeight(int v) {
    SetBounds(Left(), Top(), Width(), v);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (!widget_) return;
    // Negative sizes are clamped to 0.
    width = std::max(0, width);
    height = std::max(0, height);
    // For a top-level window, move() places the frame where setGeometry would place the client
    // area, so the two are applied separately.
    if (widget_->isWindow()) {
        widget_->move(left, top);
        widget_->resize(width, height);
    } else {
        widget_->setGeometry(left, top, width, height);
    }
    if (align_ != alNone) RequestRealign();
    if (auto* box = dynamic_cast<TScrollBox*>(parent_)) box->UpdateScrollRange();
    // A label and its control may meet or part.
    if (!dynamic_cast<TForm*>(this))
        if (TForm* form = ParentForm(); form && form->IsShown()) NameControlsLater(form);
    // Hidden widgets get their resize events only when shown: align now.
    if (auto* self = dynamic_cast<TWinControl*>(this)) self->AlignControls();
}

void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    RequestRealign();
}

// Skipped while the parent is being destroyed, so teardown does not lay out children that are
// going away.
void TControl::RequestRealign() {
    if (parent_ && !parent_->Destroying()) parent_->AlignControls();
}

void TControl::SetColor(TColor color) {
    color_ = color;
    ApplyColor();
}

void TControl::ApplyColor() {
    if (!widget_) return;
    QPalette pal = widget_->palette();
    // A panel keeps its colour when disabled; only its text greys.
    pal.setColor(QPalette::Window, ToQColor(color_));
    widget_->setPalette(pal);
    // Background filling is on only for a colour other than clBtnFace, so controls left at the
    // default draw the style's own background.
    widget_->setAutoFillBackground(color_ != clBtnFace);
}

void TControl::ApplyFont() {
    if (!widget_) return;
    QFont f = widget_->font();
    // A size of 0 or less and an empty name keep the widget's current size and family.
    if (font_.Size() > 0) f.setPointSize(font_.Size());
    if (!font_.Name().empty()) f.setFamily(Q(font_.Name()));
    f.setBold(font_.Style() & fsBold);
    f.setItalic(font_.Style() & fsItalic);
    f.setUnderline(font_.Style() & fsUnderline);
    widget_->setFont(f);
    QPalette pal = widget_->palette();
    // The disabled look keeps its grey text.
    SetEnabledColor(pal, QPalette::WindowText, ToQColor(font_.Color()));
    SetEnabledColor(pal, QPalette::Text, ToQColor(font_.Color()));
    SetEnabledColor(pal, QPalette::ButtonText, ToQColor(font_.Color()));
    widget_->setPalette(pal);
}

void TControl::SetHint(const std::string& hint) {
    hint_ = hint;
    // The tooltip holds the hint only while showHint_ is set; SetShowHint reapplies it through
    // this path.
    if (widget_) widget_->setToolTip(showHint_ ? Q(hint) : QString());
}

void TControl::SetShowHint(bool on) {
    showHint_ = on;
    SetHint(hint_);
}

std::string TControl::GetText() const {
    return text_;
}
void TControl::SetTextValue(const std::string& text) {
    text_ = text;
}

void TControl::BringToFront() {
    if (widget_) widget_->raise();
    // A top-level window is also activated, not just raised.
    if (widget_ && widget_->isWindow()) widget_->activateWindow();
}
void TControl::SendToBack() {
    if (widget_) widget_->lower();
}
void TControl::Invalidate() {
    if (widget_) widget_->update();
}
void TControl::Repaint() {
    if (widget_) widget_->repaint();
}
// Paints at once, as Repaint does; Invalidate only schedules a paint.
void TControl::Update() {
    if (widget_) widget_->repaint();
}

// OnMessage sees each message first; when it sets handled, DefaultHandler never runs.
void TControl::Dispatch(TMessage& message) {
    if (OnMessage) {
        bool handled = false;
        OnMessage(message, handled);
        if (handled) return;
    }
    DefaultHandler(message);
}

void TControl::DefaultHandler(TMessage&) {}

std::intptr_t TControl::Perform(unsigned msg, std::uintptr_t wparam, std::intptr_t lparam) {
    TMessage m;
    m.Msg = msg;
    m.WParam = wparam;
    m.LParam = lparam;
    Dispatch(m);
    return m.Result;
}

void TControl::Click() {
    SafeNotify(OnClick, this);
}

TForm* TControl::ParentForm() const {
    return GetParentForm(this);
}

// Returns the root of the parent chain when that root is a form, otherwise null; a form returns
// itself.
TForm* GetParentForm(const TControl* control) {
    const TControl* c = control;
    while (c && c->Parent())
        c = c->Parent();
    return const_cast<TForm*>(dynamic_cast<const TForm*>(c));
}

// --- TWinControl ---------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// A child owned elsewhere is hidden and taken out of this widget, because Qt deletes child widgets
// with their parent and ~TControl deletes this widget afterwards.
TWinControl::~TWinControl() {
    SetDestroying();
    DestroyComponents();
    // Children owned elsewhere keep their objects; they only lose this parent.
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        controls_.pop_back();
        c->parent_ = nullptr;
        if (c->widget_) {
            c->widget_->hide();
            c->widget_->setParent(nullptr);
        }
    }
    tabList_.clear();
}

TControl* TWinControl::Controls(int index) const {
    // An out-of-range index gives null.
    if (index < 0 || index >= ControlCount()) return nullptr;
    return controls_[static_cast<size_t>(index)];
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    // Only windowed children join the tab list, in insertion order, which is the default tab
    // order.
    if (auto* w = dynamic_cast<TWinControl*>(control)) tabList_.push_back(w);
}

void TWinControl::RemoveControl(TControl* control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
}

// Position in the parent's tab list, or -1 without a parent.
int TWinControl::TabOrder() const {
    TWinControl* p = Parent();
    if (!p) return -1;
    auto it = std::find(p->tabList_.begin(), p->tabList_.end(), this);
    return it == p->tabList_.end() ? -1 : static_cast<int>(it - p->tabList_.begin());
}

void TWinControl::SetTabOrder(int order) {
    TWinControl* p = Parent();
    if (!p) return;
    auto& list = p->tabList_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // With 3 other entries, an order of 10 clamps to 3 (last) and a negative order to 0.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
}

// Climbs to the form, requiring every control on the way to be enabled. The form's own visibility
// is not checked, since the form test comes before the visible test. A tab sheet that is not its
// page control's active page blocks focus.
bool TWinControl::CanFocus() const {
    const TControl* c = this;
    while (c) {
        if (!c->Enabled()) return false;
        if (dynamic_cast<const TForm*>(c)) return true;
        if (!c->Visible()) return false;
        if (auto* page = dynamic_cast<const TTabSheet*>(c)) {
            if (page->PageControl() && page->PageControl()->ActivePage() != page) return false;
        }
        c = c->Parent();
    }
    return false; // not on a form
}

void TWinControl::SetFocus() {
    // A form only activates its window; the focus checks apply to the controls inside it.
    if (auto* form = dynamic_cast<TForm*>(this)) {
        if (Widget()) Widget()->activateWindow();
        (void)form;
        return;
    }
    if (!CanFocus()) return;
    if (TForm* form = ParentForm()) form->FocusControl(this);
}

bool TWinControl::Focused() const {
    TForm* form = ParentForm();
    return form && form->ActiveControl() == this;
}

// Flattened depth first, so a container comes just before its own children.
TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward,
                                          bool checkTabStop) const {
    // Every windowed descendant: each control, then its own children, in tab order.
    std::vector<TWinControl*> list;
    std::function<void(const TWinControl*)> collect = [&](const TWinControl* w) {
        for (TWinControl* c : w->tabList_) {
            list.push_back(c);
            collect(c);
        }
    };
    collect(this);
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), current);
    // When current is not found, forward starts at n-1 so the first step wraps to 0, and backward
    // starts at 0 so the first step goes to n-1. The loop visits each entry at most once.
    int start = it == list.end() ? (forward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = forward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c == current) continue;
        if (!c->CanFocus()) continue;
        if (checkTabStop && !c->TabStop()) continue;
        return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, forward, checkTabStop)) next->SetFocus();
}

void TWinControl::SetBorderWidth(int w) {
    // Negative widths are clamped to 0.
    borderWidth_ = std::max(0, w);
    AlignControls();
}

void TWinControl::AlignControls() {
    // aligning_ blocks re-entry from the resize events that setGeometry raises and WinFilter turns
    // back into AlignControls.
    if (aligning_ || Destroying()) return;
    aligning_ = true;
    int left = borderWidth_, top = borderWidth_;
    int right = ClientWidth() - borderWidth_, bottom = ClientHeight() - borderWidth_;
    // Top and bottom take height across the full remaining width, left and right take width from
    // the remaining height, and client fills the rest. Example: a 100x80 client with border 0, a
    // top child of height 20, a left child of width 30 and a client child gives (0,0,100,20),
    // (0,20,30,60) and (30,20,70,60). Within a pass, children go in insertion order.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : controls_) {
            if (c->Align() != pass || !c->Visible() || !c->widget_) continue;
            const int w = c->Width(), h = c->Height();
            QRect r;
            switch (pass) {
            case alTop:
                r = QRect(left, top, std::max(0, right - left), h);
                top += h;
                break;
            case alBottom:
                r = QRect(left, bottom - h, std::max(0, right - left), h);
                bottom -= h;
                break;
            case alLeft:
                r = QRect(left, top, w, std::max(0, bottom - top));
                left += w;
                break;
            case alRight:
                r = QRect(right - w, top, w, std::max(0, bottom - top));
                right -= w;
                break;
            default:
                r = QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
                break;
            }
            // Only a child whose geometry changed lays out its own children.
            if (c->widget_->geometry() != r) {
                c->widget_->setGeometry(r);
                if (auto* w = dynamic_cast<TWinControl*>(c)) w->AlignControls();
            }
        }
    }
    aligning_ = false;
}

void TWinControl::DefaultHandler(TMessage& message) {
    switch (message.Msg) {
    case WM_NEXTDLGCTL:
        if (TForm* form = ParentForm()) {
            // With LParam 0, a WParam of 0 moves focus forward and any other value moves it
            // backward; otherwise WParam holds the control to focus.
            if (message.LParam == 0) {
                form->SelectNext(form->ActiveControl(), message.WParam == 0, true);
            } else if (auto* target = reinterpret_cast<TWinControl*>(message.WParam)) {
                target->SetFocus();
            }
        }
        break;
    case WM_CLOSE:
        if (auto* form = dynamic_cast<TForm*>(this)) form->Close();
        break;
    default:
        break;
    }
}

void TWinControl::WatchWidget(QWidget* widget) {
    // The filter is parented to the widget, so it is deleted with it.
    auto* filter = new WinFilter(this);
    filter->setParent(widget);
    widget->installEventFilter(filter);
}

// When the form has KeyPreview on, its handler runs first and can change the key the control then
// sees; zeroing it stops the control's handler. A true result tells WinFilter to swallow the
// event.
bool TWinControl::HandleKeyPress(char& key) {
    TForm* form = ParentForm();
    if (form && form != this && form->KeyPreview() && form->OnKeyPress) {
        form->OnKeyPress(form, key);
        if (key == 0) return true;
    }
    if (OnKeyPress) OnKeyPress(this, key);
    return key == 0;
}

// Same order as HandleKeyPress, with up choosing the key-up handlers over the key-down ones.
bool TWinControl::HandleKeyDown(unsigned short& key, TShiftState shift, bool up) {
    TForm* form = ParentForm();
    if (form && form != this && form->KeyPreview()) {
        auto& e = up ? form->OnKeyUp : form->OnKeyDown;
        if (e) e(form, key, shift);
        if (key == 0) return true;
    }
    auto& e = up ? OnKeyUp : OnKeyDown;
    if (e) e(this, key, shift);
    return key == 0;
}
