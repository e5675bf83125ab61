#pragma once
// Another program on the database, for the desktop cases of the busy wait.

#include "TestSupport.h"

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace qvtest {

// Another program's connection holding the file's write lock from Held()
// until LetGo() (or, should the test never say, a minute: a hang guard).
class OtherProgramLock {
public:
    explicit OtherProgramLock(const QString& file) {
        const char* script = "import select, sqlite3, sys\n"
                             "c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=0)\n"
                             "c.execute('BEGIN IMMEDIATE')\n"
                             "c.execute(\"INSERT INTO options (key, keyvalue) VALUES ('other', 'program')\")\n"
                             "print('held', flush=True)\n"
                             "select.select([sys.stdin], [], [], 60)\n"
                             "c.execute('COMMIT')\n"
                             "print('free', flush=True)\n";
        process_.start(qvtest::Python(), {QStringLiteral("-c"), QString::fromLatin1(script), file});
    }
    ~OtherProgramLock() { LetGo(); }
    // Lets go without turning an event loop: for a test inside the wait's.
    void LetGoNow() {
        process_.write("\n");
        process_.closeWriteChannel();
        EXPECT_TRUE(process_.waitForFinished(qvtest::kHangMs));
    }
    bool Held() {
        return qvtest::WaitUntil([&] {
                   out_ += process_.readAllStandardOutput();
                   return out_.contains("held\n") || process_.state() == QProcess::NotRunning;
               }) &&
               out_.contains("held\n");
    }
    // Whether it still holds the lock (it lets go only when told).
    bool Holding() {
        out_ += process_.readAllStandardOutput();
        return process_.state() == QProcess::Running && !out_.contains("free\n");
    }
    void LetGo() {
        if (process_.state() == QProcess::NotRunning) {
            return;
        }
        process_.write("\n");
        process_.closeWriteChannel();
        qvtest::WaitUntil([&] { return process_.state() == QProcess::NotRunning; });
        out_ += process_.readAllStandardOutput();
        EXPECT_TRUE(out_.contains("free\n")) << out_.toStdString() << process_.readAllStandardError().toStdString();
    }

private:
    QProcess process_;
    QByteArray out_;
};

} // namespace qvtest
