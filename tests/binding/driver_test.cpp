// The read and write driver against the simulated device: hooks in order,
// success and failure records, table walks in both modes, re-read after a
// write, reports into status bars, panels and memos, exceptions passed on,
// the busy flag coming back to 0 on every path, also when the driver is
// deleted while a reply is due, one done closure for every asynchronous
// operation, and closures that raise reaching the exception display.
#include "binding/QvSNMPRequest2Controls.h"

#include "binding/QvFailureCapture.h"
#include "tests/binding/group_fixture.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <regex>

#include <QTimer>

namespace {

using namespace QvSyntax;
using namespace snmptest;

// Two scalar entries read with one get; a row of nulls and zeros closes each of these arrays.
const QvSNMPVar kSystem[] = {
    {"1.3.6.1.2.1.1.1", "sysDescr", DisplayStr, 2, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {"1.3.6.1.2.1.1.5", "sysName", DisplayStr, 6, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};

// A number the simulated device does not hold: reading it fails with -102, as the tests below
// expect.
const QvSNMPVar kMissing[] = {
    {"1.3.6.1.4.1.32473.11.37.4.77.1", "missing", Integer, 2, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr},
    {nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};

// A column that holds no rows.
const QvSNMPVar kEmptyTable[] = {
    {"", "Index", Integer, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"1.3.6.1.4.1.32473.11.37.4.98.1.1.9", "None", Integer, 2, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr},
    {nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};

// Hooks and result records append here in the order they happen, so a test can compare the whole
// sequence; SetUp clears both.
std::vector<std::string> g_log;
std::vector<QvSNMPError> g_results;
// Copies each record reported through request.ResultCallback and logs its code, so a success shows
// as result 0.
void RecordResult(QvSNMPError* e) {
    g_results.push_back(*e);
    g_log.push_back("result " + std::to_string(e->Code));
}

// Logs every hook; a row may be made to throw or to delete its own driver.
class Recorder : public QvSNMPRequest2Controls {
public:
    explicit Recorder(TWinControl* owner) : QvSNMPRequest2Controls(owner) {
        request.ResultCallback = RecordResult;
    }
    // Shutdown runs here while the object is still a Recorder, so any virtual call it makes still
    // reaches these overrides.
    ~Recorder() override { Shutdown(); }
    void BeforeRead() override { g_log.push_back("BeforeRead"); }
    void BeforeWrite() override { g_log.push_back("BeforeWrite"); }
    void CollectValues() override { g_log.push_back("CollectValues"); }
    void AfterRead() override {
        g_log.push_back("AfterRead");
        // Records busy as seen from inside the hook; a test below expects 0 here, so the group
        // must be idle before AfterRead and AfterWrite run.
        busyInAfter.push_back(busy);
        if (throwAfter) throw Exception("after refused", -517);
    }
    void AfterWrite() override {
        g_log.push_back("AfterWrite");
        busyInAfter.push_back(busy);
        if (throwAfter) throw Exception("after refused", -517);
    }
    void RowReceived() override {
        std::string row = "row";
        for (int i = 0; i < request.vars.Count(); ++i)
            row += " " + *request.vars.Item(i)->Value;
        g_log.push_back(row);
        if (throwOnRow) throw Exception("row refused", -517);
        if (giveUpOnRow) GiveUp(); // a form closing while the row is shown
        if (deleteOnRow) delete this;
    }
    bool giveUpOnRow = false;
    bool throwOnRow = false;
    bool throwAfter = false;
    bool deleteOnRow = false;
    std::vector<int> busyInAfter;
};

class Driver : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any fixture is built.
    static void SetUpTestSuite() { CreateGlobalSessionInTempFolder(); }
    void SetUp() override {
        // A device of its own: writes of one test do not reach the next.
        device = std::make_unique<lmrtest::SimDevice>();
        ASSERT_TRUE(device->start()) << device->error();
        dev = device.get();
        g_log.clear();
        g_results.clear();
        form = new TForm(nullptr);
        // TearDown deletes the driver before its owner form; tests that delete the driver
        // themselves set it to nullptr, so that delete does nothing.
        driver = new Recorder(form);
        Aim(driver->request);
    }
    void TearDown() override {
        delete driver;
        delete form;
        device.reset();
    }
    void Aim(QvSNMPRequest& r) {
        AimAt(r, *dev);
        // One send per request, so a failure shows after a single timeout rather than after
        // repeated sends.
        r.Retries = 0;
        // Without retries, a fresh device under a fully loaded machine can
        // take longer than the usual allowance to answer its first request.
        r.Timeout = 800;
    }
    // Declared first among the members, so it is built before and destroyed after the device and
    // everything else here.
    UiTestSession session;
    std::unique_ptr<lmrtest::SimDevice> device;
    lmrtest::SimDevice* dev = nullptr;
    TForm* form = nullptr;
    Recorder* driver = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(Driver, SynchronousReadOfSingleValues) {
    // Mode 0 makes Read finish the whole exchange before it returns, hooks and result record
    // included, so the log can be checked at once.
    driver->mode = 0;
    driver->request.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    EXPECT_TRUE(driver->Read());
    // One get fills both items, giving a single row with the two values joined.
    EXPECT_EQ(g_log, (Log{"BeforeRead", "row LMR-7300AP Wireless Access Point LMR-7300AP",
                          "AfterRead", "result 0"}));
    ASSERT_EQ(g_results.size(), 1u);
    EXPECT_EQ(g_results[0].Message, "(QvSNMP++) Ok!");
    // A success record carries FailureCount -1; the failure record in the next test carries 1.
    EXPECT_EQ(g_results[0].FailureCount, -1);
    EXPECT_EQ(driver->rowsRead, 1);
    EXPECT_EQ(driver->busy, 0);
}

TEST_F(Driver, FailedSingleGetStillDeliversTheRowButNoSuccessRecord) {
    driver->mode = 0;
    driver->request.vars = QvSNMPVarList(kMissing, SVT_SV, 0);
    EXPECT_FALSE(driver->Read());
    // The order is BeforeRead, the failure record, the row, then AfterRead: the row still comes,
    // and no success record follows.
    ASSERT_EQ(g_log.size(), 4u);
    EXPECT_EQ(g_log[0], "BeforeRead");
    EXPECT_EQ(g_log[1], "result -102"); // the request's own failure record
    EXPECT_EQ(g_log[3], "AfterRead");
    ASSERT_EQ(g_results.size(), 1u);
    EXPECT_EQ(g_results[0].FailureCount, 1);
    EXPECT_EQ(driver->rowsRead, 1);
    EXPECT_EQ(driver->busy, 0);
}

// A failed blocking read raises its own text and code; an outer capture of
// the same request and the form's callback still hear it, and the callback
// is back in place afterwards.
TEST_F(Driver, ReadOrRaiseRaisesTheReportedFailureAndLeavesTheCallbackInPlace) {
    driver->mode = 0;
    driver->request.vars = QvSNMPVarList(kMissing, SVT_SV, 0);
    driver->request.vars.Name = "Missing";
    QvFailureCapture outer(driver->request);
    try {
        // QvReadOrRaise raises with the reported code as its help context, while the outer capture
        // and RecordResult both still receive the failure.
        QvReadOrRaise(*driver);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.HelpContext(), -102);
        EXPECT_FALSE(e.Message().empty());
        EXPECT_EQ(e.Message().find("(QvSNMP++) Missing"), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(outer.Failed());
    EXPECT_EQ(outer.First().Code, -102);
    ASSERT_GE(g_log.size(), 2u);
    EXPECT_EQ(g_log[1], "result -102");
    g_log.clear();
    driver->request.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    // A second, successful read ends with result 0, so the form's callback was put back after the
    // raise.
    QvReadOrRaise(*driver); // no failure: nothing raised
    EXPECT_EQ(g_log.back(), "result 0");
}

TEST_F(Driver, SynchronousTableWalksAndEmptyTables) {
    driver->mode = 0;
    // kDemo as a table list walks its two rows, one RowReceived each, before AfterRead and the
    // success record.
    driver->request.vars = QvSNMPVarList(kDemo, MVT_UMV, 1);
    EXPECT_TRUE(driver->Read());
    EXPECT_EQ(g_log, (Log{"BeforeRead", "row 1 first 192.0.2.10", "row 2 second 192.0.2.11",
                          "AfterRead", "result 0"}));
    g_log.clear();
    driver->request.vars = QvSNMPVarList(kEmptyTable, MVT_UMV, 1);
    EXPECT_TRUE(driver->Read());
    // A column with no rows still runs both hooks and reports success, with rowsRead 0.
    EXPECT_EQ(g_log, (Log{"BeforeRead", "AfterRead", "result 0"}));
    EXPECT_EQ(driver->rowsRead, 0);
}

TEST_F(Driver, SynchronousWriteOfATableRereadsEvenAfterAFailedSet) {
    driver->mode = 0;
    driver->request.vars = QvSNMPVarList(kDemo, MVT_UMV, 1);
    *driver->request.vars.Item(0)->Value = "1";
    *driver->request.vars.Item(1)->Value = "renamed";
    *driver->request.vars.Item(2)->Value = "192.0.2.10";
    // With both flags set, CollectValues runs after BeforeWrite, the set's record follows
    // AfterWrite, and a complete re-read of the table comes last.
    EXPECT_TRUE(driver->Write(true, true, "", nullptr));
    EXPECT_EQ(g_log, (Log{"BeforeWrite", "CollectValues", "AfterWrite", "result 0", "BeforeRead",
                          "row 1 renamed 192.0.2.10", "row 2 second 192.0.2.11", "AfterRead",
                          "result 0"}));

    // Sets on this number of the demo table now fail with genErr, which reaches the log as -105.
    ASSERT_TRUE(dev->fault(SNMPTEST_DEMO ".2.1", "genErr", "set"));
    g_log.clear();
    auto row1 = [&] {
        *driver->request.vars.Item(0)->Value = "1";
        *driver->request.vars.Item(1)->Value = "renamed";
        *driver->request.vars.Item(2)->Value = "192.0.2.10";
    };
    row1();
    // With the second flag false CollectValues is skipped; the re-read still runs after the failed
    // set, and its own success record ends the log.
    EXPECT_FALSE(driver->Write(true, false, "", nullptr));
    ASSERT_GE(g_log.size(), 3u);
    EXPECT_EQ(g_log[0], "BeforeWrite");
    EXPECT_EQ(g_log[1], "result -105");
    EXPECT_EQ(g_log[2], "AfterWrite");
    EXPECT_EQ(g_log[3], "BeforeRead");
    EXPECT_EQ(g_log.back(), "result 0");

    g_log.clear();
    row1(); // the re-read left the walk's end there
    // With the first flag false as well, no re-read follows the failed set.
    EXPECT_FALSE(driver->Write(false, false, "", nullptr));
    EXPECT_EQ(g_log, (Log{"BeforeWrite", "result -105", "AfterWrite"}));
    dev->clearFaults();
}

TEST_F(Driver, WriteSendsOnlyTheListedNumbersWithTheirValues) {
    driver->mode = 0;
    driver->request.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    // After Delete(0), values holds only renamed-ap, the value for the single listed item 1.
    TStringList values{"ignored", "renamed-ap"};
    *driver->request.vars.Item(1)->Value = "before";
    values.Delete(0);
    EXPECT_TRUE(driver->Write(true, false, "1", &values));
    EXPECT_EQ(dev->peek("system.5.0").value_or(""), "renamed-ap");
    // The device took the listed value, while the item's own value was put back after the set.
    EXPECT_EQ(*driver->request.vars.Item(1)->Value, "before"); // restored after the set
}

TEST_F(Driver, AsynchronousWalkEndsWithOneAfterReadAndTheClosure) {
    std::vector<int> done;
    driver->OnReadDone = [&](QvSNMPRequest2Controls* sender, QvSNMPError* e) {
        EXPECT_EQ(sender, driver);
        done.push_back(e->Code);
        g_log.push_back("done");
    };
    driver->request.vars = QvSNMPVarList(kDemo, MVT_UMV, 1);
    // Here Read returns as soon as the request is sent, with busy at 1; WaitIdle then runs the
    // loop until the group is idle.
    EXPECT_TRUE(driver->Read());
    EXPECT_EQ(driver->busy, 1);
    ASSERT_TRUE(WaitIdle(*driver));
    EXPECT_EQ(g_log, (Log{"BeforeRead", "row 1 first 192.0.2.10", "row 2 second 192.0.2.11",
                          "AfterRead", "result 0", "done"}));
    EXPECT_EQ(done, std::vector<int>{0});
}

// A walk given up while a row is handled (its form closes meanwhile) sends
// nothing more: nothing is left outstanding to keep the form open.
TEST_F(Driver, AWalkGivenUpDuringARowSendsNothingMore) {
    driver->request.vars = QvSNMPVarList(kDemo, MVT_UMV, 1);
    driver->giveUpOnRow = true;
    EXPECT_TRUE(driver->Read());
    ASSERT_TRUE(WaitIdle(*driver));
    // Twenty more rounds of messages and engine timer give any further send or reply the chance to
    // show up in the log or in Outstanding.
    for (int k = 0; k < 20; ++k) {
        Application->ProcessMessages();
        g_SnmpEventProcessor.OnTimer();
        Sleep(10);
    }
    EXPECT_EQ(driver->request.Outstanding, 0);
    EXPECT_EQ(driver->busy, 0);
    EXPECT_EQ(g_log, (Log{"BeforeRead", "row 1 first 192.0.2.10"}));
}

TEST_F(Driver, AsynchronousReadWhoseFirstReplyFails) {
    // The device delays answers to system.1.0 gets by 2000 ms, far longer than a Timeout of 20
    // allows, so the first reply fails with -405.
    ASSERT_TRUE(dev->fault("system.1.0", "timeout", "get", 2000));
    driver->request.Timeout = 20;
    std::vector<int> done;
    driver->OnReadDone = [&](QvSNMPRequest2Controls*, QvSNMPError* e) { done.push_back(e->Code); };
    driver->request.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    EXPECT_TRUE(driver->Read());
    ASSERT_TRUE(WaitIdle(*driver));
    EXPECT_EQ(done, std::vector<int>{-405});
    EXPECT_EQ(g_log, Log{"BeforeRead"}); // no row, no AfterRead, no result callback
    dev->clearFaults();
}

TEST_F(Driver, AsynchronousWriteRereadsATable) {
    std::vector<int> writes, reads;
    driver->OnWriteDone = [&](QvSNMPRequest2Controls*, QvSNMPError* e) {
        writes.push_back(e->Code);
    };
    driver->OnReadDone = [&](QvSNMPRequest2Controls*, QvSNMPError* e) { reads.push_back(e->Code); };
    driver->request.vars = QvSNMPVarList(kDemo, MVT_UMV, 1);
    *driver->request.vars.Item(0)->Value = "2";
    *driver->request.vars.Item(1)->Value = "two";
    *driver->request.vars.Item(2)->Value = "192.0.2.11";
    EXPECT_TRUE(driver->Write(true, false, "", nullptr));
    // Two waits: the first ends with the set and OnWriteDone, the second covers the re-read that
    // follows and OnReadDone.
    ASSERT_TRUE(WaitIdle(*driver));
    EXPECT_EQ(writes, std::vector<int>{0});
    ASSERT_TRUE(WaitIdle(*driver)); // the re-read
    EXPECT_EQ(reads, std::vector<int>{0});
    EXPECT_EQ(g_log.back(), "result 0");
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "row 2 two 192.0.2.11"), g_log.end());
}

// A failure while a completion is handled is reported, and the operation
// still ends through its one closure, so that a form waiting for it can
// enable its buttons and close again.
TEST_F(Driver, FailureInACompletionIsReportedThenEndsTheOperationThroughItsClosure) {
    struct Case {
        const char* what;
        bool write, onRow;
        const QvSNMPVar* vars;
        uint8_t kind;
        const char* report;
    } cases[] = {
        {"table row", false, true, kDemo, MVT_UMV, "Get: row refused"},
        {"single row", false, true, kSystem, SVT_SV, "Get: row refused"},
        {"AfterRead", false, false, kSystem, SVT_SV, "Get: after refused"},
        {"AfterWrite", true, false, kSystem, SVT_SV, "Set: after refused"},
    };
    auto* bar = new TStatusBar(form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = std::make_unique<Recorder>(form);
        Aim(d->request);
        d->SetStatusBar(bar);
        d->throwOnRow = c.onRow;
        d->throwAfter = !c.onRow;
        std::vector<QvSNMPError> reads, writes;
        d->OnReadDone = [&](QvSNMPRequest2Controls* sender, QvSNMPError* e) {
            EXPECT_EQ(sender->busy, 0);
            reads.push_back(*e);
        };
        d->OnWriteDone = [&](QvSNMPRequest2Controls* sender, QvSNMPError* e) {
            EXPECT_EQ(sender->busy, 0);
            writes.push_back(*e);
        };
        // Only the demo table is read as a walk; the scalar lists pass 0.
        d->request.vars = QvSNMPVarList(c.vars, c.kind, c.vars == kDemo ? 1 : 0);
        *d->request.vars.Item(1)->Value = "renamed-ap";
        g_log.clear();
        g_results.clear();
        if (c.write)
            d->Write(false, false, "1", nullptr);
        else
            d->Read();
        ASSERT_TRUE(WaitIdle(*d));
        const auto& done = c.write ? writes : reads;
        ASSERT_EQ(done.size(), 1u);
        // The closure gets the raised exception's code and text in place of a result record, busy
        // is already 0 inside it, and the other operation's closure stays silent.
        EXPECT_EQ(done[0].Code, -517);
        EXPECT_EQ(done[0].Message, c.onRow ? "row refused" : "after refused");
        EXPECT_TRUE((c.write ? reads : writes).empty());
        EXPECT_TRUE(g_results.empty()); // no success record for a failed operation
        EXPECT_EQ(d->lastOperation, c.write ? 1 : 0);
        if (c.vars == kDemo) {
            EXPECT_EQ(g_log.back(), "row 1 first 192.0.2.10"); // the walk stopped
        }
        // The status bar line joins the operation prefix, the exception text, a period and the
        // receive time in 12-hour form.
        const std::regex line(std::string(c.report) +
                              R"(\. Receive at \d\d:\d\d:\d\d (AM|PM)\.)");
        EXPECT_TRUE(std::regex_match(bar->SimpleText(), line)) << bar->SimpleText();
    }
}

TEST_F(Driver, TheGroupIsIdleBeforeTheAfterHooksAndClosuresRun) {
    // In mode 0 no closure runs at all and in mode 1 both do, while in both modes busy is 0 inside
    // AfterRead and AfterWrite.
    for (uint8_t mode : {0, 1}) {
        SCOPED_TRACE(int(mode));
        driver->mode = mode;
        driver->busyInAfter.clear();
        std::vector<int> busyInDone;
        auto note = [&](QvSNMPRequest2Controls* sender, QvSNMPError*) {
            busyInDone.push_back(sender->busy);
        };
        driver->OnReadDone = note;
        driver->OnWriteDone = note;
        driver->request.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
        driver->Read();
        ASSERT_TRUE(WaitIdle(*driver));
        *driver->request.vars.Item(1)->Value = "renamed-ap";
        driver->Write(false, false, "1", nullptr);
        ASSERT_TRUE(WaitIdle(*driver));
        EXPECT_EQ(driver->busyInAfter, (std::vector<int>{0, 0}));
        EXPECT_EQ(busyInDone, (mode == 1 ? std::vector<int>{0, 0} : std::vector<int>{}));
    }
}

// A done closure that raises, run from the main loop and from a modal form's
// loop: the exception display gets it once, and the program goes on.
TEST_F(Driver, AClosureThatRaisesReachesTheExceptionDisplayOnce) {
    std::vector<std::string> shown;
    std::function<void()> after; // runs from the loop once the display is done
    Application->OnException = [&](const std::exception& e) {
        shown.push_back(e.what());
        // Posting after defers it until the display handler has returned, so it runs from the loop
        // rather than from inside the handler.
        PostCall([&] {
            if (after) after();
        });
    };
    driver->OnReadDone = [](QvSNMPRequest2Controls*, QvSNMPError*) {
        throw Exception("closure failed", -517);
    };
    driver->request.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    // A bound for the loops, should the completion never come.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { Application->Terminate(); });

    // The main loop.
    int busyAfter = -1;
    auto* mainForm = new TForm(nullptr);
    Application->SetMainForm(mainForm);
    // Terminated is cleared before Run so that an earlier Terminate cannot end the loop at once,
    // and again afterwards before the modal part.
    Application->ResetTerminated();
    after = [&] {
        busyAfter = driver->busy;
        Application->Terminate();
    };
    // The read starts from inside Run, so its closure raises from within the main loop.
    PostCall([&] { driver->Read(); });
    bound.start(20000);
    Application->Run();
    bound.stop();
    Application->SetMainForm(nullptr);
    Application->ResetTerminated();
    delete mainForm;
    // The display saw the closure's exception exactly once, the group was idle by then, and no
    // loop is left running.
    EXPECT_EQ(shown, std::vector<std::string>{"closure failed"});
    EXPECT_EQ(busyAfter, 0);
    EXPECT_EQ(Application->LoopDepth(), 0);

    // A modal form's loop.
    shown.clear();
    busyAfter = -1;
    auto* dialog = new TForm(form);
    after = [&] {
        busyAfter = driver->busy;
        dialog->SetModalResult(mrOk);
    };
    // The read starts once the dialog's own loop is running; after then closes the dialog with
    // mrOk.
    session.NextModal([&](TForm*) { driver->Read(); });
    bound.start(20000);
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    bound.stop();
    EXPECT_EQ(shown, std::vector<std::string>{"closure failed"});
    EXPECT_EQ(busyAfter, 0);
    EXPECT_EQ(Application->LoopDepth(), 0);
    EXPECT_FALSE(dialog->Modal());
    Application->OnException = nullptr;
}

TEST_F(Driver, SynchronousFailuresAreRaisedAgainWithTheirCode) {
    driver->mode = 0;
    // In mode 0 an exception from a hook reaches the caller of Read with its text and code, and
    // busy is back at 0.
    driver->throwOnRow = true;
    driver->request.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    try {
        driver->Read();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "row refused");
        EXPECT_EQ(e.HelpContext(), -517);
    }
    EXPECT_EQ(driver->busy, 0);
    // A host name that cannot be resolved makes Read itself raise with -509 in both modes, and
    // busy still returns to 0.
    driver->request.Device.Address = "no such host name.invalid";
    for (uint8_t mode : {0, 1}) {
        driver->mode = mode;
        try {
            driver->Read();
            ADD_FAILURE() << "no exception in mode " << int(mode);
        } catch (const Exception& e) {
            EXPECT_EQ(e.HelpContext(), -509);
        }
        EXPECT_EQ(driver->busy, 0);
    }
}

TEST_F(Driver, AFailedAsynchronousSendEndsTheOperation) {
    driver->request.Security.Version = 7; // refused by the engine, never sent
    driver->request.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    driver->Read();
    // The send fails at once, yet each operation still ends, so WaitIdle returns true and nothing
    // stays outstanding.
    EXPECT_TRUE(WaitIdle(*driver));
    driver->Write(false, false, "", nullptr);
    EXPECT_TRUE(WaitIdle(*driver));
    EXPECT_EQ(driver->request.Outstanding, 0);
}

TEST_F(Driver, OtherModesOnlyRunTheOpeningHooks) {
    // Mode 2 runs BeforeRead, BeforeWrite and CollectValues but sends nothing, and both calls
    // return true.
    driver->mode = 2;
    driver->request.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    EXPECT_TRUE(driver->Read());
    EXPECT_TRUE(driver->Write(true, true, "", nullptr));
    EXPECT_EQ(g_log, (Log{"BeforeRead", "BeforeWrite", "CollectValues"}));
    EXPECT_EQ(driver->request.Outstanding, 0);
    EXPECT_EQ(driver->busy, 0);
}

TEST_F(Driver, DeletingTheDriverWithAReplyDueRunsNothingOfIt) {
    bool fired = false;
    driver->OnReadDone = [&](QvSNMPRequest2Controls*, QvSNMPError*) { fired = true; };
    driver->request.vars = QvSNMPVarList(kDemo, MVT_UMV, 1);
    driver->Read();
    delete driver; // waits for the reply, delivers nothing
    driver = nullptr;
    // These rounds give the reply that was due the chance to arrive; neither the closure nor any
    // hook may run for it.
    for (int k = 0; k < 20; ++k) {
        Application->ProcessMessages();
        g_SnmpEventProcessor.OnTimer();
    }
    EXPECT_FALSE(fired);
    EXPECT_EQ(g_log, Log{"BeforeRead"});
}

TEST_F(Driver, DeletingTheDriverFromItsCompletions) {
    // A form that closes when its read or write is done deletes its group
    // from inside the closure, or from a row of a walk still going on.
    struct Step {
        const char* what;
        bool write, onRow;
        Log log; // everything the driver did, up to its end
    } steps[] = {
        {"read", false, false,
         {"BeforeRead", "row 1 first 192.0.2.10", "row 2 second 192.0.2.11", "AfterRead",
          "result 0"}},
        {"write", true, false, {"BeforeWrite", "AfterWrite", "result 0"}},
        {"row", false, true, {"BeforeRead", "row 1 first 192.0.2.10"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        auto* d = new Recorder(form);
        Aim(d->request);
        d->request.vars = QvSNMPVarList(kDemo, MVT_UMV, 1);
        int closures = 0;
        auto finish = [&](QvSNMPRequest2Controls* sender, QvSNMPError* e) {
            EXPECT_EQ(e->Code, 0);
            ++closures;
            delete sender;
        };
        d->OnReadDone = finish;
        d->OnWriteDone = finish;
        d->deleteOnRow = step.onRow;
        g_log.clear();
        if (step.write) {
            *d->request.vars.Item(0)->Value = "1";
            *d->request.vars.Item(2)->Value = "192.0.2.10";
            // The write lists item 2 only and, with both flags false, runs no CollectValues and no
            // re-read.
            d->Write(false, false, "2", nullptr);
        } else {
            d->Read();
        }
        // Until the driver is gone, and a little longer: nothing may follow.
        int rounds = 0;
        // rounds starts counting once a closure ran or the log is complete, and 20 further rounds
        // of about 10 ms end the loop; k caps the whole wait at 500 rounds.
        for (int k = 0; k < 500 && rounds < 20; ++k) {
            if (closures > 0 || g_log.size() >= step.log.size()) ++rounds;
            Application->ProcessMessages();
            g_SnmpEventProcessor.OnTimer();
            Sleep(10);
        }
        EXPECT_EQ(g_log, step.log);
        EXPECT_EQ(closures, step.onRow ? 0 : 1); // a row that deletes its driver ends it all
    }
}

TEST_F(Driver, DeletingTheDriverFromItsOwnRow) {
    driver->mode = 0;
    driver->deleteOnRow = true;
    driver->request.vars = QvSNMPVarList(kDemo, MVT_UMV, 1);
    Recorder* d = driver;
    driver = nullptr;
    // In mode 0 the delete happens inside Read itself, which then returns false; driver was
    // cleared so TearDown does not delete it again.
    EXPECT_FALSE(d->Read());
    EXPECT_EQ(g_log.size(), 2u); // the walk stopped with its driver
}

struct ReportCase {
    int lastOperation;
    std::string listName;
    std::string pattern;
};

// Gives each parameter a readable name in gtest's output.
void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << "operation " << c.lastOperation
        << (c.listName.empty() ? " without list name" : " list " + c.listName);
}

class Report : public Driver, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(Report, LineInEveryTarget) {
    const ReportCase& c = GetParam();
    driver->request.vars.Name = c.listName;
    driver->lastOperation = c.lastOperation;
    // Every target gets the same line: Get or Set from lastOperation, the message, Request:LAN
    // when the list has a name, a period, and the receive time in 12-hour form.
    const std::regex line(c.pattern + R"( Receive at \d\d:\d\d:\d\d (AM|PM)\.)");

    auto* bar = new TStatusBar(form);
    driver->SetStatusBar(bar);
    driver->ReportToStatusBar("(SNMP) Variable does not exist!");
    EXPECT_TRUE(std::regex_match(bar->SimpleText(), line)) << bar->SimpleText();
    // The bar ends in simple-panel mode, with the line as its simple text.
    EXPECT_TRUE(bar->SimplePanel());

    bar->Panels().Add();
    TStatusPanel* panel = bar->Panels().Add();
    // Given a panel, the report goes to that panel's text, here the second of two.
    driver->SetStatusBar(panel);
    driver->ReportToStatusBar("(SNMP) Variable does not exist!");
    EXPECT_TRUE(std::regex_match(panel->Text(), line)) << panel->Text();

    auto* memo = new TMemo(form);
    memo->Lines().Add("earlier");
    driver->SetStatusBar2(memo);
    driver->ReportToStatusBar("(SNMP) Variable does not exist!");
    // A memo keeps its earlier lines and gets the report as a new line.
    ASSERT_EQ(memo->Lines().Count(), 2);
    EXPECT_TRUE(std::regex_match(memo->Lines()[1], line)) << memo->Lines()[1];
}

INSTANTIATE_TEST_SUITE_P(
    Templates, Report,
    ::testing::Values(ReportCase{0, "", R"(Get: \(SNMP\) Variable does not exist!\.)"},
                      ReportCase{1, "", R"(Set: \(SNMP\) Variable does not exist!\.)"},
                      ReportCase{0, "LAN",
                                 R"(Get: \(SNMP\) Variable does not exist! Request:LAN\.)"}));

TEST_F(Driver, ResultReportsWithoutATargetUseMessageBoxes) {
    QvSNMPError e;
    e.Code = -405;
    e.Message = "(SNMPClass) SNMP request timed out!";
    // With no target set, the result goes to a message box captioned with the program's file name,
    // and ReportWriteResult marks the last operation as a write.
    driver->ReportWriteResult(&e);
    EXPECT_EQ(driver->lastOperation, 1);
    ASSERT_EQ(session.Boxes().Count(), 1);
    EXPECT_EQ(session.Boxes().Last().text, e.Message);
    EXPECT_EQ(session.Boxes().Last().caption, ExtractFileName(Application->ExeName()));

    // An object that is no report target shows nothing.
    auto* label = new TLabel(form);
    label->SetCaption("unchanged");
    driver->SetStatusBar(label);
    // A label is no report target: its caption stays, no box appears, and ReportReadResult still
    // sets lastOperation to 0.
    driver->ReportReadResult(&e);
    EXPECT_EQ(driver->lastOperation, 0);
    EXPECT_EQ(label->Caption(), "unchanged");
    EXPECT_EQ(session.Boxes().Count(), 1);
}

} // namespace
