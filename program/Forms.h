#pragma once
// The one list of the program's feature forms: each form's class name (what
// TMainForm::OpenFeatureForm takes), the menu command that opens it and the
// function that registers its opener with the main window. The program entry
// registers them all; tests walk the same list.
#include <string>
#include <vector>

namespace program {

struct FormEntry {
    const char* name;         // the form's class name, e.g. "TFM_Performace"
    const char* menu;         // the command as the user reads it, e.g. "Advanced > Performance"
    const char* menuItem;     // the main window's menu item of that command, e.g. "adPerformance1"
    void (*registerOpener)(); // registers the form's opener with the main window
};

// Every feature form, in the order of the main window's menus.
const std::vector<FormEntry>& Forms();

// The named form's entry; nullptr for a name not in the list.
const FormEntry* FindForm(const std::string& name);

// Registers every form's opener with the main window.
void RegisterForms();

} // namespace program
