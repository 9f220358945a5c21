#pragma once
// The application object: anything thrown out of a handler is shown in the
// error box and the window stays usable.

#include <QApplication>

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    static void ShowException(const QString& message);
};

// Loads the code table: the built-in one, or a player's own codetable.bin
// beside the executable.
void LoadProgramCodeTable();
