/*
 * Shows and writes the device's AP grouping settings: load balancing, a user limit, link
 * integration and a read-only Ethernet link status, each bound by index to a variable of one
 * request group. A second group reads the operating mode into a hidden combo, and only that
 * combo's first entry enables the grouping combos. FormCreate builds both groups and reads them
 * through ReadAll, which Refresh repeats, and UpdateControls then decides what is editable. Apply
 * sends the settings through writes_, and only a successful write leads on to the waiting dialog.
 */
#include "forms/wireless/TFM_Group.h"

#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "binding/QvEditConstraint.h"
#include "binding/QvFailureCapture.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "mib/GroupVars.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Graphics.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <exception>

namespace {

// Index of the user limit in the settings group, matching AssociateEdits(1, ...) in FormCreate;
// Apply takes it out of the write while the limit is not editable.
constexpr int kUserLimitVar = 1;

// A user limit as typed: digits only, 0 to 64.
bool ValidUserLimit(const std::string& text) {
    // At most nine digits keep std::stol within the range of a 32-bit long before the bound is
    // tested. Examples: "64" passes, "65" fails on the bound, "6a" fails on the digit test, and an
    // empty text fails at once.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::stol(text) <= 64;
}

} // namespace

void TFM_Group::RegisterOpener() { TMainForm::RegisterModalForm<TFM_Group>("TFM_Group"); }

TFM_Group::TFM_Group(TComponent* owner) : TForm(owner) {
    SetFrame({.name = "FM_Group", .caption = "Advanced \\ Grouping", .clientWidth = 400,
              .clientHeight = 230});

    La_Heading = NewControl<TLabel>(this, this, "La_Heading", 16, 12, 330, 16,
                                    "AP Grouping Settings:(For AP Mode Only)");
    NewLabel(this, this, "Load Balance", 24, 44);
    CB_LoadB = NewControl<TComboBox>(this, this, "CB_LoadB", 190, 40, 186, 22);
    CB_LoadB->SetStyle(csDropDownList);
    NewLabel(this, this, "User Limit (0-64)", 24, 74);
    Ed_UsrL = NewControl<TEdit>(this, this, "Ed_UsrL", 190, 70, 186, 21);
    NewLabel(this, this, "Link Integrate", 24, 104);
    CB_LinkInt = NewControl<TComboBox>(this, this, "CB_LinkInt", 190, 100, 186, 22);
    CB_LinkInt->SetStyle(csDropDownList);
    NewLabel(this, this, "Ethernet Link Status", 24, 134);
    Ed_EthLS = NewControl<TEdit>(this, this, "Ed_EthLS", 190, 130, 186, 21);
    Ed_EthLS->SetReadOnly(true);
    Ed_EthLS->SetColor(clBtnFace);
    CB_APMode = NewControl<TComboBox>(this, this, "CB_APMode", 0, 0, 10, 10);
    CB_APMode->Hide();

    Bt_Apply = NewControl<TButton>(this, this, "Bt_Apply", 24, 168, 90, 25, "Apply");
    Bt_Refresh = NewControl<TButton>(this, this, "Bt_Refresh", 155, 168, 90, 25, "Refresh");
    Bt_Cancel = NewControl<TButton>(this, this, "Bt_Cancel", 286, 168, 90, 25, "Cancel");
    Bt_Apply->OnClick = [this](TObject* s) { Bt_ApplyClick(s); };
    Bt_Refresh->OnClick = [this](TObject* s) { Bt_RefreshClick(s); };
    Bt_Cancel->OnClick = [this](TObject* s) { Bt_CancelClick(s); };
    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetSimplePanel(true);
    StatusBar->SetAlign(alBottom);

    // Set before the binding takes the combo over: it chains behind.
    CB_LoadB->OnChange = [this](TObject* s) { CB_LoadBChange(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFM_Group::~TFM_Group() {
    SettingsRequest.reset();
    ApModeRequest.reset();
}

void TFM_Group::FormCreate(TObject*) {
    SettingsRequest = std::make_unique<QvSNMPRequest2Edits>(this);
    SettingsRequest->request.vars = QvSNMPVarList(mib::groupSettingsTable, SVT_SV, 0);
    SettingsRequest->request.vars.Name = "Grouping";
    SettingsRequest->caption = "AP Grouping Settings";
    SettingsRequest->mode = 0;
    // The bound indices follow the settings table: 0 load balance, 1 user limit, 2 link
    // integration and 3 the Ethernet link status, which is shown but not editable.
    SettingsRequest->AssociateComboBox(0, CB_LoadB);
    SettingsRequest->AssociateEdits(1, "%u", Ed_UsrL);
    SettingsRequest->AssociateComboBox(2, CB_LinkInt);
    SettingsRequest->AssociateEdits(3, "%s", Ed_EthLS);
    SettingsRequest->SetStatusBar(StatusBar);

    ApModeRequest = std::make_unique<QvSNMPRequest2Edits>(this);
    ApModeRequest->request.vars = QvSNMPVarList(mib::groupApModeTable, MVT_SV, 0);
    ApModeRequest->request.vars.Name = "AP Mode";
    // The mode names offered depend on the main form's ApmodeStringChangeSupport field reading 1;
    // with no main form, nullptr is passed in its place.
    ApModeRequest->request.vars.Item(0)->OptionList =
        TMainForm::FieldAsInt(MainForm ? MainForm->ApmodeStringChangeSupport : nullptr) == 1
            ? &mib::groupApModeNewNamesList
            : &mib::groupApModeOldNamesList;
    ApModeRequest->mode = 0;
    ApModeRequest->AssociateComboBox(0, CB_APMode);
    // Both groups exist even when a read fails, so that Refresh can try again.
    ReadAll();
    // Two characters hold any limit up to 64; ValidUserLimit still checks the value itself.
    Ed_UsrL->SetMaxLength(2);
    UpdateControls();
}

void TFM_Group::UpdateControls() {
    // Only the first entry of the hidden mode combo enables grouping; an unread mode (index -1)
    // greys the combos like any other mode.
    const bool apMode = CB_APMode->ItemIndex() == 0;
    // Settings the device did not give stay greyed whatever the mode.
    const bool read = SettingsRequest && !SettingsRequest->ReadFailed();
    for (TComboBox* c : {CB_LoadB, CB_LinkInt}) {
        c->SetEnabled(apMode && read);
        c->SetColor(apMode ? clWindow : clBtnFace);
    }
    // The limit is editable only with the second load-balance entry; any other index, such as -1
    // when nothing was read, leaves the edit as it was.
    if (CB_LoadB->ItemIndex() == 1) {
        Ed_UsrL->SetReadOnly(false);
        Ed_UsrL->SetColor(clWindow);
    } else if (CB_LoadB->ItemIndex() == 0) {
        Ed_UsrL->SetReadOnly(true);
        Ed_UsrL->SetColor(clBtnFace);
    }
    // Without the settings there is nothing to apply: Refresh reads them again.
    Bt_Apply->SetEnabled(read && SettingsRequest->ReadSucceeded());
}

void TFM_Group::CB_LoadBChange(TObject*) { UpdateControls(); }

void TFM_Group::Bt_ApplyClick(TObject*) {
    // A click while a write runs is ignored, as is a click before FormCreate built the group.
    if (writes_.Running() || !SettingsRequest) return;
    if (!SettingsRequest->ReadSucceeded()) {
        StatusBar->SetSimpleText(QvWriteSequence::kNothingReadText);
        return;
    }
    // A limit the user cannot change (load balancing off) is the device's:
    // it is neither checked nor sent.
    const bool limitEditable = !Ed_UsrL->ReadOnly() && Ed_UsrL->Enabled();
    // An empty limit counts as 0, so it passes the check and is written as 0.
    if (limitEditable && Ed_UsrL->Text().empty()) Ed_UsrL->SetText("0");
    if (limitEditable && !ValidUserLimit(Ed_UsrL->Text())) {
        MessageBox(this, "Please input a number between 0 and 64.", "Error",
                   MB_OK | MB_ICONERROR);
        Ed_UsrL->Clear();
        return;
    }
    QvSNMPVar* limit = SettingsRequest->request.vars.Item(kUserLimitVar);
    // Marking the variable Invalid leaves it out of this write; the callback sets it back to
    // ReadWrite.
    limit->Access = limitEditable ? QvAccess::ReadWrite : QvAccess::Invalid;
    writes_.Add(SettingsRequest.get(), true);
    writes_.Start([this](bool ok, const QvSNMPError&) {
        // Read again with the next Refresh whatever this write did.
        SettingsRequest->request.vars.Item(kUserLimitVar)->Access = QvAccess::ReadWrite;
        if (!ok) {
            StatusBar->SetSimpleText("Setting Error!");
            return;
        }
        StatusBar->SetSimpleText("Setting OK!");
        // Only a successful write reaches the waiting dialog, configured through the lambda with 5
        // reboot delay ticks; a failure stays on the form with its status text.
        TFM_Waiting::Run([](TFM_Waiting& w) { w.RebootDelayTicks = 5; });
    });
}

void TFM_Group::ReadAll() {
    // Each group is read even when the other failed. The settings report to
    // the status bar; the operating mode has none, so its failure is a box.
    std::string failure;
    try {
        // QvReadOrRaise reports a failed read as an exception; its text is kept so that the mode
        // read below still runs.
        QvReadOrRaise(*SettingsRequest);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // An earlier failure's text goes once the settings read again.
    StatusBar->SetSimpleText(failure);
    try {
        QvReadOrRaise(*ApModeRequest);
    } catch (const std::exception& e) {
        QvShowOwnedMessage(this, e.what());
    }
}

void TFM_Group::Bt_RefreshClick(TObject*) {
    if (writes_.Running()) return;
    // Reads both groups again, then UpdateControls enables or greys the fields according to what
    // was read.
    ReadAll();
    UpdateControls();
}

void TFM_Group::Bt_CancelClick(TObject*) { Close(); }
