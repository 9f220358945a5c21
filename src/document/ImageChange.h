#pragma once
// What one change of the campaign changed: the document's one announcement,
// after an edit, an undo or redo, a restore of values or a load. Every view
// refreshes from it.

#include <algorithm>
#include <array>
#include <vector>

#include "save/FieldCatalog.h"

struct ImageChange {
    enum class Cause {
        Edit,     // a page, dialog or command stored fields
        History,  // an undo or redo
        Restore,  // values taken in wholesale (a batch, a backup's): pages show their records again
        Load,     // a new campaign: the window starts every page over
    };
    Cause cause = Cause::Edit;
    // Forces or corps were made, deleted, recoloured or handed over; the corps
    // list (and every corps chooser) was made anew before this announcement.
    bool forces = false;
    // The records of each kind whose stored bytes changed (ascending). After a
    // restore or a load they are not listed: any record may have changed.
    std::array<std::vector<int>, kRecordKindCount> records;
    // Persons whose name as the lists show it changed (ascending): every
    // cell, caption and title that names one of them is written again. The
    // corps list's captions were made anew before this announcement.
    std::vector<int> renamed;

    const std::vector<int>& of(RecordKind kind) const { return records[std::size_t(kind)]; }
    // Every record may differ: a page shows its own records again.
    bool all() const { return cause != Cause::Edit; }
    // A page keeps its records and shows them again (not after a load, where
    // the window chooses the first rows anew).
    bool showAgain() const { return cause == Cause::History || cause == Cause::Restore; }
    bool touches(RecordKind kind) const { return all() || !of(kind).empty(); }
    // Record `record` of `kind` may have changed: a page showing it shows it again.
    bool touches(RecordKind kind, int record) const {
        return all() || std::binary_search(of(kind).begin(), of(kind).end(), record);
    }
    bool renames() const { return !renamed.empty(); }
};
