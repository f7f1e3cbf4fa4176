// Where forms open: centred as their position says, and always inside the
// screen's available area, whatever the window they centre on.
#include "ui/Testing.h"
#include "ui/Ui.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// The primary screen's available area. Every test sets its coordinates as offsets from the area's
// top-left corner and expects the form to lie inside it.
QRect Area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The frame joined with the client area, so the check covers the title bar and borders, as well as
// the client area where a frame is reported smaller.
QRect Placed(TForm& f) {
    return f.Widget()->frameGeometry().united(f.Widget()->geometry());
}

struct PlaceCase {
    const char* name;
    TPosition position;
    int mainLeft, mainTop; // the main window, 200 by 100
    int left, top;         // the form's designed corner
    int width, height;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, TheWholeFormLiesOnTheScreen) {
    const PlaceCase& c = GetParam();
    UiTestSession s;
    const QRect area = Area();
    TForm main(nullptr);
    // Offsets of 10000,10000 put the main window far past the bottom right of the area. Centring
    // on it there would take the form off the screen unless the form is moved back.
    main.SetBounds(area.left() + c.mainLeft, area.top() + c.mainTop, 200, 100);
    // The old main form is put back at the end. The checks use EXPECT, not ASSERT, so the
    // restoring lines run even when a check fails.
    TForm* oldMain = Application->MainForm();
    Application->SetMainForm(&main);
    main.Show();
    TForm form(nullptr);
    form.SetPosition(c.position);
    form.SetBounds(area.left() + c.left, area.top() + c.top, c.width, c.height);
    form.Show();
    const QRect r = Placed(form);
    EXPECT_TRUE(area.contains(r)) << "area (" << area.x() << "," << area.y() << " " << area.width()
                                  << "x" << area.height() << "), form (" << r.x() << "," << r.y()
                                  << " " << r.width() << "x" << r.height() << ")";
    form.Hide();
    main.Hide();
    Application->SetMainForm(oldMain);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Placement,
    ::testing::Values(
        PlaceCase{"MainCentreAtTheTopLeftCorner", poMainFormCenter, 0, 0, 0, 0, 400, 500},
        PlaceCase{"MainCentreAtTheBottomRight", poMainFormCenter, 10000, 10000, 0, 0, 400, 300},
        PlaceCase{"OwnerCentreAtTheTopLeftCorner", poOwnerFormCenter, 0, 0, 0, 0, 300, 300},
        PlaceCase{"DesignedAboveAndLeftOfTheScreen", poDesigned, 0, 0, -300, -200, 300, 200},
        PlaceCase{"ScreenCentre", poScreenCenter, 0, 0, 0, 0, 300, 200}),
    [](const auto& info) { return std::string(info.param.name); });

struct GrowCase {
    const char* name;
    int width, height; // what the client grows to
};

void PrintTo(const GrowCase& c, std::ostream* os) {
    *os << c.name;
}

class Growing : public ::testing::TestWithParam<GrowCase> {};

// Opened where it fits, the window grows (a mode shows more settings): it
// moves so that all of it stays on the screen.
TEST_P(Growing, TheWholeFormStaysOnTheScreen) {
    const GrowCase& c = GetParam();
    UiTestSession s;
    const QRect area = Area();
    TForm form(nullptr);
    form.SetPosition(poDesigned);
    // Near the bottom right corner: the form starts 320 and 260 pixels in from the area's right
    // and bottom, leaving about 20 pixels for the frame. Growing to 500 tall or 600 wide can then
    // only fit by moving up or left.
    form.SetBounds(area.right() - 320, area.bottom() - 260, 300, 240);
    form.Show();
    // Makes sure the form fits before it grows, so a failure points at the growing, not at the
    // opening.
    ASSERT_TRUE(area.contains(Placed(form)));
    form.SetClientWidth(c.width);
    form.SetClientHeight(c.height);
    const QRect r = Placed(form);
    EXPECT_TRUE(area.contains(r)) << "area (" << area.x() << "," << area.y() << " " << area.width()
                                  << "x" << area.height() << "), form (" << r.x() << "," << r.y()
                                  << " " << r.width() << "x" << r.height() << ")";
    form.Hide();
}

INSTANTIATE_TEST_SUITE_P(Forms, Growing,
                         ::testing::Values(GrowCase{"Taller", 300, 500},
                                           GrowCase{"Wider", 600, 240},
                                           GrowCase{"BothWays", 600, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

// A form owned by the application centres on the main window it was opened
// from, not on the screen.
TEST(PlacementOwner, AnApplicationOwnedFormCentresOnTheMainWindow) {
    UiTestSession s;
    const QRect area = Area();
    TForm main(nullptr);
    main.SetBounds(area.left() + 40, area.top() + 60, 300, 200);
    TForm* oldMain = Application->MainForm();
    Application->SetMainForm(&main);
    main.Show();
    TForm form(Application);
    form.SetPosition(poOwnerFormCenter);
    form.SetBounds(0, 0, 100, 80);
    form.Show();
    const QPoint mine = form.Widget()->geometry().center();
    const QPoint theirs = main.Widget()->frameGeometry().center();
    EXPECT_LE(std::abs(mine.x() - theirs.x()), 2);
    EXPECT_LE(std::abs(mine.y() - theirs.y()), 2);
    form.Hide();
    main.Hide();
    Application->SetMainForm(oldMain);
}

} // namespace
