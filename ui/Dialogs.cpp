/*
 * Message boxes and file dialogs go through replaceable sinks. MessageBox, ShowMessage and
 * MessageDlg each turn their arguments into a BoxRequest, and ShowBox hands it to the current
 * message sink, then gives the activation and keyboard focus back to the window the user was in.
 * TOpenDialog and TSaveDialog build a FileDialogRequest for the current file sink and add the
 * default extension to the chosen name. The built-in sinks show Qt dialogs and give up at once
 * when there is no QApplication. SetMessageSink and SetFileDialogSink install another sink and
 * return the previous one, so a caller can put it back.
 */
#include "ui/Dialogs.h"

#include "ui/Application.h"
#include "ui/Control.h"
#include "base/SysUtils.h"
#include "ui/detail/Qt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

using namespace lmrui;

// Links one of our button flags to the Qt standard button and to the answer returned when that
// button is pressed.
struct ButtonMap {
    TMsgDlgButtons ours;
    QMessageBox::StandardButton qt;
    int result;
};
// A pressed Qt button that matches no row here is answered by the request's EscapeAnswer.
const ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, IDYES},
    {mbNo, QMessageBox::No, IDNO},
    {mbOK, QMessageBox::Ok, IDOK},
    {mbCancel, QMessageBox::Cancel, IDCANCEL},
    {mbAbort, QMessageBox::Abort, IDABORT},
    {mbRetry, QMessageBox::Retry, IDRETRY},
    {mbIgnore, QMessageBox::Ignore, IDIGNORE},
};

class ScreenMessageSink : public MessageSink {
public:
    int Show(const BoxRequest& r) override {
        // Without a QApplication no widget can be created, so 2 is returned without showing
        // anything.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 2;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (r.type) {
        case mtWarning:
            icon = QMessageBox::Warning;
            break;
        case mtError:
            icon = QMessageBox::Critical;
            break;
        case mtInformation:
            icon = QMessageBox::Information;
            break;
        case mtConfirmation:
            icon = QMessageBox::Question;
            break;
        case mtCustom:
            break;
        }
        QWidget* parent = nullptr;
        // The box is parented on the owner's top-level window, not on the control itself.
        if (r.owner && r.owner->Widget()) parent = r.owner->Widget()->window();
        QMessageBox box(icon, Q(r.caption), Q(r.text), QMessageBox::NoButton, parent);
        // Plain text, so characters that look like markup appear exactly as typed.
        box.setTextFormat(Qt::PlainText);
        // One Qt button is added for each flag set in r.buttons; for example, mbYes | mbNo gives
        // Yes and No.
        for (const auto& b : kButtons)
            if (r.buttons & b.ours) box.addButton(b.qt);
        box.exec(); // ShowBox gives the keyboard back afterwards
        // If the box closes without one of the listed buttons, pressed matches no row and the
        // answer comes from EscapeAnswer.
        const auto pressed = box.standardButton(box.clickedButton());
        for (const auto& b : kButtons)
            if (b.qt == pressed) return b.result;
        return r.EscapeAnswer();
    }
};

class ScreenFileSink : public FileDialogSink {
public:
    bool Choose(const FileDialogRequest& r, std::string& fileName) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
        // "Text (*.txt)|*.txt|All (*.*)|*.*" becomes Qt's ";;" list.
        QStringList filters;
        // Parts alternate between a description and its patterns. For example, "Text|*.txt;*.log"
        // becomes "Text (*.txt *.log)". A trailing description with no pattern is dropped by the i
        // + 1 < size test.
        const auto parts = SplitString(r.filter, '|');
        for (size_t i = 0; i + 1 < parts.size(); i += 2) {
            std::string pattern = parts[i + 1];
            // Qt separates the patterns of one filter with spaces.
            for (char& c : pattern)
                if (c == ';') c = ' ';
            filters << Q(parts[i] + " (" + pattern + ")");
        }
        QString selected;
        // filterIndex counts from 1; a value out of range leaves selected empty.
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
            selected = filters[r.filterIndex - 1];
        // When a file name is given, it is proposed in place of the initial directory.
        const QString dir = Q(r.fileName.empty() ? r.initialDir : r.fileName);
        const QString chosen = r.save ? QFileDialog::getSaveFileName(nullptr, Q(r.title), dir,
                                                                     filters.join(";;"), &selected)
                                      : QFileDialog::getOpenFileName(nullptr, Q(r.title), dir,
                                                                     filters.join(";;"), &selected);
        // An empty result means the dialog was cancelled: fileName is left untouched.
        if (chosen.isEmpty()) return false;
        fileName = S(chosen);
        return true;
    }
};

// The screen sinks are used whenever g_boxes or g_files is null.
ScreenMessageSink g_screenBoxes;
ScreenFileSink g_screenFiles;
MessageSink* g_boxes = nullptr;
FileDialogSink* g_files = nullptr;

} // namespace

// Falls back to the executable's name with whatever ExtractFileExt reports cut off the end.
std::string ApplicationTitle() {
    if (!Application->Title().empty()) return Application->Title();
    std::string name = ExtractFileName(Application->ExeName());
    const std::string ext = ExtractFileExt(name);
    return name.substr(0, name.size() - ext.size());
}

// The answer for a box closed without one of its buttons. An OK-only box gives IDOK. A box with
// Cancel, or one without No, gives IDCANCEL. Only a set with No and no Cancel gives IDNO: mbYes |
// mbNo gives IDNO, while mbAbort | mbRetry | mbIgnore gives IDCANCEL.
int BoxRequest::EscapeAnswer() const {
    if (OkOnly()) return IDOK;
    if ((buttons & mbCancel) || !(buttons & mbNo)) return IDCANCEL;
    return IDNO;
}

// Passing null goes back to the screen sink; the old sink is returned so the caller can restore
// it.
MessageSink* SetMessageSink(MessageSink* sink) {
    MessageSink* old = g_boxes;
    g_boxes = sink;
    return old;
}

MessageSink& CurrentMessageSink() {
    return g_boxes ? *g_boxes : g_screenBoxes;
}

int ShowBox(const BoxRequest& request) {
    // The window the user was in is active again once the box is answered,
    // its focused control too: keys such as Escape reach it as before.
    QPointer<QWidget> window = QApplication::activeWindow();
    // A QPointer turns null if its widget is deleted while the box is open, so the checks below
    // never touch a dead widget.
    QPointer<QWidget> focus = QApplication::focusWidget();
    const int answer = CurrentMessageSink().Show(request);
    // Acts only when that window still shows and something else is now active.
    if (window && window->isVisible() && QApplication::activeWindow() != window) {
        window->activateWindow();
        // The old focus widget gets the focus back only if it still belongs to that window and can
        // take input; otherwise the window itself takes the focus.
        if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
        else
            window->setFocus(Qt::OtherFocusReason);
    }
    return answer;
}

int MessageBox(TWinControl* owner, const std::string& text, const std::string& caption,
               unsigned flags) {
    BoxRequest r;
    r.kind = BoxKind::Box;
    r.text = text;
    r.caption = caption;
    r.owner = owner;
    // The low four bits choose the button set; any other value falls back to OK alone.
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        r.buttons = mbOK | mbCancel;
        break;
    case MB_ABORTRETRYIGNORE:
        r.buttons = mbAbort | mbRetry | mbIgnore;
        break;
    case MB_YESNOCANCEL:
        r.buttons = mbYes | mbNo | mbCancel;
        break;
    case MB_YESNO:
        r.buttons = mbYes | mbNo;
        break;
    case MB_RETRYCANCEL:
        r.buttons = mbRetry | mbCancel;
        break;
    default:
        r.buttons = mbOK;
        break;
    }
    // The next four bits choose the icon; any value not listed gives mtCustom, which has no icon.
    switch (flags & 0xF0) {
    case MB_ICONHAND:
        r.type = mtError;
        break;
    case MB_ICONQUESTION:
        r.type = mtConfirmation;
        break;
    case MB_ICONEXCLAMATION:
        r.type = mtWarning;
        break;
    case MB_ICONASTERISK:
        r.type = mtInformation;
        break;
    default:
        r.type = mtCustom;
        break;
    }
    return ShowBox(r);
}

void ShowMessage(const std::string& text) {
    BoxRequest r;
    r.kind = BoxKind::Message;
    r.text = text;
    r.caption = ApplicationTitle();
    r.buttons = mbOK;
    ShowBox(r);
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    BoxRequest r;
    r.kind = BoxKind::Dialog;
    r.text = text;
    r.type = type;
    // An empty button set falls back to OK alone.
    r.buttons = buttons ? buttons : mbOK;
    r.helpContext = helpContext;
    // The caption follows from the type; a custom box uses the application title.
    switch (type) {
    case mtWarning:
        r.caption = "Warning";
        break;
    case mtError:
        r.caption = "Error";
        break;
    case mtInformation:
        r.caption = "Information";
        break;
    case mtConfirmation:
        r.caption = "Confirm";
        break;
    case mtCustom:
        r.caption = ApplicationTitle();
        break;
    }
    return ShowBox(r);
}

// Returns the previous sink; passing null goes back to the Qt file dialogs.
FileDialogSink* SetFileDialogSink(FileDialogSink* sink) {
    FileDialogSink* old = g_files;
    g_files = sink;
    return old;
}

FileDialogSink& CurrentFileDialogSink() {
    return g_files ? *g_files : g_screenFiles;
}

// Open and save share this method; save only chooses Qt's save dialog instead of the open one.
bool TOpenDialog::Run(bool save) {
    FileDialogRequest r;
    r.save = save;
    r.title = title_;
    r.filter = filter_;
    r.filterIndex = filterIndex_;
    r.initialDir = initialDir_;
    r.fileName = fileName_;
    r.defaultExt = defaultExt_;
    std::string chosen;
    if (!CurrentFileDialogSink().Choose(r, chosen)) return false;
    // The default extension is added only when the chosen name has none. With "txt" or ".txt",
    // "notes" becomes "notes.txt".
    if (!defaultExt_.empty() && ExtractFileExt(chosen).empty()) {
        chosen += defaultExt_[0] == '.' ? defaultExt_ : "." + defaultExt_;
    }
    // fileName_ changes only on success, so a cancelled dialog keeps the earlier name.
    fileName_ = chosen;
    return true;
}

bool TOpenDialog::Execute() {
    return Run(false);
}
bool TSaveDialog::Execute() {
    return Run(true);
}
