#include "cf/CFData.h"

#include "cf/PropertyList.h"

#include <limits>

namespace {

const QString kCFData = QStringLiteral("CFData");
const QString kCFMutableData = QStringLiteral("CFMutableData");

[[noreturn]] void DataOutOfRange(const char* what) {
    throw OutOfBoundsException(QStringLiteral("%1: position or length outside the data").arg(QLatin1String(what)));
}

QByteArray Prefix(const QByteArray& bytes, std::size_t length, const char* what) {
    if (length > std::size_t(bytes.size())) {
        DataOutOfRange(what);
    }
    return bytes.left(qsizetype(length));
}

} // namespace

CFData::CFData(const QByteArray& bytes, std::size_t length) : CFData(Prefix(bytes, length, "CFData.Constructor")) {}

CFData::CFData(const QByteArray& bytes) : CFObject(NoReference{}) {
    StoreReference(CFCore::DataCreate(bytes));
    AssertValidObject(QStringLiteral("Constructor"), kCFData);
}

CFData::CFData() : CFData(QByteArray()) {}

CFData::CFData(Mutable, const QByteArray& bytes) : CFObject(NoReference{}) {
    StoreReference(CFCore::DataCreate(bytes, true));
    AssertValidObject(QStringLiteral("Constructor"), kCFMutableData);
}

CFRef CFData::MakeFromBytes(const QByteArray& bytes) const {
    return CFCore::DataCreate(bytes);
}

CFData& CFData::operator=(const QByteArray& bytes) {
    CFRef made = MakeFromBytes(bytes);
    Destructor();
    StoreReference(made);
    return *this;
}

std::size_t CFData::Length() const {
    AssertValidObject(QStringLiteral("Length"), kCFData);
    return std::size_t(CFCore::DataBytes(pCFObjectRef).size());
}

QByteArray CFData::GetBytes(std::size_t start, std::size_t length) const {
    AssertValidObject(QStringLiteral("GetBytes"), kCFData);
    const QByteArray& bytes = CFCore::DataBytes(pCFObjectRef);
    const std::size_t size = std::size_t(bytes.size());
    if (start > size) {
        DataOutOfRange("CFData.Value");
    }
    const std::size_t available = size - start;
    const std::size_t count = (length == 0 || length > available) ? available : length;
    return bytes.mid(qsizetype(start), qsizetype(count));
}

std::shared_ptr<CFMutableData> CFData::GetMutableCopy() const {
    AssertValidObject(QStringLiteral("GetMutableCopy"), kCFData);
    CFRef copy = CFCore::DataCreate(CFCore::DataBytes(pCFObjectRef), true);
    if (!copy) {
        return nullptr;
    }
    return std::make_shared<CFMutableData>(copy, false);
}

CFObjectPtr CFData::CreateObjectFromPropertyList(QString& error) const {
    AssertValidObject(QStringLiteral("CreateObjectFromPropertyList"), kCFData);
    error.clear();
    const Result<CFRef> read = PropertyList::ReadXML(CFCore::DataBytes(pCFObjectRef));
    if (!read) {
        error = read.failure().message;
        return nullptr;
    }
    CFRef list = *read;
    try {
        return CoreFoundation::CreateObjectFromReference(list, false);
    } catch (...) {
        CFCore::Release(list);
        throw;
    }
}

// ---- CFMutableData ----

CFMutableData::CFMutableData() : CFData(Mutable{}, QByteArray()) {}

CFMutableData::CFMutableData(const QByteArray& bytes, std::size_t length)
    : CFData(Mutable{}, Prefix(bytes, length, "CFMutableData.Constructor")) {}

CFMutableData::CFMutableData(const QByteArray& bytes) : CFData(Mutable{}, bytes) {}

CFRef CFMutableData::MakeFromBytes(const QByteArray& bytes) const {
    return CFCore::DataCreate(bytes, true);
}

CFMutableData& CFMutableData::operator=(const QByteArray& bytes) {
    CFData::operator=(bytes);
    return *this;
}

void CFMutableData::Append(const QByteArray& bytes) {
    Append(bytes, std::size_t(bytes.size()));
}

void CFMutableData::Append(const QByteArray& bytes, std::size_t length) {
    AssertValidObject(QStringLiteral("Append"), kCFMutableData);
    const QByteArray part = Prefix(bytes, length, "CFMutableData.Append");
    const std::size_t end = std::size_t(CFCore::DataBytes(pCFObjectRef).size());
    CFCore::DataReplace(pCFObjectRef, end, 0, part);
}

void CFMutableData::Delete(std::size_t start, std::size_t length) {
    AssertValidObject(QStringLiteral("Delete"), kCFMutableData);
    CFCore::DataReplace(pCFObjectRef, start, length, QByteArray());
}

void CFMutableData::Length(std::size_t newLength) {
    AssertValidObject(QStringLiteral("Length"), kCFMutableData);
    CFCore::DataSetLength(pCFObjectRef, newLength);
}

void CFMutableData::IncreaseLength(std::size_t extraLength) {
    AssertValidObject(QStringLiteral("IncreaseLength"), kCFMutableData);
    const std::size_t size = std::size_t(CFCore::DataBytes(pCFObjectRef).size());
    if (extraLength > std::numeric_limits<std::size_t>::max() - size) {
        DataOutOfRange("CFMutableData.IncreaseLength");
    }
    CFCore::DataSetLength(pCFObjectRef, size + extraLength);
}

void CFMutableData::ReplaceBytes(std::size_t start, std::size_t length, const std::optional<QByteArray>& bytes) {
    AssertValidObject(QStringLiteral("ReplaceBytes"), kCFMutableData);
    if (!bytes) {
        Delete(start, length);
        return;
    }
    CFCore::DataReplace(pCFObjectRef, start, length, *bytes);
}
