#pragma once
// Where in the program's own code a call was made, for the messages that name
// the place holding something open. Taken as a default argument
// (`CodePlace place = CodePlace::Here()`), it names the caller's file, line
// and function. (std::source_location is missing from some of the compilers
// the project builds with: clang 14 beside libstdc++ 12.)

struct CodePlace {
    const char* file = "";
    int line = 0;
    const char* function = "";

    static constexpr CodePlace Here(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                    const char* function = __builtin_FUNCTION()) {
        return {file, line, function};
    }
};
