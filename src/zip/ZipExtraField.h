#pragma once
// One entry's extra-field bytes and the two blocks the archive understands in
// them: the ZipIt Mac block (type, creator and, in its long form, the Mac name)
// and the lone 8-byte Info-ZIP Unix block (access and modification times). The
// bytes never change after construction; Lock() marks a field an entry or a
// written header has taken over. Every read stays inside the bytes.

#include "runtime/TextEncoding.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class ZipExtraField {
public:
    // nameEncoding decodes the ZipIt block's Mac name.
    explicit ZipExtraField(const QByteArray& bytes = {}, TextEncoding nameEncoding = TextEncoding::UTF8);

    QByteArray AsData() const { return data; }
    bool GetTypeCreatorName(QByteArray& type, QByteArray& creator, QString& name) const;
    bool GetUnixTimes(int32_t& access, int32_t& modification) const;
    bool IsLocked() const { return locked; }
    bool IsUnixType1Only() const { return hasUXonly; }
    void Lock() { locked = true; }

    // The bytes of a ZipIt block: the long form (0x2605) with a name, the short
    // form (0x2705) without one.
    static QByteArray ZipItBlock(const QByteArray& type, const QByteArray& creator, const QByteArray& encodedName);

protected:
    int32_t accTime = 0;
    QByteArray data;
    bool hasUXonly = false;
    bool locked = false;
    int32_t modTime = 0;
    int32_t zpit_rec = -1;
    TextEncoding encoding = TextEncoding::UTF8;
};
