#pragma once
// A file's second fork (the Mac resource fork), kept in the extended attribute
// "user.com.apple.ResourceFork" as the other tools on this platform keep it. A
// fork is read and written whole; a file system that cannot hold one reports the
// failure (its errno) and nothing is cut short. Links are never followed.

#include <QByteArray>
#include <QString>
#include <optional>

namespace ForkStore {

inline constexpr const char* kAttribute = "user.com.apple.ResourceFork";

// The fork's bytes (empty when the file has none); nullopt with *err set when the
// file cannot be examined.
std::optional<QByteArray> Read(const QString& path, int* err = nullptr);
// Replaces the fork; an empty one removes it. False with *err set on failure.
bool Write(const QString& path, const QByteArray& fork, int* err = nullptr);
// The fork's length, 0 when there is none or the file cannot be examined.
qint64 Length(const QString& path);

} // namespace ForkStore
