#pragma once
// A system library that one feature uses, loaded on that feature's first use
// rather than at every start (the spell checker's enchant, the update
// signature's libcrypto), or a module of the program's own that holds the code
// over a C++ library (the keyring's QtKeychain, ModulePath): the program does
// not name the library in its DT_NEEDED, so the first window never waits for
// its relocations.
//
//  - The library is opened by the file name the build found it under (its
//    SONAME, so the version the program was built against), once: Load's
//    first call opens it and binds every function of the table; later calls
//    answer at once with the same outcome.
//  - A library or function that is missing makes Load answer false and never
//    crashes: Failure() then says in plain words which feature is lost, which
//    library could not be loaded and why. The caller shows or logs it.
//  - The library stays loaded until the program ends.
//
// Main thread (or one thread at a time): Load is not guarded for concurrent
// first calls.

#include "runtime/Result.h"

#include <QLibrary>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

class LateLibrary {
public:
    // One function the feature calls: its name and the pointer Load sets.
    class Function {
    public:
        template <typename Fn>
        Function(const char* name, Fn*& slot)
            : name_(name), set_([&slot](QFunctionPointer f) { slot = reinterpret_cast<Fn*>(f); }) {}

    private:
        friend class LateLibrary;
        const char* name_;
        std::function<void(QFunctionPointer)> set_;
    };

    // fileName: the library as the loader finds it ("libenchant-2.so.2");
    // feature: what the user loses without it, as a sentence's subject
    // ("Spelling").
    LateLibrary(QString fileName, QString feature);
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    bool Load(std::initializer_list<Function> functions);
    // The object a module of the program's own makes through its one function
    // `maker` (a T* of no arguments), the caller's to own; or, when the module
    // cannot be loaded, the failure in Failure()'s words.
    template <typename T> Result<std::unique_ptr<T>> Make(const char* maker) {
        if (!Load({{maker, maker_}})) {
            return Failures::Caution(failure_);
        }
        return std::unique_ptr<T>(reinterpret_cast<T* (*)()>(maker_)());
    }
    // Where the program's own module <name>.so is: lib/quorvane beside the
    // installed program's bin folder, else the build folder's modules.
    static QString ModulePath(const QString& name);
    bool IsLoaded() const { return state_ == State::Loaded; }
    // Why Load answered false; empty while it has not, or did not fail.
    QString Failure() const { return failure_; }
    QString FileName() const { return library_.fileName(); }

private:
    enum class State { NotTried, Loaded, Failed };
    QLibrary library_;
    QString feature_;
    State state_ = State::NotTried;
    QString failure_;
    void (*maker_)() = nullptr; // Make's function, bound by the first Load
};
