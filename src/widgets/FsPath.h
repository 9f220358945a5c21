#pragma once
// Qt's strings to and from the standard library's paths: wide on Windows, so
// that any file name opens; the local 8-bit code elsewhere.

#include <QString>
#include <filesystem>

inline std::filesystem::path toFsPath(const QString& s) {
#ifdef _WIN32
    return std::filesystem::path(s.toStdWString());
#else
    return std::filesystem::path(s.toLocal8Bit().toStdString());
#endif
}

inline QString fromFsPath(const std::filesystem::path& p) {
#ifdef _WIN32
    return QString::fromStdWString(p.wstring());
#else
    return QString::fromLocal8Bit(p.string());
#endif
}
