#pragma once
// Choosers that show the document's lists: persons (a shared model per kind)
// and corps ("无" and the corps list, refilled with every new corps list,
// keeping the corps it names); and a built-in word as the pages show it.

#include <QString>
#include <string>

#include "document/SaveDocument.h"

class QComboBox;

void SetupPersonChooser(QComboBox* combo, const SaveDocument& doc, SaveDocument::PersonList kind);
void setupCorpsChooser(QComboBox* combo, SaveDocument& doc);

// A built-in name or word (UTF-8), or a name read from the save, as the
// player reads it (text::shown). Only for showing: what is stored, compared
// or written keeps the form the game has.
QString shownName(const char* utf8);
QString shownName(const std::string& utf8);
