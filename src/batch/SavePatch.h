#pragma once
// A patch in the shape the dump prints, whole or partial:
//   {"persons":[{"id":17,"Tongshuai":88}], "game":{"Money":5000}}
// Every value the dump prints is taken back: numbers, true/false for bits,
// names as text, unshown byte rows as arrays of numbers. "record" (the
// dump's caption of a record) is read past.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "save/SaveImage.h"

// A patch is a dump at most: a few MiB. A larger file is refused unread.
constexpr std::uint64_t kMaxPatchBytes = std::uint64_t(64) << 20;
// Arrays and objects inside one another: the patch, a kind's records, a
// record, a byte row are 4; two more are refused by what they hold, deeper
// ones before they are read.
constexpr int kMaxPatchDepth = 6;

struct PatchOutcome {
    // Values of fields the save never writes (load-only) that differ from
    // the image: they are left as they are, and counted here.
    std::size_t notWritten = 0;
    std::string firstNotWritten;  // the place of the first, for the message
};

// Applies the patch to `img`. On any fault nothing is changed and `error`
// names the place: "persons[3] (id 17): Tongshuai: 300 is out of range
// -128..255"; a fault of the text itself (not JSON, nested too deep, a key
// given twice) also by line and column: "line 1, column 30: persons[0]
// (id 17): the key "id" is given twice".
bool applyJsonPatch(std::string_view json, SaveImage& img, std::string& error, PatchOutcome* outcome = nullptr);
