#pragma once
// What the editor remembers beside the SaveImage (the records each page
// shows, the search matches, a pending look-up). Never written to a file.

#include <QString>
#include <array>
#include <cstdint>

#include "save/SaveImage.h"

// Who asked the search page for a person: the field of a purple label.
// None is also 修改此人, which hands the chosen person to the person page.
enum class PersonLookup : int {
    None = 0, Mayor, Family, Father, Mother, Spouse, Brother, Enemy,
    ItemOwner, Player, UnitLeader, Sovereign, CorpsLeader,
};
constexpr int kPersonLookupCount = int(PersonLookup::CorpsLeader) + 1;

struct EditorState {
    QString SavePath;                 // empty = no file loaded
    int LookupMode = 0;               // a PersonLookup: which purple label asked for a person
    int CurrentPerson = 0;
    int CurrentItem = 0;
    int CurrentCity = 0;
    int CurrentFort = 0;
    int ForceRow = 0;                 // list positions on the forces and corps page
    int RelationRow = 0;
    int GroupRow = 0;
    int CurrentUnit = kNoPerson;      // field-unit slot (a PersonId), kNoPerson = none
    int CurrentTroop = 0;             // TroopId, -1 = none
    int ChosenPlayer = 0;
    std::array<std::uint8_t, kPersonCount> MatchFlags{};

    EditorState() { MatchFlags.fill(1); }
};
