#pragma once
// Layout faults of a form on screen, as a user would see them: a control
// that lies partly outside its parent (cut off) or on a group box's caption,
// a caption or an edit's text wider than its control, a status bar whose
// text does not read whole at its size, a caption that runs
// into a neighbour, two visible siblings on top of one another, a list whose
// columns need sideways scrolling, a list whose selected row's text does not
// stand out from its highlight, a disabled control drawn like an enabled one,
// and a window that is not wholly on the screen.
#include <string>
#include <vector>

class TForm;

namespace lmrtest {

struct LayoutOptions {
    // The window must lie wholly on the screen's available area.
    bool windowOnScreen = true;
    // The form must be shown already (offscreen is enough): aligned panels
    // only have their sizes then, and a hidden form would show no fault.
    bool mustBeShown = true;
    // An edit's text must fit its box, not scroll inside it.
    bool editTextFits = true;
    // A list's columns must fit its width, not scroll sideways.
    bool listColumnsFit = true;
    // Pixels a control may stand over its parent's edge or a neighbour, or
    // lack for its text.
    int slack = 0;
};

// One text per fault, each starting with the name of the control at fault;
// empty when the form is sound.
std::vector<std::string> LayoutFaults(const TForm& form, const LayoutOptions& options = {});

// The status bars (and their panels) whose text, wrapped at its width,
// does not read whole within the bar: one text per fault, starting with the
// bar's name; empty when every bar's text fits. LayoutFaults includes these.
std::vector<std::string> StatusTextFaults(const TForm& form);
// The same for the form shown as a user sees it (offscreen is enough), with
// a fault for a window that a grown bar took off the screen.
std::vector<std::string> ShownStatusTextFaults(TForm& form);

// The controls a user of a screen reader cannot reach or tell apart: each
// control that takes input or shows a list, a caption or a value must be in
// the window's accessibility tree with a name (its caption, or the label
// beside it) and a role. One text per fault, starting with the control's
// name; empty when every control is named.
std::vector<std::string> AccessibilityFaults(const TForm& form);

} // namespace lmrtest
