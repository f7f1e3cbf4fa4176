#pragma once
// What the Wireless form's display rules and its Apply (WirelessApply) both
// use: access flags, the capability fields as numbers, the access switch of
// a group's variables, combo and text tests, and the plain message box.
#include <string>

#include "app/TMainForm.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "snmp/QvSNMPVar.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

namespace wirelessparts {

constexpr int kRW = QvAccess::ReadWrite;
constexpr int kRO = QvAccess::ReadOnly;
constexpr int kInvalid = QvAccess::Invalid;
inline const char* const kEmptyMac = "000000000000";
inline const char* const kMultiSsidSettings = "Multi-SSID settings";

inline int Cap(TEdit* TMainForm::*field) {
    return MainForm && MainForm->*field ? TMainForm::FieldAsInt(MainForm->*field) : 0;
}

inline void SetAccess(QvSNMPRequest2Edits* g, int i, int access) {
    if (g && i < g->request.vars.Count()) g->request.vars.Item(i)->Access = access;
}

inline void SetAccessRange(QvSNMPRequest2Edits* g, int from, int to, int access) {
    for (int i = from; i <= to; ++i)
        SetAccess(g, i, access);
}

// Selects the item with the text; false (and nothing selected) when none.
inline bool SelectText(TComboBox* c, const std::string& text) {
    const int k = c->Items().IndexOf(text);
    c->SetItemIndex(k);
    return k >= 0;
}

inline bool Contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

inline void Warn(const std::string& text, const char* caption) {
    Application->MessageBox(text, caption, MB_OK);
}

inline bool IsWep(int a) { return a >= 0 && a <= 2; }
inline bool IsPsk(int a) { return a == 3 || a == 5 || a == 7; }
inline bool IsEap(int a) { return a == 4 || a == 6 || a == 8; }

} // namespace wirelessparts
