#include "widgets/base/Application.h"

#include "runtime/Unhandled.h"
#include "widgets/base/DatabaseWaitWindow.h"
#include "widgets/base/MenuItem.h"
#include "widgets/base/StandardDialogs.h"
#include "widgets/base/Window.h"

#include <QDebug>
#include <QMenu>
#include <QThread>
#include <QTimer>

namespace {
QPointer<Application>& Registered() {
    static QPointer<Application> a;
    return a;
}
} // namespace

Application::Application() = default;

Application::~Application() {
    if (Registered() == this) {
        Registered() = nullptr;
    }
}

Application* Application::Instance() {
    return Registered().data();
}

void Application::Register() {
    Registered() = this;
    Runtime::SetUnhandledExceptionHandler([](std::exception_ptr e) {
        Application* app = Instance();
        return app ? app->UnhandledException(e) : false;
    });
    if (qApp) {
        connect(qApp, &QApplication::focusChanged, this, [this] { InvalidateMenus(); });
    }
}

void Application::SetMenuBar(MenuBar* bar) {
    menuBar_ = bar;
    if (!bar) {
        return;
    }
    for (MenuItem* item : bar->AllItems()) {
        ConnectItem(item);
    }
    for (int i = 0; i < bar->Count(); ++i) {
        MenuItem* top = bar->Item(i);
        if (QMenu* menu = top->Menu()) {
            connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenus(); });
        }
    }
    InvalidateMenus();
}

void Application::ConnectItem(MenuItem* item) {
    connect(item, &MenuItem::Triggered, this, &Application::OnTriggered, Qt::UniqueConnection);
}

void Application::AddMenuHandler(const QString& name, MenuHandlerTable::Handler handler) {
    handlers_.Add(name, std::move(handler));
    InvalidateMenus();
}

bool Application::HandleMenuCommand(const QString& name) {
    return handlers_.Call(name);
}

QList<MenuCommandTarget*> Application::CommandChain() const {
    QList<MenuCommandTarget*> chain;
    Window* front = nullptr;
    if (QWidget* active = QApplication::activeWindow()) {
        front = qobject_cast<Window*>(active);
    }
    if (!front) {
        front = Window::FrontWindow();
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus && front && (focus == front || front->isAncestorOf(focus))) {
        for (QWidget* w = focus; w && w != front; w = w->parentWidget()) {
            if (auto* t = dynamic_cast<MenuCommandTarget*>(w)) {
                chain << t;
            }
        }
    }
    if (front) {
        chain << front;
    }
    return chain;
}

void Application::UpdateMenus() {
    menusDirty_ = false;
    if (!menuBar_) {
        return;
    }
    QList<MenuCommandTarget*> chain = CommandChain();
    for (MenuItem* item : menuBar_->AllItems()) {
        // Items added since the bar was set (each window's in the Window
        // menu) answer too; a menu updates before it shows.
        ConnectItem(item);
        if (item->Count() > 0 || item->IsSeparator()) {
            continue;
        }
        if (item->AutoEnable) {
            bool handled = HasMenuHandler(item->Name());
            for (MenuCommandTarget* t : chain) {
                handled = handled || t->HasMenuHandler(item->Name());
            }
            item->SetEnabled(handled);
        }
        item->EnableMenu();
    }
    EnableMenuItemsEvent();
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        (*it)->RaiseEnableMenuItems();
    }
}

void Application::InvalidateMenus() {
    if (menusDirty_) {
        return;
    }
    menusDirty_ = true;
    QTimer::singleShot(0, this, [this] {
        if (menusDirty_) {
            UpdateMenus();
        }
    });
}

bool Application::DoMenuCommand(const QString& name) {
    if (!menuBar_) {
        return false;
    }
    return DoMenuItem(menuBar_->FindItem(name));
}

bool Application::DoMenuItem(MenuItem* item) {
    if (!item) {
        return false;
    }
    const QString name = item->Name();
    UpdateMenus();
    if (!item->Enabled()) {
        return false;
    }
    if (item->ActionEvent()) {
        return true;
    }
    for (MenuCommandTarget* t : CommandChain()) {
        if (t->HandleMenuCommand(name)) {
            InvalidateMenus();
            return true;
        }
    }
    bool handled = HandleMenuCommand(name);
    InvalidateMenus();
    return handled;
}

void Application::OnTriggered(MenuItem* item) {
    // The item chosen, not the first of its name: every window's item in the
    // Window menu shares one.
    DoMenuItem(item);
}

void Application::Quit(int exitCode) {
    if (quitting_) {
        return;
    }
    quitting_ = true;
    exitCode_ = exitCode;
    if (CancelClose()) {
        quitting_ = false;
        return;
    }
    // A window may change the list while it asks (a save opens a dialog of
    // its own): the list is read again after each answer.
    QList<QPointer<Window>> asked;
    for (bool askedAll = false; !askedAll;) {
        askedAll = true;
        for (Window* w : Window::AllWindows()) {
            if (w->IsClosing() || asked.contains(w)) {
                continue;
            }
            asked << w;
            if (!w->MayClose(true)) {
                quitting_ = false;
                return;
            }
            askedAll = false;
            break;
        }
    }
    for (const QPointer<Window>& w : asked) {
        if (w) {
            w->CloseWindowWithoutAsking();
        }
    }
    if (!closed_) {
        closed_ = true;
        Close();
    }
    EndLoops(exitCode);
}

void Application::EndLoops(int exitCode) {
    // Only a running loop is ended: asked with none (Open called directly,
    // as the tests call it), exit() would make every later loop of the thread
    // return at once.
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(exitCode);
    }
}

void Application::End(int exitCode) {
    if (!endRequested_) {
        endRequested_ = true;
        exitCode_ = exitCode;
    }
    quitting_ = true;
    // Asked inside any loop (a message box's, the start-up's waits), every
    // loop ends first, so nothing runs on after the windows and the file
    // have gone; Run closes them once the outermost loop has returned.
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(exitCode_);
        return;
    }
    CloseEverything();
}

void Application::CloseEverything() {
    if (closed_) {
        return;
    }
    // However the loop ended, the program is ending now.
    quitting_ = true;
    endsWithoutAsking_ = true;
    for (Window* w : Window::AllWindows()) {
        w->CloseWindowWithoutAsking();
    }
    closed_ = true;
    Close();
}

int Application::Run() {
    QTimer::singleShot(0, this, [this] { Open(); });
    const int code = QCoreApplication::exec();
    // However the loop ended (Quit, End, a quit() from anywhere: the session
    // manager's), the program ends the way Quit ends it.
    CloseEverything();
    return code != 0 ? code : exitCode_;
}

RuntimeApplication::RuntimeApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false);
    Dialogs::InstallWidgetPresenter();
    DatabaseWaitWindow::Install();
    connect(this, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            if (Application* app = Application::Instance()) {
                app->Activate();
            }
        }
    });
}

bool RuntimeApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Runtime::ReportUnhandled(std::current_exception());
        return false;
    }
}
