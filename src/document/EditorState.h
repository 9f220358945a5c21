#pragma once
// What the editor remembers beside the SaveImage (the records each page
// shows, the search matches, a pending look-up). Never written to a file.

#include <QString>
#include <array>
#include <cstdint>

struct EditorState {
    QString SavePath;                 // empty = no file loaded
    int LookupMode = 0;               // which purple label asked for a person, 0 = none
    int CurrentPerson = 0;
    int CurrentItem = 0;
    int CurrentCity = 0;
    int CurrentFort = 0;
    int ForceRow = 0;                 // list positions on the forces and corps page
    int RelationRow = 0;
    int GroupRow = 0;
    int CurrentUnit = 832;            // field-unit slot, 832 = none
    int CurrentTroop = 0;             // TroopId, -1 = none
    int ChosenPlayer = 0;
    std::array<std::uint8_t, 832> MatchFlags{};

    EditorState() { MatchFlags.fill(1); }
};
