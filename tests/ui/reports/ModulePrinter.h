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
    Result<std::unique_ptr<ReportPrinter>> made = MakeReportPrinter();
    EXPECT_TRUE(made) << (made ? std::string() : made.failure().message.toStdString());
    return made ? std::move(*made) : nullptr;
}

inline QPrinter& QtPrinter(ReportPrinter& printer) {
    return static_cast<QPrinter&>(printer.Pages());
}

} // namespace qvtest
