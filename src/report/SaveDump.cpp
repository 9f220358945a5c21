#include "report/SaveDump.h"

#include <string>

#include "report/ValueText.h"
#include "save/FieldCatalog.h"

namespace {

void quoted(std::ostream& out, const std::string& s) {
    static const char kHex[] = "0123456789abcdef";
    std::string q;
    q.reserve(s.size() + 2);
    q += '"';
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            q += '\\';
            q += ch;
        } else if (c < 0x20) {
            q += "\\u00";
            q += kHex[c >> 4];
            q += kHex[c & 15];
        } else {
            q += ch;
        }
    }
    q += '"';
    out << q;
}

void value(std::ostream& out, const Field& f, int r, const ImageNames& names) {
    const SaveImage& img = names.image();
    switch (f.value) {
    case ValueKind::Name:
        quoted(out, ValueText(f, r, names));
        return;
    case ValueKind::Bytes: {
        const std::uint8_t* p = FieldBytes(img, f, r);
        out << '[';
        for (int i = 0; i < f.width; ++i) out << (i ? "," : "") << int(p[i]);
        out << ']';
        return;
    }
    case ValueKind::Bit:
        out << (ReadField(img, f, r) ? "true" : "false");
        return;
    default:
        out << ReadField(img, f, r);
    }
}

}  // namespace

void DumpJson(const SaveImage& img, std::ostream& out) {
    const ImageNames names(img);
    out << "{\n";
    for (int k = 0; k < kRecordKindCount; ++k) {
        const auto kind = RecordKind(k);
        out << (k ? ",\n" : "") << "  \"" << KindName(kind) << "\": ";
        const bool single = kind == RecordKind::Game;
        if (!single) out << "[\n";
        for (int r = 0; r < RecordCount(kind); ++r) {
            out << (r ? ",\n" : "") << (single ? "{" : "    {");
            bool first = true;
            if (!single) {
                out << "\"id\": " << r << ", \"record\": ";
                quoted(out, RecordText(kind, r, names));
                first = false;
            }
            for (const Field& f : FieldsOf(kind)) {
                if (!HoldsRecord(f, r) || f.storage == Storage::EditorOnly) continue;
                out << (first ? "" : ", ") << '"' << f.name << "\": ";
                value(out, f, r, names);
                first = false;
            }
            out << '}';
        }
        if (!single) out << "\n  ]";
    }
    out << "\n}\n";
}
