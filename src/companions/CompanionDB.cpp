#include "companions/CompanionDB.h"

CompanionDB::CompanionDB() {
    PreventDBWriting = true;
    OpenReadOnly = true;
}

bool CompanionDB::Open(const QString& file) {
    PreventDBWriting = true;
    OpenReadOnly = true;
    NewDB(file);
    if (!LinksDb && LastErrorCode == 0) {
        LastErrorCode = -1;
    }
    return IsOpen();
}

QString CompanionDB::ErrorMessage() const {
    return LinksDb ? LinksDb->ErrorMessage() : QString();
}
