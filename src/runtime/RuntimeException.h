#pragma once
// The exception family of the run-time layer. Every error the program raises for
// its own reasons is a RuntimeException (or a subclass); it carries a message, an
// error number and the trail of handlers it has passed through (see
// RuntimeExceptionPlus in common/). It also keeps the return addresses of the
// call stack where it was made, for crash reports.

#include <QString>
#include <exception>
#include <execinfo.h>
#include <string>

class RuntimeException : public std::exception {
public:
    explicit RuntimeException(QString message = {}, int errorNumber = 0)
        : message_(std::move(message)), errorNumber_(errorNumber) {
        stackDepth_ = ::backtrace(stack_, kMaxStackDepth);
    }
    ~RuntimeException() override = default;

    // The return addresses of the call stack where the exception was made,
    // innermost first.
    static constexpr int kMaxStackDepth = 64;
    void* const* StackAddresses() const { return stack_; }
    int StackDepth() const { return stackDepth_; }

    const QString& Message() const { return message_; }
    void SetMessage(const QString& m) {
        message_ = m;
        utf8_.clear();
    }
    int ErrorNumber() const { return errorNumber_; }
    void SetErrorNumber(int n) { errorNumber_ = n; }

    // The handler trail: one line per handler, each preceded by a line end.
    const QString& Trail() const { return trail_; }
    void SetTrail(const QString& t) { trail_ = t; }

    // Name of the exception's class as shown in logs and crash reports.
    virtual QString ClassName() const { return QStringLiteral("RuntimeException"); }

    const char* what() const noexcept override {
        if (utf8_.empty()) {
            utf8_ = message_.toStdString();
        }
        return utf8_.c_str();
    }

private:
    QString message_;
    int errorNumber_ = 0;
    QString trail_;
    mutable std::string utf8_;
    void* stack_[kMaxStackDepth] = {};
    int stackDepth_ = 0;
};

#define QV_DECLARE_RUNTIME_EXCEPTION(Name)                                                                             \
    class Name : public RuntimeException {                                                                             \
    public:                                                                                                            \
        using RuntimeException::RuntimeException;                                                                      \
        QString ClassName() const override { return QStringLiteral(#Name); }                                           \
    };

QV_DECLARE_RUNTIME_EXCEPTION(NilObjectException)
QV_DECLARE_RUNTIME_EXCEPTION(OutOfBoundsException)
QV_DECLARE_RUNTIME_EXCEPTION(IOException)
QV_DECLARE_RUNTIME_EXCEPTION(TypeMismatchException)
QV_DECLARE_RUNTIME_EXCEPTION(KeyNotFoundException)
QV_DECLARE_RUNTIME_EXCEPTION(InvalidArgumentException)
QV_DECLARE_RUNTIME_EXCEPTION(UnsupportedFormatException)
QV_DECLARE_RUNTIME_EXCEPTION(UnsupportedOperationException)
QV_DECLARE_RUNTIME_EXCEPTION(DatabaseException)
QV_DECLARE_RUNTIME_EXCEPTION(XmlException)
QV_DECLARE_RUNTIME_EXCEPTION(RegExException)
QV_DECLARE_RUNTIME_EXCEPTION(EndException)
