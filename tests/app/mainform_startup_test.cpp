// Start-up of the main window: the command line with the per-device file,
// the platform's folders, the refusals (no arguments, a second instance) and
// the start against the simulated device with SNMPv1 and SNMPv3.
#include "tests/app/mainform_fixture.h"
#include "support/SilentPort.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

namespace mainformtest {
namespace {

struct Expect {
    std::string address = "127.0.0.1";
    int port = 161;
    int version = 0;
    std::string readCommunity = "tarnok";
    std::string writeCommunity = "quembel";
    int model = 1, level = 1, auth = 1, priv = 1;
    std::string name, authPass, privPass, contextName, engineId;
    std::string versionText, authText, privText;
    // Compared with f->TargetIP, which is kept apart from g_DefaultDevice.Address even though /I
    // sets both.
    std::string target = "127.0.0.1";
};

// One row of the command-line table: the arguments, the per-device file to write first, and the
// expected result.
struct LineCase {
    const char* what;
    std::vector<std::string> args;
    // "-" means no file is written at all. An empty string means the file is written under the
    // empty address, which is the one looked up while no /I has been seen yet.
    std::string cfgAddress; // the file's device address ("-": no file)
    std::vector<std::string> cfg;
    Expect expect;
};

// Starts from the default Expect and lets the lambda change only the fields a row differs in, so
// each row lists just its differences.
Expect With(std::function<void(Expect&)> f) {
    Expect e;
    f(e);
    return e;
}

class CommandLine : public MainFormTest {};

// Each row parses its own command line against a fresh conf folder and reset globals, then checks
// every global and form field, so an unexpected side effect of any switch shows up.
TEST_F(CommandLine, TableOfParametersAndFiles) {
    const LineCase cases[] = {
        {"address and community, no file",
         {"/I10.0.0.5", "/Rpub"},
         "-",
         {},
         With([](Expect& e) {
             // A plain /I moves both the device address and the target.
             e.address = e.target = "10.0.0.5";
             e.readCommunity = "pub";
         })},
        {"a switch counts only at the start of its parameter",
         {"/I127.0.0.1", "xx/Rabc", "/Wdef/Rghi", "/Rp/I10.0.0.9"},
         "-",
         {},
         With([](Expect& e) {
             e.readCommunity = "p/I10.0.0.9";
             e.writeCommunity = "def/Rghi";
         })},
        {"switches inside v3 secrets change neither address, port nor context",
         {"/I127.0.0.1", "/A/I10.1.1.1/t99", "/Psecret/c/d", "/n/tuser"},
         "127.0.0.1",
         {"Version=3"},
         With([](Expect& e) {
             // The /A, /P and /n values keep their embedded "/I", "/t", "/c" and "/d" as text.
             // Address, port and context stay at their defaults, and the name becomes "/tuser".
             e.version = 3;
             e.versionText = "3";
             e.authPass = "/I10.1.1.1/t99";
             e.privPass = "secret/c/d";
             e.name = "/tuser";
         })},
        {"the file is looked up under the address known so far",
         {"/Rx", "/I127.0.0.1"},
         "",
         {"AgentPort=1234"},
         With([](Expect& e) {
             // /Rx comes before /I, so the file is read under the empty address. Its
             // AgentPort=1234 gives port 1234, while the address still ends at 127.0.0.1.
             e.readCommunity = "x";
             e.port = 1234;
         })},
        {"only /I given: the file is not read",
         {"/I127.0.0.1"},
         "127.0.0.1",
         {"AgentPort=1234", "Version=2"},
         Expect{}},
        {"a port switch without version 3 is ignored",
         {"/I127.0.0.1", "/t1161"},
         "-",
         {},
         Expect{}},
        {"after /v2 a port switch is still ignored",
         {"/I127.0.0.1", "/v2", "/t1161"},
         "-",
         {},
         With([](Expect& e) { e.version = 2; })},
        {"/v3 is no switch",
         {"/I127.0.0.1", "/v3", "/m3"},
         "-",
         {},
         Expect{}},
        {"a version that is no number keeps the default",
         {"/I127.0.0.1", "/v2x"},
         "-",
         {},
         Expect{}},
        {"file values: level 0 kept, empty password kept, protocols plus one",
         {"/I127.0.0.1", "/Rr"},
         "127.0.0.1",
         {"AgentPort=16100", "Version=3", "ContextName=", "ContextEngineID=80001F88",
          "SecurityModel=3", "SecurityLevel=0", "SecurityName=md5user", "AuthProtocol=1",
          "PrivProtocol=0", "AuthPassword=", "PrivPassword=des"},
         With([](Expect& e) {
             // SecurityLevel=0 leaves the level at 1, and the empty AuthPassword leaves it empty.
             // AuthProtocol=1 becomes 2 with the text "2". PrivProtocol=0 becomes 1 and leaves the
             // priv text empty.
             e.readCommunity = "r";
             e.port = 16100;
             e.version = 3;
             e.versionText = "3";
             e.model = 3;
             e.name = "md5user";
             e.engineId = "80001F88";
             e.auth = 2;
             e.authText = "2";
             e.privPass = "des";
         })},
        {"a level of 2 stores 3; version 3 switches count; names are taken as read",
         {"/I127.0.0.1", "/m3", "/l2", "/nshauser", "/Aa1", "/Pp1", "/a2", "/p1", "/cctx",
          "/d8000"},
         "127.0.0.1",
         {"Version=3", "SecurityLevel=2"},
         With([](Expect& e) {
             // The file's SecurityLevel=2 is stored as 3. /a2 and /p1 follow the same plus-one
             // rule and give 3 and 2, with matching texts. /m3, /c and /d are taken once the
             // version is 3.
             e.version = 3;
             e.versionText = "3";
             e.model = 3;
             e.level = 3;
             e.authPass = "a1";
             e.privPass = "p1";
             e.auth = 3;
             e.authText = "3";
             e.priv = 2;
             e.privText = "2";
             e.contextName = "ctx";
             e.engineId = "8000";
         })},
        {"the file read again overrides an earlier switch",
         {"/I127.0.0.1", "/t999", "/Rr"},
         "127.0.0.1",
         {"Version=3", "AgentPort=777"},
         With([](Expect& e) {
             // The port ends at 777 from the file read for /Rr, not at 999 from the earlier /t
             // switch.
             e.readCommunity = "r";
             e.version = 3;
             e.versionText = "3";
             e.port = 777;
         })},
        {"a level switch of 0 and numbers that do not convert keep their values",
         {"/I127.0.0.1", "/l0", "/tabc", "/mx", "/a", "/pq"},
         "127.0.0.1",
         {"Version=3", "AgentPort=12x", "SecurityModel=", "SecurityLevel=two"},
         With([](Expect& e) {
             // None of /l0, /tabc, /mx, an empty /a, /pq, "12x", an empty model or "two" changes a
             // value. Port 161 and model, level, auth and priv 1 survive.
             e.version = 3;
             e.versionText = "3";
         })},
    };
    // The conf folder and all three globals are reset per row, so no row can see the file or the
    // values of the row before it.
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        lmrtest::RemoveTree(dir.file("conf"));
        dir.mkdir("conf");
        if (c.cfgAddress != "-") WriteConfig(c.cfgAddress, c.cfg);
        g_DefaultDevice = QvSNMPDevice{};
        g_DefaultScope = QvSNMPScope{};
        g_DefaultSecurity = QvSNMPSecurity{};
        TMainForm* f = Bare(c.args);
        // Reset after Bare and before parsing, because the expectations assume version 0 at that
        // point.
        g_DefaultSecurity.Version = 0; // as the session set-up leaves it
        // Reading the platform settings must come first: it fixes ConfigFolder, and the per-device
        // file written above has to be found there.
        f->ReadPlatformSettings();
        EXPECT_EQ(f->ConfigFolder(), ConfFolder());
        f->ParseCommandLine();
        const Expect& e = c.expect;
        EXPECT_EQ(f->TargetIP, e.target);
        EXPECT_EQ(g_DefaultDevice.Address, e.address);
        EXPECT_EQ(g_DefaultDevice.Port, e.port);
        EXPECT_EQ(g_DefaultSecurity.Version, e.version);
        EXPECT_EQ(g_DefaultSecurity.ReadCommunity, e.readCommunity);
        EXPECT_EQ(g_DefaultSecurity.WriteCommunity, e.writeCommunity);
        EXPECT_EQ(g_DefaultSecurity.SecurityModel, e.model);
        EXPECT_EQ(g_DefaultSecurity.SecurityLevel, e.level);
        EXPECT_EQ(g_DefaultSecurity.SecurityName, e.name);
        EXPECT_EQ(g_DefaultSecurity.AuthPassword, e.authPass);
        EXPECT_EQ(g_DefaultSecurity.PrivPassword, e.privPass);
        EXPECT_EQ(g_DefaultSecurity.AuthProtocol, e.auth);
        EXPECT_EQ(g_DefaultSecurity.PrivProtocol, e.priv);
        EXPECT_EQ(g_DefaultScope.ContextName, e.contextName);
        EXPECT_EQ(g_DefaultScope.ContextEngineId, e.engineId);
        EXPECT_EQ(f->VersionText, e.versionText);
        EXPECT_EQ(f->AuthProtocolText, e.authText);
        EXPECT_EQ(f->PrivProtocolText, e.privText);
        // The form is taken off forms before it is deleted here, so the next row builds a new one.
        forms.pop_back();
        delete f;
    }
}

// registry.ini stands in for the registry keys that ReadPlatformSettings reads.
TEST_F(CommandLine, PlatformFoldersFromTheRegistry) {
    struct {
        const char* what;
        std::string registry;
        std::string folder;
    } cases[] = {
        {"no keys", "", ""},
        {"the platform's folder",
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Velkar5.1\\ExePath]\nPath=C:\\Velkar\\bin\\\n",
         "C:\\Velkar\\bin\\..\\Conf\\MBF\\"},
        {"the MIB folder replaces it",
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Velkar5.1\\ExePath]\nPath=C:\\V\\\n"
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Velkar5.1\\MibFile]\nPath=D:\\mib\\\n",
         "D:\\mib\\"},
    };
    // With ExePath only, the folder is that path plus "..\Conf\MBF\". A MibFile key replaces it
    // entirely, and with no keys the folder is empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("registry.ini", c.registry);
        TMainForm* f = Bare({"/I127.0.0.1"});
        f->ReadPlatformSettings();
        EXPECT_EQ(f->ConfigFolder(), c.folder);
        forms.pop_back();
        delete f;
    }
}

// "lmr7300a.hlp" is exactly 12 characters, so cutting them leaves the help folder. There the
// "ErrMsg" folder is found.
TEST_F(CommandLine, MessageFilesComeFromTheHelpFolder) {
    // The help path without its last 12 characters is the message folder;
    // folder names are found without case.
    dir.mkdir("help");
    dir.mkdir("help/ErrMsg");
    // Only the first line of snmp.msg becomes template 0. "Set it" is not part of it.
    dir.write("help/ErrMsg/snmp.msg", "Got: [ERROR] Request:[VARLIST] at [TIME]!\nSet it\n");
    WriteRegistry(ConfFolder(), dir.file("help") + "/lmr7300a.hlp");
    TMainForm* f = Bare({"/I127.0.0.1"});
    f->ReadPlatformSettings();
    EXPECT_EQ(g_ReportTemplates[0], "Got: [ERROR] Request:[VARLIST] at [TIME]!");
    QvSNMPError ok;
    ok.Message = "Fine";
    f->StatusPollDone(&ok);
    // "Fine" replaces [ERROR]. The finished text starts "Got: Fine at ", so nothing of "
    // Request:[VARLIST]" is left before " at ".
    EXPECT_EQ(f->LastStatusText.substr(0, 13), "Got: Fine at ");
    // Puts the templates back so later checks see the ones in use before this test.
    g_ReportTemplates.Restore();

    // A help path of fewer than 12 characters: the current folder.
    dir.mkdir("errmsg");
    dir.write("errmsg/snmp.msg", "Here: [ERROR][VARLIST]\n");
    // "short.hlp" has 9 characters, fewer than 12, so the lower-case "errmsg" folder is searched
    // in the current folder.
    WriteRegistry(ConfFolder(), "short.hlp");
    f->ReadPlatformSettings();
    EXPECT_EQ(g_ReportTemplates[0], "Here: [ERROR][VARLIST]");
    g_ReportTemplates.Restore();
}

class Startup : public MainFormTest {};

// Starts that are refused: no parameters, or parameters that name no device
// (switches are case-sensitive, so "/i" is none, and neither is any other
// word; the user is told to give "/I"). Nothing is sent, also not to the port
// the file under the empty address names.
TEST_F(Startup, RefusedStartsTellWhyAndSendNothing) {
    // Shown only when there are no arguments at all. Every other refused line gets
    // kNoAddressMessage.
    const std::string noArguments = "This module is only used in the Velkar or HP-Openview.";
    const struct {
        std::vector<std::string> args;
        std::string text;
    } cases[] = {
        {{}, noArguments},
        {{"/i127.0.0.1", "/Rtarnok"}, TMainForm::kNoAddressMessage},
        {{"--help"}, TMainForm::kNoAddressMessage},
        {{"/Rtarnok"}, TMainForm::kNoAddressMessage},
        {{"/I", "/Rtarnok"}, TMainForm::kNoAddressMessage},
        {{"127.0.0.1"}, TMainForm::kNoAddressMessage},
    };
    // The refusal must tell the user which switch names the address.
    EXPECT_NE(std::string(TMainForm::kNoAddressMessage).find("/I"), std::string::npos);
    // A silent port that counts what it receives. The file under the empty address points at it,
    // so any request sent during a refused start would be counted.
    lmrtest::SilentPort agent;
    ASSERT_TRUE(agent.ok());
    WriteConfig("", {"AgentPort=" + std::to_string(agent.port())});
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        ui.Boxes().Clear();
        // Cleared for each row, so Terminated reflects only that row's start.
        Application->ResetTerminated();
        TMainForm* f = Start(c.args);
        ASSERT_EQ(ui.Boxes().Count(), 1);
        EXPECT_EQ(ui.Boxes().Last().kind, BoxKind::Message);
        EXPECT_EQ(ui.Boxes().Last().text, c.text);
        EXPECT_TRUE(Application->Terminated());
        EXPECT_FALSE(f->LedStatus->Enabled());
        EXPECT_FALSE(f->LedBlink->Enabled());
        EXPECT_FALSE(f->Timer1->Enabled());
        EXPECT_EQ(f->Caption(), "LMR-7300AP");
        EXPECT_EQ(f->StatusRequest, nullptr);
        for (auto* p : f->Probes)
            EXPECT_EQ(p, nullptr);
        // Pumps events with a predicate that never holds, for 200, so that a late send would be
        // counted before the check.
        Pump([] { return false; }, 200);
        EXPECT_EQ(agent.received(), 0);
    }
}

TEST_F(Startup, AnswersFillTheFieldsAndTheIndicators) {
    lmrtest::SimDevice& dev = lmrtest::SimDevice::shared();
    ASSERT_TRUE(dev.running()) << dev.error();
    ConfigForSim(dev);
    TMainForm* f = Start({"/I127.0.0.1", "/Rtarnok"});
    EXPECT_EQ(f->Caption(), "LMR-7300AP : 127.0.0.1");
    EXPECT_EQ(g_DefaultDevice.Port, dev.port());
    // Polls never overlap: a second start while one is out sends nothing.
    ASSERT_NE(f->StatusRequest, nullptr);
    // A second poll start while the first is still out must not add a request, so at most one is
    // outstanding.
    f->LedStatusTimer(nullptr);
    EXPECT_LE(f->StatusRequest->Outstanding, 1);
    ASSERT_TRUE(Settle(f)) << f->LastStatusText;
    // On failure this prints the first box's text.
    EXPECT_EQ(ui.Boxes().Count(), 0) << ui.Boxes().Texts()[0];

    EXPECT_EQ(f->LastStatusText.rfind("Get: ", 0), 0u) << f->LastStatusText;
    EXPECT_NE(f->LastStatusText.find(". Receive at "), std::string::npos);
    EXPECT_EQ(f->LastStatusText.find("[VARLIST]"), std::string::npos);
    EXPECT_EQ(f->LastStatusCode, 0);
    EXPECT_EQ(Color(f->LED_Power), clLime);
    EXPECT_EQ(Color(f->LED_Lan), clLime);
    EXPECT_EQ(Color(f->LED_WLan), clLime);

    // Ifclientinfosupported is expected to keep its own name as its text.
    const std::pair<TEdit*, const char*> fields[] = {
        {f->Ed_FwVer, "v2.31"},
        {f->Ed_Countrycode, "US"},
        {f->ED_Turbomode, "2"},
        {f->APModeSupport, "127"},
        {f->ifMultiSSID_Edit, "1"},
        {f->IPAddressEdit, "192.0.2.1"},
        {f->SubMaskEdit, "255.255.255.0"},
        {f->NewMultiSupport, "1"},
        {f->SyslogSupport, "1"},
        {f->Ed_ClientAddSSID, "1"},
        {f->Ed_KeyTypeSup, "1"},
        {f->Ed_IfCluster, "0"},
        {f->Ed_Green, "0"},
        {f->Ed_DelFunction, "0"},
        {f->Ed_SSIDBroadDisable, "0"},
        {f->Ed_RptModeToSuper, "1"},
        {f->ApmodeStringChangeSupport, "1"},
        {f->repeaterWpasupport, "1"},
        {f->Edt_Rougeapsupport, "1"},
        {f->mssidAndWdssupport, "1"},
        {f->Ed_prioritybySSIDSupported, "1"},
        {f->Ed_DyvlanSupport, "1"},
        {f->Ed_IP1, "192.0.2.100"},
        {f->Ed_IP2, "0.0.0.0"},
        {f->Ed_ipRangeSupported, "1"},
        {f->Ifclientinfosupported, "Ifclientinfosupported"},
    };
    for (const auto& [edit, text] : fields)
        EXPECT_EQ(edit->Text(), text) << edit->Name();
    EXPECT_TRUE(f->ManagerIpProbeOk);
    EXPECT_TRUE(f->IpRangeProbeOk);
    // The MSSID/WDS request is the probe at index 18. The probe at index 19 has mode 0 and the one
    // at index 0 has mode 1.
    EXPECT_EQ(f->MssidWdsRequest, f->Probes[18]);
    EXPECT_EQ(f->Probes[19]->mode, 0);
    EXPECT_EQ(f->Probes[0]->mode, 1);

    // The picture is our own drawing, decoded, with the indicators on it.
    EXPECT_FALSE(f->Image1->Empty());
    // The picture fills the client width, and each 13×9 indicator lies wholly inside the image.
    EXPECT_EQ(f->Image1->PictureWidth(), f->ClientWidth());
    for (TShape* led : {f->LED_Power, f->LED_Lan, f->LED_WLan}) {
        EXPECT_EQ(led->Width(), 13);
        EXPECT_EQ(led->Height(), 9);
        EXPECT_LE(led->Left() + led->Width(), f->Image1->Width());
        EXPECT_LE(led->Top() + led->Height(), f->Image1->Height());
    }
    // Only when LMR_MAINFORM_SCREENSHOT names a file is the window shown and grabbed into it.
    if (const char* shot = std::getenv("LMR_MAINFORM_SCREENSHOT")) {
        f->Show();
        Application->ProcessMessages();
        f->Widget()->grab().save(shot);
    }
}

// With the "old" profile, failed reads must not stop the start. No box appears, and every probe is
// still created.
TEST_F(Startup, OldFirmwareFailedSyncReadsLetTheStartGoOn) {
    lmrtest::SimOptions options;
    options.profile = "old";
    lmrtest::SimDevice dev(options);
    ASSERT_TRUE(dev.start()) << dev.error();
    ConfigForSim(dev);
    TMainForm* f = Start({"/I127.0.0.1", "/Rtarnok"});
    ASSERT_TRUE(Settle(f));
    EXPECT_EQ(ui.Boxes().Count(), 0);
    // The version gets its "v"; a missing object reads as no value (an
    // empty field), which counts 0 like a name.
    EXPECT_EQ(f->Ed_FwVer->Text(), "v2.05");
    EXPECT_FALSE(f->ManagerIpProbeOk);
    EXPECT_FALSE(f->IpRangeProbeOk);
    for (auto* p : f->Probes)
        EXPECT_NE(p, nullptr);
    EXPECT_EQ(f->Ed_IP1->Text(), "");
    EXPECT_EQ(f->Ed_ipRangeSupported->Text(), "");
    // An empty field counts as 0.
    EXPECT_EQ(TMainForm::FieldAsInt(f->Ed_ipRangeSupported), 0);
    // Asynchronous reads too: what the firmware lacks holds no value.
    EXPECT_EQ(f->repeaterWpasupport->Text(), "");
    // This asynchronously read field holds "0", while repeaterWpasupport stays empty.
    EXPECT_EQ(f->NewMultiSupport->Text(), "0");
    EXPECT_EQ(Color(f->LED_Lan), clLime);
}

// A device that does not answer: the first synchronous probe waits its
// time-out, the others are not sent, so the window shows after one time-out.
TEST_F(Startup, SilentDeviceStopsTheSynchronousProbesAfterTheFirstTimeOut) {
    lmrtest::SilentPort silent;
    ASSERT_TRUE(silent.ok());
    WriteConfig("127.0.0.1", {"AgentPort=" + std::to_string(silent.port())});
    TMainForm* f = Start({"/I127.0.0.1", "/Rtarnok"});
    // The probe at index 19 was made and has finished. Every probe from index 20 up was never
    // created, and the message numbers them from 1.
    ASSERT_NE(f->Probes[19], nullptr);
    EXPECT_EQ(f->Probes[19]->busy, 0);
    for (int k = 20; k < TMainForm::ProbeCount; ++k)
        EXPECT_EQ(f->Probes[k], nullptr) << "probe " << k + 1 << " was sent";
    // The fields of the probes not sent keep their first texts; both flags
    // stay false.
    EXPECT_EQ(f->Ed_DyvlanSupport->Text(), "Ed_DyvlanSupport");
    // A field whose probe was never sent keeps its first text, which is its own name.
    EXPECT_EQ(f->Ed_IP1->Text(), "Ed_IP1");
    EXPECT_EQ(f->Ed_ipRangeSupported->Text(), "Ed_ipRangeSupported");
    EXPECT_FALSE(f->ManagerIpProbeOk);
    EXPECT_FALSE(f->IpRangeProbeOk);
    // The re-read timer copes with the probes that were never made.
    f->Timer1->Fire();
    EXPECT_EQ(ui.Boxes().Count(), 0);
}

TEST_F(Startup, SecondInstanceForTheSameDeviceIsRefused) {
    lmrtest::SimDevice& dev = lmrtest::SimDevice::shared();
    ASSERT_TRUE(dev.running()) << dev.error();
    ConfigForSim(dev);
    TMainForm* first = Start({"/I127.0.0.1", "/Rtarnok"});
    ASSERT_TRUE(Settle(first));
    ASSERT_EQ(ui.Boxes().Count(), 0);

    // The second start for the same device gets one OK-only "Warning" box, ends the application,
    // and creates no poll, timers or probes.
    TMainForm* second = Start({"/I127.0.0.1", "/Rtarnok"});
    ASSERT_EQ(ui.Boxes().Count(), 1);
    EXPECT_EQ(ui.Boxes().Last().text, "Another LMR7300AP module is running!");
    EXPECT_EQ(ui.Boxes().Last().caption, "Warning");
    EXPECT_EQ(ui.Boxes().Last().buttons, mbOK);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(second->LedStatus->Enabled());
    EXPECT_FALSE(second->Timer1->Enabled());
    EXPECT_EQ(second->StatusRequest, nullptr);
    EXPECT_EQ(second->Probes[0], nullptr);
    // The first window is untouched.
    EXPECT_TRUE(first->LedStatus->Enabled() || first->StatusRequest->Outstanding > 0);

    // Once the first is gone the name is free again.
    Application->ResetTerminated();
    // Taken off forms before deletion. Deleting the first window frees the device for the third
    // start.
    forms.erase(forms.begin());
    delete first;
    TMainForm* third = Start({"/I127.0.0.1", "/Rtarnok"});
    // Still one box: the warning from the second start, since the boxes were not cleared after it.
    EXPECT_EQ(ui.Boxes().Count(), 1);
    EXPECT_NE(third->StatusRequest, nullptr);
    EXPECT_TRUE(Settle(third));
}

// SNMPv3 from the per-device file: the security model must be USM (3).
class V3Startup : public MainFormTest {
protected:
    // These lines name no security model, so USM (3) must come from the /m3 switch.
    std::vector<std::string> V3Lines() {
        return {"Version=3", "SecurityName=md5user", "SecurityLevel=1", "AuthProtocol=1",
                "AuthPassword=md5authpass"};
    }
};

TEST_F(V3Startup, WithUsmTheDeviceIsRead) {
    lmrtest::SimDevice& dev = lmrtest::SimDevice::shared();
    ASSERT_TRUE(dev.running()) << dev.error();
    ConfigForSim(dev, V3Lines());
    TMainForm* f = Start({"/I127.0.0.1", "/m3"});
    ASSERT_TRUE(Settle(f)) << f->LastStatusText;
    EXPECT_EQ(g_DefaultSecurity.Version, 3);
    EXPECT_EQ(g_DefaultSecurity.SecurityModel, 3);
    EXPECT_EQ(ui.Boxes().Count(), 0);
    EXPECT_EQ(f->LastStatusCode, 0) << f->LastStatusText;
    EXPECT_EQ(f->Ed_FwVer->Text(), "v2.31");
    EXPECT_TRUE(f->IpRangeProbeOk);
    EXPECT_EQ(Color(f->LED_Lan), clLime);
}

TEST_F(V3Startup, WithoutUsmTheUserIsToldOnce) {
    lmrtest::SimDevice& dev = lmrtest::SimDevice::shared();
    ASSERT_TRUE(dev.running()) << dev.error();
    ConfigForSim(dev, V3Lines());
    // Without /m3 the model stays at its default of 1, which is not USM.
    TMainForm* f = Start({"/I127.0.0.1", "/Rtarnok"});
    ASSERT_TRUE(Settle(f));
    // Three rounds of poll and re-read, each pumped until idle, but the message box must appear
    // only once.
    for (int tick = 0; tick < 3; ++tick) {
        f->LedStatus->Fire();
        f->Timer1->Fire();
        ASSERT_TRUE(Pump([&] { return f->LedStatus->Enabled() && ProbesIdle(f); }));
    }
    EXPECT_EQ(f->LastStatusText, "(SNMPv3) Unsupported Security Model!");
    ASSERT_EQ(ui.Boxes().Count(), 1);
    EXPECT_EQ(ui.Boxes().Last().text, "(SNMPv3) Unsupported Security Model!");
    // Captioned with the application's title, not the executable's name.
    EXPECT_EQ(ui.Boxes().Last().caption, "LMR-7300AP");
    EXPECT_EQ(Color(f->LED_Lan), clBlack);
    EXPECT_FALSE(f->IpRangeProbeOk);
    // The version read fails and the prefix alone remains.
    EXPECT_EQ(f->Ed_FwVer->Text(), "v");
}

} // namespace
} // namespace mainformtest
