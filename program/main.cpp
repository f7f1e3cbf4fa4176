// Program entry: the application object, its title, the forms' openers, the
// main window and the message loop; then the forms go before the toolkit.
#include "app/MainUnit.h"
#include "app/TMainForm.h"
#include "os/Path.h"
#include "os/Runtime.h"
#include "program/Forms.h"
#include "ui/Application.h"

#include <QApplication>
#include <exception>

int main(int argc, char** argv) {
    // Take the parameters before the toolkit removes its own from argv.
    os::SetCommandLine(argc, argv);
    os::EnsureRuntimeDir();
    QApplication app(argc, argv);
    // A signal or a lost display ends the program as a close does.
    Application->HandleEndings();
    try {
        Application->Initialize();
        Application->SetTitle(g_ModelName);
        program::RegisterForms();
        Application->CreateForm(MainForm);
        Application->Run();
    } catch (const std::exception& e) {
        Application->ShowException(e);
    }
    Application->DestroyForms();
    return 0;
}
