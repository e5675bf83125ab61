#pragma once
// A printer made as a print makes it, through the program's printing module,
// and the Qt printer under it, for the settings a test makes in place of the
// print dialog.

#include "ui/reports/ReportPrinter.h"

#include <QPrinter>
#include <gtest/gtest.h>
#include <memory>

namespace qvtest {

inline std::unique_ptr<ReportPrinter> ModulePrinter() {
    QString why;
    std::unique_ptr<ReportPrinter> printer = MakeReportPrinter(&why);
    EXPECT_TRUE(printer) << why.toStdString();
    return printer;
}

inline QPrinter& QtPrinter(ReportPrinter& printer) {
    return static_cast<QPrinter&>(printer.Pages());
}

} // namespace qvtest
