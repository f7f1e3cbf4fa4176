// Tools \ System against the simulated device: a restart sends Restart
// "True" with FactoryDefault "False" whatever the device reported (alone
// when FactoryDefault was not read), a restore sends both "True" and the
// device comes back with its factory values; the waiting dialog follows
// only a write that went through.
#include "forms/admin/TFM_Sytem.h"

#include "binding/QvSNMPRequest2Edits.h"
#include "tests/forms/admin/admin_fixture.h"

#include <memory>

namespace {

using admintest::AdminFormTest;

class SystemForm : public AdminFormTest {
protected:
    TFM_Sytem* Open() {
        form.reset(NewForm<TFM_Sytem>(Application));
        EXPECT_TRUE(snmptest::WaitIdle(*form->Request));
        return form.get();
    }
    void TearDown() override {
        form.reset();
        AdminFormTest::TearDown();
    }
    // Runs the write to its end and lets the device come back.
    void Finish() {
        EXPECT_TRUE(snmptest::WaitIdle(*form->Request));
        Application->ProcessMessages();
        EXPECT_TRUE(dev->waitUntilAnswering());
    }
    std::unique_ptr<TFM_Sytem> form;
};

TEST_F(SystemForm, ReadsBothChoices) {
    TFM_Sytem* f = Open();
    EXPECT_EQ(f->Caption(), "Tools \\ System");
    EXPECT_EQ(f->CB_Restore->Text(), "False");
    EXPECT_EQ(f->CB_Restart->Items().Count(), 2);
    EXPECT_EQ(f->CB_Restart->Items().Strings(0), "True");
    EXPECT_TRUE(SetLog().empty());
    Grab(f, "system.png");
}

// Whatever the device reported for the factory reset, a restart says False;
// a FactoryDefault that was not read (the device lacks it, or its read
// failed) is never written: the restart goes out alone and goes through.
TEST_F(SystemForm, RestartSendsFalseForTheFactoryResetOrGoesAlone) {
    struct {
        const char* name;
        const char* reported; // null: FactoryDefault is not read
        const char* fault; // on FactoryDefault's get (and so its set)
        bool keepFault;    // still there when the restart goes out
        std::vector<std::string> sent;
    } cases[] = {
        {"reports False", "2", nullptr, false, {"3.2.1.0", "3.2.2.0"}},
        {"reports True", "1", nullptr, false, {"3.2.1.0", "3.2.2.0"}},
        {"device lacks it", nullptr, "noSuchName", true, {"3.2.1.0"}},
        {"read times out", nullptr, "timeout", false, {"3.2.1.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dev->reset());
        ASSERT_TRUE(dev->poke("qvEnterprise.11.37.4.3.1.1.0", "changed"));
        if (c.reported) {
            ASSERT_TRUE(dev->poke("qvEnterprise.11.37.4.3.2.2.0", c.reported));
        }
        if (c.fault) {
            ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.3.2.2.0", c.fault, "get", 4000));
        }
        waits.clear();
        TFM_Sytem* f = Open();
        Application->ProcessMessages();
        EXPECT_EQ(f->Request->ReadSucceeded(), c.fault == nullptr);
        if (!c.keepFault) {
            dev->clearFaults();
            ASSERT_TRUE(dev->waitUntilAnswering());
        }
        ui.Boxes().Clear();
        dev->takeSetLog();
        ui.Boxes().Answer(mrOk);
        f->Button1->Click();
        Finish();
        dev->clearFaults();
        ASSERT_EQ(ui.Boxes().Count(), 1);
        EXPECT_EQ(ui.Boxes().Last().text, "Device will reboot, continue?");
        EXPECT_EQ(ui.Boxes().Last().caption, "Warning");
        ui.Boxes().Clear();
        EXPECT_EQ(SetLog(), c.sent);
        EXPECT_NE(Status(f->StatusBar), "Setting Error!");
        ASSERT_EQ(waits.size(), 1u);
        EXPECT_EQ(waits[0].caption, "System is rebooting, please waiting.....");
        EXPECT_EQ(waits[0].label3, "The device is restarting.");
        EXPECT_EQ(waits[0].rebootFlag, 0);
        // Restarted, not reset: the changed name is still there.
        EXPECT_EQ(dev->peek("qvEnterprise.11.37.4.3.1.1.0"), "changed");
        if (!c.fault) {
            EXPECT_EQ(dev->peek("qvEnterprise.11.37.4.3.2.2.0"), "2");
        }
        form.reset();
    }
}

TEST_F(SystemForm, RestoreResetsTheDeviceToItsFactoryValues) {
    ASSERT_TRUE(dev->poke("qvEnterprise.11.37.4.3.1.1.0", "changed"));
    ASSERT_TRUE(dev->poke("qvEnterprise.11.37.4.3.4.2.0", "5"));
    TFM_Sytem* f = Open();
    ui.Boxes().Answer(mrOk);
    f->Button2->Click();
    EXPECT_EQ(f->CB_Restart->Text(), "True");
    EXPECT_EQ(f->CB_Restore->Text(), "True");
    Finish();
    EXPECT_EQ(SetLog(), (std::vector<std::string>{"3.2.1.0", "3.2.2.0"}));
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].caption, "System is rebooting, please waiting.....!");
    EXPECT_EQ(waits[0].label3, "The system IP will be 192.168.0.50 !");
    EXPECT_EQ(waits[0].rebootFlag, 0);
    EXPECT_EQ(dev->peek("qvEnterprise.11.37.4.3.1.1.0"), "admin");
    EXPECT_EQ(dev->peek("qvEnterprise.11.37.4.3.4.2.0"), "2");
    EXPECT_EQ(dev->peek("qvEnterprise.11.37.4.3.2.2.0"), "2");
}

TEST_F(SystemForm, CancelWritesNothing) {
    for (TButton* TFM_Sytem::*button : {&TFM_Sytem::Button1, &TFM_Sytem::Button2}) {
        TFM_Sytem* f = Open();
        ui.Boxes().Answer(mrCancel);
        (f->*button)->Click();
        EXPECT_TRUE(snmptest::WaitIdle(*f->Request));
        EXPECT_TRUE(SetLog().empty());
        EXPECT_TRUE(waits.empty());
        EXPECT_EQ(ui.Boxes().Count(), 1);
        ui.Boxes().Clear();
    }
}

// A refused write is reported, and no dialog claims the device restarts.
TEST_F(SystemForm, FailedWriteShowsNoWaitingDialog) {
    TFM_Sytem* f = Open();
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.3.2.1.0", "genErr", "set"));
    ui.Boxes().Answer(mrOk);
    f->Button1->Click();
    EXPECT_TRUE(snmptest::WaitIdle(*f->Request));
    Application->ProcessMessages();
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(Status(f->StatusBar), "Setting Error!");
    EXPECT_EQ(ui.Boxes().Count(), 2); // the question, then the failure
    EXPECT_EQ(dev->control("state"), "ok running");
}

// A restart that went well replaces a failure told before it.
TEST_F(SystemForm, ARestartThatWentWellIsTheLatestWord) {
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.3.2.2.0", "timeout", "get", 4000));
    TFM_Sytem* f = Open();
    Application->ProcessMessages();
    ASSERT_TRUE(f->Request->ReadFailed());
    ASSERT_FALSE(Status(f->StatusBar).empty());
    dev->clearFaults();
    ASSERT_TRUE(dev->waitUntilAnswering());
    ui.Boxes().Answer(mrOk);
    f->Button1->Click();
    Finish();
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(Status(f->StatusBar), "Setting Success!");
}

// A failed read at opening is told in the status bar; a read still out
// when a command is given refuses it with a message and breaks nothing: once
// the device answers, the restart goes out.
TEST_F(SystemForm, AFailedOrSlowReadIsToldAndTheCommandsStillGoOut) {
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.3.2.1.0", "noSuchName", "get"));
    TFM_Sytem* f = Open();
    Application->ProcessMessages();
    ASSERT_TRUE(f->Request->ReadFailed());
    EXPECT_FALSE(f->Request->LastReadFailure().Message.empty());
    EXPECT_EQ(Status(f->StatusBar), f->Request->LastReadFailure().Message);
    dev->clearFaults();
    form.reset();

    // The device holds its answer back longer than a command waits.
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.3.2", "timeout", "get", 5000));
    form.reset(NewForm<TFM_Sytem>(Application));
    f = form.get();
    ASSERT_TRUE(f->Request->busy);
    f->Button1->Click();
    EXPECT_EQ(Status(f->StatusBar),
              "The settings are still being read from the device. Please try again.");
    EXPECT_EQ(ui.Boxes().Count(), 0);
    dev->clearFaults();
    ASSERT_TRUE(dev->waitUntilAnswering());
    EXPECT_TRUE(snmptest::WaitIdle(*f->Request));
    Application->ProcessMessages();
    EXPECT_TRUE(SetLog().empty());
    ui.Boxes().Answer(mrOk);
    f->Button1->Click();
    Finish();
    EXPECT_EQ(SetLog(), (std::vector<std::string>{"3.2.1.0", "3.2.2.0"}));
    ASSERT_EQ(waits.size(), 1u);
}

} // namespace
