/*
 * Builds, splits and rebuilds the lines of the control connection and sets the source and mode of
 * a transfer. Both command constructors go through Create, which turns any supported value into
 * the parameter text that Text later joins to the word. Replies take the opposite way: Parse cuts
 * a line into code, continuation flag and message, and Text puts them together again. DisplayText
 * and MaskedCommand give forms of a command that can be shown without its password.
 */
#include "ftp/FTPCommand.h"

#include "ftp/FTPModule.h"

#include <cmath>

FTPCommand::FTPCommand(const QString& word, const QString& parameter, bool internal) {
    Create(word, parameter);
    myInternal = internal;
}

FTPCommand::FTPCommand(const QString& word, qint64 number, bool internal) {
    Create(word, QVariant::fromValue(number));
    myInternal = internal;
}

void FTPCommand::Create(const QString& word, const QVariant& value) {
    myCommand = word;
    myParameter.clear();
    if (!value.isValid()) {
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        myParameter = QString::number(value.toLongLong());
        break;
    case QMetaType::Double:
        myParameter = QString::number(std::llround(value.toDouble()));
        break;
    case QMetaType::QString:
        myParameter = value.toString();
        break;
    default:
        break;
    }
}

qint64 FTPCommand::Numeric() const {
    // The number at the start of the parameter, as the run-time's conversion reads it.
    qsizetype end = 0;
    // Blanks at both ends are dropped first, then an optional sign and the digits after it are
    // kept: " -12abc" gives -12. A lone sign or no digits fails the conversion and gives 0.
    const QString p = myParameter.trimmed();
    if (end < p.size() && (p[end] == QLatin1Char('-') || p[end] == QLatin1Char('+'))) {
        ++end;
    }
    while (end < p.size() && p[end].isDigit()) {
        ++end;
    }
    return p.left(end).toLongLong();
}

QString FTPCommand::Text() const {
    return myParameter.isEmpty() ? myCommand : myCommand + QLatin1Char(' ') + myParameter;
}

void FTPCommand::Parse(const QString& line) {
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        myCommand = line;
        myParameter.clear();
    } else {
        myCommand = line.left(blank);
        myParameter = FTPModule::GetAfter(line, QStringLiteral(" "));
    }
}

QString FTPCommand::DisplayText() const {
    if (Is("PASS") && HasParameter()) {
        return myCommand + QStringLiteral(" ********");
    }
    return Text();
}

bool FTPCommand::IsUnsafe() const {
    const auto bad = [](const QString& s) {
        return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
    };
    return bad(myCommand) || bad(myParameter);
}

void FTPResponse::Create(int code, const QString& message, bool partial) {
    myCode = code;
    myMessage = message;
    myPartial = partial;
}

void FTPResponse::Parse(const QString& line) {
    const QString code = line.left(3);
    const QString separator = line.mid(3, 1);
    bool numeric = code.size() == 3;
    for (const QChar c : code) {
        numeric = numeric && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    // "220-Hello" gives code 220, partial, "Hello"; only a blank in fourth place marks the line as
    // final. A line without three leading digits counts as a continuation and is kept whole, and
    // the code stays as it was, 0 in a new object.
    if (numeric) {
        myCode = code.toInt();
        myPartial = separator != QLatin1String(" ");
        myMessage = line.mid(4);
    } else {
        myPartial = true;
        myMessage = line;
    }
}

QString FTPResponse::Text() const {
    if (myCode == 0) {
        return myMessage;
    }
    return QString::number(myCode) + (myPartial ? QStringLiteral("-") : QStringLiteral(" ")) + myMessage;
}

QString FTPResponse::DataText() const {
    return Encodings::Decode(myData, myDataEncoding);
}

void FTPTransfer::File(const QString& path) {
    myFile = path;
    // A file defaults to binary and memory data to text, whichever was set last; once IsText has
    // been called, its choice holds whatever the order of calls.
    if (!myModeSet) {
        myBinary = true;
    }
}

void FTPTransfer::Data(const QByteArray& data) {
    myData = data;
    if (!myModeSet) {
        myBinary = false;
    }
}

void FTPTransfer::IsText(bool text) {
    myBinary = !text;
    myModeSet = true;
}

FTPCommandPtr MaskedCommand(const FTPCommandPtr& command) {
    if (command && command->Is("PASS") && command->HasParameter()) {
        // The mask goes into a copy because the command is shared and the original must keep the
        // real password for sending. Other commands, and null, come back as the same pointer.
        auto copy = std::make_shared<FTPCommand>(*command);
        copy->Create(command->Command(), QStringLiteral("********"));
        return copy;
    }
    return command;
}
