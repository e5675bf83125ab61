#pragma once
// The search engines' definitions by row id, from the rank database.

#include <QString>
#include <QtGlobal>

namespace SearchEngineLookup {
// The engine's name, or "" when there is no such row (or no database).
QString Name(qint64 seId);
// The marks of the engine's CAPTCHA page address (see SESocket::IsCaptchaPage),
// "" when its definition names none, there is no such row or no database.
QString CaptchaAddress(qint64 seId);
} // namespace SearchEngineLookup
