// A screen reader's view of a window: every control is in the window's
// accessibility tree with a name and a role. A control that shows a value
// is named by the label beside it, or above it; several under one label are
// numbered; one with no label takes its holder's caption.
#include "support/LayoutCheck.h"

#include "ui/ListView.h"
#include "ui/Testing.h"
#include "ui/Ui.h"

#include <QAccessible>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Puts each fault on its own indented line, to follow a failed expectation's message.
std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& f : faults)
        text += "\n  " + f;
    return text;
}

// What a screen reader calls the widget: its own name, else its label's.
std::string SpokenName(QWidget* w) {
    // A widget with no accessibility interface is not in the tree, so it has no spoken name.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface) return "";
    // An accessible name set on the widget wins over everything else.
    if (!w->accessibleName().isEmpty()) return w->accessibleName().toStdString();
    // A combo box's own Name text is passed over, so it is named only through a label relation;
    // ComboBesideItsLabel expects "Channel", not its item "6".
    if (iface->role() != QAccessible::ComboBox && !iface->text(QAccessible::Name).isEmpty())
        return iface->text(QAccessible::Name).toStdString();
    // Otherwise the first labelling object's name is used; a relation with an empty pointer is
    // skipped.
    for (const auto& rel : iface->relations(QAccessible::Label))
        if (rel.first) return rel.first->text(QAccessible::Name).toStdString();
    return "";
}

// Creates a control owned by the form but placed in parent, which may be a box inside the form;
// the two differ in EditInACaptionedBox and in the freed-button test.
template <class T>
T* Made(TWinControl* parent, TForm* owner, const std::string& name, int left, int top, int width,
        int height) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

TLabel* Label(TWinControl* parent, TForm* owner, const std::string& caption, int left, int top) {
    // Labels get no name and a fixed 120 by 16 box, so a label's right edge is left + 120 unless a
    // case changes it.
    auto* l = Made<TLabel>(parent, owner, "", left, top, 120, 16);
    l->SetCaption(caption);
    return l;
}

// One window layout per case: name becomes the test's suffix, and build adds controls to the form
// and returns the one whose spoken name is checked.
struct NameCase {
    const char* name;
    // Builds the window's controls; returns the control looked at.
    std::function<TControl*(TForm*)> build;
    std::string spoken; // what a screen reader calls it
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class Names : public ::testing::TestWithParam<NameCase> {
protected:
    // Each parameterized test gets its own UiTestSession for the windows it builds.
    UiTestSession session;
};

TEST_P(Names, EveryControlNamedAsTheUserReadsIt) {
    const NameCase& c = GetParam();
    auto form = std::make_unique<TForm>(nullptr);
    // A control with no label and no captioned holder is named by this caption, as
    // ListAloneInTheWindow expects.
    form->SetCaption("Tools \\ Test");
    form->SetBounds(40, 40, 420, 260);
    TControl* looked = c.build(form.get());
    // The form is shown and its pending messages handled before the tree is read.
    form->Show();
    Application->ProcessMessages();
    // Both checks must hold: the form-wide fault list is empty, and the one control has exactly
    // the expected name.
    const std::vector<std::string> faults = lmrtest::AccessibilityFaults(*form);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    EXPECT_EQ(SpokenName(looked->Widget()), c.spoken);
    form->Hide();
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, Names,
    ::testing::Values(NameCase{"EditBesideItsLabel",
                               [](TForm* f) {
                                   Label(f, f, "IP Address", 8, 12);
                                   return Made<TEdit>(f, f, "Ed", 140, 8, 150, 21);
                               },
                               "IP Address"},
                      NameCase{"ComboBesideItsLabel",
                               [](TForm* f) {
                                   Label(f, f, "Channel", 8, 12);
                                   auto* c = Made<TComboBox>(f, f, "Cb", 140, 8, 100, 22);
                                   c->Items().Add("6");
                                   c->SetItemIndex(0);
                                   return c;
                               },
                               "Channel"},
                      NameCase{"LabelOfTheNearerControl",
                               [](TForm* f) {
                                   // The Channel label spans x 8 to 128 and overlaps the combo at
                                   // 80. The edit at 150 to 210 is expected to join that row label
                                   // with the unit label that starts at 214.
                                   Label(f, f, "Channel", 8, 12);
                                   Made<TComboBox>(f, f, "Cb", 80, 8, 60, 22);
                                   auto* e = Made<TEdit>(f, f, "Freq", 150, 8, 60, 21);
                                   auto* unit = Label(f, f, "GHz", 214, 12);
                                   // A fixed width keeps the unit label at x 214 to 254, just to
                                   // the right of the edit's end at 210.
                                   unit->SetAutoSize(false);
                                   unit->SetWidth(40);
                                   return e;
                               },
                               "Channel GHz"},
                      NameCase{"ListUnderItsLabel",
                               [](TForm* f) {
                                   Label(f, f, "Current DHCP Static Pools", 8, 8);
                                   auto* l = Made<TListView>(f, f, "Pools", 8, 28, 300, 100);
                                   l->SetViewStyle(vsReport);
                                   l->Columns().Add()->SetWidth(100);
                                   return l;
                               },
                               "Current DHCP Static Pools"},
                      NameCase{"GridUnderOneLabel",
                               [](TForm* f) {
                                   Label(f, f, "Remote AP MAC Address", 8, 8);
                                   TEdit* fourth = nullptr;
                                   // The edits fill a 2 by 2 grid. For i = 3, the column is 3 % 2
                                   // = 1 and the row is 3 / 2 = 1, giving x = 148 and y = 56, the
                                   // fourth in reading order, hence the number 4.
                                   for (int i = 0; i < 4; ++i)
                                       fourth = Made<TEdit>(f, f, "Mac" + std::to_string(i),
                                                            8 + 140 * (i % 2), 28 + 28 * (i / 2),
                                                            130, 21);
                                   return fourth;
                               },
                               "Remote AP MAC Address 4"},
                      NameCase{"BoxBeforeItsLabel",
                               [](TForm* f) {
                                   // The box ends at x 24 and the label starts at 28, so the label
                                   // to its right names it.
                                   auto* b = Made<TCheckBox>(f, f, "Tick", 8, 8, 16, 17);
                                   Label(f, f, "System Contact", 28, 9);
                                   return b;
                               },
                               "System Contact"},
                      NameCase{"EditInACaptionedBox",
                               [](TForm* f) {
                                   auto* g = Made<TGroupBox>(f, f, "Box", 8, 8, 300, 60);
                                   // The spaces around the caption are not part of the expected
                                   // name "Key Value".
                                   g->SetCaption(" Key Value ");
                                   // The edit has no label of its own, so it takes the group box's
                                   // caption.
                                   return Made<TEdit>(g, f, "Key", 10, 25, 200, 21);
                               },
                               "Key Value"},
                      NameCase{"ListAloneInTheWindow",
                               [](TForm* f) {
                                   auto* l = Made<TListView>(f, f, "Log", 8, 8, 300, 200);
                                   l->SetViewStyle(vsReport);
                                   l->Columns().Add()->SetWidth(100);
                                   return l;
                               },
                               "Tools \\ Test"},
                      // Items added one by one rebuild the buttons: the last one must be
                      // in the tree under its own caption.
                      NameCase{"RadioGroupButtons",
                               [](TForm* f) {
                                   auto* g = Made<TRadioGroup>(f, f, "BSS", 8, 8, 400, 44);
                                   g->SetCaption(" BSS Type ");
                                   g->SetColumns(4);
                                   g->Items().Add("AP BSS");
                                   // Reading each child's name now makes the tree hold interfaces
                                   // for the buttons built with one item, which the next two Adds
                                   // rebuild.
                                   QAccessibleInterface* seen =
                                       QAccessible::queryAccessibleInterface(g->Widget());
                                   for (int i = 0; seen && i < seen->childCount(); ++i)
                                       seen->child(i)->text(QAccessible::Name);
                                   g->Items().Add("Ad Hoc");
                                   g->Items().Add("Both");
                                   // Buttons(1) is the second item, "Ad Hoc".
                                   return g->Buttons(1);
                               },
                               "Ad Hoc"},
                      NameCase{"StatusBar",
                               [](TForm* f) {
                                   auto* s = Made<TStatusBar>(f, f, "Bar", 0, 0, 100, 19);
                                   // The bar itself is looked at, and its expected name is its one
                                   // panel's text.
                                   s->Panels().Add()->SetText("Get OK!");
                                   return s;
                               },
                               "Get OK!"}),
    [](const auto& info) { return std::string(info.param.name); });

// A label shown after the window opened names its control as well.
TEST(NamesLater, AControlShownAfterOpening) {
    UiTestSession session;
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 120);
    TLabel* l = Label(&form, &form, "Root AP MAC Address", 8, 12);
    auto* e = Made<TEdit>(&form, &form, "Root", 160, 8, 130, 21);
    // Both are hidden before the window opens and shown after it, so the label and its control
    // join a tree that already exists.
    l->Hide();
    e->Hide();
    form.Show();
    l->Show();
    e->Show();
    Application->ProcessMessages();
    EXPECT_EQ(SpokenName(e->Widget()), "Root AP MAC Address");
    form.Hide();
}

} // namespace

namespace {

// A control freed while the window stays: the tree forgets it, and the one
// made after it is in the tree under its own name.
TEST(NamesAfterChange, AControlFreedAndAnotherMade) {
    UiTestSession session;
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 160);
    // Each round's button is a child of this panel, which stays for all 20 rounds, just as the
    // window does.
    auto* panel = Made<TPanel>(&form, &form, "Holder", 0, 0, 320, 160);
    form.Show();
    for (int round = 0; round < 20; ++round) {
        // Each round uses the same name and place, so only the caption tells this button apart
        // from the one freed before it.
        auto* b = Made<TButton>(panel, &form, "Push", 8, 8, 120, 25);
        b->SetCaption("Round " + std::to_string(round));
        Application->ProcessMessages();
        const std::vector<std::string> faults = lmrtest::AccessibilityFaults(form);
        // ASSERT ends the test at the first round whose tree has a fault, so faults from later
        // rounds do not pile up behind it.
        ASSERT_TRUE(faults.empty()) << Joined(faults);
        EXPECT_EQ(SpokenName(b->Widget()), "Round " + std::to_string(round));
        // Freed while the form stays open; the next round checks that the tree has let it go and
        // names the new button by its own caption.
        delete b;
    }
    form.Hide();
}

} // namespace
