#pragma once
// Runs velmedit-cli (its path is VELMEDIT_CLI, set by the build) as a
// player's script would and keeps what it printed.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace cli_run {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

inline Run RunCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VELMEDIT_CLI), args);
    if (!p.waitForFinished(30000)) qFatal("velmedit-cli did not finish");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace cli_run
