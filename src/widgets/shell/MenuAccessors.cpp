/*
 * Gives menu items accessor functions that share one lookup by name. Each call goes through Find,
 * which asks the application for its current menu bar, so no item pointer is kept here that could
 * outlive the bar.
 */
#include "widgets/shell/MenuAccessors.h"

#include "runtime/RuntimeException.h"
#include "widgets/base/Application.h"

namespace MenuAccess {
MenuItem* Find(const QString& name) {
    Application* app = Application::Instance();
    if (!app) {
        throw NilObjectException(QStringLiteral("There is no application object."));
    }
    MenuBar* bar = app->GetMenuBar();
    if (!bar) {
        throw NilObjectException(QStringLiteral("The application has no menu bar."));
    }
    return bar->FindItem(name);
}
} // namespace MenuAccess

// The function's name is also the lookup key: QV_MENU_ACCESSOR(EditUndo) defines EditUndo(), which
// searches for "EditUndo". Renaming the item in the bar's table still compiles, but the accessor
// then returns nullptr.
#define QV_MENU_ACCESSOR(Name)                                                                                         \
    MenuItem* Name() {                                                                                                 \
        return MenuAccess::Find(QStringLiteral(#Name));                                                                \
    }

QV_MENU_ACCESSOR(WindowMenu)
QV_MENU_ACCESSOR(WindowNamescout)
QV_MENU_ACCESSOR(WindowHistory)
QV_MENU_ACCESSOR(WindowZoom)
QV_MENU_ACCESSOR(WindowMinimize)
QV_MENU_ACCESSOR(ReportsSaveReportTemplateAs)
QV_MENU_ACCESSOR(ReportsEditFilterProperties)
QV_MENU_ACCESSOR(ReportsEditDescription)
QV_MENU_ACCESSOR(ReportsDuplicate)
QV_MENU_ACCESSOR(ViewShowDomainDetails)
QV_MENU_ACCESSOR(ViewShowLegend)
QV_MENU_ACCESSOR(SpeechStopSpeaking)
QV_MENU_ACCESSOR(SpeechStartSpeaking)
QV_MENU_ACCESSOR(EditSelectAll)
QV_MENU_ACCESSOR(EditUndo)
