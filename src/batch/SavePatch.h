#pragma once
// A patch in the shape the dump prints, whole or partial:
//   {"persons":[{"id":17,"Tongshuai":88}], "game":{"Money":5000}}
// Every value the dump prints is taken back: numbers, true/false for bits,
// names as text, unshown byte rows as arrays of numbers. "record" (the
// dump's caption of a record) is read past.

#include <cstddef>
#include <string>
#include <string_view>

#include "save/SaveImage.h"

struct PatchOutcome {
    // Values of fields the save never writes (load-only) that differ from
    // the image: they are left as they are, and counted here.
    std::size_t notWritten = 0;
    std::string firstNotWritten;  // the place of the first, for the message
};

// Applies the patch to `img`. On any fault nothing is changed and `error`
// names the place: "persons[3] (id 17): Tongshuai: 300 is out of range
// -128..255".
bool applyJsonPatch(std::string_view json, SaveImage& img, std::string& error, PatchOutcome* outcome = nullptr);
