// Escape closes a window as it closes a dialog: its cancel button answers
// when it has one, else the window closes through its own close path, which
// may keep it open. The main window stays.
#include "ui/Testing.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

void PressEscape(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    QApplication::sendEvent(w, &release);
}

struct EscapeCase {
    const char* name;
    // Adds to the form what the case needs; notes go to the log.
    std::function<void(TForm&, std::vector<std::string>& log)> setUp;
    bool closes;
    std::vector<std::string> log; // what ran, in order
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class Escape : public ::testing::TestWithParam<EscapeCase> {};

// The form is shown modally with an edit focused; Escape is pressed there.
TEST_P(Escape, ClosesAsADialogDoes) {
    const EscapeCase& c = GetParam();
    UiTestSession session;
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 200);
    auto* edit = new TEdit(&form);
    edit->SetBounds(8, 8, 120, 21);
    std::vector<std::string> log;
    form.OnClose = [&](TObject*, TCloseAction&) { log.push_back("close"); };
    c.setUp(form, log);
    bool stillOpen = false;
    session.NextModal([&](TForm*) {
        PressEscape(edit->Widget());
        // Once the key's work is done, a window still open is closed here.
        QTimer::singleShot(0, form.Widget(), [&] {
            stillOpen = true;
            form.SetModalResult(mrOk);
        });
    });
    const TModalResult result = form.ShowModal();
    EXPECT_EQ(!stillOpen, c.closes);
    EXPECT_EQ(result, c.closes ? mrCancel : mrOk);
    // The test's own closing runs the close path too: only the steps
    // before it are the key's.
    const std::vector<std::string> byKey(log.begin(),
                                         log.begin() + std::min(log.size(), c.log.size()));
    EXPECT_EQ(byKey, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Escape,
    ::testing::Values(
        EscapeCase{
            "WithoutCancelButton", [](TForm&, std::vector<std::string>&) {}, true, {"close"}},
        EscapeCase{"CloseQueryKeepsIt",
                   [](TForm& f, std::vector<std::string>& log) {
                       // Kept the first time only, so that the test can close it.
                       auto asked = std::make_shared<bool>(false);
                       f.OnCloseQuery = [&log, asked](TObject*, bool& can) {
                           if (*asked) return;
                           *asked = true;
                           log.push_back("query");
                           can = false;
                       };
                   },
                   false,
                   {"query"}},
        EscapeCase{"CancelButtonAnswers",
                   [](TForm& f, std::vector<std::string>& log) {
                       auto* b = new TButton(&f);
                       b->SetCaption("Cancel");
                       b->SetBounds(8, 40, 80, 25);
                       b->SetCancel(true);
                       b->OnClick = [&log](TObject*) { log.push_back("cancel button"); };
                   },
                   false,
                   {"cancel button"}},
        EscapeCase{"KeyTakenByTheForm",
                   [](TForm& f, std::vector<std::string>& log) {
                       f.SetKeyPreview(true);
                       f.OnKeyPress = [&log](TObject*, char& key) {
                           if (key == '\x1b') {
                               log.push_back("form's key");
                               key = 0;
                           }
                       };
                   },
                   false,
                   {"form's key"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EscapeOnTheMainWindow, LeavesItOpen) {
    UiTestSession session;
    TForm main(nullptr);
    main.SetBounds(40, 40, 300, 200);
    auto* edit = new TEdit(&main);
    edit->SetBounds(8, 8, 120, 21);
    TForm* oldMain = Application->MainForm();
    Application->SetMainForm(&main);
    main.Show();
    PressEscape(edit->Widget());
    EXPECT_TRUE(main.IsShown());
    EXPECT_FALSE(Application->Terminated());
    main.Hide();
    Application->SetMainForm(oldMain);
}

// A window shown without ShowModal hides, as its close box would have it.
TEST(EscapeOnAModelessWindow, HidesIt) {
    UiTestSession session;
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 200);
    auto* edit = new TEdit(&form);
    edit->SetBounds(8, 8, 120, 21);
    int closes = 0;
    form.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    form.Show();
    PressEscape(edit->Widget());
    EXPECT_FALSE(form.IsShown());
    EXPECT_EQ(closes, 1);
}

} // namespace
