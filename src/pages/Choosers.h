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

