#include "report/SaveDump.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "names/PersonNames.h"
#include "report/ValueText.h"
#include "save/FieldCatalog.h"

namespace {

using Json = nlohmann::ordered_json;

Json value(const Field& f, int r, const ImageNames& names) {
    const SaveImage& img = names.image();
    switch (f.value) {
    case ValueKind::Name: {
        // As text where the text gives these very bytes back (so a patch
        // made from the dump restores them); otherwise as the bytes.
        if (f.width == kNameFieldSize && names::nameIsText(fieldBytes(img, f, r))) return valueText(f, r, names);
        [[fallthrough]];
    }
    case ValueKind::Bytes: {
        const std::uint8_t* p = fieldBytes(img, f, r);
        Json bytes = Json::array();
        for (int i = 0; i < f.width; ++i) bytes.push_back(int(p[i]));
        return bytes;
    }
    case ValueKind::Bit: return readField(img, f, r) != 0;
    default: return readField(img, f, r);
    }
}

}  // namespace

void dumpJson(const SaveImage& img, std::ostream& out) {
    // One record a line: a dump stays readable and a line-based diff of two
    // dumps names the records that differ.
    // A format: the names and words as the game keeps them, whatever script is shown.
    const ImageNames names(img, Wording::Source);
    std::string text = "{\n";
    for (int k = 0; k < kRecordKindCount; ++k) {
        const auto kind = RecordKind(k);
        text += k ? ",\n  \"" : "  \"";
        text += kindName(kind);
        text += "\": ";
        const bool single = kind == RecordKind::Game;
        if (!single) text += "[\n";
        for (int r = 0; r < recordCount(kind); ++r) {
            Json rec = Json::object();
            if (!single) {
                rec["id"] = r;
                rec["record"] = recordText(kind, r, names);
            }
            for (const Field& f : fieldsOf(kind)) {
                if (!holdsRecord(f, r) || f.storage == Storage::EditorOnly) continue;
                rec[f.name] = value(f, r, names);
            }
            if (r) text += ",\n";
            if (!single) text += "    ";
            // A name the code table cannot read is already U+FFFD; replace keeps any other slip printable.
            text += rec.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        if (!single) text += "\n  ]";
    }
    text += "\n}\n";
    out << text;
}
