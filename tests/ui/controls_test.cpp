// Properties the forms read and write, where Qt alone would differ.
#include "ui/Testing.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// A limit set with SetMaxLength applies only to typed and pasted input, so SetText from code keeps
// all nine characters. Pasting "xyz" at position 2 of "ab" with a limit of 4 leaves room for two
// characters, which gives "abxy".
TEST(UiEdit, MaxLengthLimitsTypingButNotCode) {
    UiTestSession s;
    TForm form(nullptr);
    auto* e = new TEdit(&form);
    e->SetMaxLength(4);
    e->SetText("123456789");
    EXPECT_EQ(e->Text(), "123456789");
    e->SetText("");
    e->TypeText("abcdef");
    EXPECT_EQ(e->Text(), "abcd");
    e->SetText("ab");
    e->SetSelStart(2);
    e->PasteText("xyz");
    EXPECT_EQ(e->Text(), "abxy");
}

// The combo box follows the same rule as the edit. Choosing item 0 from code sets its 18
// characters in full, even though the limit is 4.
TEST(UiComboBox, MaxLengthLimitsTypingButNotCode) {
    UiTestSession s;
    TForm form(nullptr);
    auto* c = new TComboBox(&form);
    c->Items().Add("a much longer item");
    c->SetMaxLength(4);
    c->SetText("123456789");
    EXPECT_EQ(c->Text(), "123456789");
    c->SetItemIndex(0);
    EXPECT_EQ(c->Text(), "a much longer item");
    c->SetText("");
    c->TypeText("abcdef");
    EXPECT_EQ(c->Text(), "abcd");
    // A drop-down list has no edit part to type into. Switching to it and back must still leave
    // typing capped at four characters.
    c->SetStyle(csDropDownList);
    c->SetStyle(csDropDown); // a new edit part keeps the limit
    c->SetText("");
    c->TypeText("uvwxyz");
    EXPECT_EQ(c->Text(), "uvwx");
}

// OnKeyPress gets each typed character by reference. Setting it to 0 drops the key, and assigning
// another character inserts that one instead. For "xaxb", both x's are dropped, a becomes A and b
// stays, which gives "Ab".
TEST(UiEdit, KeyPressCanSwallowOrReplaceAKey) {
    UiTestSession s;
    TForm form(nullptr);
    auto* e = new TEdit(&form);
    e->OnKeyPress = [](TObject*, char& key) {
        if (key == 'x') key = 0;
        if (key == 'a') key = 'A';
    };
    e->TypeText("xaxb");
    EXPECT_EQ(e->Text(), "Ab");
}

// Visible and Enabled report the control's own flags only. Showing and CanFocus also take every
// parent into account.
TEST(UiControl, OwnVisibleAndEnabledFlagsBeforeAndAfterShowing) {
    UiTestSession s;
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    auto* e = new TEdit(panel);
    EXPECT_TRUE(e->Visible()); // the form is not shown yet
    EXPECT_FALSE(e->Showing());
    panel->SetEnabled(false);
    // The panel is disabled, yet the edit's own Enabled stays true; only CanFocus reflects the
    // disabled parent.
    EXPECT_TRUE(e->Enabled());
    EXPECT_FALSE(e->CanFocus());
    panel->SetEnabled(true);
    panel->SetVisible(false);
    form.Show();
    // After the form is shown inside a hidden panel, the edit still reports its own flag as
    // visible, while Showing is false.
    EXPECT_TRUE(e->Visible());
    EXPECT_FALSE(e->Showing());
    // A form that reports Visible must also be shown on screen.
    EXPECT_FALSE(form.Visible() && !form.IsShown());
}

// SetFocus on a hidden or disabled control is ignored. The focus stays on a, and a's OnExit never
// runs.
TEST(UiFocus, HiddenOrDisabledControlsAreNotFocused) {
    UiTestSession s;
    TForm form(nullptr);
    auto* a = new TEdit(&form);
    auto* hidden = new TEdit(&form);
    auto* disabled = new TEdit(&form);
    hidden->SetVisible(false);
    disabled->SetEnabled(false);
    form.Show();
    a->SetFocus();
    int events = 0;
    // The handler is attached after a already has the focus, so only exits caused by the two later
    // calls would count.
    a->OnExit = [&](TObject*) { ++events; };
    hidden->SetFocus();
    disabled->SetFocus();
    EXPECT_EQ(form.ActiveControl(), a);
    EXPECT_EQ(events, 0);
}

// An OnExit handler that sets the focus back on the control being left cancels the move. b never
// becomes active, and its OnEnter never runs.
TEST(UiFocus, AnExitHandlerCanKeepTheFocus) {
    UiTestSession s;
    TForm form(nullptr);
    auto* a = new TEdit(&form);
    auto* b = new TEdit(&form);
    form.Show();
    a->SetFocus();
    int entersB = 0;
    b->OnEnter = [&](TObject*) { ++entersB; };
    a->OnExit = [&](TObject*) {
        // The session's Boxes() list records this box; the check below expects exactly one.
        MessageBox(&form, "(QvCommon) Please enter a number between 1 and 65535!", "x", MB_OK);
        a->SetFocus();
    };
    b->SetFocus();
    EXPECT_EQ(form.ActiveControl(), a);
    EXPECT_EQ(entersB, 0);
    EXPECT_EQ(s.Boxes().Count(), 1);
}

// In a drop-down list, SetText selects the item that matches without regard to case and shows that
// item's own spelling. A text that matches no item leaves the selection as it was.
TEST(UiComboBox, ItemsAndSelectionFromCode) {
    UiTestSession s;
    TForm form(nullptr);
    auto* c = new TComboBox(&form);
    c->SetStyle(csDropDownList);
    for (const char* t : {"Firmwareupdate", "Reboot"})
        c->Items().Add(t);
    EXPECT_EQ(c->ItemIndex(), -1);
    c->SetText("reboot"); // items compare without case
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(c->Text(), "Reboot");
    c->SetText("missing");
    EXPECT_EQ(c->ItemIndex(), 1);
    c->Items().Delete(1);
    // ItemIndex -1 means no choice, and the text then reads empty.
    c->SetItemIndex(-1);
    EXPECT_EQ(c->Text(), "");
}

// Setting SimpleText switches the bar to its simple mode. Writing any panel's text switches it
// back, and ShownText then joins the panel texts with " | ".
TEST(UiStatusBar, SimpleTextShowsAndPanelTextSwitchesBack) {
    UiTestSession s;
    TForm form(nullptr);
    auto* bar = new TStatusBar(&form);
    bar->Panels().Add()->SetWidth(100);
    bar->Panels().Add();
    bar->Panels()[0]->SetText("Detecting...");
    EXPECT_FALSE(bar->SimplePanel());
    bar->SetSimpleText("Get: (QvSNMP++) Ok!. Receive at 03:07:09 PM.");
    EXPECT_TRUE(bar->SimplePanel());
    EXPECT_EQ(bar->ShownText(), "Get: (QvSNMP++) Ok!. Receive at 03:07:09 PM.");
    bar->Panels()[1]->SetText("Done");
    EXPECT_FALSE(bar->SimplePanel());
    EXPECT_EQ(bar->ShownText(), "Detecting... | Done");
}

// A text too long for the bar wraps; the bar and its form grow by the lines
// below what the form holds, and give them back for a short text, in
// either of the bar's modes.
TEST(UiStatusBar, ALongTextTakesMoreLinesAndTheFormGrowsByThem) {
    // The same steps run once for the simple text and once for a panel's text.
    UiTestSession s;
    const std::string longText =
        "Get: (SNMPClass) SNMP request timed out! Request:Device Information. Receive at "
        "05:53:48 AM.";
    for (const bool simple : {true, false}) {
        SCOPED_TRACE(simple ? "simple text" : "panel");
        TForm form(nullptr);
        form.SetClientWidth(300);
        form.SetClientHeight(100);
        auto* button = new TButton(&form);
        button->SetBounds(10, 60, 75, 25);
        auto* bar = new TStatusBar(&form);
        bar->Panels().Add()->SetWidth(50);
        // This is the bar's height for one line, taken before any text is set. Growth is measured
        // against it.
        const int oneLine = bar->Height();
        auto say = [&](const std::string& text) {
            if (simple)
                bar->SetSimpleText(text);
            else
                bar->Panels()[0]->SetText(text);
        };
        say(longText);
        EXPECT_GT(bar->Height(), oneLine);
        // The form grows by exactly the bar's extra height. If one line were 20 pixels and the
        // wrapped bar 52, the client height would become 132.
        EXPECT_EQ(form.ClientHeight(), 100 + bar->Height() - oneLine);
        // The bar's top stays where it stood with one line, so its growth goes into the added
        // height and the button at 60 does not move.
        EXPECT_EQ(bar->Top(), 100 - oneLine);
        EXPECT_EQ(button->Top(), 60);
        say("Get OK!");
        // A short text gives the extra lines back: the bar returns to one line and the form to
        // 100.
        EXPECT_EQ(bar->Height(), oneLine);
        EXPECT_EQ(form.ClientHeight(), 100);
        EXPECT_EQ(bar->ShownText(), "Get OK!");
    }
}

// LoadFromFile splits on both "\r\n" and "\n" and keeps tabs inside a line. A last line with no
// newline still counts, which makes three lines here.
TEST(UiStrings, LoadFromFileSplitsLinesAndMissingFileRaises) {
    // mkstemp replaces the six X's with a unique name and opens the file.
    char path[] = "/tmp/lmr-ui-strings-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = "12:00:01\t[SYS] boot\r\nsecond\nthird";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    TStringList list;
    list.LoadFromFile(path);
    // The file is removed straight after loading, so the second LoadFromFile below meets a missing
    // file and must throw.
    std::remove(path);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], "12:00:01\t[SYS] boot");
    EXPECT_EQ(list[2], "third");
    EXPECT_THROW(list.LoadFromFile(path), Exception);
    // An index equal to Count is out of range and raises EListError.
    EXPECT_THROW(list.Strings(3), EListError);
    // IndexOf compares without case, so "SECOND" finds "second" at 1.
    EXPECT_EQ(list.IndexOf("SECOND"), 1);
}

// Texts keep their bytes as given. "caf", the byte 0xE9, a space and the byte 0xFF make 6 bytes,
// with no byte added on the way through the widget.
TEST(UiStrings, Latin1TextsKeepTheirBytes) {
    UiTestSession s;
    TForm form(nullptr);
    auto* e = new TEdit(&form);
    const std::string text = "caf\xE9 \xFF";
    e->SetText(text);
    EXPECT_EQ(e->Text(), text);
    EXPECT_EQ(e->Text().size(), 6u);
}

// Counts the messages delivered to it and tells when it is freed.
class CountingListView : public TListView {
public:
    // The counter and the flag are held by reference, so they must outlive the view.
    CountingListView(TComponent* owner, int& delivered, bool& freed)
        : TListView(owner), delivered_(delivered), freed_(freed) {}
    // This runs when the owner deletes the view, which lets the test see that the owner freed it.
    ~CountingListView() override { freed_ = true; }
    void Dispatch(TMessage& m) override {
        // Only WM_APP + 1 is counted, and every message still goes on to TListView.
        if (m.Msg == WM_APP + 1) ++delivered_;
        TListView::Dispatch(m);
    }

private:
    int& delivered_;
    bool& freed_;
};

// Freeing an owner deletes the controls it owns. A message already posted to a deleted control is
// dropped, while one posted to a living control arrives on ProcessMessages.
TEST(UiOwnership, TheOwnerFreesItsControlsAndPostedMessagesToThemDrop) {
    UiTestSession s;
    int goneGot = 0, keptGot = 0;
    bool goneFreed = false, keptFreed = false;
    auto form = std::make_unique<TForm>(nullptr);
    auto* lv = new CountingListView(form.get(), goneGot, goneFreed);
    lv->Items().Add()->SetCaption("row");
    // This second owner lives on the stack until the test ends, so its view is still alive when
    // the queue runs.
    TForm other(nullptr);
    auto* kept = new CountingListView(&other, keptGot, keptFreed);
    PostMessage(lv, WM_APP + 1, 0, 0);
    PostMessage(kept, WM_APP + 1, 0, 0);
    // Resetting the pointer destroys the form, and with it lv, before the queued messages are
    // processed.
    form.reset();
    EXPECT_TRUE(goneFreed);
    Application->ProcessMessages();
    EXPECT_EQ(goneGot, 0); // dropped with its target
    EXPECT_EQ(keptGot, 1); // while a living target gets its own
    EXPECT_FALSE(keptFreed);
}

// Clearing and refilling the items inside BeginUpdate and EndUpdate leaves no item chosen, for
// both styles.
TEST(UiComboBox, AListFilledAnewShowsNoChoice) {
    UiTestSession s;
    TForm form(nullptr);
    for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
        SCOPED_TRACE(int(style));
        auto* c = new TComboBox(&form);
        c->SetStyle(style);
        auto fill = [c](std::initializer_list<const char*> texts) {
            c->Items().BeginUpdate();
            c->Items().Clear();
            for (const char* t : texts)
                c->Items().Add(t);
            c->Items().EndUpdate();
        };
        fill({"Disable", "Enable"});
        EXPECT_EQ(c->ItemIndex(), -1);
        c->SetItemIndex(1);
        // Item 1 was chosen, yet after the refill with three items the choice is dropped rather
        // than kept at index 1.
        fill({"Off", "On", "Auto"});
        EXPECT_EQ(c->ItemIndex(), -1);
        // An update that only adds keeps the choice.
        c->SetItemIndex(1);
        c->Items().BeginUpdate();
        c->Items().Add("Last");
        c->Items().EndUpdate();
        EXPECT_EQ(c->ItemIndex(), 1);
    }
}

// The right panel takes 100 pixels from the right edge, so its Left is 400 - 100 = 300. The status
// bar sits at the bottom without its Align being set here. The client panel fills the 300 by (300
// - bar height) that remains.
TEST(UiAlign, ClientFillsWhatTopBottomAndRightLeave) {
    UiTestSession s;
    TForm form(nullptr);
    form.SetClientWidth(400);
    form.SetClientHeight(300);
    auto* right = new TPanel(&form);
    right->SetWidth(100);
    right->SetAlign(alRight);
    auto* bar = new TStatusBar(&form);
    auto* client = new TPanel(&form);
    client->SetAlign(alClient);
    EXPECT_EQ(right->Left(), 300);
    EXPECT_EQ(bar->Top() + bar->Height(), 300);
    EXPECT_EQ(client->Width(), 300);
    EXPECT_EQ(client->Height(), 300 - bar->Height());
}

// Writes a picture of a small form when LMR_UI_SCREENSHOT names a file.
TEST(UiScreenshot, SmallFormPicture) {
    const char* out = std::getenv("LMR_UI_SCREENSHOT");
    // Without the variable the test is skipped, so normal runs write no file.
    if (!out) GTEST_SKIP() << "set LMR_UI_SCREENSHOT to a PNG path";
    UiTestSession s;
    TForm form(nullptr);
    form.SetCaption("Home \\ Information");
    form.SetClientWidth(420);
    form.SetClientHeight(300);
    auto* menu = new TMainMenu(&form);
    menu->Items().AddItem("Home")->AddItem("Information");
    menu->Items().AddItem("Tools");
    auto* buttons = new TPanel(&form);
    buttons->SetWidth(116);
    buttons->SetAlign(alRight);
    const char* captions[] = {"Refresh", "Set", "Close"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new TButton(buttons);
        b->SetCaption(captions[i]);
        b->SetBounds(10, 10 + i * 30, 96, 25);
    }
    auto* bar = new TStatusBar(&form);
    bar->SetSimpleText("Get: (QvSNMP++) Ok!. Receive at 03:07:09 PM.");
    auto* pages = new TPageControl(&form);
    pages->SetAlign(alClient);
    auto* page = new TTabSheet(pages);
    page->SetCaption("IEEE 802.11g");
    auto* label = new TLabel(page);
    label->SetCaption("System Name");
    label->SetBounds(10, 14, 80, 17);
    auto* edit = new TEdit(page);
    edit->SetBounds(100, 10, 150, 21);
    edit->SetText("LMR-7300AP");
    auto* grey = new TEdit(page);
    grey->SetBounds(100, 36, 150, 21);
    grey->SetText("v2.10");
    grey->SetReadOnly(true);
    grey->SetColor(clBtnFace);
    auto* combo = new TComboBox(page);
    combo->SetStyle(csDropDownList);
    combo->Items().Add("Reboot");
    combo->SetItemIndex(0);
    combo->SetBounds(100, 62, 150, 21);
    auto* check = new TCheckBox(page);
    check->SetCaption("Enable");
    check->SetBounds(10, 90, 90, 17);
    check->SetChecked(true);
    auto* group = new TRadioGroup(page);
    group->SetCaption("Mode");
    group->SetBounds(100, 88, 150, 60);
    group->Items().Add("AP");
    group->Items().Add("Client");
    group->SetItemIndex(0);
    auto* led = new TShape(page);
    led->SetShape(stCircle);
    led->SetBounds(10, 120, 16, 16);
    led->Brush().SetColor(clLime);
    auto* lv = new TListView(page);
    lv->SetViewStyle(vsReport);
    lv->SetGridLines(true);
    lv->Columns().Add()->SetCaption("Index");
    lv->Columns()[0]->SetWidth(60);
    lv->Columns().Add()->SetCaption("MAC Address");
    lv->Columns()[1]->SetWidth(-2);
    lv->SetBounds(10, 152, 270, 80);
    for (int i = 1; i <= 2; ++i) {
        TListItem* it = lv->Items().Add();
        it->SetCaption(IntToStr(i));
        it->SubItems().Add(i == 1 ? "00C0020A0B0C" : "000000000000");
    }
    lv->SetSelected(lv->Items()[0]);
    form.Show();
    // Pending events are processed so that the form is laid out and painted before the grab.
    Application->ProcessMessages();
    // grab renders the form's widget into a pixmap, and QImage::save picks the format from the
    // path's extension.
    EXPECT_TRUE(form.Widget()->grab().toImage().save(out));
}

// Sorted lists insert case-insensitively, an equal text after the ones
// already there, and the widget shows the same order, also after an update.
template <class Control, class Widget>
void ExpectSortedItems(std::vector<std::string> (*shown)(Widget*)) {
    // Add returns the index each text lands at. "beta" goes to 0, then "Alpha" goes to 0 before
    // it. "alpha" equals "Alpha" without case and goes after it, at 1. "Gamma" goes to 3, and
    // "BETA" goes after "beta" and before "Gamma", at 3.
    UiTestSession s;
    TForm form(nullptr);
    auto* c = new Control(&form);
    c->SetSorted(true);
    std::vector<int> at;
    for (const char* text : {"beta", "Alpha", "alpha", "Gamma", "BETA"})
        at.push_back(c->Items().Add(text));
    EXPECT_EQ(at, (std::vector<int>{0, 0, 1, 3, 3}));
    const std::vector<std::string> order{"Alpha", "alpha", "beta", "BETA", "Gamma"};
    EXPECT_EQ(c->Items().ToVector(), order);
    // The cast relies on the Widget template argument matching the control's real widget type.
    auto* w = static_cast<Widget*>(c->Widget());
    EXPECT_EQ(shown(w), order);
    c->Items().BeginUpdate();
    c->Items().Add("delta");
    c->Items().EndUpdate();
    // An Add inside an update still reaches the widget by EndUpdate, with "delta" sorted between
    // "BETA" and "Gamma".
    EXPECT_EQ(shown(w),
              (std::vector<std::string>{"Alpha", "alpha", "beta", "BETA", "delta", "Gamma"}));
    c->SetSorted(false);
    // With sorting off, Add appends: the six items present put "aardvark" at 6.
    EXPECT_EQ(c->Items().Add("aardvark"), 6);
    // Switching sorting on orders what is there already, in the widget too.
    c->SetSorted(true);
    EXPECT_EQ(c->Items().Strings(0), "aardvark");
    EXPECT_EQ(shown(w).front(), "aardvark");
}

// The same checks run for a combo box and a list box, each reading the rows of its own Qt widget.
TEST(UiLists, SortedComboBoxAndListBoxKeepCaseInsensitiveOrder) {
    ExpectSortedItems<TComboBox, QComboBox>([](QComboBox* q) {
        std::vector<std::string> v;
        for (int i = 0; i < q->count(); ++i)
            v.push_back(q->itemText(i).toStdString());
        return v;
    });
    ExpectSortedItems<TListBox, QListWidget>([](QListWidget* q) {
        std::vector<std::string> v;
        for (int i = 0; i < q->count(); ++i)
            v.push_back(q->item(i)->text().toStdString());
        return v;
    });
}

} // namespace

namespace {

// A caption on the frame, and controls placed in the box are its children on
// screen too, so hiding the box hides them.
TEST(UiGroupBox, CaptionAndChildrenFollowTheBox) {
    UiTestSession s;
    TForm form(nullptr);
    auto* box = new TGroupBox(&form);
    box->SetCaption("Security");
    EXPECT_EQ(box->Caption(), "Security");
    auto* edit = new TEdit(&form);
    // The edit is owned by the form but placed on the box, so the box is its parent on screen.
    edit->SetParent(box);
    EXPECT_EQ(edit->Parent(), box);
    form.Show();
    EXPECT_TRUE(edit->Widget()->isVisible());
    box->SetVisible(false);
    // QWidget::isVisible takes ancestors into account, so hiding the box hides the edit.
    EXPECT_FALSE(edit->Widget()->isVisible());
}

TEST(UiImage, PixelsAndFilesGiveThePictureItsSize) {
    UiTestSession s;
    TForm form(nullptr);
    auto* image = new TImage(&form);
    EXPECT_TRUE(image->Empty());
    // A failed load returns false and leaves the picture empty.
    EXPECT_FALSE(image->LoadFromFile("no-such-picture.png"));
    EXPECT_TRUE(image->Empty());
    // The buffer holds three bytes for each of the 13 by 9 pixels, 351 bytes in all.
    const std::vector<unsigned char> pixels(13 * 9 * 3, 0x80);
    image->SetRGB(13, 9, pixels.data());
    EXPECT_FALSE(image->Empty());
    EXPECT_EQ(image->PictureWidth(), 13);
    EXPECT_EQ(image->PictureHeight(), 9);

    char path[] = "/tmp/lmr-ui-image-XXXXXX.png";
    // mkstemps keeps the last four characters, ".png", so QImage::save can choose the PNG format
    // from the name.
    const int fd = mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    close(fd);
    QImage written(5, 7, QImage::Format_RGB32);
    written.fill(Qt::green);
    ASSERT_TRUE(written.save(path));
    // Loading a file replaces the 13 by 9 picture, and the size becomes the file's 5 by 7.
    EXPECT_TRUE(image->LoadFromFile(path));
    EXPECT_EQ(image->PictureWidth(), 5);
    EXPECT_EQ(image->PictureHeight(), 7);
    std::remove(path);
}

} // namespace
