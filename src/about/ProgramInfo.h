#pragma once
// What the program says about itself: its icon, its version and the
// licences of what ships with it.

#include <QIcon>
#include <QString>

// The icon in every rendered size (16 to 256 px), from the resources.
QIcon programIcon();
// "velmedit 0.9.0": what --version prints, for `program` (velmedit, velmedit-cli).
QString versionLine(const QString& program);
// Where the licence texts lie beside this copy of the program: the
// `licenses` folder beside the executable (the Windows zip), else the
// package's copyright file.
QString licensesLocation();
// The about box's lines on the version and the licences.
QString versionText();
QString licensesText();
