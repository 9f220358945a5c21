#pragma once
// What the window says from more than one of its files.

#include <QCoreApplication>
#include <QString>

#include "save/SaveFile.h"

namespace windowtext {

inline QString noFileMessage() { return QCoreApplication::translate("windowtext", "请先打开一个存档文件！"); }
inline QString unsavedQuestion() {
    return QCoreApplication::translate("windowtext", "当前存档有尚未保存的修改，是否保存？");
}

// The part of a path after its last '/' or '\'.
QString fileNameOf(const QString& path);
// Why a save could not be read or written, in the player's words.
QString whyRefused(SaveIoStatus status, const QString& path);

}  // namespace windowtext
