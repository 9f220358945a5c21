#pragma once
// The texts of the plain C++ layers as the player reads them. The sources
// hold Simplified Chinese; a program with a catalogue (the window, and the
// console program built with Qt) hands in how a text reads in the language
// chosen, so these layers stay free of Qt.
//
// The catalogue's tools find every text written as text::tr("…") (context
// "text"); a text kept in a table is marked QT_TRANSLATE_NOOP("text", "…")
// and passed through text::tr where it is shown.

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace text {

// The text in the language chosen; `source` itself when no catalogue is set
// or it has none for it. The pointer stays valid for the program's life.
const char* tr(const char* source);

// How a catalogue answers: the translation of `source` as UTF-8, or nullptr.
using Catalogue = const char* (*)(const char* source);
// Set once at start-up (nullptr: back to the sources).
void setCatalogue(Catalogue catalogue);

}  // namespace text
