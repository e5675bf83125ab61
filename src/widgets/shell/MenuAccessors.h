#pragma once
// The menu items other code enables, checks or extends, found by name in the
// application's menu bar. Each lookup is made afresh; a name the bar does not
// hold gives nullptr. A missing application object or menu bar raises
// NilObjectException.

#include "widgets/base/MenuItem.h"

#include <QString>

namespace MenuAccess {
MenuItem* Find(const QString& name);
}

MenuItem* WindowMenu();
MenuItem* WindowNamescout();
MenuItem* WindowHistory();
MenuItem* WindowZoom();
MenuItem* WindowMinimize();
MenuItem* ReportsSaveReportTemplateAs();
MenuItem* ReportsEditFilterProperties();
MenuItem* ReportsEditDescription();
MenuItem* ReportsDuplicate();
MenuItem* ViewShowDomainDetails();
MenuItem* ViewShowLegend();
MenuItem* SpeechStopSpeaking();
MenuItem* SpeechStartSpeaking();
MenuItem* EditSelectAll();
MenuItem* EditUndo();
