// What the user sees of a control's state, for every kind of control the
// forms use: a selected row's text stands out from its highlight whatever
// the list's options, and a disabled control is drawn greyed.
#include "support/LayoutCheck.h"

#include "ui/ListView.h"
#include "ui/Testing.h"
#include "ui/Ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the failure message: each fault goes on its own line, indented by two spaces, so
// {"a","b"} gives "\n  a\n  b" and no faults give an empty string.
std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& f : faults)
        text += "\n  " + f;
    return text;
}

// Each test gets a fresh form named "Tiny" at 40,40, 360 by 200. A test adds its control with the
// form as owner, then calls Faults once, after every setting is in place.
class Look : public ::testing::Test {
protected:
    void SetUp() override {
        // The form has no owner; the unique_ptr alone decides when it goes.
        form = std::make_unique<TForm>(nullptr);
        form->SetName("Tiny");
        form->SetBounds(40, 40, 360, 200);
    }
    void TearDown() override {
        // The form is hidden, then freed. The test never frees its controls itself; each was given
        // the form as owner.
        form->Hide();
        form.reset();
    }
    // The form is shown, and pending messages are handled before the check runs. This way
    // LayoutFaults sees the form as the user would, not a form that has yet to be laid out.
    std::vector<std::string> Faults() {
        form->Show();
        Application->ProcessMessages();
        return lmrtest::LayoutFaults(*form);
    }
    // Declared before form, so the session is built first and destroyed last, after the form is
    // gone.
    UiTestSession session;
    std::unique_ptr<TForm> form;
};

// --- the selected row ---

struct ListCase {
    const char* name;
    // Sets one list option. It runs after the columns and rows exist and before the selection is
    // made.
    std::function<void(TListView*)> setUp;
};

// Makes gtest name a failing case by its name instead of printing the struct's bytes.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectedRow : public Look, public ::testing::WithParamInterface<ListCase> {};

// The list is a report with row select, two 150-wide columns and three rows. Row i gets caption i
// and one sub-item ending in i. The case's option is applied, a row is selected, and the form is
// then checked.
TEST_P(SelectedRow, TextStandsOutFromTheHighlight) {
    auto* list = new TListView(form.get());
    list->SetName("Entries");
    list->SetBounds(8, 8, 340, 120);
    list->SetViewStyle(vsReport);
    list->SetRowSelect(true);
    for (const char* caption : {"Index", "MAC"}) {
        TListColumn* c = list->Columns().Add();
        c->SetCaption(caption);
        c->SetWidth(150);
    }
    for (int i = 1; i <= 3; ++i) {
        TListItem* item = list->Items().Add();
        item->SetCaption(std::to_string(i));
        item->SubItems().Add("0050C2AABB0" + std::to_string(i));
    }
    GetParam().setUp(list);
    list->SetItemIndex(1);
    const std::vector<std::string> faults = Faults();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// Each case name becomes part of the test's name. Names must therefore stay unique, with letters
// and digits only, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    EveryListKind, SelectedRow,
    ::testing::Values(ListCase{"Plain", [](TListView*) {}},
                      ListCase{"GridLines", [](TListView* l) { l->SetGridLines(true); }},
                      ListCase{"SelectionKeptWithoutFocus",
                               [](TListView* l) { l->SetHideSelection(false); }},
                      ListCase{"GreyBackground", [](TListView* l) { l->SetColor(clBtnFace); }},
                      ListCase{"ColouredText", [](TListView* l) { l->Font().SetColor(clBlue); }},
                      ListCase{"Checkboxes", [](TListView* l) { l->SetCheckboxes(true); }},
                      ListCase{"Disabled", [](TListView* l) { l->SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the disabled look ---

struct ControlCase {
    const char* name;
    // Builds one control on the form and returns it. The test itself disables the control, after
    // everything make set.
    std::function<TControl*(TForm*)> make;
};

void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

// Creates a T with the form as owner, named "Off", at 8,8. The default 200 by 21 suits one-line
// controls; controls with several lines or items pass their own size, such as 200 by 60 for the
// memo.
template <class T> T* Made(TForm* form, int width = 200, int height = 21) {
    auto* c = new T(form);
    c->SetName("Off");
    c->SetBounds(8, 8, width, height);
    return c;
}

class DisabledLook : public Look, public ::testing::WithParamInterface<ControlCase> {};

// Disabling comes after make, so any text, colour or selection the case set is already there when
// the control turns grey.
TEST_P(DisabledLook, DrawnGreyed) {
    TControl* c = GetParam().make(form.get());
    c->SetEnabled(false);
    const std::vector<std::string> faults = Faults();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// Fifteen cases, from empty and filled edits to containers with captions. Each is checked on its
// own, on a fresh form.
INSTANTIATE_TEST_SUITE_P(
    EveryControlKind, DisabledLook,
    ::testing::Values(ControlCase{"EmptyEdit", [](TForm* f) { return Made<TEdit>(f); }},
                      ControlCase{"EditWithText",
                                  [](TForm* f) {
                                      auto* e = Made<TEdit>(f);
                                      e->SetText("2346");
                                      return e;
                                  }},
                      ControlCase{"EditWithColouredText",
                                  [](TForm* f) {
                                      auto* e = Made<TEdit>(f);
                                      e->Font().SetColor(clBlue);
                                      e->SetText("2346");
                                      return e;
                                  }},
                      ControlCase{"EditOnWhite",
                                  [](TForm* f) {
                                      auto* e = Made<TEdit>(f);
                                      e->SetColor(clWindow);
                                      return e;
                                  }},
                      ControlCase{"Memo",
                                  [](TForm* f) {
                                      auto* m = Made<TMemo>(f, 200, 60);
                                      m->Lines().Add("line");
                                      return m;
                                  }},
                      ControlCase{"DropDownList",
                                  [](TForm* f) {
                                      auto* c = Made<TComboBox>(f);
                                      // A drop-down list only, unlike the next case, which keeps
                                      // the combo's default style and so has an editable field.
                                      c->SetStyle(csDropDownList);
                                      c->Items().Add("Enable");
                                      c->SetItemIndex(0);
                                      return c;
                                  }},
                      ControlCase{"EditableCombo",
                                  [](TForm* f) {
                                      auto* c = Made<TComboBox>(f);
                                      c->Items().Add("11");
                                      c->SetItemIndex(0);
                                      return c;
                                  }},
                      ControlCase{"CheckBox",
                                  [](TForm* f) {
                                      auto* c = Made<TCheckBox>(f);
                                      c->SetCaption("Enable");
                                      return c;
                                  }},
                      ControlCase{"RadioButton",
                                  [](TForm* f) {
                                      auto* c = Made<TRadioButton>(f);
                                      c->SetCaption("Open System");
                                      return c;
                                  }},
                      ControlCase{"Button",
                                  [](TForm* f) {
                                      auto* c = Made<TButton>(f, 80, 25);
                                      c->SetCaption("Apply");
                                      return c;
                                  }},
                      ControlCase{"Label",
                                  [](TForm* f) {
                                      auto* c = Made<TLabel>(f);
                                      c->SetCaption("Key Value");
                                      c->Font().SetColor(clBlue);
                                      return c;
                                  }},
                      ControlCase{"ListBox",
                                  [](TForm* f) {
                                      auto* c = Made<TListBox>(f, 200, 60);
                                      c->Items().Add("entry");
                                      return c;
                                  }},
                      ControlCase{"EmptyListView",
                                  [](TForm* f) {
                                      auto* c = Made<TListView>(f, 200, 80);
                                      c->SetViewStyle(vsReport);
                                      // One 100-wide column and no rows, so only the empty report
                                      // is drawn.
                                      c->Columns().Add()->SetWidth(100);
                                      return c;
                                  }},
                      ControlCase{"GroupBox",
                                  [](TForm* f) {
                                      auto* c = Made<TGroupBox>(f, 200, 60);
                                      c->SetCaption(" Key ");
                                      return c;
                                  }},
                      ControlCase{"RadioGroup",
                                  [](TForm* f) {
                                      // Three items over three columns in 300 pixels give each
                                      // item about 100 pixels of width.
                                      auto* c = Made<TRadioGroup>(f, 300, 44);
                                      c->SetCaption(" BSS Type ");
                                      c->SetColumns(3);
                                      for (const char* s : {"AP BSS", "Ad Hoc", "Both"})
                                          c->Items().Add(s);
                                      return c;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
