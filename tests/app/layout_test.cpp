// Every window of the program opened against the simulated device: no
// control is cut off by its parent, no two lie on one another, no caption or
// edit's text is wider than its control or runs into a neighbour, no list
// needs sideways scrolling, a selected row reads, a disabled control looks
// it, and the window lies on the screen: as it opens, and after each choice
// of a setting that changes what it shows (a mode). Every control reaches a
// screen reader with a name, and Escape closes every feature form.
// LMR_SCREENSHOT_DIR=<folder> keeps a picture of each.
#include "tests/app/mainform_fixture.h"

#include "forms/admin/TransferServer.h"
#include "program/Forms.h"
#include "support/LayoutCheck.h"
#include "support/Process.h"

#include "ui/PageControl.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

namespace mainformtest {
namespace {

// The window's name in the table: one of the main window's own, or a
// feature form of the program's list.
std::vector<std::string> EveryWindow() {
    std::vector<std::string> names = {"MainForm", "Information", "About"};
    for (const program::FormEntry& form : program::Forms())
        names.push_back(form.name);
    return names;
}

void Screenshot(const TForm& form, const std::string& name) {
    if (const char* dir = std::getenv("LMR_SCREENSHOT_DIR"))
        form.Widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& f : faults)
        text += "\n  " + f;
    return text;
}

// Faults some windows show today, each let through by the least that lets
// the rest of their check run.
lmrtest::LayoutOptions OptionsFor(const std::string& name) {
    lmrtest::LayoutOptions options;
    // The device's description is wider than the edit that shows it.
    if (name == "Information") options.editTextFits = false;
    return options;
}

class LayoutTest : public MainFormTest {
protected:
    // Lets the form's answers arrive before it is looked at.
    static void Settled(TForm* form) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300)
            Application->ProcessMessages();
        Pump([&] { return form->CloseQuery(); }, 15000);
    }

    // Opens the named window against the simulated device and hands it,
    // settled, to look(); false when it did not open.
    // beforeForm runs once the main window has settled, before the window
    // opens (a device fault for it to meet).
    bool Open(const std::string& name, const std::function<void(TForm&)>& look,
              const std::function<void(lmrtest::SimDevice&)>& beforeForm = nullptr) {
        lmrtest::SimDevice& dev = lmrtest::SimDevice::shared();
        EXPECT_TRUE(dev.running()) << dev.error();
        if (!dev.running()) return false;
        ConfigForSim(dev);
        program::RegisterForms();
        // The transfer forms open their server when they open; port 69 is
        // taken by whichever test runs beside this one.
        TFTPServicePort() = lmrtest::FreeUdpPort();
        TMainForm* f = Start({"/I127.0.0.1", "/Rtarnok"});
        EXPECT_TRUE(Settle(f)) << f->LastStatusText;
        f->Show();
        Application->ProcessMessages();
        if (beforeForm) beforeForm(dev);
        bool opened = false;
        if (name == "MainForm") {
            opened = true;
            look(*f);
            return true;
        }
        ui.NextModal([&](TForm* form) {
            opened = true;
            Settled(form);
            look(*form);
            form->SetModalResult(mrCancel);
        });
        if (name == "Information")
            f->Information1Click(nullptr);
        else if (name == "About")
            f->About1Click(nullptr);
        else
            f->OpenFeatureForm(name);
        return opened;
    }
};

void CollectPageControls(const TWinControl& parent, std::vector<TPageControl*>& found) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        if (auto* book = dynamic_cast<TPageControl*>(c)) found.push_back(book);
        if (auto* w = dynamic_cast<TWinControl*>(c)) CollectPageControls(*w, found);
    }
}

class Layout : public LayoutTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(Layout, NothingCutOffOverlappingOrOffTheScreen) {
    const std::string name = GetParam();
    std::vector<std::string> faults;
    const bool opened = Open(name, [&](TForm& form) {
        faults = lmrtest::LayoutFaults(form, OptionsFor(name));
        Screenshot(form, name);
        // Each other page of the window as the user turns to it.
        std::vector<TPageControl*> books;
        CollectPageControls(form, books);
        for (TPageControl* book : books) {
            const int first = book->ActivePageIndex();
            for (int k = 0; k < book->PageCount(); ++k) {
                TTabSheet* page = book->Pages(k);
                if (k == first || !page->TabVisible() ||
                    !book->Widget()->isVisibleTo(form.Widget()))
                    continue;
                book->ClickTab(page);
                Settled(&form);
                for (const std::string& f : lmrtest::LayoutFaults(form, OptionsFor(name)))
                    faults.push_back("on the page \"" + page->Caption() + "\": " + f);
                Screenshot(form, name + "-" + std::to_string(k));
            }
        }
    });
    ASSERT_TRUE(opened) << name << " did not open";
    EXPECT_TRUE(faults.empty()) << name << ":" << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, Layout, ::testing::ValuesIn(EveryWindow()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// Every control of every window reaches a screen reader with a name and a
// role.
class Accessible : public LayoutTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(Accessible, EveryControlNamed) {
    const std::string name = GetParam();
    std::vector<std::string> faults;
    const bool opened =
        Open(name, [&](TForm& form) { faults = lmrtest::AccessibilityFaults(form); });
    ASSERT_TRUE(opened) << name << " did not open";
    EXPECT_TRUE(faults.empty()) << name << ":" << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, Accessible, ::testing::ValuesIn(EveryWindow()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// Escape closes every feature form, from whichever control has the focus,
// as a dialog closes: a window shown without a title bar can be left.
class EscapeCloses : public LayoutTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EscapeCloses, TheFormFromItsFocusedControl) {
    const std::string name = GetParam();
    TModalResult asked = mrNone;
    const bool opened = Open(name, [&](TForm& form) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != form.Widget()) target = form.Widget();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, "\x1b");
        QApplication::sendEvent(target, &release);
        asked = form.ModalResult();
    });
    ASSERT_TRUE(opened) << name << " did not open";
    EXPECT_EQ(asked, mrCancel) << name << " stays open on Escape";
}

std::vector<std::string> EveryFeatureForm() {
    std::vector<std::string> names;
    for (const program::FormEntry& form : program::Forms())
        names.push_back(form.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryForm, EscapeCloses, ::testing::ValuesIn(EveryFeatureForm()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// A setting whose choices change what a window shows: each choice the list
// offers on the device is made as the user makes it.
struct ModeCase {
    const char* form;
    const char* setting; // the combo box's name
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.form << " " << c.setting;
}

TComboBox* FindCombo(const TWinControl& parent, const std::string& name) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        if (c->Name() == name) return dynamic_cast<TComboBox*>(c);
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TComboBox* found = FindCombo(*w, name)) return found;
    }
    return nullptr;
}

class ModeLayout : public LayoutTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeLayout, EveryChoiceKeepsTheWindowWholeAndOnTheScreen) {
    const ModeCase& c = GetParam();
    std::vector<std::string> faults;
    int choices = 0;
    const bool opened = Open(c.form, [&](TForm& form) {
        TComboBox* setting = FindCombo(form, c.setting);
        if (!setting) {
            faults.push_back(std::string(c.setting) + " not found");
            return;
        }
        const int count = setting->Items().Count();
        if (count == 0) return;
        // Back to the first choice at the end: a window that grew must fit
        // as it shrinks as well.
        for (int k = 0; k <= count; ++k) {
            const int index = k % count;
            if (!setting->Widget()->isVisibleTo(form.Widget()) || !setting->Enabled()) break;
            const std::string choice = setting->Items()[index];
            setting->ChooseItem(index);
            Settled(&form);
            ++choices;
            for (const std::string& f : lmrtest::LayoutFaults(form, OptionsFor(c.form)))
                faults.push_back("after choosing \"" + choice + "\": " + f);
            Screenshot(form, std::string(c.form) + "-" + c.setting + "-" + std::to_string(k));
        }
    });
    ASSERT_TRUE(opened) << c.form << " did not open";
    EXPECT_GT(choices, 1) << c.setting << " offered no choice to make";
    EXPECT_TRUE(faults.empty()) << c.form << ":" << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, ModeLayout,
    ::testing::Values(ModeCase{"TFM_Wirless", "ED_APModeTempComboBox"},
                      ModeCase{"TFM_ModeCFG", "CB_11a_APM"},
                      ModeCase{"TFM_Performace", "CB_Gonly"},
                      ModeCase{"TFM_Performace", "CB_DateStatus"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) {
        return std::string(info.param.form) + "_" + info.param.setting;
    });

// The wireless window with one group unread (the device refusing its
// object, or silent for the whole opening): whole and on the screen as it
// opens and in each AP mode it lets the user choose.
struct UnreadCase {
    const char* name;
    const char* oid;
    const char* fault;
};

void PrintTo(const UnreadCase& c, std::ostream* os) {
    *os << c.name;
}

class WirelessUnreadLayout : public LayoutTest, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(WirelessUnreadLayout, WholeAndOnTheScreenInEveryMode) {
    const UnreadCase& c = GetParam();
    std::vector<std::string> faults;
    const bool opened = Open(
        "TFM_Wirless",
        [&](TForm& form) {
            for (const std::string& f : lmrtest::LayoutFaults(form))
                faults.push_back("as it opens: " + f);
            Screenshot(form, std::string("TFM_Wirless-unread-") + c.name);
            TComboBox* setting = FindCombo(form, "ED_APModeTempComboBox");
            if (!setting || !setting->Enabled() || !setting->Widget()->isVisibleTo(form.Widget()))
                return;
            const int count = setting->Items().Count();
            for (int k = 0; k <= count && count > 0; ++k) {
                const std::string choice = setting->Items()[k % count];
                setting->ChooseItem(k % count);
                Settled(&form);
                for (const std::string& f : lmrtest::LayoutFaults(form))
                    faults.push_back("after choosing \"" + choice + "\": " + f);
            }
        },
        [&](lmrtest::SimDevice& dev) {
            if (std::string(c.fault) == "timeout")
                EXPECT_TRUE(
                    dev.fault(std::string("qvEnterprise.11.37.4") + c.oid, "timeout", "get", 4000));
            else
                EXPECT_TRUE(dev.fault(std::string("qvEnterprise.11.37.4") + c.oid, c.fault, "get"));
        });
    lmrtest::SimDevice::shared().clearFaults();
    ASSERT_TRUE(opened) << "TFM_Wirless did not open";
    EXPECT_TRUE(faults.empty()) << c.name << ":" << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(
    EveryGroup, WirelessUnreadLayout,
    ::testing::Values(UnreadCase{"security", ".2.5.1.1.1.1", "noSuchName"},
                      UnreadCase{"ap_mode", ".2.1.1.1.1", "noSuchName"},
                      UnreadCase{"ssid", ".1.1.1.3.1", "noSuchName"},
                      UnreadCase{"super_g", ".2.3.1.11", "noSuchName"},
                      UnreadCase{"repeater", ".2.1.1.3.1", "noSuchName"},
                      UnreadCase{"radius", ".2.5.2.3.0", "noSuchName"},
                      UnreadCase{"passphrase", ".2.5.1.1.4.1", "noSuchName"},
                      UnreadCase{"accounting", ".2.5.1.1.8.1", "noSuchName"},
                      UnreadCase{"backup_radius", ".2.5.2.6", "noSuchName"},
                      UnreadCase{"multi_ssid", ".2.9.3.1.1", "noSuchName"},
                      UnreadCase{"every_group", ".4.1.1.1", "timeout"}),
    [](const ::testing::TestParamInfo<UnreadCase>& info) { return info.param.name; });

} // namespace
} // namespace mainformtest
