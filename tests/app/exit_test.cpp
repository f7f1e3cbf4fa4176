// The program ends cleanly however it is ended: its display server going
// away under it, or SIGTERM, with the main window up or with the box of a
// refused start up. Clean: it ends by itself, not by a signal, with the
// status the way out gives, and no sanitizer reports anything. It runs on a
// display server of its own (Xvfb), which the test starts and ends.
#include "base/Events.h"
#include "support/Process.h"
#include "support/SilentPort.h"
#include "support/SimFixture.h"
#include "support/TempDir.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"

#include <QTimer>
#include <QtGlobal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The program's full path when it is on PATH, else "".
std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string file = (dir.empty() ? "." : dir) + "/" + name;
        if (access(file.c_str(), X_OK) == 0) return file;
    }
    return "";
}

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A display server of the test's own, on a display number it picks itself.
class Display {
public:
    explicit Display(const std::string& xvfb) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        for (int waited = 0; waited < 15000 && number.find('\n') == std::string::npos;
             waited += 100) {
            if (poll(&p, 1, 100) <= 0) continue;
            char c[16];
            const ssize_t n = read(fds[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, static_cast<size_t>(n));
        }
        close(fds[0]);
        if (number.find('\n') != std::string::npos)
            name_ = ":" + number.substr(0, number.find('\n'));
    }
    ~Display() { End(); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }
    // Ends the server, as a session that closes does.
    void End() {
        if (pid_ > 0) lmrtest::StopProcess(pid_, 5000);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Waits until a window of that name exists on the display (bounded); without
// the X tools, for a fixed while.
bool WaitForWindow(const std::string& display, const std::string& title) {
    const std::string xwininfo = OnPath("xwininfo");
    if (xwininfo.empty()) {
        std::this_thread::sleep_for(5s);
        return true;
    }
    const std::string command = xwininfo + " -root -tree -display " + display + " 2>/dev/null";
    for (int k = 0; k < 300; ++k) {
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
                out.append(buffer, n);
            pclose(p);
        }
        if (out.find("\"" + title + "\"") != std::string::npos) {
            // Mapped and painted a moment later.
            std::this_thread::sleep_for(500ms);
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

enum class Ending { DisplayGoes, Sigterm };
enum class Device { Answers, Silent, None };

struct ExitRow {
    const char* name;
    Device device;      // None: started without parameters
    const char* window; // the window that is up when it ends
    Ending ending;
    int status; // the exit status that way out gives
};

void PrintTo(const ExitRow& row, std::ostream* os) {
    *os << row.name;
}

class ProgramExit : public ::testing::TestWithParam<ExitRow> {};

TEST_P(ProgramExit, EndsCleanly) {
    const ExitRow& row = GetParam();
    const std::string xvfb = OnPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    lmrtest::TempDir dir("exit");
    ASSERT_TRUE(dir.ok());
    for (const char* sub : {"conf", "run", "state", "tmp"})
        dir.mkdir(sub);
    dir.write("registry.ini",
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Velkar5.1\\MibFile]\nPath=" +
                  dir.file("conf") + "/\n");
    lmrtest::SilentPort silent;
    std::vector<std::string> args;
    if (row.device != Device::None) {
        int port = silent.port();
        if (row.device == Device::Answers) {
            lmrtest::SimDevice& dev = lmrtest::SimDevice::shared();
            ASSERT_TRUE(dev.running()) << dev.error();
            port = dev.port();
        }
        ASSERT_NE(port, 0);
        dir.write("conf/127.0.0.1.cfg",
                  "[Program Information]\nAgentPort=" + std::to_string(port) + "\n");
        args = {"/I127.0.0.1", "/Rtarnok"};
    }
    Display display(xvfb);
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";

    const std::string exe = lmrtest::BinaryDir() + "/app/lmr7300ap";
    const std::string log = dir.file("out.log");
    // The display's own libraries (D-Bus, fontconfig) keep a few bytes to
    // the end; they are none of ours.
    const std::string lsan =
        "suppressions=" LMR_SOURCE_DIR "/tests/app/exit_test.supp:print_suppressions=0";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("DISPLAY", display.name().c_str(), 1);
        setenv("LMR_REGISTRY_FILE", dir.file("registry.ini").c_str(), 1);
        setenv("LMR_RUNTIME_DIR", dir.file("run").c_str(), 1);
        setenv("LMR_STATE_DIR", dir.file("state").c_str(), 1);
        setenv("TMPDIR", dir.file("tmp").c_str(), 1);
        setenv("LSAN_OPTIONS", lsan.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    const bool up = WaitForWindow(display.name(), row.window);
    if (row.ending == Ending::DisplayGoes)
        display.End();
    else
        kill(pid, SIGTERM);

    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 60000 && !ended; waited += 50) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(50ms);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    const std::string out = Slurp(log);
    EXPECT_TRUE(up) << "no window \"" << row.window << "\" came up\n" << out;
    ASSERT_TRUE(ended) << "still running a minute after the end\n" << out;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << out;
    EXPECT_EQ(WEXITSTATUS(status), row.status) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
}

// A lost display ends the program with the toolkit's status 1; SIGTERM is
// an ordinary end.
INSTANTIATE_TEST_SUITE_P(
    Endings, ProgramExit,
    ::testing::Values(ExitRow{"DisplayGoesUnderTheMainWindow", Device::Answers,
                              "LMR-7300AP : 127.0.0.1", Ending::DisplayGoes, 1},
                      ExitRow{"DisplayGoesWhileAPollIsOut", Device::Silent,
                              "LMR-7300AP : 127.0.0.1", Ending::DisplayGoes, 1},
                      ExitRow{"DisplayGoesUnderTheRefusalBox", Device::None, "LMR-7300AP",
                              Ending::DisplayGoes, 1},
                      ExitRow{"SigtermWithTheMainWindowUp", Device::Answers,
                              "LMR-7300AP : 127.0.0.1", Ending::Sigterm, 0},
                      ExitRow{"SigtermWhileAPollIsOut", Device::Silent, "LMR-7300AP : 127.0.0.1",
                              Ending::Sigterm, 0},
                      ExitRow{"SigtermWithTheRefusalBoxUp", Device::None, "LMR-7300AP",
                              Ending::Sigterm, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's teardown: the forms opened from the main form go first,
// newest first, and the main form last, while all of it still lives.
TEST(ProgramTeardown, FormsGoBeforeTheMainForm) {
    std::vector<std::string> gone;
    auto* main = new TForm(Application);
    Application->SetMainForm(main);
    auto* first = new TForm(Application);
    auto* second = new TForm(Application);
    // The main form, made first, is not the newest component: it still goes last.
    Application->RemoveComponent(main);
    Application->InsertComponent(main);
    for (auto [form, name] : {std::pair{main, "main"}, {first, "first"}, {second, "second"}})
        form->OnDestroy = [&gone, name = std::string(name)](TObject*) { gone.push_back(name); };
    Application->DestroyForms();
    EXPECT_EQ(gone, (std::vector<std::string>{"second", "first", "main"}));
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

// The endings that come while a modal form shows a box. A lost display: the
// toolkit's exit() is made from inside the box; the forms are freed before
// anything else goes, and the box, which lives in the frame of the call that
// shows it, is not freed with its window. SIGTERM: the box is answered as
// cancelled, the form's loop ends and the program's own teardown runs. Each
// runs in a process of its own.
struct InsideRow {
    const char* name;
    bool lostDisplay;
    int status;
    const char* said; // in this order
};

void PrintTo(const InsideRow& row, std::ostream* os) {
    *os << row.name;
}

class EndingUnderABox : public ::testing::TestWithParam<InsideRow> {};

TEST_P(EndingUnderABox, FreesTheFormsWhileAllTheyUseLives) {
    const InsideRow& row = GetParam();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // What the offscreen toolkit's own libraries keep to the end is none of ours.
    lmrtest::ScopedEnv lsan("LSAN_OPTIONS", "suppressions=" LMR_SOURCE_DIR
                                            "/tests/app/exit_test.supp:print_suppressions=0");
    const bool lost = row.lostDisplay;
    EXPECT_EXIT(
        {
            // Bounded: a loop that the ending does not end fails the test.
            QTimer::singleShot(10000, [] {
                std::fprintf(stderr, "still running 10 s after the end\n");
                std::_Exit(3);
            });
            Application->HandleEndings();
            auto* main = new TForm(Application);
            Application->SetMainForm(main);
            auto* form = new TForm(Application);
            form->OnDestroy = [](TObject*) { std::fprintf(stderr, "form freed\n"); };
            main->OnDestroy = [](TObject*) { std::fprintf(stderr, "main form freed\n"); };
            PostCall([form, lost] {
                PostCall([lost] {
                    if (!lost) {
                        raise(SIGTERM);
                        return;
                    }
                    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
                    std::exit(1);
                });
                const int answer = MessageBox(form, "Question", "Caption", MB_YESNO);
                std::fprintf(stderr, "answered %d\n", answer);
            });
            form->ShowModal();
            std::fprintf(stderr, "modal loop ended\n");
            Application->DestroyForms();
            std::exit(0);
        },
        ::testing::ExitedWithCode(row.status),
        ::testing::AllOf(::testing::HasSubstr(row.said),
                         ::testing::Not(::testing::HasSubstr("Sanitizer")),
                         ::testing::Not(::testing::HasSubstr("runtime error"))));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingUnderABox,
    ::testing::Values(InsideRow{"LostDisplay", true, 1, "form freed\nmain form freed\n"},
                      InsideRow{"Sigterm", false, 0,
                                "answered 7\nmodal loop ended\nform freed\nmain form freed\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
