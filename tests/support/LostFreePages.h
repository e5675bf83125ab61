#pragma once
// Damages a database file as a lost write of its header would: bytes 32 to 39
// (the first free page and how many there are) set to nothing, written by
// Python, not through SQLite. quick_check then finds each free page "never
// used" and says a hundred of them under its heading. The file must hold
// free pages, and its log must be written back first.

#include "TestSupport.h"

#include <QString>
#include <gtest/gtest.h>

namespace qvtest {

inline void LoseFreePageList(const QString& file) {
    const QString script = QStringLiteral("import sys\n"
                                          "with open(sys.argv[1], 'r+b') as f:\n"
                                          "    f.seek(32)\n"
                                          "    f.write(bytes(8))\n");
    QByteArray out, err;
    EXPECT_EQ(RunProgram(Python(), {QStringLiteral("-c"), script, file}, &out, &err), 0) << err.constData();
}

} // namespace qvtest
