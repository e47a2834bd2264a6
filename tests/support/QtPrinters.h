#pragma once

#include <QString>

#include <ostream>

// GoogleTest finds printers by argument-dependent lookup, so this one lives in Qt's namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& AText, std::ostream* AStream) {
    *AStream << '"' << AText.toStdString() << '"';
}
QT_END_NAMESPACE
