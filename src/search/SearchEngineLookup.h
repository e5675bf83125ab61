#pragma once
// The search engines' names by row id, from the rank database.

#include <QString>
#include <QtGlobal>

namespace SearchEngineLookup {
// The engine's name, or "" when there is no such row (or no database).
QString Name(qint64 seId);
} // namespace SearchEngineLookup
